// The Debian package that cpack builds: its control fields, its contents, what lintian says of
// it, and the program running from it, unpacked and (as root) installed with apt-get.

#include "Command.h"
#include "ProgramRun.h"
#include "RuntimeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString PackageDir = VARNETTO_PACKAGE_DIR;

class DebianPackage : public testing::Test {
protected:
  void SetUp() override {
    const QStringList debs = QDir(PackageDir).entryList({"*.deb"}, QDir::Files);
    ASSERT_EQ(debs.size(), 1) << "expected one package in " << PackageDir.toStdString()
                              << " (run these tests through ctest -L package)";
    Deb = PackageDir + "/" + debs.front();
    ASSERT_TRUE(Scratch.isValid());
  }

  // One control field, as dpkg-deb reads it.
  QString Field(const QString& name) const {
    return RunCommand("dpkg-deb", {"--field", Deb, name}).Output.trimmed();
  }

  QString Deb;
  QTemporaryDir Scratch;
};

TEST_F(DebianPackage, FileNameCarriesVersionAndArchitecture) {
  const QString arch = RunCommand("dpkg", {"--print-architecture"}).Output.trimmed();
  EXPECT_EQ(QFileInfo(Deb).fileName(), "varnetto_" VARNETTO_VERSION "_" + arch + ".deb");
}

TEST_F(DebianPackage, ControlFieldsDescribeTheProgram) {
  EXPECT_EQ(Field("Package"), "varnetto");
  EXPECT_EQ(Field("Version"), VARNETTO_VERSION);
  EXPECT_EQ(Field("Section"), "utils");
  EXPECT_EQ(Field("Priority"), "optional");
  EXPECT_TRUE(Field("Maintainer").contains(QRegularExpression("^[^<]+ <[^@>]+@[^>]+>$")))
      << Field("Maintainer").toStdString();
  EXPECT_TRUE(Field("Homepage").startsWith("https://"));
  const QString description = Field("Description");
  EXPECT_GT(description.count('\n'), 1) << "a synopsis and a long description";
}

// dpkg-shlibdeps worked out the libraries from the binary; the font is named by hand.
TEST_F(DebianPackage, DependsOnTheLibrariesAndTheFont) {
  const QStringList depends = Field("Depends").split(',', Qt::SkipEmptyParts);
  QStringList names;
  for (const QString& item : depends)
    names << item.trimmed().section(' ', 0, 0);
  for (const char* needed :
       {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "fonts-liberation2"})
    EXPECT_TRUE(names.contains(needed))
        << needed << " missing from " << Field("Depends").toStdString();
}

TEST_F(DebianPackage, HoldsTheRuntimeFilesUnderUsrOwnedByRoot) {
  const CommandResult listing = RunCommand("dpkg-deb", {"--contents", Deb});
  ASSERT_TRUE(listing.Succeeded()) << listing.Output.toStdString();
  QStringList files;
  for (const QString& line : listing.Output.split('\n', Qt::SkipEmptyParts)) {
    const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 6) << line.toStdString();
    EXPECT_EQ(columns[1], "root/root") << line.toStdString();
    const QString& mode = columns[0];
    const QString path = columns.last();
    if (mode.startsWith('d')) {
      EXPECT_EQ(mode, "drwxr-xr-x") << line.toStdString();
    } else {
      files << path.mid(QString("./usr/").size());
      EXPECT_EQ(mode, path == "./usr/bin/varnetto" ? "-rwxr-xr-x" : "-rw-r--r--")
          << line.toStdString();
    }
  }
  files.sort();
  EXPECT_EQ(files, RuntimeFiles());
}

TEST_F(DebianPackage, LintianReportsNoErrorsOrWarnings) {
  const QStringList args = {"--fail-on", "error,warning", "--no-tag-display-limit", Deb};
  CommandOptions slow;
  slow.TimeoutMs = 240000;
  const CommandResult result = RunCommand("lintian", args, slow);
  EXPECT_TRUE(result.Succeeded()) << Describe("lintian", args, result).toStdString();
}

TEST_F(DebianPackage, UnpackedProgramShowsItsWindowAndEndsOnSigterm) {
  const QString root = Scratch.path() + "/unpacked";
  const CommandResult unpacked = RunCommand("dpkg-deb", {"--extract", Deb, root});
  ASSERT_TRUE(unpacked.Succeeded()) << unpacked.Output.toStdString();
  ExpectProgramRunsOnItsOwnDisplay(root + "/usr/bin/varnetto", Scratch.path() + "/run");
}

// Installing changes the machine, so the case runs only as root and only where no varnetto is
// installed already; it removes the package again whatever happens.
TEST_F(DebianPackage, InstallsWithAptRunsAndRemovesCleanly) {
  if (geteuid() != 0)
    GTEST_SKIP() << "installing a package needs root";
  const CommandResult known =
      RunCommand("dpkg-query", {"--show", "--showformat=${Status}", "varnetto"});
  const QString state = known.Output.split(' ').value(2); // "install ok installed" and the like
  if (known.Succeeded() && state != "not-installed" && state != "config-files")
    GTEST_SKIP() << "a varnetto package is installed on this machine already; left alone";

  struct RemoveAtEnd {
    ~RemoveAtEnd() { RunCommand("dpkg", {"--remove", "varnetto"}); }
  } removeAtEnd;
  // Everything the package depends on is on the machine already (scripts/deps.sh), so apt-get
  // installs this one package and needs no network; a dry run makes sure first.
  const QStringList dryRun = {"install", "--simulate", "--no-install-recommends", Deb};
  const CommandResult planned = RunCommand("apt-get", dryRun);
  static const QRegularExpression installLine("^Inst (\\S+)", QRegularExpression::MultilineOption);
  QStringList toInstall;
  for (auto it = installLine.globalMatch(planned.Output); it.hasNext();)
    toInstall << it.next().captured(1);
  ASSERT_TRUE(planned.Succeeded() && toInstall == QStringList{"varnetto"})
      << "apt-get would install more than the package; missing dependencies?\n"
      << Describe("apt-get", dryRun, planned).toStdString();

  const QStringList install = {"install", "-y", "--no-install-recommends", Deb};
  CommandOptions slow;
  slow.TimeoutMs = 240000;
  const CommandResult installed = RunCommand("apt-get", install, slow);
  ASSERT_TRUE(installed.Succeeded()) << Describe("apt-get", install, installed).toStdString();
  EXPECT_TRUE(QFileInfo("/usr/bin/varnetto").isExecutable());
  EXPECT_TRUE(QFileInfo::exists("/usr/share/applications/org.example.varnetto.desktop"));

  ExpectProgramRunsOnItsOwnDisplay("/usr/bin/varnetto", Scratch.path() + "/run");

  const CommandResult removed = RunCommand("dpkg", {"--remove", "varnetto"});
  EXPECT_TRUE(removed.Succeeded()) << removed.Output.toStdString();
  EXPECT_FALSE(QFileInfo::exists("/usr/bin/varnetto"));
  EXPECT_FALSE(QFileInfo::exists("/usr/share/applications/org.example.varnetto.desktop"));
}

} // namespace
