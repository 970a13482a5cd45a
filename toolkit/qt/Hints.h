#pragma once
// The hint under the pointer, with the application's own timing in place of Qt's tooltip timing.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// Watches the whole application. A control shows the hint of its nearest parent that has one. The
// first hint in a window shows once the pointer has stayed 500 ms; after that, until the pointer
// leaves the window, each control it moves onto shows it at once, even after the last one timed
// out. A hint stays 2500 ms and goes at a key press, a click or when the pointer leaves the
// window. Only the active window shows hints.
class THintFilter : public QObject {
public:
  static constexpr int PauseMs = 500;
  static constexpr int ShownMs = 2500;

  THintFilter();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Enter(QWidget* Control);
  void LeaveChild(QWidget* Child);
  void LeaveWindow();
  void Cancel();
  void ShowNow();

  QTimer FPause;
  QPointer<QWidget> FControl; // the control under the pointer
  bool FActive = false;       // a hint has shown since the pointer came into the window
};
