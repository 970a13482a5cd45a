// The sound output's worker over a modelled service: a stream that plays at the rate of the wall
// clock, holds 20 ms ahead of the sample playing and hears each sample an output delay after it
// plays, and that reports its latency as a real service does. The model's wall clock moves as the
// stream plays, so the worker runs at full speed and nothing waits on a real clock; the service
// goes away at a set instant, which ends the run. Each beep is
// heard on its UTC second whatever the delay, after the worker fell behind and the stream ran
// dry; a service that refuses at first, or goes away while playing or in the quiet, leaves the
// output unavailable until the worker asks again on the steady clock and finds it back.
#include "platform/SoundDevice.h"
#include "platform/SoundOutput.h"

#include "tests/support/FakeSteadyClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

// 2024-01-05 00:00:00 UTC, a minute's first second.
constexpr std::int64_t Minute = 1'704'412'800;

struct TModelRow {
  const char* Name;
  microseconds OutputDelay;
  std::size_t StallAfter; // blocks written before the worker falls behind once (0: never)
  microseconds Stall;     // how far
  int Beeps;              // heard from 0.5 s before the minute for 3.1 s
};

// What the worker and the test share; the worker's device holds it too.
struct TModel {
  std::mutex Mutex;
  std::condition_variable Changed;
  TModelRow Row;
  TUtcTime Now = TUtcTime(std::chrono::seconds(Minute)) - 500ms;
  TUtcTime PlayedOut = Now; // when the samples written so far have all been played
  std::vector<std::pair<TUtcTime, std::vector<std::int16_t>>> Heard; // each block from its instant
  std::size_t Blocks = 0;
  TUtcTime GoneAt = TUtcTime::max(); // the service goes away once its clock is there
  bool Closed = false;               // the worker let the device go
  bool Refusing = false;             // a connection is refused
  int Connects = 0;                  // the connections asked for
};

constexpr microseconds Held = 20ms;

microseconds SamplesLength(std::size_t Count) {
  return microseconds(std::int64_t(Count) * 1'000'000 / ToneSampleRate);
}

class TModelDevice final : public TSoundDevice {
public:
  explicit TModelDevice(std::shared_ptr<TModel> Model) : Model(std::move(Model)) {}
  ~TModelDevice() override {
    const std::lock_guard Lock(Model->Mutex);
    Model->Closed = true;
    Model->Changed.notify_all();
  }
  TModelDevice(const TModelDevice&) = delete;
  TModelDevice& operator=(const TModelDevice&) = delete;

  // A stream run dry starts again now; a full one plays on until there is room again.
  bool Write(std::span<const std::int16_t> Samples) override {
    const std::lock_guard Lock(Model->Mutex);
    if (Model->Now >= Model->GoneAt)
      return false;
    const TUtcTime Start = std::max(Model->PlayedOut, Model->Now);
    Model->Heard.emplace_back(Start + Model->Row.OutputDelay,
                              std::vector<std::int16_t>(Samples.begin(), Samples.end()));
    Model->PlayedOut = Start + SamplesLength(Samples.size());
    Model->Now = std::max(Model->Now, Model->PlayedOut - Held);
    if (++Model->Blocks == Model->Row.StallAfter)
      Model->Now += Model->Row.Stall;
    Model->Changed.notify_all();
    return true;
  }
  bool Drain() override {
    const std::lock_guard Lock(Model->Mutex);
    Model->Now = std::max(Model->Now, Model->PlayedOut);
    return true;
  }
  std::optional<microseconds> Latency() override {
    const std::lock_guard Lock(Model->Mutex);
    return std::max(Model->PlayedOut - Model->Now, microseconds{}) + Model->Row.OutputDelay;
  }
  bool Connected() override {
    const std::lock_guard Lock(Model->Mutex);
    return Model->Now < Model->GoneAt;
  }

private:
  std::shared_ptr<TModel> Model;
};

std::unique_ptr<TSoundOutput> OpenOver(const std::shared_ptr<TModel>& Model) {
  return OpenSoundOutput(
      [Model]() -> std::unique_ptr<TSoundDevice> {
        {
          const std::lock_guard Lock(Model->Mutex);
          ++Model->Connects;
          if (Model->Refusing)
            return nullptr;
          Model->Closed = false;
        }
        return std::make_unique<TModelDevice>(Model);
      },
      [Model] {
        const std::lock_guard Lock(Model->Mutex);
        return Model->Now;
      });
}

// Waits, on the worker's own progress, until it has let the device go.
void AwaitClosed(TModel& Model) {
  std::unique_lock Lock(Model.Mutex);
  Model.Changed.wait(Lock, [&] { return Model.Closed; });
}

struct TBeepHeard {
  TUtcTime Onset;
  std::size_t Length;
};

// The beeps as heard: each the run of sound that a tenth of a second's silence ends, from the
// first sample of its fade-in, which rounds to silence for as long in the beep's start as in
// its end.
std::vector<TBeepHeard> BeepsHeard(const TModel& Model) {
  const std::vector<std::int16_t> Beep = ToneSamples(SecondBeep);
  const auto Lead =
      std::find_if(Beep.begin(), Beep.end(), [](std::int16_t Value) { return Value != 0; }) -
      Beep.begin();
  std::vector<TBeepHeard> Beeps;
  std::optional<TUtcTime> Last;
  for (const auto& [From, Samples] : Model.Heard)
    for (std::size_t I = 0; I < Samples.size(); ++I) {
      if (Samples[I] == 0)
        continue;
      const TUtcTime At = From + SamplesLength(I);
      if (!Last || At - *Last > 100ms)
        Beeps.push_back({.Onset = At - SamplesLength(std::size_t(Lead)), .Length = 0});
      Beeps.back().Length =
          std::size_t((At - Beeps.back().Onset).count() * ToneSampleRate / 1'000'000) + 1 +
          std::size_t(Lead);
      Last = At;
    }
  return Beeps;
}

class SoundWorker : public testing::TestWithParam<TModelRow> {};

TEST_P(SoundWorker, HearsEachBeepOnItsSecond) {
  const auto Model = std::make_shared<TModel>();
  Model->Row = GetParam();
  Model->GoneAt = TUtcTime(std::chrono::seconds(Minute)) + 2600ms;
  const std::unique_ptr<TSoundOutput> Sound = OpenOver(Model);
  Sound->SetBeeps(true);
  AwaitClosed(*Model);
  const std::lock_guard Lock(Model->Mutex);
  const std::vector<TBeepHeard> Beeps = BeepsHeard(*Model);
  EXPECT_EQ(Beeps.size(), static_cast<std::size_t>(GetParam().Beeps));
  for (const TBeepHeard& Beep : Beeps) {
    const microseconds Us = Beep.Onset.time_since_epoch();
    const std::int64_t Second = (Us.count() + 500'000) / 1'000'000;
    const microseconds Off = Us - std::chrono::seconds(Second);
    SCOPED_TRACE("second " + std::to_string(Second - Minute));
    EXPECT_LE(std::chrono::abs(Off), 21us) << "within a sample";
    EXPECT_GT(Beep.Length, Second % 60 == 0 ? ToneSampleRate / 3 : ToneSampleRate / 30);
    EXPECT_LT(Beep.Length, Second % 60 == 0 ? ToneSampleRate : ToneSampleRate / 10);
  }
}

// From 0.5 s before the minute the beeps of seconds 0, 1 and 2 are heard. Block 120 is heard
// 0.7 s after the minute, after its long beep, and block 145 0.95 s after it: a stall from there
// past the next second leaves that second out.
INSTANTIATE_TEST_SUITE_P(Services, SoundWorker,
                         testing::Values(TModelRow{"NoOutputDelay", 0ms, 0, 0ms, 3},
                                         TModelRow{"OutputDelayOfAFraction", 37'310us, 0, 0ms, 3},
                                         TModelRow{"OutputDelayOverASecond", 1'234'567us, 0, 0ms,
                                                   3},
                                         TModelRow{"RunsDryBetweenBeeps", 12ms, 120, 200ms, 3},
                                         TModelRow{"RunsDryOverASecond", 12ms, 145, 300ms, 2}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

bool AnySound(const TModel& Model) {
  return std::any_of(Model.Heard.begin(), Model.Heard.end(), [](const auto& Block) {
    return std::any_of(Block.second.begin(), Block.second.end(),
                       [](std::int16_t Value) { return Value != 0; });
  });
}

enum class TLoss { RefusedAtFirst, GoneWhilePlaying, GoneInTheQuiet };

struct TLossRow {
  const char* Name;
  TLoss Loss;
};

class SoundWorkerReconnect : public testing::TestWithParam<TLossRow> {};

// Without a service the output is unavailable and drops tones; the worker asks again only once
// the back-off has passed on the steady clock, and a service back by then makes the output ready
// and a tone heard.
TEST_P(SoundWorkerReconnect, IsReadyAgainAfterTheBackOff) {
  TFakeSteadyClock Steady;
  const auto Model = std::make_shared<TModel>();
  const TLoss Loss = GetParam().Loss;
  Model->Refusing = Loss == TLoss::RefusedAtFirst;
  if (Loss == TLoss::GoneWhilePlaying)
    Model->GoneAt = Model->Now + 50ms;
  const std::unique_ptr<TSoundOutput> Sound = OpenOver(Model);
  if (Loss == TLoss::GoneWhilePlaying) {
    EXPECT_EQ(Sound->AwaitAnswer(10s), TSoundState::Ready);
    Sound->SetBeeps(true);
    AwaitClosed(*Model);
  } else if (Loss == TLoss::GoneInTheQuiet) {
    EXPECT_EQ(Sound->AwaitAnswer(10s), TSoundState::Ready);
    ASSERT_TRUE(Steady.WaitForWaiters(1));
    {
      const std::lock_guard Lock(Model->Mutex);
      Model->GoneAt = Model->Now;
    }
    // Noticed at the worker's next look, with nothing played, and not before it.
    Steady.Advance(9999ms);
    ASSERT_TRUE(Steady.WaitForWaiters(1));
    EXPECT_EQ(Sound->State(), TSoundState::Ready) << "the quiet stream is not looked at sooner";
    Steady.Advance(1ms);
    AwaitClosed(*Model);
  }
  // The worker is in its back-off, the device let go.
  ASSERT_TRUE(Steady.WaitForWaiters(1));
  EXPECT_EQ(Sound->State(), TSoundState::Unavailable);
  Sound->Play({.Frequency = 880, .Length = 80ms});
  Sound->SetBeeps(false);
  {
    const std::lock_guard Lock(Model->Mutex);
    Model->Refusing = false;
    Model->GoneAt = TUtcTime::max();
    Model->Heard.clear();
  }
  Steady.Advance(1999ms);
  ASSERT_TRUE(Steady.WaitForWaiters(1));
  {
    const std::lock_guard Lock(Model->Mutex);
    EXPECT_EQ(Model->Connects, 1) << "no attempt before the back-off";
    EXPECT_FALSE(AnySound(*Model)) << "the tone given without a service is dropped";
  }
  EXPECT_EQ(Sound->State(), TSoundState::Unavailable);

  Steady.Advance(1ms);
  // Connected and ready, the worker waits for something to play.
  ASSERT_TRUE(Steady.WaitForAnyWaiters(1));
  EXPECT_EQ(Sound->State(), TSoundState::Ready);
  Sound->Play({.Frequency = 880, .Length = 80ms});
  std::unique_lock Lock(Model->Mutex);
  EXPECT_TRUE(Model->Changed.wait_for(Lock, 10s, [&] { return AnySound(*Model); }));
  EXPECT_EQ(Model->Connects, 2);
}

INSTANTIATE_TEST_SUITE_P(Losses, SoundWorkerReconnect,
                         testing::Values(TLossRow{"RefusedAtFirst", TLoss::RefusedAtFirst},
                                         TLossRow{"GoneWhilePlaying", TLoss::GoneWhilePlaying},
                                         TLossRow{"GoneInTheQuiet", TLoss::GoneInTheQuiet}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace

// A machine with no sound service is asked again after 2, 4, 8 ... s, never more than a minute
// apart, and a service found again starts the pauses afresh.
TEST(SoundWorkerBackOff, EachRefusalDoublesThePauseUpToAMinute) {
  TFakeSteadyClock Steady;
  const auto Model = std::make_shared<TModel>();
  Model->Refusing = true;
  const std::unique_ptr<TSoundOutput> Sound = OpenOver(Model);
  const auto ConnectsAfter = [&](std::chrono::milliseconds Pause) {
    ASSERT_TRUE(Steady.WaitForWaiters(1));
    Steady.Advance(Pause);
    ASSERT_TRUE(Steady.WaitForWaiters(1));
  };
  const auto Connects = [&] {
    const std::lock_guard Lock(Model->Mutex);
    return Model->Connects;
  };
  int Expected = 1;
  for (const std::chrono::milliseconds Pause :
       {2000ms, 4000ms, 8000ms, 16000ms, 32000ms, 64000ms, 64000ms}) {
    ConnectsAfter(Pause - 1ms);
    EXPECT_EQ(Connects(), Expected) << "no attempt before a pause of " << Pause.count() << " ms";
    ConnectsAfter(1ms);
    EXPECT_EQ(Connects(), ++Expected) << "an attempt after a pause of " << Pause.count() << " ms";
  }
  EXPECT_EQ(Sound->State(), TSoundState::Unavailable);
}
