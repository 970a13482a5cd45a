#pragma once
// How the program follows the clock's synchronisation: the kernel's state through a cache asked at
// most once a second, and the time service looked at by a worker thread of its own, so that no
// reading, tick or click ever waits for the system. The queries themselves are the system's
// (platform/KernelClock.h); the test seams are here.
#include "platform/KernelClock.h"
#include "platform/SteadyClock.h"

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

// Asks the services of Queries that Seen names, or all of them where processes are hidden, in
// order, until one gives its account; those that run and do not answer are named in
// NotAnswering, the rest are not asked.
void AskTimeServices(TTimeService& Seen, const std::vector<TTimeServiceQuery>& Queries);

// The process scan, then the system's services asked in their order: one look, no cache.
TTimeService LookAtTimeService();

// A query asked at most once in each second of the monotonic clock's count: Refresh asks again
// once the clock has passed into a later whole second than that of the last answer, Latest gives
// the last answer without asking. Two callers that aim just after the wall clock's whole second
// (the main window and the Clock Status window) thus share one answer of that second, and the
// later of them never gets the answer of a second before just because it came a little less
// than a second after the other's query.
template <class TState> class TOncePerSecond {
public:
  using TQuery = std::function<TState()>;
  using TNow = std::function<std::chrono::steady_clock::time_point()>;

  explicit TOncePerSecond(TQuery Query, TNow Now = &SteadyNow)
      : FQuery(std::move(Query)), FNow(std::move(Now)) {}

  const TState& Refresh() {
    const auto Second = std::chrono::floor<std::chrono::seconds>(FNow());
    if (!FAsked || Second != FAskedIn) {
      FState = FQuery();
      FAsked = true;
      FAskedIn = Second;
    }
    return FState;
  }
  // Before the first Refresh: a default state (unknown).
  const TState& Latest() const { return FState; }
  // The next Refresh asks at once.
  void Forget() { FAsked = false; }

private:
  TQuery FQuery;
  TNow FNow;
  TState FState{};
  bool FAsked = false;
  std::chrono::time_point<std::chrono::steady_clock, std::chrono::seconds> FAskedIn{};
};

// The program's kernel state through its once-a-second cache. The Latest form never asks the
// system, so a click can take it without waiting.
const TKernelClockState& RefreshKernelClockState();
const TKernelClockState& LatestKernelClockState();

// Looking through the process folder and asking the services takes a while on a busy machine, so
// a worker thread does it, never the caller: WatchTimeService asks for a look now and one every
// TimeServiceRescan after it, the pause doubling up to TimeServiceLongestRescan while the answer
// stays the same, until StopWatchingTimeService. While watched closely (the Clock Status window
// shows) it looks every TimeServiceCloseRescan. LatestTimeService gives the last answer without
// waiting for a look under way, LatestTimeServiceLook also when it was taken; none before the
// first look has answered.
inline constexpr std::chrono::seconds TimeServiceRescan{16};
inline constexpr std::chrono::seconds TimeServiceLongestRescan{64};
inline constexpr std::chrono::seconds TimeServiceCloseRescan{1};
void WatchTimeService();
void WatchTimeServiceClosely(bool Closely);
void StopWatchingTimeService();
std::optional<TTimeService> LatestTimeService();

struct TTimeServiceLook {
  TTimeService Service;
  TSteadyClock::TTime At; // when the look ended, by SteadyClock()
};
std::optional<TTimeServiceLook> LatestTimeServiceLook();

// The seams for tests: the function answers in place of the system (an empty one restores it).
// A new kernel source is asked at the next Refresh; a new service source drops the last answer
// and, while watched, is looked at at once. The cache counts its seconds, and the service's
// worker its pause, by SteadyClock().
void SetKernelClockSource(std::function<TKernelClockState()> Source);
void SetTimeServiceSource(std::function<TTimeService()> Source);
