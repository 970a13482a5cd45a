#include "platform/KernelClock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace {

std::function<TKernelClockState()>& KernelClockSource() {
  static std::function<TKernelClockState()> Source;
  return Source;
}

TOncePerSecond<TKernelClockState>& KernelClockCache() {
  static TOncePerSecond<TKernelClockState> Cache(
      [] { return KernelClockSource() ? KernelClockSource()() : QueryKernelClock(); });
  return Cache;
}

// The worker that looks for the service. The caller's side only sets flags under the lock,
// which the worker never holds while it looks; the answer is published through an atomic
// pointer, so reading it never waits at all.
class TServiceWatch {
public:
  ~TServiceWatch() {
    {
      const std::lock_guard Lock(FMutex);
      FQuit = true;
    }
    FWake.NotifyAll();
    if (FWorker.joinable())
      FWorker.join();
  }

  void Watch() {
    {
      const std::lock_guard Lock(FMutex);
      FWatching = true;
      FLookNow = true;
      if (!FWorker.joinable())
        FWorker = std::thread([this] { Run(); });
    }
    FWake.NotifyAll();
  }

  void Stop() {
    const std::lock_guard Lock(FMutex);
    FWatching = false;
  }

  std::optional<TTimeService> Latest() const {
    const std::shared_ptr<const TTimeService> Answer = FLatest.load();
    return Answer ? std::optional<TTimeService>(*Answer) : std::nullopt;
  }

  // An answer of the source before this one is dropped, even one under way.
  void SetSource(std::function<TTimeService()> Source) {
    {
      const std::lock_guard Lock(FMutex);
      FSource = std::move(Source);
      ++FGeneration;
      FLatest.store(nullptr);
      FLookNow = FWatching;
    }
    FWake.NotifyAll();
  }

private:
  void Run() {
    std::unique_lock Lock(FMutex);
    while (!FQuit) {
      const auto Asked = [this] { return FQuit || FLookNow; };
      if (FWatching)
        FWake.WaitFor(Lock, TimeServiceRescan, Asked);
      else
        FWake.Wait(Lock, Asked);
      // A look asked for is taken, or dropped when watching stopped meanwhile: either way it is
      // no longer asked for, or the wait above would return at once for ever.
      FLookNow = false;
      if (FQuit || !FWatching)
        continue;
      const std::function<TTimeService()> Source = FSource;
      const std::uint64_t Generation = FGeneration;
      Lock.unlock();
      const TTimeService Answer = Source ? Source() : FindTimeService();
      Lock.lock();
      if (Generation == FGeneration)
        FLatest.store(std::make_shared<const TTimeService>(Answer));
    }
  }

  std::mutex FMutex;
  TClockCondition FWake;
  bool FWatching = false;
  bool FLookNow = false;
  bool FQuit = false;
  std::function<TTimeService()> FSource;
  std::uint64_t FGeneration = 0;
  std::atomic<std::shared_ptr<const TTimeService>> FLatest;
  std::thread FWorker;
};

TServiceWatch& ServiceWatch() {
  static TServiceWatch Watch;
  return Watch;
}

} // namespace

const TKernelClockState& RefreshKernelClockState() {
  return KernelClockCache().Refresh();
}

const TKernelClockState& LatestKernelClockState() {
  return KernelClockCache().Latest();
}

void WatchTimeService() {
  ServiceWatch().Watch();
}

void StopWatchingTimeService() {
  ServiceWatch().Stop();
}

std::optional<TTimeService> LatestTimeService() {
  return ServiceWatch().Latest();
}

void SetKernelClockSource(std::function<TKernelClockState()> Source) {
  KernelClockSource() = std::move(Source);
  KernelClockCache().Forget();
}

void SetTimeServiceSource(std::function<TTimeService()> Source) {
  ServiceWatch().SetSource(std::move(Source));
}
