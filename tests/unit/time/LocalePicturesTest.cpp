// The translation rules from the locale's items to LocaleFormats, on pictures written out here.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/SavedLocaleFormats.h"
#include "time/Era.h"
#include "time/LoadLocaleFormats.h"
#include "time/LocalePictures.h"
#include "time/TimeValue.h"

namespace {

// Feeds strftime pictures and other locale items, written out as strings, to the translation
// functions and compares the patterns, separators, clock settings and era entries that come back.
// Most checks are tables: a row struct, a fixture parameterized on it, one TEST_P body and a list
// of rows, with RowName turning a row's Name into the end of the test's name. Further down, a
// TUserLocaleItems goes through LocaleFormatsFromItems, where the separate rules meet and a
// fallback in one can change the result of another. The long time test also formats a value, so it
// sets the global LocaleFormats first.
template <typename TRow> std::string RowName(const testing::TestParamInfo<TRow>& Info) {
  return Info.param.Name;
}

// The long time pattern for every combination of the three numeric settings.
struct TLongTimeRow {
  // Ends up in the test's name, so it must be unique within its table and keep to the letters,
  // digits and underscores that googletest accepts.
  const char* Name;
  // The rows give leading zero, clock kind and mark position in that order: {1, 0, 1} asks for
  // two-digit hours on the 12-hour clock with the mark in front, "AMPM hh:mm:ss".
  TTimeSettings Settings;
  std::string Pattern;
  std::string At130509; // with designators "am" and "pm"
};

class LongTimeFormatTable : public testing::TestWithParam<TLongTimeRow> {};

TEST_P(LongTimeFormatTable, IsBuiltFromTheNumericSettings) {
  const TLongTimeRow& Row = GetParam();
  const std::string Pattern = LongTimeFormatFor(Row.Settings);
  EXPECT_EQ(Pattern, Row.Pattern);
  // Must stand before the assignment to the global LocaleFormats below, and lives until the test
  // body ends.
  const TSavedLocaleFormats Saved;
  // Formatting reads its separators and designators from this global, so it is set to the defaults
  // here; otherwise the expected text would depend on what ran earlier.
  LocaleFormats = TLocaleFormats{};
  // An hour past noon with one-digit minutes and seconds tells the patterns apart: "h" gives 1 and
  // "hh" gives 01 when AMPM is in the pattern, while without AMPM the same "h" gives 13. The mark
  // in the pattern is thus what selects the 12-hour clock.
  EXPECT_EQ(FormatTimeValue(Pattern, EncodeTime(13, 5, 9, 0)), Row.At130509);
}

// A nonzero clock kind drops the mark, so the mark position no longer matters: {1, 1, 0} and {1,
// 1, 1} give the same pattern. The row with 7 and -2 holds the rule that a setting is on when it
// differs from zero, not just when it equals 1.
INSTANTIATE_TEST_SUITE_P(
    AllSettings, LongTimeFormatTable,
    testing::Values(
        TLongTimeRow{"TwelveHourMarkAfter", {0, 0, 0}, "h:mm:ss AMPM", "1:05:09 pm"},
        TLongTimeRow{"TwelveHourLeadingZeroMarkAfter", {1, 0, 0}, "hh:mm:ss AMPM", "01:05:09 pm"},
        TLongTimeRow{"TwelveHourMarkBefore", {0, 0, 1}, "AMPM h:mm:ss", "pm 1:05:09"},
        TLongTimeRow{"TwelveHourLeadingZeroMarkBefore", {1, 0, 1}, "AMPM hh:mm:ss", "pm 01:05:09"},
        TLongTimeRow{"TwentyFourHour", {0, 1, 0}, "h:mm:ss", "13:05:09"},
        TLongTimeRow{"TwentyFourHourLeadingZero", {1, 1, 0}, "hh:mm:ss", "13:05:09"},
        TLongTimeRow{"TwentyFourHourIgnoresMarkPosition", {1, 1, 1}, "hh:mm:ss", "13:05:09"},
        TLongTimeRow{"AnyNonZeroCounts", {7, 0, -2}, "AMPM hh:mm:ss", "pm 01:05:09"}),
    RowName<TLongTimeRow>);

// The numeric settings a locale's time picture implies.
struct TTimePictureRow {
  const char* Name;
  std::string Picture;
  // What "%r" stands for in the locale. Left empty, "%r" counts as a padded 12-hour time with the
  // mark after it, {1, 0, 0}.
  std::string AmPmPicture;
  TTimeSettings Expected;
};

class TimeSettingsTable : public testing::TestWithParam<TTimePictureRow> {};

// The settings are compared one at a time, so a failure names the one that differs.
TEST_P(TimeSettingsTable, ComeFromTheHourConversion) {
  const TTimePictureRow& Row = GetParam();
  const TTimeSettings Settings = TimeSettingsFromPicture(Row.Picture, Row.AmPmPicture);
  EXPECT_EQ(Settings.HourLeadingZero, Row.Expected.HourLeadingZero);
  EXPECT_EQ(Settings.ClockKind, Row.Expected.ClockKind);
  EXPECT_EQ(Settings.TimeMarkPosition, Row.Expected.TimeMarkPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, TimeSettingsTable,
    testing::Values(TTimePictureRow{"PaddedTwelveHour", "%I:%M:%S %p", "", {1, 0, 0}},
                    TTimePictureRow{"UnpaddedTwelveHour", "%l:%M:%S %p", "", {0, 0, 0}},
                    TTimePictureRow{"MarkBeforeTheHour", "%p%I.%M.%S %Z", "", {1, 0, 1}},
                    TTimePictureRow{"MarkAfterZoneFirst", "%Z %I:%M:%S %p", "", {1, 0, 0}},
                    TTimePictureRow{"TwentyFourHourT", "%T", "", {1, 1, 0}},
                    TTimePictureRow{"TwentyFourHourR", "kl. %R", "", {1, 1, 0}},
                    TTimePictureRow{"UnpaddedTwentyFourHour", "%k:%M:%S", "", {0, 1, 0}},
                    TTimePictureRow{"AlternativeDigitsHour", "%OH:%OM:%OS", "", {1, 1, 0}},
                    TTimePictureRow{"NoPadFlag", "%-I:%M %p", "", {0, 0, 0}},
                    TTimePictureRow{"SpacePadFlag", "%_H:%M", "", {0, 1, 0}},
                    TTimePictureRow{"ZeroPadFlag", "%0k:%M", "", {1, 1, 0}},
                    TTimePictureRow{"RStandsForTheAmPmPicture", "%r", "%p %I時%M分%S秒", {1, 0, 1}},
                    TTimePictureRow{"RWithoutAmPmPicture", "%r", "", {1, 0, 0}},
                    TTimePictureRow{"NoHourTakesFallbacks", "%M:%S", "", {0, 0, 0}},
                    TTimePictureRow{"EmptyTakesFallbacks", "", "", {0, 0, 0}},
                    TTimePictureRow{"CutConversionTakesFallbacks", "%H:%", "", {0, 0, 0}}),
    RowName<TTimePictureRow>);

// Separators: one character between all the numeric fields, else the default.
struct TSeparatorRow {
  const char* Name;
  std::string Picture;
  TPictureKind Kind;
  std::string Expected;
  // Read for pictures with "%r". It has a default and comes last so that the other rows can leave
  // it out.
  std::string AmPmPicture = "";
};

class SeparatorTable : public testing::TestWithParam<TSeparatorRow> {};

TEST_P(SeparatorTable, IsOneCharacterOrTheDefault) {
  const TSeparatorRow& Row = GetParam();
  // The caller supplies the fallback. "%d/%m-%Y" expects "/" for this reason: its two separators
  // differ, so neither is taken.
  const std::string Default = Row.Kind == TPictureKind::Date ? "/" : ":";
  EXPECT_EQ(SeparatorFromPicture(Row.Picture, Row.Kind, Row.AmPmPicture, Default), Row.Expected);
}

constexpr TPictureKind Date = TPictureKind::Date;
constexpr TPictureKind Time = TPictureKind::Time;

// Only text between two numeric fields counts, so the last full stop of "%d.%m.%Y." and the "kl. "
// before the hour have no effect. One character means one code point, not one byte: the two bytes
// C2 B7 pass as a separator, while ". " is two characters and gives the default. "%OC%Oy" is a
// single field, otherwise the empty gap between century and year would disagree with the full
// stops after it.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SeparatorTable,
    testing::Values(TSeparatorRow{"DateFullStop", "%d.%m.%Y", Date, "."},
                    TSeparatorRow{"DateHyphen", "%Y-%m-%d", Date, "-"},
                    TSeparatorRow{"DateTrailingFullStop", "%d.%m.%Y.", Date, "."},
                    TSeparatorRow{"DateTwoCharacters", "%d. %m. %y", Date, "/"},
                    TSeparatorRow{"DateOneMultiByteCharacter", "%d\xC2\xB7%m\xC2\xB7%Y", Date,
                                  "\xC2\xB7"},
                    TSeparatorRow{"DateDifferingUnitWords",
                                  "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", Date, "/"},
                    TSeparatorRow{"DateMixed", "%d/%m-%Y", Date, "/"},
                    TSeparatorRow{"DateNoNumericPair", "%A %e %B %Y", Date, "/"},
                    TSeparatorRow{"DateThroughD", "%D", Date, "/"},
                    TSeparatorRow{"DateThroughF", "%F", Date, "-"},
                    TSeparatorRow{"DateCenturyAndYearAreOneField", "%OC%Oy.%Om.%Od", Date, "."},
                    TSeparatorRow{"DateAdjacentFields", "%Y%m%d", Date, "/"},
                    TSeparatorRow{"TimeFullStop", "%H.%M.%S", Time, "."},
                    TSeparatorRow{"TimeColonThroughT", "%T", Time, ":"},
                    TSeparatorRow{"TimeTwoCharacters", "%H::%M::%S", Time, ":"},
                    TSeparatorRow{"TimeDifferingUnitWords",
                                  "%H\xE6\x99\x82%M\xE5\x88\x86%S\xE7\xA7\x92", Time, ":"},
                    TSeparatorRow{"TimeOnePairOnly", "kl. %H.%M %z", Time, "."},
                    TSeparatorRow{"TimeThroughR", "%r", Time, ".", "%I.%M.%S %p"},
                    TSeparatorRow{"TimeAdjacentFields", "%H%M%S", Time, ":"}),
    RowName<TSeparatorRow>);

// strftime date pictures in the formatter's elements.
struct TDatePictureRow {
  const char* Name;
  std::string Picture;
  // Decides how a slash in the picture is written. With "/" it stays bare as the separator
  // element; with "-" it is quoted, as in "yyyy-MM-dd'/x'", because a bare slash would then print
  // as a hyphen.
  std::string Separator;
  // Empty when the picture as a whole is refused; there is no partial translation.
  std::optional<std::string> Expected;
  // Raw era entries, which settle what "%Ey" becomes: "yy" with none, "eeee" with the Thai entry
  // and "ee" with the Reiwa one.
  std::vector<std::string> Eras = {};
};

class DatePictureTable : public testing::TestWithParam<TDatePictureRow> {};

TEST_P(DatePictureTable, TranslatesToElements) {
  const TDatePictureRow& Row = GetParam();
  EXPECT_EQ(TranslateDatePicture(Row.Picture, Row.Separator, Row.Eras), Row.Expected);
}

// The fields of an entry are divided by colons: direction, offset, start date, end date, name and
// the era's own year picture. An end of "+*" leaves the era open.
const std::vector<std::string> ThaiEra = {"+:1:-543/01/01:+*:\xE0\xB8\x9E.\xE0\xB8\xA8.:%EC %Ey"};
// Starts at offset 2 because 2020 is the era's second year. Its last field is what "%EY" expands
// to, giving "ggee" and the quoted year sign.
const std::vector<std::string> ReiwaEra = {
    "+:2:2020/01/01:+*:\xE4\xBB\xA4\xE5\x92\x8C:%EC%Ey\xE5\xB9\xB4"};

// Letters and non-ASCII text are quoted so the formatter does not read them as elements: "%da"
// becomes "dd'a'". A single quote goes inside double quotes and a double quote inside single ones.
// Elements of the same letter need an empty quoted text between them, "MM''MMM", or they would
// merge into one run of five. Century and year join into "yyyy"; without eras "%EC" counts as the
// century, so "%EC%y" does too. One conversion with no date element, such as %j, %H or a lone %C,
// makes the result nullopt.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DatePictureTable,
    testing::Values(
        TDatePictureRow{"UsNumeric", "%m/%d/%y", "/", "MM/dd/yy"},
        TDatePictureRow{"GermanFullStops", "%d.%m.%Y", ".", "dd.MM.yyyy"},
        TDatePictureRow{"UnpaddedFlags", "%-d/%-m/%y", "/", "d/M/yy"},
        TDatePictureRow{"SpacePaddedDay", "%e.%m.%Y", ".", "d.MM.yyyy"},
        TDatePictureRow{"ZeroPaddedSpaceDay", "%0e.%m", ".", "dd.MM"},
        TDatePictureRow{"NamesAndComma", "%a, %d %b %Y", "/", "ddd, dd MMM yyyy"},
        TDatePictureRow{"FullNames", "%A %e %B %Y", "/", "dddd d MMMM yyyy"},
        TDatePictureRow{"HIsAbbreviatedMonth", "%h %d", "/", "MMM dd"},
        TDatePictureRow{"LettersAreQuoted", "%a, %Y.eko %bren %da", "/",
                        "ddd, yyyy.'eko' MMM'ren' dd'a'"},
        TDatePictureRow{"NonAsciiIsQuoted", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "/",
                        "yyyy'\xE5\xB9\xB4'MM'\xE6\x9C\x88'dd'\xE6\x97\xA5'"},
        TDatePictureRow{"SlashIsTheSeparatorElement", "%d/%m-%Y", "/", "dd/MM-yyyy"},
        TDatePictureRow{"SlashIsLiteralUnderAnotherSeparator", "%Y-%m-%d/x", "-", "yyyy-MM-dd'/x'"},
        TDatePictureRow{"ColonIsLiteral", "%d:%m", ":", "dd':'MM"},
        TDatePictureRow{"SingleQuote", "%Y'%m", "/", "yyyy\"'\"MM"},
        TDatePictureRow{"DoubleQuote", "%Y\"%m", "/", "yyyy'\"'MM"},
        TDatePictureRow{"PercentSign", "%%%d", "/", "%dd"},
        TDatePictureRow{"DExpanded", "%D", "/", "MM/dd/yy"},
        TDatePictureRow{"FExpanded", "%F", "-", "yyyy-MM-dd"},
        TDatePictureRow{"CenturyAndYear", "%OC%Oy %b %Od %A", "/", "yyyy MMM dd dddd"},
        TDatePictureRow{"AlternativeDigitsDropped", "%Od-%Om-%Oy", "-", "dd-MM-yy"},
        TDatePictureRow{"SameLetterElementsKeptApart", "%m%b", "/", "MM''MMM"},
        TDatePictureRow{"EraYearWithoutEras", "%d/%m/%Ey", "/", "dd/MM/yy"},
        TDatePictureRow{"BuddhistEraYear", "%d/%m/%Ey", "/", "dd/MM/eeee", ThaiEra},
        TDatePictureRow{"EmperorEraYear", "%Ey", "/", "ee", ReiwaEra},
        TDatePictureRow{"FullEraYear", "%EY%m", "/", "ggee'\xE5\xB9\xB4'MM", ReiwaEra},
        TDatePictureRow{"EraNameWithoutEras", "%EC%y", "/", "yyyy"},
        TDatePictureRow{"DayOfYearCannotShow", "%j.%Y", "/", std::nullopt},
        TDatePictureRow{"CenturyAloneCannotShow", "%C", "/", std::nullopt},
        TDatePictureRow{"HourCannotShow", "%d %H", "/", std::nullopt},
        TDatePictureRow{"CutConversion", "%d.%m.%", ".", std::nullopt},
        TDatePictureRow{"EmptyPicture", "", "/", std::nullopt}),
    RowName<TDatePictureRow>);

// The short date pattern's calendar rules, for the era calendars and for CJK languages.
struct TCalendarRow {
  const char* Name;
  std::string Pattern;
  // In the rows, types 3, 4 and 5 turn y into e, type 1 can remove g, and type 2 leaves the
  // pattern alone.
  int CalendarType;
  // Makes a difference under type 1: "gg yyyy" loses its g for ja, ko, zh and cmn but stays whole
  // for de. Type 3 rewrites the years for de as well.
  std::string Language;
  std::string Expected;
};

class CalendarRulesTable : public testing::TestWithParam<TCalendarRow> {};

TEST_P(CalendarRulesTable, RewriteThePattern) {
  const TCalendarRow& Row = GetParam();
  EXPECT_EQ(ApplyCalendarRules(Row.Pattern, Row.CalendarType, Row.Language), Row.Expected);
}

// Letters match in either case and the replacements are lower case: "GGyYy" becomes "ggg" for the
// two G and one e for each of the three y. Quoted text is skipped. Dropping g leaves its
// neighbours in place, so "gg yyyy" keeps the leading space.
INSTANTIATE_TEST_SUITE_P(
    Patterns, CalendarRulesTable,
    testing::Values(TCalendarRow{"JapaneseEmperorFullYear", "yyyy/MM/dd", 3, "ja", "eeee/MM/dd"},
                    TCalendarRow{"TaiwanEraNameAndShortYear", "gg yy/M/d", 4, "zh", "ggg ee/M/d"},
                    TCalendarRow{"KoreanTangunSingleY", "y/M/d", 5, "ko", "e/M/d"},
                    TCalendarRow{"CaseIgnored", "GGyYy", 3, "ja", "gggeee"},
                    TCalendarRow{"LeftToRight", "yyyyyy", 3, "ja", "eeeeee"},
                    TCalendarRow{"EraCalendarForAnyLanguage", "dd.MM.yyyy", 3, "de", "dd.MM.eeee"},
                    TCalendarRow{"QuotedTextStays", "'yy' yy", 4, "zh", "'yy' ee"},
                    TCalendarRow{"GregorianJapaneseDropsG", "ggyyyy/MM/dd", 1, "ja", "yyyy/MM/dd"},
                    TCalendarRow{"GregorianKoreanDropsCapitalG", "G yyyy", 1, "ko", " yyyy"},
                    TCalendarRow{"GregorianMandarinDropsG", "gg yyyy", 1, "cmn", " yyyy"},
                    TCalendarRow{"GregorianCjkQuotedGStays", "'g' yyyy", 1, "zh", "'g' yyyy"},
                    TCalendarRow{"GregorianOtherLanguageUnchanged", "gg yyyy", 1, "de", "gg yyyy"},
                    TCalendarRow{"OtherTypeUnchangedYears", "yyyy", 2, "ja", "yyyy"}),
    RowName<TCalendarRow>);

TEST(ParseEras, ReadsGlibcEntries) {
  const std::vector<TEraEntry> Eras = ParseEras({
      "+:2:2020/01/01:+*:\xE4\xBB\xA4\xE5\x92\x8C:%EC%Ey\xE5\xB9\xB4",
      "+:1:2019/05/01:2019/12/31:\xE4\xBB\xA4\xE5\x92\x8C:%EC\xE5\x85\x83\xE5\xB9\xB4",
      "+:1:-543/01/01:+*:B.E.:%EC %Ey",
      "-:1:-0001/12/31:-*:B.C.:%Ey %EC",
  });
  // Stops the test on a wrong count, since the indexing below would otherwise run past the end.
  ASSERT_EQ(Eras.size(), 4u);
  // Dates are packed as year * 10000 + month * 100 + day, so they compare as plain integers.
  EXPECT_EQ(Eras[0].StartDate, 20200101);
  // The open end "+*" becomes the largest int, later than any packed date; "-*" becomes INT_MIN in
  // the same way.
  EXPECT_EQ(Eras[0].EndDate, INT_MAX);
  EXPECT_EQ(Eras[0].Offset, 2);
  EXPECT_FALSE(Eras[0].CountsDown);
  EXPECT_EQ(Eras[0].Name, "\xE4\xBB\xA4\xE5\x92\x8C");
  EXPECT_EQ(Eras[1].StartDate, 20190501);
  EXPECT_EQ(Eras[1].EndDate, 20191231);
  // Month and day are added to the negative year, not subtracted: -5430000 + 101 = -5429899. Later
  // days in a year before zero therefore still compare as greater.
  EXPECT_EQ(Eras[2].StartDate, -543 * 10000 + 101);
  EXPECT_EQ(Eras[3].StartDate, -1 * 10000 + 1231);
  EXPECT_EQ(Eras[3].EndDate, INT_MIN);
  EXPECT_FALSE(Eras[3].CountsDown); // '-' on an era that runs into the past
  EXPECT_EQ(Eras[3].Name, "B.C.");
}

// glibc numbers the years from the start date toward the end date for '+', the other way for
// '-'; an end before the start turns the count around.
TEST(ParseEras, DirectionAndOrderOfTheDatesDecideTheCount) {
  // CountsDown is set when exactly one of two things holds: the sign is '-', or the end lies
  // before the start. With "+:1:1911/12/31:-*", 1911 is year 1 and 1910 year 2, so the number
  // falls as the date advances. With '-' and offset 5 at 1999/12/31, 1998 is year 4, so it rises
  // again.
  const std::vector<TEraEntry> Eras = ParseEras({
      "+:1:2000/01/01:+*:Forward:%Ey",
      "-:10:2000/01/01:+*:Forward counting down:%Ey",
      "+:1:1911/12/31:-*:Backward:%Ey",
      "-:5:1999/12/31:1990/01/01:Backward counting up:%Ey",
  });
  ASSERT_EQ(Eras.size(), 4u);
  EXPECT_FALSE(Eras[0].CountsDown);
  EXPECT_TRUE(Eras[1].CountsDown);
  EXPECT_TRUE(Eras[2].CountsDown);
  EXPECT_FALSE(Eras[3].CountsDown);
}

// A bad entry is left out by itself and reading goes on, which the good entry at the end proves.
// The year 999999 is refused because packed it would be 9999990000, more than an int holds.
TEST(ParseEras, LeavesOutMalformedEntries) {
  const std::vector<TEraEntry> Eras = ParseEras({
      "x:1:2020/01/01:+*:Bad direction:%Ey",
      "+:one:2020/01/01:+*:Bad offset:%Ey",
      "+:1:2020/13/01:+*:Bad month:%Ey",
      "+:1:2020/01:+*:Short date:%Ey",
      "+:1:2020/01/01:+*:",
      "+:1:2020/01/01",
      "+:1:999999/01/01:+*:Year too large:%Ey",
      "+:1:2020/01/01:+*:Good:%Ey",
  });
  ASSERT_EQ(Eras.size(), 1u);
  EXPECT_EQ(Eras[0].Name, "Good");
}

struct TNameRow {
  const char* Name;
  std::string LocaleName;
  std::string Expected;
};

class LanguageTerritoryTable : public testing::TestWithParam<TNameRow> {};

TEST_P(LanguageTerritoryTable, DropsCodesetAndModifier) {
  EXPECT_EQ(LanguageTerritory(GetParam().LocaleName), GetParam().Expected);
}

// A name with neither "." nor "@" comes back whole, as "eo" does.
INSTANTIATE_TEST_SUITE_P(Names, LanguageTerritoryTable,
                         testing::Values(TNameRow{"Codeset", "ja_JP.UTF-8", "ja_JP"},
                                         TNameRow{"Modifier", "de_DE@euro", "de_DE"},
                                         TNameRow{"CodesetAndModifier", "sr_RS.UTF-8@latin",
                                                  "sr_RS"},
                                         TNameRow{"LanguageOnly", "eo", "eo"},
                                         TNameRow{"ThreeLetterLanguage", "cmn_TW", "cmn_TW"}),
                         RowName<TNameRow>);

// Items that are missing, empty or unusable keep their defaults.
TEST(LocaleFormatsFromItems, NothingReadableGivesTheDefaults) {
  TUserLocaleItems Items;
  Items.Name = "xx_XX.UTF-8";
  const TLocaleFormats Formats = LocaleFormatsFromItems(Items);
  const TLocaleFormats Defaults;
  // With no time picture, the settings fall back to {0, 0, 0}, which is the pattern for an
  // unpadded 12-hour clock with the mark after.
  EXPECT_EQ(Formats.LongTimeFormat, "h:mm:ss AMPM");
  EXPECT_EQ(Formats.ShortDateFormat, "m/d/yy");
  EXPECT_EQ(Formats.DateSeparator, "/");
  EXPECT_EQ(Formats.TimeSeparator, ":");
  EXPECT_EQ(Formats.TimeAMString, "am");
  EXPECT_EQ(Formats.TimePMString, "pm");
  EXPECT_EQ(Formats.LongMonthNames, Defaults.LongMonthNames);
  EXPECT_EQ(Formats.ShortDayNames, Defaults.ShortDayNames);
  EXPECT_TRUE(Formats.Eras.empty());
  EXPECT_EQ(Formats.LocaleName, "xx_XX");
}

TEST(LocaleFormatsFromItems, EmptyNamesKeepTheirEnglishDefaults) {
  TUserLocaleItems Items;
  Items.LongMonthNames[0] = "Tammikuu";
  // Present but empty, unlike the third month, which is never set. Both fall back, name by name,
  // so one gap does not discard the names around it.
  Items.LongMonthNames[1] = "";
  Items.ShortDayNames[6] = "La";
  const TLocaleFormats Formats = LocaleFormatsFromItems(Items);
  EXPECT_EQ(Formats.LongMonthNames[0], "Tammikuu");
  EXPECT_EQ(Formats.LongMonthNames[1], "February");
  EXPECT_EQ(Formats.LongMonthNames[2], "March");
  EXPECT_EQ(Formats.ShortDayNames[6], "La");
  EXPECT_EQ(Formats.ShortDayNames[0], "Sun");
}

TEST(LocaleFormatsFromItems, UnusableDatePictureKeepsTheDefaultPattern) {
  TUserLocaleItems Items;
  // The day of the year has no element, so the entire picture is refused. The separator goes with
  // it: the full stops between day, month and year would give "." by themselves, yet "/" is
  // expected.
  Items.DateFormat.emplace("%d.%m.%Y (%j)");
  const TLocaleFormats Formats = LocaleFormatsFromItems(Items);
  EXPECT_EQ(Formats.ShortDateFormat, "m/d/yy");
  EXPECT_EQ(Formats.DateSeparator, "/");
}

// A date picture that is not numbers and separators gives way to the CLDR short date, its
// separator included; a numeric one is kept.
TEST(LocaleFormatsFromItems, DatePictureWithNamesGivesWayToTheCldrShortDate) {
  TUserLocaleItems Items;
  Items.DateFormat.emplace("%A, %B %d, %Y");
  Items.CldrShortDate = "%-d.%-m.%Y";
  EXPECT_EQ(LocaleFormatsFromItems(Items).ShortDateFormat, "d.M.yyyy");
  EXPECT_EQ(LocaleFormatsFromItems(Items).DateSeparator, ".");
  // The CLDR short date is still set, so this shows that a numeric picture wins over it rather
  // than merely filling in for its absence.
  Items.DateFormat = "%d/%m/%y";
  EXPECT_EQ(LocaleFormatsFromItems(Items).ShortDateFormat, "dd/MM/yy");
  EXPECT_EQ(LocaleFormatsFromItems(Items).DateSeparator, "/");
}

struct TNumericPictureRow {
  const char* Name;
  std::string Picture;
  bool Numeric;
};

class NumericDatePictureTable : public testing::TestWithParam<TNumericPictureRow> {};

TEST_P(NumericDatePictureTable, HoldsOnlyNumbersAndSeparators) {
  EXPECT_EQ(IsNumericDatePicture(GetParam().Picture), GetParam().Numeric);
}

// A single conversion that yields words, or a single letter in the literal text, makes the picture
// non-numeric. "%Ey" passes as a number, but "%EY" does not, since it expands to the era's own
// picture, which can hold the era name. %j is refused too, and so is an empty picture.
INSTANTIATE_TEST_SUITE_P(
    Pictures, NumericDatePictureTable,
    testing::Values(TNumericPictureRow{"DayMonthYear", "%d/%m/%Y", true},
                    TNumericPictureRow{"UnpaddedAndSpaces", "%-d. %-m. %y", true},
                    TNumericPictureRow{"FullDateConversion", "%F", true},
                    TNumericPictureRow{"CenturyAndYear", "%e-%m-%C%y", true},
                    TNumericPictureRow{"EraYearAndAlternativeDigits", "%Od/%Om/%Ey", true},
                    TNumericPictureRow{"EraName", "%EC%Ey", false},
                    TNumericPictureRow{"EraYearPicture", "%d/%m/%EY", false},
                    TNumericPictureRow{"WeekdayName", "%a %d.%m.%Y", false},
                    TNumericPictureRow{"MonthName", "%d %b, %Y", false},
                    TNumericPictureRow{"AsciiWord", "%a, %Y.eko %bren %da", false},
                    TNumericPictureRow{"CjkWords", "%Y年%m月%d日", false},
                    TNumericPictureRow{"DayOfTheYear", "%Y-%j", false},
                    TNumericPictureRow{"Empty", "", false}),
    RowName<TNumericPictureRow>);

// Designators longer than three characters give way to the CLDR ones, or when those are long
// too, to the 24-hour clock; short or empty ones stay as they were.
struct TLongDesignatorRow {
  const char* Name;
  std::string Am;
  // nullopt means CLDR offers nothing; an empty string is tested separately and has the same
  // effect.
  std::optional<std::string> CldrAm;
  std::string ExpectedAm;
  std::string LongTimeFormat;
};

class LongDesignatorTable : public testing::TestWithParam<TLongDesignatorRow> {};

// The time picture is always 12-hour, so a LongTimeFormat without AMPM can only come from the
// designator rule. In that case the long designator itself is kept, as the 24-hour pattern does
// not show it.
TEST_P(LongDesignatorTable, NeverCrowdTheClock) {
  const TLongDesignatorRow& Row = GetParam();
  TUserLocaleItems Items;
  Items.TimeFormat = "%I:%M:%S %p";
  Items.AmString = Row.Am;
  Items.PmString = Row.Am.empty() ? "" : "PM";
  Items.CldrAmString = Row.CldrAm;
  // Set together with the morning text, so a row has either both CLDR designators or neither.
  Items.CldrPmString = Row.CldrAm ? std::optional<std::string>("GD") : std::nullopt;
  const TLocaleFormats Formats = LocaleFormatsFromItems(Items);
  EXPECT_EQ(Formats.TimeAMString, Row.ExpectedAm);
  EXPECT_EQ(Formats.LongTimeFormat, Row.LongTimeFormat);
}

INSTANTIATE_TEST_SUITE_P(
    Designators, LongDesignatorTable,
    testing::Values(
        TLongDesignatorRow{"ThreeCharactersKept", "a.m", "GH", "a.m", "hh:mm:ss AMPM"},
        TLongDesignatorRow{"ThreeWideCharactersKept", "午前午", "GH", "午前午", "hh:mm:ss AMPM"},
        TLongDesignatorRow{"LongGivesWayToCldr", "galabnimo", "GH", "GH", "hh:mm:ss AMPM"},
        TLongDesignatorRow{"LongWithoutCldrGivesTwentyFourHours", "galabnimo", std::nullopt,
                           "galabnimo", "hh:mm:ss"},
        TLongDesignatorRow{"LongCldrGivesTwentyFourHours", "galabnimo", "subaxnimo", "galabnimo",
                           "hh:mm:ss"},
        TLongDesignatorRow{"EmptyCldrGivesTwentyFourHours", "galabnimo", "", "galabnimo",
                           "hh:mm:ss"},
        TLongDesignatorRow{"EmptyKeepsTheDefault", "", "GH", "am", "hh:mm:ss AMPM"}),
    RowName<TLongDesignatorRow>);

// An empty designator means "none": taken on the 24-hour clock, where none shows, but not on
// the 12-hour clock, where morning and afternoon would look alike.
struct TDesignatorRow {
  const char* Name;
  std::string TimePicture;
  std::string Am;
  std::string ExpectedAm;
  std::string ExpectedPm;
};

class DesignatorTable : public testing::TestWithParam<TDesignatorRow> {};

TEST_P(DesignatorTable, AreTakenWhenReadable) {
  const TDesignatorRow& Row = GetParam();
  TUserLocaleItems Items;
  Items.TimeFormat = Row.TimePicture;
  Items.AmString = Row.Am;
  // Both designators are empty or neither is; a locale with just one of them is not covered by
  // these rows.
  Items.PmString = Row.Am.empty() ? "" : "PM";
  const TLocaleFormats Formats = LocaleFormatsFromItems(Items);
  EXPECT_EQ(Formats.TimeAMString, Row.ExpectedAm);
  EXPECT_EQ(Formats.TimePMString, Row.ExpectedPm);
}

INSTANTIATE_TEST_SUITE_P(
    Designators, DesignatorTable,
    testing::Values(TDesignatorRow{"TwelveHourTaken", "%I:%M:%S %p", "AM", "AM", "PM"},
                    TDesignatorRow{"TwentyFourHourTaken", "%T", "AM", "AM", "PM"},
                    TDesignatorRow{"TwentyFourHourEmptyTaken", "%T", "", "", ""},
                    TDesignatorRow{"TwelveHourEmptyKeepsDefaults", "%I:%M:%S %p %Z", "", "am",
                                   "pm"}),
    RowName<TDesignatorRow>);

// A CLDR date format as a strftime picture: field runs by their length, quoted text and the rest
// as they stand, a percent sign escaped.
TEST(StrftimePicture, TranslatesFieldRunsAndKeepsTheRest) {
  // The run length picks the conversion: "d" gives "%-d" and "dd" gives "%d", "MMM" the short
  // month name and "MMMM" the full one. "EEEE" is not translated and stays as letters. Two single
  // quotes stand for one apostrophe, and a quote left open runs to the end of the text. The
  // percent sign is doubled so that strftime does not take it for the start of a conversion.
  const struct {
    const char* Cldr;
    const char* Picture;
  } Rows[] = {
      {"dd.MM.yyyy", "%d.%m.%Y"},
      {"yy. M. d.", "%y. %-m. %-d."},
      {"d'/'M", "%-d/%-m"},
      {"d MMM y", "%-d %b %Y"},
      {"EEEE, d MMMM y", "EEEE, %-d %B %Y"},
      {"dddd dd''MM", "%A %d'%m"},
      {"d.M.yy '%'", "%-d.%-m.%y %%"},
      {"d 'de' MMMM 'de' y", "%-d de %B de %Y"},
      {"y年M月d日", "%Y年%-m月%-d日"},
      {"'unclosed", "unclosed"},
  };
  // The rows share one test, so the CLDR format is added to the message to show which of them
  // failed.
  for (const auto& Row : Rows)
    EXPECT_EQ(StrftimePicture(Row.Cldr), Row.Picture) << Row.Cldr;
}

} // namespace
