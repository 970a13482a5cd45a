#pragma once
// Short tones and second beeps through the desktop's sound service (PulseAudio's or PipeWire's on
// Linux, the shared mode of the system's audio engine on Windows), played by a worker thread of
// the output's own: nothing here waits on the service from the caller's thread. No service, or
// one that has not answered within two seconds, is reported as unavailable and plays nothing; the
// worker asks again every two seconds (by the steady clock) and the output is ready again once a
// service answers, a new one started after the last went away too.
#include "platform/ServiceLink.h"
#include "platform/SoundMix.h"
#include "platform/Tone.h"

#include <chrono>
#include <functional>
#include <memory>

class TSoundDevice;

class TSoundOutput {
public:
  virtual ~TSoundOutput() = default;
  // As the worker last knew it; never waits.
  virtual TSoundState State() const = 0;
  // Waits at most Limit for the service's first answer and returns the state then: Connecting
  // means that it has not answered yet and may still do so.
  virtual TSoundState AwaitAnswer(std::chrono::milliseconds Limit) = 0;
  // Hands the tone to the worker and returns at once; it starts within one block of the stream
  // (platform/SoundMix.h) and sounds over whatever else plays. Nothing plays while the output is
  // not ready.
  virtual void Play(const TTone& Tone) = 0;
  // The second beeps on or off (off at first), at once. While they are on the stream runs without
  // a break, each block placed by the service's latency report just before it is written.
  virtual void SetBeeps(bool On) = 0;
};

// The system's output; its worker starts connecting at once. Its end waits a short while for the
// block playing, never for a service that does not answer.
std::unique_ptr<TSoundOutput> OpenSystemSound();

// The same output over another device and wall clock (a test's): Connect is called on the worker
// at first and again after each failure, Clock for every block.
using TSoundConnect = std::function<std::unique_ptr<TSoundDevice>()>;
using TWallClock = std::function<TUtcTime()>;
std::unique_ptr<TSoundOutput> OpenSoundOutput(TSoundConnect Connect, TWallClock Clock);

// The program's output, the system's opened at the first use unless one was set before.
TSoundOutput& ProgramSound();
// Output: the one ProgramSound gives from now on (a test's stand-in).
void SetProgramSound(std::unique_ptr<TSoundOutput> Output);
