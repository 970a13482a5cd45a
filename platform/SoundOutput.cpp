#include "platform/SoundOutput.h"

#include "platform/SoundDevice.h"
#include "platform/ThreadName.h"

#include <algorithm>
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

// A service that went away, or never answered, is asked again this long after, and each further
// refusal doubles the pause up to the longest: a machine with no sound service at all is not asked
// every few seconds all night, and one that comes back is found within a minute.
constexpr std::chrono::milliseconds RetryDelay{2000};
constexpr std::chrono::milliseconds LongestRetryDelay{64000};
// A quiet stream is checked this often: the output is open for the whole run, and a look every
// few seconds would be the idle program's main wake-up. A reading's tone finds a lost service at
// once; only the menu's greying waits for this.
constexpr std::chrono::milliseconds QuietCheckDelay{10000};

// The worker writes block after block while anything sounds or the beeps are on, each block's
// instant taken from the service's report just before it is written, and drains the stream when
// nothing is left, so that the last block is heard to its end. The write waits while the
// service's buffer is full, which paces the loop. In the quiet it asks the device every
// QuietCheckDelay whether the service is still there. Returns, Lock held, when the output ends or
// the device fails.
void PlayOn(TShared& Shared, TSoundDevice& Device, const TWallClock& Clock,
            std::unique_lock<std::mutex>& Lock) {
  TSoundMix Mix;
  bool Undrained = false;
  while (!Shared.Ending) {
    for (const TTone& Tone : Shared.Waiting)
      Mix.Add(Tone);
    Shared.Waiting.clear();
    Mix.SetBeeps(Shared.Beeps);
    bool Played = true;
    if (Mix.Quiet() && !Undrained) {
      if (Shared.Changed.WaitFor(Lock, QuietCheckDelay, [&] {
            return Shared.Ending || !Shared.Waiting.empty() || Shared.Beeps;
          }))
        continue;
      Lock.unlock();
      Played = Device.Connected();
    } else if (Mix.Quiet()) {
      Lock.unlock();
      Played = Device.Drain();
      Undrained = false;
      Mix.Restart();
    } else {
      Lock.unlock();
      // The report first and the clock right after: the instant is late by the clock's call.
      const std::chrono::microseconds Latency = Device.Latency().value_or(0us);
      const std::vector<std::int16_t> Block = Mix.Next(SoundBlockSamples, Clock() + Latency);
      Played = Device.Write(Block);
      Undrained = true;
    }
    Lock.lock();
    if (!Played)
      return;
  }
}

// Connects, plays until the device fails, and connects again after the back-off, until the output
// ends. While there is no device the output is unavailable and drops what it is given, so that a
// service that comes back does not play a backlog of stale tones.
void RunWorker(const std::shared_ptr<TShared>& Shared, const TSoundConnect& Connect,
               const TWallClock& Clock) {
  NameThisThread("varnetto-sound");
  std::unique_lock Lock(Shared->Mutex);
  std::chrono::milliseconds Delay = RetryDelay;
  while (!Shared->Ending) {
    Lock.unlock();
    std::unique_ptr<TSoundDevice> Device = Connect();
    Lock.lock();
    const bool Refused = !Device;
    if (Device) {
      Delay = RetryDelay;
      Shared->SetState(TSoundState::Ready);
      PlayOn(*Shared, *Device, Clock, Lock);
      Lock.unlock();
      Device.reset();
      Lock.lock();
    }
    if (Shared->Ending)
      break;
    Shared->SetState(TSoundState::Unavailable);
    Shared->Waiting.clear();
    Shared->Changed.WaitFor(Lock, Delay, [&] { return Shared->Ending; });
    if (Refused)
      Delay = std::min(Delay * 2, LongestRetryDelay);
  }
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
