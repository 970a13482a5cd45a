/*
 * Detects that the wall clock was set by comparing how much time passed on it and on the monotonic
 * clock between two readings. ClockStepBetween makes that comparison for a Start and Stop pair,
 * and TClockStepWatch repeats it for each reading and the one before. The rest puts a step into
 * words, either from the step itself or from the two text fields of a logged Stop.
 */
#include "time/ClockStep.h"

#include "platform/LocalClock.h"
#include "time/Calendar.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr double NsPerMs = 1e6;

std::int64_t MillisecondsOf(TimeValue Value) {
  // Rounded to the nearest, as a day fraction seldom holds a millisecond exactly and cutting could
  // lose one.
  return std::llround(Value * double(Calendar::MillisecondsPerDay));
}

std::string Fixed3(double Value, const char* Sign) {
  char Text[48];
  std::snprintf(Text, sizeof Text, Sign[0] ? "%+.3f" : "%.3f", Value);
  return Text;
}

// hh:nn:ss.zzz back to milliseconds; none for any other text.
std::optional<std::int64_t> TimeOfDayMs(std::string_view Text) {
  int Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
  char Tail = 0;
  const std::string Copy(Text);
  // The trailing %c must find nothing: a count of 4 means the text ended after the milliseconds.
  if (Text.size() != 12 || std::sscanf(Copy.c_str(), "%2d:%2d:%2d.%3d%c", &Hour, &Minute, &Second,
                                       &Millisecond, &Tail) != 4)
    return std::nullopt;
  return ((std::int64_t{Hour} * 60 + Minute) * 60 + Second) * 1000 + Millisecond;
}

std::string MonotonicTimeOfDay(std::int64_t ElapsedNs) {
  const std::int64_t Day = Calendar::MillisecondsPerDay;
  // The second modulo lifts a negative remainder into the day: -1 ms becomes 86,399,999, or
  // 23:59:59.999.
  const std::int64_t Ms = ((ElapsedNs / 1'000'000) % Day + Day) % Day;
  return FormatTimeValue("hh\":\"nn\":\"ss\".\"zzz", double(Ms) / double(Day));
}

} // namespace

double ClockStepBoundMs(std::int64_t MonotonicElapsedNs) {
  // The absolute value keeps a negative elapsed time from shrinking the bound.
  return 2.0 + std::abs(double(MonotonicElapsedNs)) / NsPerMs * MonotonicRatePpm * 1e-6;
}

std::optional<TClockStep> ClockStepBetween(const TTimeReading& Start, const TTimeReading& Stop) {
  if (!Start.MonotonicNs || !Stop.MonotonicNs)
    return std::nullopt;
  const std::int64_t MonotonicNs = *Stop.MonotonicNs - *Start.MonotonicNs;
  const double WallMs = double(MillisecondsOf(Stop.Universal) - MillisecondsOf(Start.Universal));
  // Positive when the wall clock was set forward: 11,688 ms on it against 6,688 ms monotonic is a
  // step of +5000.
  const double StepMs = WallMs - double(MonotonicNs) / NsPerMs;
  if (std::abs(StepMs) <= ClockStepBoundMs(MonotonicNs))
    return std::nullopt;
  return TClockStep{.StepMs = StepMs, .MonotonicElapsedNs = MonotonicNs};
}

std::string ClockStepField(double StepMs) {
  return Fixed3(StepMs, "");
}

std::string ClockStepAmountText(double StepMs) {
  return std::abs(StepMs) < 100 ? Fixed3(StepMs, "+") + " ms" : Fixed3(StepMs / 1000, "+") + " s";
}

std::string ClockStepNote(const TClockStep& Step) {
  return "clock stepped by " + ClockStepAmountText(Step.StepMs) +
         " between Start and Stop; by the monotonic clock the elapsed time is " +
         MonotonicTimeOfDay(Step.MonotonicElapsedNs);
}

std::string ClockStepNoteOfFields(std::string_view StepField, std::string_view ElapsedField) {
  double StepMs = 0;
  const auto [End, Error] =
      std::from_chars(StepField.data(), StepField.data() + StepField.size(), StepMs);
  const std::optional<std::int64_t> ElapsedMs = TimeOfDayMs(ElapsedField);
  // from_chars stops at the first character it cannot use, so End must reach the field's end; it
  // also accepts "inf" and "nan", which isfinite turns away.
  if (StepField.empty() || Error != std::errc() || End != StepField.data() + StepField.size() ||
      !ElapsedMs || !std::isfinite(StepMs))
    return "";
  // The field holds the wall clock's elapsed time, so taking the step off gives the monotonic one:
  // 11,688 - 5000 = 6,688 ms. Whole days missing from the field do not matter, as the note shows a
  // time of day.
  const auto MonotonicNs = std::llround((double(*ElapsedMs) - StepMs) * NsPerMs);
  return ClockStepNote({.StepMs = StepMs, .MonotonicElapsedNs = MonotonicNs});
}

std::optional<TSeenClockStep> TClockStepWatch::Observe(const TTimeReading& Reading) {
  std::optional<TSeenClockStep> Seen;
  if (FPrevious)
    if (const std::optional<TClockStep> Step = ClockStepBetween(*FPrevious, Reading))
      Seen = TSeenClockStep{.StepMs = Step->StepMs, .Universal = Reading.Universal};
  // Replaced whether or not a step was found, so one step is reported once. FLastSeen changes only
  // on a new step.
  FPrevious = Reading;
  if (Seen)
    FLastSeen = Seen;
  return Seen;
}

std::string SeenClockStepText(const TSeenClockStep& Step) {
  return "the clock was set by " + ClockStepAmountText(Step.StepMs) + " at " +
         FormatTimeValue("hh\":\"nn\":\"ss\" UTC\"", Step.Universal);
}
