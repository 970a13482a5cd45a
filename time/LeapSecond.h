#pragma once
// Readings around a leap second. The wall clock of a POSIX kernel has no second 60: inside an
// inserted leap second it reads 23:59:59 a second time, and only its leap state, read with the
// time in one answer, tells which of the two 23:59:59 a reading lies in. Asking costs about a
// microsecond, so a reading asks only in the minute around the end of a UTC day for which the
// kernel's state (from its cache, which costs nothing) announces a leap second or is in one;
// every other reading is taken as it always is.
#include "platform/KernelClock.h"
#include "time/TimeValue.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// How far before and after the end of the UTC day a reading asks the kernel.
inline constexpr int LeapWindowSeconds = 30;

// Whether a reading at the UTC instant Universal asks the kernel: the state announces a leap
// second or is in one, and the instant is within LeapWindowSeconds of a UTC midnight.
bool AsksTheKernelAtTheReading(const TKernelClockState& State, TimeValue Universal);

// The instant of a reading taken from the kernel's answer and moved back by Before (an input
// event's age), on the kernel's scale, where the leap second repeats 23:59:59: whether it lies
// inside an inserted leap second, across which Before is counted in true seconds. A deleted
// second is one the clock never shows, so a reading moved back across it skips it.
struct TLeapInstant {
  std::int64_t Seconds = 0;
  int Millisecond = 0; // 0..999, cut
  bool InLeapSecond = false;

  bool operator==(const TLeapInstant&) const = default;
};
TLeapInstant KernelInstantBefore(const TKernelTime& Kernel, std::chrono::microseconds Before);

// A time of day inside the leap second as Pattern writes it with its seconds as 60: Repeated is
// the time the kernel's clock read (23:59:59.250), and Pattern's seconds ("ss") are written as
// "60" (23:59:60.250), a text the time value's encoding cannot hold.
std::string LeapSecondTimeText(std::string_view Pattern, TimeValue Repeated);

// The kernel's answer for a reading: the system's, or the test's source in its place (an empty
// function gives the system's back).
TKernelTime AskKernelTime();
void SetKernelTimeSource(std::function<TKernelTime()> Source);
