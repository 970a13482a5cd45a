/*
 * Speaks through a detached worker thread that shares one mutex-guarded state with the output
 * object. Say leaves the newest text in a single slot and wakes the worker, which takes it out and
 * calls the device with the lock released. A connection that is refused or fails later ends the
 * worker for good; unlike the sound output, it does not connect again. Both sides hold the state
 * by shared_ptr, so either may end first.
 */
#include "platform/SpeechOutput.h"

#include "platform/SpeechDevice.h"
#include "platform/ThreadName.h"

#include <optional>
#include <thread>

namespace {

// The end waits this long for the text being handed over and no longer.
constexpr std::chrono::milliseconds EndWait{500};
// A speech service may have to start its engine first: one silent for this long is taken for
// none.
constexpr std::chrono::milliseconds AnswerLimit{2000};

struct TShared : TServiceLink {
  TShared() : TServiceLink(AnswerLimit) {}
  std::optional<std::string> Waiting; // the newest text not yet handed over
};

void RunWorker(const std::shared_ptr<TShared>& Shared, const TSpeechConnect& Connect) {
  NameThisThread("varnetto-speech");
  // Runs before the mutex is taken, so callers can still read the state while the service is slow
  // to answer.
  std::unique_ptr<TSpeechDevice> Device = Connect();
  std::unique_lock Lock(Shared->Mutex);
  Shared->SetState(Device ? TSoundState::Ready : TSoundState::Unavailable);
  while (Device) {
    Shared->Changed.Wait(Lock, [&] { return Shared->Ending || Shared->Waiting; });
    if (Shared->Ending)
      break;
    const std::string Text = std::move(*Shared->Waiting);
    // Moving the string out leaves the optional engaged; without the reset the next wait would end
    // at once and hand over a moved-from text.
    Shared->Waiting.reset();
    Lock.unlock();
    const bool Said = Device->Say(Text);
    Lock.lock();
    if (!Said) {
      Shared->SetState(TSoundState::Unavailable);
      break;
    }
  }
  Lock.unlock();
  // Closing the connection may wait on the service, so the lock is let go for it, and Finish
  // follows once the device is gone.
  Device.reset();
  Lock.lock();
  Shared->Finish();
}

class TSpeechWorkerOutput final : public TSpeechOutput {
public:
  explicit TSpeechWorkerOutput(TSpeechConnect Connect) : Shared(std::make_shared<TShared>()) {
    std::thread([Shared = Shared, Connect = std::move(Connect)] {
      RunWorker(Shared, Connect);
    }).detach();
  }

  ~TSpeechWorkerOutput() override { Shared->End(EndWait); }

  TSoundState State() const override {
    const std::lock_guard Lock(Shared->Mutex);
    return Shared->Seen();
  }

  TSoundState AwaitAnswer(std::chrono::milliseconds Limit) override {
    return Shared->AwaitAnswer(Limit);
  }

  void Say(const std::string& Text) override {
    const std::lock_guard Lock(Shared->Mutex);
    if (Shared->Seen() == TSoundState::Unavailable)
      return;
    // Overwrites a text not yet taken: with "A" then "B" given while the worker is busy, only "B"
    // is handed over.
    Shared->Waiting = Text;
    Shared->Changed.NotifyAll();
  }

private:
  std::shared_ptr<TShared> Shared;
};

} // namespace

std::unique_ptr<TSpeechOutput> OpenSpeechOutput(TSpeechConnect Connect) {
  return std::make_unique<TSpeechWorkerOutput>(std::move(Connect));
}

std::unique_ptr<TSpeechOutput> OpenSystemSpeech() {
  return OpenSpeechOutput(ConnectSpeechDevice);
}

namespace {

std::unique_ptr<TSpeechOutput>& ProgramSpeechSlot() {
  static std::unique_ptr<TSpeechOutput> Output;
  return Output;
}

} // namespace

TSpeechOutput& ProgramSpeech() {
  std::unique_ptr<TSpeechOutput>& Output = ProgramSpeechSlot();
  if (!Output)
    Output = OpenSystemSpeech();
  return *Output;
}

void SetProgramSpeech(std::unique_ptr<TSpeechOutput> Output) {
  ProgramSpeechSlot() = std::move(Output);
}
