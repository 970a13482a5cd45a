#include "platform/SettingsWatch.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <optional>
#include <string>

#include "platform/RegularFile.h"
#include "platform/SteadyClock.h"
#include "platform/UserLocale.h"

namespace {

// The file's bytes, or nothing when there is no file that the locale is read from.
std::optional<std::string> Contents(const std::string& Path) {
  std::optional<TFileText> File = ReadRegularFile(Path, LocaleFileMaxBytes);
  if (!File || !File->Exists)
    return std::nullopt;
  return std::move(File->Bytes);
}

// The folder to watch for the file's arrival: its own, or the nearest one that exists.
QString NearestExistingFolder(const QString& FilePath) {
  QDir Folder = QFileInfo(FilePath).dir();
  while (!Folder.exists() && !Folder.isRoot())
    Folder.setPath(QFileInfo(Folder.path()).path());
  return Folder.path();
}

} // namespace

// The per-user locale file is watched itself (an edit in place) and through its folder (editors
// and tools that save by renaming a new file over it, and a file created or deleted while the
// program runs). Every event restarts the settle timer; when it fires, the watches are set up
// anew (a renamed-over file is a new file) and the change is announced only when the file's
// contents differ from the last seen, so other files changing in the same folder stay quiet.
struct TSettingsChangeWatch::TImpl {
  explicit TImpl(std::function<void()> Handler)
      : OnChange(std::move(Handler)), Path(UserLocaleFilePath()),
        FilePath(QString::fromStdString(Path)), Seen(Contents(Path)) {
    const auto Restart = [this] { Settle.Start(SettleTime, [this] { Settled(); }); };
    QObject::connect(&Watcher, &QFileSystemWatcher::fileChanged, Restart);
    QObject::connect(&Watcher, &QFileSystemWatcher::directoryChanged, Restart);
    Arm();
  }

  void Arm() {
    if (!Watcher.files().isEmpty())
      Watcher.removePaths(Watcher.files());
    const QString Folder = NearestExistingFolder(FilePath);
    if (Watcher.directories() != QStringList{Folder}) {
      if (!Watcher.directories().isEmpty())
        Watcher.removePaths(Watcher.directories());
      Watcher.addPath(Folder);
    }
    // Only a regular file is watched itself: a device or FIFO put there is never read, and its
    // traffic must not wake the program. Its replacement shows in the folder.
    if (QFileInfo(FilePath).isFile())
      Watcher.addPath(FilePath);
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
  QString FilePath;
  std::optional<std::string> Seen;
  QFileSystemWatcher Watcher;
  TClockTimer Settle;
};

TSettingsChangeWatch::TSettingsChangeWatch(std::function<void()> OnChange)
    : Impl(std::make_unique<TImpl>(std::move(OnChange))) {}

TSettingsChangeWatch::~TSettingsChangeWatch() = default;
