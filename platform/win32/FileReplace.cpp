// On Windows the temporary file takes the old file's place through ReplaceFileW, which keeps the
// old file's attributes and permissions (as the POSIX version keeps mode and owner), or, for a
// new file, through MoveFileExW with write-through. Either leaves the old file as it was when it
// fails. A symbolic link is followed to its target, which is replaced; the link stays.
#include "platform/FileReplace.h"

#include "platform/win32/FileIo.h"
#include "platform/win32/WideText.h"

#include <random>

const char* const TextLineEnd = "\r\n";

namespace {

// The path at the end of the links (the target itself when it is no link); empty when a link
// cannot be followed.
std::wstring FinalPath(const std::wstring& Path, DWORD Attributes) {
  if (Attributes == INVALID_FILE_ATTRIBUTES || !(Attributes & FILE_ATTRIBUTE_REPARSE_POINT))
    return Path;
  const THandle File(CreateFileW(Path.c_str(), 0,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!File.Valid())
    return {};
  wchar_t Final[32768];
  const DWORD Length = GetFinalPathNameByHandleW(File.Get(), Final, 32768, FILE_NAME_NORMALIZED);
  return Length > 0 && Length < 32768 ? std::wstring(Final, Length) : std::wstring();
}

bool IsTemporaryOf(std::wstring_view Entry, const std::wstring& Name) {
  const std::wstring Infix = Widen(TemporaryInfix);
  const std::size_t PrefixSize = 1 + Name.size() + Infix.size();
  return Entry.size() == PrefixSize + 6 && Entry.front() == L'.' &&
         Entry.substr(1, Name.size()) == Name &&
         Entry.substr(1 + Name.size(), Infix.size()) == Infix;
}

std::int64_t UnitsOf(const FILETIME& Time) {
  return static_cast<std::int64_t>((std::uint64_t{Time.dwHighDateTime} << 32) | Time.dwLowDateTime);
}

// Removes the leftovers of replacements of Name in Folder that ended before their rename.
void RemoveStaleTemporaries(const std::wstring& Folder, const std::wstring& Name) {
  WIN32_FIND_DATAW Entry{};
  const std::wstring Pattern = Folder + L"\\." + Name + Widen(TemporaryInfix) + L"*";
  const HANDLE Search = FindFirstFileW(Pattern.c_str(), &Entry);
  if (Search == INVALID_HANDLE_VALUE)
    return;
  FILETIME Now{};
  GetSystemTimeAsFileTime(&Now);
  const std::int64_t StaleBefore = UnitsOf(Now) - std::int64_t{StaleAge.count()} * 10000000;
  do {
    if (IsTemporaryOf(Entry.cFileName, Name) &&
        !(Entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
        UnitsOf(Entry.ftLastWriteTime) < StaleBefore)
      DeleteFileW((Folder + L"\\" + Entry.cFileName).c_str());
  } while (FindNextFileW(Search, &Entry));
  FindClose(Search);
}

// Creates a new temporary file for Name in Folder; sets Path.
HANDLE CreateTemporary(const std::wstring& Folder, const std::wstring& Name, std::wstring& Path) {
  static constexpr wchar_t Letters[] =
      L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device Source;
  std::uniform_int_distribution<int> Pick(0, sizeof Letters / sizeof Letters[0] - 2);
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    Path = Folder + L"\\." + Name + Widen(TemporaryInfix);
    for (int I = 0; I < 6; ++I)
      Path += Letters[Pick(Source)];
    const HANDLE File = CreateFileW(Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (File != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
      return File;
  }
  return INVALID_HANDLE_VALUE;
}

// Whether this user may write the existing file: it is no folder, not read-only, and opens for
// writing (which also tells a file held open without sharing by another program).
bool MayWrite(const std::wstring& Path, DWORD Attributes) {
  if (Attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
    return false;
  const THandle File(CreateFileW(Path.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return File.Valid() && GetFileType(File.Get()) == FILE_TYPE_DISK;
}

} // namespace

bool ReplaceFileWhole(const std::string& Path, std::string_view Bytes) {
  return ReplaceFileStreamed(Path, [Bytes](const TPieceWriter& Write) { return Write(Bytes); });
}

bool ReplaceFileStreamed(const std::string& Path,
                         const std::function<bool(const TPieceWriter& Write)>& Fill) {
  const std::wstring Named = Widen(Path);
  const std::wstring Target = FinalPath(Named, GetFileAttributesW(Named.c_str()));
  if (Target.empty())
    return false;
  const DWORD Attributes = GetFileAttributesW(Target.c_str());
  const bool Exists = Attributes != INVALID_FILE_ATTRIBUTES;
  if (!Exists && GetLastError() != ERROR_FILE_NOT_FOUND)
    return false;
  if (Exists && !MayWrite(Target, Attributes))
    return false;
  const std::wstring Folder = Widen(FolderOf(Narrow(Target)));
  const std::wstring Name = Widen(NameOf(Narrow(Target)));
  RemoveStaleTemporaries(Folder, Name);
  std::wstring Temporary;
  THandle File(CreateTemporary(Folder, Name, Temporary));
  if (!File.Valid())
    return false;
  const HANDLE Handle = File.Get();
  const bool Filled = Fill([Handle](std::string_view Piece) { return WriteAll(Handle, Piece); }) &&
                      FlushFileBuffers(Handle);
  const bool Closed = File.Close();
  const bool Replaced =
      Filled && Closed &&
      (Exists ? ReplaceFileW(Target.c_str(), Temporary.c_str(), nullptr,
                             REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0
              : MoveFileExW(Temporary.c_str(), Target.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0);
  if (!Replaced) {
    DeleteFileW(Temporary.c_str());
    return false;
  }
  return true;
}
