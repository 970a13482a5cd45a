/*
 * Writes an observation as a plain-text report form, and changes one field of a form already
 * written. The observer's profile and the details become section, label and value entries, which
 * ObservationReportText prints section by section through TReportWriter, with the events, duration
 * and personal-equation lines worked out in between. WithReportField finds its place again by
 * layout alone: headings start in the first column and what belongs to them is indented, so both
 * must keep to that layout. Instants stay in milliseconds until they are printed, and the
 * correction for reaction time is made on demand, not in the stored reading.
 */
#include "record/ObservationReport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A letter's place is its enumerator's value, so this string and TEventCode must keep the same
// order: value 2 is 'D'. Both directions of the conversion read it.
constexpr std::string_view Codes = "SIDJRBFEO";

// Times of day to the hundredth, the tenth and the second: each rounded first, so that the
// formatter's milliseconds end in zeros that are then left out.
constexpr std::string_view TimePattern = "hh\":\"nn\":\"ss\".\"zzz";
constexpr std::string_view SecondPattern = "hh\":\"nn\":\"ss";

std::string TimeText(TUtcMs Instant, TUtcMs Step, std::optional<TUtcMs> LeapSecondAt) {
  const std::optional<std::string> Text = ScaleText(Step == 1000 ? SecondPattern : TimePattern,
                                                    RoundedToStep(Instant, Step), LeapSecondAt);
  if (!Text)
    return "";
  return Step == 10    ? Text->substr(0, Text->size() - 1)
         : Step == 100 ? Text->substr(0, Text->size() - 2)
                       : *Text;
}

// Rounds to the millisecond first and then to ten of them, by the same RoundedToStep as the times:
// 312.4 becomes 312, then 310, and returns 31.
long long RoundedHundredths(double Ms) {
  return static_cast<long long>(RoundedToStep(std::llround(Ms), 10) / 10);
}

// A figure of milliseconds to the millisecond, as seconds: "0.312 s".
std::string MillisecondsAsSeconds(double Ms) {
  return MillisecondsText(Ms) + " s";
}

std::string Padded(std::string Text, std::size_t Width) {
  if (Text.size() < Width)
    Text.append(Width - Text.size(), ' ');
  return Text;
}

class TReportWriter {
public:
  explicit TReportWriter(std::string_view LineEnd) : FLineEnd(LineEnd) {}

  // Blanks at the end of a line are cut, so padded columns and fields without a value leave none
  // behind: an empty name reads "  Name:".
  void Line(std::string_view Text = "") {
    std::string Trimmed(Text);
    while (!Trimmed.empty() && Trimmed.back() == ' ')
      Trimmed.pop_back();
    FText += Trimmed;
    FText += FLineEnd;
  }
  void Field(std::string_view Label, std::string_view Value) {
    Line("  " + std::string(Label) + ": " + std::string(Value));
  }
  std::string Text() const { return FText; }

private:
  std::string FLineEnd;
  std::string FText;
};

std::string OutcomeText(TEventOutcome Outcome) {
  switch (Outcome) {
  case TEventOutcome::Positive:
    return "POSITIVE";
  case TEventOutcome::Negative:
    return "NEGATIVE";
  case TEventOutcome::Uncertain:
    return "UNCERTAIN";
  }
  return "";
}

std::string KindText(TReactionKind Kind) {
  return Kind == TReactionKind::Expected ? "expected events" : "unexpected events";
}

// The first disappearance, and the first reappearance after it.
struct TEventPair {
  // Both point into the vector given to FindPair, so they hold while that vector lives unchanged.
  // Reappearance is set only when Disappearance is.
  const TReportEvent* Disappearance = nullptr;
  const TReportEvent* Reappearance = nullptr;
};

TEventPair FindPair(const std::vector<TReportEvent>& Events) {
  TEventPair Pair;
  for (const TReportEvent& Event : Events) {
    // Events are taken in their given order: for R, D, D, R the pair is the first D and the last
    // R, as an R ahead of the first D is passed over.
    if (!Pair.Disappearance && Event.Code == TEventCode::D)
      Pair.Disappearance = &Event;
    else if (Pair.Disappearance && Event.Code == TEventCode::R) {
      Pair.Reappearance = &Event;
      break;
    }
  }
  return Pair;
}

void WriteEvents(TReportWriter& Out, const TObservation& Observation) {
  Out.Line("  " + Padded("Code", 7) + Padded("Time (UT)", 15) + Padded("P.E.", 7) + "Unc.");
  Out.Line("  " + Padded("", 7) + Padded("HH MM SS.ss", 15) + Padded("S.ss", 7) + "S.ss");
  for (const TReportEvent& Event : Observation.Events) {
    const std::string Code(1, EventCodeLetter(Event.Code));
    if (!IsTimedEvent(Event.Code)) {
      Out.Line("  " + Padded(Code, 7) +
               Padded(WholeSecondTimeText(Event.Reading, Observation.LeapSecondAt), 15) +
               Padded("-", 7) + "-");
      continue;
    }
    // The time printed beside it is already corrected, so this column tells what was subtracted
    // and is not to be applied again.
    const std::string Equation =
        Event.Equation ? HundredthsText(RoundedHundredths(Event.Equation->MeanMs)) : "-";
    Out.Line("  " + Padded(Code, 7) +
             Padded(HundredthsTimeText(Event.Corrected(), Observation.LeapSecondAt), 15) +
             Padded(Equation, 7) + UncertaintyText(Event.Uncertainty));
  }
}

void WriteDuration(TReportWriter& Out, const TObservation& Observation) {
  const TEventPair Pair = FindPair(Observation.Events);
  if (!Pair.Reappearance) {
    Out.Line("  Duration :");
    Out.Line("  Mid-event :");
    return;
  }
  const TUtcMs Start = Pair.Disappearance->Corrected();
  const TUtcMs End = Pair.Reappearance->Corrected();
  const bool Stepped = Observation.ClockStepMs.has_value();
  const std::optional<double> Plus =
      DurationCombinedMs(Pair.Disappearance->Uncertainty, Pair.Reappearance->Uncertainty, Stepped);
  // Instants of 1000 and 1250 ms give a duration of 0.25 s. For the mid-event their sum, 2250, is
  // rounded to 2200 and halved to 1100, which prints as 1.1 s. When no combined uncertainty is
  // known, the figure after the sign is left empty.
  Out.Line("  Duration : " + HundredthsText(RoundedHundredths(double(End - Start))) + " +/- " +
           (Plus ? HundredthsText(HundredthsUp(*Plus)) : "") + " s");
  // The mean of the two instants to a tenth: their sum rounded to two tenths, halved.
  Out.Line("  Mid-event : " +
           TimeText(RoundedToStep(Start + End, 200) / 2, 100, Observation.LeapSecondAt));
  // The step is wall-clock time minus monotonic time, so taking it away gives the monotonic lapse:
  // 5312 ms with a step of +5000 is 0.31 s. The plus sign is added here because MillisecondsText
  // writes a minus sign but no plus.
  if (Stepped) {
    const double Step = *Observation.ClockStepMs;
    Out.Line("  The clock was stepped by " + std::string(Step > 0 ? "+" : "") +
             MillisecondsAsSeconds(Step) + " between D and R: the duration holds the step; by");
    Out.Line("  the monotonic clock it is " +
             HundredthsText(RoundedHundredths(double(End - Start) - Step)) + " s.");
  }
}

void WriteReactionTimeAnswer(TReportWriter& Out, const TObservation& Observation) {
  const std::vector<TAppliedEquation> Applied = AppliedEquations(Observation.Events);
  Out.Line(std::string("  Was your reaction time applied to the above timings? ") +
           (Applied.empty() ? "no" : "yes"));
  for (const TAppliedEquation& Each : Applied)
    Out.Line("    " + Each.Codes + ": " + EquationText(Each.Equation));
}

// Uses the corrected instant of the first timed event, which may fall on the day before its
// reading: 00:00:00.100 less a mean of 300 ms is 23:59:59.800. With no timed event the first
// event's reading serves, and with no events the date is empty.
std::string FirstCorrectedDate(const TObservation& Observation) {
  for (const TReportEvent& Event : Observation.Events)
    if (IsTimedEvent(Event.Code))
      return ScaleText("yyyy\"/\"mm\"/\"dd", Event.Corrected(), Observation.LeapSecondAt)
          .value_or("");
  if (!Observation.Events.empty())
    return ScaleText("yyyy\"/\"mm\"/\"dd", Observation.Events.front().Reading,
                     Observation.LeapSecondAt)
        .value_or("");
  return "";
}

// The section headings and labels the program fills; the rest of the form is written in place.
constexpr TReportField DateField{"1 DATE", ""};
constexpr TReportField OutcomeField{"4 TIMING OF EVENTS", "EVENT REPORTED"};
// An empty label steers WithReportField: the date's value stands on the heading line itself, while
// the comments are the whole body of their section.
constexpr TReportField CommentsField{"ADDITIONAL COMMENTS", ""};

std::string AngleField(const std::string& Text, const std::string& Datum) {
  return Text.empty() ? "" : Text + (Datum.empty() ? "" : " (" + Datum + ")");
}

std::string_view Trimmed(std::string_view Text) {
  while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
    Text.remove_prefix(1);
  while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t' || Text.back() == '\r'))
    Text.remove_suffix(1);
  return Text;
}

std::string RightTrimmed(std::string Text) {
  while (!Text.empty() && Text.back() == ' ')
    Text.pop_back();
  return Text;
}

std::string FieldLine(std::string_view Label, std::string_view Value) {
  return RightTrimmed("  " + std::string(Label) + ": " + std::string(Value));
}

// Takes LF and CRLF alike, and a line ending at the very end adds no empty line: "a\r\nb\n" gives
// "a" and "b", and empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view Text) {
  std::vector<std::string> Lines;
  while (!Text.empty()) {
    const std::size_t End = Text.find('\n');
    std::string Line(Text.substr(0, End));
    if (!Line.empty() && Line.back() == '\r')
      Line.pop_back();
    Lines.push_back(std::move(Line));
    Text.remove_prefix(End == std::string_view::npos ? Text.size() : End + 1);
  }
  return Lines;
}

// A section's heading is a line that starts in the first column; its name is what stands before
// a colon ("1 DATE" of "1 DATE: 2026/03/14").
bool IsHeading(const std::string& Line) {
  // Blank lines are no headings, so a section's body may hold them.
  return !Line.empty() && Line.front() != ' ' && Line.front() != '\t';
}

std::string_view HeadingName(const std::string& Line) {
  const std::string_view View(Line);
  return Trimmed(View.substr(0, View.find(':')));
}

std::string_view LineLabel(const std::string& Line) {
  const std::string_view Inner = Trimmed(Line);
  const std::size_t Colon = Inner.find(':');
  return Colon == std::string_view::npos ? std::string_view() : Trimmed(Inner.substr(0, Colon));
}

// Returns a reference into Values, or to the shared empty string when the field is absent, so the
// result must not outlive Values.
const std::string& ValueOf(const std::vector<TReportFieldValue>& Values,
                           const TReportField& Field) {
  static const std::string None;
  for (const TReportFieldValue& Entry : Values)
    if (Entry.Field == Field)
      return Entry.Value;
  return None;
}

// The labelled fields of Section, but the one written before the events.
void WriteFields(TReportWriter& Out, const std::vector<TReportFieldValue>& Values,
                 std::string_view Section) {
  // Prints in the order of the list. Entries without a label, the date and the comments, are
  // written by code of their own, and the outcome is left out because ObservationReportText puts
  // it above the event table.
  for (const TReportFieldValue& Entry : Values)
    if (Entry.Field.Section == Section && !Entry.Field.Label.empty() &&
        !(Entry.Field == OutcomeField))
      Out.Field(Entry.Field.Label, Entry.Value);
}

} // namespace

TReportDetails DefaultReportDetails(const TObservation& Observation) {
  TReportDetails Details;
  Details.Date = FirstCorrectedDate(Observation);
  const bool Timed = std::any_of(
      Observation.Events.begin(), Observation.Events.end(), [](const TReportEvent& Event) {
        return Event.Code == TEventCode::D || Event.Code == TEventCode::R;
      });
  Details.Outcome = Timed ? TEventOutcome::Positive : TEventOutcome::Negative;
  return Details;
}

// Section and label are keys: WriteFields selects by the exact section text, so a heading changed
// here must change in ObservationReportText too, or its fields drop out of the form. The order
// within a section is the order printed.
std::vector<TReportFieldValue> ProfileFieldValues(const TObserverProfile& Observer) {
  return {
      {{"2 OBSERVER", "Name"}, Observer.Name},
      {{"2 OBSERVER", "Abbr"}, Observer.Abbreviation},
      {{"2 OBSERVER", "E-mail"}, Observer.Email},
      {{"2 OBSERVER", "Address"}, Observer.Address},
      {{"3 OBSERVING STATION", "Nearest city"}, Observer.NearestCity},
      {{"3 OBSERVING STATION", "Longitude"}, AngleField(Observer.Longitude, Observer.Datum)},
      {{"3 OBSERVING STATION", "Latitude"}, AngleField(Observer.Latitude, Observer.Datum)},
      {{"3 OBSERVING STATION", "Altitude"},
       Observer.Altitude.empty() ? "" : Observer.Altitude + " m (MSL)"},
      {{"3 OBSERVING STATION", "Station"}, Observer.Stations},
      {{"5 TELESCOPE", "Type"}, Observer.TelescopeType},
      {{"5 TELESCOPE", "Aperture"}, Observer.Aperture},
      {{"5 TELESCOPE", "Magnification"}, Observer.Magnification},
      {{"5 TELESCOPE", "Focal length"}, Observer.FocalLength},
      {{"5 TELESCOPE", "Mount"}, Observer.Mount},
      {{"5 TELESCOPE", "Motor drive"}, Observer.MotorDrive},
  };
}

std::vector<TReportFieldValue> DetailFieldValues(const TReportDetails& Details) {
  return {
      {DateField, Details.Date},
      {{"1 DATE", "STAR"}, Details.Star},
      {{"1 DATE", "ASTEROID"}, Details.Asteroid},
      {{"1 DATE", "No"}, Details.AsteroidNumber},
      {OutcomeField, OutcomeText(Details.Outcome)},
      {{"4 TIMING OF EVENTS", "Predicted mid-event"}, Details.PredictedMidEvent},
      {{"4 TIMING OF EVENTS", "Predicted duration"}, Details.PredictedDuration},
      {{"4 TIMING OF EVENTS", "Predicted error"}, Details.PredictedError},
      {{"7 OBSERVING CONDITIONS", "Atmospheric transparency"}, Details.Transparency},
      {{"7 OBSERVING CONDITIONS", "Wind"}, Details.Wind},
      {{"7 OBSERVING CONDITIONS", "Temperature"}, Details.Temperature},
      {{"7 OBSERVING CONDITIONS", "Star image stability"}, Details.StarImageStability},
      {{"7 OBSERVING CONDITIONS", "Object visible"}, Details.ObjectVisible},
      {CommentsField, Details.Comments},
  };
}

// Sets one field and keeps the other lines, adding the section or the line where the text has
// none. The result ends each line with "\n", even when the input used CRLF.
std::string WithReportField(std::string_view Text, const TReportField& Field,
                            std::string_view Value) {
  std::vector<std::string> Lines = SplitLines(Text);
  std::vector<std::string> Wanted;
  if (Field.Label.empty() && Field == DateField)
    Wanted.push_back(RightTrimmed(std::string(Field.Section) + ": " + std::string(Value)));
  else if (Field.Label.empty())
    for (const std::string& Line : SplitLines(Value))
      Wanted.push_back(RightTrimmed("  " + Line));
  else
    Wanted.push_back(FieldLine(Field.Label, Value));

  const auto Heading = std::find_if(Lines.begin(), Lines.end(), [&](const std::string& Line) {
    return IsHeading(Line) && HeadingName(Line) == Field.Section;
  });
  // A section that is not there goes to the end, parted by a blank line. The date brings its own
  // heading line in Wanted, so no heading is added for it.
  if (Heading == Lines.end()) {
    if (!Lines.empty() && !Lines.back().empty())
      Lines.emplace_back();
    if (!(Field == DateField))
      Lines.emplace_back(Field.Section);
    Lines.insert(Lines.end(), Wanted.begin(), Wanted.end());
  } else if (Field == DateField) {
    *Heading = Wanted.front();
  } else {
    // The section's lines, less the blank lines that part it from the next.
    const auto BodyEnd = std::find_if(Heading + 1, Lines.end(), IsHeading);
    // Walks back over blank lines so that new text lands right after the section's last filled
    // line and the gap before the next heading stays. A body of blank lines alone stops the walk
    // just below the heading.
    auto LastLine = BodyEnd;
    while (LastLine != Heading + 1 && Trimmed(*(LastLine - 1)).empty())
      --LastLine;
    if (Field.Label.empty()) {
      // erase invalidates the iterators from that place on, so the insert uses the one it returns.
      // With an empty value Wanted is empty and the old body is just removed.
      const auto At = Lines.erase(Heading + 1, LastLine);
      Lines.insert(At, Wanted.begin(), Wanted.end());
    } else {
      // The search stays inside the section, so an equal label under another heading is left
      // alone.
      const auto Found = std::find_if(Heading + 1, LastLine, [&](const std::string& Line) {
        return LineLabel(Line) == Field.Label;
      });
      if (Found != LastLine)
        *Found = Wanted.front();
      else
        Lines.insert(LastLine, Wanted.front());
    }
  }
  std::string Result;
  for (const std::string& Line : Lines)
    Result += Line + "\n";
  return Result;
}

char EventCodeLetter(TEventCode Code) {
  return Codes[static_cast<std::size_t>(Code)];
}

// Takes exactly one capital letter from Codes; "d", "DR" and empty text give none.
std::optional<TEventCode> EventCodeFromLetter(std::string_view Letter) {
  if (Letter.size() != 1 || Codes.find(Letter[0]) == std::string_view::npos)
    return std::nullopt;
  return static_cast<TEventCode>(Codes.find(Letter[0]));
}

// S and E bound the observation. The other codes are timed, which in the report means a personal
// equation, an uncertainty and a time to the hundredth.
bool IsTimedEvent(TEventCode Code) {
  return Code != TEventCode::S && Code != TEventCode::E;
}

std::string HundredthsTimeText(TUtcMs Instant, std::optional<TUtcMs> LeapSecondAt) {
  return TimeText(Instant, 10, LeapSecondAt);
}

std::string WholeSecondTimeText(TUtcMs Instant, std::optional<TUtcMs> LeapSecondAt) {
  return TimeText(Instant, 1000, LeapSecondAt);
}

// Adding 100 and dropping the first digit keeps a leading zero: 5 gives 105, then "05", and so
// "0.05". The sign is written apart because -5 / 100 is 0 and would lose it: -5 reads "-0.05".
std::string HundredthsText(long long Hundredths) {
  const std::string Digits = std::to_string(std::llabs(Hundredths) % 100 + 100).substr(1);
  return (Hundredths < 0 ? "-" : "") + std::to_string(std::llabs(Hundredths) / 100) + "." + Digits;
}

// An unknown clock error leaves the text empty, since a figure from the other parts alone would
// understate the uncertainty.
std::string UncertaintyText(const TTimeUncertainty& Parts) {
  return Parts.ClockMs ? HundredthsText(HundredthsUp(CombinedMs(Parts))) : "";
}

// Rounds to a whole millisecond before the sign is chosen, so -7.4 reads "-0.007" and -0.4 reads
// "0.000" without a minus.
std::string MillisecondsText(double Ms) {
  const long long Whole = std::llround(Ms);
  const std::string Digits = std::to_string(std::llabs(Whole) % 1000 + 1000).substr(1);
  return (Whole < 0 ? "-" : "") + std::to_string(std::llabs(Whole) / 1000) + "." + Digits;
}

// Groups events by equal equation in order of first use and names a letter once per group: a D and
// two Rs on one equation give "D, R".
std::vector<TAppliedEquation> AppliedEquations(const std::vector<TReportEvent>& Events) {
  std::vector<TAppliedEquation> Applied;
  for (const TReportEvent& Event : Events) {
    if (!Event.Equation)
      continue;
    const auto Same = std::find_if(Applied.begin(), Applied.end(), [&](const auto& Each) {
      return Each.Equation == *Event.Equation;
    });
    const char Letter = EventCodeLetter(Event.Code);
    if (Same == Applied.end())
      Applied.push_back({std::string(1, Letter), *Event.Equation});
    else if (Same->Codes.find(Letter) == std::string::npos)
      Same->Codes += std::string(", ") + Letter;
  }
  return Applied;
}

// An entered equation carries the moment it was entered where the label has one.
std::string EquationText(const TPersonalEquation& Equation) {
  std::string Text = Equation.Entered ? "P.E. entered by the observer" : "own P.E.";
  Text += ", " + KindText(Equation.Kind) + ", mean " + MillisecondsAsSeconds(Equation.MeanMs) +
          ", spread " + MillisecondsAsSeconds(Equation.SpreadMs);
  if (!Equation.Entered)
    Text += ", " + std::to_string(Equation.Trials) + " trials, measured " + Equation.Measured;
  else if (!Equation.Measured.empty())
    Text += ", entered " + Equation.Measured;
  return Text + ", " + Equation.Device;
}

// The observer reacts after the event, so the mean delay is taken off: a reading of 5000 with a
// mean of 312.4 ms gives 4688. Without an equation the reading is returned as it is.
TUtcMs TReportEvent::Corrected() const {
  return Equation ? Reading - std::llround(Equation->MeanMs) : Reading;
}

namespace {

// A whole number of at most three digits, no sign, not above Max.
bool ReadWhole(const std::string& Digits, int Max, int& Value) {
  // These checks come before stoi, which throws on empty text and on overflow; three digits fit an
  // int. Value is written even when it is above Max, so callers may use it only after true.
  if (Digits.empty() || Digits.size() > 3 ||
      !std::all_of(Digits.begin(), Digits.end(), [](char C) { return C >= '0' && C <= '9'; }))
    return false;
  Value = std::stoi(Digits);
  return Value <= Max;
}

std::vector<std::string> BlankSeparated(std::string_view Text) {
  std::vector<std::string> Parts;
  std::string Part;
  // The blank added at the end closes the last part. Runs of blanks give no empty parts.
  for (const char C : std::string(Text) + " ") {
    if (C != ' ' && C != '\t') {
      Part += C;
    } else if (!Part.empty()) {
      Parts.push_back(Part);
      Part.clear();
    }
  }
  return Parts;
}

} // namespace

// Reads a hemisphere letter, degrees, minutes and seconds parted by blanks, as in "E 14 25 07.5";
// more or fewer parts are refused.
std::optional<TStationAngle> ParseStationAngle(std::string_view Text, std::string_view Hemispheres,
                                               int MaxDegrees) {
  const std::vector<std::string> Parts = BlankSeparated(Text);
  if (Parts.size() != 4 || Parts[0].size() != 1 ||
      Hemispheres.find(Parts[0][0]) == std::string_view::npos)
    return std::nullopt;
  const std::string& Seconds = Parts[3];
  const std::size_t Point = Seconds.find('.');
  // Without a point the tenth is "0". "7." and "7.25" are refused further down, since the text
  // after a point must be a single digit.
  const std::string Tenth = Point == std::string::npos ? "0" : Seconds.substr(Point + 1);
  TStationAngle Angle{Parts[0][0], 0, 0, 0};
  int Whole = 0, Tenths = 0;
  if (!ReadWhole(Parts[1], MaxDegrees, Angle.Degrees) || !ReadWhole(Parts[2], 59, Angle.Minutes) ||
      !ReadWhole(Seconds.substr(0, Point), 59, Whole) || Tenth.size() != 1 ||
      !ReadWhole(Tenth, 9, Tenths))
    return std::nullopt;
  Angle.TenthsOfSecond = Whole * 10 + Tenths;
  // At the largest degree nothing may follow: with MaxDegrees 180, "180 0 0.0" passes and "180 0
  // 0.1" does not.
  if (Angle.Degrees == MaxDegrees && (Angle.Minutes || Angle.TenthsOfSecond))
    return std::nullopt;
  return Angle;
}

// Tenths of a second are split into whole and decimal, so W, 5, 7 and 125 read "W 05 07 12.5".
// Degrees of three digits are written in full.
std::string StationAngleText(const TStationAngle& Angle) {
  const auto TwoDigits = [](int Value) { return (Value < 10 ? "0" : "") + std::to_string(Value); };
  return std::string(1, Angle.Hemisphere) + " " + TwoDigits(Angle.Degrees) + " " +
         TwoDigits(Angle.Minutes) + " " + TwoDigits(Angle.TenthsOfSecond / 10) + "." +
         std::to_string(Angle.TenthsOfSecond % 10);
}

std::string ObservationReportText(const TObserverProfile& Observer, const TReportDetails& Details,
                                  const TObservation& Observation, std::string_view LineEnd) {
  // The copy takes the date worked out from the events when the details give none; a given date is
  // kept even if it differs.
  TReportDetails Given = Details;
  if (Given.Date.empty())
    Given.Date = FirstCorrectedDate(Observation);
  const std::vector<TReportFieldValue> Profile = ProfileFieldValues(Observer);
  const std::vector<TReportFieldValue> Report = DetailFieldValues(Given);
  TReportWriter Out(LineEnd);
  Out.Line("ASTEROIDAL OCCULTATION - REPORT FORM");
  Out.Line();
  Out.Line(std::string(DateField.Section) + ": " + Given.Date);
  WriteFields(Out, Report, DateField.Section);
  for (const std::string_view Section : {"2 OBSERVER", "3 OBSERVING STATION"}) {
    Out.Line();
    Out.Line(Section);
    WriteFields(Out, Profile, Section);
  }
  Out.Line();
  Out.Line(OutcomeField.Section);
  Out.Field(OutcomeField.Label, ValueOf(Report, OutcomeField));
  Out.Line();
  WriteEvents(Out, Observation);
  // S and E show no uncertainty, so an unknown clock at them does not call for the note. At a
  // timed event the note accounts for the blank in the last column.
  const bool ClockUnknown = std::any_of(
      Observation.Events.begin(), Observation.Events.end(), [](const TReportEvent& Event) {
        return IsTimedEvent(Event.Code) && !Event.Uncertainty.ClockMs;
      });
  if (ClockUnknown)
    Out.Line(std::string("  ") + ClockNotKnownNote);
  Out.Line();
  WriteDuration(Out, Observation);
  WriteReactionTimeAnswer(Out, Observation);
  WriteFields(Out, Report, OutcomeField.Section);
  Out.Line();
  Out.Line("5 TELESCOPE");
  WriteFields(Out, Profile, "5 TELESCOPE");
  Out.Line();
  Out.Line("6 TIMING & RECORDING");
  Out.Field("Time source", Observation.TimeSource);
  Out.Field("Sensor", "eye (visual)");
  Out.Field("Recording", "Varnetto stopwatch, " + Observation.Device);
  Out.Field("Time insertion", "none");
  Out.Line();
  Out.Line("7 OBSERVING CONDITIONS");
  WriteFields(Out, Report, "7 OBSERVING CONDITIONS");
  Out.Line();
  Out.Line(CommentsField.Section);
  // The indent keeps a comment from starting in the first column, where WithReportField would take
  // it for a heading. Splitting first gives each of its lines the form's own line ending.
  for (const std::string& Comment : SplitLines(Given.Comments))
    Out.Line("  " + Comment);
  return Out.Text();
}
