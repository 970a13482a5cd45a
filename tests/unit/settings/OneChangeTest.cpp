// One change of the settings file: several keys in one replacement or none, serialised between
// processes by a lock outside the configuration folder, the file's mode and owner kept, and the
// leftovers of killed writers cleared without touching a write in flight or a user's own files.
#include "platform/FileReplace.h"
#include "platform/WriteLock.h"
#include "settings/PrivateProfile.h"
#include "tests/support/FakeSteadyClock.h"
#include "tests/support/SkipOrFailInCi.h"

#include "SettingsFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr uid_t NobodyId = 65534;

class OneChangeTest : public TSettingsFolderTest {
protected:
  void SetUp() override {
    fs::create_directory(Runtime);
    setenv("XDG_RUNTIME_DIR", Runtime.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(Runtime); }

  static bool Write(const std::vector<TProfileEntry>& Entries) {
    return WritePrivateProfileStrings(Entries, "Kelsbrook.INI");
  }

  // XDG_RUNTIME_DIR, where the lock files go: beside the temporary home, not in it.
  const fs::path Runtime = Root.parent_path() / (Root.filename().string() + "-run");

private:
  TSavedEnvironment FRuntimeVariable{"XDG_RUNTIME_DIR"};
};

struct stat StatOf(const fs::path& Path) {
  struct stat Info {};
  EXPECT_EQ(stat(Path.c_str(), &Info), 0) << Path;
  return Info;
}

std::set<std::string> Names(const fs::path& Folder) {
  std::set<std::string> Result;
  for (const auto& Entry : fs::directory_iterator(Folder))
    Result.insert(Entry.path().filename().string());
  return Result;
}

// Runs Body in a child process; returns its pid. The child ends with _exit(0) after Body.
template <class TBody> pid_t InChild(TBody Body) {
  const pid_t Child = fork();
  if (Child == 0) {
    Body();
    _exit(0);
  }
  return Child;
}

bool EndedCleanly(pid_t Child) {
  int Status = 0;
  return waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

TEST_F(OneChangeTest, KeysOfSeveralSectionsGoInOneReplacement) {
  WriteBytes(SettingsFile(), "; mine\n[Form]\nLeft=1\n");
  const fs::path SecondName = Root / "second-name";
  fs::create_hard_link(SettingsFile(), SecondName);
  ASSERT_TRUE(Write({{"Form", "Left", "10"}, {"Form", "Top", "20"}, {"Options", "Beep", "1"}}));
  EXPECT_EQ(ReadBytes(SettingsFile()), "; mine\n[Form]\nLeft=10\nTop=20\n\n[Options]\nBeep=1\n");
  EXPECT_EQ(ReadBytes(SecondName), "; mine\n[Form]\nLeft=1\n") << "changed in place";
  EXPECT_EQ(Names(Config), std::set<std::string>{"Kelsbrook.INI"});
}

TEST_F(OneChangeTest, ARefusedKeyWritesNoneOfTheChange) {
  const std::string Old = "[Form]\nLeft=1\nTop=2\n";
  WriteBytes(SettingsFile(), Old);
  EXPECT_FALSE(Write({{"Form", "Left", "10"}, {"Form", "Top", "20"}, {"Form", "Bad", "a\nb"}}));
  EXPECT_EQ(ReadBytes(SettingsFile()), Old);
}

TEST_F(OneChangeTest, RefusedChangeOfAMissingFileCreatesNothing) {
  EXPECT_FALSE(Write({{"Form", "Left", "10"}, {"Form", "", "20"}}));
  EXPECT_TRUE(fs::is_empty(Config));
}

TEST_F(OneChangeTest, ReadOnlyFileOfAnotherOwnerKeepsModeAndOwnerWhenRootWrites) {
  if (geteuid() != 0)
    VARNETTO_SKIP_OR_FAIL_IN_CI("only root may write a read-only file and keep another owner");
  for (const mode_t Mode : {0444u, 0400u, 0640u, 0604u}) {
    SCOPED_TRACE(Mode);
    WriteBytes(SettingsFile(), "[Form]\nLeft=5\n");
    ASSERT_EQ(chown(SettingsFile().c_str(), NobodyId, NobodyId), 0);
    ASSERT_EQ(chmod(SettingsFile().c_str(), Mode), 0);
    ASSERT_TRUE(Write({{"Form", "Left", "6"}}));
    EXPECT_EQ(ReadBytes(SettingsFile()), "[Form]\nLeft=6\n");
    const struct stat After = StatOf(SettingsFile());
    EXPECT_EQ(After.st_mode & 07777, Mode);
    EXPECT_EQ(After.st_uid, NobodyId);
    EXPECT_EQ(After.st_gid, NobodyId);
  }
}

TEST_F(OneChangeTest, NewFileGetsTheUsualModeLessTheUmask) {
  const mode_t Old = umask(027);
  const bool Written = Write({{"Form", "Left", "6"}});
  umask(Old);
  ASSERT_TRUE(Written);
  EXPECT_EQ(StatOf(SettingsFile()).st_mode & 07777, 0640u);
}

// What a write finds beside the file, and what it leaves there.
struct TLeftover {
  const char* Name;
  std::chrono::milliseconds Age;
  bool Kept;
};

TEST_F(OneChangeTest, OnlyTheProgramsOwnStaleTemporaryFilesAreRemoved) {
  const TLeftover Leftovers[] = {
      {".Kelsbrook.INI.varnetto-Ab3xYz", 11s, false},             // a killed write's, stale
      {".Kelsbrook.INI.varnetto-Just10", StaleAge + 10ms, false}, // stale a moment ago
      {".Kelsbrook.INI.varnetto-Under9", StaleAge - 1s, true},
      {".Kelsbrook.INI.varnetto-Old999", 3600s, false}, // older still
      {".Kelsbrook.INI.varnetto-Young1", 5s, true},     // another copy's write in flight
      {".Kelsbrook.INI.varnetto-Now123", 0s, true},
      {"Kelsbrook.INI.backup", 3600s, true}, // the user's own
      {"Kelsbrook.INI.Ab3xYz", 3600s, true}, // not our name: could be anyone's
      {".Kelsbrook.INI.varnetto-TooLong7", 3600s, true},
      {".Other.INI.varnetto-Ab3xYz", 3600s, true}, // of another file
  };
  WriteBytes(SettingsFile(), "[Form]\nLeft=5\n");
  std::set<std::string> Expected{"Kelsbrook.INI"};
  const auto Now = fs::file_time_type::clock::now();
  for (const TLeftover& Leftover : Leftovers) {
    WriteBytes(Config / Leftover.Name, "[Form]\nLeft=");
    fs::last_write_time(Config / Leftover.Name, Now - Leftover.Age);
    if (Leftover.Kept)
      Expected.insert(Leftover.Name);
  }
  ASSERT_TRUE(Write({{"Form", "Left", "6"}}));
  EXPECT_EQ(Names(Config), Expected);
  EXPECT_EQ(ReadBytes(SettingsFile()), "[Form]\nLeft=6\n");
}

TEST_F(OneChangeTest, TheLockFileLivesOutsideTheConfigurationFolder) {
  ASSERT_TRUE(Write({{"Form", "Left", "6"}}));
  const fs::path Lock = TWriteLock::LockFilePath(SettingsFile().string());
  EXPECT_EQ(Lock.parent_path(), Runtime);
  EXPECT_TRUE(fs::is_regular_file(Lock));
  EXPECT_EQ(Names(Config), std::set<std::string>{"Kelsbrook.INI"});
}

// Writers in several processes at once, each setting keys of its own many times: without the
// lock one's replacement overwrites what another wrote after reading.
TEST_F(OneChangeTest, WritersInSeveralProcessesLoseNoChange) {
  constexpr int Writers = 4;
  constexpr int Rounds = 30;
  std::vector<pid_t> Children;
  for (int Writer = 0; Writer < Writers; ++Writer)
    Children.push_back(InChild([Writer] {
      const std::string Key = "Writer" + std::to_string(Writer);
      for (int Round = 1; Round <= Rounds; ++Round)
        if (!WritePrivateProfileStrings(
                std::vector<TProfileEntry>{{"Form", Key + "A", std::to_string(Round)},
                                           {"Form", Key + "B", std::to_string(Round)}},
                "Kelsbrook.INI"))
          _exit(1);
    }));
  for (const pid_t Child : Children)
    EXPECT_TRUE(EndedCleanly(Child));
  for (int Writer = 0; Writer < Writers; ++Writer)
    for (const char* Suffix : {"A", "B"}) {
      const std::string Key = "Writer" + std::to_string(Writer) + Suffix;
      EXPECT_EQ(GetPrivateProfileString("Form", Key, "lost", "Kelsbrook.INI"),
                std::to_string(Rounds))
          << Key;
    }
}

// A child process that takes the lock of the settings file at Path, says whether it got it, then
// runs Hold with the lock still held. Returns the child once it has the lock, -1 when it got none.
template <class THold> pid_t LockHolder(const std::string& Path, THold Hold) {
  int Ready[2];
  if (pipe(Ready) != 0)
    return -1;
  const pid_t Holder = InChild([&] {
    const TWriteLock Lock(Path);
    const char Byte = Lock.Held() ? 1 : 0;
    if (write(Ready[1], &Byte, 1) != 1)
      _exit(1);
    Hold();
  });
  char Byte = 0;
  const bool Held = read(Ready[0], &Byte, 1) == 1 && Byte == 1;
  close(Ready[0]);
  close(Ready[1]);
  if (Held)
    return Holder;
  kill(Holder, SIGKILL);
  waitpid(Holder, nullptr, 0);
  return -1;
}

// A process that holds the lock a little while: the write waits for it, then reads what that
// process wrote, and keeps it. The holder writes and lets go once the write waits for the lock.
TEST_F(OneChangeTest, AWriteWaitsForTheLocksHolder) {
  int Go[2];
  ASSERT_EQ(pipe(Go), 0);
  const pid_t Holder = LockHolder(SettingsFile().string(), [this, &Go] {
    char Byte = 0;
    if (read(Go[0], &Byte, 1) != 1)
      _exit(1);
    WriteBytes(SettingsFile(), "[Form]\nHolder=1\n");
  });
  close(Go[0]);
  ASSERT_GT(Holder, 0) << "the holder got the lock";
  TFakeSteadyClock Clock;
  auto Wrote = std::async(std::launch::async, [] { return Write({{"Form", "Writer", "1"}}); });
  ASSERT_TRUE(Clock.WaitForWaiters(1)) << "the write waits for the lock";
  ASSERT_EQ(write(Go[1], "g", 1), 1);
  close(Go[1]);
  EXPECT_TRUE(EndedCleanly(Holder));
  ASSERT_TRUE(Clock.WaitForWaiters(1));
  Clock.Advance(TWriteLock::Poll);
  EXPECT_TRUE(Wrote.get());
  EXPECT_EQ(ReadBytes(SettingsFile()), "[Form]\nHolder=1\nWriter=1\n");
}

// The lock is a courtesy: a holder that never lets go, or no folder for the lock file, delays a
// write by a second at most and never fails it.
TEST_F(OneChangeTest, AWriteGoesAheadWhenTheLockCannotBeHad) {
  const pid_t Holder = LockHolder(SettingsFile().string(), [] { pause(); });
  ASSERT_GT(Holder, 0) << "the holder got the lock";
  {
    TFakeSteadyClock Clock;
    auto Wrote = std::async(std::launch::async, [] { return Write({{"Form", "Left", "1"}}); });
    ASSERT_TRUE(Clock.WaitForWaiters(1)) << "the write waits for the lock";
    Clock.Advance(TWriteLock::Wait - TWriteLock::Poll);
    ASSERT_TRUE(Clock.WaitForWaiters(1)) << "the write waits on within the second";
    Clock.Advance(TWriteLock::Poll);
    EXPECT_TRUE(Wrote.get());
  }
  kill(Holder, SIGKILL);
  waitpid(Holder, nullptr, 0);

  setenv("XDG_RUNTIME_DIR", (Root / "no-such-folder").c_str(), 1);
  EXPECT_TRUE(Write({{"Form", "Left", "2"}}));
  EXPECT_EQ(ReadBytes(SettingsFile()), "[Form]\nLeft=2\n");
}

} // namespace
