/*
 * Turns a kernel clock state into a quality and into the words shown for it. ClockQuality takes
 * the decision, and both the status text and the mark's hint switch on its result, so the two
 * agree on which state the clock is in. Numbers come in two styles: ErrorBoundText rounds a bound
 * up for reading at a glance, ErrorFigureText keeps the detail of a raw figure. Nothing is stored
 * here; each text is computed afresh from its arguments.
 */
#include "time/ClockAssessment.h"

#include "time/Calendar.h"
#include "time/TimeValue.h"

namespace {

// Rounding up keeps the shown bound from being smaller than the real one: 11,250 gives 11 + 1 =
// 12, while 12,000 stays 12.
std::int64_t BoundMilliseconds(std::int64_t Microseconds) {
  const std::int64_t Milliseconds = Microseconds / 1000 + (Microseconds % 1000 > 0 ? 1 : 0);
  return Milliseconds < 1 ? 1 : Milliseconds;
}

// Whole units and a fraction of three digits, its trailing zeros dropped.
std::string ThousandthsText(std::uint64_t Thousandths) {
  std::string Text = std::to_string(Thousandths / 1000);
  if (Thousandths % 1000 == 0)
    return Text;
  // Adding 1000 keeps the leading zeros: for 1050 the remainder 50 becomes "1050", then "050",
  // then "05", giving "1.05". The remainder is not 0 here, so a digit to stop at is always found.
  std::string Digits = std::to_string(1000 + Thousandths % 1000).substr(1);
  return Text + "." + Digits.substr(0, Digits.find_last_not_of('0') + 1);
}

} // namespace

std::string ErrorFigureText(std::int64_t Microseconds) {
  // Negated as unsigned, since the lowest 64-bit value has no positive signed counterpart.
  const std::uint64_t Magnitude =
      Microseconds < 0 ? 0 - std::uint64_t(Microseconds) : std::uint64_t(Microseconds);
  const std::string Sign = Microseconds < 0 ? "-" : "";
  // The unit is chosen before rounding: 999,999 stays "999.999 ms", while 1,339,500 rounds half up
  // to "1.34 s".
  if (Magnitude < 1'000'000)
    return Sign + ThousandthsText(Magnitude) + " ms";
  return Sign + ThousandthsText((Magnitude + 500) / 1000) + " s";
}

std::string LeapSecondText(TKernelLeap Leap) {
  switch (Leap) {
  case TKernelLeap::Insert:
    return "Leap second announced: one is inserted at the end of this UTC day";
  case TKernelLeap::Delete:
    return "Leap second announced: one is left out at the end of this UTC day";
  case TKernelLeap::InProgress:
    return "Leap second in progress: this second is 23:59:60 UTC";
  case TKernelLeap::None:
    break;
  }
  return "";
}

// The order of the tests ranks the states: a leap second is reported only for a synchronised
// clock, and it hides a large bound. A negative maximum error counts as no answer.
TClockQuality ClockQuality(const TKernelClockState& State) {
  if (!State.Known || State.MaximumErrorUs < 0)
    return TClockQuality::Unknown;
  if (State.Unsynchronised)
    return TClockQuality::Unsynchronised;
  if (State.Leap != TKernelLeap::None)
    return TClockQuality::LeapSecond;
  return State.MaximumErrorUs > LargeErrorBoundUs ? TClockQuality::LargeError : TClockQuality::Good;
}

std::string ErrorBoundText(std::int64_t Microseconds) {
  const std::int64_t Milliseconds = BoundMilliseconds(Microseconds);
  // Tested after the rounding up, so 3,599,999,001 microseconds already reads as more than an
  // hour.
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
  case TClockQuality::LeapSecond:
    // The bound is given here because this quality says nothing about its size.
    return LeapSecondText(State.Leap) + "; within " + ErrorBoundText(State.MaximumErrorUs);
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
  case TClockQuality::LeapSecond:
    return "Clock synchronised, leap second";
  case TClockQuality::Unsynchronised:
    return "Clock not synchronised";
  case TClockQuality::Unknown:
    break;
  }
  return "Clock state unknown";
}

std::string ClockMarkHint(const TKernelClockState& State) {
  const TClockQuality Quality = ClockQuality(State);
  switch (Quality) {
  case TClockQuality::Good:
    return ClockMarkName(Quality) + ", within " + ErrorBoundText(State.MaximumErrorUs);
  case TClockQuality::LargeError:
    return ClockMarkName(Quality) + ": readings may be off by up to " +
           ErrorBoundText(State.MaximumErrorUs);
  case TClockQuality::LeapSecond:
    return ClockMarkName(Quality) + ": " + LeapSecondText(State.Leap);
  case TClockQuality::Unsynchronised:
    return ClockMarkName(Quality) + ": readings may be off by seconds";
  case TClockQuality::Unknown:
    break;
  }
  return ClockMarkName(Quality);
}

std::string MaximumErrorText(const TKernelClockState& State) {
  // Only Known is tested, so a negative figure is shown as it came: -5 reads "-0.005 ms".
  return State.Known ? ErrorFigureText(State.MaximumErrorUs) : "not known";
}

std::string EstimatedErrorText(const TKernelClockState& State) {
  if (!State.Known)
    return "not known";
  if (State.EstimatedErrorUs == 0)
    return "none given (" + ErrorFigureText(0) + ")";
  return ErrorFigureText(State.EstimatedErrorUs);
}
