#pragma once
// An event loop for the tests of platform/ without the toolkit: put in place for its life, it
// holds the watches set on it and runs them when the test says (a descriptor readable, an
// announcement of the system). Timers are a steady clock's business: a test that needs them puts
// a TFakeSteadyClock in place (tests/support/FakeSteadyClock.h).
#include "platform/EventLoop.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

class TFakeEventLoop final : public TEventLoop {
public:
  TFakeEventLoop() { SetEventLoop(this); }
  ~TFakeEventLoop() override { SetEventLoop(nullptr); }
  TFakeEventLoop(const TFakeEventLoop&) = delete;
  TFakeEventLoop& operator=(const TFakeEventLoop&) = delete;

  TTimerId StartTimer(std::chrono::nanoseconds, std::function<void()>) override {
    throw std::logic_error("the test loop runs no timers: put a TFakeSteadyClock in place");
  }
  void StopTimer(TTimerId) override {}

  std::unique_ptr<TLoopWatch> WatchReadable(int Fd, std::function<void()> Ready) override {
    return std::make_unique<TWatch>(*this, Fd, TSystemNotice{}, std::move(Ready));
  }
  std::unique_ptr<TLoopWatch> WatchNotice(TSystemNotice Notice,
                                          std::function<void()> Heard) override {
    return std::make_unique<TWatch>(*this, -1, Notice, std::move(Heard));
  }

  // Runs the handlers watching Notice, as the toolkit does within the system's message.
  void Announce(TSystemNotice Notice) {
    for (TWatch* Watch : std::vector(FWatches))
      if (Watch->Fd < 0 && Watch->Notice == Notice)
        Watch->Run();
  }
  // Runs the handlers watching Fd, as the loop does when it has something to read.
  void Readable(int Fd) {
    for (TWatch* Watch : std::vector(FWatches))
      if (Watch->Fd == Fd)
        Watch->Run();
  }

private:
  struct TWatch final : TLoopWatch {
    TWatch(TFakeEventLoop& Loop, int Descriptor, TSystemNotice Kind, std::function<void()> Handler)
        : Owner(Loop), Fd(Descriptor), Notice(Kind), Run(std::move(Handler)) {
      Owner.FWatches.push_back(this);
    }
    ~TWatch() override { std::erase(Owner.FWatches, this); }
    TFakeEventLoop& Owner;
    int Fd;
    TSystemNotice Notice;
    std::function<void()> Run;
  };

  std::vector<TWatch*> FWatches;
};
