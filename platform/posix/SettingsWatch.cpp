#include "platform/SettingsWatch.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <optional>

#include "platform/UserLocale.h"

namespace {

// A save is several file-system events (write, rename, attribute change); they settle into one
// announcement once none has come for this long.
constexpr int SettleMilliseconds = 150;

// The file's bytes, or nothing when there is no readable file.
std::optional<QByteArray> Contents(const QString& Path) {
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly))
    return std::nullopt;
  return File.readAll();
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
      : OnChange(std::move(Handler)), FilePath(QString::fromStdString(UserLocaleFilePath())),
        Seen(Contents(FilePath)) {
    Settle.setSingleShot(true);
    Settle.setInterval(SettleMilliseconds);
    QObject::connect(&Settle, &QTimer::timeout, &Settle, [this] { Settled(); });
    const auto Restart = [this] { Settle.start(); };
    QObject::connect(&Watcher, &QFileSystemWatcher::fileChanged, &Settle, Restart);
    QObject::connect(&Watcher, &QFileSystemWatcher::directoryChanged, &Settle, Restart);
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
    if (QFileInfo::exists(FilePath))
      Watcher.addPath(FilePath);
  }

  void Settled() {
    Arm();
    std::optional<QByteArray> Now = Contents(FilePath);
    if (Now == Seen)
      return;
    Seen = std::move(Now);
    OnChange();
  }

  std::function<void()> OnChange;
  QString FilePath;
  std::optional<QByteArray> Seen;
  QFileSystemWatcher Watcher;
  QTimer Settle;
};

TSettingsChangeWatch::TSettingsChangeWatch(std::function<void()> OnChange)
    : Impl(std::make_unique<TImpl>(std::move(OnChange))) {}

TSettingsChangeWatch::~TSettingsChangeWatch() = default;
