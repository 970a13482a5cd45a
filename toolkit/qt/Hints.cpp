#include "toolkit/qt/Hints.h"

#include "toolkit/Forms.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QToolTip>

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

} // namespace

THintFilter::THintFilter() {
  FPause.setSingleShot(true);
  FPause.setTimerType(Qt::PreciseTimer);
  FPause.setInterval(PauseMs);
  QObject::connect(&FPause, &QTimer::timeout, this, [this] { ShowNow(); });
  qApp->installEventFilter(this);
}

bool THintFilter::eventFilter(QObject* Watched, QEvent* Event) {
  switch (Event->type()) {
  case QEvent::ToolTip:
    return true; // Qt's own timing never shows a hint
  case QEvent::Enter:
    if (Watched->isWidgetType())
      Enter(static_cast<QWidget*>(Watched));
    break;
  case QEvent::Leave:
    if (Watched->isWidgetType()) {
      QWidget* Left = static_cast<QWidget*>(Watched);
      if (Left->isWindow() && IsFormControl(Left))
        LeaveWindow();
      else if (!Left->isWindow())
        LeaveChild(Left);
    }
    break;
  case QEvent::KeyPress:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::WindowDeactivate:
    Cancel();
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
  const bool Shows = Application && Application->ShowHint() && !HintOf(Control).isEmpty() &&
                     Control->window()->isActiveWindow();
  if (!Shows)
    Cancel();
  else if (FActive)
    ShowNow();
  else
    FPause.start();
}

// Leaving a child for its parent brings no Enter of the parent. Whether a sibling's Enter or the
// window's Leave follows is known once the events of this move are through.
void THintFilter::LeaveChild(QWidget* Child) {
  QTimer::singleShot(0, this, [this, Child = QPointer<QWidget>(Child)] {
    if (Child && Child == FControl)
      Enter(Child->parentWidget());
  });
}

void THintFilter::LeaveWindow() {
  Cancel();
  FControl = nullptr;
  FActive = false;
}

void THintFilter::Cancel() {
  FPause.stop();
  QToolTip::hideText();
}

// Just below the pointer, for ShownMs at most.
void THintFilter::ShowNow() {
  if (!FControl || !FControl->window()->isActiveWindow())
    return;
  const QString Hint = HintOf(FControl);
  if (Hint.isEmpty())
    return;
  QToolTip::showText(QCursor::pos(), Hint, FControl, QRect(), ShownMs);
  FActive = true;
}
