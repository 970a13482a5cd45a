#pragma once
// A speech output that says nothing and keeps what it was given: the gui suites' program speech,
// so that no test starts, waits on or depends on the machine's own speech service.
#include "platform/SpeechOutput.h"

#include <string>
#include <vector>

class TFakeSpeech final : public TSpeechOutput {
public:
  explicit TFakeSpeech(TSoundState State = TSoundState::Ready) : FState(State) {}
  TSoundState State() const override {
    ++Asked;
    return FState;
  }
  TSoundState AwaitAnswer(std::chrono::milliseconds) override { return FState; }
  void Say(const std::string& Text) override { Said.push_back(Text); }

  std::vector<std::string> Said;
  mutable int Asked = 0; // how often its state was asked for

private:
  TSoundState FState;
};
