#include "toolkit/ExtCtrls.h"

#include "base/Exception.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/TimerPeer.h"
#include "toolkit/win32/Peers.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace {

bool FineTimerMissing = false;

// A container on its parent's colour with an edge of its own, no tab stop. Right clicks pass up
// to the form (the system's default for a child's context menu).
class TWin32PanelPeer : public TWin32ControlPeer, public TPanelPeer {
public:
  explicit TWin32PanelPeer(HWND Parent) {
    Create(WindowClass(L"VarnettoPanel"), WS_VISIBLE | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
           Parent);
  }

  void SetBevelOuter(TBevelCut Value) override {
    FEdge = Value;
    InvalidateRect(Window(), nullptr, TRUE);
  }

  void PaintOwn(HDC Device) override {
    if (FEdge == bvNone)
      return;
    RECT Client;
    GetClientRect(Window(), &Client);
    DrawFrameEdge(Device, Client, FEdge == bvRaised);
  }

  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    LRESULT Result = 0;
    if (HandleContainerMessage(*this, Message, WParam, LParam, Result))
      return Result;
    return DefaultProc(Message, WParam, LParam);
  }

private:
  TBevelCut FEdge = bvRaised;
};

// A frame drawn by its parent: no window, so it takes no mouse input and what lies under it
// shows.
class TWin32BevelPeer : public TWin32ControlPeer, public TBevelPeer {
public:
  void SetRaised(bool Raised) override {
    FRaised = Raised;
    SetShown(Shown());
  }
  void Paint(HDC Device, const RECT& At) override { DrawFrameEdge(Device, At, FRaised); }

private:
  bool FRaised = false;
};

} // namespace

void SetFineTimerMissing(bool Missing) {
  FineTimerMissing = Missing;
}

std::unique_ptr<TPanelPeer> NewPanelPeer(TPanel&, TWinControl& Parent) {
  return std::make_unique<TWin32PanelPeer>(ParentWindow(&Parent));
}

std::unique_ptr<TBevelPeer> NewBevelPeer(TBevel&, TWinControl&) {
  return std::make_unique<TWin32BevelPeer>();
}

// The system's fine timer: a waitable timer that lands within a millisecond or so of its due
// time without raising the timer interrupt rate the way a 1 ms multimedia timer does (Windows 10
// 1803 and later). A thread of its own waits for it and hands each expiry to Elapsed; the thread
// lives as long as the timer and sleeps while it is not armed.
class THighResolutionTimer {
public:
  // Null where the system has no such timer.
  static std::unique_ptr<THighResolutionTimer> Make(std::function<void()> Elapsed) {
    if (FineTimerMissing)
      return nullptr;
    constexpr DWORD HighResolution = 0x00000002; // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
    const HANDLE Timer = CreateWaitableTimerExW(nullptr, nullptr, HighResolution, TIMER_ALL_ACCESS);
    if (!Timer)
      return nullptr;
    return std::unique_ptr<THighResolutionTimer>(
        new THighResolutionTimer(Timer, std::move(Elapsed)));
  }

  ~THighResolutionTimer() {
    SetEvent(FQuit);
    FWaiter.join();
    CloseHandle(FQuit);
    CloseHandle(FTimer);
  }
  THighResolutionTimer(const THighResolutionTimer&) = delete;
  THighResolutionTimer& operator=(const THighResolutionTimer&) = delete;

  bool Arm(int Interval) {
    const std::lock_guard Lock(FMutex);
    const LARGE_INTEGER Due{.QuadPart = -LONGLONG(Interval) * 10'000}; // relative, 100 ns units
    FInterval = Counts(Interval);
    FDue = Now() + FInterval;
    FArmed = SetWaitableTimer(FTimer, &Due, Interval, nullptr, nullptr, FALSE) != 0;
    return FArmed;
  }

  // No call of Elapsed follows, not even for an expiry the thread already woke for.
  void Disarm() {
    Hold();
    CancelWaitableTimer(FTimer);
  }

  // As Disarm, but the system's timer is left as it is (arming it again replaces its due time):
  // it may still expire, and its thread wakes for nothing.
  void Hold() {
    const std::lock_guard Lock(FMutex);
    FArmed = false;
  }

private:
  THighResolutionTimer(HANDLE Timer, std::function<void()> Elapsed)
      : FTimer(Timer), FQuit(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
        FElapsed(std::move(Elapsed)), FWaiter([this] { Wait(); }) {}

  void Wait() {
    const HANDLE Handles[] = {FQuit, FTimer};
    while (WaitForMultipleObjects(2, Handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
      const std::lock_guard Lock(FMutex);
      // An expiry of an arming that was replaced while this thread woke is not the new one's:
      // the new arming's expiry is not due for half an interval yet.
      if (!FArmed || Now() < FDue - FInterval / 2)
        continue;
      FDue += FInterval;
      FElapsed();
    }
  }

  static LONGLONG Now() {
    LARGE_INTEGER Count;
    QueryPerformanceCounter(&Count);
    return Count.QuadPart;
  }
  static LONGLONG Counts(int Milliseconds) {
    static const LONGLONG PerSecond = [] {
      LARGE_INTEGER Frequency;
      QueryPerformanceFrequency(&Frequency);
      return Frequency.QuadPart;
    }();
    return PerSecond * Milliseconds / 1000;
  }

  const HANDLE FTimer;
  const HANDLE FQuit;
  const std::function<void()> FElapsed;
  std::mutex FMutex;
  bool FArmed = false;
  LONGLONG FInterval = 0;
  LONGLONG FDue = 0;
  std::thread FWaiter; // last: it starts once everything it reads is made
};

// One system timer at most. An ordinary timer is the system's WM_TIMER, which comes once however
// late the loop gets to it. A precise one is the system's fine timer; its thread posts the tick to
// the GUI thread, and posts none while one is still waiting there. Where the system has no fine
// timer, a precise timer is a WM_TIMER that the system does not move to wake up for others with
// it: it lands within the system's clock tick (15.6 ms unless a program asked for finer), and the
// clock, which arms each tick afresh from a reading, corrects its phase every second.
class TWin32TimerPeer final : public TTimerPeer {
public:
  explicit TWin32TimerPeer(TTimer& Timer) : FTimer(Timer) {}
  ~TWin32TimerPeer() override {
    Stop();
    Held().erase(this); // its fine timer goes with it
  }
  TWin32TimerPeer(const TWin32TimerPeer&) = delete;
  TWin32TimerPeer& operator=(const TWin32TimerPeer&) = delete;

  void Start(int Interval, bool Precise) override {
    Stop();
    static UINT_PTR LastId = 0;
    FId = ++LastId;
    FPending = false;
    bool Started = false;
    if (!TimersRefused() && Precise && !FineTimerMissing && FineTimer()) {
      Started = FFine->Arm(Interval); // a held arming is replaced
      FFineArmed = Started;
      if (Started)
        Held().erase(this);
    } else if (!TimersRefused()) {
      Started =
          SetCoalescableTimer(ApplicationWindow(), FId, UINT(Interval), nullptr,
                              Precise ? TIMERV_NO_COALESCING : TIMERV_DEFAULT_COALESCING) != 0;
    }
    if (!Started) {
      FId = 0;
      throw EOutOfResources("Not enough timers available");
    }
    Running()[FId] = this;
  }

  // No tick follows. A fine timer is held at once and cancelled in the system when the loop next
  // waits, unless it is started again before: the clock stops and starts its timer at every
  // tick, and under Wine each cancel would be one more round trip to the system's server.
  void Stop() override {
    if (FId == 0)
      return;
    if (FFineArmed) {
      FFine->Hold();
      Held().insert(this);
    } else {
      KillTimer(ApplicationWindow(), FId);
    }
    Running().erase(FId);
    FFineArmed = false;
    FId = 0;
  }

  // The tick reached the GUI thread.
  void Deliver() {
    FPending = false;
    FTimer.Tick();
  }

  static std::map<UINT_PTR, TWin32TimerPeer*>& Running() {
    static std::map<UINT_PTR, TWin32TimerPeer*> Timers;
    return Timers;
  }

  // The fine timers stopped and not started again since.
  static std::set<TWin32TimerPeer*>& Held() {
    static std::set<TWin32TimerPeer*> Timers;
    return Timers;
  }
  void CancelHeld() { FFine->Disarm(); }

private:
  // Made at the first precise start, and kept: its thread sleeps while no tick is due.
  bool FineTimer() {
    if (!FFine && !FNoFineTimer) {
      FFine = THighResolutionTimer::Make([this] { Elapsed(); });
      FNoFineTimer = !FFine;
    }
    return FFine != nullptr;
  }

  // On the fine timer's thread, while the GUI thread cannot stop or start it.
  void Elapsed() {
    if (!FPending.exchange(true))
      PostMessageW(ApplicationWindow(), WM_VARNETTO_PRECISE_TICK, 0, LPARAM(FId));
  }

  TTimer& FTimer;
  UINT_PTR FId = 0;
  std::atomic<bool> FPending = false;
  bool FFineArmed = false;
  bool FNoFineTimer = false;
  std::unique_ptr<THighResolutionTimer> FFine; // last: its thread ends before the rest goes
};

void CancelStoppedTimers() {
  for (TWin32TimerPeer* Timer : TWin32TimerPeer::Held())
    Timer->CancelHeld();
  TWin32TimerPeer::Held().clear();
}

// A tick posted before its timer stopped finds none and is dropped.
void DeliverTimerTick(UINT_PTR Id) {
  const auto Found = TWin32TimerPeer::Running().find(Id);
  if (Found != TWin32TimerPeer::Running().end())
    Found->second->Deliver();
}

std::unique_ptr<TTimerPeer> NewTimerPeer(TTimer& Timer) {
  return std::make_unique<TWin32TimerPeer>(Timer);
}
