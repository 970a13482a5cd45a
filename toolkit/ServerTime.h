#pragma once
// A display server stamps each input event with its own clock: milliseconds, 32 bits, wrapping
// every 49.7 days. TServerTimeMap places such a stamp on the program's steady clock through the
// calibrations it is given, so that a reading can be the instant of the event rather than the
// instant the program got round to it.
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>

class TServerTimeMap {
public:
  using TTime = std::chrono::steady_clock::time_point;
  using TDuration = std::chrono::nanoseconds;

  // One calibration: the steady clock read right before a request went out, the server's time in
  // its answer, and the steady clock read right after the answer came. The server stamped its
  // answer somewhere between the two readings.
  void AddSample(TTime Before, std::uint32_t Server, TTime After);

  struct TMapped {
    TTime Instant;   // the estimate, never later than the receipt
    TDuration Bound; // the estimate is within this of the event's true instant
  };
  // Where the event stamped Server happened on the steady clock, no later than Receipt (when the
  // program got it); none before the first calibration.
  std::optional<TMapped> Map(std::uint32_t Server, TTime Receipt) const;

  // The error bound of a mapping now: half the width of the range the calibrations leave open for
  // the offset between the clocks, plus half the stamp's own millisecond.
  std::optional<TDuration> Bound() const;

private:
  struct TSample {
    TTime Before;
    std::int64_t Server; // unwrapped: milliseconds counted on from the first sample's stamp
    TTime After;
  };
  std::int64_t Unwrapped(std::uint32_t Server) const;
  void Narrow();

  std::deque<TSample> FSamples;
  std::uint32_t FLatestServer = 0;
  // The range the offset (steady time minus unwrapped server time) can lie in: (FLow, FHigh].
  TDuration FLow{};
  TDuration FHigh{};
};
