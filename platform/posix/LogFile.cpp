// A log file's steps on POSIX: opened by its path with O_APPEND for every batch, locked with
// flock against the other copies, written in whole, fdatasync'ed and closed.
#include "platform/LogFile.h"

#include "platform/ConfigFolder.h"
#include "platform/PathSyntax.h"
#include "platform/posix/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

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

std::string ProgramLogFolder() {
  return InFolder(UserStateFolder(), "varnetto");
}

// The bytes only tell copies apart (a run's name), so a system without getrandom, or one whose
// entropy is not ready yet, gets them from std::random_device rather than a wait.
TRandomBytes RandomBytesNow() {
  TRandomBytes Bytes{};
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

struct TLockedLogFile::TImpl {
  TLockedFile File;
};

TLockedLogFile::TLockedLogFile(std::string Path)
    : FPath(std::move(Path)), FImpl(std::make_unique<TImpl>()) {}

TLockedLogFile::~TLockedLogFile() = default;

bool TLockedLogFile::Open() {
  if (FPath.empty()) {
    FError = "no home folder to keep the log in";
    return false;
  }
  if (!MakePrivateFolder(FolderOf(FPath))) {
    FError = ErrorText(errno);
    return false;
  }
  FError = OpenLocked(FPath, FImpl->File);
  return FError.empty();
}

std::optional<std::uint64_t> TLockedLogFile::Size() {
  struct stat Info {};
  if (fstat(FImpl->File.Fd(), &Info) != 0) {
    FError = ErrorText(errno);
    return std::nullopt;
  }
  return std::uint64_t(Info.st_size);
}

bool TLockedLogFile::ReadAt(std::uint64_t Offset, std::string& Into) {
  if (::ReadAt(FImpl->File.Fd(), off_t(Offset), Into))
    return true;
  FError = ErrorText(errno);
  return false;
}

bool TLockedLogFile::Append(const std::string& Bytes, std::uint64_t End) {
  const int Fd = FImpl->File.Fd();
  if (!WriteAll(Fd, Bytes) || fdatasync(Fd) != 0) {
    FError = ErrorText(errno);
    if (ftruncate(Fd, off_t(End)) == 0)
      fdatasync(Fd);
    return false;
  }
  if (End == 0)
    SyncFolder(FolderOf(FPath));
  return true;
}
