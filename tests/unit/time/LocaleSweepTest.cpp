// Every locale that `locale -a` lists (all of Debian's locales-all): loading and formatting work
// and give sane text.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <string>
#include <vector>

#include "base/Text.h"
#include "tests/support/LocaleEnvironment.h"
#include "time/TimeValue.h"

namespace {

// glibc's converter refuses ill-formed UTF-8: a check that shares no code with the one under test.
bool IsValidUtf8(const std::string& Text) {
  const iconv_t Converter = iconv_open("UTF-32LE", "UTF-8");
  if (Converter == reinterpret_cast<iconv_t>(-1))
    return false;
  std::string In = Text;
  char* InPtr = In.data();
  std::size_t InLeft = In.size();
  std::vector<char> Out(In.size() * 4 + 4);
  char* OutPtr = Out.data();
  std::size_t OutLeft = Out.size();
  const std::size_t Result = iconv(Converter, &InPtr, &InLeft, &OutPtr, &OutLeft);
  iconv_close(Converter);
  return Result != static_cast<std::size_t>(-1) && InLeft == 0;
}

// Text in the named codeset as UTF-8; empty when it does not convert.
std::string ToUtf8(const char* Codeset, const std::string& Text) {
  const iconv_t Converter = iconv_open("UTF-8", Codeset);
  if (Converter == reinterpret_cast<iconv_t>(-1))
    return {};
  std::string In = Text;
  char* InPtr = In.data();
  std::size_t InLeft = In.size();
  std::string Out(In.size() * 4 + 4, '\0');
  char* OutPtr = Out.data();
  std::size_t OutLeft = Out.size();
  const std::size_t Result = iconv(Converter, &InPtr, &InLeft, &OutPtr, &OutLeft);
  iconv_close(Converter);
  if (Result == static_cast<std::size_t>(-1))
    return {};
  Out.resize(Out.size() - OutLeft);
  return Out;
}

// The whole number a text shows in ASCII digits, with its sign: era years compared by value,
// whatever their padding.
long long NumberIn(const std::string& Text) {
  std::size_t Used = 0;
  const long long Value = std::stoll(Text, &Used);
  return Used == Text.size() ? Value : -999'999;
}

// The calendar date, a day out of its month carried over as the C library does.
std::tm Civil(int Year, int Month, int Day) {
  std::tm Date{};
  Date.tm_year = Year - 1900;
  Date.tm_mon = Month - 1;
  Date.tm_mday = Day;
  const std::time_t Seconds = timegm(&Date);
  gmtime_r(&Seconds, &Date);
  return Date;
}

// glibc's own era of a date, by strftime_l in the locale: %EC the era's name, %Ey the year in it.
struct TGlibcEra {
  std::string Name;
  std::string Year;
};

class TGlibcLocale {
public:
  explicit TGlibcLocale(const std::string& Name)
      : FLocale(newlocale(LC_TIME_MASK | LC_CTYPE_MASK, Name.c_str(), locale_t{})) {}
  ~TGlibcLocale() {
    if (FLocale)
      freelocale(FLocale);
  }
  TGlibcLocale(const TGlibcLocale&) = delete;
  TGlibcLocale& operator=(const TGlibcLocale&) = delete;

  bool HasEras() const {
    return FLocale && static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(
                          nl_langinfo_l(_NL_TIME_ERA_NUM_ENTRIES, FLocale))) > 0;
  }

  TGlibcEra EraOf(const std::tm& Date) const { return {Text("%EC", Date), Text("%Ey", Date)}; }

private:
  std::string Text(const char* Picture, const std::tm& Date) const {
    char Buffer[256];
    const std::size_t Length = strftime_l(Buffer, sizeof Buffer, Picture, &Date, FLocale);
    return ToUtf8(nl_langinfo_l(CODESET, FLocale), std::string(Buffer, Length));
  }

  locale_t FLocale;
};

class LocaleSweep : public TLocaleEnvironmentTest {};

TEST_F(LocaleSweep, EveryInstalledLocaleLoadsAndFormats) {
  const std::vector<std::string> Locales = InstalledLocales();
  // locales-all provides about 500; far fewer means the sweep would prove little.
  ASSERT_GE(Locales.size(), 400u) << "is Debian's locales-all installed?";

  const TimeValue Instants[] = {
      EncodeDate(2024, 1, 5) + EncodeTime(13, 5, 9, 7), EncodeDate(2019, 5, 1),
      EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 59, 999), EncodeDate(1, 1, 1),
      EncodeDate(9999, 12, 31) + EncodeTime(12, 0, 0, 0)};
  const std::string Patterns[] = {"\"Stop time = \"hh:nn:ss.zzz", "dddd d mmmm yyyy", "gg e"};
  std::size_t Covered = 0;
  for (const std::string& Locale : Locales) {
    SCOPED_TRACE(Locale);
    UseLocale(Locale);
    ASSERT_NO_THROW(LoadLocaleFormats());
    EXPECT_EQ(CountCodePoints(LocaleFormats.DateSeparator), 1u);
    EXPECT_EQ(CountCodePoints(LocaleFormats.TimeSeparator), 1u);
    EXPECT_FALSE(LocaleFormats.ShortDateFormat.empty());
    for (const TimeValue Instant : Instants) {
      std::vector<std::string> Texts;
      ASSERT_NO_THROW(Texts.push_back(ShortDateText(Instant)));
      ASSERT_NO_THROW(Texts.push_back(LongTimeText(Instant)));
      for (const std::string& Pattern : Patterns)
        ASSERT_NO_THROW(Texts.push_back(FormatTimeValue(Pattern, Instant)));
      for (const std::string& Text : Texts) {
        EXPECT_FALSE(Text.empty()) << Instant;
        EXPECT_LE(CountCodePoints(Text), 256u) << Text;
        EXPECT_TRUE(IsValidUtf8(Text)) << Text;
      }
    }
    ++Covered;
  }
  RecordProperty("locales", static_cast<int>(Covered));
  std::printf("Locale sweep: %zu locales loaded and formatted\n", Covered);
  EXPECT_EQ(Covered, Locales.size());
}

// The era name (ggg) and the year in the era (eeee) of every locale with era data agree with
// glibc's %EC and %Ey: on the first, a middle and the last day of every year 1..9999, and on the
// days around each era's start and end.
TEST_F(LocaleSweep, EraNameAndYearAgreeWithGlibc) {
  std::size_t Covered = 0;
  for (const std::string& Locale : InstalledLocales()) {
    const TGlibcLocale Glibc(Locale);
    if (!Glibc.HasEras())
      continue;
    SCOPED_TRACE(Locale);
    UseLocale(Locale);
    LoadLocaleFormats();
    ASSERT_FALSE(LocaleFormats.Eras.empty());
    std::vector<std::tm> Dates;
    for (int Year = 1; Year <= 9999; ++Year)
      for (const auto& [Month, Day] : {std::pair{1, 1}, std::pair{7, 1}, std::pair{12, 31}})
        Dates.push_back(Civil(Year, Month, Day));
    for (const TEraEntry& Era : LocaleFormats.Eras)
      for (const int Date : {Era.StartDate, Era.EndDate})
        if (Date > 10'101 && Date < 99'991'231)
          for (const int Step : {-1, 0, 1})
            Dates.push_back(Civil(Date / 10'000, Date / 100 % 100, Date % 100 + Step));
    int Mismatches = 0;
    for (const std::tm& Date : Dates) {
      const TimeValue Value = EncodeDate(Date.tm_year + 1900, Date.tm_mon + 1, Date.tm_mday);
      const TGlibcEra Expected = Glibc.EraOf(Date);
      const std::string Name = FormatTimeValue("ggg", Value);
      const std::string Year = FormatTimeValue("eeee", Value);
      if (Name == Expected.Name && NumberIn(Year) == NumberIn(Expected.Year))
        continue;
      ADD_FAILURE() << Date.tm_year + 1900 << "-" << Date.tm_mon + 1 << "-" << Date.tm_mday << ": "
                    << Name << " " << Year << ", glibc " << Expected.Name << " " << Expected.Year;
      if (++Mismatches == 5)
        break; // enough to see the fault
    }
    ++Covered;
  }
  std::printf("Era sweep: %zu locales with eras compared with glibc\n", Covered);
  EXPECT_GE(Covered, 5u) << "is Debian's locales-all installed?";
}

} // namespace
