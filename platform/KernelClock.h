#pragma once
// The system clock's synchronisation as the operating system sees it, read without privileges:
// the kernel's own figures, and which time-synchronisation service runs. Reading them never sets
// anything. One implementation per system (posix/KernelClock.cpp, win32/KernelClock.cpp); how
// often the program asks, and the worker that asks, are the program's (time/ClockWatch.h).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
  bool LeapDone = false; // a leap second has just passed (TIME_WAIT), its announcement still held
  // Where the system keeps no state of its clock (Windows): whether a time service is adjusting
  // it, as the system says; none where it did not say or keeps a state of its own.
  std::optional<bool> Disciplined = std::nullopt;

  bool operator==(const TKernelClockState&) const = default;
};

// The kernel's state now: one query, no cache.
TKernelClockState QueryKernelClock();

// The kernel's wall clock and its leap state in one answer, as ntp_gettime gives them. Inside an
// inserted leap second the kernel's clock reads 23:59:59 a second time and only the state tells
// the two apart: InProgress with the repeated second, LeapDone in the seconds after it (until the
// service takes the announcement back), with Leap then saying which leap second it was.
struct TKernelTime {
  bool Known = false; // the kernel answered; nothing below holds otherwise
  std::int64_t Seconds = 0;
  std::int32_t Nanoseconds = 0;
  TKernelLeap Leap = TKernelLeap::None;
  bool LeapDone = false;

  bool operator==(const TKernelTime&) const = default;
};

// One query, no cache; never Known where the system keeps no leap state (Windows).
TKernelTime QueryKernelTime();

// Which time-synchronisation services run, as far as an unprivileged process can see, and the
// account of the first of them that answered its local interface.
struct TTimeService {
  std::string Names;   // "chrony", "systemd-timesyncd", "ntpd", joined by ", "; empty: none seen
  bool Hidden = false; // other users' processes cannot be seen here, so one may run unseen
  std::optional<TTimeSourceAccount> Account = std::nullopt;
  std::vector<std::string> NotAnswering = {}; // services that run but gave no account in time
  // The server a service's own settings name where it does not run (on Windows, the Windows Time
  // service's parameters): the configured one, not one in use; empty where none is named.
  std::string ConfiguredServer = {};

  bool operator==(const TTimeService&) const = default;
};

// One service's query, by the name the process scan gives it.
struct TTimeServiceQuery {
  std::string Name;
  std::function<std::optional<TTimeSourceAccount>()> Ask;
};

// The system's own services' queries, in the order they are asked: the one that keeps the clock
// where it runs comes first.
std::vector<TTimeServiceQuery> TimeServiceQueries();

// The services seen in the process folder ProcFolder (/proc): a process of a known name. Where
// other users' processes are hidden, the mark that systemd-timesyncd leaves in the runtime
// folder RunFolder (/run) once it has synchronised stands in for its process, named
// "systemd-timesyncd (synchronised at least once since boot)": the mark outlives the daemon, so
// where the processes can be seen they alone count. One query, no cache.
TTimeService FindTimeService(const std::string& ProcFolder = "/proc",
                             const std::string& RunFolder = "/run");
