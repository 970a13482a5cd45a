// The program's watch over the clock's synchronisation: the kernel's state asked at most once a
// second, which services are asked after the process scan, and the worker that looks at the time
// service without ever holding the caller.
#include "time/ClockWatch.h"
#include "tests/support/FakeSteadyClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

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

// The process scan says which services to ask: those it saw, all of them where it could not
// see; the first that answers gives the account, and one that runs and does not answer is said.
TEST(AskTimeServices, AsksWhatRunsOrWhatMayRunUnseen) {
  struct TRow {
    const char* Name;
    TTimeService Seen;
    std::vector<std::string> Answering; // the services that give an account when asked
    std::vector<std::string> Asked;
    const char* Account; // the account's service, or nullptr
    std::vector<std::string> NotAnswering;
  };
  const std::vector<TRow> Rows{
      {"NoneRunning", {"", false}, {"chrony", "ntpd"}, {}, nullptr, {}},
      {"ChronyAnswers", {"chrony", false}, {"chrony"}, {"chrony"}, "chrony", {}},
      {"ChronyIsSilent", {"chrony", false}, {}, {"chrony"}, nullptr, {"chrony"}},
      {"HiddenAllAskedUntilOneAnswers", {"", true}, {"ntpd"}, {"chrony", "ntpd"}, "ntpd", {}},
      {"HiddenAndNoneAnswers", {"", true}, {}, {"chrony", "ntpd"}, nullptr, {}},
      {"TheTimesyncdMarkIsNoName",
       {"systemd-timesyncd (synchronised at least once since boot)", true},
       {"ntpd"},
       {"chrony", "ntpd"},
       "ntpd",
       {}},
      {"TwoRunTheSilentOneSaid",
       {"chrony, ntpd", false},
       {"ntpd"},
       {"chrony", "ntpd"},
       "ntpd",
       {"chrony"}},
  };
  for (const TRow& Row : Rows) {
    SCOPED_TRACE(Row.Name);
    std::vector<std::string> Asked;
    const auto Query = [&Asked, &Row](const char* Name) {
      return TTimeServiceQuery{Name, [&Asked, &Row, Name]() -> std::optional<TTimeSourceAccount> {
                                 Asked.push_back(Name);
                                 for (const std::string& Answering : Row.Answering)
                                   if (Answering == Name)
                                     return TTimeSourceAccount{.Service = Name};
                                 return std::nullopt;
                               }};
    };
    TTimeService Seen = Row.Seen;
    AskTimeServices(Seen, {Query("chrony"), Query("ntpd")});
    EXPECT_EQ(Asked, Row.Asked);
    EXPECT_EQ(Seen.Account ? Seen.Account->Service : "", Row.Account ? Row.Account : "");
    EXPECT_EQ(Seen.NotAnswering, Row.NotAnswering);
  }
}

} // namespace
