#pragma once
// What a caller and a worker thread of its own share when the worker talks to a desktop service
// (sound, speech) that may answer late or never: the caller sees the service's state without
// waiting on it, and a service silent past its deadline counts as none. The worker holds the link
// too, so a worker still waiting on such a service outlives its caller without touching freed
// memory.
#include "platform/SteadyClock.h"

#include <chrono>
#include <mutex>

enum class TSoundState {
  Connecting,  // the service has not answered yet
  Ready,       // it plays (or speaks)
  Unavailable, // no service, it refused, or it went away
};

class TServiceLink {
public:
  explicit TServiceLink(std::chrono::milliseconds AnswerLimit)
      : AnswerDeadline(SteadyNow() + AnswerLimit) {}

  std::mutex Mutex;
  TClockCondition Changed;
  TSoundState State = TSoundState::Connecting; // as the worker knows it, Mutex held
  bool Ending = false;                         // the caller has gone
  bool WorkerDone = false;

  // The state as the caller sees it, Mutex held: a service that has not answered by the deadline
  // is unavailable, even while the worker still waits on it.
  TSoundState Seen() const {
    if (State == TSoundState::Connecting && SteadyNow() >= AnswerDeadline)
      return TSoundState::Unavailable;
    return State;
  }
  // Waits at most Limit (and never past the deadline) for the first answer.
  TSoundState AwaitAnswer(std::chrono::milliseconds Limit) {
    std::unique_lock Lock(Mutex);
    Changed.WaitUntil(Lock, std::min(SteadyNow() + Limit, AnswerDeadline),
                      [&] { return State != TSoundState::Connecting; });
    return Seen();
  }
  // The caller's end: tells the worker and waits at most Limit for it to finish.
  void End(std::chrono::milliseconds Limit) {
    std::unique_lock Lock(Mutex);
    Ending = true;
    Changed.NotifyAll();
    Changed.WaitFor(Lock, Limit, [&] { return WorkerDone; });
  }
  // The worker's state, Lock held.
  void SetState(TSoundState To) {
    State = To;
    Changed.NotifyAll();
  }
  // The worker's last step, Lock held.
  void Finish() {
    WorkerDone = true;
    Changed.NotifyAll();
  }

private:
  TSteadyClock::TTime AnswerDeadline;
};
