// Where the program keeps its files on Windows.
#include "base/Text.h"
#include "platform/ConfigFolder.h"
#include "platform/ProfileLocation.h"
#include "record/EventLog.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

// Checks which folders hold the settings file and the event log, which names are refused, and how
// missing folders are made. Config and State come from the temporary home and stand for the
// roaming and the local application data.
class FoldersTest : public testing::Test, protected TTemporaryHome {};

TEST_F(FoldersTest, SettingsFileIsInTheRoamingApplicationData) {
  EXPECT_EQ(UserConfigFolder(), Config.string());
  EXPECT_EQ(ProfilePath("Kelsbrook.INI"), Config.string() + "\\Kelsbrook.INI");
}

TEST_F(FoldersTest, EventLogIsInTheLocalApplicationData) {
  EXPECT_EQ(EventLogPath(), State.string() + "\\Varnetto\\events.csv");
}

TEST_F(FoldersTest, RelativeVariableGivesTheKnownFolder) {
  SetEnvironment("APPDATA", "relative\\folder");
  const std::string Folder = UserConfigFolder();
  ASSERT_GE(Folder.size(), 3u);
  // An absolute path has a colon and a backslash after its drive letter, whichever drive that is.
  EXPECT_EQ(Folder.substr(1, 2), ":\\");
}

TEST_F(FoldersTest, NamesWithAFolderPartAreRefused) {
  // The colon forms matter too: one is relative to a drive's current folder, the other names a
  // stream within a file.
  for (const char* Name : {"", ".", "..", "a\\Kelsbrook.INI", "a/Kelsbrook.INI", "C:Kelsbrook.INI",
                           "Kelsbrook.INI:stream"})
    EXPECT_FALSE(ProfilePath(Name)) << Name;
}

TEST_F(FoldersTest, EarlierInstallationsPlacesAreTheVirtualStoreThenTheWindowsFolder) {
  const std::vector<std::string> Paths = EarlierProfilePaths("Kelsbrook.INI");
  ASSERT_EQ(Paths.size(), 2u);
  EXPECT_EQ(Paths[0].rfind(State.string() + "\\VirtualStore\\", 0), 0u) << Paths[0];
  // The drive letter is cut off because Windows may be installed on any drive.
  EXPECT_TRUE(EqualsNoCase(Paths[1].substr(1), ":\\Windows\\Kelsbrook.INI")) << Paths[1];
}

TEST_F(FoldersTest, PrivateFolderIsMadeWithTheFoldersAboveIt) {
  const std::string Deep = (Root / "a" / "b" / "c").string();
  EXPECT_TRUE(MakePrivateFolder(Deep));
  EXPECT_TRUE(std::filesystem::is_directory(Deep));
  // A folder that already exists counts as success, so callers need not check first.
  EXPECT_TRUE(MakePrivateFolder(Deep));
}

} // namespace
