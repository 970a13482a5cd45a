// A performance-counter stamp placed on the steady clock: by the counts the counter has run since,
// to the nanosecond, and no instant for what is no stamp of the event being handled.
#include "toolkit/CounterStamp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace {

using namespace std::chrono_literals;

// Places a counter stamp on the steady clock and checks how far before SteadyNow it lands. The
// steady time is passed in, so the ages come out exact and any value well past ten seconds would
// serve.
const std::chrono::steady_clock::time_point SteadyNow{std::chrono::hours(100)};

struct TCounterRow {
  const char* Name;
  std::uint64_t Stamp;
  std::uint64_t Now;
  std::uint64_t Frequency;
  std::optional<std::chrono::nanoseconds> Age; // none: no instant
};

class CounterStampTable : public testing::TestWithParam<TCounterRow> {};

TEST_P(CounterStampTable, IsTheSteadyClockLessTheCountsSince) {
  const TCounterRow& Row = GetParam();
  const auto Instant = CounterStampInstant(Row.Stamp, Row.Now, Row.Frequency, SteadyNow);
  // Stops here on a mismatch, so the age below is not read from an empty optional.
  ASSERT_EQ(Instant.has_value(), Row.Age.has_value());
  if (Instant) {
    EXPECT_EQ(SteadyNow - *Instant, *Row.Age);
  }
}

// 20,000 counts at 10 MHz are 2 ms, and one count at 3 MHz is 333.3 ns, cut to 333. In the
// gigahertz row the counts times 1,000,000,000 come near 10^19, more than a signed 64-bit integer
// holds. That row is 1 ns short of ten seconds and has an instant; exactly ten seconds has none.
INSTANTIATE_TEST_SUITE_P(
    Stamps, CounterStampTable,
    testing::Values(
        TCounterRow{"TwoMillisecondsAtTenMegahertz", 999'980'000, 1'000'000'000, 10'000'000, 2ms},
        TCounterRow{"TheSameCountIsNow", 5'000, 5'000, 10'000'000, 0ns},
        TCounterRow{"AnOddFrequencyToTheNanosecond", 1, 2, 3'000'000, 333ns},
        TCounterRow{"SecondsAndTheirRest", 1'000, 1'000 + 3 * 3'579'545 + 1'789'772, 3'579'545,
                    3'499'999'860ns},
        TCounterRow{"AGigahertzCounterWithoutOverflow", 1, 1 + 9'999'999'999, 1'000'000'000,
                    9'999'999'999ns},
        TCounterRow{"TenSecondsIsNoStampOfThisEvent", 1, 1 + 100'000'000, 10'000'000, std::nullopt},
        TCounterRow{"NoStamp", 0, 1'000'000, 10'000'000, std::nullopt},
        TCounterRow{"AStampTheCounterHasNotReached", 1'000'001, 1'000'000, 10'000'000,
                    std::nullopt},
        TCounterRow{"NoFrequency", 1, 2, 0, std::nullopt}),
    [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
