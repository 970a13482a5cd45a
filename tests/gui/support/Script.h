#pragma once
// Steps that a test runs while something else holds the loop (a menu, a modal dialog, a box that
// belongs to one window).
#include <QCoreApplication>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

// Steps that run while something else holds the loop (a menu or a modal dialog): each step's
// action runs once its condition holds, in order. Actions are posted, so an action that opens a
// loop of its own does not stop the next step from being watched.
class TScript {
public:
  TScript& When(std::function<bool()> Condition, std::function<void()> Action) {
    FSteps.push_back({std::move(Condition), std::move(Action)});
    return *this;
  }

  // Runs Trigger with the steps watched; true when every step ran. Input from QTest is delivered
  // at once, so whatever a step leads to has happened when Trigger returns.
  bool Run(const std::function<void()>& Trigger) {
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [this] {
      if (FNext < FSteps.size() && FSteps[FNext].Condition())
        QTimer::singleShot(0, FSteps[FNext++].Action);
    });
    Poll.start(5);
    Trigger();
    QCoreApplication::processEvents();
    return FNext == FSteps.size();
  }

private:
  struct TStep {
    std::function<bool()> Condition;
    std::function<void()> Action;
  };

  std::vector<TStep> FSteps;
  std::size_t FNext = 0;
};
