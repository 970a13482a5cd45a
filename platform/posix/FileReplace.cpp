#include "platform/FileReplace.h"

#include "platform/posix/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <random>

const char* const TextLineEnd = "\n";

namespace {

std::string NameOf(const std::string& Path) {
  const std::size_t Slash = Path.rfind('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

// The path at the end of a chain of symlinks (a dangling link's target is where the file goes);
// empty when the chain does not end.
std::string FollowLinks(std::string Path) {
  for (int Hop = 0; Hop < 40; ++Hop) {
    struct stat Info {};
    if (lstat(Path.c_str(), &Info) != 0 || !S_ISLNK(Info.st_mode))
      return Path;
    char Target[PATH_MAX];
    const ssize_t Length = readlink(Path.c_str(), Target, sizeof Target);
    if (Length <= 0 || std::size_t(Length) >= sizeof Target)
      return {};
    const std::string Link(Target, std::size_t(Length));
    Path = Link.front() == '/' ? Link : FolderOf(Path) + "/" + Link;
  }
  return {};
}

bool IsTemporaryOf(std::string_view Entry, const std::string& Name) {
  const std::size_t PrefixSize = 1 + Name.size() + TemporaryInfix.size();
  return Entry.size() == PrefixSize + 6 && Entry.front() == '.' &&
         Entry.substr(1, Name.size()) == Name &&
         Entry.substr(1 + Name.size(), TemporaryInfix.size()) == TemporaryInfix;
}

std::chrono::nanoseconds WrittenAt(const struct stat& Info) {
  return std::chrono::seconds(Info.st_mtim.tv_sec) + std::chrono::nanoseconds(Info.st_mtim.tv_nsec);
}

// Removes the leftovers of replacements of Name in Folder that ended before their rename.
void RemoveStaleTemporaries(const std::string& Folder, const std::string& Name) {
  DIR* Listing = opendir(Folder.c_str());
  if (!Listing)
    return;
  // To the nanosecond, as the file times are kept: in whole seconds a file a little older than
  // StaleAge would stay or go by where in its second the clock stands.
  const auto StaleBefore = std::chrono::system_clock::now().time_since_epoch() - StaleAge;
  while (const dirent* Entry = readdir(Listing)) {
    if (!IsTemporaryOf(Entry->d_name, Name))
      continue;
    struct stat Info {};
    if (fstatat(dirfd(Listing), Entry->d_name, &Info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(Info.st_mode) && WrittenAt(Info) < StaleBefore)
      unlinkat(dirfd(Listing), Entry->d_name, 0);
  }
  closedir(Listing);
}

// Creates a new temporary file for Name in Folder; returns its descriptor and sets Path.
int CreateTemporary(const std::string& Folder, const std::string& Name, std::string& Path) {
  static constexpr char Letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device Source;
  std::uniform_int_distribution<int> Pick(0, sizeof Letters - 2);
  for (int Attempt = 0; Attempt < 100; ++Attempt) {
    Path = Folder + "/." + Name + std::string(TemporaryInfix);
    for (int I = 0; I < 6; ++I)
      Path += Letters[Pick(Source)];
    const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (Fd >= 0 || errno != EEXIST)
      return Fd;
  }
  return -1;
}

// Writes, takes over the old file's mode and owner, and flushes to the disk.
bool FillTemporary(int Fd, const std::function<bool(const TPieceWriter&)>& Fill,
                   const struct stat* Old) {
  if (!Fill([Fd](std::string_view Piece) { return WriteAll(Fd, Piece); }))
    return false;
  if (Old) {
    // The owner first: changing it may clear set-id bits that the mode then puts back. Only root
    // may give the file away; anyone else keeps what the new file got.
    [[maybe_unused]] const int Owned = fchown(Fd, Old->st_uid, Old->st_gid);
    if (fchmod(Fd, Old->st_mode & 07777) != 0)
      return false;
  }
  return fsync(Fd) == 0;
}

} // namespace

bool ReplaceFileWhole(const std::string& Path, std::string_view Bytes) {
  return ReplaceFileStreamed(Path, [Bytes](const TPieceWriter& Write) { return Write(Bytes); });
}

bool ReplaceFileStreamed(const std::string& Path,
                         const std::function<bool(const TPieceWriter& Write)>& Fill) {
  const std::string Target = FollowLinks(Path);
  if (Target.empty())
    return false;
  struct stat Old {};
  const bool Exists = stat(Target.c_str(), &Old) == 0;
  if (!Exists && errno != ENOENT)
    return false;
  if (Exists &&
      (!S_ISREG(Old.st_mode) || faccessat(AT_FDCWD, Target.c_str(), W_OK, AT_EACCESS) != 0))
    return false;
  const std::string Folder = FolderOf(Target);
  const std::string Name = NameOf(Target);
  RemoveStaleTemporaries(Folder, Name);
  std::string Temporary;
  const int Fd = CreateTemporary(Folder, Name, Temporary);
  if (Fd < 0)
    return false;
  const bool Filled = FillTemporary(Fd, Fill, Exists ? &Old : nullptr);
  const bool Closed = close(Fd) == 0;
  if (!Filled || !Closed || rename(Temporary.c_str(), Target.c_str()) != 0) {
    unlink(Temporary.c_str());
    return false;
  }
  SyncFolder(Folder);
  return true;
}
