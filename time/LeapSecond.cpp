#include "time/LeapSecond.h"

#include <cmath>
#include <utility>

namespace {

constexpr std::int64_t UsPerSecond = 1'000'000;
constexpr std::int64_t UsPerDay = 86'400 * UsPerSecond;

std::int64_t FloorDiv(std::int64_t Value, std::int64_t By) {
  return Value / By - (Value % By < 0 ? 1 : 0);
}

std::function<TKernelTime()>& KernelTimeSource() {
  static std::function<TKernelTime()> Source;
  return Source;
}

} // namespace

bool AsksTheKernelAtTheReading(const TKernelClockState& State, TimeValue Universal) {
  if (State.Leap == TKernelLeap::None && !State.LeapDone)
    return false;
  const std::int64_t Ms = std::llround((Universal - std::floor(Universal)) * 86'400'000.0);
  return Ms < LeapWindowSeconds * 1000 || Ms >= (86'400 - LeapWindowSeconds) * 1000;
}

// On the kernel's scale an inserted second repeats the day's last one, so counting Before back
// across it means counting one second more than the clock shows; a deleted second is one the
// clock skipped, so counting back across it means one second less.
TLeapInstant KernelInstantBefore(const TKernelTime& Kernel, std::chrono::microseconds Before) {
  const std::int64_t Now = Kernel.Seconds * UsPerSecond + Kernel.Nanoseconds / 1000;
  std::int64_t At = Now - Before.count();
  bool InLeapSecond = false;
  const std::int64_t Midnight = FloorDiv(Now, UsPerDay) * UsPerDay; // at or before Now
  if (Kernel.Leap == TKernelLeap::InProgress && Now - Midnight >= UsPerDay - UsPerSecond) {
    // Now is in the repeated second: At is in it too, or in the first 23:59:59 before it.
    InLeapSecond = At >= Midnight + UsPerDay - UsPerSecond;
    if (!InLeapSecond)
      At += UsPerSecond;
  } else if (Kernel.LeapDone && Kernel.Leap == TKernelLeap::Insert && At < Midnight) {
    // Now is after the inserted second; At lies in it, or before it.
    InLeapSecond = At >= Midnight - UsPerSecond;
    if (!InLeapSecond)
      At += UsPerSecond;
  } else if (Kernel.LeapDone && Kernel.Leap == TKernelLeap::Delete && At < Midnight &&
             At >= Midnight - UsPerSecond) {
    At -= UsPerSecond;
  }
  const std::int64_t Milliseconds = FloorDiv(At, 1000);
  return {.Seconds = FloorDiv(Milliseconds, 1000),
          .Millisecond = static_cast<int>(Milliseconds - FloorDiv(Milliseconds, 1000) * 1000),
          .InLeapSecond = InLeapSecond};
}

// The pattern's first seconds outside a quoted literal become the literal "60".
std::string LeapSecondTimeText(std::string_view Pattern, TimeValue Repeated) {
  std::string Shown;
  char Quote = 0;
  bool Replaced = false;
  for (std::size_t I = 0; I < Pattern.size(); ++I) {
    const char C = Pattern[I];
    if (Quote) {
      Quote = C == Quote ? 0 : Quote;
    } else if (C == '"' || C == '\'') {
      Quote = C;
    } else if (!Replaced && (C == 's' || C == 'S') && I + 1 < Pattern.size() &&
               (Pattern[I + 1] == 's' || Pattern[I + 1] == 'S')) {
      Shown += "\"60\"";
      Replaced = true;
      ++I;
      continue;
    }
    Shown += C;
  }
  return FormatTimeValue(Shown, Repeated);
}

TKernelTime AskKernelTime() {
  return KernelTimeSource() ? KernelTimeSource()() : QueryKernelTime();
}

void SetKernelTimeSource(std::function<TKernelTime()> Source) {
  KernelTimeSource() = std::move(Source);
}
