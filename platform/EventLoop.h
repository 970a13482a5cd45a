#pragma once
// What platform/ needs of the GUI thread's event loop, which the toolkit runs: its timers, on
// POSIX its watch of a descriptor, on Windows the system's announcements that reach the toolkit's
// windows. The toolkit gives its loop with SetEventLoop when it starts (toolkit/EventLoop.h);
// platform/ itself names no toolkit and no widget library.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// A watch set on the loop: its calls end when it ends.
class TLoopWatch {
public:
  virtual ~TLoopWatch() = default;
};

// The announcements of Windows that come to the toolkit's top-level windows.
enum class TSystemNotice {
  SettingsChanged, // WM_SETTINGCHANGE, whatever setting it names
  SessionEnding,   // WM_ENDSESSION with its "ending" flag: the process may end once it returns
};

class TEventLoop {
public:
  using TTimerId = std::uint64_t;
  virtual ~TEventLoop() = default;
  // Runs Due once from the loop after Delay (rounded up to the loop's unit), unless stopped
  // first. On the loop's thread only. Ids are never 0.
  virtual TTimerId StartTimer(std::chrono::nanoseconds Delay, std::function<void()> Due) = 0;
  virtual void StopTimer(TTimerId Id) = 0;
  // POSIX: runs Ready from the loop, between events, whenever Fd has something to read, until the
  // watch ends. Ready reads what is there; the loop itself never reads the descriptor.
  virtual std::unique_ptr<TLoopWatch> WatchReadable(int Fd, std::function<void()> Ready) = 0;
  // Windows: runs Heard at once, on the loop's thread, within the handling of each announcement
  // of the kind, until the watch ends.
  virtual std::unique_ptr<TLoopWatch> WatchNotice(TSystemNotice Notice,
                                                  std::function<void()> Heard) = 0;
};

// The loop in use; std::logic_error when no toolkit has given one.
TEventLoop& EventLoop();
// Loop: the toolkit's (nullptr: none).
void SetEventLoop(TEventLoop* Loop);
