#include "platform/SoundMix.h"

#include <algorithm>
#include <limits>

namespace {

using std::chrono::microseconds;
using std::chrono::seconds;

std::shared_ptr<const std::vector<std::int16_t>> Samples(const TTone& Tone) {
  return std::make_shared<const std::vector<std::int16_t>>(ToneSamples(Tone));
}

// The whole samples from the block's first to the instant, rounded to the nearest.
std::int64_t SamplesTo(TUtcTime FirstHeard, TUtcTime At) {
  const std::int64_t Us = (At - FirstHeard).count();
  const std::int64_t Scaled = Us * ToneSampleRate;
  return (Scaled >= 0 ? Scaled + 500'000 : Scaled - 500'000) / 1'000'000;
}

TUtcTime SecondAt(std::int64_t Second) {
  return TUtcTime(seconds(Second));
}

// The first whole second at or after the instant.
std::int64_t SecondFrom(TUtcTime At) {
  const std::int64_t Us = At.time_since_epoch().count();
  const std::int64_t Floor = Us >= 0 ? Us / 1'000'000 : -((-Us + 999'999) / 1'000'000);
  return Floor * 1'000'000 == Us ? Floor : Floor + 1;
}

} // namespace

TSoundMix::TSoundMix() : SecondSamples(Samples(SecondBeep)), MinuteSamples(Samples(MinuteBeep)) {}

void TSoundMix::Add(const TTone& Tone) {
  Voices.push_back({.Samples = Samples(Tone)});
}

void TSoundMix::SetBeeps(bool On) {
  if (On && !Beeps)
    LastBeep.reset();
  Beeps = On;
}

bool TSoundMix::Quiet() const {
  return Voices.empty() && !Beeps;
}

void TSoundMix::Restart() {
  Streamed = 0;
}

// A second is placed once: the next block's instant, read anew from the service's report, may
// fall a little behind the last one's end, and must not bring the same second back. A clock set
// back by more than a second starts the count afresh.
void TSoundMix::PlaceBeeps(std::size_t Count, TUtcTime FirstHeard) {
  if (LastBeep && FirstHeard + seconds(1) < SecondAt(*LastBeep))
    LastBeep.reset();
  const TUtcTime End = FirstHeard + microseconds(std::int64_t(Count) * 1'000'000 / ToneSampleRate);
  std::int64_t Second = SecondFrom(FirstHeard - BeepLateness);
  if (LastBeep)
    Second = std::max(Second, *LastBeep + 1);
  for (; SecondAt(Second) < End; ++Second) {
    Voices.push_back({.Samples = Second % 60 == 0 ? MinuteSamples : SecondSamples,
                      .Delay = static_cast<std::size_t>(
                          std::max<std::int64_t>(0, SamplesTo(FirstHeard, SecondAt(Second))))});
    LastBeep = Second;
  }
}

std::vector<std::int16_t> TSoundMix::Next(std::size_t Count, TUtcTime FirstHeard) {
  if (Beeps && Streamed >= StreamSettleSamples)
    PlaceBeeps(Count, FirstHeard);
  Streamed = std::min(Streamed + Count, StreamSettleSamples);
  std::vector<std::int32_t> Sum(Count, 0);
  for (TVoice& Voice : Voices) {
    const std::vector<std::int16_t>& Of = *Voice.Samples;
    const std::size_t Start = std::min(Voice.Delay, Count);
    const std::size_t Take = std::min(Count - Start, Of.size() - Voice.Played);
    for (std::size_t I = 0; I < Take; ++I)
      Sum[Start + I] += Of[Voice.Played + I];
    Voice.Played += Take;
    Voice.Delay -= Start;
  }
  std::erase_if(Voices, [](const TVoice& Voice) {
    return Voice.Delay == 0 && Voice.Played == Voice.Samples->size();
  });
  std::vector<std::int16_t> Block(Count);
  std::transform(Sum.begin(), Sum.end(), Block.begin(), [](std::int32_t Value) {
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(
        Value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
  });
  return Block;
}
