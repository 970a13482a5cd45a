// TTimer's duties that need no widget library: which settings keep a system timer running, and
// the tick through the application's dispatch. The backend's TTimerPeer holds the system timer.
#include "toolkit/ExtCtrls.h"

#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/TimerPeer.h"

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
  if (FEnabled && FInterval > 0 && FOnTimer)
    FPeer->Start(FInterval, FPrecise);
}

void TTimer::Tick() {
  DispatchEvent(FOnTimer, this);
}
