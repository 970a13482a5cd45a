#include "toolkit/ExtCtrls.h"

#include "base/Exception.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/TimerPeer.h"
#include "toolkit/qt/Peers.h"
#include "toolkit/qt/ServerTime.h"
#include "toolkit/qt/X11Window.h"

#include <QFrame>
#include <QMouseEvent>
#include <QObject>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {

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

void TBevel::SetStyle(TBevelStyle Value) {
  FStyle = Value;
  SetEdge(FrameOf(*this), true, Value == bsRaised);
}

// One system timer at most. Qt fires a due timer once however late the loop gets to it, and not
// again while its handler is still running.
class TQtTimerPeer final : public QObject, public TTimerPeer {
public:
  explicit TQtTimerPeer(TTimer& Timer) : FTimer(Timer) {}
  ~TQtTimerPeer() override { Stop(); }

  void Start(int Interval, bool Precise) override {
    Stop();
    FId = TimersRefused() ? 0 : startTimer(Interval, Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
    if (FId == 0)
      throw EOutOfResources("Not enough timers available");
  }
  void Stop() override {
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

TTimer::TTimer() : FPeer(std::make_unique<TQtTimerPeer>(*this)) {}

// The painter of the paint in progress; the canvas draws through it.
class TCanvasPeer {
public:
  QPainter* Painter = nullptr;
  QPoint Pen;
};

namespace {

QPainter& PainterOf(TCanvasPeer& Peer) {
  if (!Peer.Painter)
    throw Exception("The canvas is drawn on only while its box paints");
  return *Peer.Painter;
}

QRect RectOf(int Left, int Top, int Right, int Bottom) {
  return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

} // namespace

void TCanvas::SetBrushColor(TColor Value) {
  PainterOf(FPeer).setBrush(FromTColor(Shown(Value)));
}

void TCanvas::SetPenColor(TColor Value) {
  PainterOf(FPeer).setPen(FromTColor(Shown(Value)));
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
  QPainter& Painter = PainterOf(FPeer);
  Painter.fillRect(RectOf(Left, Top, Right, Bottom), Painter.brush());
}

// The outline lies inside the rectangle, as the fill does.
void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
  PainterOf(FPeer).drawRect(RectOf(Left, Top, Right - 1, Bottom - 1));
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
  PainterOf(FPeer).drawEllipse(RectOf(Left, Top, Right - 1, Bottom - 1));
}

void TCanvas::MoveTo(int X, int Y) {
  FPeer.Pen = QPoint(X, Y);
}

void TCanvas::LineTo(int X, int Y) {
  PainterOf(FPeer).drawLine(FPeer.Pen, QPoint(X, Y));
  FPeer.Pen = QPoint(X, Y);
}

// Opaque: the box paints every pixel itself, so Qt draws nothing under it first. A click is a
// left press on the box and the release over it.
class TPaintBoxPeer : public TControlPeer {
public:
  TPaintBoxPeer(TPaintBox& Box, QWidget* Parent)
      : TControlPeer(new TPaintWidget(Box, FCanvasPeer, Parent)), FCanvas(FCanvasPeer) {
    Widget().setAttribute(Qt::WA_OpaquePaintEvent);
    Widget().setFocusPolicy(Qt::NoFocus);
  }

  TCanvas& Canvas() { return FCanvas; }

private:
  class TPaintWidget : public QWidget {
  public:
    TPaintWidget(TPaintBox& Box, TCanvasPeer& Canvas, QWidget* Parent)
        : QWidget(Parent), FBox(Box), FCanvas(Canvas) {}

  protected:
    void paintEvent(QPaintEvent*) override {
      QPainter Painter(this);
      Painter.setPen(Qt::NoPen);
      FCanvas.Painter = &Painter;
      FBox.Paint();
      FCanvas.Painter = nullptr;
    }
    void mousePressEvent(QMouseEvent* Event) override {
      if (Event->button() != Qt::LeftButton)
        return Event->ignore();
      FPressed = true;
    }
    void mouseReleaseEvent(QMouseEvent* Event) override {
      if (Event->button() != Qt::LeftButton)
        return Event->ignore();
      const bool Clicked = FPressed && rect().contains(Event->position().toPoint());
      FPressed = false;
      if (!Clicked)
        return;
      const TInputStampScope Release(
          ServerEventInstant(static_cast<std::uint32_t>(Event->timestamp())));
      FBox.Click();
    }
    void mouseDoubleClickEvent(QMouseEvent* Event) override { mousePressEvent(Event); }

  private:
    TPaintBox& FBox;
    TCanvasPeer& FCanvas;
    bool FPressed = false;
  };

  TCanvasPeer FCanvasPeer;
  TCanvas FCanvas;
};

TPaintBox::TPaintBox(TWinControl& Parent)
    : TControl(&Parent, std::make_unique<TPaintBoxPeer>(*this, ParentWidget(&Parent))) {}

TPaintBoxPeer& TPaintBox::PaintBoxPeer() const {
  return static_cast<TPaintBoxPeer&>(Peer());
}

TCanvas& TPaintBox::Canvas() {
  return PaintBoxPeer().Canvas();
}

void TPaintBox::Invalidate() {
  Peer().Widget().update();
}

// repaint() paints and flushes the window's backing store to the window system before it returns.
void TPaintBox::Present() {
  Peer().Widget().repaint();
  WaitForDisplayServer();
}

void TPaintBox::SetAccessibleName(const std::string& Value) {
  Peer().Widget().setAccessibleName(ToQString(Value));
}
