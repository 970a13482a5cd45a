#include "toolkit/ServerTime.h"

#include <algorithm>

namespace {

using std::chrono::milliseconds;

// Calibrations older than this are let go, so that a drift between the two clocks (a server on
// another machine) cannot build up: over a minute even 100 ppm is 6 microseconds.
constexpr auto SampleLifetime = std::chrono::seconds(60);
constexpr std::size_t MostSamples = 64;

} // namespace

// A stamp differs from the latest calibration's by less than half the 32-bit range (24.8 days),
// so the signed difference unwraps it across the counter's wrap.
std::int64_t TServerTimeMap::Unwrapped(std::uint32_t Server) const {
  const std::int64_t Latest = FSamples.empty() ? 0 : FSamples.back().Server;
  return Latest + static_cast<std::int32_t>(Server - FLatestServer);
}

void TServerTimeMap::AddSample(TTime Before, std::uint32_t Server, TTime After) {
  const std::int64_t Stamp = Unwrapped(Server);
  FLatestServer = Server;
  FSamples.push_back({Before, Stamp, After});
  while (FSamples.size() > MostSamples || After - FSamples.front().After > SampleLifetime)
    FSamples.pop_front();
  Narrow();
}

// The server's stamp S of a calibration truncates its true instant to the millisecond, and the
// instant lies between Before and After on the steady clock, so the offset lies in
// (Before - S - 1 ms, After - S]. Every calibration holds at once: the range is their
// intersection. When they disagree (the server was restarted under the same name, a clock was
// reset), the latest calibration alone stands.
void TServerTimeMap::Narrow() {
  const auto Low = [](const TSample& Sample) {
    return Sample.Before.time_since_epoch() - milliseconds(Sample.Server + 1);
  };
  const auto High = [](const TSample& Sample) {
    return Sample.After.time_since_epoch() - milliseconds(Sample.Server);
  };
  FLow = Low(FSamples.back());
  FHigh = High(FSamples.back());
  for (const TSample& Sample : FSamples) {
    FLow = std::max<TDuration>(FLow, Low(Sample));
    FHigh = std::min<TDuration>(FHigh, High(Sample));
  }
  if (FLow >= FHigh) {
    FSamples.erase(FSamples.begin(), FSamples.end() - 1);
    FLow = Low(FSamples.back());
    FHigh = High(FSamples.back());
  }
}

std::optional<TServerTimeMap::TDuration> TServerTimeMap::Bound() const {
  if (FSamples.empty())
    return std::nullopt;
  return (FHigh - FLow + milliseconds(1)) / 2;
}

// The event's true instant lies in (S + Low, S + 1 ms + High]: the estimate is its middle. A
// receipt earlier than that (the calibration is off) wins, since the event cannot have come after
// the program read it.
std::optional<TServerTimeMap::TMapped> TServerTimeMap::Map(std::uint32_t Server,
                                                           TTime Receipt) const {
  if (FSamples.empty())
    return std::nullopt;
  const TDuration Stamp = milliseconds(Unwrapped(Server));
  const TTime Middle{Stamp + (FLow + FHigh + milliseconds(1)) / 2};
  return TMapped{.Instant = std::min(Middle, Receipt), .Bound = *Bound()};
}
