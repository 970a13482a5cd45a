#include "platform/SoundDevice.h"

#include "platform/Tone.h"

#include <pulse/error.h>
#include <pulse/simple.h>

namespace {

// A short target buffer so that a tone starts within some 20 ms of its write rather than after
// the service's default of two seconds; the rest of the stream's buffer is the service's choice.
constexpr std::uint32_t TargetBytes = ToneSampleRate / 50 * sizeof(std::int16_t);

class TPulseDevice final : public TSoundDevice {
public:
  explicit TPulseDevice(pa_simple* Stream) : Stream(Stream) {}
  ~TPulseDevice() override { pa_simple_free(Stream); }
  TPulseDevice(const TPulseDevice&) = delete;
  TPulseDevice& operator=(const TPulseDevice&) = delete;

  // The drain plays the tone's last part, shorter than the target, instead of holding it back
  // until the next tone fills the buffer.
  bool Play(const std::vector<std::int16_t>& Samples) override {
    int Error = 0;
    return pa_simple_write(Stream, Samples.data(), Samples.size() * sizeof(std::int16_t), &Error) ==
               0 &&
           pa_simple_drain(Stream, &Error) == 0;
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
  pa_simple* Stream = pa_simple_new(nullptr, "Varnetto", PA_STREAM_PLAYBACK, nullptr,
                                    "Reading tones", &SampleFormat, nullptr, &Buffer, &Error);
  if (!Stream)
    return nullptr;
  return std::make_unique<TPulseDevice>(Stream);
}
