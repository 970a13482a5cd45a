// The settings-changed announcement: the per-user locale file watched while an event loop runs,
// and the whole path from a changed file to the next time text in the new format.
#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/stat.h>

#include "platform/SettingsWatch.h"
#include "tests/support/FakeSteadyClock.h"
#include "tests/support/LocaleEnvironment.h"
#include "time/TimeValue.h"
#include "toolkit/Forms.h"

namespace {

constexpr int AnnouncementWaitMs = 5000;

// The watch's settle time passes on a test's clock: the file system's events come as they come,
// and the settle time after them passes when the test moves the clock over it.
class SettingsWatch : public TLocaleEnvironmentTest {
protected:
  std::unique_ptr<TSettingsChangeWatch> StartWatch() {
    return std::make_unique<TSettingsChangeWatch>([this] {
      ++Announcements;
      EXPECT_EQ(QThread::currentThread(), FHomeThread);
    });
  }

  // Takes in the file system's events and lets the settle time pass after each, until Done.
  template <class TDone> bool Eventually(TDone Done) {
    return QTest::qWaitFor(
        [&] {
          SettleNow();
          return Done();
        },
        AnnouncementWaitMs);
  }

  bool WaitForAnnouncements(int Count) {
    return Eventually([&] { return Announcements >= Count; });
  }

  // The events of every change made so far are in, and the settle time has passed over them:
  // what has not been announced now never will be.
  void SettleNow() {
    for (int Round = 0; Round < 3; ++Round) {
      QCoreApplication::processEvents();
      Clock.Advance(TSettingsChangeWatch::SettleTime);
    }
  }

  TFakeSteadyClock Clock;
  int Announcements = 0;

private:
  QThread* const FHomeThread = QThread::currentThread();
};

TEST_F(SettingsWatch, FileCreatedAfterTheStartIsAnnounced) {
  const auto Watch = StartWatch();
  WriteLocaleFile("LC_TIME=de_DE.UTF-8\n");
  EXPECT_TRUE(WaitForAnnouncements(1));
}

TEST_F(SettingsWatch, EverySaveByRenameIsAnnounced) {
  WriteLocaleFile("LANG=en_US.UTF-8\n");
  const auto Watch = StartWatch();
  SaveLocaleFileByRename("LANG=de_DE.UTF-8\n");
  ASSERT_TRUE(WaitForAnnouncements(1));
  SaveLocaleFileByRename("LANG=fi_FI.UTF-8\n");
  EXPECT_TRUE(WaitForAnnouncements(2));
}

TEST_F(SettingsWatch, EditInPlaceIsAnnounced) {
  WriteLocaleFile("LANG=en_US.UTF-8\n");
  const auto Watch = StartWatch();
  std::ofstream(LocaleFile(), std::ios::app) << "LC_TIME=de_DE.UTF-8\n";
  EXPECT_TRUE(WaitForAnnouncements(1));
}

TEST_F(SettingsWatch, RemovedFileIsAnnounced) {
  WriteLocaleFile("LANG=en_US.UTF-8\n");
  const auto Watch = StartWatch();
  std::filesystem::remove(LocaleFile());
  EXPECT_TRUE(WaitForAnnouncements(1));
}

TEST_F(SettingsWatch, ConfigFolderMadeLaterIsFollowed) {
  const std::filesystem::path Later = ConfigFolder() / "later" / "config";
  setenv("XDG_CONFIG_HOME", Later.c_str(), 1);
  const auto Watch = StartWatch();
  std::filesystem::create_directories(Later);
  std::ofstream(Later / "locale.conf") << "LC_TIME=de_DE.UTF-8\n";
  EXPECT_TRUE(WaitForAnnouncements(1));
}

// A save made of many file-system events is one announcement; other files in the folder and a
// save that changes nothing are none.
TEST_F(SettingsWatch, AnnouncesOnlyRealChangesOnce) {
  WriteLocaleFile("LANG=en_US.UTF-8\n");
  const auto Watch = StartWatch();
  std::ofstream(ConfigFolder() / "other.conf") << "unrelated\n";
  SaveLocaleFileByRename("LANG=en_US.UTF-8\n");
  SettleNow();
  EXPECT_EQ(Announcements, 0);

  std::ofstream(LocaleFile(), std::ios::trunc) << "LANG=";
  std::ofstream(LocaleFile(), std::ios::app) << "de_DE.UTF-8\n";
  std::filesystem::permissions(LocaleFile(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_write);
  ASSERT_TRUE(WaitForAnnouncements(1));
  SettleNow();
  EXPECT_EQ(Announcements, 1);
}

TEST_F(SettingsWatch, NothingAfterTheWatchEnds) {
  auto Watch = StartWatch();
  Watch.reset();
  WriteLocaleFile("LC_TIME=de_DE.UTF-8\n");
  SettleNow();
  EXPECT_EQ(Announcements, 0);
}

// The application's start reads the formats and starts the watch; a change of the locale file
// while the loop runs reaches the next time texts.
class RegionalSettingsChange : public SettingsWatch {};

const TimeValue Afternoon = EncodeDate(2024, 1, 5) + EncodeTime(13, 5, 9, 7);
const char* const StopPattern = "\"Stop time = \"hh:nn:ss.zzz";

TEST_F(RegionalSettingsChange, NextTextsUseTheNewFormats) {
  WriteLocaleFile("LC_TIME=en_US.UTF-8\n");
  TApplication App{"varnetto"};
  App.Initialize();
  EXPECT_EQ(LocaleFormats.LongTimeFormat, "hh:mm:ss AMPM");
  EXPECT_EQ(LongTimeText(Afternoon), "01:05:09 PM");
  EXPECT_EQ(FormatTimeValue(StopPattern, Afternoon), "Stop time = 13:05:09.007");

  SaveLocaleFileByRename("LC_TIME=fi_FI.UTF-8\n");
  ASSERT_TRUE(Eventually([] { return LocaleFormats.TimeSeparator == "."; }));
  EXPECT_EQ(LocaleFormats.LongTimeFormat, "hh:mm:ss");
  EXPECT_EQ(LongTimeText(Afternoon), "13.05.09");
  EXPECT_EQ(FormatTimeValue(StopPattern, Afternoon), "Stop time = 13.05.09.007");
  EXPECT_EQ(LocaleFormats.ShortDateFormat, "dd.MM.yyyy");
  EXPECT_EQ(LocaleFormats.LongMonthNames[0], "tammikuu");
}

// A FIFO at the locale file's path is never opened for a blocking read: the start goes on with
// the environment's choice, and a locale file that later takes its place is followed.
TEST_F(RegionalSettingsChange, FifoAtTheStartIsNoChoice) {
  ASSERT_EQ(mkfifo(LocaleFile().c_str(), 0600), 0);
  setenv("LANG", "fi_FI.UTF-8", 1);
  TApplication App{"varnetto"};
  App.Initialize();
  EXPECT_EQ(LocaleFormats.TimeSeparator, ".");

  SaveLocaleFileByRename("LC_TIME=en_US.UTF-8\n");
  ASSERT_TRUE(Eventually([] { return LocaleFormats.TimeSeparator == ":"; }));
  EXPECT_EQ(LocaleFormats.LongTimeFormat, "hh:mm:ss AMPM");
}

// A locale file replaced by a FIFO, or by a link to an endless device, while the loop runs: the
// loop goes on, and the choice falls back to the environment's.
TEST_F(RegionalSettingsChange, FileReplacedByAFifoOrDeviceWhileRunning) {
  WriteLocaleFile("LC_TIME=en_US.UTF-8\n");
  setenv("LANG", "fi_FI.UTF-8", 1);
  TApplication App{"varnetto"};
  App.Initialize();
  ASSERT_EQ(LocaleFormats.TimeSeparator, ":");

  const std::filesystem::path Fifo = ConfigFolder() / ".locale.conf.fifo";
  ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
  std::filesystem::rename(Fifo, LocaleFile());
  ASSERT_TRUE(Eventually([] { return LocaleFormats.TimeSeparator == "."; }));

  SaveLocaleFileByRename("LC_TIME=en_US.UTF-8\n");
  ASSERT_TRUE(Eventually([] { return LocaleFormats.TimeSeparator == ":"; }));
  const std::filesystem::path Link = ConfigFolder() / ".locale.conf.link";
  std::filesystem::create_symlink("/dev/zero", Link);
  std::filesystem::rename(Link, LocaleFile());
  EXPECT_TRUE(Eventually([] { return LocaleFormats.TimeSeparator == "."; }));
}

TEST_F(RegionalSettingsChange, EnvironmentOverrideStaysInForce) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  WriteLocaleFile("LC_TIME=en_US.UTF-8\n");
  TApplication App{"varnetto"};
  App.Initialize();
  SaveLocaleFileByRename("LC_TIME=fi_FI.UTF-8\n");
  LocaleFormats.LongTimeFormat = "announcement not yet seen";
  ASSERT_TRUE(
      Eventually([] { return LocaleFormats.LongTimeFormat != "announcement not yet seen"; }));
  EXPECT_EQ(LocaleFormats.LongTimeFormat, "hh:mm:ss");
  EXPECT_EQ(LocaleFormats.TimeSeparator, ":");
  EXPECT_EQ(LocaleFormats.LongMonthNames[2], "März");
}

} // namespace
