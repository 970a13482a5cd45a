#pragma once
// What the kernel's clock state means for a reading, in words a non-specialist understands. The
// figure shown is the kernel's maximum error: a bound the clock keeps to, and which grows while
// no service corrects the clock. Its estimated error is left at 0 by services that give none
// (systemd-timesyncd), so it is never shown as an error of 0.
#include "platform/KernelClock.h"

#include <cstdint>
#include <string>

enum class TClockQuality {
  Good,           // synchronised, with a bound small beside a visual timing's own spread
  LargeError,     // synchronised, but the bound is as large as that spread or larger
  LeapSecond,     // synchronised, and a leap second is announced or under way
  Unsynchronised, // the kernel says the clock is not synchronised: off by seconds, or more
  Unknown,        // the kernel did not answer, or gave figures that mean nothing
};

// A synchronised clock whose maximum error is above this has a large bound. An observer's
// reaction time scatters by some hundredths of a second; a clock bound beyond 50 ms would be the
// largest error of a visual timing.
inline constexpr std::int64_t LargeErrorBoundUs = 50'000;

TClockQuality ClockQuality(const TKernelClockState& State);

// "Leap second announced: one is inserted at the end of this UTC day", "Leap second in
// progress: this second is 23:59:60 UTC"; empty for none.
std::string LeapSecondText(TKernelLeap Leap);

// A bound in microseconds as the user reads it: whole milliseconds rounded up, never below 1 ms
// (readings are whole milliseconds), as "12 ms", "1.340 s", "2 min 05 s", "more than an hour".
std::string ErrorBoundText(std::int64_t Microseconds);

// "Synchronised: within 12 ms", "Large error bound: readings may be off by up to 340 ms",
// "Not synchronised: readings may be off by seconds", "Unknown".
std::string ClockStatusText(const TKernelClockState& State);

// What a screen reader calls the main window's mark in each state.
std::string ClockMarkName(TClockQuality Quality);
// The mark's hint: its name and what the state means, "Clock synchronised, within 12 ms",
// "Clock not synchronised: readings may be off by seconds".
std::string ClockMarkHint(const TKernelClockState& State);

// One of the kernel's error figures, given in microseconds: below a second in milliseconds to the
// microsecond, from a second on in seconds to the millisecond (rounded), trailing zeros dropped:
// "11.25 ms", "0.5 ms", "0 ms", "1.339 s", "16 s".
std::string ErrorFigureText(std::int64_t Microseconds);

// The raw figures as ErrorFigureText gives them: "11.25 ms"; the estimated error 0 as
// "none given (0 ms)".
std::string MaximumErrorText(const TKernelClockState& State);
std::string EstimatedErrorText(const TKernelClockState& State);
