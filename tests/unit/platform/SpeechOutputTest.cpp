// The speech output's worker over a connection of the test's: texts handed over in order, the
// newest one only of those that came while the service was taking another, none without a
// service, and a service that goes away leaves the output unavailable. The test waits on what the
// connection was given, never on a clock.
#include "platform/SpeechOutput.h"
#include "platform/SpeechDevice.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What the test and the worker's connection share; the connection holds it too.
struct TService {
  std::mutex Mutex;
  std::condition_variable Changed;
  std::vector<std::string> Said;
  bool Holding = false; // the next text is held until the test lets it go
  bool Taking = false;  // a text is being taken now
  bool Refuses = false; // the service has gone away
  bool Closed = false;  // the worker let the connection go
};

class TTestConnection final : public TSpeechDevice {
public:
  explicit TTestConnection(std::shared_ptr<TService> Service) : Service(std::move(Service)) {}
  ~TTestConnection() override {
    const std::lock_guard Lock(Service->Mutex);
    Service->Closed = true;
    Service->Changed.notify_all();
  }
  TTestConnection(const TTestConnection&) = delete;
  TTestConnection& operator=(const TTestConnection&) = delete;

  bool Say(const std::string& Text) override {
    std::unique_lock Lock(Service->Mutex);
    if (Service->Refuses)
      return false;
    Service->Taking = true;
    Service->Changed.notify_all();
    Service->Changed.wait(Lock, [&] { return !Service->Holding; });
    Service->Taking = false;
    Service->Said.push_back(Text);
    Service->Changed.notify_all();
    return true;
  }

private:
  std::shared_ptr<TService> Service;
};

std::unique_ptr<TSpeechOutput> OpenOver(const std::shared_ptr<TService>& Service) {
  return OpenSpeechOutput([Service] { return std::make_unique<TTestConnection>(Service); });
}

template <class TReady> void AwaitService(TService& Service, TReady Ready) {
  std::unique_lock Lock(Service.Mutex);
  Service.Changed.wait(Lock, Ready);
}

TEST(SpeechOutput, HandsEachTextOverInTurn) {
  const auto Service = std::make_shared<TService>();
  const std::unique_ptr<TSpeechOutput> Speech = OpenOver(Service);
  EXPECT_EQ(Speech->AwaitAnswer(10s), TSoundState::Ready);
  Speech->Say("Elapsed time 1.000 seconds");
  AwaitService(*Service, [&] { return Service->Said.size() == 1; });
  Speech->Say("Elapsed time 2.000 seconds");
  AwaitService(*Service, [&] { return Service->Said.size() == 2; });
  const std::lock_guard Lock(Service->Mutex);
  EXPECT_EQ(Service->Said,
            (std::vector<std::string>{"Elapsed time 1.000 seconds", "Elapsed time 2.000 seconds"}));
}

// Results taken one after the other while the service was still taking an earlier one: only the
// newest is said after it, not a backlog of stale ones.
TEST(SpeechOutput, TextsWaitingForTheServiceGiveWayToTheNewest) {
  const auto Service = std::make_shared<TService>();
  Service->Holding = true;
  const std::unique_ptr<TSpeechOutput> Speech = OpenOver(Service);
  Speech->Say("first");
  AwaitService(*Service, [&] { return Service->Taking; });
  Speech->Say("second");
  Speech->Say("third");
  {
    const std::lock_guard Lock(Service->Mutex);
    Service->Holding = false;
    Service->Changed.notify_all();
  }
  AwaitService(*Service, [&] { return Service->Said.size() == 2; });
  const std::lock_guard Lock(Service->Mutex);
  EXPECT_EQ(Service->Said, (std::vector<std::string>{"first", "third"}));
}

TEST(SpeechOutput, NoServiceIsUnavailableAndSaysNothing) {
  const std::unique_ptr<TSpeechOutput> Speech =
      OpenSpeechOutput([] { return std::unique_ptr<TSpeechDevice>(); });
  EXPECT_EQ(Speech->AwaitAnswer(10s), TSoundState::Unavailable);
  Speech->Say("Elapsed time 1.000 seconds");
  EXPECT_EQ(Speech->State(), TSoundState::Unavailable);
}

// The worker marks the output before it lets the connection go.
TEST(SpeechOutput, AServiceThatGoesAwayLeavesTheOutputUnavailable) {
  const auto Service = std::make_shared<TService>();
  Service->Refuses = true;
  const std::unique_ptr<TSpeechOutput> Speech = OpenOver(Service);
  EXPECT_EQ(Speech->AwaitAnswer(10s), TSoundState::Ready);
  Speech->Say("Elapsed time 1.000 seconds");
  AwaitService(*Service, [&] { return Service->Closed; });
  EXPECT_EQ(Speech->State(), TSoundState::Unavailable);
}

} // namespace
