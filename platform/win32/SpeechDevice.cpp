#include "platform/SpeechDevice.h"

// Windows has no speech output yet: "Spoken Results" says "(no speech)" there.
std::unique_ptr<TSpeechDevice> ConnectSpeechDevice() {
  return nullptr;
}
