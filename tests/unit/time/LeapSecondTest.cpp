// Readings around a leap second: when a reading asks the kernel, where an instant moved back by an
// input event's age lands on the kernel's scale, second 60 in a pattern's text, and the readings
// themselves through the seams of the kernel's state and its time.
#include "time/LeapSecond.h"
#include "TimeTestSupport.h"
#include "platform/LocalClock.h"
#include "tests/support/KernelClockStates.h"
#include "time/Reading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

// 2017-01-01 00:00:00 UTC, after the leap second that ended 2016: the kernel's clock read
// 1483228799 (23:59:59) twice, the second time inside the inserted second.
constexpr std::int64_t NewYear2017 = 1'483'228'800;
// The count that both 23:59:59 and 23:59:60 carry, 1483228799. The number alone can't tell the two
// apart, so the tests below always pair it with a leap state or an expected flag.
constexpr std::int64_t Repeated = NewYear2017 - 1;

TKernelClockState Announcing(TKernelLeap Leap) {
  TKernelClockState State = SynchronisedClock();
  State.Leap = Leap;
  return State;
}

// The date is 31 December 2016 whatever the hour, so Utc(0, 0, 0, 10) is the start of that day and
// not the midnight that ends it. The rows after midnight work because the time of day is what
// counts there.
TimeValue Utc(int Hour, int Minute, int Second, int Millisecond) {
  return EncodeDate(2016, 12, 31) + EncodeTime(Hour, Minute, Second, Millisecond);
}

struct TAskRow {
  const char* Name;
  TKernelClockState State;
  TimeValue Universal;
  bool Asks;
};

class AsksTheKernelTable : public testing::TestWithParam<TAskRow> {};

TEST_P(AsksTheKernelTable, OnlyInTheMinuteAroundAnAnnouncedLeapSecond) {
  EXPECT_EQ(AsksTheKernelAtTheReading(GetParam().State, GetParam().Universal), GetParam().Asks);
}

// The state once the leap second is over: LeapDone is set while Leap stays as SynchronisedClock
// leaves it, so the rows that use it show that this flag alone is enough for the kernel to be
// asked.
TKernelClockState Done() {
  TKernelClockState State = SynchronisedClock();
  State.LeapDone = true;
  return State;
}

INSTANTIATE_TEST_SUITE_P(
    Readings, AsksTheKernelTable,
    testing::Values(
        TAskRow{"NoLeapSecond", SynchronisedClock(), Utc(23, 59, 59, 500), false},
        TAskRow{"InsertionAtNoon", Announcing(TKernelLeap::Insert), Utc(12, 0, 0, 0), false},
        TAskRow{"InsertionJustBeforeTheWindow", Announcing(TKernelLeap::Insert),
                Utc(23, 59, 29, 999), false},
        TAskRow{"InsertionAtTheWindowsStart", Announcing(TKernelLeap::Insert), Utc(23, 59, 30, 0),
                true},
        TAskRow{"DeletionInTheLastSecond", Announcing(TKernelLeap::Delete), Utc(23, 59, 58, 999),
                true},
        TAskRow{"InProgress", Announcing(TKernelLeap::InProgress), Utc(23, 59, 59, 250), true},
        TAskRow{"JustAfterMidnight", Done(), Utc(0, 0, 0, 10), true},
        TAskRow{"TheWindowsEndAfterMidnight", Done(), Utc(0, 0, 30, 0), false},
        TAskRow{"AnUnknownStateNever", UnknownClock(), Utc(23, 59, 59, 0), false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Before is the age of the input event, taken off the kernel's time. Expected holds the second's
// count, the millisecond within it, and whether the instant lies inside the inserted second.
struct TInstantRow {
  const char* Name;
  TKernelTime Kernel;
  std::chrono::microseconds Before;
  TLeapInstant Expected;
};

class KernelInstantTable : public testing::TestWithParam<TInstantRow> {};

TEST_P(KernelInstantTable, CountsTheInputsAgeInTrueSeconds) {
  EXPECT_EQ(KernelInstantBefore(GetParam().Kernel, GetParam().Before), GetParam().Expected);
}

// An answer with Known set. A kernel that gives no answer is written as a plain TKernelTime{}
// instead.
TKernelTime Kernel(std::int64_t Seconds, std::int32_t Nanoseconds, TKernelLeap Leap,
                   bool LeapDone = false) {
  return {.Known = true,
          .Seconds = Seconds,
          .Nanoseconds = Nanoseconds,
          .Leap = Leap,
          .LeapDone = LeapDone};
}

// Fractions are cut and not rounded: 999'999'999 ns stays 999 ms and does not carry into the next
// second. The inserted second is as long as any other, so 1'020 ms back from 00:00:00.010 uses 10
// ms to reach midnight, 1'000 ms to cross second 60 and 10 ms more, which ends at 990 in the first
// 23:59:59. InProgress has a meaning only at the day's last count, so the final row, five seconds
// earlier, is read as plain time.
INSTANTIATE_TEST_SUITE_P(
    Answers, KernelInstantTable,
    testing::Values(TInstantRow{"AnnouncedIsThePlainTime",
                                Kernel(Repeated, 999'999'999, TKernelLeap::Insert),
                                0us,
                                {Repeated, 999, false}},
                    TInstantRow{"InsideTheInsertedSecond",
                                Kernel(Repeated, 250'400'000, TKernelLeap::InProgress),
                                0us,
                                {Repeated, 250, true}},
                    TInstantRow{"InsideAndMovedBackWithinIt",
                                Kernel(Repeated, 250'000'000, TKernelLeap::InProgress),
                                20'000us,
                                {Repeated, 230, true}},
                    // 23:59:60.010 less 20 ms is the first 23:59:59.990.
                    TInstantRow{"InsideAndMovedBackBeforeIt",
                                Kernel(Repeated, 10'000'000, TKernelLeap::InProgress),
                                20'000us,
                                {Repeated, 990, false}},
                    // 00:00:00.010 less 20 ms is 23:59:60.990.
                    TInstantRow{"AfterAndMovedBackIntoIt",
                                Kernel(NewYear2017, 10'000'000, TKernelLeap::Insert, true),
                                20'000us,
                                {Repeated, 990, true}},
                    TInstantRow{"AfterAndMovedBackAcrossIt",
                                Kernel(NewYear2017, 10'000'000, TKernelLeap::Insert, true),
                                1'020'000us,
                                {Repeated, 990, false}},
                    TInstantRow{"AfterAndNotMovedBackSoFar",
                                Kernel(NewYear2017, 30'000'000, TKernelLeap::Insert, true),
                                20'000us,
                                {NewYear2017, 10, false}},
                    // The clock went from 23:59:58.999 to 00:00:00.000: 00:00:00.010 less 20 ms is
                    // 23:59:58.990.
                    TInstantRow{"AfterADeletedSecondMovedBackAcrossIt",
                                Kernel(NewYear2017, 10'000'000, TKernelLeap::Delete, true),
                                20'000us,
                                {Repeated - 1, 990, false}},
                    TInstantRow{"InProgressOutsideTheDaysLastSecondIsPlain",
                                Kernel(Repeated - 5, 500'000'000, TKernelLeap::InProgress),
                                0us,
                                {Repeated - 5, 500, false}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The value passed in is an ordinary 23:59:59, and only the unquoted ss becomes 60. Hours and
// minutes are left as they are, and .999 does not round up into the next minute.
TEST(LeapSecondTimeText, WritesThePatternsSecondsAs60) {
  EXPECT_EQ(LeapSecondTimeText("hh\":\"nn\":\"ss\".\"zzz", Utc(23, 59, 59, 250)), "23:59:60.250");
  EXPECT_EQ(LeapSecondTimeText("hh\":\"nn\":\"ss", Utc(23, 59, 59, 999)), "23:59:60");
  EXPECT_EQ(LeapSecondTimeText("\"ss \"hh\":\"nn\":\"ss", Utc(0, 59, 59, 0)), "ss 00:59:60")
      << "a quoted ss is text";
  EXPECT_EQ(LeapSecondTimeText("yyyy\"-\"mm\"-\"dd", Utc(23, 59, 59, 0)), "2016-12-31")
      << "a date has no seconds to write";
}

class LeapReadings : public TLocaleFormatsTest {
protected:
  // The source reads FKernel through the fixture at each call, so Clock can change the answer
  // between two readings of one test, and FAsked counts how often a reading went to the kernel.
  void SetUp() override {
    TLocaleFormatsTest::SetUp();
    SetKernelTimeSource([this] {
      ++FAsked;
      return FKernel;
    });
  }
  // The kernel source holds a pointer to this fixture, so it has to be taken out before the
  // fixture is destroyed. The instant source is set by Clock and not by SetUp, but is cleared here
  // for every test.
  void TearDown() override {
    SetKernelTimeSource({});
    SetInstantSource({});
    TLocaleFormatsTest::TearDown();
  }
  // The wall clock's reading, as a reading takes it first, and the kernel's answer after it.
  void Clock(std::int64_t Seconds, int Millisecond, TKernelTime Answer) {
    // The instant is captured by value, so it stays fixed until the next call of Clock. The
    // monotonic value 7 is only a mark by which a test can tell that it was passed through
    // unchanged.
    SetInstantSource([Seconds, Millisecond] {
      return TClockInstant{.Seconds = Seconds, .Millisecond = Millisecond, .MonotonicNs = 7};
    });
    FKernel = Answer;
  }
  // Counts over the whole test and is never set back, so an expectation late in a test includes
  // the readings before it.
  int FAsked = 0;
  TKernelTime FKernel;
};

// The kernel's answer is the reading, its second inside the leap second said; the monotonic clock
// is the one read with the wall clock.
TEST_F(LeapReadings, InsideTheLeapSecondTheKernelsAnswerIsTheReading) {
  // The fake state has to be in place before the refresh, because the refresh is what brings it to
  // the readings that follow. The same order holds after each State.Set below.
  TFakeKernelClock State(Announcing(TKernelLeap::InProgress));
  RefreshKernelClockState();
  Clock(Repeated, 250, Kernel(Repeated, 250'700'000, TKernelLeap::InProgress));
  const TTimeReading Reading = CurrentReading();
  EXPECT_EQ(FAsked, 1);
  EXPECT_TRUE(Reading.InLeapSecond);
  // The text still says 59, since the time value keeps the repeated second's count. InLeapSecond
  // is what tells it from the first 23:59:59.
  EXPECT_EQ(FormatTimeValue("hh\":\"nn\":\"ss\".\"zzz", Reading.Universal), "23:59:59.250");
  EXPECT_EQ(Reading.MonotonicNs, 7);

  // The wall clock is already 10 ms into the new year. Taking off 20 ms goes 10 ms back beyond
  // midnight, to 23:59:60.990, which the reading holds as 23:59:59.990 with the flag set.
  Clock(NewYear2017, 10, Kernel(NewYear2017, 10'000'000, TKernelLeap::Insert, true));
  const TTimeReading Pressed = CurrentReading(20ms);
  EXPECT_TRUE(Pressed.InLeapSecond) << "the press 20 ms before was inside it";
  EXPECT_EQ(FormatTimeValue("hh\":\"nn\":\"ss\".\"zzz", Pressed.Universal), "23:59:59.990");
}

// Away from the end of the day, or with no leap second announced, nothing is asked and nothing
// changes; a kernel that does not answer leaves the reading as the wall clock gave it.
TEST_F(LeapReadings, ElsewhereNothingIsAsked) {
  TFakeKernelClock State(Announcing(TKernelLeap::Insert));
  RefreshKernelClockState();
  // An hour too early, at 22:59:59.500. The kernel's answer is one that would put the reading
  // inside the leap second, so a question asked by mistake would show in the flag as well as in
  // the count.
  Clock(Repeated - 3600, 500, Kernel(Repeated, 0, TKernelLeap::InProgress));
  EXPECT_FALSE(CurrentReading().InLeapSecond);
  EXPECT_EQ(FAsked, 0);

  // The time is now within the window, so only the state without a leap second keeps the kernel
  // from being asked.
  State.Set(SynchronisedClock());
  RefreshKernelClockState();
  Clock(Repeated, 500, Kernel(Repeated, 0, TKernelLeap::InProgress));
  EXPECT_FALSE(CurrentReading().InLeapSecond);
  EXPECT_EQ(FAsked, 0);

  State.Set(Announcing(TKernelLeap::InProgress));
  RefreshKernelClockState();
  // Both conditions for asking hold here, but the answer is empty. The count of 1 comes from this
  // reading alone, as the two before it left it at 0.
  Clock(Repeated, 500, TKernelTime{});
  const TTimeReading Reading = CurrentReading();
  EXPECT_EQ(FAsked, 1);
  EXPECT_FALSE(Reading.InLeapSecond);
  EXPECT_EQ(FormatTimeValue("hh\":\"nn\":\"ss\".\"zzz", Reading.Universal), "23:59:59.500");
}

} // namespace
