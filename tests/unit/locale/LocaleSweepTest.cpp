// Every locale that `locale -a` lists (all of Debian's locales-all): loading and formatting work
// and give sane text.
#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <string>
#include <vector>

#include "LocaleEnvironment.h"
#include "time/TimeValue.h"

namespace {

// Reads one name per output line. If the shell can't be started the list comes back empty, which
// the caller's minimum count turns into a failure.
std::vector<std::string> InstalledLocales() {
  std::vector<std::string> Names;
  FILE* List = popen("locale -a 2>/dev/null", "r");
  if (List == nullptr)
    return Names;
  char Line[256];
  while (std::fgets(Line, sizeof Line, List) != nullptr) {
    std::string Name(Line);
    while (!Name.empty() && (Name.back() == '\n' || Name.back() == '\r'))
      Name.pop_back();
    if (!Name.empty())
      Names.push_back(Name);
  }
  pclose(List);
  return Names;
}

// glibc's converter refuses ill-formed UTF-8: a check that shares no code with the one under test.
bool IsValidUtf8(const std::string& Text) {
  // A converter that can't be opened counts as invalid text, so the check can't pass without
  // having run.
  const iconv_t Converter = iconv_open("UTF-32LE", "UTF-8");
  if (Converter == reinterpret_cast<iconv_t>(-1))
    return false;
  std::string In = Text;
  char* InPtr = In.data();
  std::size_t InLeft = In.size();
  // Each UTF-8 byte yields at most one code point of four bytes, so the output can't run out of
  // room; the extra 4 keep the buffer non-empty for empty text.
  std::vector<char> Out(In.size() * 4 + 4);
  char* OutPtr = Out.data();
  std::size_t OutLeft = Out.size();
  const std::size_t Result = iconv(Converter, &InPtr, &InLeft, &OutPtr, &OutLeft);
  iconv_close(Converter);
  // An ill-formed sequence and one cut off at the end both make iconv return -1.
  return Result != static_cast<std::size_t>(-1) && InLeft == 0;
}

// Counts the bytes that are not continuation bytes (10xxxxxx): E2 80 AF has one lead byte and
// counts as 1.
std::size_t CodePoints(const std::string& Text) {
  std::size_t Count = 0;
  for (const char C : Text)
    Count += (static_cast<unsigned char>(C) & 0xC0) != 0x80;
  return Count;
}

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
    // The locale is set before the load, and the checks below read the LocaleFormats it leaves.
    UseLocale(Locale);
    // A throw here ends the whole sweep, while a failed EXPECT below lets the remaining locales
    // run.
    ASSERT_NO_THROW(LoadLocaleFormats());
    // Counted in code points because a separator may take several bytes.
    EXPECT_EQ(CodePoints(LocaleFormats.DateSeparator), 1u);
    EXPECT_EQ(CodePoints(LocaleFormats.TimeSeparator), 1u);
    EXPECT_FALSE(LocaleFormats.ShortDateFormat.empty());
    for (const TimeValue Instant : Instants) {
      // Five texts for each instant: short date, long time and the three patterns.
      std::vector<std::string> Texts;
      ASSERT_NO_THROW(Texts.push_back(ShortDateText(Instant)));
      ASSERT_NO_THROW(Texts.push_back(LongTimeText(Instant)));
      for (const std::string& Pattern : Patterns)
        ASSERT_NO_THROW(Texts.push_back(FormatTimeValue(Pattern, Instant)));
      for (const std::string& Text : Texts) {
        EXPECT_FALSE(Text.empty()) << Instant;
        // The limit is in bytes, not characters.
        EXPECT_LE(Text.size(), 256u) << Text;
        EXPECT_TRUE(IsValidUtf8(Text)) << Text;
      }
    }
    ++Covered;
  }
  RecordProperty("locales", static_cast<int>(Covered));
  std::printf("Locale sweep: %zu locales loaded and formatted\n", Covered);
  EXPECT_EQ(Covered, Locales.size());
}

} // namespace
