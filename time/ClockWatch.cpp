#include "time/ClockWatch.h"

#include <algorithm>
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

  // Closely: a look now and every TimeServiceCloseRescan; else back to the long pauses.
  void WatchClosely(bool Closely) {
    if (Closely && !Watching())
      Watch();
    {
      const std::lock_guard Lock(FMutex);
      FClosely = Closely;
      FPaceChanged = true;
      FLookNow = FLookNow || Closely;
    }
    FWake.NotifyAll();
  }

  void Stop() {
    const std::lock_guard Lock(FMutex);
    FWatching = false;
    FClosely = false;
  }

  std::optional<TTimeServiceLook> Latest() const {
    const std::shared_ptr<const TTimeServiceLook> Answer = FLatest.load();
    return Answer ? std::optional<TTimeServiceLook>(*Answer) : std::nullopt;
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
  bool Watching() {
    const std::lock_guard Lock(FMutex);
    return FWatching;
  }

  void Run() {
    std::unique_lock Lock(FMutex);
    while (!FQuit) {
      const auto Asked = [this] { return FQuit || FLookNow || FPaceChanged; };
      if (FWatching)
        FWake.WaitFor(Lock, FClosely ? TimeServiceCloseRescan : FPause, Asked);
      else
        FWake.Wait(Lock, Asked);
      // A new pace counts its pause from now.
      if (std::exchange(FPaceChanged, false) && !FLookNow)
        continue;
      // A look asked for is taken, or dropped when watching stopped meanwhile: either way it is
      // no longer asked for, or the wait above would return at once for ever.
      FLookNow = false;
      if (FQuit || !FWatching)
        continue;
      const std::function<TTimeService()> Source = FSource;
      const std::uint64_t Generation = FGeneration;
      Lock.unlock();
      const TTimeService Answer = Source ? Source() : LookAtTimeService();
      const TSteadyClock::TTime At = SteadyNow();
      Lock.lock();
      if (Generation != FGeneration)
        continue;
      const std::shared_ptr<const TTimeServiceLook> Before = FLatest.load();
      // An answer that stays the same is looked at less often, down to the longest pause.
      FPause = Before && Before->Service == Answer ? std::min(FPause * 2, TimeServiceLongestRescan)
                                                   : TimeServiceRescan;
      FLatest.store(std::make_shared<const TTimeServiceLook>(TTimeServiceLook{Answer, At}));
    }
  }

  std::mutex FMutex;
  TClockCondition FWake;
  bool FWatching = false;
  bool FClosely = false;
  bool FPaceChanged = false;
  std::chrono::seconds FPause = TimeServiceRescan; // the next pause while not watched closely
  bool FLookNow = false;
  bool FQuit = false;
  std::function<TTimeService()> FSource;
  std::uint64_t FGeneration = 0;
  std::atomic<std::shared_ptr<const TTimeServiceLook>> FLatest;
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

void WatchTimeServiceClosely(bool Closely) {
  ServiceWatch().WatchClosely(Closely);
}

std::optional<TTimeService> LatestTimeService() {
  const std::optional<TTimeServiceLook> Look = ServiceWatch().Latest();
  return Look ? std::optional<TTimeService>(Look->Service) : std::nullopt;
}

std::optional<TTimeServiceLook> LatestTimeServiceLook() {
  return ServiceWatch().Latest();
}

// A service is asked when the scan saw it, or could not see it; the first that answers is the
// time's source.
void AskTimeServices(TTimeService& Seen, const std::vector<TTimeServiceQuery>& Queries) {
  const auto Running = [&Seen](const std::string& Name) {
    for (std::size_t Start = 0; Start <= Seen.Names.size();) {
      const std::size_t End = std::min(Seen.Names.find(", ", Start), Seen.Names.size());
      if (Seen.Names.compare(Start, End - Start, Name) == 0)
        return true;
      Start = End + 2;
    }
    return false;
  };
  for (const TTimeServiceQuery& Query : Queries) {
    const bool Named = Running(Query.Name);
    if (!Named && !Seen.Hidden)
      continue;
    Seen.Account = Query.Ask();
    if (Seen.Account)
      return;
    if (Named)
      Seen.NotAnswering.push_back(Query.Name);
  }
}

TTimeService LookAtTimeService() {
  TTimeService Service = FindTimeService();
  AskTimeServices(Service, TimeServiceQueries());
  return Service;
}

void SetKernelClockSource(std::function<TKernelClockState()> Source) {
  KernelClockSource() = std::move(Source);
  KernelClockCache().Forget();
}

void SetTimeServiceSource(std::function<TTimeService()> Source) {
  ServiceWatch().SetSource(std::move(Source));
}
