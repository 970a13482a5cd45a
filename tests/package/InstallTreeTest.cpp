// The tree that cmake --install lays down for the Runtime component: exactly the program's files,
// desktop integration that the freedesktop validators accept, icons drawn from the description.

#include "Command.h"
#include "MainIcon.h"
#include "RuntimeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString Tree = VARNETTO_INSTALL_TREE;

QString Path(const QString& relative) {
  return Tree + "/" + relative;
}

QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The keys of the desktop entry's main group.
std::map<QString, QString> DesktopEntryKeys(const QString& text) {
  std::map<QString, QString> keys;
  bool inMainGroup = false;
  for (const QString& line : text.split('\n')) {
    if (line.startsWith('['))
      inMainGroup = line == "[Desktop Entry]";
    else if (inMainGroup && line.contains('='))
      keys[line.section('=', 0, 0).trimmed()] = line.section('=', 1).trimmed();
  }
  return keys;
}

class InstallTree : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(QFileInfo(Tree).isDir())
        << Tree.toStdString() << " is missing: run these tests through ctest -L package";
  }
};

TEST_F(InstallTree, HoldsExactlyTheRuntimeFiles) {
  QStringList found;
  QDirIterator it(Tree, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext())
    found << QDir(Tree).relativeFilePath(it.next());
  found.sort();
  EXPECT_EQ(found, RuntimeFiles());
  EXPECT_TRUE(QFileInfo(Path("bin/varnetto")).isExecutable());
}

TEST_F(InstallTree, DesktopEntryPassesTheValidator) {
  const QString entry = Path("share/applications/org.example.varnetto.desktop");
  const CommandResult result = RunCommand("desktop-file-validate", {entry});
  EXPECT_TRUE(result.Succeeded() && result.Output.trimmed().isEmpty())
      << Describe("desktop-file-validate", {entry}, result).toStdString();
}

// The launcher starts the installed program by its name and shows the installed icon.
TEST_F(InstallTree, DesktopEntryNamesTheProgramAndItsIcon) {
  auto keys = DesktopEntryKeys(ReadText(Path("share/applications/org.example.varnetto.desktop")));
  EXPECT_EQ(keys["Type"], "Application");
  EXPECT_EQ(keys["Name"], "Varnetto");
  EXPECT_FALSE(keys["Comment"].isEmpty());
  EXPECT_FALSE(keys["Keywords"].isEmpty());
  EXPECT_TRUE(QFileInfo(Path("bin/" + keys["Exec"])).isExecutable()) << keys["Exec"].toStdString();
  EXPECT_TRUE(QFileInfo::exists(Path("share/icons/hicolor/32x32/apps/" + keys["Icon"] + ".png")))
      << keys["Icon"].toStdString();
}

TEST_F(InstallTree, MetainfoPassesTheValidator) {
  const QString metainfo = Path("share/metainfo/org.example.varnetto.metainfo.xml");
  const QStringList args = {"validate", "--no-net", "--pedantic", metainfo};
  const CommandResult result = RunCommand("appstreamcli", args);
  // Every finding, down to pedantic hints, is a line "<letter>: <id>:<line>: <tag> ...".
  static const QRegularExpression finding("^[EWIP]: ", QRegularExpression::MultilineOption);
  EXPECT_TRUE(result.Succeeded() && !result.Output.contains(finding))
      << Describe("appstreamcli", args, result).toStdString();
}

// The metainfo names the installed desktop entry and program, and its newest release is the
// version being installed, so a version bump cannot leave it behind.
TEST_F(InstallTree, MetainfoMatchesTheInstalledFilesAndVersion) {
  QXmlStreamReader xml(ReadText(Path("share/metainfo/org.example.varnetto.metainfo.xml")));
  QString id, launchable, binary, newestRelease;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    if (xml.name() == u"id")
      id = xml.readElementText();
    else if (xml.name() == u"launchable")
      launchable = xml.readElementText();
    else if (xml.name() == u"binary")
      binary = xml.readElementText();
    else if (xml.name() == u"release" && newestRelease.isEmpty())
      newestRelease = xml.attributes().value("version").toString();
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(id, "org.example.varnetto");
  EXPECT_TRUE(QFileInfo::exists(Path("share/applications/" + launchable)))
      << launchable.toStdString();
  EXPECT_TRUE(QFileInfo(Path("bin/" + binary)).isExecutable()) << binary.toStdString();
  EXPECT_EQ(newestRelease, VARNETTO_VERSION);
}

TEST_F(InstallTree, ChangelogAndManualPageNameThisVersion) {
  const QStringList changelogArgs = {"-dc", Path("share/doc/varnetto/changelog.gz")};
  const CommandResult changelog = RunCommand("gzip", changelogArgs);
  ASSERT_TRUE(changelog.Succeeded()) << Describe("gzip", changelogArgs, changelog).toStdString();
  EXPECT_TRUE(changelog.Output.startsWith("varnetto (" VARNETTO_VERSION ") "))
      << changelog.Output.toStdString();

  const QStringList manArgs = {"-dc", Path("share/man/man1/varnetto.1.gz")};
  const CommandResult manual = RunCommand("gzip", manArgs);
  ASSERT_TRUE(manual.Succeeded()) << Describe("gzip", manArgs, manual).toStdString();
  EXPECT_TRUE(manual.Output.contains("\"Varnetto " VARNETTO_VERSION "\""))
      << manual.Output.section('\n', 0, 0).toStdString();
}

class InstalledIcon : public InstallTree, public testing::WithParamInterface<int> {};

TEST_P(InstalledIcon, IsTheDrawingAtItsFolderSize) {
  const int size = GetParam();
  const QString file = Path(QString("share/icons/hicolor/%1x%1/apps/varnetto.png").arg(size));
  const QImage image(file);
  ASSERT_FALSE(image.isNull()) << file.toStdString();
  EXPECT_EQ(image.size(), QSize(size, size));
  EXPECT_FALSE(image.hasAlphaChannel());
  EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), RenderMainIcon(size));
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, InstalledIcon, testing::Values(16, 24, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Size" + std::to_string(info.param);
                         });

TEST_F(InstallTree, ScalableIconIsTheSvgDrawing) {
  EXPECT_EQ(ReadText(Path("share/icons/hicolor/scalable/apps/varnetto.svg")).toStdString(),
            MainIconSvg());
}

} // namespace
