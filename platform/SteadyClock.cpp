/*
 * Supplies the real steady clock and the atomic pointers through which another clock, and the
 * event loop, are put in place. SteadyClock() reads its pointer at each call and falls back to the
 * real clock. Each clock is listed in a mutex-guarded set while it lives, so a timer can tell
 * whether the clock it was started on may still be called.
 */
#include "platform/SteadyClock.h"

#include "platform/EventLoop.h"

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

namespace {

// Allocated once and never freed, like the set below, so a clock destroyed during static
// destruction can still take itself off the list.
std::mutex& LiveClocksMutex() {
  static auto* const Mutex = new std::mutex;
  return *Mutex;
}

std::set<const TSteadyClock*>& LiveClocks() {
  static auto* const Clocks = new std::set<const TSteadyClock*>;
  return *Clocks;
}

// The system's monotonic clock; its timers are the event loop's.
class TSystemSteadyClock final : public TSteadyClock {
public:
  TTime Now() const override { return std::chrono::steady_clock::now(); }

  bool WaitOnce(std::unique_lock<std::mutex>& Lock, std::condition_variable& Wake,
                TTime Deadline) override {
    // The largest time stands for no deadline; an untimed wait avoids converting it to another
    // clock, which could overflow.
    if (Deadline == TTime::max()) {
      Wake.wait(Lock);
      return true;
    }
    if (Now() >= Deadline)
      return false;
    Wake.wait_until(Lock, Deadline);
    // True even after a timeout: the caller checks its condition, calls again, and the test above
    // then gives false.
    return true;
  }

  void Notify(std::condition_variable& Wake) override { Wake.notify_all(); }

  TTimerId StartTimer(TDuration Delay, std::function<void()> Due) override {
    return EventLoop().StartTimer(Delay, std::move(Due));
  }

  void StopTimer(TTimerId Id) override { EventLoop().StopTimer(Id); }
};

std::atomic<TSteadyClock*> ClockInPlace{nullptr};
std::atomic<TEventLoop*> LoopInPlace{nullptr};

} // namespace

TSteadyClock::TSteadyClock() {
  const std::lock_guard Lock(LiveClocksMutex());
  LiveClocks().insert(this);
}

TSteadyClock::~TSteadyClock() {
  const std::lock_guard Lock(LiveClocksMutex());
  LiveClocks().erase(this);
}

bool TSteadyClock::Alive(const TSteadyClock* Clock) {
  const std::lock_guard Lock(LiveClocksMutex());
  return LiveClocks().contains(Clock);
}

// Never destroyed: a static's destructor may still wait or notify at the process's end.
TSteadyClock& SystemSteadyClock() {
  static TSystemSteadyClock* const Clock = new TSystemSteadyClock;
  return *Clock;
}

TSteadyClock& SteadyClock() {
  TSteadyClock* const Clock = ClockInPlace.load();
  return Clock ? *Clock : SystemSteadyClock();
}

void SetSteadyClock(TSteadyClock* Clock) {
  ClockInPlace = Clock;
}

void SleepFor(TSteadyClock::TDuration Pause) {
  std::mutex Mutex;
  TClockCondition Never;
  std::unique_lock Lock(Mutex);
  // Nobody notifies this condition and its predicate stays false, so a spurious wake-up only waits
  // again.
  Never.WaitFor(Lock, Pause, [] { return false; });
}

void TClockTimer::Start(TSteadyClock::TDuration Delay, std::function<void()> Due) {
  Stop();
  TSteadyClock& Clock = SteadyClock();
  FId = Clock.StartTimer(Delay, [this, Due = std::move(Due)] {
    // Cleared before Due runs, because Due may call Start; clearing it afterwards would lose track
    // of the new timer.
    FClock = nullptr;
    Due();
  });
  FClock = &Clock;
}

// A timer set on a test's clock that has ended died with that clock.
void TClockTimer::Stop() {
  TSteadyClock* const Clock = std::exchange(FClock, nullptr);
  if (Clock && TSteadyClock::Alive(Clock))
    Clock->StopTimer(FId);
}

TEventLoop& EventLoop() {
  TEventLoop* const Loop = LoopInPlace.load();
  if (!Loop)
    throw std::logic_error("no event loop runs the program's timers (the toolkit gives it)");
  return *Loop;
}

void SetEventLoop(TEventLoop* Loop) {
  LoopInPlace = Loop;
}
