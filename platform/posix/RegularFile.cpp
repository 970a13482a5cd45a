#include "platform/RegularFile.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rest of an open regular file; nothing, with errno set, when a read fails or the file has
// grown past the limit since it was looked at.
std::optional<std::string> ReadAll(int Fd, std::size_t MaxBytes) {
  std::string Bytes;
  std::array<char, 16384> Chunk{};
  for (;;) {
    const ssize_t Count = read(Fd, Chunk.data(), Chunk.size());
    if (Count == 0)
      return Bytes;
    if (Count < 0 && errno == EINTR)
      continue;
    if (Count < 0)
      return std::nullopt;
    if (static_cast<std::size_t>(Count) > MaxBytes - Bytes.size()) {
      errno = EFBIG;
      return std::nullopt;
    }
    Bytes.append(Chunk.data(), static_cast<std::size_t>(Count));
  }
}

} // namespace

// O_NONBLOCK lets the open of a FIFO return at once instead of waiting for a writer; fstat on
// the open descriptor then decides, so nothing can be swapped in between a look and the read.
std::optional<TFileText> ReadRegularFile(const std::string& Path, std::size_t MaxBytes,
                                         std::string* Why) {
  const auto Failed = [Why](int Error) -> std::optional<TFileText> {
    if (Why)
      *Why = std::strerror(Error);
    return std::nullopt;
  };
  const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (Fd < 0)
    return errno == ENOENT ? std::optional(TFileText{}) : Failed(errno);
  struct stat Info {};
  int Error = 0;
  std::optional<std::string> Bytes;
  if (fstat(Fd, &Info) != 0)
    Error = errno;
  else if (!S_ISREG(Info.st_mode))
    Error = S_ISDIR(Info.st_mode) ? EISDIR : EINVAL;
  else if (static_cast<std::uintmax_t>(Info.st_size) > MaxBytes)
    Error = EFBIG;
  else if (Bytes = ReadAll(Fd, MaxBytes); !Bytes)
    Error = errno;
  close(Fd);
  if (!Bytes)
    return Failed(Error);
  return TFileText{true, std::move(*Bytes)};
}
