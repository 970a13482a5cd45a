// The one clock of every wait: a test's clock runs the timers that come due as it advances, in
// their order and at their times, and wakes the threads whose wait has ended; a notice wakes a
// waiter whatever clock it waits on; a wait begun on a test's clock goes on on the system's once
// that clock ends; the system's clock waits for real.
#include "platform/SteadyClock.h"
#include "tests/support/FakeSteadyClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace {

TEST(FakeSteadyClock, IsInPlaceForItsLifeAndMovesOnlyWhenAdvanced) {
  {
    TFakeSteadyClock Clock;
    EXPECT_EQ(&SteadyClock(), &Clock);
    const TSteadyClock::TTime Start = SteadyNow();
    EXPECT_EQ(SteadyNow(), Start);
    Clock.Advance(1500ms);
    EXPECT_EQ(SteadyNow() - Start, 1500ms);
  }
  EXPECT_EQ(&SteadyClock(), &SystemSteadyClock());
}

TEST(FakeSteadyClock, TimersRunWhenDueInTheirOrderEachAtItsTime) {
  TFakeSteadyClock Clock;
  const TSteadyClock::TTime Start = SteadyNow();
  std::string Ran;
  TClockTimer Late, Early, Same;
  Late.Start(300ms, [&] { Ran += "late@" + std::to_string((SteadyNow() - Start) / 1ms) + " "; });
  Early.Start(100ms, [&] { Ran += "early@" + std::to_string((SteadyNow() - Start) / 1ms) + " "; });
  Same.Start(300ms, [&] { Ran += "same "; });
  EXPECT_TRUE(Late.Active());
  Clock.Advance(99ms);
  EXPECT_EQ(Ran, "");
  Clock.Advance(1ms);
  EXPECT_EQ(Ran, "early@100 ");
  EXPECT_FALSE(Early.Active());
  EXPECT_TRUE(Late.Active());
  Clock.Advance(1s);
  EXPECT_EQ(Ran, "early@100 late@300 same ");
  EXPECT_EQ(SteadyNow() - Start, 1100ms);
  EXPECT_EQ(Clock.PendingTimers(), 0);
}

TEST(FakeSteadyClock, AStoppedRestartedOrEndedTimerRunsOnlyAsLastSet) {
  TFakeSteadyClock Clock;
  int Stopped = 0, Restarted = 0;
  TClockTimer Stop, Restart;
  Stop.Start(100ms, [&] { ++Stopped; });
  Restart.Start(100ms, [&] { ++Restarted; });
  Clock.Advance(50ms);
  Stop.Stop();
  Restart.Start(100ms, [&] { Restarted += 10; });
  {
    TClockTimer Ended;
    Ended.Start(10ms, [&] { ++Stopped; });
  }
  Clock.Advance(99ms);
  EXPECT_EQ(Stopped, 0);
  EXPECT_EQ(Restarted, 0);
  Clock.Advance(1ms);
  EXPECT_EQ(Restarted, 10);
  EXPECT_FALSE(Stop.Active());
  EXPECT_EQ(Clock.PendingTimers(), 0);
}

// A repeating step is a timer that starts itself again from its own run.
TEST(FakeSteadyClock, ATimerStartedFromItsOwnRunComesDueInTheSameAdvance) {
  TFakeSteadyClock Clock;
  int Runs = 0;
  TClockTimer Step;
  std::function<void()> Again = [&] {
    if (++Runs < 5)
      Step.Start(100ms, Again);
  };
  Step.Start(100ms, Again);
  Clock.Advance(350ms);
  EXPECT_EQ(Runs, 3);
  Clock.Advance(1s);
  EXPECT_EQ(Runs, 5);
  EXPECT_FALSE(Step.Active());
}

// A timer is stopped on the clock it was set on, whatever clock is in place meanwhile; one set on
// a test's clock that has ended ended with it.
TEST(FakeSteadyClock, ATimerStopsOnTheClockItWasSetOn) {
  TFakeSteadyClock Outer;
  int Ran = 0;
  TClockTimer Timer;
  Timer.Start(10ms, [&] { ++Ran; });
  {
    TFakeSteadyClock Inner;
    Timer.Stop();
    EXPECT_FALSE(Timer.Active());
    Timer.Start(10ms, [&] { Ran += 10; });
    EXPECT_EQ(Inner.PendingTimers(), 1);
  }
  EXPECT_EQ(Outer.PendingTimers(), 0) << "stopped on the clock it was set on";
  Outer.Advance(1s);
  EXPECT_EQ(Ran, 0);
  Timer.Stop(); // set on the inner clock, which is gone
  EXPECT_FALSE(Timer.Active());
}

struct TWaiter {
  std::mutex Mutex;
  TClockCondition Wake;
  bool Ready = false;
};

TEST(FakeSteadyClock, ATimedWaitEndsWhenTheClockPassesItsEndAndNotBefore) {
  TFakeSteadyClock Clock;
  TWaiter Waiter;
  auto Waited = std::async(std::launch::async, [&] {
    std::unique_lock Lock(Waiter.Mutex);
    return Waiter.Wake.WaitFor(Lock, 1s, [&] { return Waiter.Ready; });
  });
  ASSERT_TRUE(Clock.WaitForWaiters(1));
  Clock.Advance(999ms);
  ASSERT_TRUE(Clock.WaitForWaiters(1)); // woken to look, and waiting again
  EXPECT_EQ(Waited.wait_for(0s), std::future_status::timeout);
  Clock.Advance(1ms);
  EXPECT_FALSE(Waited.get());
}

TEST(FakeSteadyClock, ANoticeEndsAWaitWithoutTheClockMoving) {
  TFakeSteadyClock Clock;
  TWaiter Waiter;
  auto Waited = std::async(std::launch::async, [&] {
    std::unique_lock Lock(Waiter.Mutex);
    return Waiter.Wake.WaitFor(Lock, 1h, [&] { return Waiter.Ready; });
  });
  ASSERT_TRUE(Clock.WaitForWaiters(1));
  {
    const std::lock_guard Lock(Waiter.Mutex);
    Waiter.Ready = true;
  }
  Waiter.Wake.NotifyAll();
  EXPECT_TRUE(Waited.get());
}

TEST(FakeSteadyClock, ASleepLastsUntilTheClockHasMovedOverIt) {
  TFakeSteadyClock Clock;
  auto Slept = std::async(std::launch::async, [] { SleepFor(2s); });
  ASSERT_TRUE(Clock.WaitForWaiters(1));
  Clock.Advance(1s);
  ASSERT_TRUE(Clock.WaitForWaiters(1));
  EXPECT_EQ(Slept.wait_for(0s), std::future_status::timeout);
  Clock.Advance(1s);
  Slept.get();
}

// The waiter was told to wait an hour: once the test's clock is gone it waits on the system's,
// and a notice still reaches it there.
TEST(FakeSteadyClock, AWaitOutlivingTheClockGoesOnOnTheSystemsClock) {
  TWaiter Waiter;
  std::future<bool> Waited;
  {
    TFakeSteadyClock Clock;
    Waited = std::async(std::launch::async, [&] {
      std::unique_lock Lock(Waiter.Mutex);
      return Waiter.Wake.WaitFor(Lock, 1h, [&] { return Waiter.Ready; });
    });
    ASSERT_TRUE(Clock.WaitForWaiters(1));
  }
  EXPECT_EQ(Waited.wait_for(0s), std::future_status::timeout);
  {
    const std::lock_guard Lock(Waiter.Mutex);
    Waiter.Ready = true;
  }
  Waiter.Wake.NotifyAll();
  EXPECT_TRUE(Waited.get());
}

TEST(SystemSteadyClock, WaitsForRealAndTellsATimeoutFromANotice) {
  TWaiter Waiter;
  std::unique_lock Lock(Waiter.Mutex);
  const auto Start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Waiter.Wake.WaitFor(Lock, 20ms, [&] { return Waiter.Ready; }));
  EXPECT_GE(std::chrono::steady_clock::now() - Start, 20ms);
  EXPECT_FALSE(Waiter.Wake.WaitFor(Lock, -1ms, [&] { return Waiter.Ready; }));
  Waiter.Ready = true;
  EXPECT_TRUE(Waiter.Wake.WaitFor(Lock, 0ms, [&] { return Waiter.Ready; }));
}

TEST(SystemSteadyClock, TimersNeedTheToolkitsEventLoop) {
  ASSERT_EQ(&SteadyClock(), &SystemSteadyClock());
  TClockTimer Timer;
  EXPECT_THROW(Timer.Start(1ms, [] {}), std::logic_error);
}

} // namespace
