#include "platform/ConfigFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace {

std::string UserHome() {
  if (const char* Home = std::getenv("HOME"); Home && Home[0] == '/')
    return Home;
  std::array<char, 4096> Buffer{};
  passwd Entry{};
  passwd* Found = nullptr;
  if (getpwuid_r(getuid(), &Entry, Buffer.data(), Buffer.size(), &Found) == 0 && Found &&
      Found->pw_dir && Found->pw_dir[0] == '/')
    return Found->pw_dir;
  return {};
}

} // namespace

std::string UserConfigFolder() {
  if (const char* ConfigHome = std::getenv("XDG_CONFIG_HOME"); ConfigHome && ConfigHome[0] == '/')
    return ConfigHome;
  const std::string Home = UserHome();
  return Home.empty() ? Home : Home + "/.config";
}
