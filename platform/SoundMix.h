#pragma once
// What the sound output's stream plays, block by block: the tones handed to it, each from the
// start of the next block, and, while they are on, the second beeps, each placed at the sample
// that will be heard on its UTC second, as radio time signals give them: a short beep every
// second and a long one on the minute. Plain arithmetic over the instant the caller says a block
// will be heard at, so that the schedule runs on any clock.
#include "platform/Tone.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// UTC instants on the system clock's scale (seconds since 1970 without leap seconds, so every
// minute starts on a multiple of 60 seconds).
using TUtcTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

// One pitch for both, the time signals' own; a beep lasts long enough to be heard, short enough
// to end well before the next second's.
constexpr TTone SecondBeep{.Frequency = 1000, .Length = std::chrono::milliseconds(50)};
constexpr TTone MinuteBeep{.Frequency = 1000, .Length = std::chrono::milliseconds(500)};
// A beep that cannot start within this of its second, because the stream was late, is left out:
// a beep heard off its second would mislead more than one missing.
constexpr std::chrono::milliseconds BeepLateness{5};
// The stream's block: what the output writes at a time, and the longest a tone waits for its
// start.
constexpr std::size_t SoundBlockSamples = ToneSampleRate / 100;
// A stream that starts (again) is heard once the service begins to play it, which may be up to its
// sink's whole latency later and which the service's report cannot tell before it plays: no beep
// is placed in the first samples of a stream, which fill its buffer before that.
constexpr std::size_t StreamSettleSamples = ToneSampleRate / 4;

class TSoundMix {
public:
  TSoundMix();

  // The tone starts with the next block and sounds over whatever else plays.
  void Add(const TTone& Tone);
  // Switched on, the first beep is that of the first second the stream can still reach.
  void SetBeeps(bool On);
  // Nothing sounding and no beeps to come: the stream may stop.
  bool Quiet() const;
  // The stream stopped and its next block starts it again (as the first block does).
  void Restart();
  // The next block of Count samples, the first of which will be heard at FirstHeard.
  std::vector<std::int16_t> Next(std::size_t Count, TUtcTime FirstHeard);

private:
  struct TVoice {
    std::shared_ptr<const std::vector<std::int16_t>> Samples;
    std::size_t Played = 0; // samples of it in earlier blocks
    std::size_t Delay = 0;  // silence before it in the block being made
  };
  void PlaceBeeps(std::size_t Count, TUtcTime FirstHeard);

  std::vector<TVoice> Voices;
  bool Beeps = false;
  std::optional<std::int64_t> LastBeep; // the UTC second of the last beep placed
  std::size_t Streamed = 0;             // samples since the stream started, up to the settling
  std::shared_ptr<const std::vector<std::int16_t>> SecondSamples;
  std::shared_ptr<const std::vector<std::int16_t>> MinuteSamples;
};
