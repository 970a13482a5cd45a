#pragma once
// The one system call behind the sound output (platform/SoundOutput.h): a playback stream of the
// desktop's sound service, 16-bit mono samples at ToneSampleRate, written block by block. Used by
// the output's worker thread only; every call may wait on the service.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class TSoundDevice {
public:
  virtual ~TSoundDevice() = default;
  // Appends the samples to the stream, waiting while the service's buffer is full, so that a
  // writer of block after block is paced by the playback itself. False when the service went
  // away.
  virtual bool Write(std::span<const std::int16_t> Samples) = 0;
  // Waits until what was written has been played out, so that a last block shorter than the
  // service's buffer is heard without more behind it. False when the service went away.
  virtual bool Drain() = 0;
  // The service's own report, now, of how long the next sample written will take to be heard:
  // what the stream holds ahead of it and the output's delay after that. None when the service
  // cannot tell.
  virtual std::optional<std::chrono::microseconds> Latency() = 0;
  // Whether the service still holds the stream; asked while nothing plays, so that a service
  // gone in the quiet is noticed before the next tone is lost to it.
  virtual bool Connected() = 0;
};

// nullptr when there is no service or it refuses the stream.
std::unique_ptr<TSoundDevice> ConnectSoundDevice();
