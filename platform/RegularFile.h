#pragma once
// The one way the program reads a file: a regular file, read whole at once and never waited for.
// A FIFO, a device, a socket or a folder standing at the path is refused without reading a byte,
// so a hostile or odd file can neither hang the program nor fill its memory.
#include <cstddef>
#include <limits>
#include <optional>
#include <string>

struct TFileText {
  bool Exists = false; // false: nothing at the path, and the text is empty
  std::string Bytes;
};

inline constexpr std::size_t NoSizeLimit = std::numeric_limits<std::size_t>::max();

// The bytes of the regular file at Path (a symlink is followed); an empty text when nothing is
// there; nothing when it cannot be read: not a regular file, more than MaxBytes long, or a
// failed open or read. Then Why, when given, says which in the system's words. The open neither
// blocks nor takes a controlling terminal.
std::optional<TFileText> ReadRegularFile(const std::string& Path, std::size_t MaxBytes,
                                         std::string* Why = nullptr);
