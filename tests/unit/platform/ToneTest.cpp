#include "platform/Tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using std::chrono::milliseconds;

// Sign changes from one sample to the next that is not zero: twice the cycles played.
int SignChanges(const std::vector<std::int16_t>& Samples) {
  int Changes = 0;
  int Last = 0;
  for (const std::int16_t Sample : Samples) {
    if (Sample == 0)
      continue;
    const int Sign = Sample > 0 ? 1 : -1;
    if (Last != 0 && Sign != Last)
      ++Changes;
    Last = Sign;
  }
  return Changes;
}

struct TPitchRow {
  const char* Name;
  double Frequency;
  int Milliseconds;
};

class TonePitch : public testing::TestWithParam<TPitchRow> {};

// The length, the pitch counted in its cycles, the peak, silence at both ends and no step larger
// than the sine's own anywhere: a click would be a step of the peak's size at an end.
TEST_P(TonePitch, PlaysItsPitchForItsLengthAndStartsAndEndsInSilence) {
  const TPitchRow Row = GetParam();
  const std::vector<std::int16_t> Samples =
      ToneSamples({.Frequency = Row.Frequency, .Length = milliseconds(Row.Milliseconds)});
  ASSERT_EQ(Samples.size(), static_cast<std::size_t>(ToneSampleRate * Row.Milliseconds / 1000));
  const double Cycles = Row.Frequency * Row.Milliseconds / 1000.0;
  EXPECT_NEAR(SignChanges(Samples), 2 * Cycles, 2.0);
  const auto [Low, High] = std::minmax_element(Samples.begin(), Samples.end());
  EXPECT_GE(*High, TonePeak * 0.98);
  EXPECT_LE(*High, TonePeak);
  EXPECT_LE(*Low, -TonePeak * 0.98);
  EXPECT_EQ(Samples.front(), 0);
  EXPECT_LE(std::abs(Samples.back()), TonePeak / 100);
  const double SineStep = TonePeak * 2 * 3.14159265 * Row.Frequency / ToneSampleRate;
  for (std::size_t I = 1; I < Samples.size(); ++I)
    ASSERT_LE(std::abs(Samples[I] - Samples[I - 1]), SineStep * 1.05 + 1) << "at sample " << I;
  // The fade: the first millisecond stays well below the peak.
  const auto FirstMillisecond = Samples.begin() + ToneSampleRate / 1000;
  EXPECT_LT(*std::max_element(Samples.begin(), FirstMillisecond), TonePeak / 4);
}

INSTANTIATE_TEST_SUITE_P(Tones, TonePitch,
                         testing::Values(TPitchRow{"StartsPitch", 880, 80},
                                         TPitchRow{"StopsPitch", 587, 80},
                                         TPitchRow{"LongAndHigh", 1000, 500},
                                         TPitchRow{"ShortAndLow", 440, 20}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

struct TSilentRow {
  const char* Name;
  double Frequency;
  int Milliseconds;
  std::size_t Count;
};

class SilentTone : public testing::TestWithParam<TSilentRow> {};

// A pitch the rate cannot carry, or none, is silence of the tone's length; no length, no samples.
TEST_P(SilentTone, IsSilenceOfItsLength) {
  const TSilentRow Row = GetParam();
  const std::vector<std::int16_t> Samples =
      ToneSamples({.Frequency = Row.Frequency, .Length = milliseconds(Row.Milliseconds)});
  EXPECT_EQ(Samples.size(), Row.Count);
  EXPECT_TRUE(std::all_of(Samples.begin(), Samples.end(), [](std::int16_t S) { return S == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Tones, SilentTone,
    testing::Values(TSilentRow{"NoPitch", 0, 10, 480}, TSilentRow{"NegativePitch", -440, 10, 480},
                    TSilentRow{"AboveHalfTheRate", ToneSampleRate / 2.0, 10, 480},
                    TSilentRow{"NotANumber", std::nan(""), 10, 480},
                    TSilentRow{"NoLength", 880, 0, 0}, TSilentRow{"NegativeLength", 880, -5, 0}),
    [](const testing::TestParamInfo<TSilentRow>& Info) { return std::string(Info.param.Name); });

} // namespace
