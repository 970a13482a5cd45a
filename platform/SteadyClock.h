#pragma once
// The one clock that every wait of the program counts: the system's monotonic clock, or a test's
// clock that moves only when the test moves it (tests/support/FakeSteadyClock.h), which then runs
// the timers that have come due and wakes the threads whose wait has ended. Nothing in the program
// waits, pauses or times a delay in any other way:
// - a worker thread waits on a TClockCondition (a condition variable whose timed waits end by this
//   clock) or pauses with SleepFor;
// - the GUI thread's delays are TClockTimer, a one-shot timer run from its event loop;
// - a duration is measured as the difference of two SteadyNow() readings.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

class TSteadyClock {
public:
  using TTime = std::chrono::steady_clock::time_point;
  using TDuration = std::chrono::steady_clock::duration;
  using TTimerId = std::uint64_t;

  virtual ~TSteadyClock();
  TSteadyClock(const TSteadyClock&) = delete;
  TSteadyClock& operator=(const TSteadyClock&) = delete;

  // Whether Clock is a clock that has not ended yet.
  static bool Alive(const TSteadyClock* Clock);

  virtual TTime Now() const = 0;
  // One wait of a TClockCondition, Lock held on entry and on return: until Wake is notified
  // through Notify, Deadline has come, or the wait is cut short (the caller checks again). False,
  // without waiting, when Deadline has come already.
  virtual bool WaitOnce(std::unique_lock<std::mutex>& Lock, std::condition_variable& Wake,
                        TTime Deadline) = 0;
  // Wakes every thread waiting on Wake.
  virtual void Notify(std::condition_variable& Wake) = 0;
  // Runs Due once from the GUI thread's event loop once Delay has passed, unless stopped first.
  // Both are called on the GUI thread.
  virtual TTimerId StartTimer(TDuration Delay, std::function<void()> Due) = 0;
  virtual void StopTimer(TTimerId Id) = 0;

protected:
  TSteadyClock();
};

// The clock in use: the system's unless a test has put its own in place.
TSteadyClock& SteadyClock();
inline TSteadyClock::TTime SteadyNow() {
  return SteadyClock().Now();
}
// The test seam: Clock counts every wait from now on; nullptr puts the system's clock back. A wait
// or a timer started on a clock ends on that clock, so a test puts its clock in place before it
// makes what waits, and takes it away after.
void SetSteadyClock(TSteadyClock* Clock);
// The system's monotonic clock, whatever is in place.
TSteadyClock& SystemSteadyClock();

// A condition variable whose timed waits end by SteadyClock().
class TClockCondition {
public:
  // Waits until Ready() or Deadline; Ready() at the end.
  template <class TReady>
  bool WaitUntil(std::unique_lock<std::mutex>& Lock, TSteadyClock::TTime Deadline, TReady Ready) {
    while (!Ready())
      if (!SteadyClock().WaitOnce(Lock, FWake, Deadline))
        return Ready();
    return true;
  }
  template <class TReady>
  bool WaitFor(std::unique_lock<std::mutex>& Lock, TSteadyClock::TDuration Timeout, TReady Ready) {
    return WaitUntil(Lock, SteadyNow() + Timeout, Ready);
  }
  template <class TReady> void Wait(std::unique_lock<std::mutex>& Lock, TReady Ready) {
    WaitUntil(Lock, TSteadyClock::TTime::max(), Ready);
  }
  void NotifyAll() { SteadyClock().Notify(FWake); }

private:
  std::condition_variable FWake;
};

// Pauses the calling thread for Pause, which nothing cuts short.
void SleepFor(TSteadyClock::TDuration Pause);

// A one-shot timer of the GUI thread. Start (again) sets it for Delay from now, replacing the
// time set before; Due runs once from the event loop unless Stop or the end of the timer comes
// first. Due may start the timer again.
class TClockTimer {
public:
  TClockTimer() = default;
  ~TClockTimer() { Stop(); }
  TClockTimer(const TClockTimer&) = delete;
  TClockTimer& operator=(const TClockTimer&) = delete;

  void Start(TSteadyClock::TDuration Delay, std::function<void()> Due);
  void Stop();
  bool Active() const { return FClock != nullptr; }

private:
  TSteadyClock* FClock = nullptr; // the clock it was started on; none when not set
  TSteadyClock::TTimerId FId = 0;
};
