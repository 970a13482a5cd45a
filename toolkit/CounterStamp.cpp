#include "toolkit/CounterStamp.h"

// The counts are split into whole seconds and the rest, so that no product overflows whatever
// the frequency.
std::optional<std::chrono::steady_clock::time_point>
CounterStampInstant(std::uint64_t Stamp, std::uint64_t Now, std::uint64_t Frequency,
                    std::chrono::steady_clock::time_point SteadyNow) {
  if (Stamp == 0 || Frequency == 0 || Stamp > Now)
    return std::nullopt;
  const std::uint64_t Counts = Now - Stamp;
  const std::uint64_t Seconds = Counts / Frequency;
  if (Seconds >= std::uint64_t(CounterStampAgeMax.count()))
    return std::nullopt;
  const std::chrono::nanoseconds Age =
      std::chrono::seconds(Seconds) +
      std::chrono::nanoseconds((Counts % Frequency) * 1'000'000'000 / Frequency);
  return SteadyNow - std::chrono::duration_cast<std::chrono::steady_clock::duration>(Age);
}
