#pragma once
// A full disk made for one fault test: a small tmpfs mounted over a folder in a private mount
// namespace of the test process (root only), and a filler file that takes all its room.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Mounted for the test only and unmounted at the end. The namespace needs a process without
// other threads: make it before starting any.
class TSmallTmpfs {
public:
  explicit TSmallTmpfs(const std::filesystem::path& Where) : FWhere(Where) {
    // Making / private fails where it is no mount point, as in a chroot.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      FError = std::string("cannot make a private mount namespace (is / a mount point?): ") +
               std::strerror(errno);
    else if (mount("tmpfs", Where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0755") !=
             0)
      FError = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
  }
  ~TSmallTmpfs() {
    if (FError.empty())
      umount2(FWhere.c_str(), MNT_DETACH);
  }
  TSmallTmpfs(const TSmallTmpfs&) = delete;
  TSmallTmpfs& operator=(const TSmallTmpfs&) = delete;
  const std::string& Error() const { return FError; }

private:
  std::filesystem::path FWhere;
  std::string FError;
};

// Writes until the file system has no room left; true once it reports it is full.
inline bool FillUp(const std::filesystem::path& File) {
  const int Fd = open(File.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const std::vector<char> Block(4096, 'x');
  while (Fd >= 0 && write(Fd, Block.data(), Block.size()) > 0) {
  }
  const bool Full = errno == ENOSPC;
  if (Fd >= 0)
    close(Fd);
  return Full;
}
