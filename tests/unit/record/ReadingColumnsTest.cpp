// A reading as the Event Log window lists it: the report's figures of it, the corrected time
// carried across midnight, a year's end and a leap day, the uncertainty as the report states it,
// and the lines that head a copy.
#include "record/ReadingColumns.h"

#include "time/LocaleFormats.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

// Checks how one logged reading becomes a row of text cells, what lines head a copied table, which
// label a reading gets, and how a personal equation typed by hand is parsed. Small helpers build
// readings from a date and a time; the table pairs them with a label and the exact texts expected,
// and one parameterised body compares them. Series and Early are the shared equations, the first
// moving a time back by 312.4 ms, the second forward by 21 ms. The entry tests at the end stand
// apart: they pass two strings and expect either whole milliseconds or a message.
TLoggedReading Reading(TEventKind Kind, const char* Date, const char* Time) {
  TLoggedReading Reading;
  // value() throws when the date and time give no instant, so a mistyped row fails loudly instead
  // of testing some other reading.
  Reading.Key = {"a1", 1, Kind, IsoInstantMs(Date, Time).value()};
  // Taken from the text of the time: 23:59:60.200 is flagged, 23:59:59.999 is not. The key carries
  // the flag beside the instant, and the leap-second rows expect second 60 to be told apart from
  // its neighbours.
  Reading.Key.InLeapSecond = IsLeapSecondTime(Time);
  Reading.Clock.KernelSynchronised = true;
  // Ten times the estimate below, so a row can show which of the two counts: with no equation, 12,
  // 2 and 3 ms would combine to 12.5 ms and print 0.02, but NoEquationApplied expects 0.01.
  Reading.Clock.KernelMaximumMs = 12.0;
  Reading.Clock.KernelEstimatedMs = 1.2;
  return Reading;
}

// Mean and spread in milliseconds, then the trials, the time of measurement and the kind. No
// device is given, and the heading test expects the default to print as mouse. Both constants last
// as long as the program, so table rows can hold their addresses; D copies Series and therefore
// has to be defined after it.
const TPersonalEquation Series{312.4, 41.0, 12, "2026-03-14 20:15:03", TReactionKind::Unexpected};
// A negative mean makes the corrected time later than the reading: 50.437 less -0.021 is 50.458.
const TPersonalEquation Early{-21.0, 30.0, 10, "2026-03-14 20:21:40", TReactionKind::Expected};

// The label's equation by pointer (none: nullptr): GCC 12 takes a row holding an optional one
// for read before it is set.
struct TColumnsRow {
  // Becomes the suffix of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores.
  const char* Name;
  TLoggedReading Reading;
  TEventCode Code;
  TReactionKind Kind;
  const TPersonalEquation* Equation;
  // One text per column, in order: code, kind, reading, equation, corrected time, uncertainty,
  // clock step, the last two and the equation in seconds. An empty text is a blank cell.
  TCsvRow Texts;
};

class ReadingColumnsTable : public testing::TestWithParam<TColumnsRow> {};

TEST_P(ReadingColumnsTable, TheReportsFiguresOfTheReading) {
  const TColumnsRow& Row = GetParam();
  // The row's pointer becomes an optional only here: the equation is copied into the label, and a
  // null pointer leaves it empty.
  const TEventLabel Label{Row.Code, Row.Kind,
                          Row.Equation ? std::optional(*Row.Equation) : std::nullopt};
  // Fatal and first, so a column added without a text in the rows shows up as a wrong count, not
  // as a puzzling difference between two lists.
  ASSERT_EQ(ReadingColumns().size(), Row.Texts.size());
  EXPECT_EQ(ReadingColumnTexts(Row.Reading, Label), Row.Texts);
}

TLoggedReading Stepped() {
  TLoggedReading Stop = Reading(TEventKind::Stop, "2026-03-14", "21:40:50.437");
  // Printed as +5.000 in the last cell and used nowhere else: the corrected time stays 50.437 less
  // 0.312, which is 50.125, and the uncertainty stays 0.05.
  Stop.ClockStepMs = 5000.0;
  return Stop;
}

TLoggedReading SteppedBack() {
  TLoggedReading Stop = Reading(TEventKind::Stop, "2026-03-14", "21:40:50.437");
  // Half a millisecond too fine for three decimals: the expected text is -0.003, rounded away from
  // zero with the sign kept.
  Stop.ClockStepMs = -2.5;
  return Stop;
}

TLoggedReading ClockUnknown() {
  TLoggedReading Start = Reading(TEventKind::Start, "2026-03-14", "21:40:44.873");
  // Drops the clock figures Reading() filled in. The row then expects a blank uncertainty, not one
  // made from the parts still known, while the equation is applied as usual.
  Start.Clock = {};
  return Start;
}

const TEventLabel D{TEventCode::D, TReactionKind::Unexpected, Series};

// The corrected time is the reading less the mean: 44.873 less 0.3124 is 44.5606, shown as 44.561.
// The uncertainty is the root of the summed squares, rounded up to 0.01 s: 41, 1.2, 2 and 3 ms
// give the root of 1695.44, 41.2 ms, hence 0.05. Early's 30 ms gives 30.2 ms, hence 0.04, where
// rounding to the nearest would give 0.03. In the leap-second minute 60.990 plus 0.021 is 61.011,
// past its 61 seconds, so the result is 00:00:00.011 of the new year.
INSTANTIATE_TEST_SUITE_P(
    Readings, ReadingColumnsTable,
    testing::Values(
        // 41 ms of spread, 1.2 ms of clock, 2 of input and 3 of rounding: 41.2 ms, 0.05 s.
        TColumnsRow{"Typical",
                    Reading(TEventKind::Start, "2026-03-14", "21:40:44.873"),
                    TEventCode::D,
                    TReactionKind::Unexpected,
                    &Series,
                    {"D", "unexpected", "2026-03-14 21:40:44.873", "0.312",
                     "2026-03-14 21:40:44.561", "0.05", ""}},
        TColumnsRow{"NegativeEquationAdds",
                    Reading(TEventKind::Stop, "2026-03-14", "21:40:50.437"),
                    TEventCode::R,
                    TReactionKind::Expected,
                    &Early,
                    {"R", "expected", "2026-03-14 21:40:50.437", "-0.021",
                     "2026-03-14 21:40:50.458", "0.04", ""}},
        TColumnsRow{"BackOverMidnight",
                    Reading(TEventKind::Start, "2026-03-15", "00:00:00.100"),
                    TEventCode::D,
                    TReactionKind::Unexpected,
                    &Series,
                    {"D", "unexpected", "2026-03-15 00:00:00.100", "0.312",
                     "2026-03-14 23:59:59.788", "0.05", ""}},
        TColumnsRow{"ForwardOverMidnight",
                    Reading(TEventKind::Stop, "2026-03-14", "23:59:59.990"),
                    TEventCode::R,
                    TReactionKind::Expected,
                    &Early,
                    {"R", "expected", "2026-03-14 23:59:59.990", "-0.021",
                     "2026-03-15 00:00:00.011", "0.04", ""}},
        TColumnsRow{"BackIntoTheOldYear",
                    Reading(TEventKind::Start, "2027-01-01", "00:00:00.000"),
                    TEventCode::D,
                    TReactionKind::Unexpected,
                    &Series,
                    {"D", "unexpected", "2027-01-01 00:00:00.000", "0.312",
                     "2026-12-31 23:59:59.688", "0.05", ""}},
        TColumnsRow{"ForwardOntoTheLeapDay",
                    Reading(TEventKind::Stop, "2028-02-28", "23:59:59.999"),
                    TEventCode::R,
                    TReactionKind::Expected,
                    &Early,
                    {"R", "expected", "2028-02-28 23:59:59.999", "-0.021",
                     "2028-02-29 00:00:00.020", "0.04", ""}},
        // A reading inside a leap second is corrected on the scale that counts it.
        TColumnsRow{"InsideALeapSecond",
                    Reading(TEventKind::Stop, "2016-12-31", "23:59:60.200"),
                    TEventCode::R,
                    TReactionKind::Expected,
                    &Early,
                    {"R", "expected", "2016-12-31 23:59:60.200", "-0.021",
                     "2016-12-31 23:59:60.221", "0.04", ""}},
        TColumnsRow{"BackOutOfALeapSecond",
                    Reading(TEventKind::Start, "2016-12-31", "23:59:60.200"),
                    TEventCode::D,
                    TReactionKind::Unexpected,
                    &Series,
                    {"D", "unexpected", "2016-12-31 23:59:60.200", "0.312",
                     "2016-12-31 23:59:59.888", "0.05", ""}},
        TColumnsRow{"ForwardOutOfALeapSecond",
                    Reading(TEventKind::Stop, "2016-12-31", "23:59:60.990"),
                    TEventCode::R,
                    TReactionKind::Expected,
                    &Early,
                    {"R", "expected", "2016-12-31 23:59:60.990", "-0.021",
                     "2017-01-01 00:00:00.011", "0.04", ""}},
        // No equation: the corrected time is the reading; input and rounding alone, 3.6 ms.
        TColumnsRow{"NoEquationApplied",
                    Reading(TEventKind::Start, "2026-03-14", "21:40:44.873"),
                    TEventCode::D,
                    TReactionKind::Unexpected,
                    nullptr,
                    {"D", "unexpected", "2026-03-14 21:40:44.873", "", "2026-03-14 21:40:44.873",
                     "0.01", ""}},
        TColumnsRow{"ClockNotKnown",
                    ClockUnknown(),
                    TEventCode::D,
                    TReactionKind::Unexpected,
                    &Series,
                    {"D", "unexpected", "2026-03-14 21:40:44.873", "0.312",
                     "2026-03-14 21:40:44.561", "", ""}},
        // S and E: no equation even where the label kept one, and no uncertainty, as the report.
        TColumnsRow{"StartOfObservation",
                    Reading(TEventKind::Start, "2026-03-14", "21:40:44.873"),
                    TEventCode::S,
                    TReactionKind::Unexpected,
                    &Series,
                    {"S", "", "2026-03-14 21:40:44.873", "", "2026-03-14 21:40:44.873", "", ""}},
        TColumnsRow{"ClockSteppedForward",
                    Stepped(),
                    TEventCode::R,
                    TReactionKind::Unexpected,
                    &Series,
                    {"R", "unexpected", "2026-03-14 21:40:50.437", "0.312",
                     "2026-03-14 21:40:50.125", "0.05", "+5.000"}},
        TColumnsRow{"ClockSteppedBack",
                    SteppedBack(),
                    TEventCode::O,
                    TReactionKind::Unexpected,
                    nullptr,
                    {"O", "unexpected", "2026-03-14 21:40:50.437", "", "2026-03-14 21:40:50.437",
                     "0.01", "-0.003"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The columns stand beside the ISO columns of the log: ISO's separators whatever the locale's.
TEST(ReadingColumns, KeepTheIsoSeparatorsWhateverTheLocale) {
  const std::string Separator = LocaleFormats.TimeSeparator;
  LocaleFormats.TimeSeparator = ".";
  const TCsvRow Texts =
      ReadingColumnTexts(Reading(TEventKind::Start, "2026-03-15", "00:00:00.100"), D);
  // Put back before the check, because LocaleFormats is global and later tests in the same process
  // would otherwise see the point as separator.
  LocaleFormats.TimeSeparator = Separator;
  // Index 4 is the corrected time: 00:00:00.100 less 0.312 s falls on the day before, and its
  // colons must survive the changed separator.
  EXPECT_EQ(Texts[4], "2026-03-14 23:59:59.788");
}

// Each equation once with the codes it went to; the rule of the figures last.
TEST(ReadingColumns, ACopyIsHeadedByWhatWasApplied) {
  const TLoggedReading Start = Reading(TEventKind::Start, "2026-03-14", "21:40:44.873");
  const TLoggedReading Stop = Reading(TEventKind::Stop, "2026-03-14", "21:40:50.437");
  // Zero trials and a final true mark an equation typed in by the observer. Its heading line says
  // "entered" where a series says "measured", and leaves the number of trials out.
  const TPersonalEquation Entered{
      250.0, 60.0, 0, "2026-03-14 22:05:00", TReactionKind::Unexpected, "mouse", true};
  // D and R carry the same equation and share one line. The S event carries Series too, yet S must
  // not appear among the codes, since no equation is applied to it.
  const std::vector<std::string> Lines = AppliedLines(
      {ReadingEvent(Start, D, std::nullopt),
       ReadingEvent(Stop, {TEventCode::R, TReactionKind::Unexpected, Series}, std::nullopt),
       ReadingEvent(Stop, {TEventCode::B, TReactionKind::Unexpected, Entered}, std::nullopt),
       ReadingEvent(Start, {TEventCode::S, TReactionKind::Unexpected, Series}, std::nullopt)});
  // Two equations and the closing rule. Fatal, because the lines are indexed below.
  ASSERT_EQ(Lines.size(), 3u);
  EXPECT_EQ(Lines[0], "P.E. applied to D, R: own P.E., unexpected events, mean 0.312 s, spread "
                      "0.041 s, 12 trials, measured 2026-03-14 20:15:03, mouse");
  EXPECT_EQ(Lines[1], "P.E. applied to B: P.E. entered by the observer, unexpected events, mean "
                      "0.250 s, spread 0.060 s, entered 2026-03-14 22:05:00, mouse");
  // Only the first 30 characters are compared, so the rest of the sentence may be reworded; the
  // check after it pins the two fixed parts, the 2 and 3 ms of the uncertainty.
  EXPECT_EQ(Lines[2].substr(0, 30), "corrected UTC: UTC less the P.");
  EXPECT_NE(Lines[2].find("input chain (0.002 s) and the rounding to 0.01 s (0.003 s)"),
            std::string::npos)
      << Lines[2];

  const std::vector<std::string> None = AppliedLines({ReadingEvent(
      Start, {TEventCode::D, TReactionKind::Unexpected, std::nullopt}, std::nullopt)});
  // With no equation at all a copy still gets a line that says so, followed by the rule.
  ASSERT_EQ(None.size(), 2u);
  EXPECT_EQ(None[0], "P.E. applied: none; the corrected UTC is the reading");
}

// A reading not labelled takes the default label and the newest series of its kind and device;
// the observer's label, with the equation it kept, wins over both.
TEST(ReadingColumns, AReadingNotLabelledTakesTheSeriesALabelWouldTakeNow) {
  const TLoggedReading Start = Reading(TEventKind::Start, "2026-03-14", "21:40:44.873");
  TLoggedReading Keyed = Reading(TEventKind::Stop, "2026-03-14", "21:40:50.437");
  // Neither the series in Now nor the label map has anything for this device, so the default code
  // R remains but the equation must be empty, not borrowed from another device.
  Keyed.Device = "F9";
  const TPersonalEquation Newer{280.0,  20.0, 14, "2026-03-15 20:00:00", TReactionKind::Unexpected,
                                "mouse"};
  // Newer stands in the middle, so taking simply the first or the last entry would fail; the last
  // one, Early, is also of the other kind.
  const std::vector<TPersonalEquation> Now{Series, Newer, Early};
  EXPECT_EQ(ReadingLabel(Start, {}, Now),
            (TEventLabel{TEventCode::D, TReactionKind::Unexpected, Newer}));
  EXPECT_EQ(ReadingLabel(Keyed, {}, Now),
            (TEventLabel{TEventCode::R, TReactionKind::Unexpected, std::nullopt}))
      << "no series of that device";
  // D holds Series although Now offers Newer: a stored label must come back as it was, not be
  // brought up to date.
  const std::map<TReadingKey, TEventLabel> Labels{{Start.Key, D}};
  EXPECT_EQ(ReadingLabel(Start, Labels, Now), D);
}

// Values in Entry are whole milliseconds, the equation first and then the spread. Message is
// compared only when Entry is empty, so accepted rows leave it at its default.
struct TEntryRow {
  const char* Name;
  const char* Value;
  const char* Spread;
  std::optional<TEquationEntry> Entry; // none: refused with Message
  const char* Message = "";
};

class EquationEntryTable : public testing::TestWithParam<TEntryRow> {};

TEST_P(EquationEntryTable, TakenOrSaidWhatIsWrong) {
  const std::variant<TEquationEntry, std::string> Read =
      ReadEquationEntry(GetParam().Value, GetParam().Spread);
  if (GetParam().Entry) {
    // The text after the check is evaluated only on failure, when the variant must hold the
    // string, so std::get cannot throw there and the refusal is printed.
    ASSERT_TRUE(std::holds_alternative<TEquationEntry>(Read)) << std::get<std::string>(Read);
    EXPECT_EQ(std::get<TEquationEntry>(Read), *GetParam().Entry);
  } else {
    ASSERT_TRUE(std::holds_alternative<std::string>(Read));
    EXPECT_EQ(std::get<std::string>(Read), GetParam().Message);
  }
}

constexpr const char* EnterValue = "Enter the personal equation in seconds, for example 0.350.";
// Both ends belong to the range: -1.5 is accepted, 1.501 is refused.
constexpr const char* OutOfRange =
    "A personal equation lies between -1.500 and 1.500 s: a reaction "
    "later than 1.5 s is a lapse, not a reaction time.";
// Zero is refused and 2.121 accepted; 2.122 is the first millisecond too many.
constexpr const char* SpreadRange =
    "The spread lies above 0 and at most 2.121 s: no one reacts the same every time.";

// A comma counts as the point, and outer blanks and a trailing s are dropped, so "  0.35 s " gives
// 350. A fourth decimal is refused, not rounded. The message depends on how far the reading got:
// -2 is a number and gets the range message, while 3e-1 and 123456789 are reported as no number at
// all.
INSTANTIATE_TEST_SUITE_P(
    Entries, EquationEntryTable,
    testing::Values(
        TEntryRow{"Typical", "0.35", "0.05", TEquationEntry{350, 50}},
        TEntryRow{"Milliseconds", "0.352", "0.041", TEquationEntry{352, 41}},
        TEntryRow{"NegativeForAnExpectedEvent", "-0.021", "0.03", TEquationEntry{-21, 30}},
        TEntryRow{"PlusSign", "+0.3", "0.05", TEquationEntry{300, 50}},
        TEntryRow{"NoLeadingZero", ".3", ".05", TEquationEntry{300, 50}},
        TEntryRow{"CommaForThePoint", "0,35", "0,05", TEquationEntry{350, 50}},
        TEntryRow{"BlanksAndAUnit", "  0.35 s ", "0.05s", TEquationEntry{350, 50}},
        TEntryRow{"WholeSeconds", "1", "1", TEquationEntry{1000, 1000}},
        TEntryRow{"TheLargestEquation", "-1.5", "2.121", TEquationEntry{-1500, 2121}},
        TEntryRow{"EmptyValue", "", "0.05", std::nullopt, EnterValue},
        TEntryRow{"BlankValue", "   ", "0.05", std::nullopt, EnterValue},
        TEntryRow{"EmptySpread", "0.35", "", std::nullopt,
                  "Enter the spread (the standard deviation of your reaction times) in seconds, "
                  "for example 0.050."},
        TEntryRow{"Text", "fast", "0.05", std::nullopt,
                  "\"fast\" is no number of seconds. Enter the personal equation in seconds, for "
                  "example 0.350."},
        TEntryRow{"Exponent", "3e-1", "0.05", std::nullopt,
                  "\"3e-1\" is no number of seconds. Enter the personal equation in seconds, for "
                  "example 0.350."},
        TEntryRow{"TwoPoints", "0.3.5", "0.05", std::nullopt,
                  "\"0.3.5\" is no number of seconds. Enter the personal equation in seconds, for "
                  "example 0.350."},
        TEntryRow{"SignAlone", "-", "0.05", std::nullopt,
                  "\"-\" is no number of seconds. Enter the personal equation in seconds, for "
                  "example 0.350."},
        TEntryRow{"FinerThanAMillisecond", "0.3521", "0.05", std::nullopt,
                  "Give the personal equation to the millisecond at most: three decimals, as "
                  "0.350."},
        TEntryRow{"SpreadFinerThanAMillisecond", "0.35", "0.0505", std::nullopt,
                  "Give the spread (the standard deviation of your reaction times) to the "
                  "millisecond at most: three decimals, as 0.050."},
        TEntryRow{"PastALapse", "1.501", "0.05", std::nullopt, OutOfRange},
        TEntryRow{"FarBeforeTheEvent", "-2", "0.05", std::nullopt, OutOfRange},
        TEntryRow{"NoSpread", "0.35", "0", std::nullopt, SpreadRange},
        TEntryRow{"NegativeSpread", "0.35", "-0.05", std::nullopt, SpreadRange},
        TEntryRow{"SpreadNoSeriesCanHave", "0.35", "2.122", std::nullopt, SpreadRange},
        TEntryRow{"AHugeNumber", "123456789", "0.05", std::nullopt,
                  "\"123456789\" is no number of seconds. Enter the personal equation in seconds, "
                  "for example 0.350."}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
