/*
 * Turns what the observer types for a profile into the text the profile keeps, and a kept angle
 * back into its boxes. Each check trims its input, returns an empty string for a blank one, and
 * otherwise gives back the checked text or raises an error through Refuse that begins with the
 * field's name. An angle goes through Whole and Tenths to StationAngleText; EntryOfAngle takes the
 * reverse path through ParseStationAngle. Nothing is kept between calls.
 */
#include "record/ObserverEntries.h"

#include "base/Exception.h"
#include "base/Text.h"
#include "record/ObservationReport.h"

#include <algorithm>
#include <optional>

namespace {

bool AllDigits(std::string_view Text) {
  return !Text.empty() &&
         std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// A whole number from 0 to Max, of at most three digits.
std::optional<int> Whole(std::string_view Text, int Max) {
  Text = Trim(Text);
  // The length test keeps std::stoi in range. Leading zeros count towards it: "007" is 7, "0007"
  // is refused.
  if (!AllDigits(Text) || Text.size() > 3)
    return std::nullopt;
  const int Value = std::stoi(std::string(Text));
  return Value <= Max ? std::optional<int>(Value) : std::nullopt;
}

// Seconds below 60 to a tenth, "42", "42.1" or "42,1", as tenths.
std::optional<int> Tenths(std::string_view Text) {
  Text = Trim(Text);
  const std::size_t Point = Text.find_first_of(".,");
  // Without a point, Point is npos and substr takes the whole text. "42,1" gives 42 here and 421
  // at the end.
  const std::optional<int> Seconds = Whole(Text.substr(0, Point), 59);
  if (!Seconds)
    return std::nullopt;
  if (Point == std::string_view::npos)
    return *Seconds * 10;
  const std::string_view Tenth = Text.substr(Point + 1);
  // Exactly one digit must follow the point: "42." and "42.15" are refused, not rounded.
  if (Tenth.size() != 1 || !AllDigits(Tenth))
    return std::nullopt;
  return *Seconds * 10 + (Tenth[0] - '0');
}

// Being noreturn, it lets callers dereference an optional straight after testing it.
[[noreturn]] void Refuse(std::string_view Name, std::string_view What) {
  throw EConvertError(std::string(Name) + ": " + std::string(What));
}

} // namespace

std::string AngleFromEntry(std::string_view Name, const TAngleEntry& Entry, int MaxDegrees) {
  const bool NoDegrees = Trim(Entry.Degrees).empty();
  const bool NoMinutes = Trim(Entry.Minutes).empty();
  const bool NoSeconds = Trim(Entry.Seconds).empty();
  if (NoDegrees && NoMinutes && NoSeconds)
    return "";
  // A zero has to be typed: an empty box beside a filled one is an error, not taken as 0.
  if (NoDegrees || NoMinutes || NoSeconds)
    Refuse(Name, "give the degrees, minutes and seconds, or leave all three empty");
  const std::optional<int> Degrees = Whole(Entry.Degrees, MaxDegrees);
  if (!Degrees)
    Refuse(Name, "the degrees are a whole number from 0 to " + std::to_string(MaxDegrees));
  const std::optional<int> Minutes = Whole(Entry.Minutes, 59);
  if (!Minutes)
    Refuse(Name, "the minutes are a whole number from 0 to 59");
  const std::optional<int> Seconds = Tenths(Entry.Seconds);
  if (!Seconds)
    Refuse(Name, "the seconds are a number from 0 to 59.9, to a tenth");
  // With MaxDegrees 180, "180 0 0.0" passes and "180 0 0.1" is refused, since *Seconds is then 1.
  if (*Degrees == MaxDegrees && (*Minutes || *Seconds))
    Refuse(Name, std::to_string(MaxDegrees) + " degrees has no minutes or seconds beyond it");
  return StationAngleText({Entry.Hemisphere, *Degrees, *Minutes, *Seconds});
}

TAngleEntry EntryOfAngle(std::string_view Text, std::string_view Hemispheres, int MaxDegrees) {
  TAngleEntry Entry;
  // Hemispheres must hold at least one letter; the first is the default for an empty or unreadable
  // angle.
  Entry.Hemisphere = Hemispheres.front();
  if (Trim(Text).empty())
    return Entry;
  const std::optional<TStationAngle> Angle = ParseStationAngle(Text, Hemispheres, MaxDegrees);
  // The minutes and seconds stay empty here, so AngleFromEntry refuses the entry until the
  // observer completes it.
  if (!Angle) {
    Entry.Degrees = std::string(Trim(Text));
    return Entry;
  }
  Entry.Hemisphere = Angle->Hemisphere;
  Entry.Degrees = std::to_string(Angle->Degrees);
  Entry.Minutes = std::to_string(Angle->Minutes);
  // 421 tenths become "42.1", which Tenths reads back as 421.
  Entry.Seconds =
      std::to_string(Angle->TenthsOfSecond / 10) + "." + std::to_string(Angle->TenthsOfSecond % 10);
  return Entry;
}

std::string CheckedAltitude(std::string_view Text) {
  Text = Trim(Text);
  if (Text.empty())
    return "";
  const bool Negative = Text.front() == '-';
  const std::string_view Digits = Negative || Text.front() == '+' ? Text.substr(1) : Text;
  // The sign is already off, so -1 can only mean unreadable digits. At most four digits reach
  // std::stoi.
  const int Value = AllDigits(Digits) && Digits.size() <= 4 ? std::stoi(std::string(Digits)) : -1;
  if (Value < 0 || Value > (Negative ? 500 : 9000))
    Refuse("Altitude", "a whole number of metres from -500 to 9000, such as 301");
  // Rewritten from the number: "+0301" becomes "301" and "-0" becomes "0".
  return (Negative && Value ? "-" : "") + std::to_string(Value);
}

std::string CheckedMeasure(std::string_view Name, std::string_view Text) {
  Text = Trim(Text);
  if (Text.empty())
    return "";
  // Only the first character is tested, so ".5 m" is refused; the rest is kept as typed.
  if (Text.front() < '0' || Text.front() > '9')
    Refuse(Name, "a number first, such as 20 cm");
  return std::string(Text);
}

std::string CheckedEmail(std::string_view Text) {
  Text = Trim(Text);
  if (Text.empty())
    return "";
  const std::size_t At = Text.find('@');
  // The second search starts past the first "@", so "a@b@c" is refused while "a@b" passes.
  if (At == 0 || At == std::string_view::npos || At + 1 == Text.size() ||
      Text.find('@', At + 1) != std::string_view::npos ||
      Text.find_first_of(" \t") != std::string_view::npos)
    Refuse("E-mail", "an address with one @ and no blanks, such as name@domain");
  return std::string(Text);
}
