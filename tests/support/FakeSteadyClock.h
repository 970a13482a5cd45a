#pragma once
// A steady clock that moves only when the test moves it, put in place of the system's for its
// life. Advance runs the timers that come due on the way, each at its time and in order, on the
// calling thread, and wakes the threads whose wait has ended; a test sees that nothing happens
// in a while by advancing over it. A thread waiting on it when it ends goes on waiting on the
// system's clock.
#include "platform/SteadyClock.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

class TFakeSteadyClock final : public TSteadyClock {
public:
  // Starts at the system clock's present reading.
  TFakeSteadyClock();
  ~TFakeSteadyClock() override;
  TFakeSteadyClock(const TFakeSteadyClock&) = delete;
  TFakeSteadyClock& operator=(const TFakeSteadyClock&) = delete;

  void Advance(TDuration By);
  // Advances a millisecond at a time until Done() holds, at most by Limit; Done() at the end. The
  // way to wait on this clock for what its timers bring, stopping at the first.
  bool AdvanceUntil(const std::function<bool()>& Done, TDuration Limit);
  // Waits (on the system's clock, at most ten seconds) until Count threads are in a timed wait
  // on this clock begun since it last moved or woke its waiters: the point from which a test
  // advances over a worker's wait. False when they did not come.
  bool WaitForWaiters(int Count) const;
  // The same for threads in any wait on this clock, timed or not.
  bool WaitForAnyWaiters(int Count) const;
  // The waits begun on this clock so far.
  int WaitsBegun() const;
  // The timers set and not yet run or stopped.
  int PendingTimers() const;

  TTime Now() const override;
  bool WaitOnce(std::unique_lock<std::mutex>& Lock, std::condition_variable& Wake,
                TTime Deadline) override;
  void Notify(std::condition_variable& Wake) override;
  TTimerId StartTimer(TDuration Delay, std::function<void()> Due) override;
  void StopTimer(TTimerId Id) override;

private:
  // Called with FMutex held: the waiters check their ends again.
  void WakeWaiters();

  mutable std::mutex FMutex;
  mutable std::condition_variable FMoved;          // the time moved, or a waiter was notified
  mutable std::condition_variable FWaitersChanged; // a thread began or ended a wait
  TTime FNow;
  std::uint64_t FWakes = 0;
  int FTimedWaiters = 0; // in a timed wait begun since the last wake
  int FWaiters = 0;      // in any wait begun since the last wake
  int FInside = 0;       // in any wait
  int FWaitsBegun = 0;
  TTimerId FLastTimer = 0;
  std::map<std::pair<TTime, TTimerId>, std::function<void()>> FTimers;
  TSteadyClock* FBefore;
};
