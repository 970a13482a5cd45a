#pragma once
// The observer's profile as the Observer window takes it, box by box: each box's text checked and
// turned into the profile's field, or an error that names the field and says what it takes.
// Plain C++; the window is forms/Observer.
#include <string>
#include <string_view>

// A station angle in its boxes: the hemisphere's letter, degrees, minutes and seconds.
struct TAngleEntry {
  char Hemisphere = 'E';
  std::string Degrees, Minutes, Seconds;

  bool operator==(const TAngleEntry&) const = default;
};

// The angle as the profile keeps it, "W 07 54 31.2"; empty when the three boxes are. Whole
// degrees up to MaxDegrees (180 or 90, with nothing beyond it), whole minutes, seconds to a tenth
// (a comma for the point too). Raises EConvertError "Name: ..." otherwise.
std::string AngleFromEntry(std::string_view Name, const TAngleEntry& Entry, int MaxDegrees);
// The boxes of a kept angle; one the form's rules do not read shows whole in the degrees box,
// so that the window's check names it rather than losing it.
TAngleEntry EntryOfAngle(std::string_view Text, std::string_view Hemispheres, int MaxDegrees);

// The altitude in whole metres above sea level, -500 to 9000, or empty; blanks around it go.
std::string CheckedAltitude(std::string_view Text);
// A telescope's figure: a digit first, a unit after the number if the observer likes ("20 cm",
// "120x", "1200 mm"), or empty. Name is the field's, for the error.
std::string CheckedMeasure(std::string_view Name, std::string_view Text);
// An address with one "@" and something on both sides, no blanks in it, or empty.
std::string CheckedEmail(std::string_view Text);
