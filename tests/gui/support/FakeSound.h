#pragma once
// A sound output that plays nothing and keeps what it was given: the gui suites' program sound,
// so that no test waits on, or depends on, the machine's own sound service.
#include "platform/SoundOutput.h"

#include <vector>

class TFakeSound final : public TSoundOutput {
public:
  explicit TFakeSound(TSoundState State = TSoundState::Ready) : FState(State) {}
  TSoundState State() const override { return FState; }
  TSoundState AwaitAnswer(std::chrono::milliseconds) override { return FState; }
  void Play(const TTone& Tone) override { Played.push_back(Tone); }
  void SetBeeps(bool On) override { Beeps = On; }

  std::vector<TTone> Played;
  bool Beeps = false;

private:
  TSoundState FState;
};
