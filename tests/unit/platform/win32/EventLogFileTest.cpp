// The event log's file on Windows, and the seams the toolkit's window procedure calls.
#include "platform/RegularFile.h"
#include "platform/SessionEnd.h"
#include "platform/SettingsWatch.h"
#include "platform/win32/FileIo.h"
#include "record/EventLog.h"
#include "record/EventLogArchive.h"
#include "tests/support/FakeEventLoop.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Runs the event log against real files and checks them byte by byte, then checks that system
// notices reach their watches. AppendWholeLines writes the header and lines directly, TEventLog
// does so through a writer thread, and ArchiveFile moves the log aside under a stamped name. Files
// are read in binary mode because text mode would hide the carriage returns that the tests
// compare. The last test joins both halves: a session-end notice appends a line, which must be in
// the file once Announce returns.
std::string ReadBytes(const std::filesystem::path& File) {
  std::ifstream In(File, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// A fixed stamp makes the archive names predictable and puts two archives into the same second.
const TArchiveStamp Stamp = [] { return std::string("2024-01-05-130509"); };

// The base supplies State, the folder that the log's path lies under.
class EventLogFileTest : public testing::Test, protected TTemporaryHome {};

TEST_F(EventLogFileTest, NewLogGetsItsHeaderThenWholeLines) {
  EXPECT_EQ(AppendWholeLines(EventLogPath(), "a,b", "1,2\r\n", Stamp), "");
  EXPECT_EQ(AppendWholeLines(EventLogPath(), "a,b", "3,4\r\n", Stamp), "");
  EXPECT_EQ(ReadBytes(EventLogPath()), "a,b\r\n1,2\r\n3,4\r\n");
}

// What the file held stays byte for byte: a line without its ending gets one, a log of another
// header is moved aside whole.
TEST_F(EventLogFileTest, NoByteOfTheLogIsCutOrChanged) {
  const std::filesystem::path Log = EventLogPath();
  std::filesystem::create_directories(Log.parent_path());
  // The last line is torn: it has an open quote and no line ending. The append must complete it
  // with CR LF and leave the quote as it is.
  std::ofstream(Log, std::ios::binary) << "a,b\r\n1,2\r\n\"torn";
  EXPECT_EQ(AppendWholeLines(Log.string(), "a,b", "3,4\r\n", Stamp), "");
  EXPECT_EQ(ReadBytes(Log), "a,b\r\n1,2\r\n\"torn\r\n3,4\r\n");
  // The text ends in a lone CR, so just the LF is missing; adding a full CR LF would leave two
  // carriage returns.
  std::ofstream(Log, std::ios::binary | std::ios::app) << "a note\r";
  EXPECT_EQ(AppendWholeLines(Log.string(), "a,b", "7,8\r\n", Stamp), "");
  EXPECT_EQ(ReadBytes(Log), "a,b\r\n1,2\r\n\"torn\r\n3,4\r\na note\r\n7,8\r\n");

  // Opening without the append flag empties the log first. Its header is now "a", which differs
  // from "a,b", so the next append archives it and starts a new log.
  std::ofstream(Log, std::ios::binary) << "a\r\n1\r\n";
  EXPECT_EQ(AppendWholeLines(Log.string(), "a,b", "9,9\r\n", Stamp), "");
  EXPECT_EQ(ReadBytes(Log), "a,b\r\n9,9\r\n");
  EXPECT_EQ(ReadBytes(Log.parent_path() / "events-2024-01-05-130509.csv"), "a\r\n1\r\n");
}

// The log is refused unless it is a file of the user's own; the files the program makes are.
TEST_F(EventLogFileTest, AFolderAtTheLogsPlaceIsRefusedAndOwnFilesAreTaken) {
  ASSERT_EQ(AppendWholeLines(EventLogPath(), "a,b", "1,2\r\n", Stamp), "");
  const THandle File(CreateFileW(std::filesystem::path(EventLogPath()).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(File.Valid());
  EXPECT_TRUE(IsOwnRegularFile(File.Get()));
  // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS; without it the handle would
  // be invalid and the refusal below would go untested.
  const THandle Folder(CreateFileW(std::filesystem::path(EventLogPath()).parent_path().c_str(),
                                   GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  ASSERT_TRUE(Folder.Valid());
  EXPECT_FALSE(IsOwnRegularFile(Folder.Get()));
}

TEST_F(EventLogFileTest, LogReadableAndMovableWhileAnotherHoldsItOpen) {
  ASSERT_EQ(AppendWholeLines(EventLogPath(), "a,b", "1,2\r\n", Stamp), "");
  // The reader shares writing so that the append can open the log, and deletion so that the
  // archive can rename it; leaving out either would give a sharing violation.
  const HANDLE Reader = CreateFileW(std::filesystem::path(EventLogPath()).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(Reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(AppendWholeLines(EventLogPath(), "a,b", "3,4\r\n", Stamp), "");
  // The move happens while Reader is still open, so closing the handle any earlier would defeat
  // the test.
  const TArchiveResult Archived = ArchiveFile(EventLogPath(), "2024-01-05-130509");
  CloseHandle(Reader);
  EXPECT_EQ(Archived.Error, "");
  EXPECT_EQ(ReadBytes(Archived.ArchivedPath), "a,b\r\n1,2\r\n3,4\r\n");
  // The log was moved away above, so this call finds nothing to archive.
  EXPECT_EQ(ArchiveFile(EventLogPath(), "2024-01-05-130509").Error, "") << "no log is no error";
}

// The system's refusal to move over a file steps the count on; the earlier archive stays whole.
TEST_F(EventLogFileTest, AnArchiveOfTheSameSecondIsNeverReplaced) {
  std::vector<std::string> Archived;
  // Each pass moves the log away, so the second append starts a new file, and both archives carry
  // the header.
  for (const char* Line : {"1,2\r\n", "3,4\r\n"}) {
    ASSERT_EQ(AppendWholeLines(EventLogPath(), "a,b", Line, Stamp), "");
    const TArchiveResult Result = ArchiveFile(EventLogPath(), "2024-01-05-130509");
    ASSERT_EQ(Result.Error, "");
    Archived.push_back(Result.ArchivedPath);
  }
  EXPECT_EQ(Archived[0], State.string() + "\\Varnetto\\events-2024-01-05-130509.csv");
  // The plain name is taken by the first archive, so the count starts at 2.
  EXPECT_EQ(Archived[1], State.string() + "\\Varnetto\\events-2024-01-05-130509-2.csv");
  EXPECT_EQ(ReadBytes(Archived[0]), "a,b\r\n1,2\r\n");
  EXPECT_EQ(ReadBytes(Archived[1]), "a,b\r\n3,4\r\n");
}

TEST_F(EventLogFileTest, WriterThreadPutsEveryLineOnDisk) {
  {
    TEventLog Log(EventLogPath(), "a,b", Stamp);
    for (int I = 0; I < 50; ++I)
      Log.Append(std::to_string(I) + ",x");
    // The writer works on its own thread, so the count is read only after the queue has settled.
    // It leaves out the header: 50 appends give 50.
    EXPECT_TRUE(Log.WaitUntilSettled(std::chrono::seconds(10)));
    EXPECT_EQ(Log.LinesWritten(), 50u);
  }
  const std::optional<TFileText> Text = ReadRegularFile(EventLogPath(), NoSizeLimit);
  ASSERT_TRUE(Text && Text->Exists);
  // The last line is six bytes with its ending, so finding it at size minus 6 proves that nothing
  // follows it.
  EXPECT_EQ(Text->Bytes.rfind("49,x\r\n"), Text->Bytes.size() - 6);
}

TEST_F(EventLogFileTest, LogFolderThatIsAFileGivesTheSystemsReason) {
  std::filesystem::create_directories(State);
  // A plain file takes the name that the log's folder needs, so the folder cannot be made and the
  // append must return a message.
  std::ofstream(State / "Varnetto") << "x";
  EXPECT_NE(AppendWholeLines(EventLogPath(), "a,b", "1,2\r\n", Stamp), "");
}

TEST(ToolkitSeams, SettingsChangeReachesTheLiveWatchOnly) {
  TFakeEventLoop Loop;
  int Changes = 0;
  {
    // The watch lives only to the end of this block. Of the four notices, the session end is of
    // the wrong kind and the last comes too late, which leaves two.
    const TSettingsChangeWatch Watch([&] { ++Changes; });
    Loop.Announce(TSystemNotice::SettingsChanged);
    Loop.Announce(TSystemNotice::SessionEnding);
    Loop.Announce(TSystemNotice::SettingsChanged);
  }
  Loop.Announce(TSystemNotice::SettingsChanged);
  EXPECT_EQ(Changes, 2);
}

TEST(ToolkitSeams, SessionEndReachesTheLiveWatchOnly) {
  TFakeEventLoop Loop;
  int Ends = 0;
  {
    // As with settings, the scope ends the watch: the other kind of notice and the one after the
    // block leave the count at 1.
    const TSessionEndWatch Watch([&] { ++Ends; });
    Loop.Announce(TSystemNotice::SettingsChanged);
    Loop.Announce(TSystemNotice::SessionEnding);
  }
  Loop.Announce(TSystemNotice::SessionEnding);
  EXPECT_EQ(Ends, 1);
}

// Windows may end the process as soon as WM_ENDSESSION is answered: a line the end hands to the
// log is on disk when the announcement returns.
TEST_F(EventLogFileTest, SessionEndPutsTheLogOnDiskBeforeTheAnnouncementReturns) {
  // Declared first so that it is destroyed last: the finish callback and the watch both hold
  // references to it.
  TEventLog Log(EventLogPath(), "a,b", Stamp);
  struct TFinish {
    explicit TFinish(TEventLog& Log) {
      SetSessionEndFinish([&Log] { Log.WaitUntilSettled(std::chrono::seconds(10)); });
    }
    // Clears the callback even when an ASSERT leaves the test early; otherwise it would keep a
    // reference to a destroyed log.
    ~TFinish() { SetSessionEndFinish(nullptr); }
  } Finish(Log);
  TFakeEventLoop Loop;
  // The watch only queues the line and does not wait. The finish has to run after it, since a wait
  // made earlier would not cover this line.
  const TSessionEndWatch Watch([&Log] { Log.Append("1,ended"); });
  Loop.Announce(TSystemNotice::SessionEnding);
  // Read straight after Announce, with no wait here, so a line still in the queue would fail the
  // test.
  const std::optional<TFileText> Text = ReadRegularFile(EventLogPath(), NoSizeLimit);
  ASSERT_TRUE(Text && Text->Exists);
  EXPECT_EQ(Text->Bytes, "a,b\r\n1,ended\r\n");
}

} // namespace
