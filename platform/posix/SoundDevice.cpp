#include "platform/SoundDevice.h"

#include "platform/SteadyClock.h"
#include "platform/Tone.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/operation.h>
#include <pulse/stream.h>
#include <pulse/thread-mainloop.h>

#include <algorithm>
#include <cstddef>

namespace {

// A short target buffer so that a block is heard some 20 ms after its write rather than after the
// service's default of two seconds; the rest of the stream's buffer is the service's choice.
constexpr std::uint32_t TargetBytes = ToneSampleRate / 50 * sizeof(std::int16_t);
// The service asks for more a block at a time (the sound output writes 10 ms blocks), not in
// the small pieces it would choose, which would wake both threads several times a block.
constexpr std::uint32_t RequestBytes = ToneSampleRate / 100 * sizeof(std::int16_t);
// A stream that plays on is timed afresh this often and between those by the library's
// interpolation, which follows the service's clock; a stream that starts again at once.
constexpr std::chrono::milliseconds TimingAge{100};

// Every callback only wakes the thread waiting in the calls below, which looks again.
void WakeContext(pa_context*, void* Loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(Loop), 0);
}
void WakeStream(pa_stream*, void* Loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(Loop), 0);
}
void WakeRequest(pa_stream*, std::size_t, void* Loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(Loop), 0);
}
void WakeDone(pa_stream*, int, void* Loop) {
  pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(Loop), 0);
}

// The loop's lock for the calls of one member; the loop's thread runs the callbacks meanwhile
// only while a member waits.
class TLoopLock {
public:
  explicit TLoopLock(pa_threaded_mainloop* Loop) : Loop(Loop) { pa_threaded_mainloop_lock(Loop); }
  ~TLoopLock() { pa_threaded_mainloop_unlock(Loop); }
  TLoopLock(const TLoopLock&) = delete;
  TLoopLock& operator=(const TLoopLock&) = delete;

private:
  pa_threaded_mainloop* Loop;
};

// A playback stream driven through PulseAudio's asynchronous API (which PipeWire's service answers
// too) on a loop thread of its own. The simple API would do for the writes, but its latency report
// rests on timing updates that come ever more rarely: for a stream started again after a pause it
// stays at what it was before the start for up to a second or more, and a beep placed by it would
// be heard late by the stream's whole buffer. Here the stream's timing is asked of the service
// when it starts and every tenth of a second after.
class TPulseDevice final : public TSoundDevice {
public:
  TPulseDevice() : Loop(pa_threaded_mainloop_new()) {}
  ~TPulseDevice() override {
    if (!Loop)
      return;
    pa_threaded_mainloop_stop(Loop);
    if (Stream) {
      pa_stream_disconnect(Stream);
      pa_stream_unref(Stream);
    }
    if (Context) {
      pa_context_disconnect(Context);
      pa_context_unref(Context);
    }
    pa_threaded_mainloop_free(Loop);
  }
  TPulseDevice(const TPulseDevice&) = delete;
  TPulseDevice& operator=(const TPulseDevice&) = delete;

  // The service's default address (PULSE_SERVER, else the user's), as every client of it.
  bool Connect() {
    if (!Loop || pa_threaded_mainloop_start(Loop) < 0)
      return false;
    const TLoopLock Lock(Loop);
    Context = pa_context_new(pa_threaded_mainloop_get_api(Loop), "Varnetto");
    if (!Context)
      return false;
    pa_context_set_state_callback(Context, WakeContext, Loop);
    if (pa_context_connect(Context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0)
      return false;
    if (!AwaitReady([&] { return pa_context_get_state(Context); }, PA_CONTEXT_READY,
                    [](pa_context_state_t State) { return PA_CONTEXT_IS_GOOD(State); }))
      return false;
    const pa_sample_spec SampleFormat{
        .format = PA_SAMPLE_S16LE, .rate = ToneSampleRate, .channels = 1};
    Stream = pa_stream_new(Context, "Reading tones and second beeps", &SampleFormat, nullptr);
    if (!Stream)
      return false;
    pa_stream_set_state_callback(Stream, WakeStream, Loop);
    pa_stream_set_write_callback(Stream, WakeRequest, Loop);
    const pa_buffer_attr Buffer{.maxlength = static_cast<std::uint32_t>(-1),
                                .tlength = TargetBytes,
                                .prebuf = static_cast<std::uint32_t>(-1),
                                .minreq = RequestBytes,
                                .fragsize = static_cast<std::uint32_t>(-1)};
    const auto Flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(Stream, nullptr, &Buffer, Flags, nullptr, nullptr) < 0)
      return false;
    return AwaitReady([&] { return pa_stream_get_state(Stream); }, PA_STREAM_READY,
                      [](pa_stream_state_t State) { return PA_STREAM_IS_GOOD(State); });
  }

  bool Write(std::span<const std::int16_t> Samples) override {
    const TLoopLock Lock(Loop);
    std::span<const std::byte> Rest = std::as_bytes(Samples);
    while (!Rest.empty()) {
      std::size_t Room = 0;
      while (Alive() && (Room = pa_stream_writable_size(Stream)) == 0)
        pa_threaded_mainloop_wait(Loop);
      if (!Alive() || Room == static_cast<std::size_t>(-1))
        return false;
      // Whole samples only.
      const std::size_t Taken =
          std::min(Room, Rest.size()) / sizeof(std::int16_t) * sizeof(std::int16_t);
      if (Taken == 0 ||
          pa_stream_write(Stream, Rest.data(), Taken, nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return false;
      Rest = Rest.subspan(Taken);
    }
    return true;
  }

  bool Drain() override {
    const TLoopLock Lock(Loop);
    Timed.reset();
    return Await(pa_stream_drain(Stream, WakeDone, Loop));
  }

  // What the stream holds ahead of the next sample written and the sink's delay after that, from
  // the stream's timing as the service last gave it, moved on by the time since it answered.
  std::optional<std::chrono::microseconds> Latency() override {
    const TLoopLock Lock(Loop);
    if (!Timed || SteadyNow() - *Timed >= TimingAge) {
      if (!Await(pa_stream_update_timing_info(Stream, WakeDone, Loop)))
        return std::nullopt;
      Timed = SteadyNow();
    }
    pa_usec_t Us = 0;
    int Negative = 0;
    if (pa_stream_get_latency(Stream, &Us, &Negative) < 0)
      return std::nullopt;
    return std::chrono::microseconds(Negative ? 0 : Us);
  }

  bool Connected() override {
    const TLoopLock Lock(Loop);
    return Alive();
  }

private:
  bool Alive() const {
    return pa_context_get_state(Context) == PA_CONTEXT_READY &&
           pa_stream_get_state(Stream) == PA_STREAM_READY;
  }

  // Waits, the loop's lock held, until the context or stream is ready; false once it has failed.
  template <class TRead, class TState, class TGood>
  bool AwaitReady(TRead Read, TState Ready, TGood Good) {
    for (TState State = Read(); State != Ready; State = Read()) {
      if (!Good(State))
        return false;
      pa_threaded_mainloop_wait(Loop);
    }
    return true;
  }

  // Waits, the loop's lock held, until the operation has ended; false when it failed or the
  // stream went away first.
  bool Await(pa_operation* Operation) {
    if (!Operation)
      return false;
    while (Alive() && pa_operation_get_state(Operation) == PA_OPERATION_RUNNING)
      pa_threaded_mainloop_wait(Loop);
    const bool Done = pa_operation_get_state(Operation) == PA_OPERATION_DONE;
    pa_operation_unref(Operation);
    return Done && Alive();
  }

  pa_threaded_mainloop* Loop;
  pa_context* Context = nullptr;
  pa_stream* Stream = nullptr;
  std::optional<TSteadyClock::TTime> Timed; // the last timing asked for; none after a drain
};

} // namespace

std::unique_ptr<TSoundDevice> ConnectSoundDevice() {
  auto Device = std::make_unique<TPulseDevice>();
  if (!Device->Connect())
    return nullptr;
  return Device;
}
