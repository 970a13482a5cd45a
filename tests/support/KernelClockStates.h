#pragma once
// Kernel clock states as tests give them through the seam (time/ClockWatch.h): the four an
// observer can meet, and any other by its figures. TFakeKernelClock puts one in place of the
// kernel for a test, with a test's steady clock for the cache to count its seconds by, and gives
// both back when it goes; TFakeTimeService does the same for the service seen.
#include "tests/support/FakeSteadyClock.h"
#include "time/ClockWatch.h"

#include <chrono>
#include <cstdint>

inline TKernelClockState KernelAnswer(bool Unsynchronised, std::int64_t MaximumErrorUs,
                                      std::int64_t EstimatedErrorUs, int Status = 0x2001) {
  TKernelClockState State;
  State.Known = true;
  State.Unsynchronised = Unsynchronised;
  State.MaximumErrorUs = MaximumErrorUs;
  State.EstimatedErrorUs = EstimatedErrorUs;
  State.Status = Status;
  State.StateText = Unsynchronised ? "TIME_ERROR (5)" : "TIME_OK (0)";
  State.StatusText = Unsynchronised ? "0x0041 (PLL, UNSYNC)" : "0x2001 (PLL, NANO)";
  return State;
}

// chrony keeps the kernel's figures small and gives an estimate.
inline TKernelClockState SynchronisedClock() {
  return KernelAnswer(false, 11'250, 1'200);
}
// systemd-timesyncd gives no estimate, and the bound grows between its corrections.
inline TKernelClockState LargeErrorClock() {
  return KernelAnswer(false, 340'000, 0);
}
inline TKernelClockState UnsynchronisedClock() {
  return KernelAnswer(true, 16'000'000, 16'000'000, 0x0041);
}
inline TKernelClockState UnknownClock() {
  TKernelClockState State;
  State.Problem = "Operation not permitted";
  return State;
}

class TFakeKernelClock {
public:
  explicit TFakeKernelClock(TKernelClockState State) { Set(std::move(State)); }
  ~TFakeKernelClock() { SetKernelClockSource({}); }
  TFakeKernelClock(const TFakeKernelClock&) = delete;
  TFakeKernelClock& operator=(const TFakeKernelClock&) = delete;

  // The next refresh of the cache gives State.
  void Set(TKernelClockState State) {
    FState = std::move(State);
    SetKernelClockSource([this] {
      ++FQueries;
      return FState;
    });
  }
  // The kernel answers State from now on; the cache asks it in its next second.
  void Change(TKernelClockState State) { FState = std::move(State); }
  // The steady clock moves on by Step.
  void Pass(std::chrono::steady_clock::duration Step) { FSteady.Advance(Step); }
  int Queries() const { return FQueries; }

private:
  TKernelClockState FState;
  int FQueries = 0;
  TFakeSteadyClock FSteady;
};

class TFakeTimeService {
public:
  explicit TFakeTimeService(TTimeService Service) {
    SetTimeServiceSource([Service] { return Service; });
  }
  ~TFakeTimeService() { SetTimeServiceSource({}); }
  TFakeTimeService(const TFakeTimeService&) = delete;
  TFakeTimeService& operator=(const TFakeTimeService&) = delete;
};
