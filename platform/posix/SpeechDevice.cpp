#include "platform/SpeechDevice.h"

#include <libspeechd.h>

#include <cstdlib>

namespace {

class TSpeechDispatcher final : public TSpeechDevice {
public:
  explicit TSpeechDispatcher(SPDConnection* Connection) : Connection(Connection) {}
  ~TSpeechDispatcher() override { spd_close(Connection); }
  TSpeechDispatcher(const TSpeechDispatcher&) = delete;
  TSpeechDispatcher& operator=(const TSpeechDispatcher&) = delete;

  // A message is spoken whole unless something more urgent comes; the cancel is of this
  // connection's own messages only, never another program's.
  bool Say(const std::string& Text) override {
    if (spd_cancel(Connection) != 0)
      return false;
    return spd_say(Connection, SPD_MESSAGE, Text.c_str()) >= 0;
  }

private:
  SPDConnection* Connection;
};

} // namespace

// The service's own address (SPEECHD_ADDRESS, else the user's socket), started on demand as
// every client of it does: the service ends by itself once no client is left.
std::unique_ptr<TSpeechDevice> ConnectSpeechDevice() {
  char* Error = nullptr;
  SPDConnection* Connection =
      spd_open2("varnetto", "results", nullptr, SPD_MODE_SINGLE, nullptr, 1, &Error);
  std::free(Error);
  if (!Connection)
    return nullptr;
  return std::make_unique<TSpeechDispatcher>(Connection);
}
