#pragma once
// One clock reading as time values on its three scales, and the time between two readings.
#include "time/TimeValue.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct TTimeReading {
  TimeValue Local = 0;      // local date and time of day
  TimeValue Universal = 0;  // UTC date and time of day
  int UtcOffsetSeconds = 0; // local minus UTC
  std::optional<std::int64_t> MonotonicNs =
      std::nullopt; // the monotonic clock at the same instant, when known
  // The reading lies inside an inserted leap second: Universal (and Local) hold the time the
  // kernel's clock read, its day's last second a second time, which is written as second 60.
  bool InLeapSecond = false;
};

// One clock call. Fields out of range raise EConvertError as CurrentDateTime does. With Before,
// the clock as it stood that long ago: an input event's instant (InputEventAge). In the minute
// around the end of a UTC day with a leap second the kernel's time and leap state are read
// together instead (time/LeapSecond.h).
TTimeReading CurrentReading(std::chrono::microseconds Before = {});

// The time of day of a value (its fraction), as a value with whole part 0.
TimeValue TimeOfDay(TimeValue Value);

// The time from Start to Stop, measured on the universal scale so that a change of time zone or
// daylight-saving time between them does not enter, while a clock that was set or stepped still
// does: the difference to the millisecond, taken modulo one day (a Stop before the Start, a clock
// stepped back, gains whole days until it is not negative). Whole part 0.
TimeValue UniversalElapsed(const TTimeReading& Start, const TTimeReading& Stop);

// The reading's UTC instant as seconds since 1970-01-01 00:00 UTC.
double UnixSeconds(const TTimeReading& Reading);

// The milliseconds from Reading to the clock's next whole second: 1 to 1000.
int MillisecondsToNextSecond(const TTimeReading& Reading);

// The offset of local time from UTC as ISO 8601 writes it: +01:00, -05:30, +00:00.
std::string UtcOffsetText(int OffsetSeconds);
