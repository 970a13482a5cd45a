// What the kernel's clock state means to the observer: the four states, the words and the bound
// shown (the maximum error, rounded up), and an estimate of 0 never read as an error of 0.
#include "time/ClockAssessment.h"
#include "tests/support/KernelClockStates.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Checks how a kernel clock state, or a plain count of microseconds, is turned into a quality and
// into words. Status rows run one state through both ClockQuality and ClockStatusText, so the
// class and its sentence are checked as a pair; hint rows cover ClockMarkHint. TBoundRow serves
// two tables whose rounding differs: ErrorBoundText rounds up, ErrorFigureText to the nearest. The
// last tests cover the estimated and maximum figures and the name of each quality.
struct TStatusRow {
  const char* Name;
  TKernelClockState State;
  TClockQuality Quality;
  const char* Text;
};

// A synchronised clock with a leap second the kernel knows of.
TKernelClockState LeapClock(TKernelLeap Leap) {
  // Only Leap differs from a synchronised clock, so the rows built on this show that a leap second
  // outranks Good while the bound of 12 ms is still reported.
  TKernelClockState State = SynchronisedClock();
  State.Leap = Leap;
  return State;
}

class ClockStatusTable : public testing::TestWithParam<TStatusRow> {};

TEST_P(ClockStatusTable, ClassifiesAndSays) {
  EXPECT_EQ(ClockQuality(GetParam().State), GetParam().Quality);
  EXPECT_EQ(ClockStatusText(GetParam().State), GetParam().Text);
}

// LargeErrorBoundUs itself still counts as Good and reads 50 ms; one microsecond more is
// LargeError and rounds up to 51 ms. The unsynchronised flag is weighed before the bound: 2'000 us
// would be Good without it. A negative bound is treated like no answer, and an estimate of 0
// beside a bound of 900'000 us does not lift the clock out of LargeError.
INSTANTIATE_TEST_SUITE_P(
    States, ClockStatusTable,
    testing::Values(
        TStatusRow{"SynchronisedWithChronysFigures", SynchronisedClock(), TClockQuality::Good,
                   "Synchronised: within 12 ms"},
        TStatusRow{"BoundAtTheThresholdIsGood", KernelAnswer(false, LargeErrorBoundUs, 0),
                   TClockQuality::Good, "Synchronised: within 50 ms"},
        TStatusRow{"OneMicrosecondOverIsLarge", KernelAnswer(false, LargeErrorBoundUs + 1, 0),
                   TClockQuality::LargeError,
                   "Large error bound: readings may be off by up to 51 ms"},
        TStatusRow{"TimesyncdAfterAWhileIsLarge", LargeErrorClock(), TClockQuality::LargeError,
                   "Large error bound: readings may be off by up to 340 ms"},
        TStatusRow{"LargeBoundOverASecond", KernelAnswer(false, 1'339'001, 0),
                   TClockQuality::LargeError,
                   "Large error bound: readings may be off by up to 1.340 s"},
        TStatusRow{"EstimateZeroDoesNotMakeItGood", KernelAnswer(false, 900'000, 0),
                   TClockQuality::LargeError,
                   "Large error bound: readings may be off by up to 900 ms"},
        TStatusRow{"UnsyncFlagWinsOverASmallBound", KernelAnswer(true, 2'000, 500),
                   TClockQuality::Unsynchronised,
                   "Not synchronised: readings may be off by seconds"},
        TStatusRow{"KernelAtItsLimit", UnsynchronisedClock(), TClockQuality::Unsynchronised,
                   "Not synchronised: readings may be off by seconds"},
        TStatusRow{"LeapSecondToBeInserted", LeapClock(TKernelLeap::Insert),
                   TClockQuality::LeapSecond,
                   "Leap second announced: one is inserted at the end of this UTC day; within "
                   "12 ms"},
        TStatusRow{"LeapSecondToBeLeftOut", LeapClock(TKernelLeap::Delete),
                   TClockQuality::LeapSecond,
                   "Leap second announced: one is left out at the end of this UTC day; within "
                   "12 ms"},
        TStatusRow{"LeapSecondUnderWay", LeapClock(TKernelLeap::InProgress),
                   TClockQuality::LeapSecond,
                   "Leap second in progress: this second is 23:59:60 UTC; within 12 ms"},
        TStatusRow{"NoAnswer", UnknownClock(), TClockQuality::Unknown, "Unknown"},
        TStatusRow{"NegativeBoundMeansNothing", KernelAnswer(false, -1, 0), TClockQuality::Unknown,
                   "Unknown"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TMarkHintRow {
  const char* Name;
  TKernelClockState State;
  const char* Hint;
};

class ClockMarkHintTable : public testing::TestWithParam<TMarkHintRow> {};

TEST_P(ClockMarkHintTable, NamesTheStateInWords) {
  EXPECT_EQ(ClockMarkHint(GetParam().State), GetParam().Hint);
}

// Each hint opens with the words ClockMarkName gives for the state's quality and adds the bound or
// the warning after them. Unknown has nothing to add.
INSTANTIATE_TEST_SUITE_P(
    States, ClockMarkHintTable,
    testing::Values(
        TMarkHintRow{"Synchronised", SynchronisedClock(), "Clock synchronised, within 12 ms"},
        TMarkHintRow{"LargeBound", LargeErrorClock(),
                     "Clock synchronised, large error bound: readings may be off by up to 340 ms"},
        TMarkHintRow{"NotSynchronised", UnsynchronisedClock(),
                     "Clock not synchronised: readings may be off by seconds"},
        TMarkHintRow{"Unknown", UnknownClock(), "Clock state unknown"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The count needs 64 bits: an hour is 3'600'000'000 us, beyond the 2'147'483'647 a signed 32-bit
// integer holds.
struct TBoundRow {
  const char* Name;
  std::int64_t Microseconds;
  const char* Text;
};

class ErrorBoundTable : public testing::TestWithParam<TBoundRow> {};

// Rounding up keeps the text from promising a smaller error than the bound allows.
TEST_P(ErrorBoundTable, RoundsUpToWholeMilliseconds) {
  EXPECT_EQ(ErrorBoundText(GetParam().Microseconds), GetParam().Text);
}

// A bound of 0 is lifted to 1 ms, so it does not read as a perfect clock. The unit follows the
// rounded value: 999'999 us becomes 1000 ms and so prints as "1.000 s". Longer bounds change form
// again, 125 s giving "2 min 05 s" and an hour giving words without a figure.
INSTANTIATE_TEST_SUITE_P(
    Bounds, ErrorBoundTable,
    testing::Values(TBoundRow{"ZeroReadsAsOneMillisecond", 0, "1 ms"},
                    TBoundRow{"OneMicrosecondIsOneMillisecond", 1, "1 ms"},
                    TBoundRow{"WholeMillisecondStays", 12'000, "12 ms"},
                    TBoundRow{"AnyPartRoundsUp", 11'001, "12 ms"},
                    TBoundRow{"LastBelowASecond", 999'999, "1.000 s"},
                    TBoundRow{"KernelLimitSixteenSeconds", 16'000'000, "16.000 s"},
                    TBoundRow{"OverAMinute", 125'000'000, "2 min 05 s"},
                    TBoundRow{"AnHourOrMore", 3'600'000'000, "more than an hour"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class ErrorFigureTable : public testing::TestWithParam<TBoundRow> {};

TEST_P(ErrorFigureTable, MillisecondsBelowASecondThenSeconds) {
  EXPECT_EQ(ErrorFigureText(GetParam().Microseconds), GetParam().Text);
}

// Below a second, figures are exact to the microsecond with trailing zeros dropped, so 11'250 us
// is 11.25 ms and 999'999 us stays in milliseconds. From a second on they round to the nearest
// millisecond: 1'339'500 us becomes 1340 ms, shown as 1.34 s, and 1'339'001 us gives 1.339 s where
// the bound text says 1.340 s. INT64_MIN has no positive counterpart in a signed 64-bit integer,
// so negating it to print the digits would overflow.
INSTANTIATE_TEST_SUITE_P(
    Figures, ErrorFigureTable,
    testing::Values(TBoundRow{"Zero", 0, "0 ms"}, TBoundRow{"OneMicrosecond", 1, "0.001 ms"},
                    TBoundRow{"HalfAMillisecond", 500, "0.5 ms"},
                    TBoundRow{"ChronysEstimate", 1'200, "1.2 ms"},
                    TBoundRow{"ChronysBound", 11'250, "11.25 ms"},
                    TBoundRow{"WholeMilliseconds", 340'000, "340 ms"},
                    TBoundRow{"LastBelowASecondKeepsItsMicroseconds", 999'999, "999.999 ms"},
                    TBoundRow{"OneSecond", 1'000'000, "1 s"},
                    TBoundRow{"SecondsToTheMillisecond", 1'339'001, "1.339 s"},
                    TBoundRow{"HalfAMillisecondRoundsUp", 1'339'500, "1.34 s"},
                    TBoundRow{"RoundingUpToAWholeSecond", 1'999'600, "2 s"},
                    TBoundRow{"KernelLimitSixteenSeconds", 16'000'000, "16 s"},
                    TBoundRow{"AnHourInSeconds", 3'600'000'000, "3600 s"},
                    TBoundRow{"NegativeKeepsItsSign", -1, "-0.001 ms"},
                    TBoundRow{"MostNegative", INT64_MIN, "-9223372036854.776 s"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ClockStatusFigures, AnEstimateOfZeroIsNoneGiven) {
  // An estimate of 0 is worded as one not given, with the raw figure in brackets, while the
  // maximum is shown as it stands.
  EXPECT_EQ(EstimatedErrorText(LargeErrorClock()), "none given (0 ms)");
  EXPECT_EQ(EstimatedErrorText(SynchronisedClock()), "1.2 ms");
  EXPECT_EQ(MaximumErrorText(LargeErrorClock()), "340 ms");
  EXPECT_EQ(MaximumErrorText(UnknownClock()), "not known");
  EXPECT_EQ(EstimatedErrorText(UnknownClock()), "not known");
}

// The LargeError and LeapSecond names extend the one for Good, so matching on the opening words
// would confuse the three.
TEST(ClockStatusFigures, EachStateHasItsOwnName) {
  EXPECT_EQ(ClockMarkName(TClockQuality::Good), "Clock synchronised");
  EXPECT_EQ(ClockMarkName(TClockQuality::LargeError), "Clock synchronised, large error bound");
  EXPECT_EQ(ClockMarkName(TClockQuality::Unsynchronised), "Clock not synchronised");
  EXPECT_EQ(ClockMarkName(TClockQuality::Unknown), "Clock state unknown");
  EXPECT_EQ(ClockMarkName(TClockQuality::LeapSecond), "Clock synchronised, leap second");
}

} // namespace
