// The event log's file steps on Windows: %LOCALAPPDATA%\Varnetto\events.csv, opened by its path
// for every batch with sharing that lets the Event Log window read it and another copy move it
// aside, locked against the other copies, appended at its end, flushed and closed.
#include "platform/EventLog.h"

#include "platform/ConfigFolder.h"
#include "platform/EventLogArchive.h"
#include "platform/EventLogTail.h"
#include "platform/PathSyntax.h"
#include "platform/win32/FileIo.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

// The copies lock one byte far beyond any end of the file: a lock on Windows keeps others from
// the bytes it covers, and the log's own bytes must stay readable by the Event Log window.
constexpr std::uint64_t LockOffset = 1ull << 62;

bool SameFile(HANDLE Opened, const std::wstring& Path) {
  BY_HANDLE_FILE_INFORMATION A{};
  BY_HANDLE_FILE_INFORMATION B{};
  const THandle Named(CreateFileW(Path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return Named.Valid() && GetFileInformationByHandle(Opened, &A) &&
         GetFileInformationByHandle(Named.Get(), &B) &&
         A.dwVolumeSerialNumber == B.dwVolumeSerialNumber && A.nFileIndexHigh == B.nFileIndexHigh &&
         A.nFileIndexLow == B.nFileIndexLow;
}

// Opens the file at Path, refuses it unless it is the user's own, and locks it; a file moved
// away between the open and the lock (another copy cleared the log) is let go and the path opened
// again. The lock goes with the handle. Empty on success, else why not.
std::string OpenLocked(const std::wstring& Path, THandle& File) {
  for (int Attempt = 0; Attempt < 8; ++Attempt) {
    File.Reset(CreateFileW(Path.c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!File.Valid())
      return ErrorText(GetLastError());
    if (!IsOwnRegularFile(File.Get()))
      return NotOwnFileText;
    OVERLAPPED At{};
    At.Offset = static_cast<DWORD>(LockOffset);
    At.OffsetHigh = static_cast<DWORD>(LockOffset >> 32);
    if (!LockFileEx(File.Get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &At))
      return ErrorText(GetLastError());
    if (SameFile(File.Get(), Path))
      return {};
  }
  return ErrorText(ERROR_SHARING_VIOLATION);
}

bool ReadAt(HANDLE File, std::uint64_t Offset, std::string& Into) {
  OVERLAPPED At{};
  At.Offset = static_cast<DWORD>(Offset);
  At.OffsetHigh = static_cast<DWORD>(Offset >> 32);
  DWORD Read = 0;
  const auto Count = static_cast<DWORD>(Into.size());
  return ReadFile(File, Into.data(), Count, &Read, &At) && Read == Count;
}

bool CutTo(HANDLE File, std::uint64_t Size) {
  LARGE_INTEGER At{};
  At.QuadPart = static_cast<LONGLONG>(Size);
  return SetFilePointerEx(File, At, nullptr, FILE_BEGIN) && SetEndOfFile(File);
}

} // namespace

std::string EventLogFolder() {
  return InFolder(UserStateFolder(), "Varnetto");
}

// The runtime's random device is the system's random source (rand_s) here.
TRunIdBytes RunIdBytes() {
  std::random_device Device;
  TRunIdBytes Bytes{};
  for (unsigned char& Byte : Bytes)
    Byte = static_cast<unsigned char>(Device());
  return Bytes;
}

std::string AppendWholeLines(const std::string& Path, const std::string& Header,
                             const std::string& Lines, const TArchiveStamp& ArchiveStamp) {
  if (Path.empty())
    return "no profile folder to keep the log in";
  if (!MakePrivateFolder(FolderOf(Path)))
    return ErrorText(GetLastError());
  THandle File;
  std::uint64_t Size = 0;
  // A log of another header is moved aside, and the path opened again for a fresh one; another
  // copy may have begun that meanwhile.
  for (int Moved = 0;; ++Moved) {
    if (const std::string Failure = OpenLocked(Widen(Path), File); !Failure.empty())
      return Failure;
    LARGE_INTEGER Total{};
    if (!GetFileSizeEx(File.Get(), &Total))
      return ErrorText(GetLastError());
    Size = static_cast<std::uint64_t>(Total.QuadPart);
    if (Size == 0)
      break;
    std::string Start(
        static_cast<std::size_t>(std::min<std::uint64_t>(HeaderBytesNeeded(Header), Size)), '\0');
    if (!ReadAt(File.Get(), 0, Start))
      return ErrorText(GetLastError());
    if (HasHeader(Start, Header))
      break;
    if (Moved == 2)
      return "the log keeps being begun with another header";
    const TArchiveResult Archived = ArchiveFile(Path, ArchiveStamp());
    if (!Archived.Error.empty())
      return Archived.Error;
  }
  std::string Bytes;
  if (Size == 0) {
    Bytes = Header + EventLogLineEnd;
  } else {
    std::string Last(1, '\0');
    if (!ReadAt(File.Get(), Size - 1, Last))
      return ErrorText(GetLastError());
    Bytes = EndingBeforeNewLines(Last[0]);
  }
  Bytes += Lines;
  LARGE_INTEGER End{};
  End.QuadPart = static_cast<LONGLONG>(Size);
  if (!SetFilePointerEx(File.Get(), End, nullptr, FILE_BEGIN) || !WriteAll(File.Get(), Bytes) ||
      !FlushFileBuffers(File.Get())) {
    const DWORD Error = GetLastError();
    // Cut back what got in of this batch, so the file is as it was and the batch is tried again.
    if (CutTo(File.Get(), Size))
      FlushFileBuffers(File.Get());
    return ErrorText(Error);
  }
  return {};
}
