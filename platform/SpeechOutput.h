#pragma once
// Spoken text through the desktop's speech service (speech-dispatcher on Linux, the system's
// speech engine on Windows), handed over by a worker thread of the output's own: nothing here
// waits on the service from the caller's thread. No service, or one that has not answered within
// two seconds, is reported as unavailable and says nothing.
#include "platform/ServiceLink.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

class TSpeechDevice;

class TSpeechOutput {
public:
  virtual ~TSpeechOutput() = default;
  // As the worker last knew it; never waits.
  virtual TSoundState State() const = 0;
  // Waits at most Limit for the service's first answer, as TSoundOutput::AwaitAnswer.
  virtual TSoundState AwaitAnswer(std::chrono::milliseconds Limit) = 0;
  // Hands the text to the worker and returns at once. A text not yet handed to the service is
  // replaced, and the service cuts off what it was still saying: the newest text is the one heard.
  virtual void Say(const std::string& Text) = 0;
};

// The system's speech; its worker starts connecting at once. Its end never waits for a service
// that does not answer.
std::unique_ptr<TSpeechOutput> OpenSystemSpeech();
// The same over another connection (a test's), called once on the worker.
using TSpeechConnect = std::function<std::unique_ptr<TSpeechDevice>()>;
std::unique_ptr<TSpeechOutput> OpenSpeechOutput(TSpeechConnect Connect);

// The program's speech, the system's opened at the first use unless one was set before.
TSpeechOutput& ProgramSpeech();
// Output: the one ProgramSpeech gives from now on (a test's stand-in).
void SetProgramSpeech(std::unique_ptr<TSpeechOutput> Output);
