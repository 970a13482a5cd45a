// The settings file on Windows: the write step's faults leave the file as it was and raise the
// program's message; an earlier installation's file is read while %APPDATA% has none, and its
// lines are kept by the first write.
#include "base/Exception.h"
#include "platform/ProfileLocation.h"
#include "settings/FormSettings.h"
#include "settings/PrivateProfile.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Binary mode keeps each \r\n as two characters, so the comparisons see the real line endings. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& File, const std::string& Bytes) {
  std::filesystem::create_directories(File.parent_path());
  // The stream is a temporary and closes at the end of this statement, so the bytes are on file
  // and no handle is left open when the code under test runs.
  std::ofstream(File, std::ios::binary | std::ios::trunc) << Bytes;
}

class SettingsFileTest : public testing::Test, protected TTemporaryHome {
protected:
  std::filesystem::path SettingsFile() const { return Config / "Kelsbrook.INI"; }
  // The first of the earlier places is the one these tests fill; the write step is expected to
  // leave it alone.
  std::filesystem::path VirtualStoreFile() const {
    return EarlierProfilePaths("Kelsbrook.INI").front();
  }
  static constexpr const char* Original = "[Form]\r\nLeft=1\r\nTop=2\r\nAlways on Top=0\r\n";

  // The write step fails with the program's message, and leaves the file as it was.
  void ExpectRefusedWrite() {
    try {
      // These values differ from those in Original, so a write that did get through would also
      // show in the caller's byte comparison. The failure below is not fatal, which lets that
      // comparison run. An exception of another type is not caught and fails the test by itself.
      WriteFormPlacement({10, 20, true});
      ADD_FAILURE() << "the write step went through";
    } catch (const EIniFileException& Error) {
      EXPECT_EQ(Error.Message(), "Unable to write to Kelsbrook.INI");
    }
  }
};

TEST_F(SettingsFileTest, WriteKeepsTheFilesOtherBytesAndItsLineEndings) {
  // Left is there and is replaced where it stands. Top and Always on Top are missing, so they are
  // added after it, before the blank line that ends the section; the comment line and [Other] keep
  // their bytes.
  WriteBytes(SettingsFile(), "; mine\r\n[Form]\r\nLeft=1\r\n\r\n[Other]\r\nx=y\r\n");
  WriteFormPlacement({-5, 7, false});
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "; mine\r\n[Form]\r\nLeft=-5\r\nTop=7\r\nAlways on Top=0\r\n\r\n[Other]\r\nx=y\r\n");
}

TEST_F(SettingsFileTest, ReadOnlyFileIsRefusedAndKept) {
  WriteBytes(SettingsFile(), Original);
  SetFileAttributesW(SettingsFile().c_str(), FILE_ATTRIBUTE_READONLY);
  ExpectRefusedWrite();
  EXPECT_EQ(ReadBytes(SettingsFile()), Original);
  // Lifting the attribute and writing the same values again shows that it alone caused the
  // refusal, and that a refused write does not stop a later one.
  SetFileAttributesW(SettingsFile().c_str(), FILE_ATTRIBUTE_NORMAL);
  WriteFormPlacement({10, 20, true});
  EXPECT_EQ(ReadFormPlacement().Left, 10);
}

TEST_F(SettingsFileTest, FileHeldOpenWithoutSharingIsRefusedAndKept) {
  WriteBytes(SettingsFile(), Original);
  // A share mode of 0 makes Windows refuse each further open of the file, for reading, writing or
  // deleting, until this handle is closed.
  const HANDLE Held = CreateFileW(SettingsFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(Held, INVALID_HANDLE_VALUE);
  ExpectRefusedWrite();
  // The handle must go first: while it is held, ReadBytes could not open the file either and would
  // return an empty string.
  CloseHandle(Held);
  EXPECT_EQ(ReadBytes(SettingsFile()), Original);
  // One entry means the settings file alone, so the failed write has cleaned up after itself.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Config), {}), 1)
      << "the temporary file is left behind";
}

TEST_F(SettingsFileTest, FolderAtTheFilesPlaceIsRefused) {
  std::filesystem::create_directories(SettingsFile());
  ExpectRefusedWrite();
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFile()));
  // Reading does not throw when a folder has the file's name; Left comes back as the default, 500.
  EXPECT_EQ(ReadFormPlacement().Left, 500);
}

TEST_F(SettingsFileTest, ConfigFolderThatIsAFileIsRefused) {
  const std::filesystem::path NotAFolder = Root / "file";
  WriteBytes(NotAFolder, "x");
  // Set before the write, so that the settings folder would have to be made beneath a plain file,
  // which no file system allows.
  SetEnvironment("APPDATA", NotAFolder.string());
  ExpectRefusedWrite();
  EXPECT_EQ(ReadBytes(NotAFolder), "x");
}

TEST_F(SettingsFileTest, EarlierInstallationsFileIsReadWhileThereIsNone) {
  // The three values are read back one by one, and the negative Left shows that the sign survives.
  // The [Mine] section is foreign to the program and must not disturb the reading.
  WriteBytes(VirtualStoreFile(),
             "[Form]\r\nLeft=-300\r\nTop=42\r\nAlways on Top=0\r\n[Mine]\r\nk=v\r\n");
  const TFormPlacement Read = ReadFormPlacement();
  EXPECT_EQ(Read.Left, -300);
  EXPECT_EQ(Read.Top, 42);
  EXPECT_FALSE(Read.AlwaysOnTop);
  EXPECT_FALSE(std::filesystem::exists(SettingsFile())) << "reading made a file";
}

TEST_F(SettingsFileTest, FirstWriteStartsFromTheEarlierFileAndLeavesItAlone) {
  const std::string Earlier =
      "[Form]\r\nLeft=-300\r\nTop=42\r\nAlways on Top=0\r\n[Mine]\r\nk=v\r\n";
  WriteBytes(VirtualStoreFile(), Earlier);
  WriteFormPlacement({1, 2, true});
  // The new file is the earlier one with three values replaced: -300 becomes 1, 42 becomes 2 and 0
  // becomes 1, while [Mine] is carried over unchanged.
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "[Form]\r\nLeft=1\r\nTop=2\r\nAlways on Top=1\r\n[Mine]\r\nk=v\r\n");
  EXPECT_EQ(ReadBytes(VirtualStoreFile()), Earlier);
  // From now on the file in %APPDATA% is the one read.
  WriteBytes(VirtualStoreFile(), "[Form]\r\nLeft=77\r\n");
  // The earlier file now says 77 and the current one 1, so the answer tells which of them was
  // read.
  EXPECT_EQ(ReadFormPlacement().Left, 1);
}

TEST_F(SettingsFileTest, StaleTemporaryFilesAreRemovedYoungOnesKept) {
  WriteBytes(SettingsFile(), Original);
  const std::filesystem::path Stale = Config / ".Kelsbrook.INI.varnetto-AAAAAA";
  const std::filesystem::path Young = Config / ".Kelsbrook.INI.varnetto-BBBBBB";
  WriteBytes(Stale, "old");
  WriteBytes(Young, "new");
  // The time is taken from the file system's own clock, as file times cannot be compared with
  // another clock's directly. One minute back counts as stale, while the other file, written a
  // moment ago, may belong to a write still under way.
  std::filesystem::last_write_time(Stale, std::filesystem::file_time_type::clock::now() -
                                              std::chrono::minutes(1));
  WriteFormPlacement({3, 4, true});
  EXPECT_FALSE(std::filesystem::exists(Stale));
  EXPECT_TRUE(std::filesystem::exists(Young));
}

} // namespace
