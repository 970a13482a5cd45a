#pragma once
// The one system call behind the speech output (platform/SpeechOutput.h): a connection to the
// desktop's speech service, which speaks through the system's sound on its own. Used by the
// output's worker thread only; every call may wait on the service.
#include <memory>
#include <string>

class TSpeechDevice {
public:
  virtual ~TSpeechDevice() = default;
  // Hands the text (UTF-8) to the service and returns once it has taken it, before or while it is
  // spoken; what this connection was still saying is cut off first, so the newest text is heard
  // at once. False when the service went away.
  virtual bool Say(const std::string& Text) = 0;
};

// nullptr when there is no speech service or it refuses the connection.
std::unique_ptr<TSpeechDevice> ConnectSpeechDevice();
