#pragma once
// The system's steps of a log file that whole lines are appended to (record/EventLog.h says what
// goes in): the program's folder for its logs, the file opened by its path and locked against the
// other copies, read, appended to durably, and random bytes for a run's name.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The program's folder for its logs: UserStateFolder() plus varnetto, on Windows Varnetto
// (platform/ConfigFolder.h); empty when the user has no such folder.
std::string ProgramLogFolder();

// Why a file at a log's path was refused: it is no regular file of the user's own.
inline constexpr const char* NotOwnFileText = "not a file of your own";

// A log file, open and locked (flock; on Windows a byte-range lock far beyond its end, so that its
// bytes stay readable by others) from a successful Open until the next Open or its end. Every step
// that fails says why in Error(): the system's error text.
class TLockedLogFile {
public:
  // Path: the file. Opens nothing yet.
  explicit TLockedLogFile(std::string Path);
  ~TLockedLogFile();
  TLockedLogFile(const TLockedLogFile&) = delete;
  TLockedLogFile& operator=(const TLockedLogFile&) = delete;

  // Makes the file's folders (mode 0700) when missing, then opens the file by its path (made,
  // mode 0600, when missing) and locks it. A file moved away or replaced between the open and the
  // lock (another copy cleared the log) is let go and the path opened again, so the file held is
  // the one the path names; one that is no regular file of the user's own is refused
  // (NotOwnFileText). A file held before is let go once the new one is held. False when it fails.
  bool Open();
  std::optional<std::uint64_t> Size();
  // Reads Into.size() bytes at Offset.
  bool ReadAt(std::uint64_t Offset, std::string& Into);
  // Writes Bytes at End, the file's size, and flushes them to the disk (the folder too, for a file
  // that was empty). A write that fails part way is cut back to End, so the file is as it was.
  bool Append(const std::string& Bytes, std::uint64_t End);

  const std::string& Error() const { return FError; }

private:
  struct TImpl;
  const std::string FPath;
  std::unique_ptr<TImpl> FImpl;
  std::string FError;
};

// Bytes of the system's random source, drawn without waiting.
using TRandomBytes = std::array<unsigned char, 6>;
TRandomBytes RandomBytesNow();
