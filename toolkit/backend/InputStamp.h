#pragma once
// For the backends: the instant of an input event, on the system's steady clock, for the length
// of its handler's dispatch (what InputEventAge reports). Forms do not include it.
#include <chrono>
#include <optional>

class TInputStampScope {
public:
  using TTime = std::chrono::steady_clock::time_point;
  // None: the event has no usable stamp, and readings take the clock as it stands.
  explicit TInputStampScope(std::optional<TTime> Instant);
  ~TInputStampScope();
  TInputStampScope(const TInputStampScope&) = delete;
  TInputStampScope& operator=(const TInputStampScope&) = delete;

private:
  std::optional<TTime> FOuter; // a modal loop's event inside an outer event's handler
};
