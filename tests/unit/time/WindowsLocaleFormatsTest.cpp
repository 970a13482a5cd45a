// The rules that turn the Windows locale items into LocaleFormats, with items as Windows gives
// them; pure, so they run on every system.
#include "time/WindowsLocaleFormats.h"

#include "tests/support/SavedLocaleFormats.h"
#include "time/TimeValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// United States English as Windows gives it.
TWindowsLocaleItems EnglishItems() {
  // Numbers are held as text too, so a row can supply one that does not parse. Day names, month
  // names and eras stay empty here, which leaves the default names in force.
  TWindowsLocaleItems Items;
  Items.Name = "en-US";
  Items.DateSeparator = "/";
  Items.TimeSeparator = ":";
  Items.ShortDate = "M/d/yyyy";
  Items.AmDesignator = "AM";
  Items.PmDesignator = "PM";
  // "0" gives h and "1" gives hh.
  Items.HourLeadingZero = "0";
  // "0" is the twelve-hour clock, whose format carries AMPM; "1" drops it.
  Items.ClockKind = "0";
  // "0" puts the mark after the time, "1" before it.
  Items.TimeMarkPosition = "0";
  Items.CalendarType = "1";
  return Items;
}

// Change edits a fresh copy of the United States items, so a row states just what differs from
// them. It is a plain function pointer, hence the lambdas may capture nothing.
struct TItemsRow {
  const char* Name;
  void (*Change)(TWindowsLocaleItems&);
  std::string LongTime;
  std::string ShortDate;
  std::string DateSeparator;
  std::string TimeSeparator;
  std::string Am;
  std::string Pm;
};

class WindowsItemsTable : public testing::TestWithParam<TItemsRow> {};

TEST_P(WindowsItemsTable, GiveTheFormatsAsTheRulesMapThem) {
  const TItemsRow& Row = GetParam();
  TWindowsLocaleItems Items = EnglishItems();
  Row.Change(Items);
  const TLocaleFormats Formats = LocaleFormatsFromWindowsItems(Items);
  EXPECT_EQ(Formats.LongTimeFormat, Row.LongTime);
  EXPECT_EQ(Formats.ShortDateFormat, Row.ShortDate);
  EXPECT_EQ(Formats.DateSeparator, Row.DateSeparator);
  EXPECT_EQ(Formats.TimeSeparator, Row.TimeSeparator);
  EXPECT_EQ(Formats.TimeAMString, Row.Am);
  EXPECT_EQ(Formats.TimePMString, Row.Pm);
}

// The long time is put together from the hour, clock and mark items and keeps ":" whatever the
// separator is: with "." as TimeSeparator the format is still h:mm:ss AMPM. A separator of two
// characters gives way to the default.
INSTANTIATE_TEST_SUITE_P(
    Items, WindowsItemsTable,
    testing::Values(
        TItemsRow{"UnitedStates", [](TWindowsLocaleItems&) {}, "h:mm:ss AMPM", "M/d/yyyy", "/", ":",
                  "AM", "PM"},
        TItemsRow{"GermanTwentyFourHourLeadingZero",
                  [](TWindowsLocaleItems& I) {
                    I.Name = "de-DE", I.DateSeparator = ".", I.ShortDate = "dd.MM.yyyy";
                    // On the 24-hour clock empty designators stay empty; on the twelve-hour clock
                    // an empty one would become the default "am" or "pm".
                    I.HourLeadingZero = "1", I.ClockKind = "1", I.AmDesignator = "",
                    I.PmDesignator = "";
                  },
                  "hh:mm:ss", "dd.MM.yyyy", ".", ":", "", ""},
        TItemsRow{"MarkBeforeTheTime", [](TWindowsLocaleItems& I) { I.TimeMarkPosition = "1"; },
                  "AMPM h:mm:ss", "M/d/yyyy", "/", ":", "AM", "PM"},
        TItemsRow{"TwoCharacterSeparatorsFallBack",
                  [](TWindowsLocaleItems& I) { I.DateSeparator = ". ", I.TimeSeparator = "::"; },
                  "h:mm:ss AMPM", "M/d/yyyy", "/", ":", "AM", "PM"},
        TItemsRow{"PeriodAsTimeSeparator", [](TWindowsLocaleItems& I) { I.TimeSeparator = "."; },
                  "h:mm:ss AMPM", "M/d/yyyy", "/", ".", "AM", "PM"},
        TItemsRow{"NothingReadableGivesTheDefaults",
                  [](TWindowsLocaleItems& I) { I = TWindowsLocaleItems{}; }, "h:mm:ss AMPM",
                  "m/d/yy", "/", ":", "am", "pm"},
        TItemsRow{"NumbersThatAreNoWholeNumbersFallBack",
                  [](TWindowsLocaleItems& I) {
                    // None of the three parses as a whole number, "1.0" included, so the result is
                    // the same as with "0" in each: h, twelve hours, mark at the end.
                    I.HourLeadingZero = "yes", I.ClockKind = "1.0", I.TimeMarkPosition = "";
                  },
                  "h:mm:ss AMPM", "M/d/yyyy", "/", ":", "AM", "PM"},
        TItemsRow{"EmptyDesignatorOnTheTwelveHourClockKeepsItsDefault",
                  [](TWindowsLocaleItems& I) { I.AmDesignator = ""; }, "h:mm:ss AMPM", "M/d/yyyy",
                  "/", ":", "am", "PM"},
        TItemsRow{"JapaneseEraCalendarCountsEraYears",
                  [](TWindowsLocaleItems& I) {
                    // Calendar 3 turns gg into ggg and y into e, the year within the era. With the
                    // Gregorian calendar a Japanese date loses gg but keeps the blank after it, so
                    // the next row expects a leading space; under en-US gg is left as it stands.
                    I.Name = "ja-JP", I.CalendarType = "3", I.ShortDate = "gg y/M/d";
                  },
                  "h:mm:ss AMPM", "ggg e/M/d", "/", ":", "AM", "PM"},
        TItemsRow{"JapaneseGregorianDropsTheEra",
                  [](TWindowsLocaleItems& I) { I.Name = "ja-JP", I.ShortDate = "gg yyyy/MM/dd"; },
                  "h:mm:ss AMPM", " yyyy/MM/dd", "/", ":", "AM", "PM"},
        TItemsRow{"CalendarTypeThatIsNoNumberIsGregorian",
                  [](TWindowsLocaleItems& I) { I.CalendarType = "x", I.ShortDate = "gg yy"; },
                  "h:mm:ss AMPM", "gg yy", "/", ":", "AM", "PM"}),
    [](const testing::TestParamInfo<TItemsRow>& Info) { return std::string(Info.param.Name); });

TEST(WindowsLocaleFormats, NamesReplaceTheDefaultsSundayFirstAndEmptyOnesKeepThem) {
  TWindowsLocaleItems Items = EnglishItems();
  // Index 0 is Sunday, so the empty third name leaves the default "Tuesday" at index 2.
  Items.LongDayNames = {"Sonntag", "Montag", "", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
  Items.ShortMonthNames[0] = "Jän.";
  const TLocaleFormats Formats = LocaleFormatsFromWindowsItems(Items);
  EXPECT_EQ(Formats.LongDayNames[0], "Sonntag");
  EXPECT_EQ(Formats.LongDayNames[2], "Tuesday");
  EXPECT_EQ(Formats.ShortMonthNames[0], "Jän.");
  EXPECT_EQ(Formats.ShortMonthNames[1], "Feb");
}

TEST(WindowsLocaleFormats, ErasShowTheEraAndTheYearWithinIt) {
  TWindowsLocaleItems Items = EnglishItems();
  Items.Name = "ja-JP";
  Items.CalendarType = "3";
  Items.ShortDate = "gg e/M/d";
  // Each era gives its name, the year, month and day it starts, and the number of its first year.
  Items.Eras = {{"令和", 2019, 5, 1, 1}, {"平成", 1989, 1, 8, 1}};
  // This test has no fixture to restore the global formats, so they must be saved before the
  // assignment below.
  const TSavedLocaleFormats Saved;
  LocaleFormats = LocaleFormatsFromWindowsItems(Items);
  // One day before the newer era starts, the older one still applies: 2019 - 1989 + 1 = 31. For
  // 2024 the newer one gives 2024 - 2019 + 1 = 6.
  EXPECT_EQ(ShortDateText(EncodeDate(2019, 4, 30)), "平成 31/4/30");
  EXPECT_EQ(ShortDateText(EncodeDate(2024, 1, 5)), "令和 6/1/5");
}

TEST(WindowsLocaleFormats, TangunEraCountsFromItsFirstYear) {
  TWindowsLocaleItems Items = EnglishItems();
  Items.Name = "ko-KR";
  Items.CalendarType = "5";
  Items.ShortDate = "gg yyyy";
  // The first year is numbered 2334, not 1, so 2024 becomes 2024 - 1 + 2334 = 4357. The yyyy in
  // the format shows this era year as well.
  Items.Eras = {{"단기", 1, 1, 1, 2334}};
  const TSavedLocaleFormats Saved;
  LocaleFormats = LocaleFormatsFromWindowsItems(Items);
  EXPECT_EQ(ShortDateText(EncodeDate(2024, 1, 5)), "단기 4357");
}

struct TNameRow {
  const char* Name;
  const char* Windows;
  const char* Expected;
};

class WindowsLocaleNameTable : public testing::TestWithParam<TNameRow> {};

// The hyphen becomes an underscore and a script is dropped, whether or not a territory follows:
// Latn must not be taken for one. A region made of digits, such as 419, is kept.
TEST_P(WindowsLocaleNameTable, BecomesLanguageAndTerritory) {
  EXPECT_EQ(LocaleNameOfWindows(GetParam().Windows), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Names, WindowsLocaleNameTable,
                         testing::Values(TNameRow{"LanguageAndTerritory", "de-DE", "de_DE"},
                                         TNameRow{"ScriptBetween", "zh-Hant-TW", "zh_TW"},
                                         TNameRow{"LanguageAlone", "ja", "ja"},
                                         TNameRow{"NumericRegion", "es-419", "es_419"},
                                         TNameRow{"ScriptWithoutTerritory", "sr-Latn", "sr"}),
                         [](const testing::TestParamInfo<TNameRow>& Info) {
                           return std::string(Info.param.Name);
                         });

} // namespace
