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

// A QFrame: the panel holds children on its parent's colour, the bevel lets the mouse through.
class TFramePeer : public TQtControlPeer, public TPanelPeer, public TBevelPeer {
public:
  explicit TFramePeer(QWidget* Parent) : TQtControlPeer(new QFrame(Parent)) {}

  void SetBevelOuter(TBevelCut Value) override {
    SetEdge(Frame(), Value != bvNone, Value == bvRaised);
  }
  void SetRaised(bool Raised) override { SetEdge(Frame(), true, Raised); }

  QFrame& Frame() const { return static_cast<QFrame&>(Widget()); }
};

} // namespace

std::unique_ptr<TPanelPeer> NewPanelPeer(TPanel&, TWinControl& Parent) {
  auto Peer = std::make_unique<TFramePeer>(ParentWidget(&Parent));
  Peer->Frame().setAutoFillBackground(true); // the parent's colour, handed on by the palette
  Peer->Frame().setFocusPolicy(Qt::NoFocus);
  return Peer;
}

std::unique_ptr<TBevelPeer> NewBevelPeer(TBevel&, TWinControl& Parent) {
  auto Peer = std::make_unique<TFramePeer>(ParentWidget(&Parent));
  Peer->Frame().setAttribute(Qt::WA_TransparentForMouseEvents);
  return Peer;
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

std::unique_ptr<TTimerPeer> NewTimerPeer(TTimer& Timer) {
  return std::make_unique<TQtTimerPeer>(Timer);
}

namespace {

QRect RectOf(int Left, int Top, int Right, int Bottom) {
  return QRect(QPoint(Left, Top), QPoint(Right - 1, Bottom - 1));
}

// The painter of the paint in progress; the canvas draws through it.
class TQtCanvasPeer : public TCanvasPeer {
public:
  QPainter* Painter = nullptr;

  void SetBrushColor(TColor Shown) override { Active().setBrush(FromTColor(Shown)); }
  void SetPenColor(TColor Shown) override { Active().setPen(FromTColor(Shown)); }
  void FillRect(int Left, int Top, int Right, int Bottom) override {
    QPainter& Painter = Active();
    Painter.fillRect(RectOf(Left, Top, Right, Bottom), Painter.brush());
  }
  // The outline lies inside the rectangle, as the fill does.
  void Rectangle(int Left, int Top, int Right, int Bottom) override {
    Active().drawRect(RectOf(Left, Top, Right - 1, Bottom - 1));
  }
  void Ellipse(int Left, int Top, int Right, int Bottom) override {
    Active().drawEllipse(RectOf(Left, Top, Right - 1, Bottom - 1));
  }
  void MoveTo(int X, int Y) override { FPen = QPoint(X, Y); }
  void LineTo(int X, int Y) override {
    Active().drawLine(FPen, QPoint(X, Y));
    FPen = QPoint(X, Y);
  }

private:
  QPainter& Active() const {
    if (!Painter)
      throw Exception("The canvas is drawn on only while its box paints");
    return *Painter;
  }

  QPoint FPen;
};

// Opaque: the box paints every pixel itself, so Qt draws nothing under it first. A click is a
// left press on the box and the release over it.
class TQtPaintBoxPeer : public TQtControlPeer, public TPaintBoxPeer {
public:
  TQtPaintBoxPeer(TPaintBox& Box, QWidget* Parent)
      : TQtControlPeer(new TPaintWidget(Box, FCanvasPeer, Parent)) {
    Widget().setAttribute(Qt::WA_OpaquePaintEvent);
    Widget().setFocusPolicy(Qt::NoFocus);
  }

  TCanvasPeer& CanvasPeer() override { return FCanvasPeer; }
  void Invalidate() override { Widget().update(); }
  // repaint() paints and flushes the window's backing store to the window system before it
  // returns.
  void Present() override {
    Widget().repaint();
    WaitForDisplayServer();
  }
  void SetAccessibleName(const std::string& Name) override {
    Widget().setAccessibleName(ToQString(Name));
  }

private:
  class TPaintWidget : public QWidget {
  public:
    TPaintWidget(TPaintBox& Box, TQtCanvasPeer& Canvas, QWidget* Parent)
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
    TQtCanvasPeer& FCanvas;
    bool FPressed = false;
  };

  TQtCanvasPeer FCanvasPeer;
};

} // namespace

std::unique_ptr<TPaintBoxPeer> NewPaintBoxPeer(TPaintBox& Box, TWinControl& Parent) {
  return std::make_unique<TQtPaintBoxPeer>(Box, ParentWidget(&Parent));
}
