// The sound output's stream, block by block: beeps placed at the sample heard on their UTC second
// whatever the block's phase, once each when the service's report moves the stream's instant back
// or forward, left out when the stream is too late for them; tones from the next block, summed
// with the beeps without moving them.
#include "platform/SoundMix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// A UTC instant a whole minute after 2024-01-05 00:00:00.
constexpr std::int64_t Minute = 1'704'412'800;
constexpr std::size_t Block = SoundBlockSamples;
constexpr microseconds BlockLength{std::int64_t(Block) * 1'000'000 / ToneSampleRate};
const std::size_t SecondBeepLength = ToneSamples(SecondBeep).size();
const std::size_t MinuteBeepLength = ToneSamples(MinuteBeep).size();

TUtcTime At(std::int64_t Second, microseconds After = {}) {
  return TUtcTime(std::chrono::seconds(Second)) + After;
}

struct TSound {
  std::size_t Onset;  // its first sample in the stream
  std::size_t Length; // to its last sound and as far again as its start's silence
};

// Every beep's first sample is silence, and so are a few after it: the fade-in's start rounds to
// nothing. The end is the same as the start.
std::size_t SilentLead() {
  const std::vector<std::int16_t> Beep = ToneSamples(SecondBeep);
  return static_cast<std::size_t>(
      std::find_if(Beep.begin(), Beep.end(), [](std::int16_t Value) { return Value != 0; }) -
      Beep.begin());
}

// The beeps of a stream, one per run of sound that a tenth of a second's silence ends.
std::vector<TSound> SoundsIn(const std::vector<std::int16_t>& Stream) {
  const std::size_t Lead = SilentLead();
  std::vector<TSound> Sounds;
  std::size_t Last = 0;
  for (std::size_t I = 0; I < Stream.size(); ++I) {
    if (Stream[I] == 0)
      continue;
    if (Sounds.empty() || I - Last > ToneSampleRate / 10)
      Sounds.push_back({.Onset = I - Lead, .Length = 0});
    Last = I;
    Sounds.back().Length = I + 1 + Lead - Sounds.back().Onset;
  }
  return Sounds;
}

// A mix whose stream has run long enough for its beeps to be placed, silent so far.
TSoundMix Settled() {
  TSoundMix Mix;
  for (std::size_t Samples = 0; Samples < StreamSettleSamples; Samples += Block)
    Mix.Next(Block, At(0));
  return Mix;
}

// Count blocks of the mix, block K heard from Heard(K), one after the other.
std::vector<std::int16_t> Stream(TSoundMix& Mix, std::size_t Count,
                                 const std::function<TUtcTime(std::size_t)>& Heard) {
  std::vector<std::int16_t> Samples;
  for (std::size_t K = 0; K < Count; ++K) {
    const std::vector<std::int16_t> Next = Mix.Next(Block, Heard(K));
    EXPECT_EQ(Next.size(), Block);
    Samples.insert(Samples.end(), Next.begin(), Next.end());
  }
  return Samples;
}

// The sample of a gapless stream from Start heard at the instant, to the nearest; 0 for one
// before it.
std::size_t SampleAt(TUtcTime Start, TUtcTime Instant) {
  const std::int64_t Scaled = (Instant - Start).count() * ToneSampleRate;
  return Scaled <= 0 ? 0 : static_cast<std::size_t>((Scaled + 500'000) / 1'000'000);
}

struct TPhaseRow {
  const char* Name;
  microseconds Before; // how long before the minute's second the stream's first block is heard
};

class BeepsOnAGaplessStream : public testing::TestWithParam<TPhaseRow> {};

// 4.1 seconds of blocks: every second in them is heard, and one just before the first block
// within the lateness at its first sample.
TEST_P(BeepsOnAGaplessStream, StartOnTheirSecondsAndTheMinutesIsLong) {
  TSoundMix Mix = Settled();
  Mix.SetBeeps(true);
  const TUtcTime Start = At(Minute) - GetParam().Before;
  const auto Heard = [&](std::size_t K) { return Start + microseconds(K * BlockLength.count()); };
  const std::vector<TSound> Sounds = SoundsIn(Stream(Mix, 410, Heard));
  std::vector<std::int64_t> Seconds;
  for (std::int64_t Second = -3; Second <= 3; ++Second)
    if (At(Minute + Second) >= Start - BeepLateness && At(Minute + Second) < Start + 4100ms)
      Seconds.push_back(Second);
  ASSERT_EQ(Sounds.size(), Seconds.size());
  for (std::size_t I = 0; I < Sounds.size(); ++I) {
    SCOPED_TRACE("second " + std::to_string(Seconds[I]));
    EXPECT_EQ(Sounds[I].Onset, SampleAt(Start, At(Minute + Seconds[I])));
    // To the last sound, which the sine's phase may round to silence a sample early.
    EXPECT_NEAR(double(Sounds[I].Length),
                double(Seconds[I] == 0 ? MinuteBeepLength : SecondBeepLength), 2);
  }
}

INSTANTIATE_TEST_SUITE_P(Phases, BeepsOnAGaplessStream,
                         testing::Values(TPhaseRow{"SecondMidBlock", 1'504'321us},
                                         TPhaseRow{"SecondOnABlocksFirstSample", 1'500'000us},
                                         TPhaseRow{"SecondOnABlocksLastSample", 1'010'000us - 20us},
                                         TPhaseRow{"StreamStartsOnTheSecond", 2'000'000us},
                                         TPhaseRow{"StreamStartsJustAfterIt", 1'999'990us},
                                         TPhaseRow{"StreamStartsTooLateForIt", 1'994'000us}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The report's instant jumps between two blocks; the stream itself runs on without a gap, so a
// beep's sample in the stream is where the instant of its own block put it.
struct TJumpRow {
  const char* Name;
  microseconds Jump;          // the instant of block 50 on (of 10 ms blocks) moves by this
  std::int64_t NextSecond;    // the second of the beep after the first, from the first's
  std::int64_t ShiftInStream; // its sample, in samples, from its place in a gapless stream
};

class BeepsAcrossAJump : public testing::TestWithParam<TJumpRow> {};

TEST_P(BeepsAcrossAJump, EachSecondAtMostOnce) {
  TSoundMix Mix = Settled();
  Mix.SetBeeps(true);
  const TUtcTime Start = At(Minute + 10) - 200ms;
  const auto Heard = [&](std::size_t K) {
    return Start + microseconds(K * BlockLength.count()) + (K >= 50 ? GetParam().Jump : 0us);
  };
  // A second brought back would be the second sound, off the next second's place.
  const std::vector<TSound> Sounds = SoundsIn(Stream(Mix, 160, Heard));
  ASSERT_GE(Sounds.size(), 2u);
  EXPECT_EQ(Sounds[0].Onset, SampleAt(Start, At(Minute + 10)));
  EXPECT_EQ(static_cast<std::int64_t>(Sounds[1].Onset),
            static_cast<std::int64_t>(SampleAt(Start, At(Minute + 10 + GetParam().NextSecond))) +
                GetParam().ShiftInStream);
}

// Block 50 is heard from 0.3 s after the first beep. A jump back past the first beep's second
// brings it no second time; a stream late by less than the lateness puts the beep at the block's
// first sample, later by more leaves it out.
INSTANTIATE_TEST_SUITE_P(
    Jumps, BeepsAcrossAJump,
    testing::Values(TJumpRow{"None", 0us, 1, 0},
                    TJumpRow{"BackPastTheFirstBeepsSecond", -310ms, 1, 310 * 48},
                    TJumpRow{"ForwardToJustBeforeTheNextSecond", 695ms, 1, -695 * 48},
                    TJumpRow{"ForwardPastItWithinTheLateness", 704ms, 1, -700 * 48},
                    TJumpRow{"ForwardPastItBeyondTheLateness", 706ms, 2, -706 * 48}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(SoundMix, AClockSetBackByAnHourBeepsOnAtTheNewSeconds) {
  TSoundMix Mix = Settled();
  Mix.SetBeeps(true);
  const TUtcTime Start = At(Minute + 10) - 100ms;
  const auto Heard = [&](std::size_t K) {
    return Start + microseconds(K * BlockLength.count()) - (K >= 50 ? 1h : 0h);
  };
  const std::vector<TSound> Sounds = SoundsIn(Stream(Mix, 120, Heard));
  ASSERT_EQ(Sounds.size(), 2u);
  EXPECT_EQ(Sounds[0].Onset, SampleAt(Start, At(Minute + 10)));
  EXPECT_EQ(Sounds[1].Onset, SampleAt(Start, At(Minute + 11)));
}

TEST(SoundMix, ATonePlaysFromTheNextBlockSummedWithABeepThatKeepsItsSample) {
  const TTone Tone{.Frequency = 880, .Length = 80ms};
  const TUtcTime Start = At(Minute + 1) - 25ms;
  const auto Heard = [&](std::size_t K) { return Start + microseconds(K * BlockLength.count()); };
  TSoundMix Beeps = Settled();
  Beeps.SetBeeps(true);
  const std::vector<std::int16_t> BeepsAlone = Stream(Beeps, 20, Heard);

  TSoundMix Mix = Settled();
  Mix.SetBeeps(true);
  std::vector<std::int16_t> Mixed = Stream(Mix, 1, Heard);
  Mix.Add(Tone);
  const std::vector<std::int16_t> Rest =
      Stream(Mix, 19, [&](std::size_t K) { return Heard(K + 1); });
  Mixed.insert(Mixed.end(), Rest.begin(), Rest.end());

  const std::vector<std::int16_t> ToneAlone = ToneSamples(Tone);
  ASSERT_EQ(Mixed.size(), BeepsAlone.size());
  for (std::size_t I = 0; I < Mixed.size(); ++I) {
    const int FromTone = I >= Block && I - Block < ToneAlone.size() ? ToneAlone[I - Block] : 0;
    ASSERT_EQ(Mixed[I], BeepsAlone[I] + FromTone) << "sample " << I;
  }
}

// The first blocks of a stream, and of one started again, fill the service's buffer before it
// plays: a second heard in them is left out (0.2 s in the first run), one after them is not
// (0.3 s in the second).
TEST(SoundMix, PlacesNoBeepUntilTheStreamHasSettled) {
  const auto FromRestart = [](TSoundMix& Mix, TUtcTime Start) {
    const std::vector<TSound> Sounds = SoundsIn(Stream(
        Mix, 150, [&](std::size_t K) { return Start + microseconds(K * BlockLength.count()); }));
    std::vector<std::size_t> Onsets;
    for (const TSound& Sound : Sounds)
      Onsets.push_back(Sound.Onset);
    return Onsets;
  };
  TSoundMix Mix;
  Mix.SetBeeps(true);
  const TUtcTime Start = At(Minute + 5) - 200ms;
  EXPECT_EQ(FromRestart(Mix, Start), std::vector<std::size_t>{SampleAt(Start, At(Minute + 6))});
  Mix.Restart();
  const TUtcTime Again = At(Minute + 7) - 300ms;
  EXPECT_EQ(FromRestart(Mix, Again), (std::vector<std::size_t>{SampleAt(Again, At(Minute + 7)),
                                                               SampleAt(Again, At(Minute + 8))}));
}

TEST(SoundMix, IsQuietOnlyWithNothingSoundingAndNoBeeps) {
  TSoundMix Mix;
  EXPECT_TRUE(Mix.Quiet());
  EXPECT_EQ(Mix.Next(Block, At(Minute, 500ms)), std::vector<std::int16_t>(Block, 0));
  Mix.Add({.Frequency = 880, .Length = 15ms});
  EXPECT_FALSE(Mix.Quiet());
  Mix.Next(Block, At(Minute, 500ms));
  EXPECT_FALSE(Mix.Quiet()) << "5 ms of the tone left";
  Mix.Next(Block, At(Minute, 510ms));
  EXPECT_TRUE(Mix.Quiet());
  Mix.SetBeeps(true);
  EXPECT_FALSE(Mix.Quiet());
  Mix.SetBeeps(false);
  EXPECT_TRUE(Mix.Quiet());
}

// Clipped at full scale rather than wrapped round to the other sign.
TEST(SoundMix, SoundsOverFullScaleAreClipped) {
  TSoundMix Mix;
  for (int I = 0; I < 6; ++I)
    Mix.Add({.Frequency = 1000, .Length = 20ms});
  std::vector<std::int16_t> Samples = Mix.Next(Block, At(Minute));
  const std::vector<std::int16_t> More = Mix.Next(Block, At(Minute, 10ms));
  Samples.insert(Samples.end(), More.begin(), More.end());
  const std::vector<std::int16_t> One = ToneSamples({.Frequency = 1000, .Length = 20ms});
  for (std::size_t I = 0; I < Samples.size(); ++I)
    ASSERT_EQ(Samples[I], std::clamp(6 * One[I], -32768, 32767)) << "sample " << I;
}

} // namespace
