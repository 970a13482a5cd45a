#pragma once
// What platform/ needs of the GUI thread's event loop, which the toolkit runs: its timers. The
// toolkit gives its loop with SetEventLoop when it starts (toolkit/EventLoop.h); platform/ itself
// names no toolkit and no Qt.
#include <chrono>
#include <cstdint>
#include <functional>

class TEventLoop {
public:
  using TTimerId = std::uint64_t;
  virtual ~TEventLoop() = default;
  // Runs Due once from the loop after Delay (rounded up to the loop's unit), unless stopped
  // first. On the loop's thread only. Ids are never 0.
  virtual TTimerId StartTimer(std::chrono::nanoseconds Delay, std::function<void()> Due) = 0;
  virtual void StopTimer(TTimerId Id) = 0;
};

// The loop in use; std::logic_error when no toolkit has given one.
TEventLoop& EventLoop();
// Loop: the toolkit's (nullptr: none).
void SetEventLoop(TEventLoop* Loop);
