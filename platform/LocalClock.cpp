#include "platform/LocalClock.h"

#include "platform/SystemClock.h"

#include <utility>

namespace {

TClockSource& ClockSource() {
  static TClockSource Source;
  return Source;
}

} // namespace

TSystemTime GetLocalTime() {
  const TClockSource& Source = ClockSource();
  return Source ? Source() : ReadSystemClock();
}

void SetClockSource(TClockSource Source) {
  ClockSource() = std::move(Source);
}
