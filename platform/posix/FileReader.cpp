/*
 * Reads a regular file by offset, within the size it had when opened. Open gives a reader on the
 * file, an empty reader for a missing path, or nothing for other failures. ReadAt uses pread, so
 * calls share no file position.
 */
#include "platform/FileReader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TFileReader::~TFileReader() {
  if (FHandle >= 0)
    close(int(FHandle));
}

// O_NONBLOCK lets the open of a FIFO return at once; fstat on the open descriptor decides.
std::optional<std::unique_ptr<TFileReader>> TFileReader::Open(const std::string& Path,
                                                              std::string* Why) {
  const auto Failed = [Why](int Error) -> std::optional<std::unique_ptr<TFileReader>> {
    if (Why)
      *Why = std::strerror(Error);
    return std::nullopt;
  };
  const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (Fd < 0) {
    if (errno == ENOENT)
      return std::unique_ptr<TFileReader>(new TFileReader(-1, 0));
    return Failed(errno);
  }
  struct stat Info {};
  int Error = 0;
  if (fstat(Fd, &Info) != 0)
    Error = errno;
  else if (!S_ISREG(Info.st_mode))
    Error = S_ISDIR(Info.st_mode) ? EISDIR : EINVAL;
  if (Error != 0) {
    close(Fd);
    return Failed(Error);
  }
  return std::unique_ptr<TFileReader>(new TFileReader(Fd, std::uint64_t(Info.st_size)));
}

std::int64_t TFileReader::ReadAt(std::uint64_t Offset, char* Buffer, std::size_t Count) const {
  // Also keeps the handle -1 of a missing file, whose size is 0, from reaching pread.
  if (Offset >= FSize)
    return 0;
  // Offset is below FSize here, so the subtraction cannot wrap: with FSize 100, Offset 90 and
  // Count 50, 10 bytes are read.
  Count = std::size_t(std::min<std::uint64_t>(Count, FSize - Offset));
  std::size_t Done = 0;
  while (Done < Count) {
    const ssize_t Read = pread(int(FHandle), Buffer + Done, Count - Done, off_t(Offset + Done));
    if (Read < 0 && errno == EINTR)
      continue;
    if (Read < 0)
      return -1;
    if (Read == 0) // cut short since it was opened
      break;
    Done += std::size_t(Read);
  }
  return std::int64_t(Done);
}
