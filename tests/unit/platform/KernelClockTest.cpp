// The POSIX reader of the clock's synchronisation: what one ntp_adjtime answer says, the services
// found in a process folder laid out as the kernel lays out /proc, and the real kernel answering
// an unprivileged read.
#include "platform/KernelClock.h"
#include "platform/posix/NtpAdjtime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

timex Answer(int Status, long MaxError, long EstError) {
  timex Values{};
  Values.status = Status;
  Values.maxerror = MaxError;
  Values.esterror = EstError;
  return Values;
}

struct TAnswerRow {
  const char* Name;
  int Result;
  timex Values;
  bool Unsynchronised;
  const char* StateText;
  const char* StatusText;
  TKernelLeap Leap = TKernelLeap::None;
};

class KernelAnswerTable : public testing::TestWithParam<TAnswerRow> {};

TEST_P(KernelAnswerTable, TellsTheState) {
  const TAnswerRow& Row = GetParam();
  const TKernelClockState State = KernelClockOf(Row.Result, 0, Row.Values);
  EXPECT_TRUE(State.Known);
  EXPECT_EQ(State.Unsynchronised, Row.Unsynchronised);
  EXPECT_EQ(State.MaximumErrorUs, Row.Values.maxerror);
  EXPECT_EQ(State.EstimatedErrorUs, Row.Values.esterror);
  EXPECT_EQ(State.Status, Row.Values.status);
  EXPECT_EQ(State.StateText, Row.StateText);
  EXPECT_EQ(State.StatusText, Row.StatusText);
  EXPECT_EQ(State.Leap, Row.Leap);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, KernelAnswerTable,
    testing::Values(
        TAnswerRow{"ChronyLocked", TIME_OK, Answer(STA_PLL | STA_NANO, 11'250, 1'200), false,
                   "TIME_OK (0)", "0x2001 (PLL, NANO)"},
        TAnswerRow{"UnsyncFlag", TIME_OK, Answer(STA_UNSYNC, 16'000'000, 16'000'000), true,
                   "TIME_OK (0)", "0x0040 (UNSYNC)"},
        TAnswerRow{"TimeErrorAloneIsUnsynchronised", TIME_ERROR, Answer(STA_PLL, 2'000, 0), true,
                   "TIME_ERROR (5)", "0x0001 (PLL)"},
        TAnswerRow{"LeapSecondPending", TIME_INS, Answer(STA_PLL | STA_INS, 5'000, 100), false,
                   "TIME_INS (1)", "0x0011 (PLL, INS)", TKernelLeap::Insert},
        TAnswerRow{"LeapSecondToBeLeftOut", TIME_DEL, Answer(STA_PLL | STA_DEL, 5'000, 100), false,
                   "TIME_DEL (2)", "0x0021 (PLL, DEL)", TKernelLeap::Delete},
        TAnswerRow{"LeapSecondUnderWay", TIME_OOP, Answer(STA_PLL | STA_INS, 5'000, 100), false,
                   "TIME_OOP (3)", "0x0011 (PLL, INS)", TKernelLeap::InProgress},
        TAnswerRow{"NoFlags", TIME_OK, Answer(0, 0, 0), false, "TIME_OK (0)", "0x0000"},
        TAnswerRow{"UnknownResult", 9, Answer(0, 0, 0), false, "unknown state (9)", "0x0000"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(KernelAnswer, AFailedCallIsUnknownWithItsReason) {
  const TKernelClockState State = KernelClockOf(-1, EPERM, timex{});
  EXPECT_FALSE(State.Known);
  EXPECT_EQ(State.Problem, "Operation not permitted");
}

// Whatever the machine's state, the kernel answers an unprivileged read.
TEST(KernelAnswer, TheRealKernelAnswersAReadOnlyQuery) {
  const TKernelClockState State = QueryKernelClock();
  EXPECT_TRUE(State.Known) << State.Problem;
  EXPECT_GE(State.MaximumErrorUs, 0);
}

// The time of the same answer is in nanoseconds where the status word says so, and the state after
// a leap second says which one it was by the flag the service has not yet taken back.
TEST(KernelTime, TheAnswersTimeAndLeapStateTogether) {
  timex Values = Answer(STA_PLL | STA_NANO | STA_INS, 0, 0);
  Values.time.tv_sec = 1'483'228'799;
  Values.time.tv_usec = 250'400'000;
  EXPECT_EQ(KernelTimeOf(TIME_OOP, Values), (TKernelTime{.Known = true,
                                                         .Seconds = 1'483'228'799,
                                                         .Nanoseconds = 250'400'000,
                                                         .Leap = TKernelLeap::InProgress}));
  Values.status = STA_PLL | STA_INS;
  Values.time.tv_usec = 250'400;
  EXPECT_EQ(KernelTimeOf(TIME_WAIT, Values).Nanoseconds, 250'400'000) << "microseconds";
  EXPECT_EQ(KernelTimeOf(TIME_WAIT, Values).Leap, TKernelLeap::Insert);
  EXPECT_TRUE(KernelTimeOf(TIME_WAIT, Values).LeapDone);
  EXPECT_EQ(KernelTimeOf(-1, Values), TKernelTime{});
  const TKernelTime Now = QueryKernelTime();
  EXPECT_TRUE(Now.Known);
  EXPECT_NEAR(double(Now.Seconds), double(std::time(nullptr)), 2.0);
}

// A process folder of its own: one entry per process, each with its comm file.
class TimeServiceFolder : public testing::Test {
protected:
  void SetUp() override {
    Root = fs::temp_directory_path() /
           ("varnetto-proc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Root);
    fs::create_directories(Root / "proc");
    fs::create_directories(Root / "run");
    Process(1, "systemd");
  }
  void TearDown() override { fs::remove_all(Root); }

  void Process(int Pid, const std::string& Command) const {
    fs::create_directories(Root / "proc" / std::to_string(Pid));
    std::ofstream(Root / "proc" / std::to_string(Pid) / "comm") << Command << "\n";
  }
  TTimeService Found() const {
    return FindTimeService((Root / "proc").string(), (Root / "run").string());
  }

  fs::path Root;
};

TEST_F(TimeServiceFolder, FindsEachKnownServiceOnceByItsKernelName) {
  Process(420, "chronyd");
  Process(421, "bash");
  Process(422, "systemd-timesyn");
  Process(423, "chronyd");
  fs::create_directories(Root / "proc" / "self");
  const TTimeService Service = Found();
  EXPECT_FALSE(Service.Hidden);
  // Directory order is the file system's: either order names both once.
  EXPECT_TRUE(Service.Names == "chrony, systemd-timesyncd" ||
              Service.Names == "systemd-timesyncd, chrony")
      << Service.Names;
}

TEST_F(TimeServiceFolder, NoneRunning) {
  Process(500, "ntpdate"); // a one-off setter, not a service
  EXPECT_EQ(Found(), (TTimeService{"", false}));
}

TEST_F(TimeServiceFolder, TimesyncdsMarkCountsWhenItsProcessIsHidden) {
  fs::remove_all(Root / "proc" / "1"); // hidepid: init is not to be seen
  fs::create_directories(Root / "run" / "systemd" / "timesync");
  std::ofstream(Root / "run" / "systemd" / "timesync" / "synchronized");
  EXPECT_EQ(Found(),
            (TTimeService{"systemd-timesyncd (synchronised at least once since boot)", true}));
}

// The mark outlives the daemon: where every process can be seen, only a running one counts.
TEST_F(TimeServiceFolder, TimesyncdsMarkAloneSaysNothingWhereProcessesShow) {
  fs::create_directories(Root / "run" / "systemd" / "timesync");
  std::ofstream(Root / "run" / "systemd" / "timesync" / "synchronized");
  EXPECT_EQ(Found(), (TTimeService{"", false}));
  Process(700, "systemd-timesyn");
  EXPECT_EQ(Found(), (TTimeService{"systemd-timesyncd", false}));
}

TEST_F(TimeServiceFolder, AnUnreadableEntrySaysProcessesAreHidden) {
  Process(600, "ntpd");
  fs::create_directories(Root / "proc" / "601" / "comm"); // a folder: reading it fails
  EXPECT_EQ(Found(), (TTimeService{"ntpd", true}));
}

TEST(TimeService, NoProcessFolderAtAllIsHidden) {
  EXPECT_EQ(FindTimeService("/nonexistent-varnetto-proc", "/nonexistent-varnetto-run"),
            (TTimeService{"", true}));
}

} // namespace
