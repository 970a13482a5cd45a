#pragma once
// Small file steps that the Win32 implementations share. Paths are UTF-8; "\" and "/" both
// separate folders.
#include <string>
#include <string_view>

#include <windows.h>

// The folder part of Path: "." for a bare name.
std::string FolderOf(const std::string& Path);
// The name after the last separator.
std::string NameOf(const std::string& Path);

// An open file handle, closed when it goes.
class THandle {
public:
  explicit THandle(HANDLE Handle = INVALID_HANDLE_VALUE) : FHandle(Handle) {}
  ~THandle() { Close(); }
  THandle(const THandle&) = delete;
  THandle& operator=(const THandle&) = delete;
  HANDLE Get() const { return FHandle; }
  bool Valid() const { return FHandle != INVALID_HANDLE_VALUE && FHandle != nullptr; }
  // Closes now; false when the close failed (GetLastError says why).
  bool Close();
  // Closes the handle held, and holds Handle instead.
  void Reset(HANDLE Handle) {
    Close();
    FHandle = Handle;
  }

private:
  HANDLE FHandle;
};

// Writes all of Bytes; false when a write fails, GetLastError then saying why.
bool WriteAll(HANDLE File, std::string_view Bytes);

// Whether the open File (opened with READ_CONTROL, as GENERIC_READ gives) is a file on a disk,
// no folder, owned by this process's user or by the owner its token gives what it makes (an
// administrator's files may belong to the Administrators group): a file reached by a path that
// someone else controls is used only when it passes, and checking the open file leaves no gap
// between the check and the use.
bool IsOwnRegularFile(HANDLE File);

// The system's words for a GetLastError value, in the user's language, without the line break
// the system puts at the end.
std::string ErrorText(DWORD Error);
