// The POSIX reader of the clock's synchronisation: what one ntp_adjtime answer says, the services
// found in a process folder laid out as the kernel lays out /proc, the once-a-second cache, and
// the real kernel answering an unprivileged read.
#include "platform/KernelClock.h"
#include "platform/posix/NtpAdjtime.h"
#include "tests/support/FakeSteadyClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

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

// The cache asks once, then not again until a full second has passed on the monotonic clock.
TEST(OncePerSecond, AsksAtMostOnceASecond) {
  using namespace std::chrono_literals;
  std::chrono::steady_clock::time_point Now{};
  int Asked = 0;
  TOncePerSecond<int> Cache([&Asked] { return ++Asked; }, [&Now] { return Now; });
  EXPECT_EQ(Cache.Latest(), 0) << "nothing asked before the first refresh";
  EXPECT_EQ(Cache.Refresh(), 1);
  Now += 999ms;
  EXPECT_EQ(Cache.Refresh(), 1);
  EXPECT_EQ(Cache.Latest(), 1);
  Now += 1ms;
  EXPECT_EQ(Cache.Refresh(), 2);
  Cache.Forget();
  EXPECT_EQ(Cache.Latest(), 2) << "forgetting keeps the answer until the next refresh";
  EXPECT_EQ(Cache.Refresh(), 3);
  EXPECT_EQ(Asked, 3);
}

// Both windows aim just after the wall clock's whole second: the second query of a pair comes a
// few hundred microseconds short of a second after the first, and must still be answered
// afresh once the monotonic count is in a later second.
TEST(OncePerSecond, AsksAfreshInEachNewSecondOfTheCount) {
  using namespace std::chrono_literals;
  std::chrono::steady_clock::time_point Now{};
  int Asked = 0;
  TOncePerSecond<int> Cache([&Asked] { return ++Asked; }, [&Now] { return Now; });
  Now += 7'999'700us;
  EXPECT_EQ(Cache.Refresh(), 1);
  Now += 400us; // 8.000100 s: a new second, 400 us after the last query
  EXPECT_EQ(Cache.Refresh(), 2);
  Now += 999'899us; // 8.999999 s: the same second
  EXPECT_EQ(Cache.Refresh(), 2);
  Now += 1us; // 9.000000 s
  EXPECT_EQ(Cache.Refresh(), 3);
}

// Polls Ready until it holds, for at most five seconds.
template <class TReady> bool Eventually(TReady Ready) {
  const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!Ready()) {
    if (std::chrono::steady_clock::now() > Deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class TimeServiceWatch : public testing::Test {
protected:
  void TearDown() override {
    StopWatchingTimeService();
    SetTimeServiceSource({});
  }
};

// A look through a slow process folder runs on the worker: the caller goes on meanwhile, with
// what there is, and gets the answer once the look is done.
TEST_F(TimeServiceWatch, ALookUnderWayNeverHoldsTheCaller) {
  std::mutex Mutex;
  std::condition_variable Released;
  bool Release = false;
  std::atomic<int> Looks{0};
  SetTimeServiceSource([&] {
    ++Looks;
    std::unique_lock Lock(Mutex);
    Released.wait_for(Lock, std::chrono::seconds(10), [&] { return Release; }); // never for ever
    return TTimeService{"chrony", false};
  });
  EXPECT_EQ(LatestTimeService(), std::nullopt) << "nothing before the first look";
  WatchTimeService();
  ASSERT_TRUE(Eventually([&] { return Looks == 1; }));
  EXPECT_EQ(LatestTimeService(), std::nullopt) << "the look is under way";
  {
    const std::lock_guard Lock(Mutex);
    Release = true;
  }
  Released.notify_all();
  ASSERT_TRUE(Eventually([] { return LatestTimeService().has_value(); }));
  EXPECT_EQ(*LatestTimeService(), (TTimeService{"chrony", false}));
  EXPECT_EQ(Looks, 1) << "one look at the start, the next only after " << TimeServiceRescan.count()
                      << " s";
}

// Another source (in the program: none other than the system's) is looked at at once while
// watched, and no answer of the one before it remains.
TEST_F(TimeServiceWatch, ANewSourceIsLookedAtAfresh) {
  SetTimeServiceSource([] { return TTimeService{"ntpd", false}; });
  WatchTimeService();
  ASSERT_TRUE(Eventually([] { return LatestTimeService().has_value(); }));
  EXPECT_EQ(LatestTimeService()->Names, "ntpd");
  SetTimeServiceSource([] { return TTimeService{"", true}; });
  ASSERT_TRUE(Eventually([] { return LatestTimeService().has_value(); }));
  EXPECT_EQ(*LatestTimeService(), (TTimeService{"", true}));
}

// In the background the service is looked at again after 16 s, and less often while its answer
// stays the same, down to once in 64 s; a new answer brings the pause back to 16 s. While watched
// closely (Clock Status open) it is looked at every second.
TEST_F(TimeServiceWatch, LooksLessOftenWhileTheAnswerStaysTheSameAndEverySecondClosely) {
  using namespace std::chrono_literals;
  TFakeSteadyClock Clock;
  std::atomic<int> Looks{0};
  std::atomic<bool> Changed{false};
  SetTimeServiceSource([&] {
    ++Looks;
    return TTimeService{Changed ? "ntpd" : "chrony", false};
  });
  WatchTimeService();
  ASSERT_TRUE(Eventually([&] { return Looks == 1; }));
  // Each step: how far the clock moves, and the looks there have been once it has.
  const auto Expect = [&](std::chrono::seconds By, int Count) {
    ASSERT_TRUE(Clock.WaitForWaiters(1));
    Clock.Advance(By);
    if (Count > Looks) {
      ASSERT_TRUE(Eventually([&] { return Looks == Count; })) << "after " << By.count() << " s";
    }
    ASSERT_TRUE(Clock.WaitForWaiters(1));
    EXPECT_EQ(Looks, Count) << "after " << By.count() << " s";
  };
  Expect(15s, 1);
  Expect(1s, 2);  // 16 s after the first
  Expect(31s, 2); // the same answer: the next in 32 s
  Expect(1s, 3);
  Expect(63s, 3); // then in 64 s
  Expect(1s, 4);
  Expect(64s, 5); // and no longer than that
  Changed = true;
  Expect(64s, 6); // a new answer
  Expect(16s, 7); // brings the pause back to 16 s
  WatchTimeServiceClosely(true);
  ASSERT_TRUE(Eventually([&] { return Looks == 8; })) << "a look at once when watched closely";
  Expect(1s, 9);
  Expect(1s, 10);
  WatchTimeServiceClosely(false);
  Expect(1s, 10);
}

// Opened and closed again before the worker looked: it drops the look asked for and sleeps,
// rather than spinning on it. A worker that spins never waits; one that sleeps, woken, looks
// whether anything is asked of it and sleeps again.
TEST_F(TimeServiceWatch, StoppedBeforeItLookedTheWorkerSleeps) {
  TFakeSteadyClock Clock;
  SetTimeServiceSource([] { return TTimeService{"chrony", false}; });
  WatchTimeService();
  StopWatchingTimeService();
  ASSERT_TRUE(Clock.WaitForAnyWaiters(1)) << "the worker is busy while nothing is asked of it";
  const int Waits = Clock.WaitsBegun();
  Clock.Advance(TimeServiceRescan * 10);
  ASSERT_TRUE(Clock.WaitForAnyWaiters(1)) << "the worker is busy while nothing is asked of it";
  EXPECT_EQ(Clock.WaitsBegun(), Waits + 1) << "the worker is busy while nothing is asked of it";
}

} // namespace
