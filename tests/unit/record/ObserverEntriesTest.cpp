// The Observer window's boxes checked and turned into the profile's fields: the station's angles
// in range and written as the form has them, the altitude and the telescope's figures as numbers,
// the e-mail address; each refusal names its field and says what it takes.
#include "record/ObserverEntries.h"

#include "base/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Error chooses the path: empty means Text is the expected result, anything else means the call
// must throw and Text is not looked at. Both are empty in AllEmptyIsNoAngle, which is an accepted
// entry whose result is the empty text.
struct TAngleRow {
  const char* Name;
  TAngleEntry Entry;
  int MaxDegrees;
  const char* Text;  // the profile's text; empty with Error: refused
  const char* Error; // what the refusal says after "Longitude: "
};

// The instantiation prefix makes the table's suite Angles/AngleEntry, so the plain TEST further
// down, registered as AngleEntry, does not put two different fixtures into one suite.
class AngleEntry : public testing::TestWithParam<TAngleRow> {};

TEST_P(AngleEntry, InRangeIsWrittenAsTheFormHasItAndOutOfRangeIsRefusedByName) {
  const TAngleRow& Row = GetParam();
  // Reads the first character, so a row has to give "" here and not a null pointer.
  if (*Row.Error == '\0') {
    EXPECT_EQ(AngleFromEntry("Longitude", Row.Entry, Row.MaxDegrees), Row.Text);
    return;
  }
  try {
    AngleFromEntry("Longitude", Row.Entry, Row.MaxDegrees);
    // Reached when the call returns instead of throwing. An exception of another type is not
    // caught here and goes to GoogleTest, which reports it as a failure too, so the type of the
    // refusal is part of what is tested.
    ADD_FAILURE() << "not refused";
  } catch (const EConvertError& Error) {
    EXPECT_EQ(Error.Message(), std::string("Longitude: ") + Row.Error);
  }
}

constexpr const char* Degrees180 = "the degrees are a whole number from 0 to 180";
constexpr const char* Minutes = "the minutes are a whole number from 0 to 59";
// The limit is 59.9 and not "below 60" because the kept text has one decimal: 59.95 is refused
// rather than rounded, which would give 60.0 seconds.
constexpr const char* Seconds = "the seconds are a number from 0 to 59.9, to a tenth";

// The accepted rows fix the written form: degrees and minutes padded to two digits, seconds to two
// digits and a tenth, so 12, 3, 4 becomes "12 03 04.0". The refused rows sit close to the limits:
// 181 degrees, 60 minutes, 60 seconds. At the largest degree the three boxes depend on one
// another: 180 0 0 passes, while 180 0 0.1 is refused although each box is in its own range.
INSTANTIATE_TEST_SUITE_P(
    Angles, AngleEntry,
    testing::Values(TAngleRow{"Written", {'W', "7", "54", "31.2"}, 180, "W 07 54 31.2", ""},
                    TAngleRow{
                        "WholeSecondsGetATenth", {'E', "12", "3", "4"}, 180, "E 12 03 04.0", ""},
                    TAngleRow{"CommaForThePoint", {'E', "12", "3", "4,5"}, 180, "E 12 03 04.5", ""},
                    TAngleRow{"BlanksAround", {'N', " 38 ", " 34", "8.9 "}, 90, "N 38 34 08.9", ""},
                    TAngleRow{"AllEmptyIsNoAngle", {'E', "", " ", ""}, 180, "", ""},
                    TAngleRow{"LargestDegree", {'W', "180", "0", "0"}, 180, "W 180 00 00.0", ""},
                    TAngleRow{"PartlyGiven",
                              {'E', "12", "", "4"},
                              180,
                              "",
                              "give the degrees, minutes and seconds, or leave all three empty"},
                    TAngleRow{"DegreesBeyond", {'E', "181", "0", "0"}, 180, "", Degrees180},
                    TAngleRow{"LatitudeBeyond",
                              {'N', "91", "0", "0"},
                              90,
                              "",
                              "the degrees are a whole number from 0 to 90"},
                    TAngleRow{"NegativeDegrees", {'E', "-5", "0", "0"}, 180, "", Degrees180},
                    TAngleRow{"DegreesNotANumber", {'E', "12a", "0", "0"}, 180, "", Degrees180},
                    TAngleRow{"Minutes60", {'E', "12", "60", "0"}, 180, "", Minutes},
                    TAngleRow{"MinutesFraction", {'E', "12", "5.5", "0"}, 180, "", Minutes},
                    TAngleRow{"Seconds60", {'E', "12", "5", "60"}, 180, "", Seconds},
                    TAngleRow{"SecondsToAHundredth", {'E', "12", "5", "59.95"}, 180, "", Seconds},
                    TAngleRow{"SecondsPointAlone", {'E', "12", "5", "59."}, 180, "", Seconds},
                    TAngleRow{"BeyondTheLargestDegree",
                              {'W', "180", "0", "0.1"},
                              180,
                              "",
                              "180 degrees has no minutes or seconds beyond it"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// Filling the boxes undoes the padding, so "07" shows as "7". Text in another form goes whole into
// the degrees box with the other two empty, and an empty text takes the first letter of the pair,
// here N.
TEST(AngleEntry, AKeptAngleShowsInItsBoxesAndOneNotReadShowsWhole) {
  // The parentheses around the braced entry are needed: without them the macro would take its
  // commas as separators between arguments.
  EXPECT_EQ(EntryOfAngle("W 07 54 31.2", "EW", 180), (TAngleEntry{'W', "7", "54", "31.2"}));
  EXPECT_EQ(EntryOfAngle("", "NS", 90), (TAngleEntry{'N', "", "", ""}));
  EXPECT_EQ(EntryOfAngle("38.5 N", "NS", 90), (TAngleEntry{'N', "38.5 N", "", ""}))
      << "an angle typed into the settings file by hand is kept for the window's check";
  // S is the second letter of its pair, so it must come from the text and not from the default
  // that an empty angle gets.
  const TAngleEntry Shown = EntryOfAngle("S 33 51 35.9", "NS", 90);
  EXPECT_EQ(AngleFromEntry("Latitude", Shown, 90), "S 33 51 35.9") << "round trip";
}

// Check is a plain function pointer, so checks that take the text alone can share one table. Error
// holds the complete message with its field name, unlike the angle rows, where the test puts the
// name in front.
struct TFigureRow {
  const char* Name;
  std::string (*Check)(std::string_view);
  const char* Text;
  const char* Kept;  // empty with Error: refused
  const char* Error; // the whole message
};

// CheckedMeasure also wants the field's name; fixing it here gives the one-argument signature that
// the table's Check needs.
std::string Aperture(std::string_view Text) {
  return CheckedMeasure("Aperture", Text);
}

class FigureEntry : public testing::TestWithParam<TFigureRow> {};

TEST_P(FigureEntry, KeptTrimmedOrRefusedByName) {
  const TFigureRow& Row = GetParam();
  // The rows for an empty altitude and an empty address have neither Kept nor Error: they take
  // this path and expect an empty text, so leaving such a box blank is no error.
  if (*Row.Error == '\0') {
    EXPECT_EQ(Row.Check(Row.Text), Row.Kept);
    return;
  }
  try {
    Row.Check(Row.Text);
    ADD_FAILURE() << "not refused";
  } catch (const EConvertError& Error) {
    EXPECT_EQ(Error.Message(), Row.Error);
  }
}

constexpr const char* AltitudeError =
    "Altitude: a whole number of metres from -500 to 9000, such as 301";
constexpr const char* EmailError =
    "E-mail: an address with one @ and no blanks, such as name@domain";

// An altitude is rewritten as a plain number ("+0301" becomes "301", "-0" becomes "0"), while a
// measure keeps its unit and inner blank and loses just the blanks around it. An address is
// trimmed as well, but a blank inside it is refused.
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureEntry,
    testing::Values(TFigureRow{"Altitude", CheckedAltitude, " 301 ", "301", ""},
                    TFigureRow{"AltitudeBelowSea", CheckedAltitude, "-28", "-28", ""},
                    TFigureRow{"AltitudePlusAndZeros", CheckedAltitude, "+0301", "301", ""},
                    TFigureRow{"AltitudeMinusZero", CheckedAltitude, "-0", "0", ""},
                    TFigureRow{"AltitudeEmpty", CheckedAltitude, "  ", "", ""},
                    TFigureRow{"AltitudeWithUnit", CheckedAltitude, "301 m", "", AltitudeError},
                    TFigureRow{"AltitudeFraction", CheckedAltitude, "301.5", "", AltitudeError},
                    TFigureRow{"AltitudeTooHigh", CheckedAltitude, "9001", "", AltitudeError},
                    TFigureRow{"AltitudeTooLow", CheckedAltitude, "-501", "", AltitudeError},
                    TFigureRow{"ApertureWithUnit", Aperture, "20 cm", "20 cm", ""},
                    TFigureRow{"ApertureDecimal", Aperture, " 0.5 m ", "0.5 m", ""},
                    TFigureRow{"ApertureWords", Aperture, "twenty cm", "",
                               "Aperture: a number first, such as 20 cm"},
                    TFigureRow{"Email", CheckedEmail, " zoe@obs.invalid ", "zoe@obs.invalid", ""},
                    TFigureRow{"EmailEmpty", CheckedEmail, "", "", ""},
                    TFigureRow{"EmailNoAt", CheckedEmail, "zoe.obs", "", EmailError},
                    TFigureRow{"EmailTwoAts", CheckedEmail, "a@b@c", "", EmailError},
                    TFigureRow{"EmailNothingBefore", CheckedEmail, "@obs", "", EmailError},
                    TFigureRow{"EmailBlank", CheckedEmail, "zoe @obs", "", EmailError}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
