#pragma once
// Runs the application's loop with Action posted first, until Run returns or LimitMs passes;
// true when Run returned by itself (the program ended as it should).
#include "toolkit/Forms.h"

#include <QCoreApplication>
#include <QTimer>

#include <functional>

inline bool RunUntilTerminated(TApplication& App, std::function<void()> Action,
                               int LimitMs = 5000) {
  bool TimedOut = false;
  QTimer::singleShot(0, Action);
  QTimer::singleShot(LimitMs, [&TimedOut] {
    TimedOut = true;
    QCoreApplication::exit(1);
  });
  App.Run();
  return !TimedOut;
}
