// A clock set between two readings: the wall clock's elapsed time beside the monotonic clock's,
// the bound that separates a step from the readings' own resolution, the texts that say it, and
// the steps a ticking clock sees.
#include "time/ClockStep.h"

#include "platform/LocalClock.h"
#include "time/Calendar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

// 2024-01-05 21:14:02.200 UTC, with the monotonic clock at 1000 s.
constexpr TimeValue Evening = 45'296 + (21 * 3600 + 14 * 60 + 2.2) / 86'400.0;
constexpr std::int64_t MonotonicAtEvening = 1'000'000'000'000;

// A reading WallMs after Evening on the wall clock and MonotonicMs after it on the monotonic one.
TTimeReading After(double WallMs, double MonotonicMs) {
  return {.Local = Evening + WallMs / 86'400'000.0,
          .Universal = Evening + WallMs / 86'400'000.0,
          .UtcOffsetSeconds = 0,
          .MonotonicNs = MonotonicAtEvening + std::int64_t(MonotonicMs * 1'000'000)};
}

const TTimeReading Start = After(0, 0);

struct TStepRow {
  const char* Name;
  double WallMs;
  double MonotonicMs;
  std::optional<double> StepMs;
};

class ClockStepTable : public testing::TestWithParam<TStepRow> {};

TEST_P(ClockStepTable, ComparesTheTwoClocks) {
  const std::optional<TClockStep> Step =
      ClockStepBetween(Start, After(GetParam().WallMs, GetParam().MonotonicMs));
  ASSERT_EQ(Step.has_value(), GetParam().StepMs.has_value());
  if (Step) {
    EXPECT_NEAR(Step->StepMs, *GetParam().StepMs, 1e-6);
    EXPECT_EQ(Step->MonotonicElapsedNs, std::int64_t(GetParam().MonotonicMs * 1'000'000));
  }
}

// Short measurements, where the performance counter's rate error adds less than 0.1 ms (the
// rows near the bound are 10 ms long).
INSTANTIATE_TEST_SUITE_P(
    Readings, ClockStepTable,
    testing::Values(TStepRow{"SetForward", 11'688, 6'688, 5'000.0},
                    TStepRow{"SetBack", 200, 1'000, -800.0},
                    TStepRow{"SameTime", 6'688, 6'688, std::nullopt},
                    TStepRow{"AMillisecondCutFromEachReading", 6'687, 6'688.9, std::nullopt},
                    TStepRow{"TwoMillisecondsIsTheBound", 12, 10, std::nullopt},
                    TStepRow{"JustBeyondTheBoundAhead", 13, 10.9, 2.1},
                    TStepRow{"JustBeyondTheBoundBehind", 7, 9.1, -2.1},
                    TStepRow{"StopBeforeStartOnBoth", -500, -500, std::nullopt},
                    TStepRow{"ALongEventIsTheTrueDifference", 90'000'000, 90'000'000, std::nullopt},
                    TStepRow{"SetBackAWholeDay", 0, 86'400'000, -86'400'000.0}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ClockStep, NeedsTheMonotonicClockInBothReadings) {
  TTimeReading Stop = After(11'688, 6'688);
  TTimeReading Bare = Start;
  Bare.MonotonicNs.reset();
  EXPECT_FALSE(ClockStepBetween(Bare, Stop));
  EXPECT_TRUE(ClockStepBetween(Start, Stop));
  Stop.MonotonicNs.reset();
  EXPECT_FALSE(ClockStepBetween(Start, Stop));
}

// Linux disciplines the monotonic clock with the wall clock; Windows' performance counter runs
// free, so its rate error widens the bound by 1 ms for each 1000 s between the readings.
TEST(ClockStep, TheBoundGrowsWithTheMonotonicClocksRateError) {
#ifdef _WIN32
  EXPECT_EQ(MonotonicRatePpm, 1000);
#else
  EXPECT_EQ(MonotonicRatePpm, 0);
#endif
  const std::int64_t Hour = 3'600'000'000'000;
  EXPECT_DOUBLE_EQ(ClockStepBoundMs(0), 2.0);
  EXPECT_DOUBLE_EQ(ClockStepBoundMs(Hour), 2.0 + 3.6 * MonotonicRatePpm);
  EXPECT_DOUBLE_EQ(ClockStepBoundMs(-Hour), ClockStepBoundMs(Hour));
  const bool Stepped = ClockStepBetween(Start, After(3'600'010, 3'600'000)).has_value();
  EXPECT_EQ(Stepped, MonotonicRatePpm == 0) << "10 ms in an hour";
}

struct TTextRow {
  const char* Name;
  double StepMs;
  const char* Field;
  const char* Amount;
};

class ClockStepTextTable : public testing::TestWithParam<TTextRow> {};

TEST_P(ClockStepTextTable, SaysTheStep) {
  EXPECT_EQ(ClockStepField(GetParam().StepMs), GetParam().Field);
  EXPECT_EQ(ClockStepAmountText(GetParam().StepMs), GetParam().Amount);
}

INSTANTIATE_TEST_SUITE_P(Steps, ClockStepTextTable,
                         testing::Values(TTextRow{"Seconds", 5000, "5000.000", "+5.000 s"},
                                         TTextRow{"BackInSeconds", -800, "-800.000", "-0.800 s"},
                                         TTextRow{"Milliseconds", 3.25, "3.250", "+3.250 ms"},
                                         TTextRow{"Microseconds", -2.0015, "-2.002", "-2.002 ms"},
                                         TTextRow{"AnHour", 3'600'000, "3600000.000",
                                                  "+3600.000 s"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ClockStepNote, SaysTheStepAndTheMonotonicElapsedTime) {
  const std::optional<TClockStep> Step = ClockStepBetween(Start, After(11'688, 6'688));
  ASSERT_TRUE(Step);
  const std::string Expected = "clock stepped by +5.000 s between Start and Stop; by the monotonic "
                               "clock the elapsed time is 00:00:06.688";
  EXPECT_EQ(ClockStepNote(*Step), Expected);
  EXPECT_EQ(ClockStepNoteOfFields("5000.000", "00:00:11.688"), Expected);
}

struct TFieldsRow {
  const char* Name;
  const char* Step;
  const char* Elapsed;
  const char* Note;
};

class ClockStepNoteOfFieldsTable : public testing::TestWithParam<TFieldsRow> {};

TEST_P(ClockStepNoteOfFieldsTable, ReadsTheLogsFields) {
  EXPECT_EQ(ClockStepNoteOfFields(GetParam().Step, GetParam().Elapsed), GetParam().Note);
}

// The elapsed field is the result line's time of day, so a clock set back across it wraps.
INSTANTIATE_TEST_SUITE_P(
    Fields, ClockStepNoteOfFieldsTable,
    testing::Values(
        TFieldsRow{"SetBackPastTheStart", "-5000.000", "23:59:58.000",
                   "clock stepped by -5.000 s between Start and Stop; by the monotonic clock the "
                   "elapsed time is 00:00:03.000"},
        TFieldsRow{"Milliseconds", "3.500", "00:00:10.000",
                   "clock stepped by +3.500 ms between Start and Stop; by the monotonic clock the "
                   "elapsed time is 00:00:09.996"},
        TFieldsRow{"NoStep", "", "00:00:10.000", ""},
        TFieldsRow{"NoElapsedTime", "5000.000", "", ""},
        TFieldsRow{"NotANumber", "5 s", "00:00:10.000", ""},
        TFieldsRow{"NotAnElapsedTime", "5000.000", "10 s", ""},
        TFieldsRow{"Infinite", "inf", "00:00:10.000", ""}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ClockStepWatch, KeepsTheLastStepATickSaw) {
  TClockStepWatch Watch;
  EXPECT_FALSE(Watch.Observe(After(0, 0))) << "the first reading has nothing to compare";
  EXPECT_FALSE(Watch.Observe(After(1'000, 1'000)));
  EXPECT_FALSE(Watch.LastSeen());
  const std::optional<TSeenClockStep> Seen = Watch.Observe(After(2'800, 2'000));
  ASSERT_TRUE(Seen);
  EXPECT_NEAR(Seen->StepMs, 800, 1e-6);
  EXPECT_EQ(SeenClockStepText(*Seen), "the clock was set by +0.800 s at 21:14:05 UTC");
  EXPECT_FALSE(Watch.Observe(After(3'800, 3'000))) << "compared with the reading after the step";
  ASSERT_TRUE(Watch.LastSeen());
  EXPECT_NEAR(Watch.LastSeen()->StepMs, 800, 1e-6) << "kept until the next step";
  Watch.Observe(After(2'800, 4'000));
  EXPECT_NEAR(Watch.LastSeen()->StepMs, -2'000, 1e-6);
}

} // namespace
