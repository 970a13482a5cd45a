#include "toolkit/qt/Hints.h"

#include "toolkit/Forms.h"
#include "toolkit/qt/X11Window.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace {

QString HintOf(const QWidget* Control) {
  for (; Control; Control = Control->isWindow() ? nullptr : Control->parentWidget())
    if (!Control->toolTip().isEmpty())
      return Control->toolTip();
  return {};
}

// Hints belong to the program's own windows, not to menus or to the hint box itself.
bool IsFormControl(const QWidget* Control) {
  const Qt::WindowType Type = Control->window()->windowType();
  return Type == Qt::Window || Type == Qt::Dialog;
}

THintPoint PointOf(const QPoint& At) {
  return {At.x(), At.y()};
}

THintPoint Pointer() {
  return PointOf(QCursor::pos());
}

// Longer than any hint stays: the timing takes it away, not Qt's own expiry.
constexpr int QtExpiryMs = 24 * 60 * 60 * 1000;

} // namespace

THintFilter::THintFilter() : QObject(qApp) {
  setObjectName(QStringLiteral("HintFilter"));
  qApp->installEventFilter(this);
}

bool THintFilter::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
  case QEvent::ToolTip:
    return true; // Qt's own timing never shows a hint
  case QEvent::MouseMove:
    if (Watched->isWidgetType()) {
      FHints.Move(PointOf(static_cast<QMouseEvent*>(Event)->globalPosition().toPoint()));
    }
    break;
  case QEvent::Enter:
    if (Watched->isWidgetType())
      Enter(static_cast<QWidget*>(Watched));
    break;
  case QEvent::Leave:
    if (Watched->isWidgetType()) {
      QWidget* Left = static_cast<QWidget*>(Watched);
      if (Left->isWindow() && IsFormControl(Left)) {
        FControl = nullptr;
        FHints.LeaveWindow(Pointer());
      } else if (!Left->isWindow()) {
        LeaveChild(Left);
      }
    }
    break;
  case QEvent::KeyPress:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::WindowDeactivate:
    FHints.Cancel(Pointer());
    break;
  default:
    break;
  }
  return false;
}

void THintFilter::Enter(QWidget* Control) {
  if (!Control || Control == FControl || !IsFormControl(Control))
    return;
  FControl = Control;
  const bool HasHint = Application && Application->ShowHint() && !HintOf(Control).isEmpty() &&
                       Control->window()->isActiveWindow();
  FHints.Enter(HasHint, Pointer());
}

// Leaving a child for its parent brings no Enter of the parent. Whether a sibling's Enter or the
// window's Leave follows is known once the events of this move are through.
void THintFilter::LeaveChild(QWidget* Child) {
  QTimer::singleShot(0, this, [this, Child = QPointer<QWidget>(Child)] {
    if (Child && Child == FControl)
      Enter(Child->parentWidget());
  });
}

// Just below the pointer.
bool THintFilter::ShowHint() {
  if (!FControl || !FControl->window()->isActiveWindow())
    return false;
  const QString Hint = HintOf(FControl);
  if (Hint.isEmpty())
    return false;
  QToolTip::showText(QCursor::pos(), Hint, FControl, QRect(), QtExpiryMs);
  LetClicksThrough();
  return true;
}

// Qt's own hiding waits a moment before the box goes; the timing has decided, so the box goes
// now.
void THintFilter::HideHint() {
  QToolTip::hideText();
  for (QWidget* Box : QApplication::topLevelWidgets())
    if (Box->windowType() == Qt::ToolTip && Box->inherits("QTipLabel") && Box->isVisible()) {
      Box->close();
      Box->deleteLater();
    }
}

// The box's window as it is mapped now: Qt may have made a new one while showing it, with no event
// in between. The request goes to the window system together with the mapping, so no click
// finds the box taking input.
void THintFilter::LetClicksThrough() {
  for (QWindow* Window : QGuiApplication::topLevelWindows())
    if (Window->type() == Qt::ToolTip && Window->isVisible())
      PassPointerThrough(*Window);
}
