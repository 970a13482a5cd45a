#pragma once
// Short tones through the desktop's sound service (PulseAudio's or PipeWire's on Linux, the
// shared mode of the system's audio engine on Windows), played by a worker thread of the output's
// own: nothing here waits on the service from the caller's thread. No service, or one that has not
// answered within two seconds, is reported as unavailable and plays nothing.
#include "platform/Tone.h"

#include <chrono>
#include <memory>

enum class TSoundState {
  Connecting,  // the service has not answered yet
  Ready,       // tones play
  Unavailable, // no service, it refused, or it went away
};

class TSoundOutput {
public:
  virtual ~TSoundOutput() = default;
  // As the worker last knew it; never waits.
  virtual TSoundState State() const = 0;
  // Waits at most Limit for the service's first answer and returns the state then: Connecting
  // means that it has not answered yet and may still do so.
  virtual TSoundState AwaitAnswer(std::chrono::milliseconds Limit) = 0;
  // Hands the tone to the worker and returns at once; it plays after the ones before it. Nothing
  // plays while the output is not ready.
  virtual void Play(const TTone& Tone) = 0;
};

// The system's output; its worker starts connecting at once. Its end waits a short while for the
// tone playing, never for a service that does not answer.
std::unique_ptr<TSoundOutput> OpenSystemSound();

// The program's output, the system's opened at the first use unless one was set before.
TSoundOutput& ProgramSound();
// Output: the one ProgramSound gives from now on (a test's stand-in).
void SetProgramSound(std::unique_ptr<TSoundOutput> Output);
