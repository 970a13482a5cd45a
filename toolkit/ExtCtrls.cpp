// TTimer's duties that need no widget library: which settings keep a system timer running, the
// ticks of a test's clock, the test seam that refuses timers, and the tick through the
// application's dispatch; the bevel's shape, the paint box's events and the colour its canvas
// paints in. The backend's TTimerPeer holds the system timer.
#include "toolkit/ExtCtrls.h"

#include "base/Exception.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/TimerPeer.h"

#include <chrono>

namespace {

bool Refused = false;

} // namespace

void SetTimersRefused(bool Value) {
  Refused = Value;
}

bool TimersRefused() {
  return Refused;
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled)
    return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(int Value) {
  if (Value == FInterval)
    return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetPrecise(bool Value) {
  if (Value == FPrecise)
    return;
  FPrecise = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::UpdateTimer() {
  FPeer->Stop();
  FTestClockTick.Stop();
  if (!FEnabled || FInterval <= 0 || !FOnTimer)
    return;
  if (&SteadyClock() == &SystemSteadyClock()) {
    FPeer->Start(FInterval, FPrecise);
    return;
  }
  if (TimersRefused())
    throw EOutOfResources("Not enough timers available");
  TickOnTestClock();
}

// The next tick is set before this one runs, so a handler that changes the interval sets the
// one after it.
void TTimer::TickOnTestClock() {
  FTestClockTick.Start(std::chrono::milliseconds(FInterval), [this] {
    TickOnTestClock();
    Tick();
  });
}

void TTimer::Tick() {
  DispatchEvent(FOnTimer, this);
}

void TBevel::SetShape(TBevelShape Value) {
  FShape = Value;
}

void TPaintBox::Click() {
  DispatchEvent(FOnClick, this);
}

void TPaintBox::Paint() {
  DispatchEvent(FOnPaint, this);
}

TColor TCanvas::Shown(TColor Value) const {
  return FDarkScene ? ShownSceneColor(Value) : ShownColor(Value);
}
