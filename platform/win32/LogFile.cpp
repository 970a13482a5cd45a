// A log file's steps on Windows (the event log's: %LOCALAPPDATA%\Varnetto\events.csv): opened by
// its path for every batch with sharing that lets the Event Log window read it and another copy
// move it aside, locked against the other copies, appended at its end, flushed and closed.
#include "platform/LogFile.h"

#include "platform/ConfigFolder.h"
#include "platform/PathSyntax.h"
#include "platform/win32/FileIo.h"
#include "platform/win32/WideText.h"

#include <cstdint>
#include <random>
#include <utility>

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

std::string ProgramLogFolder() {
  return InFolder(UserStateFolder(), "Varnetto");
}

// The runtime's random device is the system's random source (rand_s) here.
TRandomBytes RandomBytesNow() {
  std::random_device Device;
  TRandomBytes Bytes{};
  for (unsigned char& Byte : Bytes)
    Byte = static_cast<unsigned char>(Device());
  return Bytes;
}

struct TLockedLogFile::TImpl {
  THandle File;
};

TLockedLogFile::TLockedLogFile(std::string Path)
    : FPath(std::move(Path)), FImpl(std::make_unique<TImpl>()) {}

TLockedLogFile::~TLockedLogFile() = default;

bool TLockedLogFile::Open() {
  if (FPath.empty()) {
    FError = "no profile folder to keep the log in";
    return false;
  }
  if (!MakePrivateFolder(FolderOf(FPath))) {
    FError = ErrorText(GetLastError());
    return false;
  }
  FError = OpenLocked(Widen(FPath), FImpl->File);
  return FError.empty();
}

std::optional<std::uint64_t> TLockedLogFile::Size() {
  LARGE_INTEGER Total{};
  if (!GetFileSizeEx(FImpl->File.Get(), &Total)) {
    FError = ErrorText(GetLastError());
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(Total.QuadPart);
}

bool TLockedLogFile::ReadAt(std::uint64_t Offset, std::string& Into) {
  if (::ReadAt(FImpl->File.Get(), Offset, Into))
    return true;
  FError = ErrorText(GetLastError());
  return false;
}

bool TLockedLogFile::Append(const std::string& Bytes, std::uint64_t End) {
  const HANDLE File = FImpl->File.Get();
  LARGE_INTEGER At{};
  At.QuadPart = static_cast<LONGLONG>(End);
  if (!SetFilePointerEx(File, At, nullptr, FILE_BEGIN) || !WriteAll(File, Bytes) ||
      !FlushFileBuffers(File)) {
    FError = ErrorText(GetLastError());
    if (CutTo(File, End))
      FlushFileBuffers(File);
    return false;
  }
  return true;
}
