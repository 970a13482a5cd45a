#include "time/ClockAssessment.h"

#include "time/Calendar.h"
#include "time/TimeValue.h"

namespace {

std::int64_t BoundMilliseconds(std::int64_t Microseconds) {
  const std::int64_t Milliseconds = Microseconds / 1000 + (Microseconds % 1000 > 0 ? 1 : 0);
  return Milliseconds < 1 ? 1 : Milliseconds;
}

std::string MicrosecondsText(std::int64_t Microseconds) {
  return std::to_string(Microseconds) + " \u00b5s";
}

} // namespace

TClockQuality ClockQuality(const TKernelClockState& State) {
  if (!State.Known || State.MaximumErrorUs < 0)
    return TClockQuality::Unknown;
  if (State.Unsynchronised)
    return TClockQuality::Unsynchronised;
  return State.MaximumErrorUs > LargeErrorBoundUs ? TClockQuality::LargeError : TClockQuality::Good;
}

std::string ErrorBoundText(std::int64_t Microseconds) {
  const std::int64_t Milliseconds = BoundMilliseconds(Microseconds);
  if (Milliseconds >= 3'600'000)
    return "more than an hour";
  const TimeValue Value = double(Milliseconds) / double(Calendar::MillisecondsPerDay);
  if (Milliseconds < 1000)
    return FormatTimeValue("z\" ms\"", Value);
  if (Milliseconds < 60'000)
    return FormatTimeValue("s\".\"zzz\" s\"", Value);
  return FormatTimeValue("n\" min \"ss\" s\"", Value);
}

std::string ClockStatusText(const TKernelClockState& State) {
  switch (ClockQuality(State)) {
  case TClockQuality::Good:
    return "Synchronised: within " + ErrorBoundText(State.MaximumErrorUs);
  case TClockQuality::LargeError:
    return "Large error bound: readings may be off by up to " +
           ErrorBoundText(State.MaximumErrorUs);
  case TClockQuality::Unsynchronised:
    return "Not synchronised: readings may be off by seconds";
  case TClockQuality::Unknown:
    break;
  }
  return "Unknown";
}

std::string ClockMarkName(TClockQuality Quality) {
  switch (Quality) {
  case TClockQuality::Good:
    return "Clock synchronised";
  case TClockQuality::LargeError:
    return "Clock synchronised, large error bound";
  case TClockQuality::Unsynchronised:
    return "Clock not synchronised";
  case TClockQuality::Unknown:
    break;
  }
  return "Clock state unknown";
}

std::string MaximumErrorText(const TKernelClockState& State) {
  return State.Known ? MicrosecondsText(State.MaximumErrorUs) : "not known";
}

std::string EstimatedErrorText(const TKernelClockState& State) {
  if (!State.Known)
    return "not known";
  if (State.EstimatedErrorUs == 0)
    return "none given (" + MicrosecondsText(0) + ")";
  return MicrosecondsText(State.EstimatedErrorUs);
}
