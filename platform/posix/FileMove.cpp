#include "platform/FileMove.h"

#include "platform/posix/FileIo.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A rename that never replaces a file; where the file system cannot promise that, a hard link
// and an unlink do the same.
int RenameWithoutReplacing(const std::string& From, const std::string& To) {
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

// ENOENT is also what a missing folder gives: only a log that is not there is no log.
TMoveResult MoveWithoutReplacing(const std::string& From, const std::string& To) {
  const int Error = RenameWithoutReplacing(From, To);
  if (Error == 0)
    return {TMoveResult::Moved, {}};
  if (Error == EEXIST)
    return {TMoveResult::TargetTaken, ErrorText(Error)};
  if (Error == ENOENT) {
    struct stat Info {};
    if (stat(From.c_str(), &Info) != 0 && errno == ENOENT)
      return {TMoveResult::NoSource, {}};
  }
  return {TMoveResult::Failed, ErrorText(Error)};
}
