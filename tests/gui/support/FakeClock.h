#pragma once
// The local clock replaced for one test: each reading is the next of a list (the last one
// repeats), or a throw. Restores the real clock when it goes. TFakeClock gives the fields of a
// clock in universal time; TFakeInstants gives instants that the time zone of the test (TZ) turns
// into readings, daylight-saving shifts included.
#include "platform/Exception.h"
#include "platform/LocalClock.h"

#include <cstddef>
#include <optional>
#include <vector>

class TFakeClock {
public:
  explicit TFakeClock(TSystemTime Reading = {2024, 1, 5, 12, 0, 0, 0}) { Set(Reading); }
  ~TFakeClock() { SetClockSource({}); }
  TFakeClock(const TFakeClock&) = delete;
  TFakeClock& operator=(const TFakeClock&) = delete;

  void Set(TSystemTime Reading) { SetSequence({Reading}); }
  // Each reading once, in order; the last one for every reading after.
  void SetSequence(std::vector<TSystemTime> Readings) {
    FReadings = std::move(Readings);
    FNext = 0;
    FFailure.reset();
    SetClockSource([this] { return Read(); });
  }
  // Every reading from now on raises Failure.
  void Fail(Exception Failure) { FFailure = std::move(Failure); }

  int Calls() const { return FCalls; }

private:
  TSystemTime Read() {
    ++FCalls;
    if (FFailure)
      throw *FFailure;
    const TSystemTime Reading = FReadings[FNext];
    if (FNext + 1 < FReadings.size())
      ++FNext;
    return Reading;
  }

  std::vector<TSystemTime> FReadings;
  std::size_t FNext = 0;
  std::optional<Exception> FFailure;
  int FCalls = 0;
};

class TFakeInstants {
public:
  explicit TFakeInstants(TClockInstant Instant) { Set(Instant); }
  ~TFakeInstants() { SetInstantSource({}); }
  TFakeInstants(const TFakeInstants&) = delete;
  TFakeInstants& operator=(const TFakeInstants&) = delete;

  void Set(TClockInstant Instant) { SetSequence({Instant}); }
  // Each instant once, in order; the last one for every reading after.
  void SetSequence(std::vector<TClockInstant> Instants) {
    FInstants = std::move(Instants);
    FNext = 0;
    SetInstantSource([this] {
      ++FCalls;
      const TClockInstant Instant = FInstants[FNext];
      if (FNext + 1 < FInstants.size())
        ++FNext;
      return Instant;
    });
  }
  int Calls() const { return FCalls; }

private:
  std::vector<TClockInstant> FInstants;
  std::size_t FNext = 0;
  int FCalls = 0;
};
