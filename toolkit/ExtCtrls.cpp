// TTimer's duties that need no widget library: which settings keep a system timer running, the
// ticks of a test's clock, the test seam that refuses timers, and the tick through the
// application's dispatch; what the panel, the bevel and the mark keep, the paint box's events and
// the colour its canvas paints in. The backend's TTimerPeer holds the system timer, its control
// peers (toolkit/backend/ControlPeer.h) show the rest.
#include "toolkit/ExtCtrls.h"

#include "base/Exception.h"
#include "toolkit/backend/ControlPeer.h"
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

TTimer::TTimer() : FPeer(NewTimerPeer(*this)) {}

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

TPanel::TPanel(TWinControl& Parent) : TWinControl(&Parent, NewPanelPeer(*this, Parent)) {
  SetBevelOuter(FBevelOuter);
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  FBevelOuter = Value;
  PeerOf<TPanelPeer>(*this).SetBevelOuter(Value);
}

TBevel::TBevel(TWinControl& Parent) : TControl(&Parent, NewBevelPeer(*this, Parent)) {
  SetStyle(FStyle);
}

void TBevel::SetShape(TBevelShape Value) {
  FShape = Value;
}

void TBevel::SetStyle(TBevelStyle Value) {
  FStyle = Value;
  PeerOf<TBevelPeer>(*this).SetRaised(Value == bsRaised);
}

TMark::TMark(TWinControl& Parent) : TControl(&Parent, NewMarkPeer(*this, Parent)) {}

// The clock sets all three at every tick: what did not change is not drawn or told again.
void TMark::SetSymbol(TMarkSymbol Value) {
  if (Value == FSymbol)
    return;
  FSymbol = Value;
  PeerOf<TMarkPeer>(*this).ShowSymbol(FSymbol, FColor);
}

void TMark::SetColor(TColor Value) {
  if (Value == FColor)
    return;
  FColor = Value;
  PeerOf<TMarkPeer>(*this).ShowSymbol(FSymbol, FColor);
}

void TMark::SetAccessibleName(const std::string& Value) {
  if (Value == FAccessibleName)
    return;
  FAccessibleName = Value;
  PeerOf<TMarkPeer>(*this).SetAccessibleName(Value);
}

TPaintBox::TPaintBox(TWinControl& Parent)
    : TControl(&Parent, NewPaintBoxPeer(*this, Parent)), FCanvas(PaintBoxPeer().CanvasPeer()) {}

TPaintBoxPeer& TPaintBox::PaintBoxPeer() const {
  return PeerOf<TPaintBoxPeer>(*this);
}

TCanvas& TPaintBox::Canvas() {
  return FCanvas;
}

void TPaintBox::Invalidate() {
  PaintBoxPeer().Invalidate();
}

void TPaintBox::Present() {
  PaintBoxPeer().Present();
}

void TPaintBox::SetAccessibleName(const std::string& Value) {
  PaintBoxPeer().SetAccessibleName(Value);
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

void TCanvas::SetBrushColor(TColor Value) {
  FPeer.SetBrushColor(Shown(Value));
}

void TCanvas::SetPenColor(TColor Value) {
  FPeer.SetPenColor(Shown(Value));
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
  FPeer.FillRect(Left, Top, Right, Bottom);
}

void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
  FPeer.Rectangle(Left, Top, Right, Bottom);
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
  FPeer.Ellipse(Left, Top, Right, Bottom);
}

void TCanvas::MoveTo(int X, int Y) {
  FPeer.MoveTo(X, Y);
}

void TCanvas::LineTo(int X, int Y) {
  FPeer.LineTo(X, Y);
}
