// Which locale the user's dates and times follow, and reading its items as UTF-8.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/UserLocale.h"
#include "tests/support/LocaleEnvironment.h"

namespace {

// The environment variables and the per-user locale file, in every order of precedence.
struct TChoiceRow {
  const char* Name;
  std::optional<std::string> File; // contents of locale.conf; none: no file
  // A null pointer leaves the variable unset, while "" sets it to an empty value; the choice has
  // to treat both as no locale.
  const char* LcAll;
  const char* LcTime;
  const char* Lang;
  std::string Expected;
};

// The rows count on the base fixture to begin with none of the three variables set and no locale
// file: NothingSetIsC adds nothing itself and expects "C".
class LocaleChoiceTable : public TLocaleEnvironmentTest,
                          public testing::WithParamInterface<TChoiceRow> {};

TEST_P(LocaleChoiceTable, PicksTheFirstThatIsSet) {
  const TChoiceRow& Row = GetParam();
  if (Row.File)
    WriteLocaleFile(*Row.File);
  // The null check lets one loop serve rows that set only some variables. An empty string passes
  // it and is really set, which is what EmptyLcAllIgnored needs.
  for (const auto& [Name, Value] : {std::pair{"LC_ALL", Row.LcAll},
                                    std::pair{"LC_TIME", Row.LcTime}, std::pair{"LANG", Row.Lang}})
    if (Value)
      setenv(Name, Value, 1);
  EXPECT_EQ(UserTimeLocaleName(), Row.Expected);
}

// The name becomes part of the test's name, so it has to be unique within the table and hold only
// letters, digits and underscores.
std::string RowName(const testing::TestParamInfo<TChoiceRow>& Info) {
  return Info.param.Name;
}

// Together the rows fix this order: LC_ALL from the environment, LC_TIME from the file, LANG from
// the file, LC_TIME from the environment, LANG from the environment, then "C".
// FileLangOverEnvironment, for example, has fi_FI in the file's LANG and de_DE in the
// environment's LC_TIME, and the file wins. An LC_ALL line in the file counts for nothing.
INSTANTIATE_TEST_SUITE_P(
    Precedence, LocaleChoiceTable,
    testing::Values(
        TChoiceRow{"NothingSetIsC", std::nullopt, nullptr, nullptr, nullptr, "C"},
        TChoiceRow{"EnvironmentLang", std::nullopt, nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8"},
        TChoiceRow{"EnvironmentLcTimeOverLang", std::nullopt, nullptr, "de_DE.UTF-8", "fr_FR.UTF-8",
                   "de_DE.UTF-8"},
        TChoiceRow{"FileLangOverEnvironment", "LANG=fi_FI.UTF-8\n", nullptr, "de_DE.UTF-8",
                   "fr_FR.UTF-8", "fi_FI.UTF-8"},
        TChoiceRow{"FileLcTimeOverFileLang", "LANG=fi_FI.UTF-8\nLC_TIME=en_GB.UTF-8\n", nullptr,
                   nullptr, nullptr, "en_GB.UTF-8"},
        TChoiceRow{"EnvironmentLcAllOverFile", "LC_TIME=en_GB.UTF-8\n", "ja_JP.UTF-8", nullptr,
                   nullptr, "ja_JP.UTF-8"},
        TChoiceRow{"EmptyLcAllIgnored", "LANG=fi_FI.UTF-8\n", "", nullptr, nullptr, "fi_FI.UTF-8"},
        TChoiceRow{"QuotedValuesCommentsAndBlanks",
                   "# my locale\n\n  LC_TIME = \"de_DE.UTF-8\"  \r\nLANG='en_US.UTF-8'\n", nullptr,
                   nullptr, nullptr, "de_DE.UTF-8"},
        TChoiceRow{"LaterLineWins", "LANG=fi_FI.UTF-8\nLANG=ru_RU.UTF-8\n", nullptr, nullptr,
                   nullptr, "ru_RU.UTF-8"},
        TChoiceRow{"OtherKeysIgnored", "LC_ALL=ja_JP.UTF-8\nLC_NUMERIC=de_DE.UTF-8\n", nullptr,
                   nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8"},
        TChoiceRow{"EmptyFileValueFallsThrough", "LC_TIME=\n", nullptr, "de_DE.UTF-8", nullptr,
                   "de_DE.UTF-8"},
        TChoiceRow{"LineWithoutEqualsIgnored", "de_DE.UTF-8\n", nullptr, nullptr, nullptr, "C"}),
    RowName);

class UserLocaleFile : public TLocaleEnvironmentTest {};

TEST_F(UserLocaleFile, IsInTheConfigFolder) {
  EXPECT_EQ(UserLocaleFilePath(), LocaleFile().string());
}

// A relative XDG_CONFIG_HOME is ignored, since it would make the file depend on the current
// folder. The expected path is built from HOME, which must be set here because std::string cannot
// be made from a null pointer.
TEST_F(UserLocaleFile, RelativeConfigFolderMeansTheHomeFolder) {
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  EXPECT_EQ(UserLocaleFilePath(), std::string(std::getenv("HOME")) + "/.config/locale.conf");
}

// The last component of the path becomes a folder too, so something exists there that cannot be
// read as text. The environment must then decide as if there were no file.
TEST_F(UserLocaleFile, AFolderInItsPlaceIsNoChoice) {
  std::filesystem::create_directories(LocaleFile());
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(UserTimeLocaleName(), "fr_FR.UTF-8");
}

// What stands at the locale file's path instead of a locale file, and the choice it leaves.
struct TOddFileRow {
  const char* Name;
  // A plain function pointer is enough because the rows' lambdas capture nothing; their auto
  // parameter is deduced as the path.
  void (*Place)(const std::filesystem::path& At);
  // The test sets LANG to fr_FR, so fr_FR.UTF-8 here means the thing was passed over and
  // de_DE.UTF-8 means it was read.
  const char* Expected;
};

// A line that chooses a locale, padded with a comment to exactly Size bytes.
void WriteChoiceOfSize(const std::filesystem::path& At, std::size_t Size) {
  // These are 18 bytes and the closing newline is one more, so a Size of 100 takes 81 padding
  // characters. Size must be at least 19: below that the unsigned subtraction wraps and the string
  // constructor throws.
  const std::string Choice = "LANG=de_DE.UTF-8\n#";
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // the caller reads it.
  std::ofstream(At, std::ios::binary)
      << Choice << std::string(Size - Choice.size() - 1, 'x') << '\n';
}

class OddLocaleFile : public TLocaleEnvironmentTest,
                      public testing::WithParamInterface<TOddFileRow> {};

// The choice is made within two seconds, or the read hangs: then the test fails and leaves the
// reading thread behind, which ends with the test program.
TEST_P(OddLocaleFile, IsNotReadAndHangsNothing) {
  GetParam().Place(LocaleFile());
  setenv("LANG", "fr_FR.UTF-8", 1);
  // The thread can outlive the test, so its lambda holds a share of the promise; a promise on the
  // test's stack would be gone when a late set_value came.
  auto Choice = std::make_shared<std::promise<std::string>>();
  std::future<std::string> Chosen = Choice->get_future();
  // Detached because joining a hung reader would hang the test as well, and destroying a thread
  // that is still joinable ends the program.
  std::thread([Choice] { Choice->set_value(UserTimeLocaleName()); }).detach();
  // This has to be an ASSERT: after a timeout, the get() below would block for as long as the
  // reader does.
  ASSERT_EQ(Chosen.wait_for(std::chrono::seconds(2)), std::future_status::ready)
      << "reading the locale file hangs";
  EXPECT_EQ(Chosen.get(), GetParam().Expected);
}

// Opening a FIFO for reading normally blocks until a writer comes, and the two devices never reach
// an end of file. The cap itself is still allowed: a file of LocaleFileMaxBytes is read, while one
// byte more discards the whole file, even though its first line holds a valid choice.
INSTANTIATE_TEST_SUITE_P(
    InPlaceOfTheFile, OddLocaleFile,
    testing::Values(
        TOddFileRow{"Fifo", [](const auto& At) { ASSERT_EQ(mkfifo(At.c_str(), 0600), 0); },
                    "fr_FR.UTF-8"},
        TOddFileRow{"SymlinkToDevZero",
                    [](const auto& At) { std::filesystem::create_symlink("/dev/zero", At); },
                    "fr_FR.UTF-8"},
        TOddFileRow{"SymlinkToDevUrandom",
                    [](const auto& At) { std::filesystem::create_symlink("/dev/urandom", At); },
                    "fr_FR.UTF-8"},
        TOddFileRow{"OneByteAboveTheCap",
                    [](const auto& At) { WriteChoiceOfSize(At, LocaleFileMaxBytes + 1); },
                    "fr_FR.UTF-8"},
        TOddFileRow{"AtTheCapIsRead",
                    [](const auto& At) { WriteChoiceOfSize(At, LocaleFileMaxBytes); },
                    "de_DE.UTF-8"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

struct TUnreadableRow {
  const char* Name;
  std::string Locale;
};

class NoRegionalSettings : public testing::TestWithParam<TUnreadableRow> {};

TEST_P(NoRegionalSettings, GiveNoItems) {
  EXPECT_FALSE(ReadLocaleItems(GetParam().Locale));
}

// Both the plain C names and names the system cannot load must give an empty result, so a caller
// has one case to handle for having no regional settings.
INSTANTIATE_TEST_SUITE_P(Locales, NoRegionalSettings,
                         testing::Values(TUnreadableRow{"C", "C"}, TUnreadableRow{"Posix", "POSIX"},
                                         TUnreadableRow{"CUtf8", "C.UTF-8"},
                                         TUnreadableRow{"NotInstalled", "xx_XX.UTF-8"},
                                         TUnreadableRow{"Garbage", "de_DE.UTF-8/../../etc"},
                                         TUnreadableRow{"Empty", ""}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The items of a locale whose codeset is not UTF-8 arrive converted.
TEST(ReadLocaleItems, ConvertsFromTheLocaleCodeset) {
  // The locale must be installed on the machine that runs the test; otherwise the ASSERT below
  // stops it before the result is dereferenced.
  const auto Latin1 = ReadLocaleItems("de_DE.ISO-8859-1");
  ASSERT_TRUE(Latin1);
  // Months count from zero, so index 2 is March. Its second letter is the single byte E4 in
  // ISO-8859-1 and becomes the two bytes C3 A4 in UTF-8.
  EXPECT_EQ(Latin1->LongMonthNames[2], "M\xC3\xA4rz");
  EXPECT_EQ(Latin1->DateFormat, "%d.%m.%Y");
  const auto EucJp = ReadLocaleItems("ja_JP.EUC-JP");
  ASSERT_TRUE(EucJp);
  EXPECT_EQ(EucJp->PmString, "\xE5\x8D\x88\xE5\xBE\x8C"); // 午後
  // The name stays as it was asked for, although the texts are now UTF-8.
  EXPECT_EQ(EucJp->Name, "ja_JP.EUC-JP");
}

TEST(ReadLocaleItems, ListsEveryEra) {
  const auto Japanese = ReadLocaleItems("ja_JP.UTF-8");
  ASSERT_TRUE(Japanese);
  // A lower bound, so that a system whose locale data lists more eras passes too.
  ASSERT_GE(Japanese->Eras.size(), 5u);
  // The fields are direction, offset, start, end, name and format. Offset 2 is the era's year at
  // the start date, so 2020 is year 2 and 2021 is year 3.
  EXPECT_EQ(Japanese->Eras.front(),
            "+:2:2020/01/01:+*:\xE4\xBB\xA4\xE5\x92\x8C:%EC%Ey\xE5\xB9\xB4");
  const auto English = ReadLocaleItems("en_US.UTF-8");
  ASSERT_TRUE(English);
  // A locale without eras gives an empty list, not a list with one empty entry.
  EXPECT_TRUE(English->Eras.empty());
}

} // namespace
