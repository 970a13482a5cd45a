// The Win32 message loop's side of platform/EventLoop.h: a timer is a thread timer (SetTimer with
// no window), whose WM_TIMER the loop's DispatchMessage hands to its procedure; the system's
// announcements come from the application window's procedure (HandOnSystemNotice). A descriptor
// to watch is POSIX's.
#include "toolkit/EventLoop.h"

#include "platform/EventLoop.h"
#include "toolkit/win32/SystemNotice.h"
#include "toolkit/win32/Win32Api.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

class TWin32EventLoop final : public TEventLoop {
public:
  TTimerId StartTimer(std::chrono::nanoseconds Delay, std::function<void()> Due) override {
    const auto Ms = std::chrono::ceil<std::chrono::milliseconds>(Delay).count();
    const UINT_PTR Id = SetTimer(nullptr, 0, UINT(std::max<long long>(Ms, USER_TIMER_MINIMUM)),
                                 &TWin32EventLoop::Elapsed);
    if (Id == 0)
      throw std::runtime_error("SetTimer failed");
    Timers()[Id] = std::move(Due);
    return Id;
  }

  void StopTimer(TTimerId Id) override {
    if (Timers().erase(UINT_PTR(Id)))
      KillTimer(nullptr, UINT_PTR(Id));
  }

  std::unique_ptr<TLoopWatch> WatchReadable(int, std::function<void()>) override {
    throw std::logic_error("watching a descriptor is POSIX's");
  }

  std::unique_ptr<TLoopWatch> WatchNotice(TSystemNotice Notice,
                                          std::function<void()> Heard) override {
    return std::make_unique<TNoticeWatch>(Notice, std::move(Heard));
  }

  // Runs every handler of the notice watched now; one that ends its watch meanwhile is not run.
  static void HandOn(TSystemNotice Notice) {
    for (auto Watch = Watches().begin(); Watch != Watches().end();) {
      TNoticeWatch* const Next = *Watch++;
      if (Next->Notice == Notice)
        Next->Heard();
    }
  }

private:
  struct TNoticeWatch final : TLoopWatch {
    TNoticeWatch(TSystemNotice Kind, std::function<void()> Handler)
        : Notice(Kind), Heard(std::move(Handler)) {
      Watches().push_back(this);
    }
    ~TNoticeWatch() override { Watches().remove(this); }
    TSystemNotice Notice;
    std::function<void()> Heard;
  };

  // Never destroyed, as the loop itself: a static's watch or timer may still end at the
  // process's end.
  static std::list<TNoticeWatch*>& Watches() {
    static auto* const Live = new std::list<TNoticeWatch*>;
    return *Live;
  }

  static std::map<UINT_PTR, std::function<void()>>& Timers() {
    static auto* const Due = new std::map<UINT_PTR, std::function<void()>>;
    return *Due;
  }

  // A thread timer repeats: it is killed before Due runs, which may start another.
  static void CALLBACK Elapsed(HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    const auto Found = Timers().find(Id);
    if (Found == Timers().end())
      return;
    const std::function<void()> Due = std::move(Found->second);
    Timers().erase(Found);
    Due();
  }
};

} // namespace

void ProvideEventLoop() {
  static auto* const Loop = new TWin32EventLoop;
  SetEventLoop(Loop);
}

void HandOnSystemNotice(TSystemNotice Notice) {
  TWin32EventLoop::HandOn(Notice);
}
