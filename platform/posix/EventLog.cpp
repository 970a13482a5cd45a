#include "platform/EventLog.h"

#include "platform/ConfigFolder.h"
#include "platform/EventLogArchive.h"
#include "platform/EventLogTail.h"
#include "platform/PathSyntax.h"
#include "platform/posix/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

namespace {

// An open, locked log file; closing it releases the lock.
class TLockedFile {
public:
  TLockedFile() = default;
  ~TLockedFile() { Reset(-1); }
  void Reset(int Fd) {
    if (FFd >= 0)
      close(FFd);
    FFd = Fd;
  }
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;
  int Fd() const { return FFd; }

private:
  int FFd = -1;
};

// Opens the file at Path and locks it. A file moved away or replaced between the open and the
// lock (another copy cleared the log) is let go and the path opened again, so every line lands
// in the file that the path names. Empty on success, else why not.
std::string OpenLocked(const std::string& Path, TLockedFile& File) {
  for (int Attempt = 0; Attempt < 8; ++Attempt) {
    File.Reset(open(Path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (File.Fd() < 0)
      return ErrorText(errno);
    if (!IsOwnRegularFile(File.Fd()))
      return NotOwnFileText;
    int Locked;
    while ((Locked = flock(File.Fd(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (Locked != 0)
      return ErrorText(errno);
    struct stat Opened {};
    struct stat Named {};
    if (fstat(File.Fd(), &Opened) == 0 && stat(Path.c_str(), &Named) == 0 &&
        Opened.st_dev == Named.st_dev && Opened.st_ino == Named.st_ino)
      return {};
  }
  return ErrorText(EAGAIN);
}

bool ReadAt(int Fd, off_t Offset, std::string& Into) {
  ssize_t Count;
  while ((Count = pread(Fd, Into.data(), Into.size(), Offset)) < 0 && errno == EINTR) {
  }
  if (Count >= 0 && std::size_t(Count) != Into.size())
    errno = EIO;
  return Count >= 0 && std::size_t(Count) == Into.size();
}

} // namespace

std::string EventLogFolder() {
  return InFolder(UserStateFolder(), "varnetto");
}

// The run's id only tells copies apart, so a system without getrandom, or one whose entropy is
// not ready yet, gets its bytes from std::random_device rather than a wait.
TRunIdBytes RunIdBytes() {
  TRunIdBytes Bytes{};
  ssize_t Count;
  while ((Count = getrandom(Bytes.data(), Bytes.size(), GRND_NONBLOCK)) < 0 && errno == EINTR) {
  }
  if (Count != ssize_t(Bytes.size())) {
    std::random_device Device;
    for (unsigned char& Byte : Bytes)
      Byte = static_cast<unsigned char>(Device());
  }
  return Bytes;
}

std::string AppendWholeLines(const std::string& Path, const std::string& Header,
                             const std::string& Lines, const TArchiveStamp& ArchiveStamp) {
  if (Path.empty())
    return "no home folder to keep the log in";
  const std::string Folder = FolderOf(Path);
  if (!MakePrivateFolder(Folder))
    return ErrorText(errno);
  TLockedFile File;
  struct stat Info {};
  // A log of another header is moved aside, and the path opened again for a fresh one; another
  // copy may have begun that meanwhile.
  for (int Moved = 0;; ++Moved) {
    if (const std::string Failure = OpenLocked(Path, File); !Failure.empty())
      return Failure;
    if (fstat(File.Fd(), &Info) != 0)
      return ErrorText(errno);
    if (Info.st_size == 0)
      break;
    std::string Start(std::min<std::size_t>(HeaderBytesNeeded(Header), std::size_t(Info.st_size)),
                      '\0');
    if (!ReadAt(File.Fd(), 0, Start))
      return ErrorText(errno);
    if (HasHeader(Start, Header))
      break;
    if (Moved == 2)
      return "the log keeps being begun with another header";
    const TArchiveResult Archived = ArchiveFile(Path, ArchiveStamp());
    if (!Archived.Error.empty())
      return Archived.Error;
  }
  std::string Bytes;
  if (Info.st_size == 0) {
    Bytes = Header + EventLogLineEnd;
  } else {
    std::string Last(1, '\0');
    if (!ReadAt(File.Fd(), Info.st_size - 1, Last))
      return ErrorText(errno);
    Bytes = EndingBeforeNewLines(Last[0]);
  }
  Bytes += Lines;
  if (!WriteAll(File.Fd(), Bytes) || fdatasync(File.Fd()) != 0) {
    const int Error = errno;
    // Cut back what got in of this batch, so the file is as it was and the batch is tried again.
    if (ftruncate(File.Fd(), Info.st_size) == 0)
      fdatasync(File.Fd());
    return ErrorText(Error);
  }
  if (Info.st_size == 0)
    SyncFolder(Folder);
  return {};
}
