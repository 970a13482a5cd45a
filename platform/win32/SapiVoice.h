#pragma once
// The one request the speech output makes of the system's speech engine (SAPI's voice), behind a
// seam of its own so that a test sees what the engine is handed, where no engine speaks.
#include "platform/SpeechDevice.h"

#include <windows.h>

#include <memory>

class TSapiVoice {
public:
  virtual ~TSapiVoice() = default;
  // ISpVoice::Speak without the stream number.
  virtual HRESULT Speak(const wchar_t* Text, DWORD Flags) = 0;
};

// The speech device over Voice: nullptr when the voice refuses to purge what it says (the
// request that speaks nothing), as one with no engine behind it does.
std::unique_ptr<TSpeechDevice> SapiSpeechDevice(std::unique_ptr<TSapiVoice> Voice);
