#include "platform/SoundOutput.h"

#include "platform/SoundDevice.h"
#include "platform/ThreadName.h"

#include <deque>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The end waits this long for the block playing and no longer.
constexpr std::chrono::milliseconds EndWait{500};
// A local service answers in milliseconds; one silent for this long is taken for none.
constexpr std::chrono::milliseconds AnswerLimit{2000};

struct TShared : TServiceLink {
  TShared() : TServiceLink(AnswerLimit) {}
  std::deque<TTone> Waiting; // handed over since the worker last looked
  bool Beeps = false;
};

// The worker writes block after block while anything sounds or the beeps are on, each block's
// instant taken from the service's report just before it is written, and drains the stream when
// nothing is left, so that the last block is heard to its end. The write waits while the
// service's buffer is full, which paces the loop.
void RunWorker(const std::shared_ptr<TShared>& Shared, const TSoundConnect& Connect,
               const TWallClock& Clock) {
  NameThisThread("varnetto-sound");
  std::unique_ptr<TSoundDevice> Device = Connect();
  std::unique_lock Lock(Shared->Mutex);
  Shared->SetState(Device ? TSoundState::Ready : TSoundState::Unavailable);
  TSoundMix Mix;
  bool Undrained = false;
  while (Device && !Shared->Ending) {
    for (const TTone& Tone : Shared->Waiting)
      Mix.Add(Tone);
    Shared->Waiting.clear();
    Mix.SetBeeps(Shared->Beeps);
    bool Played = true;
    if (Mix.Quiet() && !Undrained) {
      Shared->Changed.Wait(
          Lock, [&] { return Shared->Ending || !Shared->Waiting.empty() || Shared->Beeps; });
      continue;
    }
    Lock.unlock();
    if (Mix.Quiet()) {
      Played = Device->Drain();
      Undrained = false;
      Mix.Restart();
    } else {
      // The report first and the clock right after: the instant is late by the clock's call.
      const std::chrono::microseconds Latency = Device->Latency().value_or(0us);
      const std::vector<std::int16_t> Block = Mix.Next(SoundBlockSamples, Clock() + Latency);
      Played = Device->Write(Block);
      Undrained = true;
    }
    Lock.lock();
    if (!Played) {
      Shared->SetState(TSoundState::Unavailable);
      Shared->Waiting.clear();
      break;
    }
  }
  Lock.unlock();
  Device.reset();
  Lock.lock();
  Shared->Finish();
}

class TSoundWorkerOutput final : public TSoundOutput {
public:
  TSoundWorkerOutput(TSoundConnect Connect, TWallClock Clock)
      : Shared(std::make_shared<TShared>()) {
    std::thread([Shared = Shared, Connect = std::move(Connect), Clock = std::move(Clock)] {
      RunWorker(Shared, Connect, Clock);
    }).detach();
  }

  ~TSoundWorkerOutput() override { Shared->End(EndWait); }

  TSoundState State() const override {
    const std::lock_guard Lock(Shared->Mutex);
    return Shared->Seen();
  }

  TSoundState AwaitAnswer(std::chrono::milliseconds Limit) override {
    return Shared->AwaitAnswer(Limit);
  }

  void Play(const TTone& Tone) override {
    const std::lock_guard Lock(Shared->Mutex);
    if (Shared->Seen() == TSoundState::Unavailable)
      return;
    Shared->Waiting.push_back(Tone);
    Shared->Changed.NotifyAll();
  }

  void SetBeeps(bool On) override {
    const std::lock_guard Lock(Shared->Mutex);
    Shared->Beeps = On;
    Shared->Changed.NotifyAll();
  }

private:
  std::shared_ptr<TShared> Shared;
};

TUtcTime SystemUtcNow() {
  return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

} // namespace

std::unique_ptr<TSoundOutput> OpenSoundOutput(TSoundConnect Connect, TWallClock Clock) {
  return std::make_unique<TSoundWorkerOutput>(std::move(Connect), std::move(Clock));
}

std::unique_ptr<TSoundOutput> OpenSystemSound() {
  return OpenSoundOutput(ConnectSoundDevice, SystemUtcNow);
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
