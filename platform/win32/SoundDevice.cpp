// The shared mode of the system's audio engine (WASAPI) on the default output device, paced by
// the engine's buffer events. The engine takes its own mix format only, so the stream is
// converted to it here (platform/MixFormat.h). COM is initialised on the thread that connects,
// the sound output's worker, and ends with the device there.
#include "platform/SoundDevice.h"

#include "platform/MixFormat.h"
#include "platform/win32/ComOnThisThread.h"

#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

using Microsoft::WRL::ComPtr;

// Durations of the engine, in its units of 100 ns.
constexpr REFERENCE_TIME UnitsPerSecond = 10'000'000;
// The stream's buffer: a block is heard some 40 ms after its write.
constexpr REFERENCE_TIME BufferLength = UnitsPerSecond / 25;
// The engine asks for more every few milliseconds; one silent this long has gone away.
constexpr DWORD EngineAnswerMs = 2000;

// The engine's sample formats by the tags of their WAVEFORMATEX or, in WAVEFORMATEXTENSIBLE,
// their subformat GUIDs, which hold the tag in the first field of one common GUID.
std::optional<TMixFormat::TEncoding> EncodingOf(WORD Tag, WORD ContainerBits) {
  if (Tag == WAVE_FORMAT_IEEE_FLOAT && ContainerBits == 32)
    return TMixFormat::TEncoding::Float32;
  if (Tag == WAVE_FORMAT_PCM && ContainerBits == 16)
    return TMixFormat::TEncoding::Int16;
  if (Tag == WAVE_FORMAT_PCM && ContainerBits == 32)
    return TMixFormat::TEncoding::Int32;
  return std::nullopt;
}

bool IsWaveFormatGuid(const GUID& Guid) {
  // {xxxxxxxx-0000-0010-8000-00AA00389B71}
  constexpr unsigned char Tail[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  return Guid.Data1 <= 0xFFFF && Guid.Data2 == 0x0000 && Guid.Data3 == 0x0010 &&
         std::memcmp(Guid.Data4, Tail, sizeof Tail) == 0;
}

// The engine's mix format as TMixConverter writes it; nothing for one it cannot write.
std::optional<TMixFormat> MixFormatOf(const WAVEFORMATEX& Wave) {
  WORD Tag = Wave.wFormatTag;
  if (Tag == WAVE_FORMAT_EXTENSIBLE) {
    if (Wave.cbSize < sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX))
      return std::nullopt;
    const GUID& SubFormat = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(Wave).SubFormat;
    if (!IsWaveFormatGuid(SubFormat))
      return std::nullopt;
    Tag = static_cast<WORD>(SubFormat.Data1);
  }
  const std::optional<TMixFormat::TEncoding> Encoding = EncodingOf(Tag, Wave.wBitsPerSample);
  if (!Encoding || Wave.nChannels == 0 || Wave.nSamplesPerSec == 0)
    return std::nullopt;
  const TMixFormat Format{.Rate = static_cast<int>(Wave.nSamplesPerSec),
                          .Channels = Wave.nChannels,
                          .Encoding = *Encoding};
  if (Format.FrameBytes() != Wave.nBlockAlign)
    return std::nullopt;
  return Format;
}

// The performance counter now, in the engine's units, as its clock stamps its positions.
std::uint64_t CounterNow() {
  LARGE_INTEGER Counter;
  LARGE_INTEGER Frequency;
  QueryPerformanceCounter(&Counter);
  QueryPerformanceFrequency(&Frequency);
  const auto Ticks = static_cast<std::uint64_t>(Counter.QuadPart);
  const auto PerSecond = static_cast<std::uint64_t>(Frequency.QuadPart);
  // In two parts, so that a long uptime does not overflow.
  return Ticks / PerSecond * UnitsPerSecond + Ticks % PerSecond * UnitsPerSecond / PerSecond;
}

class TWasapiDevice final : public TSoundDevice {
public:
  TWasapiDevice() = default;
  // The stream goes before the event it signals.
  ~TWasapiDevice() override {
    Clock.Reset();
    Render.Reset();
    Client.Reset();
    if (BufferEvent)
      CloseHandle(BufferEvent);
  }
  TWasapiDevice(const TWasapiDevice&) = delete;
  TWasapiDevice& operator=(const TWasapiDevice&) = delete;

  // The default output device's stream in the engine's mix format; false when there is no
  // device or the engine refuses.
  bool Open() {
    ComPtr<IMMDeviceEnumerator> Devices;
    ComPtr<IMMDevice> Device;
    if (!Com.Ready ||
        FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                                IID_PPV_ARGS(&Devices))) ||
        FAILED(Devices->GetDefaultAudioEndpoint(eRender, eConsole, &Device)) ||
        FAILED(Device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                                reinterpret_cast<void**>(Client.GetAddressOf()))))
      return false;
    WAVEFORMATEX* Mix = nullptr;
    if (FAILED(Client->GetMixFormat(&Mix)))
      return false;
    const std::optional<TMixFormat> MixFormat = MixFormatOf(*Mix);
    const bool Initialised =
        MixFormat &&
        SUCCEEDED(Client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_EVENTCALLBACK,
                                     BufferLength, 0, Mix, nullptr));
    CoTaskMemFree(Mix);
    if (!Initialised)
      return false;
    Converter.emplace(*MixFormat);
    BufferEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!BufferEvent || FAILED(Client->SetEventHandle(BufferEvent)) ||
        FAILED(Client->GetBufferSize(&BufferFrames)) ||
        FAILED(Client->GetStreamLatency(&StreamLatency)) ||
        FAILED(Client->GetService(IID_PPV_ARGS(&Render))) ||
        FAILED(Client->GetService(IID_PPV_ARGS(&Clock))) ||
        FAILED(Clock->GetFrequency(&ClockFrequency)) || ClockFrequency == 0)
      return false;
    return true;
  }

  // A device taken away or an engine restarted fails every call on the stream.
  bool Connected() override {
    UINT32 Padding = 0;
    return SUCCEEDED(Client->GetCurrentPadding(&Padding));
  }

  bool Write(std::span<const std::int16_t> Samples) override {
    return Put(Converter->Convert(Samples));
  }

  // Silence for as long as the stream holds follows the last block: the stream stops once the
  // engine has taken all of it, and what it still holds then is silence, so the last block is
  // heard to its end. Stopped, the stream keeps neither the device nor this thread busy.
  bool Drain() override {
    if (!Started)
      return true;
    const REFERENCE_TIME Tail = StreamLatency + BufferLength;
    const auto TailFrames =
        static_cast<std::size_t>(Tail * Converter->Format().Rate / UnitsPerSecond);
    if (!Put(std::vector<std::byte>(TailFrames * Converter->Format().FrameBytes())))
      return false;
    for (;;) {
      UINT32 Padding = 0;
      if (FAILED(Client->GetCurrentPadding(&Padding)))
        return false;
      if (Padding == 0)
        break;
      if (!AwaitEngine())
        return false;
    }
    Started = false;
    Written = 0;
    Converter->Restart();
    return SUCCEEDED(Client->Stop()) && SUCCEEDED(Client->Reset());
  }

  // While the stream runs: all that was written less what the device has played, as the engine's
  // clock gives it with the instant it read it, carried on to now. Stopped, the stream would
  // start with the next write: what it holds and the engine's own estimate of the way out.
  std::optional<std::chrono::microseconds> Latency() override {
    const double Rate = Converter->Format().Rate;
    if (!Started) {
      UINT32 Padding = 0;
      if (FAILED(Client->GetCurrentPadding(&Padding)))
        return std::nullopt;
      return std::chrono::microseconds(
          static_cast<std::int64_t>(Padding / Rate * 1e6 + StreamLatency / 10.0));
    }
    UINT64 Position = 0;
    UINT64 PositionCounter = 0;
    if (FAILED(Clock->GetPosition(&Position, &PositionCounter)))
      return std::nullopt;
    const auto SinceRead =
        static_cast<double>(static_cast<std::int64_t>(CounterNow() - PositionCounter));
    const double Played = static_cast<double>(Position) / static_cast<double>(ClockFrequency) +
                          std::max(0.0, SinceRead) / UnitsPerSecond;
    const double Ahead = static_cast<double>(Written) / Rate - Played;
    return std::chrono::microseconds(static_cast<std::int64_t>(std::max(0.0, Ahead) * 1e6));
  }

private:
  // Waits for the engine to ask for more; false when it has gone away.
  bool AwaitEngine() { return WaitForSingleObject(BufferEvent, EngineAnswerMs) == WAIT_OBJECT_0; }

  // The frames into the stream's buffer, waiting while it is full; the stream starts with its
  // first frames.
  bool Put(const std::vector<std::byte>& Frames) {
    const std::size_t FrameBytes = Converter->Format().FrameBytes();
    const std::size_t Total = Frames.size() / FrameBytes;
    std::size_t Done = 0;
    while (Done < Total) {
      UINT32 Padding = 0;
      if (FAILED(Client->GetCurrentPadding(&Padding)))
        return false;
      const auto Room =
          static_cast<UINT32>(std::min<std::size_t>(BufferFrames - Padding, Total - Done));
      if (Room == 0) {
        if (!AwaitEngine())
          return false;
        continue;
      }
      BYTE* Buffer = nullptr;
      if (FAILED(Render->GetBuffer(Room, &Buffer)))
        return false;
      std::memcpy(Buffer, Frames.data() + Done * FrameBytes, Room * FrameBytes);
      if (FAILED(Render->ReleaseBuffer(Room, 0)))
        return false;
      Done += Room;
      Written += Room;
      if (!Started && FAILED(Client->Start()))
        return false;
      Started = true;
    }
    return true;
  }

  TComOnThisThread Com; // first made, last gone: the engine's objects are released before it
  ComPtr<IAudioClient> Client;
  ComPtr<IAudioRenderClient> Render;
  ComPtr<IAudioClock> Clock;
  HANDLE BufferEvent = nullptr;
  std::optional<TMixConverter> Converter;
  UINT32 BufferFrames = 0;
  REFERENCE_TIME StreamLatency = 0;
  UINT64 ClockFrequency = 0;
  std::uint64_t Written = 0; // frames since the stream started
  bool Started = false;
};

} // namespace

std::unique_ptr<TSoundDevice> ConnectSoundDevice() {
  auto Device = std::make_unique<TWasapiDevice>();
  if (!Device->Open())
    return nullptr;
  return Device;
}
