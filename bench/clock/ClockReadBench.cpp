// What a Start or a Stop pays for knowing whether the clock was set: the monotonic clock read
// beside the wall clock in every reading. Times the wall clock alone, the wall clock with the
// monotonic clock after it (what the program's reading takes), the whole reading as Start and
// Stop take it (the zone's rules applied), the step rule between two readings, the kernel's own
// time-and-state call (ntp_gettime), and what a reading in the minute around an announced leap
// second pays for asking it: the same reading of a given instant away from a leap second and
// beside one.
#include <benchmark/benchmark.h>

#include <sys/timex.h>
#include <time.h>

#include "platform/LocalClock.h"
#include "time/ClockStep.h"
#include "time/ClockWatch.h"
#include "time/Reading.h"

namespace {

void WallClockAlone(benchmark::State& State) {
  for (auto _ : State) {
    timespec Now{};
    clock_gettime(CLOCK_REALTIME, &Now);
    benchmark::DoNotOptimize(Now);
  }
}

void WallAndMonotonicClock(benchmark::State& State) {
  for (auto _ : State) {
    timespec Now{};
    timespec Monotonic{};
    clock_gettime(CLOCK_REALTIME, &Now);
    clock_gettime(CLOCK_BOOTTIME, &Monotonic);
    benchmark::DoNotOptimize(Now);
    benchmark::DoNotOptimize(Monotonic);
  }
}

void ProgramReading(benchmark::State& State) {
  for (auto _ : State)
    benchmark::DoNotOptimize(CurrentReading());
}

void StepRule(benchmark::State& State) {
  const TTimeReading Start = CurrentReading();
  const TTimeReading Stop = CurrentReading();
  for (auto _ : State)
    benchmark::DoNotOptimize(ClockStepBetween(Start, Stop));
}

void KernelTimeAndState(benchmark::State& State) {
  for (auto _ : State) {
    ntptimeval Value{};
    benchmark::DoNotOptimize(ntp_gettime(&Value));
    benchmark::DoNotOptimize(Value);
  }
}

// 2016-12-31 23:59:59.500 UTC, half a second before the leap second that ended the year.
constexpr TClockInstant BeforeTheLeapSecond{.Seconds = 1'483'228'799, .Millisecond = 500};

void ReadingOfAnInstant(benchmark::State& State, TKernelLeap Leap) {
  TKernelClockState Kernel = QueryKernelClock();
  Kernel.Leap = Leap;
  SetKernelClockSource([Kernel] { return Kernel; });
  RefreshKernelClockState();
  SetInstantSource([] { return BeforeTheLeapSecond; });
  for (auto _ : State)
    benchmark::DoNotOptimize(CurrentReading());
  SetInstantSource({});
  SetKernelClockSource({});
}

void ReadingAwayFromALeapSecond(benchmark::State& State) {
  ReadingOfAnInstant(State, TKernelLeap::None);
}

void ReadingBesideAnAnnouncedLeapSecond(benchmark::State& State) {
  ReadingOfAnInstant(State, TKernelLeap::Insert);
}

BENCHMARK(WallClockAlone);
BENCHMARK(WallAndMonotonicClock);
BENCHMARK(ProgramReading);
BENCHMARK(StepRule);
BENCHMARK(KernelTimeAndState);
BENCHMARK(ReadingAwayFromALeapSecond);
BENCHMARK(ReadingBesideAnAnnouncedLeapSecond);

} // namespace

BENCHMARK_MAIN();
