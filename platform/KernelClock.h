#pragma once
// The system clock's synchronisation as the operating system sees it, read without privileges:
// the kernel's own figures, and which time-synchronisation service runs. Reading them never sets
// anything. One implementation per system (posix/KernelClock.cpp); the once-a-second cache, the
// service's worker and the test seams are beside this header (KernelClock.cpp).
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/SteadyClock.h"
#include "platform/TimeServiceAccount.h"

// A leap second the kernel knows of: announced for the end of the UTC day, or under way.
enum class TKernelLeap { None, Insert, Delete, InProgress };

// One answer of the kernel's clock discipline.
struct TKernelClockState {
  bool Known = false;                // the kernel answered; nothing below holds otherwise
  bool Unsynchronised = true;        // the kernel says its clock is not synchronised
  std::int64_t MaximumErrorUs = 0;   // the kernel's bound on the clock's error, microseconds
  std::int64_t EstimatedErrorUs = 0; // its estimate; 0 when no service gave one
  int Status = 0;                    // the status word as the kernel holds it
  std::string StateText;             // the answer's name and number, "TIME_OK (0)"
  std::string StatusText;            // the status word with its flags, "0x2001 (PLL, NANO)"
  std::string Problem;               // why the kernel did not answer, when it did not
  TKernelLeap Leap = TKernelLeap::None;

  bool operator==(const TKernelClockState&) const = default;
};

// The kernel's state now: one query, no cache.
TKernelClockState QueryKernelClock();

// Which time-synchronisation services run, as far as an unprivileged process can see, and the
// account of the first of them that answered its local interface.
struct TTimeService {
  std::string Names;   // "chrony", "systemd-timesyncd", "ntpd", joined by ", "; empty: none seen
  bool Hidden = false; // other users' processes cannot be seen here, so one may run unseen
  std::optional<TTimeSourceAccount> Account = std::nullopt;
  std::vector<std::string> NotAnswering = {}; // services that run but gave no account in time

  bool operator==(const TTimeService&) const = default;
};

// One service's query, by the name the process scan gives it.
struct TTimeServiceQuery {
  std::string Name;
  std::function<std::optional<TTimeSourceAccount>()> Ask;
};

// Asks the services of Queries that Seen names, or all of them where processes are hidden, in
// order, until one gives its account; those that run and do not answer are named in
// NotAnswering, the rest are not asked.
void AskTimeServices(TTimeService& Seen, const std::vector<TTimeServiceQuery>& Queries);

// The process scan and the services' own accounts: one look, no cache.
TTimeService LookAtTimeService();

// The services seen in the process folder ProcFolder (/proc): a process of a known name. Where
// other users' processes are hidden, the mark that systemd-timesyncd leaves in the runtime
// folder RunFolder (/run) once it has synchronised stands in for its process, named
// "systemd-timesyncd (synchronised at least once since boot)": the mark outlives the daemon, so
// where the processes can be seen they alone count. One query, no cache.
TTimeService FindTimeService(const std::string& ProcFolder = "/proc",
                             const std::string& RunFolder = "/run");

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
