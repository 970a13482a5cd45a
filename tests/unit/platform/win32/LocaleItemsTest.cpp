// The regional items that GetLocaleInfoEx gives for a few locales, and the formats made of them.
#include "platform/WindowsLocale.h"
#include "time/WindowsLocaleFormats.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Locale serves twice, as the name asked for and as the name the items must carry back. The other
// texts are in the program's own form, so the American row expects AMPM where Windows writes tt.
struct TLocaleRow {
  const char* Name;
  const char* Locale;
  const char* LongTime;
  const char* DateSeparator;
  const char* LongJanuary;
  const char* LongSunday;
};

class WindowsLocaleTable : public testing::TestWithParam<TLocaleRow> {};

TEST_P(WindowsLocaleTable, ItemsGiveTheLocalesFormats) {
  const TLocaleRow& Row = GetParam();
  const std::optional<TWindowsLocaleItems> Items = ReadWindowsLocaleItems(Row.Locale);
  // A fatal check, because the lines below dereference the optional.
  ASSERT_TRUE(Items);
  EXPECT_EQ(Items->Name, Row.Locale);
  const TLocaleFormats Formats = LocaleFormatsFromWindowsItems(*Items);
  EXPECT_EQ(Formats.LongTimeFormat, Row.LongTime);
  EXPECT_EQ(Formats.DateSeparator, Row.DateSeparator);
  EXPECT_EQ(Formats.LongMonthNames[0], Row.LongJanuary);
  // The day names start on Sunday, whereas Windows numbers its own from Monday, so a conversion
  // that kept that order would give Monday, or "Montag" in German, here.
  EXPECT_EQ(Formats.LongDayNames[0], Row.LongSunday);
  EXPECT_TRUE(Items->ShortDate && !Items->ShortDate->empty());
  EXPECT_TRUE(Items->Eras.empty()); // the Gregorian calendar is each one's default
}

INSTANTIATE_TEST_SUITE_P(
    Locales, WindowsLocaleTable,
    testing::Values(TLocaleRow{"UnitedStates", "en-US", "h:mm:ss AMPM", "/", "January", "Sunday"},
                    TLocaleRow{"Germany", "de-DE", "hh:mm:ss", ".", "Januar", "Sonntag"},
                    TLocaleRow{"France", "fr-FR", "hh:mm:ss", "/", "janvier", "dimanche"},
                    TLocaleRow{"Japan", "ja-JP", "h:mm:ss", "/", "1月", "日曜日"}),
    [](const testing::TestParamInfo<TLocaleRow>& Info) { return std::string(Info.param.Name); });

TEST(WindowsLocale, TheUsersOwnSettingsAreReadable) {
  // What comes back depends on who runs the suite, so only the presence of the items is checked
  // and no value.
  const std::optional<TWindowsLocaleItems> Items = ReadWindowsLocaleItems("");
  ASSERT_TRUE(Items);
  EXPECT_FALSE(Items->Name.empty());
  EXPECT_TRUE(Items->ClockKind);
  EXPECT_TRUE(Items->CalendarType);
}

TEST(WindowsLocale, AnUnknownLocaleGivesNothing) {
  EXPECT_FALSE(ReadWindowsLocaleItems("xx-NOWHERE"));
}

} // namespace
