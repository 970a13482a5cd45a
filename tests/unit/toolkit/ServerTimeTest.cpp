#include "toolkit/ServerTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace {

using namespace std::chrono_literals;
using TTime = TServerTimeMap::TTime;

// A server whose clock reads the steady clock's milliseconds shifted by Offset and cut, as a
// server's millisecond counter does; its answer is stamped Delay after the request went out and
// arrives Delay later still.
struct TServer {
  std::chrono::nanoseconds Offset;
  std::uint32_t StampAt(TTime Instant) const {
    const auto Server =
        std::chrono::floor<std::chrono::milliseconds>(Instant.time_since_epoch() - Offset);
    return static_cast<std::uint32_t>(Server.count());
  }
  void Calibrate(TServerTimeMap& Map, TTime Sent, std::chrono::nanoseconds Delay) const {
    Map.AddSample(Sent, StampAt(Sent + Delay), Sent + 2 * Delay);
  }
};

TTime At(std::chrono::nanoseconds Since) {
  return TTime{Since};
}

TEST(ServerTimeMap, MapsNothingBeforeTheFirstCalibration) {
  const TServerTimeMap Map;
  EXPECT_FALSE(Map.Map(1000, At(5s)));
  EXPECT_FALSE(Map.Bound());
}

// Calibrations at different phases of the server's millisecond narrow the offset's range below
// the millisecond the stamps are cut to; every event is then placed within the bound of its true
// instant, and never after its receipt.
TEST(ServerTimeMap, PlacesEventsWithinTheBound) {
  struct TCase {
    const char* Name;
    std::chrono::nanoseconds Offset;
    std::uint64_t StartMs; // the steady clock's reading at the first calibration
  };
  const TCase Cases[] = {
      {"same clock as the server", 0ns, 10'000},
      {"server ahead by a fraction", -123'456'789ns, 10'000},
      {"server far behind", 86'400'000'000'321ns, 90'000'000'000},
      {"stamps wrap during the calibrations", 0ns, 0xFFFF'FF00ull},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TServer Server{Case.Offset};
    TServerTimeMap Map;
    TTime Sent = At(std::chrono::milliseconds(Case.StartMs));
    for (int Step = 0; Step < 8; ++Step) {
      Server.Calibrate(Map, Sent, 40us);
      Sent += 20ms + 137us;
    }
    ASSERT_TRUE(Map.Bound());
    EXPECT_LT(*Map.Bound(), 700us);
    for (const auto Later : {0ns, 333'333ns, 5'000'000'777ns}) {
      const TTime Event = Sent + Later;
      const TTime Receipt = Event + 3ms;
      const auto Mapped = Map.Map(Server.StampAt(Event), Receipt);
      ASSERT_TRUE(Mapped);
      EXPECT_LE(Mapped->Instant, Receipt);
      EXPECT_LE(std::chrono::abs(Mapped->Instant - Event), Mapped->Bound);
    }
  }
}

TEST(ServerTimeMap, NeverPlacesAnEventAfterItsReceipt) {
  const TServer Server{0ns};
  TServerTimeMap Map;
  Server.Calibrate(Map, At(10s), 50us);
  const auto Mapped = Map.Map(Server.StampAt(At(20s)), At(20s) - 2ms);
  ASSERT_TRUE(Mapped);
  EXPECT_EQ(Mapped->Instant, At(20s) - 2ms);
}

// One slow round trip widens nothing: the range is what every calibration allows at once.
TEST(ServerTimeMap, ASlowRoundTripLeavesTheRangeAsNarrow) {
  const TServer Server{0ns};
  TServerTimeMap Map;
  Server.Calibrate(Map, At(10s), 50us);
  const auto Tight = *Map.Bound();
  Server.Calibrate(Map, At(12s), 30ms);
  EXPECT_LE(*Map.Bound(), Tight);
}

// A server started anew under the same name counts from elsewhere: the calibrations disagree,
// and the latest alone stands.
TEST(ServerTimeMap, CalibrationsThatDisagreeGiveWayToTheLatest) {
  TServerTimeMap Map;
  const TServer Before{0ns};
  const TServer After{-5s};
  Before.Calibrate(Map, At(10s), 50us);
  After.Calibrate(Map, At(11s), 50us);
  const auto Mapped = Map.Map(After.StampAt(At(12s)), At(13s));
  ASSERT_TRUE(Mapped);
  EXPECT_LE(std::chrono::abs(Mapped->Instant - At(12s)), Mapped->Bound);
}

} // namespace
