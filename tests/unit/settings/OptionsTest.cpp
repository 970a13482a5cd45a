// The options in section "Options": read by the rules of every key, each falling back on its
// default, and written with the placement in one change only when there are options to write.
#include "settings/FormSettings.h"

#include "SettingsFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class OptionsTest : public TSettingsFolderTest {};

TEST_F(OptionsTest, NoFileMeansLocalTimeAndCreatesNothing) {
  EXPECT_FALSE(ReadOptions().UniversalTime);
  EXPECT_TRUE(std::filesystem::is_empty(Config));
}

struct TOptionReadRow {
  const char* Name;
  const char* Text;
  bool UniversalTime;
};

class OptionReadTable : public OptionsTest, public testing::WithParamInterface<TOptionReadRow> {};

TEST_P(OptionReadTable, UniversalTime) {
  WriteBytes(SettingsFile(), GetParam().Text);
  EXPECT_EQ(ReadOptions().UniversalTime, GetParam().UniversalTime);
}

INSTANTIATE_TEST_SUITE_P(
    Values, OptionReadTable,
    testing::Values(TOptionReadRow{"One", "[Options]\nUniversal Time=1\n", true},
                    TOptionReadRow{"Zero", "[Options]\nUniversal Time=0\n", false},
                    TOptionReadRow{"HexOne", "[Options]\nUniversal Time=$1\n", true},
                    TOptionReadRow{"MinusOne", "[Options]\nUniversal Time=-1\n", true},
                    TOptionReadRow{"WordIsTheDefault", "[Options]\nUniversal Time=yes\n", false},
                    TOptionReadRow{"EmptyIsTheDefault", "[Options]\nUniversal Time=\n", false},
                    TOptionReadRow{"LetterCaseOfNames", "[OPTIONS]\nuniversal time=1\n", true},
                    TOptionReadRow{"KeyOfAnotherSection", "[Form]\nUniversal Time=1\n", false},
                    TOptionReadRow{
                        "BesideTheForm",
                        "[Form]\nLeft=1\nTop=2\nAlways on Top=0\n[Options]\nUniversal Time=1\n",
                        true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(OptionsTest, WrittenWithThePlacementOnlyWhenGiven) {
  WriteFormPlacement({1, 2, true});
  EXPECT_EQ(ReadBytes(SettingsFile()), "[Form]\nLeft=1\nTop=2\nAlways on Top=1\n");
  WriteFormPlacement({3, 4, false}, TOptions{.UniversalTime = true});
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "[Form]\nLeft=3\nTop=4\nAlways on Top=0\n\n[Options]\nUniversal Time=1\n");
  EXPECT_TRUE(ReadOptions().UniversalTime);
  WriteFormPlacement({5, 6, true});
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "[Form]\nLeft=5\nTop=6\nAlways on Top=1\n\n[Options]\nUniversal Time=1\n");
}

} // namespace
