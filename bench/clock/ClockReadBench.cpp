// What a Start or a Stop pays for knowing whether the clock was set: the monotonic clock read
// beside the wall clock in every reading. Times the wall clock alone, the wall clock with the
// monotonic clock after it (what the program's reading takes), the whole reading as Start and
// Stop take it (the zone's rules applied), the step rule between two readings, and the kernel's
// own time-and-state call (ntp_gettime), which a reading would need to know that it lies inside a
// leap second.
#include <benchmark/benchmark.h>

#include <sys/timex.h>
#include <time.h>

#include "time/ClockStep.h"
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

BENCHMARK(WallClockAlone);
BENCHMARK(WallAndMonotonicClock);
BENCHMARK(ProgramReading);
BENCHMARK(StepRule);
BENCHMARK(KernelTimeAndState);

} // namespace

BENCHMARK_MAIN();
