#pragma once
// The one system call behind the sound output (platform/SoundOutput.h): a connection to the
// service as a playback stream of 16-bit mono samples at ToneSampleRate. Used by the output's
// worker thread only; both calls may wait on the service.
#include <cstdint>
#include <memory>
#include <vector>

class TSoundDevice {
public:
  virtual ~TSoundDevice() = default;
  // Plays the samples to their end; false when the service went away.
  virtual bool Play(const std::vector<std::int16_t>& Samples) = 0;
};

// nullptr when there is no service or it refuses the stream.
std::unique_ptr<TSoundDevice> ConnectSoundDevice();
