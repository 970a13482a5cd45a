#pragma once
// The timing coordinators' report of one observation: the asteroidal occultation report form as
// plain text, filled from the readings, their labels, the personal equation applied to each and
// the observer's profile. Plain C++: the window that shows it and the files it is made from are
// elsewhere.
#include "record/ReactionSeries.h"
#include "record/Uncertainty.h"
#include "record/UtcInstant.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The form's event codes. S and E bound the observation and are given to the second, without a
// personal equation; the others are timed events.
enum class TEventCode { S, I, D, J, R, B, F, E, O };

char EventCodeLetter(TEventCode Code);
std::optional<TEventCode> EventCodeFromLetter(std::string_view Letter);
bool IsTimedEvent(TEventCode Code);

// A personal equation as it was applied: kept with the label, so that a later series never
// changes an earlier report.
struct TPersonalEquation {
  double MeanMs = 0;
  double SpreadMs = 0;
  int Trials = 0;       // 0 for one the observer entered
  std::string Measured; // the series' UTC date and time; for one entered, when it was entered
  TReactionKind Kind = TReactionKind::Unexpected;
  std::string Device = MouseDevice;
  bool Entered = false; // a value and spread the observer gave

  bool operator==(const TPersonalEquation&) const = default;
};

struct TReportEvent {
  TEventCode Code = TEventCode::D;
  TUtcMs Reading = 0;                        // the instant read, in UTC
  std::optional<TPersonalEquation> Equation; // applied to a timed event; none: not applied
  TTimeUncertainty Uncertainty;

  // The event's own instant: the reading less the personal equation applied.
  TUtcMs Corrected() const;
};

// An angle of the station as the form writes it, "W 00 21 42.1": hemisphere, degrees, minutes,
// seconds to a tenth. Entered as text by the observer; ParseStationAngle checks it.
struct TStationAngle {
  char Hemisphere = 'E';
  int Degrees = 0;
  int Minutes = 0;
  int TenthsOfSecond = 0;
};
// "W 00 21 42.1" (blanks between the parts, one or more), or none: Hemispheres holds the letters
// allowed ("EW" or "NS"), MaxDegrees the largest degree (180 or 90, with nothing beyond it).
std::optional<TStationAngle> ParseStationAngle(std::string_view Text, std::string_view Hemispheres,
                                               int MaxDegrees);
std::string StationAngleText(const TStationAngle& Angle);

// The observer, entered once. Every field is the observer's own UTF-8 text; empty is missing.
struct TObserverProfile {
  std::string Name, Abbreviation, Email, Address;
  std::string NearestCity, Longitude, Latitude, Altitude, Datum = "WGS84";
  std::string Stations; // "single", "double" or "multiple"
  std::string TelescopeType, Aperture, Magnification, FocalLength, Mount, MotorDrive;

  bool operator==(const TObserverProfile&) const = default;
};

enum class TEventOutcome { Positive, Negative, Uncertain };

// What the observer gives for each report.
struct TReportDetails {
  std::string Date; // YYYY/MM/DD; empty: the UTC date of the first corrected time
  std::string Star, Asteroid, AsteroidNumber;
  TEventOutcome Outcome = TEventOutcome::Positive;
  std::string Transparency, Wind, Temperature, StarImageStability, ObjectVisible;
  std::string PredictedMidEvent, PredictedDuration, PredictedError;
  std::string Comments; // lines separated by line breaks
};

struct TObservation {
  std::vector<TReportEvent> Events; // in the order of their readings
  std::string TimeSource;           // the clock's service, source and state at the readings
  std::string Device = MouseDevice; // what took the readings
  // The clock was stepped between the first disappearance and the reappearance after it, by
  // this many milliseconds (UTC elapsed less monotonic elapsed).
  std::optional<double> ClockStepMs;
  // A reading lies inside a leap second inserted at this day's end: the events' instants are on
  // the scale that gives it a place (record/UtcInstant.h).
  std::optional<TUtcMs> LeapSecondAt;
};

// A corrected time as the report writes it: rounded to the nearest hundredth of a second (an
// exact half upwards), "21:40:44.56"; a boundary's S or E to the second, "21:38:00".
// Instants on a scale with a leap second (LeapSecondAt) are written as that scale has them, a
// time inside it as second 60: "23:59:60.25".
std::string HundredthsTimeText(TUtcMs Instant, std::optional<TUtcMs> LeapSecondAt = std::nullopt);
std::string WholeSecondTimeText(TUtcMs Instant, std::optional<TUtcMs> LeapSecondAt = std::nullopt);

// A number of seconds given in hundredths, "0.32", "-0.05"; and milliseconds as seconds to the
// millisecond, "0.312", "-0.021".
std::string HundredthsText(long long Hundredths);
std::string MillisecondsText(double Ms);

// A timed event's uncertainty as the report and the Event Log window state it: in hundredths,
// rounded up; empty where the clock's error is not known, since a figure without it would state a
// time of unknown error as a close one.
std::string UncertaintyText(const TTimeUncertainty& Parts);
// What the report says under its events where one's uncertainty was left empty.
inline constexpr const char* ClockNotKnownNote =
    "The clock's error is not known at the readings whose Unc. is left empty.";

// What was applied to the events: each personal equation once, with the codes of the events it
// was applied to ("D, R"), in the order the events come; and an equation in words, "own P.E.,
// unexpected events, mean 0.312 s, spread 0.041 s, 12 trials, measured 2026-03-14 20:15:03,
// mouse".
struct TAppliedEquation {
  std::string Codes;
  TPersonalEquation Equation;
};
std::vector<TAppliedEquation> AppliedEquations(const std::vector<TReportEvent>& Events);
std::string EquationText(const TPersonalEquation& Equation);

// What the observer gives for a report before typing anything: the UTC date of the first
// corrected time, and an event reported negative when no disappearance or reappearance was
// timed, positive otherwise.
TReportDetails DefaultReportDetails(const TObservation& Observation);

// A line of the report's text that the program fills, by the heading of its section ("5
// TELESCOPE", "1 DATE" for "1 DATE: 2026/03/14") and its label ("Focal length"); no label: the
// heading's own value (the date), or the section's lines (the comments).
struct TReportField {
  std::string_view Section;
  std::string_view Label;

  bool operator==(const TReportField&) const = default;
};

struct TReportFieldValue {
  TReportField Field;
  std::string Value; // as the report writes it: "W 07 54 31.2 (WGS84)", "301 m (MSL)"
};

// The profile's and the details' fields as the report writes them, in the report's order.
std::vector<TReportFieldValue> ProfileFieldValues(const TObserverProfile& Observer);
std::vector<TReportFieldValue> DetailFieldValues(const TReportDetails& Details);

// Text (lines ended by "\n") with Field holding Value and every other line as it was: the line
// under its section takes the value; a line the observer took out comes back at the end of its
// section, and a section taken out comes back at the end of the text. The comments take the
// section's lines, one a line of Value.
std::string WithReportField(std::string_view Text, const TReportField& Field,
                            std::string_view Value);

// The report's text, each line ended by LineEnd ("\r\n" on Windows, "\n" elsewhere).
std::string ObservationReportText(const TObserverProfile& Observer, const TReportDetails& Details,
                                  const TObservation& Observation, std::string_view LineEnd);
