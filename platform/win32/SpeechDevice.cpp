// The system's speech engine through SAPI's voice object, on the speech output's worker thread,
// which alone initialises COM for it. The voice speaks asynchronously, on its own way to the
// default output device, so the sound output's stream keeps its seconds meanwhile.
#include "platform/SpeechDevice.h"

#include "platform/win32/ComOnThisThread.h"
#include "platform/win32/SapiVoice.h"
#include "platform/win32/WideText.h"

#include <sapi.h>
#include <wrl/client.h>

namespace {

// Handed over and returned at once; what this voice still says is cut off first, and the text is
// read as it is, never as markup, whatever it holds.
constexpr DWORD SayFlags = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;

class TSapiDevice final : public TSpeechDevice {
public:
  explicit TSapiDevice(std::unique_ptr<TSapiVoice> Voice) : Voice(std::move(Voice)) {}

  bool Say(const std::string& Text) override {
    return SUCCEEDED(Voice->Speak(Widen(Text).c_str(), SayFlags));
  }

private:
  std::unique_ptr<TSapiVoice> Voice;
};

class TSystemVoice final : public TSapiVoice {
public:
  // False when there is no voice object to be had.
  bool Open() {
    return Com.Ready && SUCCEEDED(CoCreateInstance(__uuidof(SpVoice), nullptr, CLSCTX_ALL,
                                                   IID_PPV_ARGS(&Voice)));
  }
  TSystemVoice() = default;
  ~TSystemVoice() override = default;
  TSystemVoice(const TSystemVoice&) = delete;
  TSystemVoice& operator=(const TSystemVoice&) = delete;

  HRESULT Speak(const wchar_t* Text, DWORD Flags) override {
    return Voice->Speak(Text, Flags, nullptr);
  }

private:
  TComOnThisThread Com; // first made, last gone: the voice is released before it
  Microsoft::WRL::ComPtr<ISpVoice> Voice;
};

} // namespace

std::unique_ptr<TSpeechDevice> SapiSpeechDevice(std::unique_ptr<TSapiVoice> Voice) {
  if (FAILED(Voice->Speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK)))
    return nullptr;
  return std::make_unique<TSapiDevice>(std::move(Voice));
}

std::unique_ptr<TSpeechDevice> ConnectSpeechDevice() {
  auto Voice = std::make_unique<TSystemVoice>();
  if (!Voice->Open())
    return nullptr;
  return SapiSpeechDevice(std::move(Voice));
}
