#include "toolkit/ExtCtrls.h"

#include "platform/Exception.h"
#include "toolkit/Forms.h"
#include "toolkit/qt/Peers.h"

#include <QFrame>
#include <QObject>
#include <QTimerEvent>

namespace {

bool TimersRefused = false;

// Panel and bevel edges: light above and to the left, dark below and to the right when raised.
void SetEdge(QFrame& Frame, bool Shown, bool Raised) {
  Frame.setFrameShape(Shown ? QFrame::Panel : QFrame::NoFrame);
  Frame.setFrameShadow(Raised ? QFrame::Raised : QFrame::Sunken);
  Frame.setLineWidth(1);
}

QFrame& FrameOf(const TControl& Control) {
  return static_cast<QFrame&>(Control.Peer().Widget());
}

} // namespace

void SetTimersRefused(bool Refused) {
  TimersRefused = Refused;
}

TPanel::TPanel(TWinControl& Parent)
    : TWinControl(&Parent, std::make_unique<TControlPeer>(new QFrame(ParentWidget(&Parent)))) {
  QFrame& Frame = FrameOf(*this);
  Frame.setAutoFillBackground(true); // the parent's colour, handed on by the palette
  Frame.setFocusPolicy(Qt::NoFocus);
  SetBevelOuter(FBevelOuter);
}

void TPanel::SetBevelOuter(TBevelCut Value) {
  FBevelOuter = Value;
  SetEdge(FrameOf(*this), Value != bvNone, Value == bvRaised);
}

TBevel::TBevel(TWinControl& Parent)
    : TControl(&Parent, std::make_unique<TControlPeer>(new QFrame(ParentWidget(&Parent)))) {
  FrameOf(*this).setAttribute(Qt::WA_TransparentForMouseEvents);
  SetStyle(FStyle);
}

void TBevel::SetShape(TBevelShape Value) {
  FShape = Value;
}

void TBevel::SetStyle(TBevelStyle Value) {
  FStyle = Value;
  SetEdge(FrameOf(*this), true, Value == bsRaised);
}

// One system timer at most. Qt fires a due timer once however late the loop gets to it, and not
// again while its handler is still running.
class TTimerPeer : public QObject {
public:
  explicit TTimerPeer(TTimer& Timer) : FTimer(Timer) {}
  ~TTimerPeer() override { Stop(); }

  void Start(int Interval, bool Precise) {
    Stop();
    FId = TimersRefused ? 0 : startTimer(Interval, Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    if (FId == 0)
      throw EOutOfResources("Not enough timers available");
  }
  void Stop() {
    if (FId != 0)
      killTimer(FId);
    FId = 0;
  }

protected:
  void timerEvent(QTimerEvent* Event) override {
    if (Event->timerId() == FId)
      FTimer.Tick();
  }

private:
  TTimer& FTimer;
  int FId = 0;
};

TTimer::TTimer() : FPeer(std::make_unique<TTimerPeer>(*this)) {}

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
  Application->Dispatch([this] {
    if (FOnTimer)
      FOnTimer(this);
  });
}
