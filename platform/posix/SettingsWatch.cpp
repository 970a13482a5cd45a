#include "platform/SettingsWatch.h"

#include "platform/EventLoop.h"
#include "platform/RegularFile.h"
#include "platform/SteadyClock.h"
#include "platform/UserLocale.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace {

// What a folder watch hears: an entry made, removed, renamed in or out, or its attributes
// changed, and the folder itself going. The file's own watch hears its contents and attributes
// change, and the file going.
constexpr std::uint32_t FolderEvents =
    IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVE | IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t FileEvents =
    IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;

// The file's bytes, or nothing when there is no file that the locale is read from.
std::optional<std::string> Contents(const std::string& Path) {
  std::optional<TFileText> File = ReadRegularFile(Path, LocaleFileMaxBytes);
  if (!File || !File->Exists)
    return std::nullopt;
  return std::move(File->Bytes);
}

bool IsFolder(const std::string& Path) {
  struct stat Info {};
  return stat(Path.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
}

// Only a regular file is watched itself (a link is followed): a device or FIFO put there is never
// read, and its traffic must not wake the program.
bool IsRegularFile(const std::string& Path) {
  struct stat Info {};
  return stat(Path.c_str(), &Info) == 0 && S_ISREG(Info.st_mode);
}

// The part of Path before its last "/" ("/" itself for a name in the root).
std::string Parent(const std::string& Path) {
  const std::size_t Slash = Path.find_last_of('/');
  if (Slash == std::string::npos)
    return ".";
  return Slash == 0 ? std::string("/") : Path.substr(0, Slash);
}

// The folder to watch for the file's arrival: its own, or the nearest one that exists.
std::string NearestExistingFolder(const std::string& FilePath) {
  std::string Folder = Parent(FilePath);
  while (!IsFolder(Folder) && Folder != "/" && Folder != ".")
    Folder = Parent(Folder);
  return Folder;
}

} // namespace

// The per-user locale file is watched itself (an edit in place) and through its folder (editors
// and tools that save by renaming a new file over it, and a file created or deleted while the
// program runs), both on one inotify descriptor that the event loop watches. Every event restarts
// the settle timer; when it fires, the watches are set up anew (a renamed-over file is a new
// file) and the change is announced only when the file's contents differ from the last seen, so
// other files changing in the same folder stay quiet.
struct TSettingsChangeWatch::TImpl {
  explicit TImpl(std::function<void()> Handler)
      : OnChange(std::move(Handler)), Path(UserLocaleFilePath()), Seen(Contents(Path)),
        Inotify(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (Inotify < 0)
      throw std::system_error(errno, std::generic_category(), "inotify_init1");
    try {
      Readable = EventLoop().WatchReadable(Inotify, [this] { Heard(); });
    } catch (...) {
      close(Inotify);
      throw;
    }
    Arm();
  }

  ~TImpl() {
    Readable.reset();
    close(Inotify);
  }

  TImpl(const TImpl&) = delete;
  TImpl& operator=(const TImpl&) = delete;

  void Arm() {
    if (FileWatch >= 0)
      inotify_rm_watch(Inotify, FileWatch);
    FileWatch = -1;
    // Added again, the same folder keeps its watch (and hears on meanwhile); a folder made anew
    // at the path gets one of its own.
    const std::string Folder = NearestExistingFolder(Path);
    if (Folder != WatchedFolder && FolderWatch >= 0)
      inotify_rm_watch(Inotify, FolderWatch);
    FolderWatch = inotify_add_watch(Inotify, Folder.c_str(), FolderEvents);
    WatchedFolder = Folder;
    if (IsRegularFile(Path))
      FileWatch = inotify_add_watch(Inotify, Path.c_str(), FileEvents);
  }

  // Reads every event there is; any of them restarts the settle timer.
  void Heard() {
    std::array<char, 4096> Events{};
    bool Any = false;
    ssize_t Count;
    while ((Count = read(Inotify, Events.data(), Events.size())) > 0 ||
           (Count < 0 && errno == EINTR))
      Any = Any || Count > 0;
    if (Any)
      Settle.Start(SettleTime, [this] { Settled(); });
  }

  void Settled() {
    Arm();
    std::optional<std::string> Now = Contents(Path);
    if (Now == Seen)
      return;
    Seen = std::move(Now);
    OnChange();
  }

  std::function<void()> OnChange;
  std::string Path;
  std::optional<std::string> Seen;
  int Inotify;
  int FolderWatch = -1;
  int FileWatch = -1;
  std::string WatchedFolder;
  std::unique_ptr<TLoopWatch> Readable;
  TClockTimer Settle;
};

TSettingsChangeWatch::TSettingsChangeWatch(std::function<void()> OnChange)
    : Impl(std::make_unique<TImpl>(std::move(OnChange))) {}

TSettingsChangeWatch::~TSettingsChangeWatch() = default;
