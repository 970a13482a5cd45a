#pragma once
// The local wall clock: the user's time zone and daylight-saving rule applied, whole milliseconds.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

struct TSystemTime {
  int Year = 0;        // 1..9999 when valid
  int Month = 0;       // 1..12
  int Day = 0;         // 1..31
  int Hour = 0;        // 0..23
  int Minute = 0;      // 0..59
  int Second = 0;      // 0..59
  int Millisecond = 0; // 0..999, truncated
};

// One instant of the clock on three scales, all from the same clock call: the local fields, the
// universal (UTC) fields and the offset between them; and the monotonic clock read right after
// it, which a time service may slew but never steps, so that two readings can tell whether the
// wall clock was set between them.
struct TClockReading {
  TSystemTime Local;
  TSystemTime Universal;
  int UtcOffsetSeconds = 0; // local minus universal: +3600 in Central European winter time
  std::optional<std::int64_t> MonotonicNs =
      std::nullopt; // nanoseconds from an arbitrary origin; none from a test's fields
};

// How far the monotonic clock may run from the wall clock's rate by itself, parts per million:
// 0 where the time service disciplines both alike (Linux), 1000 where nothing disciplines it
// (Windows' performance counter).
extern const int MonotonicRatePpm;

// One reading of the clock source. Every call asks anew; nothing is cached. The time zone is
// looked up again for every reading, so a change of the system's zone while the program runs is
// followed from the next reading on. With Before, the clock as it stood that long ago (an input
// event's instant): the instant is taken at full resolution, moved back, then cut to the
// millisecond. A test's clock source gives its fields as they stand.
TClockReading ReadClock(std::chrono::microseconds Before = {});
// The local fields of one reading.
TSystemTime GetLocalTime();

// The seams for tests; an empty function restores the system's clock (platform/SystemClock.h).
// A clock source gives local fields as they are, universal fields equal to them (offset 0): it
// stands for the clock of a machine in universal time, and can give fields that no real clock
// gives. An instant source gives the instant (seconds and milliseconds since 1970-01-01 00:00
// UTC), which the system's zone rules turn into a reading as for the real clock. The instant
// source is asked first.
using TClockSource = std::function<TSystemTime()>;
void SetClockSource(TClockSource Source);

struct TClockInstant {
  std::int64_t Seconds = 0;
  int Millisecond = 0; // 0..999
  std::optional<std::int64_t> MonotonicNs =
      std::nullopt; // the monotonic clock at that instant, when known
};
using TInstantSource = std::function<TClockInstant()>;
void SetInstantSource(TInstantSource Source);
