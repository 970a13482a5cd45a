// On Windows the lock is a byte-range lock (LockFileEx) on a lock file in the user's temporary
// folder, held through a C runtime descriptor of its handle; the system drops it when the holder
// ends, also when it is killed.
#include "platform/WriteLock.h"

#include "platform/SteadyClock.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <io.h>

#include <cstdint>
#include <cstdio>

#include "base/Text.h"

namespace {

// FNV-1a of the path as Windows compares it (ASCII case ignored, either separator), so every
// spelling of one file meets at one lock.
std::uint64_t PathHash(const std::string& Path) {
  std::uint64_t Hash = 14695981039346656037ull;
  for (const char C : Path) {
    const char Folded = C == '/' ? '\\' : AsciiLower(C);
    Hash = (Hash ^ static_cast<unsigned char>(Folded)) * 1099511628211ull;
  }
  return Hash;
}

bool TryLock(HANDLE File) {
  OVERLAPPED Whole{};
  return LockFileEx(File, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &Whole) !=
         0;
}

} // namespace

std::string TWriteLock::LockFilePath(const std::string& Path) {
  wchar_t Folder[MAX_PATH + 1] = {};
  const DWORD Length = GetTempPathW(MAX_PATH + 1, Folder);
  char Name[64];
  std::snprintf(Name, sizeof Name, "varnetto-%016llx.lock",
                static_cast<unsigned long long>(PathHash(Path)));
  return (Length > 0 && Length <= MAX_PATH ? Narrow(Folder) : std::string(".\\")) + Name;
}

TWriteLock::TWriteLock(const std::string& Path) {
  const HANDLE File = CreateFileW(Widen(LockFilePath(Path)).c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (File == INVALID_HANDLE_VALUE)
    return;
  const auto Deadline = SteadyNow() + Wait;
  while (!TryLock(File)) {
    if (GetLastError() != ERROR_LOCK_VIOLATION || SteadyNow() >= Deadline) {
      CloseHandle(File);
      return;
    }
    SleepFor(Poll);
  }
  FFd = _open_osfhandle(reinterpret_cast<std::intptr_t>(File), 0);
  if (FFd < 0)
    CloseHandle(File);
}

// Closing the descriptor closes the handle, and that releases the lock.
TWriteLock::~TWriteLock() {
  if (FFd >= 0)
    _close(FFd);
}
