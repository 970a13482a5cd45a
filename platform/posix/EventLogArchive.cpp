#include "platform/EventLogArchive.h"

#include "platform/posix/FileIo.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// More logs moved aside within one second than anyone clears by hand: something else is wrong.
constexpr int MaxArchivesPerStamp = 1000;

// The name of the moved file: the stamp (and the count) go before the extension.
std::string ArchiveName(const std::string& Path, const std::string& Stamp, int Count) {
  const std::size_t Slash = Path.rfind('/');
  const std::size_t Dot = Path.rfind('.');
  const bool HasExtension =
      Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash + 1);
  const std::string Stem = HasExtension ? Path.substr(0, Dot) : Path;
  const std::string Extension = HasExtension ? Path.substr(Dot) : std::string();
  const std::string Suffix = Count > 1 ? "-" + std::to_string(Count) : std::string();
  return Stem + "-" + Stamp + Suffix + Extension;
}

// A rename that never replaces a file; where the file system cannot promise that, a hard link
// and an unlink do the same.
int MoveWithoutReplacing(const std::string& From, const std::string& To) {
  if (renameat2(AT_FDCWD, From.c_str(), AT_FDCWD, To.c_str(), RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS)
    return errno;
  if (link(From.c_str(), To.c_str()) != 0)
    return errno;
  if (unlink(From.c_str()) != 0) {
    const int Error = errno;
    unlink(To.c_str());
    return Error;
  }
  return 0;
}

} // namespace

TArchiveResult ArchiveFile(const std::string& Path, const std::string& Stamp) {
  TArchiveResult Result;
  for (int Count = 1; Count <= MaxArchivesPerStamp; ++Count) {
    const std::string Target = ArchiveName(Path, Stamp, Count);
    const int Error = MoveWithoutReplacing(Path, Target);
    if (Error == 0) {
      Result.ArchivedPath = Target;
      return Result;
    }
    if (Error == ENOENT) {
      struct stat Info {};
      if (stat(Path.c_str(), &Info) != 0 && errno == ENOENT)
        return Result; // no log to move aside
      Result.Error = ErrorText(Error);
      return Result;
    }
    if (Error != EEXIST) {
      Result.Error = ErrorText(Error);
      return Result;
    }
  }
  Result.Error = ErrorText(EEXIST);
  return Result;
}
