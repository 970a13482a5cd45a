#include "toolkit/InputEvent.h"

#include "platform/SteadyClock.h"
#include "toolkit/backend/InputStamp.h"

#include <algorithm>

namespace {

std::optional<TInputStampScope::TTime>& CurrentStamp() {
  static std::optional<TInputStampScope::TTime> Stamp;
  return Stamp;
}

} // namespace

TInputStampScope::TInputStampScope(std::optional<TTime> Instant) : FOuter(CurrentStamp()) {
  CurrentStamp() = Instant;
}

TInputStampScope::~TInputStampScope() {
  CurrentStamp() = FOuter;
}

// The stamps are on the system's monotonic clock, as the calibration that places them is.
std::chrono::microseconds InputEventAge() {
  const std::optional<TInputStampScope::TTime>& Stamp = CurrentStamp();
  if (!Stamp)
    return {};
  const auto Age = SystemSteadyClock().Now() - *Stamp;
  return std::max(std::chrono::duration_cast<std::chrono::microseconds>(Age),
                  std::chrono::microseconds{});
}
