#include "platform/SoundDevice.h"

#include "platform/Tone.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

// A short target buffer so that a block is heard some 20 ms after its write rather than after the
// service's default of two seconds; the rest of the stream's buffer is the service's choice.
constexpr std::uint32_t TargetBytes = ToneSampleRate / 50 * sizeof(std::int16_t);

class TPulseDevice final : public TSoundDevice {
public:
  explicit TPulseDevice(pa_simple* Stream) : Stream(Stream) {}
  ~TPulseDevice() override { pa_simple_free(Stream); }
  TPulseDevice(const TPulseDevice&) = delete;
  TPulseDevice& operator=(const TPulseDevice&) = delete;

  bool Write(std::span<const std::int16_t> Samples) override {
    int Error = 0;
    return pa_simple_write(Stream, Samples.data(), Samples.size_bytes(), &Error) == 0;
  }

  bool Drain() override {
    int Error = 0;
    return pa_simple_drain(Stream, &Error) == 0;
  }

  // The simple API's stream interpolates the service's timing between its updates: the report is
  // what the stream holds beyond the sample being played plus the sink's own delay.
  std::optional<std::chrono::microseconds> Latency() override {
    int Error = 0;
    const pa_usec_t Us = pa_simple_get_latency(Stream, &Error);
    if (Us == static_cast<pa_usec_t>(-1))
      return std::nullopt;
    return std::chrono::microseconds(Us);
  }

private:
  pa_simple* Stream;
};

} // namespace

std::unique_ptr<TSoundDevice> ConnectSoundDevice() {
  const pa_sample_spec SampleFormat{
      .format = PA_SAMPLE_S16LE, .rate = ToneSampleRate, .channels = 1};
  const pa_buffer_attr Buffer{.maxlength = static_cast<std::uint32_t>(-1),
                              .tlength = TargetBytes,
                              .prebuf = static_cast<std::uint32_t>(-1),
                              .minreq = static_cast<std::uint32_t>(-1),
                              .fragsize = static_cast<std::uint32_t>(-1)};
  int Error = 0;
  pa_simple* Stream =
      pa_simple_new(nullptr, "Varnetto", PA_STREAM_PLAYBACK, nullptr,
                    "Reading tones and second beeps", &SampleFormat, nullptr, &Buffer, &Error);
  if (!Stream)
    return nullptr;
  return std::make_unique<TPulseDevice>(Stream);
}
