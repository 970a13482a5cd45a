#pragma once
// Whether the wall clock was set between two readings. Each reading carries the monotonic clock
// at the same instant, which a time service may slew as it slews the wall clock but never steps:
// where the two clocks' elapsed times differ by more than the readings' own resolution (and the
// monotonic clock's rate error where nothing disciplines it), the wall clock was set between
// them. The result lines keep the wall clock's elapsed time; the step is said beside them.
#include "time/Reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TClockStep {
  double StepMs = 0;                   // the wall clock's elapsed minus the monotonic clock's
  std::int64_t MonotonicElapsedNs = 0; // the time between the readings by the monotonic clock
};

// The most two readings MonotonicElapsedNs apart may differ without a step: 2 ms (a reading's
// millisecond is cut, and the monotonic clock is read just after the wall clock), plus the
// monotonic clock's rate error over that time (platform/LocalClock.h).
double ClockStepBoundMs(std::int64_t MonotonicElapsedNs);

// The step between Start and Stop, when both carry the monotonic clock and their elapsed times
// differ by more than the bound; none otherwise. The wall clock's elapsed time here is the true
// difference of the UTC instants, not the result line's time of day, so an event longer than a
// day is no step.
std::optional<TClockStep> ClockStepBetween(const TTimeReading& Start, const TTimeReading& Stop);

// The step as the event log's number: milliseconds to the microsecond, "5000.000", "-0.800".
std::string ClockStepField(double StepMs);
// The step as a user reads it: "+5.000 s", "-0.800 s", and below 0.1 s in milliseconds,
// "+3.250 ms".
std::string ClockStepAmountText(double StepMs);
// "clock stepped by +5.000 s between Start and Stop; by the monotonic clock the elapsed time is
// 00:00:06.688" (the monotonic time of day modulo a day, as the result line shows its time).
std::string ClockStepNote(const TClockStep& Step);
// The note of a Stop from its event log fields: its step in milliseconds and its elapsed time
// (hh:nn:ss.zzz). Empty when the step is empty or either field cannot be read.
std::string ClockStepNoteOfFields(std::string_view StepField, std::string_view ElapsedField);

// A step that a tick saw between two readings a second or so apart.
struct TSeenClockStep {
  double StepMs = 0;
  TimeValue Universal = 0; // the UTC instant of the reading after the step
};

// Watches the readings of a ticking clock: each one is compared with the one before, and a step
// between them is kept as the last one seen.
class TClockStepWatch {
public:
  // The step since the previous reading, when there was one.
  std::optional<TSeenClockStep> Observe(const TTimeReading& Reading);
  const std::optional<TSeenClockStep>& LastSeen() const { return FLastSeen; }

private:
  std::optional<TTimeReading> FPrevious;
  std::optional<TSeenClockStep> FLastSeen;
};

// "the clock was set by +0.800 s at 21:14:03 UTC"
std::string SeenClockStepText(const TSeenClockStep& Step);
