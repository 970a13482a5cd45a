#include "platform/WriteLock.h"

#include "platform/SteadyClock.h"
#include "platform/posix/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// FNV-1a: the same name for the same path in every build of the program.
std::uint64_t PathHash(const std::string& Path) {
  std::uint64_t Hash = 14695981039346656037ull;
  for (const char C : Path)
    Hash = (Hash ^ static_cast<unsigned char>(C)) * 1099511628211ull;
  return Hash;
}

// Opens the lock file without following a link and only when it is this user's own regular
// file, so that a shared /tmp cannot hand us someone else's.
int OpenLockFile(const std::string& LockPath) {
  const int Fd = open(LockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (Fd < 0)
    return -1;
  if (!IsOwnRegularFile(Fd)) {
    close(Fd);
    return -1;
  }
  return Fd;
}

} // namespace

std::string TWriteLock::LockFilePath(const std::string& Path) {
  const char* Runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string Folder = Runtime && Runtime[0] == '/' ? Runtime : "/tmp";
  char Name[64];
  std::snprintf(Name, sizeof Name, "/varnetto-%u-%016llx.lock", unsigned(geteuid()),
                static_cast<unsigned long long>(PathHash(Path)));
  return Folder + Name;
}

TWriteLock::TWriteLock(const std::string& Path) {
  const int Fd = OpenLockFile(LockFilePath(Path));
  if (Fd < 0)
    return;
  const auto Deadline = SteadyNow() + Wait;
  while (flock(Fd, LOCK_EX | LOCK_NB) != 0) {
    if ((errno != EWOULDBLOCK && errno != EINTR) || SteadyNow() >= Deadline) {
      close(Fd);
      return;
    }
    SleepFor(Poll);
  }
  FFd = Fd;
}

TWriteLock::~TWriteLock() {
  if (FFd >= 0)
    close(FFd);
}
