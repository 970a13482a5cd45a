#pragma once
// The local wall clock: the user's time zone and daylight-saving rule applied, whole milliseconds.
#include <functional>

struct TSystemTime {
  int Year = 0;   // 1..9999 when valid
  int Month = 0;  // 1..12
  int Day = 0;    // 1..31
  int Hour = 0;   // 0..23
  int Minute = 0; // 0..59
  int Second = 0; // 0..59
  int Millisecond = 0; // 0..999, truncated
};

// One reading of the clock source. Every call asks anew; nothing is cached.
TSystemTime GetLocalTime();

// The seam for tests: readings come from Source until it is reset with an empty function, which
// restores the system's clock (platform/SystemClock.h).
using TClockSource = std::function<TSystemTime()>;
void SetClockSource(TClockSource Source);
