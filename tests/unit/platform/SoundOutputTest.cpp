// The system's sound output where there is no service to answer: none at the address, or one that
// takes the connection and never answers. Either is reported as unavailable, and neither a tone
// nor the output's end waits on it.
#include "platform/SoundOutput.h"

#include "tests/support/SavedEnvironment.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

using namespace std::chrono_literals;

// A listening socket that nobody serves: the connection is taken, no answer ever comes.
class TSilentServer {
public:
  explicit TSilentServer(const std::filesystem::path& Path) : Fd(socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    std::strncpy(Address.sun_path, Path.c_str(), sizeof(Address.sun_path) - 1);
    EXPECT_EQ(bind(Fd, reinterpret_cast<const sockaddr*>(&Address), sizeof(Address)), 0);
    EXPECT_EQ(listen(Fd, 4), 0);
  }
  ~TSilentServer() { close(Fd); }
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;

private:
  int Fd;
};

class SystemSound : public testing::Test {
protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("varnetto-sound-" + std::to_string(getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  // The one address the output may try: no other server, no starting one of its own.
  void ServerAt(const std::filesystem::path& Socket) {
    setenv("PULSE_SERVER", ("unix:" + Socket.string()).c_str(), 1);
  }

  TSavedEnvironment Saved{{"PULSE_SERVER"}};
  std::filesystem::path Folder;
};

TEST_F(SystemSound, NoServiceAtTheAddressIsUnavailableAndPlaysNothing) {
  ServerAt(Folder / "none");
  const std::unique_ptr<TSoundOutput> Sound = OpenSystemSound();
  EXPECT_EQ(Sound->AwaitAnswer(10s), TSoundState::Unavailable);
  EXPECT_EQ(Sound->State(), TSoundState::Unavailable);
  Sound->Play({.Frequency = 880, .Length = 80ms});
  EXPECT_EQ(Sound->State(), TSoundState::Unavailable);
}

// The answer's limit passes on the system's clock: what is checked is that the output gives up
// on its own, without the worker's wait ending.
TEST_F(SystemSound, AServiceThatNeverAnswersIsUnavailableOnceItsTimeIsUp) {
  const TSilentServer Server(Folder / "silent");
  ServerAt(Folder / "silent");
  const std::unique_ptr<TSoundOutput> Sound = OpenSystemSound();
  EXPECT_EQ(Sound->AwaitAnswer(0ms), TSoundState::Connecting);
  Sound->Play({.Frequency = 880, .Length = 80ms});
  EXPECT_EQ(Sound->AwaitAnswer(10s), TSoundState::Unavailable);
  EXPECT_EQ(Sound->State(), TSoundState::Unavailable);
}

} // namespace
