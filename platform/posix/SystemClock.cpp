#include "platform/SystemClock.h"

#include <cstdint>
#include <ctime>

namespace {

TSystemTime FieldsOf(const std::tm& Fields, int Millisecond) {
  TSystemTime Reading;
  Reading.Year = Fields.tm_year + 1900;
  Reading.Month = Fields.tm_mon + 1;
  Reading.Day = Fields.tm_mday;
  Reading.Hour = Fields.tm_hour;
  Reading.Minute = Fields.tm_min;
  Reading.Second = Fields.tm_sec;
  Reading.Millisecond = Millisecond;
  return Reading;
}

} // namespace

// CLOCK_BOOTTIME is CLOCK_MONOTONIC (slewed with the wall clock, never stepped) that also counts
// the time the machine was suspended, so a measurement across a suspend is no step.
const int MonotonicRatePpm = 0;

// The nanoseconds are cut to whole milliseconds, never rounded up into the next second. The
// monotonic clock is read right after, some tens of nanoseconds later, and moved back as far.
TClockInstant ReadSystemInstant(std::chrono::microseconds Before) {
  timespec Now{};
  timespec Monotonic{};
  clock_gettime(CLOCK_REALTIME, &Now);
  clock_gettime(CLOCK_BOOTTIME, &Monotonic);
  std::int64_t Nanoseconds = Now.tv_nsec - std::int64_t{Before.count()} * 1000;
  std::int64_t Seconds = Now.tv_sec + Nanoseconds / 1'000'000'000;
  Nanoseconds %= 1'000'000'000;
  if (Nanoseconds < 0) {
    --Seconds;
    Nanoseconds += 1'000'000'000;
  }
  return {.Seconds = Seconds,
          .Millisecond = static_cast<int>(Nanoseconds / 1'000'000),
          .MonotonicNs = std::int64_t{Monotonic.tv_sec} * 1'000'000'000 + Monotonic.tv_nsec -
                         std::int64_t{Before.count()} * 1000};
}

// localtime_r applies the zone and its daylight-saving rule but does not look the zone up again
// by itself; tzset does, so a zone changed while the program runs (TZ, or /etc/localtime when TZ
// is unset) is followed. tm_gmtoff is the offset of this very instant.
TClockReading ReadingOfInstant(TClockInstant Instant) {
  tzset();
  const std::time_t Seconds = static_cast<std::time_t>(Instant.Seconds);
  std::tm Local{};
  std::tm Universal{};
  localtime_r(&Seconds, &Local);
  gmtime_r(&Seconds, &Universal);
  return {.Local = FieldsOf(Local, Instant.Millisecond),
          .Universal = FieldsOf(Universal, Instant.Millisecond),
          .UtcOffsetSeconds = static_cast<int>(Local.tm_gmtoff),
          .MonotonicNs = Instant.MonotonicNs};
}
