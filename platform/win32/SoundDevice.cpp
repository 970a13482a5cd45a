#include "platform/SoundDevice.h"

// Windows has no sound output yet: the sound items say "(no sound)" there.
std::unique_ptr<TSoundDevice> ConnectSoundDevice() {
  return nullptr;
}
