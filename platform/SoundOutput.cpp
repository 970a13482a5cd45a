#include "platform/SoundOutput.h"

#include "platform/SoundDevice.h"
#include "platform/SteadyClock.h"
#include "platform/ThreadName.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// What the caller and the worker share. The worker holds it too, so a worker still waiting on a
// service that never answers outlives the output without touching freed memory.
struct TShared {
  std::mutex Mutex;
  TClockCondition Changed;
  TSoundState State = TSoundState::Connecting;
  TSteadyClock::TTime AnswerDeadline; // a service silent until then counts as none
  std::deque<TTone> Waiting;
  bool Ending = false;
  bool WorkerDone = false;
};

// The end waits this long for the tone playing and no longer.
constexpr std::chrono::milliseconds EndWait{500};
// A local service answers in milliseconds; one silent for this long is taken for none.
constexpr std::chrono::seconds AnswerLimit{2};

// The state as the caller sees it, Lock held: a service that has not answered by the deadline is
// unavailable, even while the worker still waits on it.
TSoundState SeenState(const TShared& Shared) {
  if (Shared.State == TSoundState::Connecting && SteadyNow() >= Shared.AnswerDeadline)
    return TSoundState::Unavailable;
  return Shared.State;
}

void RunWorker(const std::shared_ptr<TShared>& Shared) {
  NameThisThread("varnetto-sound");
  std::unique_ptr<TSoundDevice> Device = ConnectSoundDevice();
  std::unique_lock Lock(Shared->Mutex);
  Shared->State = Device ? TSoundState::Ready : TSoundState::Unavailable;
  Shared->Changed.NotifyAll();
  while (Device) {
    Shared->Changed.Wait(Lock, [&] { return Shared->Ending || !Shared->Waiting.empty(); });
    if (Shared->Ending)
      break;
    const TTone Tone = Shared->Waiting.front();
    Shared->Waiting.pop_front();
    Lock.unlock();
    const bool Played = Device->Play(ToneSamples(Tone));
    Lock.lock();
    if (!Played) {
      Shared->State = TSoundState::Unavailable;
      Shared->Waiting.clear();
      break;
    }
  }
  Lock.unlock();
  Device.reset();
  Lock.lock();
  Shared->WorkerDone = true;
  Shared->Changed.NotifyAll();
}

class TSystemSound final : public TSoundOutput {
public:
  TSystemSound() : Shared(std::make_shared<TShared>()) {
    Shared->AnswerDeadline = SteadyNow() + AnswerLimit;
    std::thread([Shared = Shared] { RunWorker(Shared); }).detach();
  }

  ~TSystemSound() override {
    std::unique_lock Lock(Shared->Mutex);
    Shared->Ending = true;
    Shared->Changed.NotifyAll();
    Shared->Changed.WaitFor(Lock, EndWait, [&] { return Shared->WorkerDone; });
  }

  TSoundState State() const override {
    const std::lock_guard Lock(Shared->Mutex);
    return SeenState(*Shared);
  }

  TSoundState AwaitAnswer(std::chrono::milliseconds Limit) override {
    std::unique_lock Lock(Shared->Mutex);
    Shared->Changed.WaitUntil(Lock, std::min(SteadyNow() + Limit, Shared->AnswerDeadline),
                              [&] { return Shared->State != TSoundState::Connecting; });
    return SeenState(*Shared);
  }

  void Play(const TTone& Tone) override {
    const std::lock_guard Lock(Shared->Mutex);
    if (SeenState(*Shared) == TSoundState::Unavailable)
      return;
    Shared->Waiting.push_back(Tone);
    Shared->Changed.NotifyAll();
  }

private:
  std::shared_ptr<TShared> Shared;
};

} // namespace

std::unique_ptr<TSoundOutput> OpenSystemSound() {
  return std::make_unique<TSystemSound>();
}

namespace {

std::unique_ptr<TSoundOutput>& ProgramSoundSlot() {
  static std::unique_ptr<TSoundOutput> Output;
  return Output;
}

} // namespace

TSoundOutput& ProgramSound() {
  std::unique_ptr<TSoundOutput>& Output = ProgramSoundSlot();
  if (!Output)
    Output = OpenSystemSound();
  return *Output;
}

void SetProgramSound(std::unique_ptr<TSoundOutput> Output) {
  ProgramSoundSlot() = std::move(Output);
}
