#pragma once
// The hint under the pointer, timed by the toolkit's THintTiming in place of Qt's tooltip timing.
#include "toolkit/HintTiming.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Watches the whole application and hands what the pointer and the keys do to THintTiming: a
// control shows the hint of its nearest parent that has one, only the active window shows
// hints, and the hint box never takes a click (pointer input passes through it to the control
// beneath).
//
// The filter is a child of the application object named "HintFilter", so that tests can reach
// its timing; they time it on a clock of their own (platform/SteadyClock.h).
class THintFilter : public QObject, private THintBox {
public:
  THintFilter();

  const THintTiming& Timing() const { return FHints.Timing(); }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void Enter(QWidget* Control);
  void LeaveChild(QWidget* Child);
  bool ShowHint() override;
  void HideHint() override;
  static void LetClicksThrough();

  TClockedHints FHints{*this};
  QPointer<QWidget> FControl; // the control under the pointer
};
