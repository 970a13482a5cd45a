#pragma once
// For the backends: what a TTimer asks of its backend's half, the one system timer. Each backend
// derives its timer peer from this; forms do not include it.
#include <memory>

class TTimerPeer {
public:
  virtual ~TTimerPeer() = default;
  // Replaces a running system timer by one of Interval milliseconds, to the millisecond when
  // Precise; raises EOutOfResources "Not enough timers available" when the system refuses it.
  virtual void Start(int Interval, bool Precise) = 0;
  // Stops the system timer, if one runs; no tick of it follows.
  virtual void Stop() = 0;
};

class TTimer;

// Made by the backend of the system; a tick of the system timer calls Timer.Tick.
std::unique_ptr<TTimerPeer> NewTimerPeer(TTimer& Timer);

// Whether a test has every request for a system timer refused (SetTimersRefused).
bool TimersRefused();
