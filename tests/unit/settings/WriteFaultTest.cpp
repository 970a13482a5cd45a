// The write step when the settings file cannot be written: it raises the one message, leaves the
// old file as it was, and succeeds on the next try once the cause is gone.
//
// Root ignores file modes, so when the tests run as root the read-only cases run the write step in
// a child process that has dropped to the user "nobody" (uid and gid 65534), and the full-disk
// case mounts a small tmpfs in a mount namespace of the test's own.
#include "base/Exception.h"
#include "settings/FormSettings.h"

#include "SettingsFolder.h"
#include "tests/support/SkipOrFailInCi.h"
#include "tests/unit/SmallTmpfs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uid_t NobodyId = 65534;
constexpr const char* WriteError = "Unable to write to Kelsbrook.INI";
const std::string OldText = "; mine\n[Form]\nLeft=1\nTop=2\nAlways on Top=1\n[Other]\nx=y\n";
constexpr TFormPlacement NewPlacement{10, 20, false};

// The write step's outcome: empty on success, else the error's message (or what went wrong).
std::string WriteStep() {
  try {
    WriteFormPlacement(NewPlacement);
    return {};
  } catch (const EIniFileException& Error) {
    return Error.what();
  } catch (const std::exception& Error) {
    return std::string("unexpected error: ") + Error.what();
  }
}

// Runs the write step as a user whom file modes bind: in this process unless it is root, else in
// a child that drops to nobody first.
std::string WriteStepUnprivileged() {
  if (geteuid() != 0)
    return WriteStep();
  int Pipe[2];
  if (pipe(Pipe) != 0)
    return "pipe failed";
  const pid_t Child = fork();
  if (Child == 0) {
    close(Pipe[0]);
    const bool Dropped = setgroups(0, nullptr) == 0 &&
                         setresgid(NobodyId, NobodyId, NobodyId) == 0 &&
                         setresuid(NobodyId, NobodyId, NobodyId) == 0 && geteuid() == NobodyId;
    const std::string Outcome = Dropped ? WriteStep() : "cannot drop to nobody";
    const bool Sent = write(Pipe[1], Outcome.data(), Outcome.size()) == ssize_t(Outcome.size());
    _exit(Sent ? 0 : 1);
  }
  close(Pipe[1]);
  std::string Outcome;
  char Buffer[256];
  for (ssize_t Count; (Count = read(Pipe[0], Buffer, sizeof Buffer)) != 0;)
    if (Count > 0)
      Outcome.append(Buffer, std::size_t(Count));
    else if (errno != EINTR)
      break;
  close(Pipe[0]);
  int Status = 0;
  if (Child < 0 || waitpid(Child, &Status, 0) != Child || !WIFEXITED(Status) ||
      WEXITSTATUS(Status) != 0)
    return "the unprivileged child failed: " + Outcome;
  return Outcome;
}

// The settings file as it stands: its bytes, or what else is there.
std::string Snapshot(const fs::path& File) {
  if (fs::is_directory(File))
    return "a folder holding " + std::to_string(std::distance(fs::directory_iterator(File), {}));
  return fs::exists(File) ? ReadBytes(File) : "nothing";
}

class WriteFaultTest : public TSettingsFolderTest {
protected:
  // Hands the test's folders to nobody, so that only the modes under test stand in the way.
  void GiveToNobody() const {
    if (geteuid() != 0)
      return;
    ASSERT_EQ(lchown(Root.c_str(), NobodyId, NobodyId), 0);
    for (const auto& Entry : fs::recursive_directory_iterator(Root))
      ASSERT_EQ(lchown(Entry.path().c_str(), NobodyId, NobodyId), 0) << Entry.path();
  }

  template <typename TStep, typename TRemoveCause>
  void ExpectFailsUntilCauseIsGone(TStep Step, TRemoveCause RemoveCause) const {
    const std::string Before = Snapshot(SettingsFile());
    EXPECT_EQ(Step(), WriteError);
    EXPECT_EQ(Snapshot(SettingsFile()), Before);
    RemoveCause();
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(ReadFormPlacement(), NewPlacement);
  }
};

TEST_F(WriteFaultTest, ReadOnlyFile) {
  WriteBytes(SettingsFile(), OldText);
  ASSERT_EQ(chmod(SettingsFile().c_str(), 0444), 0);
  GiveToNobody();
  ExpectFailsUntilCauseIsGone(WriteStepUnprivileged,
                              [&] { ASSERT_EQ(chmod(SettingsFile().c_str(), 0644), 0); });
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "; mine\n[Form]\nLeft=10\nTop=20\nAlways on Top=0\n[Other]\nx=y\n");
}

TEST_F(WriteFaultTest, ReadOnlyFolder) {
  WriteBytes(SettingsFile(), OldText);
  ASSERT_EQ(chmod(Config.c_str(), 0555), 0);
  GiveToNobody();
  ExpectFailsUntilCauseIsGone(WriteStepUnprivileged,
                              [&] { ASSERT_EQ(chmod(Config.c_str(), 0755), 0); });
}

TEST_F(WriteFaultTest, FolderCannotBeCreated) {
  ASSERT_EQ(chmod(Root.c_str(), 0555), 0);
  SetConfigHome((Root / "new" / "config").string());
  GiveToNobody();
  EXPECT_EQ(WriteStepUnprivileged(), WriteError);
  EXPECT_FALSE(fs::exists(Root / "new"));
  ASSERT_EQ(chmod(Root.c_str(), 0755), 0);
  EXPECT_EQ(WriteStepUnprivileged(), "");
  EXPECT_EQ(ReadFormPlacement(), NewPlacement);
}

TEST_F(WriteFaultTest, FolderWhereTheFileGoes) {
  fs::create_directory(SettingsFile());
  ExpectFailsUntilCauseIsGone(WriteStep, [&] { fs::remove(SettingsFile()); });
  EXPECT_EQ(ReadBytes(SettingsFile()), "[Form]\nLeft=10\nTop=20\nAlways on Top=0\n");
}

TEST_F(WriteFaultTest, FileWhereTheFolderGoes) {
  WriteBytes(Root / "plain", "not a folder\n");
  SetConfigHome((Root / "plain").string());
  EXPECT_EQ(WriteStep(), WriteError);
  EXPECT_EQ(ReadBytes(Root / "plain"), "not a folder\n");
}

TEST_F(WriteFaultTest, FullFileSystem) {
  if (geteuid() != 0)
    VARNETTO_SKIP_OR_FAIL_IN_CI("mounting the small tmpfs that this case fills up needs root");
  const TSmallTmpfs Tmpfs(Config);
  if (!Tmpfs.Error().empty())
    VARNETTO_SKIP_OR_FAIL_IN_CI(Tmpfs.Error());
  WriteBytes(SettingsFile(), OldText);
  ASSERT_TRUE(FillUp(Config / "filler")) << std::strerror(errno);
  ExpectFailsUntilCauseIsGone(WriteStep, [&] { fs::remove(Config / "filler"); });
  EXPECT_EQ(ReadBytes(SettingsFile()),
            "; mine\n[Form]\nLeft=10\nTop=20\nAlways on Top=0\n[Other]\nx=y\n");
}

} // namespace
