#include "platform/SystemClock.h"

#include <ctime>

// localtime_r applies the zone and its daylight-saving rule; the nanoseconds are cut to whole
// milliseconds, never rounded up into the next second.
TSystemTime ReadSystemClock() {
  timespec Now{};
  clock_gettime(CLOCK_REALTIME, &Now);
  std::tm Fields{};
  localtime_r(&Now.tv_sec, &Fields);
  TSystemTime Reading;
  Reading.Year = Fields.tm_year + 1900;
  Reading.Month = Fields.tm_mon + 1;
  Reading.Day = Fields.tm_mday;
  Reading.Hour = Fields.tm_hour;
  Reading.Minute = Fields.tm_min;
  Reading.Second = Fields.tm_sec;
  Reading.Millisecond = static_cast<int>(Now.tv_nsec / 1'000'000);
  return Reading;
}
