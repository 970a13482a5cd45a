// The Qt event loop's side of platform/EventLoop.h: a timer is a single-shot QTimer, a watched
// descriptor a QSocketNotifier. Linux has no announcements of the Windows kind to hand on.
#include "toolkit/EventLoop.h"

#include "platform/EventLoop.h"

#include <QSocketNotifier>
#include <QTimer>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

class TQtEventLoop final : public TEventLoop {
public:
  TTimerId StartTimer(std::chrono::nanoseconds Delay, std::function<void()> Due) override {
    const TTimerId Id = ++FLastId;
    auto Timer = std::make_unique<QTimer>();
    Timer->setSingleShot(true);
    Timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(Timer.get(), &QTimer::timeout, Timer.get(), [this, Id] { Fire(Id); });
    Timer->start(std::chrono::ceil<std::chrono::milliseconds>(Delay));
    FTimers.emplace(Id, TEntry{std::move(Timer), std::move(Due)});
    return Id;
  }

  void StopTimer(TTimerId Id) override { FTimers.erase(Id); }

  std::unique_ptr<TLoopWatch> WatchReadable(int Fd, std::function<void()> Ready) override {
    auto Watch = std::make_unique<TReadableWatch>(Fd);
    QObject::connect(&Watch->Notifier, &QSocketNotifier::activated, &Watch->Notifier,
                     [Ready = std::move(Ready)] { Ready(); });
    return Watch;
  }

  std::unique_ptr<TLoopWatch> WatchNotice(TSystemNotice, std::function<void()>) override {
    throw std::logic_error("the system's announcements are Windows's");
  }

private:
  struct TReadableWatch final : TLoopWatch {
    explicit TReadableWatch(int Fd) : Notifier(Fd, QSocketNotifier::Read) {}
    QSocketNotifier Notifier;
  };

  struct TEntry {
    std::unique_ptr<QTimer> Timer;
    std::function<void()> Due;
  };

  // The entry goes before Due runs, which may start another timer or stop this one; its QTimer
  // is the sender of the signal being delivered, so it is deleted once that returns.
  void Fire(TTimerId Id) {
    const auto Found = FTimers.find(Id);
    if (Found == FTimers.end())
      return;
    Found->second.Timer.release()->deleteLater();
    const std::function<void()> Due = std::move(Found->second.Due);
    FTimers.erase(Found);
    Due();
  }

  TTimerId FLastId = 0;
  std::map<TTimerId, TEntry> FTimers;
};

} // namespace

// Never destroyed: a static's timer or watch may still end at the process's end.
void ProvideEventLoop() {
  static auto* const Loop = new TQtEventLoop;
  SetEventLoop(Loop);
}
