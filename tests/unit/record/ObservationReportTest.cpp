// From a recorded log, its labels and the personal equations of the trainer to the report's text,
// compared with golden files; and the parts the report is made of: the uncertainty's arithmetic,
// the rounding to hundredths, the choice of a personal equation, the labels file, the station's
// angles.
#include "record/Observation.h"

#include "record/EventLogTable.h"
#include "record/EventRecord.h"
#include "tests/support/KernelClockStates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The folder comes in as a compile-time macro, so the tests find their logs and golden files
// whatever directory they are run from.
const std::filesystem::path Fixtures(VARNETTO_RECORD_FIXTURES);

// Opened in binary so that line ends reach the tests exactly as they are on disk: the golden
// comparisons and the CSV parsing both see the real bytes. A file that can't be opened gives an
// empty string and no error, so a missing golden file shows up as a report compared with nothing.
std::string ReadFixture(const std::filesystem::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  std::ostringstream Bytes;
  Bytes << File.rdbuf();
  return Bytes.str();
}

// The header row is passed to ReadingOfRow with each data row, since the columns are found by
// name. Rows it refuses are dropped, so the indexes used throughout these tests count accepted
// readings and not lines of the file.
std::vector<TLoggedReading> ReadingsOfLog(const std::string& Name) {
  std::vector<TCsvRow> Rows = ParseCsvText(ReadFixture(Fixtures / Name));
  // front() needs at least one row, so the log named must exist and hold its header.
  const TCsvRow Header = Rows.front();
  std::vector<TLoggedReading> Readings;
  for (std::size_t I = 1; I < Rows.size(); ++I)
    if (const std::optional<TLoggedReading> Reading = ReadingOfRow(Header, Rows[I]))
      Readings.push_back(*Reading);
  return Readings;
}

// value() makes a mistyped date or time in a test fail at once instead of going on with a wrong
// instant.
TUtcMs At(const char* Date, const char* Time) {
  return IsoInstantMs(Date, Time).value();
}

// The first figure is the mean in ms, taken off the instant read; the third is the number of
// trials. A reading at 00:00:00.100 corrected by 312.4 ms becomes 23:59:59.7876 of the day before.
const TPersonalEquation UnexpectedSeries{312.4, 41.0, 12, "2026-03-14 20:15:03",
                                         TReactionKind::Unexpected};
// Its mean is 264.4 ms smaller than that of the unexpected series, so a report that took the
// equation of the wrong kind would show a clearly different time.
const TPersonalEquation ExpectedSeries{48.0, 22.0, 15, "2026-03-14 20:21:40",
                                       TReactionKind::Expected};
// Typed in by the observer and not measured: the last field marks it as entered, and it has 0
// trials, which the labels file writes as an empty column.
const TPersonalEquation EnteredEquation{
    250.0, 60.0, 0, "2026-03-14 22:05:00", TReactionKind::Unexpected, "mouse", true};

// The golden reports hold these values, so a change here means changing them too. The accented
// city name also takes UTF-8 through the report, and the two angles are in the notation
// ParseStationAngle reads.
TObserverProfile Observer() {
  TObserverProfile Profile;
  Profile.Name = "Marta Oyelaran-Sousa";
  Profile.Abbreviation = "MOS";
  Profile.Email = "marta@observatory.invalid";
  Profile.Address = "Rua das Estrelas 4, Évora";
  Profile.NearestCity = "Évora";
  Profile.Longitude = "W 07 54 31.2";
  Profile.Latitude = "N 38 34 08.9";
  Profile.Altitude = "301";
  Profile.Stations = "single";
  Profile.TelescopeType = "Newtonian";
  Profile.Aperture = "20 cm";
  Profile.Magnification = "120x";
  Profile.FocalLength = "1200 mm";
  Profile.Mount = "Dobsonian";
  Profile.MotorDrive = "no";
  return Profile;
}

// One label for a golden row, kept by index because the readings are known only once the log is
// read; the tests turn the index into the reading's key.
struct TLabelled {
  std::size_t Reading; // its place in the log's readings
  TEventCode Code;
  TReactionKind Kind;
  std::optional<TPersonalEquation> Equation;
};

// Name serves twice, as the test's name and as the golden file's name without ".txt", so it must
// be unique and made of letters, digits and underscores. Selected is the index of the reading the
// observation is gathered around. Outcome goes straight into the details and is not worked out
// from the labels.
struct TReportRow {
  const char* Name;
  const char* Log;
  std::size_t Selected;
  std::vector<TLabelled> Labels;
  TEventOutcome Outcome = TEventOutcome::Positive;
};

// The details the golden reports are written with.
TReportDetails GoldenDetails(TEventOutcome Outcome) {
  // Date is left empty here: ObservationReportText then writes the date of the first corrected
  // time. A caller that puts the details in field by field has to set it first, because an empty
  // value would empty the date line.
  TReportDetails Details;
  Details.Star = "TYC 5815-00341-1";
  Details.Asteroid = "(4179) Toutatis";
  Details.AsteroidNumber = "4179";
  Details.Outcome = Outcome;
  Details.Transparency = "good";
  Details.Temperature = "9 C";
  // Two lines, so that the golden reports also cover a comment that spans more than one line.
  Details.Comments = "Timed by eye at the eyepiece.\nSecond line of a comment.";
  return Details;
}

// Two tests share these rows, so each golden file is reached by two routes: written with the
// details at once, and written with defaults and then filled in line by line. A new row needs one
// golden file that suits both.
class GoldenReport : public testing::TestWithParam<TReportRow> {};

// The readings come from the log, the labels go out as text and back, ObservationReadings picks
// the readings that belong together, BuildObservation joins them with their labels, and the
// resulting text must equal the golden file byte for byte.
TEST_P(GoldenReport, MatchesItsGoldenFile) {
  const TReportRow& Row = GetParam();
  const std::vector<TLoggedReading> Readings = ReadingsOfLog(Row.Log);
  // The labels go through their file's text, as the window stores them.
  std::string LabelsText = LabelsHeader() + "\r\n";
  // at() throws if a row names a reading the log doesn't have, which happens when a fixture loses
  // rows or one of its rows is no longer accepted.
  for (const TLabelled& Label : Row.Labels)
    LabelsText +=
        LabelLine(Readings.at(Label.Reading).Key, {Label.Code, Label.Kind, Label.Equation}) +
        "\r\n";
  const std::map<TReadingKey, TEventLabel> Labels = ParseLabels(LabelsText);
  // Stops here if a label line was not read back, or if two labels fell on the same reading and
  // one replaced the other. Otherwise the fault would show only as a puzzling difference in the
  // report. A row without labels gives a text of the header alone, and 0 equals 0.
  ASSERT_EQ(Labels.size(), Row.Labels.size());

  const TReportDetails Details = GoldenDetails(Row.Outcome);
  const TObservation Observation =
      BuildObservation(Readings, ObservationReadings(Readings, Row.Selected, Labels), Labels);
  // The line end is fixed to "\n" on every platform, so the golden files must be stored with plain
  // line feeds; they are read in binary and nothing converts them.
  const std::string Text = ObservationReportText(Observer(), Details, Observation, "\n");

  const std::filesystem::path Golden = Fixtures / "reports" / (std::string(Row.Name) + ".txt");
  EXPECT_EQ(Text, ReadFixture(Golden)) << "the report differs from " << Golden;
}

// The index in each label and in Selected refers to the accepted readings of that row's log,
// counted from 0. In blink_and_interruption the selected reading 6 lies between the S on 4 and the
// E on 8, so the row also relies on the observation being widened to the readings between those
// two.
INSTANTIATE_TEST_SUITE_P(
    Reports, GoldenReport,
    testing::Values(
        // D unexpected and R expected: each its own kind's equation.
        TReportRow{"positive",
                   "observations.csv",
                   1,
                   {{0, TEventCode::D, TReactionKind::Unexpected, UnexpectedSeries},
                    {1, TEventCode::R, TReactionKind::Expected, ExpectedSeries}}},
        // S and E alone: the times to the second, no P.E., no duration.
        TReportRow{"negative",
                   "observations.csv",
                   2,
                   {{2, TEventCode::S, TReactionKind::Unexpected, std::nullopt},
                    {3, TEventCode::E, TReactionKind::Unexpected, std::nullopt}},
                   TEventOutcome::Negative},
        TReportRow{"blink_and_interruption",
                   "observations.csv",
                   6,
                   {{4, TEventCode::S, TReactionKind::Unexpected, std::nullopt},
                    {5, TEventCode::I, TReactionKind::Unexpected, UnexpectedSeries},
                    {6, TEventCode::J, TReactionKind::Unexpected, UnexpectedSeries},
                    {7, TEventCode::B, TReactionKind::Unexpected, UnexpectedSeries},
                    {8, TEventCode::E, TReactionKind::Unexpected, std::nullopt}},
                   TEventOutcome::Uncertain},
        TReportRow{"entered_equation",
                   "observations.csv",
                   0,
                   {{0, TEventCode::D, TReactionKind::Unexpected, EnteredEquation},
                    {1, TEventCode::R, TReactionKind::Unexpected, EnteredEquation}}},
        // Not synchronised, and the equation carries the disappearance back over midnight. The
        // log names chrony with its figures, as chronyd -x gives them disciplining nothing: the
        // kernel's bound is the clock's error.
        TReportRow{"unsynchronised_clock",
                   "unsynchronised.csv",
                   0,
                   {{0, TEventCode::D, TReactionKind::Unexpected, UnexpectedSeries},
                    {1, TEventCode::R, TReactionKind::Unexpected, UnexpectedSeries}}},
        // The kernel's state not known (as on Windows), the service's figures beside it: no
        // figure for the clock, so no Unc.; the duration's +/- holds without it.
        TReportRow{"clock_not_known",
                   "unsynchronised.csv",
                   2,
                   {{2, TEventCode::D, TReactionKind::Unexpected, UnexpectedSeries},
                    {3, TEventCode::R, TReactionKind::Unexpected, UnexpectedSeries}}},
        // Windows, its time service vouching for the clock it adjusts: the service's figures are
        // the clock's error, and the time source says so.
        TReportRow{"windows_service_vouches",
                   "windows.csv",
                   0,
                   {{0, TEventCode::D, TReactionKind::Unexpected, UnexpectedSeries},
                    {1, TEventCode::R, TReactionKind::Unexpected, UnexpectedSeries}}},
        // No label at all: a Start is a D, a Stop an R, and nothing applied.
        TReportRow{"stepped_unlabelled", "stepped.csv", 0, {}},
        // A D read inside the leap second that ended 2016, its equation carrying it back out
        // of it, and an R read after it carried back into it: each written as the second it is,
        // and the duration the true one.
        TReportRow{"leap_second",
                   "leap_second.csv",
                   0,
                   {{0, TEventCode::D, TReactionKind::Unexpected, UnexpectedSeries},
                    {1, TEventCode::R, TReactionKind::Expected, ExpectedSeries}}},
        // A Stop inside it, its Start before: the kernel's clock went back a second between
        // them, which is the leap second and no step.
        TReportRow{"leap_second_stop_inside", "leap_second.csv", 3, {}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The indexes 0 and 1 are given directly and there are no labels, so only the line end differs
// between the two texts.
TEST(ObservationReport, WindowsLineEndsAreTheSameTextWithCarriageReturns) {
  const std::vector<TLoggedReading> Readings = ReadingsOfLog("observations.csv");
  const TObservation Observation = BuildObservation(Readings, {0, 1}, {});
  const std::string Unix = ObservationReportText(Observer(), {}, Observation, "\n");
  std::string Windows = ObservationReportText(Observer(), {}, Observation, "\r\n");
  // Without this check a writer that ignored the line end asked for would pass, since there would
  // then be nothing to erase and both texts would be equal anyway.
  EXPECT_NE(Windows.find("\r\n"), std::string::npos);
  std::erase(Windows, '\r');
  EXPECT_EQ(Windows, Unix);
}

// Profile, details and observation are all default-made, so this also covers a report without a
// single event.
TEST(ObservationReport, AnEmptyFieldStaysInTheTextEmpty) {
  const std::string Text = ObservationReportText({}, {}, {}, "\n");
  // Each string begins with the line end before the label and ends with one straight after the
  // colon, so the test fails if the line is left out and also if a blank trails the colon.
  for (const char* Line : {"\n  Name:\n", "\n  E-mail:\n", "\n  STAR:\n", "\n  Longitude:\n",
                           "\n  Aperture:\n", "\n  Wind:\n", "\n  Duration :\n"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line;
}

// The report window writes a report with its defaults and then each box into its line: for every
// golden report, that gives the text written with the details at once.
TEST_P(GoldenReport, TheDetailsAndTheProfileGoIntoTheirLinesAsIfWrittenWithThem) {
  // The labels are put into the map directly here; their way through the file's text is covered by
  // the other test on these rows.
  const TReportRow& Row = GetParam();
  const std::vector<TLoggedReading> Readings = ReadingsOfLog(Row.Log);
  std::map<TReadingKey, TEventLabel> Labels;
  for (const TLabelled& Label : Row.Labels)
    Labels[Readings.at(Label.Reading).Key] = {Label.Code, Label.Kind, Label.Equation};
  const TObservation Observation =
      BuildObservation(Readings, ObservationReadings(Readings, Row.Selected, Labels), Labels);
  TReportDetails Details = GoldenDetails(Row.Outcome);
  // DetailFieldValues hands over the date like the other details, and an empty value would wipe
  // the date the report already has. Taking the default's date leaves that line as it was.
  Details.Date = DefaultReportDetails(Observation).Date;

  // The profile is empty at first, so the observer's lines start out blank and are filled by the
  // second loop.
  std::string Text =
      ObservationReportText({}, DefaultReportDetails(Observation), Observation, "\n");
  // WithReportField returns a new text with one field changed, so each result has to be fed into
  // the next call.
  for (const TReportFieldValue& Entry : DetailFieldValues(Details))
    Text = WithReportField(Text, Entry.Field, Entry.Value);
  for (const TReportFieldValue& Entry : ProfileFieldValues(Observer()))
    Text = WithReportField(Text, Entry.Field, Entry.Value);
  EXPECT_EQ(Text, ReadFixture(Fixtures / "reports" / (std::string(Row.Name) + ".txt")));
}

// What the observer typed into the text stays when the boxes fill in their lines: a note in
// section 6, a line taken out and a section taken out come back, the comments' lines replaced.
TEST(ObservationReport, TheDetailsGoIntoATextTheObserverEditedAndTheEditsStay) {
  const std::vector<TLoggedReading> Readings = ReadingsOfLog("observations.csv");
  const TObservation Observation = BuildObservation(Readings, {0, 1}, {});
  std::string Text =
      ObservationReportText(Observer(), DefaultReportDetails(Observation), Observation, "\n");
  // Changes the first place where From occurs and fails if there is none, so an edit can't
  // silently do nothing after the report's wording changes. The ASSERT leaves only the lambda:
  // later edits still run after a failure. The local At hides the helper of that name.
  const auto Replace = [&](const std::string& From, const std::string& To) {
    const std::size_t At = Text.find(From);
    ASSERT_NE(At, std::string::npos) << From;
    Text.replace(At, From.size(), To);
  };
  // A line with no known label under a field's line; it belongs to the observer and must still be
  // there after the details have gone in.
  Replace("  Time insertion: none\n", "  Time insertion: none\n  Clouds after 22:35.\n");
  // The asteroid's line is gone when its value arrives, so it has to be made anew at the end of
  // its section, as in the MissingLineAtTheEndOfItsSection row below.
  Replace("  ASTEROID:\n", "");
  // Here the heading is removed with its lines and the blank line after it, so the first field of
  // the section has to bring the heading back and the following ones must find it there.
  Replace("7 OBSERVING CONDITIONS\n  Atmospheric transparency:\n  Wind:\n  Temperature:\n"
          "  Star image stability:\n  Object visible:\n\n",
          "");
  // Comments are a section and not a labelled line: this text is replaced by the two lines from
  // GoldenDetails, not added to them.
  Replace("ADDITIONAL COMMENTS\n", "ADDITIONAL COMMENTS\n  A first thought.\n");
  // The name is not among the fields written below, so both the changed name and its odd spacing
  // must stay as typed.
  Replace("  Name: Marta Oyelaran-Sousa", "  Name  :  Marta O. Sousa");
  TReportDetails Details = GoldenDetails(TEventOutcome::Uncertain);
  // Differs from the date the report was written with, so that the heading's date is seen to be
  // replaced.
  Details.Date = "2026/03/13";
  Details.ObjectVisible = "no";
  for (const TReportFieldValue& Entry : DetailFieldValues(Details))
    Text = WithReportField(Text, Entry.Field, Entry.Value);
  // One profile field alone, named by section and label; the rest of the observer's section has to
  // be left as it was edited.
  Text = WithReportField(Text, {"2 OBSERVER", "Abbr"}, "MOS2");
  EXPECT_EQ(Text, ReadFixture(Fixtures / "reports" / "details_into_edited_text.txt"));
}

// Field is a section heading and a label within it. An empty label means the section itself: for a
// heading with a colon the value follows on the same line ("1 DATE: 2026/03/15"), for one without
// a colon it becomes the lines beneath ("C" and then "  three").
struct TFieldRow {
  const char* Name;
  const char* Before;
  TReportField Field;
  const char* Value;
  const char* After;
};

class ReportField : public testing::TestWithParam<TFieldRow> {};

// The whole text is compared and not just the changed line, so anything disturbed elsewhere fails
// the row as well.
TEST_P(ReportField, TakesItsLineAndLeavesTheRest) {
  EXPECT_EQ(WithReportField(GetParam().Before, GetParam().Field, GetParam().Value),
            GetParam().After);
}

// A line that is written takes the form of two blanks, label, colon, blank, value; an empty value
// drops the last blank too. A missing line goes before the blank line that closes its section, a
// missing section goes to the end after a blank line. Text with carriage returns is understood,
// but comes back with plain line feeds.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReportField,
    testing::Values(
        TFieldRow{"ValueReplaced",
                  "A\n  STAR: old\n  No: 1\n",
                  {"A", "STAR"},
                  "new",
                  "A\n  STAR: new\n  No: 1\n"},
        TFieldRow{"EmptiedLineStaysEmpty", "A\n  STAR: old\n", {"A", "STAR"}, "", "A\n  STAR:\n"},
        TFieldRow{"BlanksAroundTheLabelStillItsLine",
                  "A\n   STAR  :  old\n",
                  {"A", "STAR"},
                  "x",
                  "A\n  STAR: x\n"},
        TFieldRow{"OtherSectionsLabelUntouched",
                  "A\n  Name: a\nB\n  Name: b\n",
                  {"B", "Name"},
                  "c",
                  "A\n  Name: a\nB\n  Name: c\n"},
        TFieldRow{"MissingLineAtTheEndOfItsSection",
                  "A\n  No: 1\n\nB\n  Wind:\n",
                  {"A", "STAR"},
                  "x",
                  "A\n  No: 1\n  STAR: x\n\nB\n  Wind:\n"},
        TFieldRow{"MissingSectionAtTheEnd",
                  "A\n  No: 1\n",
                  {"B", "Wind"},
                  "calm",
                  "A\n  No: 1\n\nB\n  Wind: calm\n"},
        TFieldRow{"DateInTheHeading",
                  "X\n1 DATE: 2026/03/14\n  STAR:\n",
                  {"1 DATE", ""},
                  "2026/03/15",
                  "X\n1 DATE: 2026/03/15\n  STAR:\n"},
        TFieldRow{"DateEmptied", "1 DATE: 2026/03/14\n", {"1 DATE", ""}, "", "1 DATE:\n"},
        TFieldRow{
            "CommentsReplaceTheSection", "C\n  one\n  two\n", {"C", ""}, "three", "C\n  three\n"},
        TFieldRow{"CommentsEmptiedTheBlankLineKept", "C\n  one\n\nD\n", {"C", ""}, "", "C\n\nD\n"},
        TFieldRow{"CarriageReturnsRead",
                  "A\r\n  STAR: old\r\n",
                  {"A", "STAR"},
                  "new",
                  "A\n  STAR: new\n"},
        TFieldRow{
            "Utf8Kept", "A\n  Name:\n", {"A", "Name"}, "Zoë Ñúñez", "A\n  Name: Zoë Ñúñez\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Readings 0 and 1 go without labels, so the Start counts as a D and the Stop as an R, and the
// outcome is positive. Readings 2 and 3 are labelled S and E, which leaves neither a D nor an R,
// and the outcome is negative.
TEST(ObservationReport, ByDefaultTheDateOfTheFirstCorrectedTimeAndNegativeWithoutDOrR) {
  const std::vector<TLoggedReading> Readings = ReadingsOfLog("observations.csv");
  std::map<TReadingKey, TEventLabel> Labels;
  Labels[Readings[2].Key] = {TEventCode::S, TReactionKind::Unexpected, std::nullopt};
  Labels[Readings[3].Key] = {TEventCode::E, TReactionKind::Unexpected, std::nullopt};
  const TReportDetails Positive = DefaultReportDetails(BuildObservation(Readings, {0, 1}, {}));
  EXPECT_EQ(Positive.Date, "2026/03/14");
  EXPECT_EQ(Positive.Outcome, TEventOutcome::Positive);
  const TReportDetails Negative = DefaultReportDetails(BuildObservation(Readings, {2, 3}, Labels));
  EXPECT_EQ(Negative.Outcome, TEventOutcome::Negative);
  // A log says nothing of the star, so the default leaves it empty for the observer to fill in.
  EXPECT_EQ(Negative.Star, "");
}

// Both texts are expected from the same instant in milliseconds. They must be rounded separately:
// 44.499 is 44.50 to the hundredth but 44 to the second, and rounding the 44.50 once more would
// wrongly give 45.
struct TRoundingRow {
  const char* Name;
  const char* Date;
  const char* Time;
  const char* Hundredths;
  const char* Second;
};

class HundredthsRounding : public testing::TestWithParam<TRoundingRow> {};

TEST_P(HundredthsRounding, HalvesGoUpAndCarryIntoTheMinuteAndTheDay) {
  const TUtcMs Instant = At(GetParam().Date, GetParam().Time);
  EXPECT_EQ(HundredthsTimeText(Instant), GetParam().Hundredths);
  EXPECT_EQ(WholeSecondTimeText(Instant), GetParam().Second);
}

// A carry has to run through the whole clock: 21:40:59.995 becomes 21:41:00.00 and never
// 21:40:60.00, and 23:59:59.996 becomes 00:00:00.00. The text holds no date, so the change of day
// can't be seen in it.
INSTANTIATE_TEST_SUITE_P(
    Times, HundredthsRounding,
    testing::Values(
        TRoundingRow{"Down", "2026-03-14", "21:40:44.564", "21:40:44.56", "21:40:45"},
        TRoundingRow{"HalfUp", "2026-03-14", "21:40:44.565", "21:40:44.57", "21:40:45"},
        TRoundingRow{"SecondHalfUp", "2026-03-14", "21:40:44.500", "21:40:44.50", "21:40:45"},
        TRoundingRow{"SecondDown", "2026-03-14", "21:40:44.499", "21:40:44.50", "21:40:44"},
        TRoundingRow{"IntoTheMinute", "2026-03-14", "21:40:59.995", "21:41:00.00", "21:41:00"},
        TRoundingRow{"IntoTheNextDay", "2026-03-14", "23:59:59.996", "00:00:00.00", "00:00:00"},
        TRoundingRow{"Midnight", "2026-03-15", "00:00:00.004", "00:00:00.00", "00:00:00"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(ObservationReport, TheDateIsThatOfTheFirstCorrectedTime) {
  // 00:00:00.100 less 312 ms is the day before.
  TObservation Observation;
  // Built by hand, with no log and no label, so the correction by the equation is the only thing
  // that can move the time.
  TReportEvent Event;
  Event.Reading = At("2026-03-15", "00:00:00.100");
  Event.Equation = UnexpectedSeries;
  Observation.Events = {Event};
  const std::string Text = ObservationReportText({}, {}, Observation, "\n");
  // The details are empty, so the date must be worked out from the event. 100 ms less 312.4 ms is
  // 212.4 ms before midnight, that is 23:59:59.7876, written as 23:59:59.79 under the date of the
  // day before.
  EXPECT_NE(Text.find("1 DATE: 2026/03/14\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("23:59:59.79"), std::string::npos) << Text;
}

// An empty Expected means that no figure may be given at all, which is not the same as an error of
// 0.
struct TClockRow {
  const char* Name;
  TClockErrorFigures Figures;
  std::optional<double> Expected;
};

class ClockError : public testing::TestWithParam<TClockRow> {};

TEST_P(ClockError, TheBestFigureTheClocksStateVouchesFor) {
  const std::optional<double> Error = ClockStandardErrorMs(GetParam().Figures);
  // Checked first, so that both optionals are known to hold a value, or both none, before either
  // is read.
  ASSERT_EQ(Error.has_value(), GetParam().Expected.has_value());
  if (Error) {
    EXPECT_NEAR(*Error, *GetParam().Expected, 1e-9);
  }
}

// The service's figures: 4 ms of root delay and 1.5 of dispersion, in an account 10 s old.
constexpr TClockErrorFigures Served{.KernelSynchronised = true,
                                    .KernelEstimatedMs = 2.0,
                                    .KernelMaximumMs = 30.0,
                                    .RootDelayMs = 4.0,
                                    .RootDispersionMs = 1.5,
                                    .ServiceAgeS = 10};

// Works on its own copy, so Served stays as it is and each row differs from it in just the one
// field named. An empty Synchronised stands for a kernel state that is not known.
constexpr TClockErrorFigures With(TClockErrorFigures Figures, std::optional<bool> Synchronised) {
  Figures.KernelSynchronised = Synchronised;
  return Figures;
}

// An empty age stands for an account that can't be dated; it is not the same as an age of 0, which
// is a fresh account.
constexpr TClockErrorFigures AgedBy(TClockErrorFigures Figures, std::optional<double> AgeS) {
  Figures.ServiceAgeS = AgeS;
  return Figures;
}

// The rows fix an order of choice. Without a known kernel state there is no figure.
// Unsynchronised, only the kernel's maximum counts. Synchronised, the service's figures come first
// if delay, dispersion and a recent enough age are all there, then an estimate above 0, then the
// maximum. A maximum M is taken as an even spread over plus or minus M, whose standard deviation
// is M divided by the root of 3: 30 ms gives about 17.3 ms.
INSTANTIATE_TEST_SUITE_P(
    Figures, ClockError,
    testing::Values(
        // Half the delay and the dispersion, grown by 15 ppm over the account's 10 s.
        TClockRow{"SynchronisedWithServiceFigures", Served, 2.0 + 1.5 + 0.15},
        TClockRow{"AFreshAccountHasNotGrown", AgedBy(Served, 0), 3.5},
        TClockRow{"AnAccountAsOldAsItMayBe", AgedBy(Served, ServiceAccountLongestAgeS),
                  3.5 + 0.015 * ServiceAccountLongestAgeS},
        // Older than the looks at the service allow, or of no known age: the kernel's estimate.
        TClockRow{"StaleAccount", AgedBy(Served, ServiceAccountLongestAgeS + 0.1), 2.0},
        TClockRow{"AccountOfNoKnownAge", AgedBy(Served, std::nullopt), 2.0},
        // A service that keeps no clock (chronyd -x) has its figures; the kernel's clock is
        // unsynchronised, and only its bound counts, as an even spread.
        TClockRow{"UnsynchronisedWithServiceFigures", With(Served, false), 30.0 / std::sqrt(3.0)},
        TClockRow{"UnsynchronisedWithAnEstimate",
                  {.KernelSynchronised = false,
                   .KernelEstimatedMs = 16'000.0,
                   .KernelMaximumMs = 16'000.0},
                  16'000 / std::sqrt(3.0)},
        TClockRow{"NoService",
                  {.KernelSynchronised = true, .KernelEstimatedMs = 2.0, .KernelMaximumMs = 30.0},
                  2.0},
        TClockRow{"HalfADelayIsNotEnough",
                  {.KernelSynchronised = true,
                   .KernelEstimatedMs = 2.0,
                   .KernelMaximumMs = 30.0,
                   .RootDelayMs = 4.0,
                   .ServiceAgeS = 10},
                  2.0},
        TClockRow{"ZeroEstimateIsNoEstimate",
                  {.KernelSynchronised = true, .KernelEstimatedMs = 0.0, .KernelMaximumMs = 30.0},
                  30.0 / std::sqrt(3.0)},
        TClockRow{"MaximumAsAnEvenSpread",
                  {.KernelSynchronised = true, .KernelMaximumMs = 3.0},
                  std::sqrt(3.0)},
        // No bound: not known, never a small figure.
        TClockRow{"UnsynchronisedWithoutABound",
                  {.KernelSynchronised = false, .KernelEstimatedMs = 2.0},
                  std::nullopt},
        TClockRow{"KernelStateNotKnown", With(Served, std::nullopt), std::nullopt},
        TClockRow{"NothingKnown", {}, std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// The root of 900 + 16 + 4 + 9 = 929 is about 30.48 ms, or 3.05 hundredths, and this goes up to 4.
// Rounding to the nearest would state 0.03 s, less than the error worked out. 20.001 ms goes up to
// 3 for the same reason, while 20 and 0 are whole and stay.
TEST(Uncertainty, PartsInQuadratureRoundedUpToHundredths) {
  const TTimeUncertainty Parts{30.0, 4.0, 2.0, 3.0};
  EXPECT_NEAR(CombinedMs(Parts), std::sqrt(900.0 + 16 + 4 + 9), 1e-9);
  EXPECT_EQ(HundredthsUp(CombinedMs(Parts)), 4); // 30.5 ms is stated as 0.04 s
  EXPECT_EQ(HundredthsUp(20.0), 2);              // a whole number of hundredths stays itself
  EXPECT_EQ(HundredthsUp(20.001), 3);
  EXPECT_EQ(HundredthsUp(0.0), 0);
}

TEST(Uncertainty, TheClockCancelsWithinADurationUnlessItWasStepped) {
  // The second figure is the clock's, 40 ms in both, and large enough that leaving it in or out
  // can't be missed in the result.
  const TTimeUncertainty First{30.0, 40.0, 2.0, 3.0};
  const TTimeUncertainty Last{20.0, 40.0, 2.0, 3.0};
  // The clock's 40 ms is absent: the same offset sits in both times and drops out of their
  // difference. What remains is the root of 900 + 400 + 26, about 36.4 ms. After a step the two
  // offsets are no longer the same, so both count: the root of 1326 + 3200, about 67.3 ms.
  const double Steady = std::sqrt(900.0 + 400 + 2 * (4 + 9));
  EXPECT_NEAR(DurationCombinedMs(First, Last, false).value(), Steady, 1e-9);
  EXPECT_NEAR(DurationCombinedMs(First, Last, true).value(),
              std::sqrt(Steady * Steady + 2 * 1600.0), 1e-9);
  // A clock of unknown error cancels as well; stepped, it leaves the duration's error unknown.
  TTimeUncertainty Unknown = Last;
  // Only one of the two ends loses its clock figure, which is enough to leave a stepped duration
  // without an error.
  Unknown.ClockMs = std::nullopt;
  EXPECT_NEAR(DurationCombinedMs(First, Unknown, false).value(), Steady, 1e-9);
  EXPECT_FALSE(DurationCombinedMs(First, Unknown, true));
}

// Mean tells which series was chosen, since each one in the list has a mean of its own. An empty
// Mean expects that no equation fits.
struct TChoiceRow {
  const char* Name;
  TReactionKind Kind;
  const char* Device;
  std::optional<double> Mean;
};

class EquationChoice : public testing::TestWithParam<TChoiceRow> {};

TEST_P(EquationChoice, TheNewestSeriesOfTheKindAndDevice) {
  // Deliberately not in order of date: among the unexpected series by mouse the newest, of 10
  // March, stands between two older ones, so taking the first or the last would give 300 or 290 in
  // place of 280. The F9 series of 12 March is newer still and must not be taken for the mouse.
  const std::vector<TPersonalEquation> Measured{
      {300, 30, 12, "2026-03-01 20:00:00", TReactionKind::Unexpected, "mouse"},
      {280, 25, 14, "2026-03-10 20:00:00", TReactionKind::Unexpected, "mouse"},
      {290, 35, 10, "2026-03-05 20:00:00", TReactionKind::Unexpected, "mouse"},
      {260, 20, 20, "2026-03-12 20:00:00", TReactionKind::Unexpected, "F9"},
      {40, 15, 11, "2026-03-11 20:00:00", TReactionKind::Expected, "mouse"},
      {999, 1, 0, "", TReactionKind::Expected, "F9", true}, // entered, never chosen
  };
  const std::optional<TPersonalEquation> Chosen =
      ChooseEquation(Measured, GetParam().Kind, GetParam().Device);
  ASSERT_EQ(Chosen.has_value(), GetParam().Mean.has_value());
  if (Chosen) {
    // Exact equality is right for this double, as the mean is handed on and not calculated.
    EXPECT_EQ(Chosen->MeanMs, *GetParam().Mean);
  }
}

// A kind and device without a measured series get nothing, neither another device's series nor the
// other kind's. For the expected kind on F9 the list has just the entered equation, which doesn't
// count.
INSTANTIATE_TEST_SUITE_P(
    Choices, EquationChoice,
    testing::Values(TChoiceRow{"UnexpectedMouseNewest", TReactionKind::Unexpected, "mouse", 280},
                    TChoiceRow{"UnexpectedKey", TReactionKind::Unexpected, "F9", 260},
                    TChoiceRow{"ExpectedMouse", TReactionKind::Expected, "mouse", 40},
                    TChoiceRow{"ExpectedKeyNoSeries", TReactionKind::Expected, "F9", std::nullopt},
                    TChoiceRow{"AnotherDevice", TReactionKind::Unexpected, "Pause", std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(EventLabels, TheLastLineOfAReadingIsItsLabelAndBrokenLinesArePassedOver) {
  const TReadingKey Key{"a1", 1, TEventKind::Stop, At("2026-03-14", "21:40:50.437")};
  // The two labels differ in code, kind and equation, so a mixture of the old and the new one
  // would not compare equal.
  const TEventLabel First{TEventCode::R, TReactionKind::Unexpected, UnexpectedSeries};
  const TEventLabel Relabelled{TEventCode::B, TReactionKind::Expected, ExpectedSeries};
  // The broken lines stand between the two good ones, so reading must go on after them. The second
  // has the right run, measurement and kind but a time that can't be read, and must neither
  // replace the label nor add a second key.
  const std::string Text = LabelsHeader() + "\r\n" + LabelLine(Key, First) + "\r\n" +
                           "a note typed by hand\r\n" + "a1,1,Stop,2026-03-14,bad time,R\r\n" +
                           LabelLine(Key, Relabelled) + "\r\n";
  const std::map<TReadingKey, TEventLabel> Labels = ParseLabels(Text);
  ASSERT_EQ(Labels.size(), 1U);
  EXPECT_EQ(Labels.at(Key), Relabelled);
}

TEST(EventLabels, AnEquationSurvivesItsLineWithItsFigures) {
  // The comma in the run's name forces the line to be quoted properly; written bare it would shift
  // each column after it.
  const TReadingKey Key{"r,un", 7, TEventKind::Start, At("2026-03-14", "21:40:44.873")};
  const TPersonalEquation Equation{
      312.4, 41.0, 12, "2026-03-14 20:15:03", TReactionKind::Unexpected, "Ctrl+F9"};
  // A measured equation, an entered one and none at all: the three ways the equation's columns can
  // be filled.
  for (const TEventLabel& Label :
       {TEventLabel{TEventCode::D, TReactionKind::Unexpected, Equation},
        TEventLabel{TEventCode::O, TReactionKind::Expected, EnteredEquation},
        TEventLabel{TEventCode::S, TReactionKind::Unexpected, std::nullopt}}) {
    const std::string Line = LabelLine(Key, Label);
    // The line is parsed without the header in front of it, so ParseLabels must not take the first
    // line for a header unseen.
    const auto Labels = ParseLabels(Line + "\r\n");
    ASSERT_EQ(Labels.size(), 1U);
    if (Label.Equation) {
      // Column 9, counted from 0, holds the trials. For an entered equation it has to be empty,
      // since a 0 would read like a series without trials.
      EXPECT_EQ(ParseCsvText(Line).at(0).at(9), Label.Equation->Entered ? "" : "12")
          << "the trials of an equation entered are none";
    }
    EXPECT_EQ(Labels.begin()->first, Key);
    EXPECT_EQ(Labels.begin()->second, Label);
  }
}

// Readings 0 and 1 are the Start and Stop of measurement 1, readings 2 and 3 those of measurement
// 2. The result is a list of indexes in the order of the log, which BuildObservation takes as it
// is.
TEST(Observation, AnSAndAnEWidenItToTheReadingsBetween) {
  const std::vector<TLoggedReading> Readings = ReadingsOfLog("observations.csv");
  const std::map<TReadingKey, TEventLabel> Labels{
      {Readings[1].Key, {TEventCode::S, TReactionKind::Unexpected, std::nullopt}},
      {Readings[3].Key, {TEventCode::E, TReactionKind::Unexpected, std::nullopt}}};
  // Measurement 2's Start lies between the S (measurement 1's Stop) and the E.
  EXPECT_EQ(ObservationReadings(Readings, 2, Labels), (std::vector<std::size_t>{1, 2, 3}));
  // Without them an observation is one measurement.
  EXPECT_EQ(ObservationReadings(Readings, 2, {}), (std::vector<std::size_t>{2, 3}));
  // Measurement 1's Start lies before the S: its own measurement, which holds the S.
  EXPECT_EQ(ObservationReadings(Readings, 0, Labels), (std::vector<std::size_t>{0, 1}));
  // Another run's readings are never part of it.
  EXPECT_EQ(ObservationReadings(Readings, 9, Labels), (std::vector<std::size_t>{9, 10}));
}

TEST(Observation, ARowOfAnEarlierHeaderIsReadByItsColumnNames) {
  // The columns stand in another order than the key's fields, and the clock's columns are missing,
  // so reading by position would fail.
  const TCsvRow Header{"UTC time", "run", "reading", "UTC date", "measurement"};
  const std::optional<TLoggedReading> Reading =
      ReadingOfRow(Header, {"21:40:44.873", "a1", "Stop", "2026-03-14", "3"});
  ASSERT_TRUE(Reading);
  EXPECT_EQ(Reading->Key,
            (TReadingKey{"a1", 3, TEventKind::Stop, At("2026-03-14", "21:40:44.873")}));
  // This asks whether the optional holds a value, not whether the clock was synchronised: without
  // the column the state must stay unknown. A stored "false" would fail here, and would let the
  // kernel's bound count as the clock's error.
  EXPECT_FALSE(Reading->Clock.KernelSynchronised);
  // The whole row is refused, with no partial reading, for a kind that doesn't exist, an hour of
  // 25 and a row too short to reach its measurement column.
  EXPECT_FALSE(ReadingOfRow(Header, {"21:40:44.873", "a1", "Lap", "2026-03-14", "3"}));
  EXPECT_FALSE(ReadingOfRow(Header, {"25:40:44.873", "a1", "Stop", "2026-03-14", "3"}));
  EXPECT_FALSE(ReadingOfRow(Header, {"21:40:44.873", "a1", "Stop", "2026-03-14"}));
}

// What the log writes of the time service's figures is what the report's clock error is made of:
// half the root delay plus the root dispersion, grown over the account's age, before the kernel's
// bound; while the kernel says its clock is synchronised, and its bound alone when it says not.
TEST(Observation, TheServicesRootFiguresInTheLogAreTheClocksError) {
  const TimeValue At = EncodeDate(2026, 3, 14) + EncodeTime(21, 40, 44, 873);
  // Despite the false passed to KernelAnswer, this clock reads back as synchronised, as checked
  // below. Its bound of 16'000'000 comes back from the log as 16'000 ms, and with no service yet
  // that bound is what the first figure rests on.
  TEventRecord Record{.Run = "a1",
                      .Measurement = 1,
                      .Kind = TEventKind::Start,
                      .Reading = {.Local = At, .Universal = At},
                      .Elapsed = std::nullopt,
                      .Clock = KernelAnswer(false, 16'000'000, 0)};
  // Takes Record by reference, so each call writes the log line anew with the changes made since.
  // A refused row gives empty figures, for which ClockStandardErrorMs has no value, so the value()
  // calls below would throw and fail the test.
  const auto ClockOf = [&Record] {
    const std::optional<TLoggedReading> Reading =
        ReadingOfRow(EventLogColumns(), SplitCsvRecord(EventLogLine(Record)).value());
    return Reading ? Reading->Clock : TClockErrorFigures{};
  };
  EXPECT_NEAR(ClockStandardErrorMs(ClockOf()).value(), 16'000 / std::sqrt(3.0), 1e-6);
  // The account is in seconds and the figures read back are in milliseconds: 0.0082 s must return
  // as 8.2 and 0.0013 s as 1.3.
  Record.TimeService = TTimeService{.Names = "chrony",
                                    .Account = TTimeSourceAccount{.Service = "chrony",
                                                                  .Source = "192.0.2.1",
                                                                  .RootDelayS = 0.0082,
                                                                  .RootDispersionS = 0.0013}};
  Record.TimeServiceAgeS = 20;
  const TClockErrorFigures Figures = ClockOf();
  EXPECT_EQ(Figures.KernelSynchronised, true);
  EXPECT_EQ(Figures.RootDelayMs, 8.2);
  EXPECT_EQ(Figures.RootDispersionMs, 1.3);
  EXPECT_EQ(Figures.ServiceAgeS, 20);
  // Half of 8.2 is 4.1, the dispersion adds 1.3, and 20 s at 0.015 ms per second add 0.3: 5.7 ms
  // in all, in place of the bound's 9238 ms or so.
  EXPECT_NEAR(ClockStandardErrorMs(Figures).value(), 4.1 + 1.3 + 0.3, 1e-9);
  // The service's figures stay in the record; only the kernel's state changes. The error must go
  // back to the bound, as the figures vouch for nothing once the kernel says its clock is not
  // synchronised.
  Record.Clock = UnsynchronisedClock();
  EXPECT_EQ(ClockOf().KernelSynchronised, false);
  EXPECT_NEAR(ClockStandardErrorMs(ClockOf()).value(), 16'000 / std::sqrt(3.0), 1e-6);
}

// A row names its device; one without it (an earlier header, or empty) is the mouse's, and the
// report's recording names every device that took the observation's readings.
TEST(Observation, EachReadingKeepsItsDeviceAndTheReportNamesThemAll) {
  // Each row has as many fields as the log has columns, all empty, so what is not set below is
  // read as an empty field and not as a missing column.
  TCsvRow Start(EventLogColumns().size()), Stop(EventLogColumns().size());
  // Column must be one of the log's own names: the search has no answer for another, and its end
  // position would lie outside the row.
  const auto Set = [](TCsvRow& Row, const std::string& Column, const std::string& Value) {
    const std::vector<std::string>& Columns = EventLogColumns();
    Row[std::size_t(std::find(Columns.begin(), Columns.end(), Column) - Columns.begin())] = Value;
  };
  for (TCsvRow* Row : {&Start, &Stop}) {
    Set(*Row, "run", "a1");
    Set(*Row, "measurement", "1");
    Set(*Row, "UTC date", "2026-03-14");
  }
  Set(Start, "reading", "Start");
  Set(Start, "UTC time", "21:40:44.873");
  Set(Stop, "reading", "Stop");
  Set(Stop, "UTC time", "21:40:50.437");
  // The Start's device is left unset on purpose, to stand for a row whose device is empty.
  Set(Stop, "device", "Ctrl+Num 5");
  const std::optional<TLoggedReading> ByMouse = ReadingOfRow(EventLogColumns(), Start);
  const std::optional<TLoggedReading> ByKey = ReadingOfRow(EventLogColumns(), Stop);
  ASSERT_TRUE(ByMouse && ByKey);
  EXPECT_EQ(ByMouse->Device, "mouse") << "an empty device";
  EXPECT_EQ(ByKey->Device, "Ctrl+Num 5");
  const TCsvRow Earlier{"run", "measurement", "reading", "UTC date", "UTC time"};
  EXPECT_EQ(ReadingOfRow(Earlier, {"a1", "1", "Stop", "2026-03-14", "21:40:50.437"})->Device,
            "mouse")
      << "a header before the devices";

  // The key's reading is there twice, so that an observation of 1 and 2 shows a device being named
  // once however many readings it took.
  const std::vector<TLoggedReading> Readings{*ByMouse, *ByKey, *ByKey};
  // Devices come in the order of the indexes given, which is why 1, 0 turns the names round. A key
  // gets the word "key" before its name, the mouse stands alone, and an observation without
  // readings falls back to the mouse.
  EXPECT_EQ(BuildObservation(Readings, {0, 1}, {}).Device, "mouse and key Ctrl+Num 5");
  EXPECT_EQ(BuildObservation(Readings, {1, 2}, {}).Device, "key Ctrl+Num 5");
  EXPECT_EQ(BuildObservation(Readings, {1, 0}, {}).Device, "key Ctrl+Num 5 and mouse");
  EXPECT_EQ(BuildObservation(Readings, {}, {}).Device, "mouse");
}

// Hemispheres lists the letters allowed in front, and MaxDegrees limits the angle as a whole, not
// just its degrees.
struct TAngleRow {
  const char* Name;
  const char* Text;
  const char* Hemispheres;
  int MaxDegrees;
  const char* Shown; // nullptr: refused
};

class StationAngle : public testing::TestWithParam<TAngleRow> {};

TEST_P(StationAngle, ReadAndWrittenAsTheFormHasIt) {
  const auto Angle =
      ParseStationAngle(GetParam().Text, GetParam().Hemispheres, GetParam().MaxDegrees);
  // Checked against nullptr first, so that Shown is never compared as text in a row that expects a
  // refusal.
  ASSERT_EQ(Angle.has_value(), GetParam().Shown != nullptr);
  if (Angle) {
    EXPECT_EQ(StationAngleText(*Angle), GetParam().Shown);
  }
}

// Loose spacing is accepted and written back in the fixed form: "E  123 4  5" becomes "E 123 04
// 05.0". Values are never bent to fit: 60 minutes are not carried into the degrees and a second
// decimal is not rounded away, both are refused. At the limit, 90 00 00.0 passes and a tenth of a
// second more does not.
INSTANTIATE_TEST_SUITE_P(
    Angles, StationAngle,
    testing::Values(TAngleRow{"Longitude", "W 00 21 42.1", "EW", 180, "W 00 21 42.1"},
                    TAngleRow{"WideBlanksAndNoTenth", "E  123 4  5", "EW", 180, "E 123 04 05.0"},
                    TAngleRow{"Latitude", "S 33 52 04.7", "NS", 90, "S 33 52 04.7"},
                    TAngleRow{"Pole", "N 90 00 00.0", "NS", 90, "N 90 00 00.0"},
                    TAngleRow{"BeyondThePole", "N 90 00 00.1", "NS", 90, nullptr},
                    TAngleRow{"WrongHemisphere", "N 07 54 31.2", "EW", 180, nullptr},
                    TAngleRow{"SixtyMinutes", "W 07 60 31.2", "EW", 180, nullptr},
                    TAngleRow{"TwoDecimals", "W 07 54 31.25", "EW", 180, nullptr},
                    TAngleRow{"Signed", "W -7 54 31.2", "EW", 180, nullptr},
                    TAngleRow{"MissingPart", "W 07 54", "EW", 180, nullptr}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
