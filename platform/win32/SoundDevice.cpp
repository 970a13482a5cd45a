// The shared mode of the system's audio engine (WASAPI) on the default output device, driven by
// the engine's buffer events. The engine takes its own mix format only, so every block is
// converted to it here (platform/MixFormat.h): the rates the engine mixes at (44.1, 48, 96 kHz)
// take a whole number of frames for each 10 ms block, so the blocks join without a seam. COM is
// initialised on the thread that connects, the sound output's worker, and ends with the device
// there.
#include "platform/SoundDevice.h"

#include "platform/MixFormat.h"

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
// The stream's buffer: a tone starts within some 40 ms of its write.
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

// The engine's mix format as MixFrames writes it; nothing for one it cannot write.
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

// COM on this thread for as long as it lives.
class TComOnThisThread {
public:
  TComOnThisThread() : Ready(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~TComOnThisThread() {
    if (Ready)
      CoUninitialize();
  }
  TComOnThisThread(const TComOnThisThread&) = delete;
  TComOnThisThread& operator=(const TComOnThisThread&) = delete;

  const bool Ready;
};

class TWasapiDevice final : public TSoundDevice {
public:
  TWasapiDevice() = default;
  // The stream goes before the event it signals.
  ~TWasapiDevice() override {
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
    Format = *MixFormat;
    BufferEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (!BufferEvent || FAILED(Client->SetEventHandle(BufferEvent)) ||
        FAILED(Client->GetBufferSize(&BufferFrames)) ||
        FAILED(Client->GetStreamLatency(&StreamLatency)) ||
        FAILED(Client->GetService(IID_PPV_ARGS(&Render))))
      return false;
    TailFrames =
        static_cast<std::size_t>((StreamLatency + BufferLength) * Format.Rate / UnitsPerSecond);
    return true;
  }

  // Waits for room in the stream's buffer whenever it is full; the stream starts once the buffer
  // was first filled, so that its first period is the samples'.
  bool Write(std::span<const std::int16_t> Samples) override {
    return WriteFrames(
        MixFrames(std::vector<std::int16_t>(Samples.begin(), Samples.end()), Format));
  }

  // Silence for as long as the stream holds, then until the engine has taken all of it: the
  // stream stops then, so what it still held was silence and the last samples are heard.
  bool Drain() override {
    if (!WriteFrames(std::vector<std::byte>(TailFrames * Format.FrameBytes())))
      return false;
    for (;;) {
      UINT32 Padding = 0;
      if (FAILED(Client->GetCurrentPadding(&Padding)))
        return false;
      if (Padding == 0)
        break;
      if (WaitForSingleObject(BufferEvent, EngineAnswerMs) != WAIT_OBJECT_0)
        return false;
    }
    Started = false;
    return SUCCEEDED(Client->Stop()) && SUCCEEDED(Client->Reset());
  }

  // What the stream holds ahead of the next frame written, and the engine's own delay after it.
  std::optional<std::chrono::microseconds> Latency() override {
    UINT32 Padding = 0;
    if (FAILED(Client->GetCurrentPadding(&Padding)))
      return std::nullopt;
    return std::chrono::microseconds(std::int64_t{Padding} * 1'000'000 / Format.Rate +
                                     StreamLatency / 10);
  }

private:
  bool WriteFrames(const std::vector<std::byte>& Frames) {
    const std::size_t FrameBytes = Format.FrameBytes();
    const std::size_t Total = Frames.size() / FrameBytes;
    std::size_t Written = 0;
    while (Written < Total) {
      UINT32 Padding = 0;
      if (FAILED(Client->GetCurrentPadding(&Padding)))
        return false;
      const auto Room =
          static_cast<UINT32>(std::min<std::size_t>(BufferFrames - Padding, Total - Written));
      if (Room > 0) {
        BYTE* Buffer = nullptr;
        if (FAILED(Render->GetBuffer(Room, &Buffer)))
          return false;
        std::memcpy(Buffer, Frames.data() + Written * FrameBytes, Room * FrameBytes);
        if (FAILED(Render->ReleaseBuffer(Room, 0)))
          return false;
        Written += Room;
      }
      if (!Started && FAILED(Client->Start()))
        return false;
      Started = true;
      if (Written < Total && WaitForSingleObject(BufferEvent, EngineAnswerMs) != WAIT_OBJECT_0)
        return false;
    }
    return true;
  }

  TComOnThisThread Com; // first made, last gone: the engine's objects are released before it
  ComPtr<IAudioClient> Client;
  ComPtr<IAudioRenderClient> Render;
  HANDLE BufferEvent = nullptr;
  TMixFormat Format;
  UINT32 BufferFrames = 0;
  REFERENCE_TIME StreamLatency = 0; // the engine's delay after the buffer
  std::size_t TailFrames = 0;
  bool Started = false;
};

} // namespace

std::unique_ptr<TSoundDevice> ConnectSoundDevice() {
  auto Device = std::make_unique<TWasapiDevice>();
  if (!Device->Open())
    return nullptr;
  return Device;
}
