// LoadLocaleFormats against glibc's own locales: the short date text agrees with strftime's,
// the long time text with the pattern the locale's time picture implies.
#include <clocale>
#include <ctime>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <vector>

#include <QDate>
#include <QLocale>

#include "tests/support/LocaleEnvironment.h"
#include "time/TimeValue.h"

namespace {

// One locale with the settings a load must give and two times of day written with them. Empty Am
// and Pm mean that the locale is expected to have no designators.
struct TLocaleRow {
  const char* Name;
  std::string Locale;
  std::string LongTimeFormat;
  std::string TimeSeparator;
  std::string ShortDateFormat;
  std::string DateSeparator;
  std::string Am;
  std::string Pm;
  std::string At130509;
  std::string At090503;
  bool CldrShortDate = false; // the locale's date picture spells names or words
};

// WithParamInterface adds the parameter alone. TestWithParam would bring a second testing::Test
// base beside the one the environment fixture already has.
class RealLocaleTable : public TLocaleEnvironmentTest,
                        public testing::WithParamInterface<TLocaleRow> {};

// Calendar numbers as written, with January as 1. Code that fills a std::tm has to shift the year
// and the month.
struct TDate {
  int Year;
  int Month;
  int Day;
};

// 5 January 2024 (single-digit day and month), 1 May 2019 (first day of an era), 23 November
// 2024 (two-digit day and month).
const TDate Dates[] = {{2024, 1, 5}, {2019, 5, 1}, {2024, 11, 23}};

// strftime's date text of the locale. The formatter has no space-padded day, so %e stands for
// the unpadded day here, which is what the short date pattern shows for it.
std::string StrftimeDate(const std::string& Locale, const TDate& Date) {
  // LC_CTYPE goes with LC_TIME so that the texts and their character set belong to the same
  // locale. The handle is separate from the process's own locale, so asking strftime does not
  // disturb what LoadLocaleFormats reads.
  const locale_t Handle = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, Locale.c_str(), locale_t{});
  EXPECT_NE(Handle, locale_t{}) << Locale;
  // EXPECT_NE records the failure but does not leave the function, and a null handle must not
  // reach the calls below.
  if (Handle == locale_t{})
    return {};
  std::string Picture = nl_langinfo_l(D_FMT, Handle);
  // "%-e" is one character longer than "%e", so the search goes on three characters further, just
  // past the replacement. "%e.%m.%Y" becomes "%-e.%m.%Y".
  for (std::size_t At = Picture.find("%e"); At != std::string::npos;
       At = Picture.find("%e", At + 3))
    Picture.replace(At, 2, "%-e");
  std::tm Fields{};
  // std::tm counts years from 1900 and months from 0, so 5 January 2024 is stored as 124, 0 and 5.
  Fields.tm_year = Date.Year - 1900;
  Fields.tm_mon = Date.Month - 1;
  Fields.tm_mday = Date.Day;
  Fields.tm_hour = 12;
  timegm(&Fields); // fills in the day of the week
  char Text[512];
  const std::size_t Length = strftime_l(Text, sizeof Text, Picture.c_str(), &Fields, Handle);
  freelocale(Handle);
  // strftime_l returns 0 when the text does not fit and leaves the buffer's content undefined.
  // Building the string from the length gives an empty text then, instead of reading that content.
  return std::string(Text, Length);
}

TEST_P(RealLocaleTable, FillsLocaleFormats) {
  const TLocaleRow& Row = GetParam();
  // The locale has to be chosen before the load, because LocaleFormats is a shared global that
  // keeps the result of the last load.
  UseLocale(Row.Locale);
  LoadLocaleFormats();
  EXPECT_EQ(LocaleFormats.LongTimeFormat, Row.LongTimeFormat);
  EXPECT_EQ(LocaleFormats.TimeSeparator, Row.TimeSeparator);
  EXPECT_EQ(LocaleFormats.ShortDateFormat, Row.ShortDateFormat);
  EXPECT_EQ(LocaleFormats.DateSeparator, Row.DateSeparator);
  EXPECT_EQ(LocaleFormats.TimeAMString, Row.Am);
  EXPECT_EQ(LocaleFormats.TimePMString, Row.Pm);
  // The name is expected without its codeset: "en_US.UTF-8" gives "en_US".
  EXPECT_EQ(LocaleFormats.LocaleName, Row.Locale.substr(0, Row.Locale.find('.')));
}

// QLocale's short date of the locale, with ASCII digits as the formatter writes them.
std::string CldrDate(const std::string& Locale, const TDate& Date) {
  // Only the pattern comes from the locale; the C locale then fills it in. That keeps the digits
  // ASCII for Arabic, but it would also write month or day names in English, so this comparison
  // suits numeric patterns only.
  const QString Format = QLocale(QString::fromStdString(Locale)).dateFormat(QLocale::ShortFormat);
  return QLocale::c().toString(QDate(Date.Year, Date.Month, Date.Day), Format).toStdString();
}

// The row picks the reference: strftime where the locale's own date picture can be followed,
// QLocale where CldrShortDate is set. Both are asked for three dates, so a wrong padding or a
// wrong era year shows.
TEST_P(RealLocaleTable, ShortDateTextAgreesWithStrftimeOrCldr) {
  const TLocaleRow& Row = GetParam();
  UseLocale(Row.Locale);
  LoadLocaleFormats();
  for (const TDate& Date : Dates)
    EXPECT_EQ(ShortDateText(EncodeDate(Date.Year, Date.Month, Date.Day)),
              Row.CldrShortDate ? CldrDate(Row.Locale, Date) : StrftimeDate(Row.Locale, Date))
        << Date.Year << "-" << Date.Month << "-" << Date.Day;
}

// The two times tell the hour forms apart: 13 shows whether the clock has twelve hours, and 9
// whether the hour is padded. The colon in a pattern stands for the locale's separator, so Finnish
// has "hh:mm:ss" and still writes 13.05.09.
TEST_P(RealLocaleTable, LongTimeTextFollowsTheNumericSettings) {
  const TLocaleRow& Row = GetParam();
  UseLocale(Row.Locale);
  LoadLocaleFormats();
  const TimeValue Friday = EncodeDate(2024, 1, 5);
  EXPECT_EQ(LongTimeText(Friday + EncodeTime(13, 5, 9, 0)), Row.At130509);
  EXPECT_EQ(LongTimeText(Friday + EncodeTime(9, 5, 3, 0)), Row.At090503);
}

// The name becomes part of the test's name, where GoogleTest wants letters and digits and no
// duplicates, so a new row needs a Name of that kind.
std::string RowName(const testing::TestParamInfo<TLocaleRow>& Info) {
  return Info.param.Name;
}

// Designators alone do not make a twelve-hour clock: the Japanese, Chinese and Tamil rows have
// them, but their patterns lack AMPM and 13:05:09 stays as it is. In the Arabic pattern the quotes
// mark the right-to-left marks as literal text. Rows ending in true are checked against QLocale's
// short date, the others against strftime's.
INSTANTIATE_TEST_SUITE_P(
    Glibc, RealLocaleTable,
    testing::Values(TLocaleRow{"EnglishUs", "en_US.UTF-8", "hh:mm:ss AMPM", ":", "MM/dd/yyyy", "/",
                               "AM", "PM", "01:05:09 PM", "09:05:03 AM"},
                    TLocaleRow{"EnglishGb", "en_GB.UTF-8", "hh:mm:ss", ":", "dd/MM/yy", "/", "am",
                               "pm", "13:05:09", "09:05:03"},
                    TLocaleRow{"German", "de_DE.UTF-8", "hh:mm:ss", ":", "dd.MM.yyyy", ".", "", "",
                               "13:05:09", "09:05:03"},
                    TLocaleRow{"French", "fr_FR.UTF-8", "hh:mm:ss", ":", "dd/MM/yyyy", "/", "", "",
                               "13:05:09", "09:05:03"},
                    TLocaleRow{"Finnish", "fi_FI.UTF-8", "hh:mm:ss", ".", "dd.MM.yyyy", ".", "", "",
                               "13.05.09", "09.05.03"},
                    TLocaleRow{"Japanese", "ja_JP.UTF-8", "hh:mm:ss", ":", "yyyy/MM/dd", "/",
                               "午前", "午後", "13:05:09", "09:05:03", true},
                    TLocaleRow{"Korean", "ko_KR.UTF-8", "hh:mm:ss", ":", "yy. M. d.", "/", "오전",
                               "오후", "13:05:09", "09:05:03", true},
                    TLocaleRow{"ChineseSimplified", "zh_CN.UTF-8", "hh:mm:ss", ":", "yyyy/M/d", "/",
                               "上午", "下午", "13:05:09", "09:05:03", true},
                    TLocaleRow{"ChineseTraditional", "zh_TW.UTF-8", "hh:mm:ss", ":", "yyyy/M/d",
                               "/", "上午", "下午", "13:05:09", "09:05:03", true},
                    TLocaleRow{"Russian", "ru_RU.UTF-8", "hh:mm:ss", ":", "dd.MM.yyyy", ".", "", "",
                               "13:05:09", "09:05:03"},
                    TLocaleRow{"Arabic", "ar_SA.UTF-8", "h:mm:ss", ":", "d'\u200F'/M'\u200F'/yyyy",
                               "/", "", "", "13:05:09", "9:05:03", true},
                    TLocaleRow{"ThaiBuddhistEra", "th_TH.UTF-8", "hh:mm:ss", ":", "dd/MM/eeee", "/",
                               "AM", "PM", "13:05:09", "09:05:03"},
                    TLocaleRow{"MalayTwelveHourWithoutDesignators", "ms_MY.UTF-8", "hh:mm:ss AMPM",
                               ":", "d/MM/yy", "/", "am", "pm", "01:05:09 pm", "09:05:03 am", true},
                    TLocaleRow{"SomaliDesignatorsGiveWayToCldr", "so_SO.UTF-8", "h:mm:ss AMPM", ":",
                               "dd/MM/yyyy", "/", "GH", "GD", "1:05:09 GD", "9:05:03 GH"},
                    TLocaleRow{"TamilDesignatorsTooLongGiveTheTwentyFourHourClock", "ta_IN.UTF-8",
                               "hh:mm:ss", ":", "d/M/yy", "/", "காலை", "மாலை", "13:05:09",
                               "09:05:03"},
                    TLocaleRow{"EnglishHongKong", "en_HK.UTF-8", "hh:mm:ss AMPM", ":", "d/M/yyyy",
                               "/", "AM", "PM", "01:05:09 PM", "09:05:03 AM", true}),
    RowName);

// The same locale in another codeset gives the same settings, every text turned into UTF-8.
struct TCodesetRow {
  const char* Name;
  std::string Locale;
  // The expected side is loaded too and not written out, so this table proves only that both loads
  // agree. The values themselves are pinned by RealLocaleTable for the locales it lists.
  std::string Utf8Twin;
};

class CodesetTable : public TLocaleEnvironmentTest,
                     public testing::WithParamInterface<TCodesetRow> {};

// LC_ALL outranks LANG and the single categories, so setting it is enough to choose the locale.
// The settings are returned as a copy, because the next load overwrites the global and the caller
// compares two loads.
TLocaleFormats LoadedFor(const std::string& Locale) {
  setenv("LC_ALL", Locale.c_str(), 1);
  LoadLocaleFormats();
  return LocaleFormats;
}

TEST_P(CodesetTable, GivesTheSameSettingsAsUtf8) {
  const TLocaleFormats Other = LoadedFor(GetParam().Locale);
  const TLocaleFormats Utf8 = LoadedFor(GetParam().Utf8Twin);
  EXPECT_EQ(Other.ShortDateFormat, Utf8.ShortDateFormat);
  EXPECT_EQ(Other.LongTimeFormat, Utf8.LongTimeFormat);
  EXPECT_EQ(Other.DateSeparator, Utf8.DateSeparator);
  EXPECT_EQ(Other.TimeSeparator, Utf8.TimeSeparator);
  EXPECT_EQ(Other.TimeAMString, Utf8.TimeAMString);
  EXPECT_EQ(Other.TimePMString, Utf8.TimePMString);
  EXPECT_EQ(Other.ShortMonthNames, Utf8.ShortMonthNames);
  EXPECT_EQ(Other.LongMonthNames, Utf8.LongMonthNames);
  EXPECT_EQ(Other.ShortDayNames, Utf8.ShortDayNames);
  EXPECT_EQ(Other.LongDayNames, Utf8.LongDayNames);
  // The sizes must agree before the loop, which uses one index for both lists. Only the names can
  // differ by codeset, so the eras' dates are not compared.
  ASSERT_EQ(Other.Eras.size(), Utf8.Eras.size());
  for (std::size_t I = 0; I < Other.Eras.size(); ++I)
    EXPECT_EQ(Other.Eras[I].Name, Utf8.Eras[I].Name);
  EXPECT_EQ(Other.LocaleName, Utf8.LocaleName);
}

// "de_DE@euro" names its codeset through a modifier and not after a dot. Its LocaleName must still
// equal that of de_DE.UTF-8, so the modifier has to go as well.
INSTANTIATE_TEST_SUITE_P(
    Glibc, CodesetTable,
    testing::Values(TCodesetRow{"GermanLatin1", "de_DE.ISO-8859-1", "de_DE.UTF-8"},
                    TCodesetRow{"GermanEuroLatin9", "de_DE@euro", "de_DE.UTF-8"},
                    TCodesetRow{"JapaneseEucJp", "ja_JP.EUC-JP", "ja_JP.UTF-8"},
                    TCodesetRow{"KoreanEucKr", "ko_KR.EUC-KR", "ko_KR.UTF-8"},
                    TCodesetRow{"ChineseBig5", "zh_TW.BIG5", "zh_TW.UTF-8"},
                    TCodesetRow{"ChineseGb2312", "zh_CN.GB2312", "zh_CN.UTF-8"},
                    TCodesetRow{"RussianKoi8r", "ru_RU.KOI8-R", "ru_RU.UTF-8"},
                    TCodesetRow{"ThaiTis620", "th_TH.TIS-620", "th_TH.UTF-8"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

class LoadLocaleFormatsTest : public TLocaleEnvironmentTest {};

TEST_F(LoadLocaleFormatsTest, NamesComeFromTheLocale) {
  UseLocale("de_DE.UTF-8");
  LoadLocaleFormats();
  // Months count from January at 0, so index 2 is March. Days count from Sunday at 0, so index 6
  // is Saturday.
  EXPECT_EQ(LocaleFormats.LongMonthNames[2], "März");
  EXPECT_EQ(LocaleFormats.ShortMonthNames[2], "Mär");
  EXPECT_EQ(LocaleFormats.LongDayNames[0], "Sonntag");
  EXPECT_EQ(LocaleFormats.ShortDayNames[6], "Sa");
}

// The Japanese eras: era name and year as strftime's %EC and %Ey give them, from the first day
// of the Meiji 6 count on.
TEST_F(LoadLocaleFormatsTest, JapaneseErasMatchStrftime) {
  UseLocale("ja_JP.UTF-8");
  LoadLocaleFormats();
  // The eras are listed newest first, and their dates are packed as year, month and day: 20190430
  // is 30 April 2019. The size is asserted first because the lines below read entries 0 and 2.
  ASSERT_EQ(LocaleFormats.Eras.size(), 11u);
  EXPECT_EQ(LocaleFormats.Eras[0].Name, "令和");
  EXPECT_EQ(LocaleFormats.Eras[0].StartDate, 20200101);
  EXPECT_EQ(LocaleFormats.Eras[2].Name, "平成");
  EXPECT_EQ(LocaleFormats.Eras[2].EndDate, 20190430);

  const locale_t Japanese = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "ja_JP.UTF-8", locale_t{});
  ASSERT_NE(Japanese, locale_t{});
  // Most dates stand in pairs around a change: the last day of one era and the first of the next,
  // such as 7 and 8 January 1989. The end of 2019 and the start of 2020 lie in the same era but in
  // different entries, since entry 0 starts on 20200101.
  const TDate EraDates[] = {{1873, 1, 1},   {1912, 7, 29}, {1912, 7, 30}, {1926, 12, 25},
                            {1989, 1, 7},   {1989, 1, 8},  {2019, 4, 30}, {2019, 5, 1},
                            {2019, 12, 31}, {2020, 1, 1},  {2024, 1, 5}};
  for (const TDate& Date : EraDates) {
    std::tm Fields{};
    Fields.tm_year = Date.Year - 1900;
    Fields.tm_mon = Date.Month - 1;
    Fields.tm_mday = Date.Day;
    timegm(&Fields);
    char Expected[128];
    const std::size_t Length = strftime_l(Expected, sizeof Expected, "%EC %Ey", &Fields, Japanese);
    // EXPECT_EQ lets the remaining dates run after a mismatch and still reaches freelocale; an
    // ASSERT here would return with the handle unreleased.
    EXPECT_EQ(FormatTimeValue("gg ee", EncodeDate(Date.Year, Date.Month, Date.Day)),
              std::string(Expected, Length))
        << Date.Year << "-" << Date.Month << "-" << Date.Day;
  }
  freelocale(Japanese);
  // A single g gives the era name's first character, which is three bytes in UTF-8, so the cut has
  // to be made by character and not by byte.
  EXPECT_EQ(FormatTimeValue("g", EncodeDate(2024, 1, 5)), "令");
}

// Taiwan's years before the republic count back from 1911, as glibc's %EC %Ey give them.
TEST_F(LoadLocaleFormatsTest, TaiwanYearsBeforeTheRepublicCountBack) {
  UseLocale("zh_TW.UTF-8");
  LoadLocaleFormats();
  // Before 1912 the year is 1912 less the date's year: 1873 gives 39 and 1911 gives 1. From 1912
  // on it is the date's year less 1911, which gives 1 again, so there is no year 0.
  EXPECT_EQ(FormatTimeValue("gg e", EncodeDate(1873, 1, 1)), "民前 39");
  EXPECT_EQ(FormatTimeValue("gg e", EncodeDate(1911, 12, 31)), "民前 1");
  EXPECT_EQ(FormatTimeValue("gg e", EncodeDate(1912, 1, 1)), "民國 1");
}

// Each load must replace all that the one before it left. Japanese fills the eras and American
// English has none, so entries that survived the second load would show here.
TEST_F(LoadLocaleFormatsTest, EveryLoadIsAFreshRead) {
  UseLocale("ja_JP.UTF-8");
  LoadLocaleFormats();
  ASSERT_FALSE(LocaleFormats.Eras.empty());
  UseLocale("en_US.UTF-8");
  LoadLocaleFormats();
  EXPECT_TRUE(LocaleFormats.Eras.empty());
  EXPECT_EQ(LocaleFormats.LongMonthNames[0], "January");
  EXPECT_EQ(LocaleFormats.TimeAMString, "AM");
  EXPECT_EQ(LocaleFormats.LocaleName, "en_US");
  // A locale that is not installed gives the built-in defaults and the name C, not the American
  // settings loaded just before.
  UseLocale("xx_XX.UTF-8");
  LoadLocaleFormats();
  EXPECT_EQ(LocaleFormats.ShortDateFormat, "m/d/yy");
  EXPECT_EQ(LocaleFormats.TimeAMString, "am");
  EXPECT_EQ(LocaleFormats.LocaleName, "C");
}

// LANG and the file disagree on purpose. American English would give "hh:mm:ss AMPM" and a colon,
// so both expectations hold only if the file's LC_TIME wins over LANG.
TEST_F(LoadLocaleFormatsTest, FollowsTheUserLocaleFile) {
  setenv("LANG", "en_US.UTF-8", 1);
  WriteLocaleFile("LC_TIME=fi_FI.UTF-8\n");
  LoadLocaleFormats();
  EXPECT_EQ(LocaleFormats.LongTimeFormat, "hh:mm:ss");
  EXPECT_EQ(LocaleFormats.TimeSeparator, ".");
}

// With no regional settings at all, the defaults: 13:05:09 as 1:05:09 pm, 5 January 2024 as 1/5/24.
struct TNoSettingsRow {
  const char* Name;
  const char* LcAll; // nullptr: no locale variable set at all
};

class NoSettingsTable : public TLocaleEnvironmentTest,
                        public testing::WithParamInterface<TNoSettingsRow> {};

TEST_P(NoSettingsTable, GiveTheDefaults) {
  // A null LcAll leaves the environment as the fixture set it up, which is a different case from
  // naming the C locale.
  if (GetParam().LcAll)
    UseLocale(GetParam().LcAll);
  // Values that are not the defaults are planted first, so the test passes only if the load writes
  // the defaults and doesn't merely leave the settings alone.
  LocaleFormats.ShortDateFormat = "yyyy";
  LocaleFormats.TimeSeparator = ".";
  LoadLocaleFormats();
  EXPECT_EQ(LocaleFormats.LongTimeFormat, "h:mm:ss AMPM");
  EXPECT_EQ(LocaleFormats.ShortDateFormat, "m/d/yy");
  EXPECT_EQ(LocaleFormats.DateSeparator, "/");
  EXPECT_EQ(LocaleFormats.TimeSeparator, ":");
  const TimeValue Friday = EncodeDate(2024, 1, 5);
  EXPECT_EQ(LongTimeText(Friday + EncodeTime(13, 5, 9, 0)), "1:05:09 pm");
  // Half past midnight is hour 0, which a twelve-hour clock writes as 12 am. The single h leaves
  // 1:05:09 without a leading zero.
  EXPECT_EQ(LongTimeText(Friday + EncodeTime(0, 30, 5, 0)), "12:30:05 am");
  EXPECT_EQ(ShortDateText(Friday), "1/5/24");
}

// Four ways to have no usable regional settings: no variable at all, the two names of the
// standard's plain locale, and a name the system does not know. All must give the same result.
INSTANTIATE_TEST_SUITE_P(Environments, NoSettingsTable,
                         testing::Values(TNoSettingsRow{"NothingSet", nullptr},
                                         TNoSettingsRow{"CLocale", "C"},
                                         TNoSettingsRow{"PosixLocale", "POSIX"},
                                         TNoSettingsRow{"NotInstalled", "xx_XX.UTF-8"}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
