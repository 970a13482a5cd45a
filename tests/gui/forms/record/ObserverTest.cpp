// The observer's additions to the main window, as the program builds them, offscreen: the menu
// entries, Universal Time and its option in the settings file, the elapsed time across a
// daylight-saving shift, Copy Results, the tick armed on the second, and the event log's lines and
// failure.
#include "forms/Clockstatus.h"
#include "forms/Timeunit.h"
#include "record/EventLog.h"
#include "record/EventRecord.h"
#include "record/ProgramLog.h"
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/support/ControlDriver.h"
#include "tests/support/FakeSteadyClock.h"
#include "tests/support/KernelClockStates.h"
#include "time/LeapSecond.h"
#include "time/LocaleFormats.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/qt/TestDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The variable is read again at each call and must be set by whoever runs the tests, because the
// settings path hangs on it.
QString ConfigFolder() {
  return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
}

QString SettingsPath() {
  return ConfigFolder() + "/Kelsbrook.INI";
}

// The words "no file" stand in for the content when the file can't be opened, so a failed
// comparison tells a missing file from an empty one.
QByteArray SettingsText() {
  QFile File(SettingsPath());
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("no file");
}

// Call it after SetUp, which deletes the file, and before Create, because the form takes its
// options from the file while it is created. The ASSERT leaves only this helper, so the calling
// test goes on even when the file can't be opened. File closes at the end of the function, which
// flushes the text before the program reads it.
void WriteSettings(const char* Text) {
  QDir().mkpath(ConfigFolder());
  QFile File(SettingsPath());
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  File.write(Text);
}

// 2024-01-05 09:00:00 UTC: 10:00:00 in Berlin.
constexpr std::int64_t Morning = 1'704'445'200;
// 2024-10-27 00:59:58 UTC: 02:59:58 summer time in Berlin, two seconds before the fall-back.
constexpr std::int64_t BeforeFallBack = 1'729'990'798;

// Runs a real application and main form on a fake steady clock, in a fixed time zone and with
// fixed formats. A test sets its fake instants first, then calls Create, then drives the buttons,
// the menu or Timer1->Tick(). No tick comes by itself until the test advances Steady.
class Observer : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    // These globals outlive a test. A StartTime left over would give the "Stop without Start" row
    // a Start, and a leftover StartCount would shift the numbers expected in the log.
    StartTime.reset();
    StopTime.reset();
    StartCount = 0;
    App.Initialize();
    // Saved only after App.Initialize, so TearDown puts back the formats as they stood at this
    // point.
    SavedFormats = LocaleFormats;
    // Fixed separators and patterns keep expected texts such as "2024/01/05" and "10:00:00"
    // independent of the machine's locale.
    LocaleFormats.TimeSeparator = ":";
    LocaleFormats.DateSeparator = "/";
    LocaleFormats.ShortDateFormat = "yyyy/mm/dd";
    LocaleFormats.LongTimeFormat = "hh:nn:ss";
    // The value is copied into FZone because the pointer from getenv may no longer hold once
    // setenv changes the variable.
    if (const char* Zone = std::getenv("TZ"))
      FZone = Zone;
    // Berlin has an offset from UTC and a daylight-saving shift, so local and UTC readings differ:
    // 09:00:00 UTC shows as 10:00:00 in winter.
    setenv("TZ", "Europe/Berlin", 1);
  }
  void TearDown() override {
    LocaleFormats = SavedFormats;
    // A TZ that was not set before is removed again rather than set to an empty text, which the C
    // library would read as a zone of its own.
    if (FZone)
      setenv("TZ", FZone->c_str(), 1);
    else
      unsetenv("TZ");
  }

  // The form reads the clock, the kernel's state and the settings while it is created, so the
  // fakes and the settings file have to be in place before this call. A failed ASSERT returns from
  // here only, not from the test.
  void Create() {
    App.CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Widget()));
  }
  static QWidget& Widget() { return WidgetOf(*Form1); }
  static void Click(TControl* Button) { ClickControl(*Button); }
  static std::string Line(TLabel* Label) { return Label->Caption(); }
  // Start, Stop and Elapsed in that order; a line without a reading yet is an empty string and
  // still takes its place in the vector.
  static std::vector<std::string> ResultLines() {
    return {Line(Form1->Label5), Line(Form1->Label6), Line(Form1->Label7)};
  }
  // Opens the menu with a right click and chooses the entry of Key, as a user does.
  static void ChooseFromMenu(Qt::Key Key) {
    // Chooser lives only as long as this call, so the entry is chosen while the right click below
    // is still handling events. It polls because the popup doesn't exist yet when the timer
    // starts.
    QTimer Chooser;
    QObject::connect(&Chooser, &QTimer::timeout, [&] {
      if (auto* Menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // Stopped before the key goes out, so a further timeout during the entry's action can't
        // press the key a second time.
        Chooser.stop();
        QTest::keyClick(Menu, Key);
      }
    });
    // Started before the click, since the click may not return until the menu has closed.
    Chooser.start(5);
    // Sent to the window handle and not to a widget, so Qt finds the control under the point
    // itself, as it does for a real mouse.
    QTest::mouseClick(Widget().windowHandle(), Qt::RightButton, {}, QPoint(144, 114));
  }

  // The program's timers and the log's pause between tries pass on it.
  TFakeSteadyClock Steady;
  // Declared after Steady, so the fake clock is in place before the application is constructed and
  // is destroyed after it.
  TApplication App{"varnetto"};
  TLocaleFormats SavedFormats;

private:
  // Empty when TZ was not set before the test.
  std::optional<std::string> FZone;
};

TEST_F(Observer, MenuEntriesFollowTheFirstThreeAfterASeparator) {
  TFakeInstants Clock({Morning, 0});
  Create();
  const std::vector<TMenuItem*>& Items = Form1->PopupMenu1->Items();
  // An ASSERT, because the checks below index up to Items[14] and would run past the end of a
  // shorter menu.
  ASSERT_EQ(Items.size(), 15u);
  EXPECT_EQ(Items[2], Form1->Topset);
  EXPECT_EQ(Items[3], Form1->N1);
  EXPECT_EQ(Form1->N1->Caption(), "-");
  EXPECT_EQ(Items[4], Form1->UniversalTime1);
  EXPECT_EQ(Form1->UniversalTime1->Caption(), "Universal Time (UTC)");
  EXPECT_FALSE(Form1->UniversalTime1->Checked()) << "off by default";
  EXPECT_EQ(Items[5], Form1->CopyResults1);
  EXPECT_EQ(Form1->CopyResults1->Caption(), "Copy Results");
  EXPECT_EQ(Form1->CopyResults1->ShortCut(), "Ctrl+C");
  EXPECT_EQ(Items[6], Form1->EventLog1);
  EXPECT_EQ(Form1->EventLog1->Caption(), "Event Log...");
  EXPECT_EQ(Items[7], Form1->ClockStatus1);
  EXPECT_EQ(Form1->ClockStatus1->Caption(), "Clock Status...");
  EXPECT_EQ(Items[8], Form1->ReactionTime1);
  EXPECT_EQ(Form1->ReactionTime1->Caption(), "Reaction Time...");
  EXPECT_EQ(Items[9], Form1->ReadingKeys1);
  EXPECT_EQ(Form1->ReadingKeys1->Caption(), "Reading Keys...");
  EXPECT_FALSE(Form1->Mark4->Visible()) << "no reading key until the observer chooses one";
  EXPECT_FALSE(Form1->StartKey());
  EXPECT_EQ(Items[10], Form1->NightColours1);
  EXPECT_EQ(Form1->NightColours1->Caption(), "Night Colours");
  EXPECT_FALSE(Form1->NightColours1->Checked()) << "off by default";
  EXPECT_EQ(Items[11], Form1->ReadingTones1);
  EXPECT_EQ(Form1->ReadingTones1->Caption(), "Reading Tones");
  EXPECT_FALSE(Form1->ReadingTones1->Checked()) << "off by default";
  EXPECT_EQ(Items[12], Form1->SecondBeeps1);
  EXPECT_EQ(Form1->SecondBeeps1->Caption(), "Second Beeps");
  EXPECT_FALSE(Form1->SecondBeeps1->Checked()) << "off by default";
  EXPECT_EQ(Items[13], Form1->SpokenResults1);
  EXPECT_EQ(Form1->SpokenResults1->Caption(), "Spoken Results");
  EXPECT_FALSE(Form1->SpokenResults1->Checked()) << "off by default";
  EXPECT_EQ(Items[14], Form1->Observer1);
  EXPECT_EQ(Form1->Observer1->Caption(), "Observer...");
  EXPECT_EQ(Line(Form1->Label4), "Time:");
}

// Start at 10:00:00 and Stop 5.25 s later in Berlin, shortly after midnight UTC's date is the
// day before; switching redraws the readings and leaves the elapsed line.
TEST_F(Observer, UniversalTimeShowsTheClockAndTheReadingsInUtc) {
  // The expected UTC lines are the Berlin ones less an hour, while a difference between two
  // instants is the same in both, so the elapsed line must not change or gain the suffix.
  TFakeInstants Clock({Morning, 0});
  Create();
  Click(Form1->SpeedButton1);
  Clock.Set({Morning + 5, 250});
  Click(Form1->SpeedButton2);
  ASSERT_EQ(ResultLines(),
            (std::vector<std::string>{"Start time = 10:00:00.000", "Stop time = 10:00:05.250",
                                      "Elapsed time = 00:00:05.250"}));
  Clock.Set({Morning - 9 * 3600 - 1800, 0}); // 00:30 in Berlin, 23:30 the day before in UTC
  // The tick is called by hand, since the fake steady clock stands still and no timer fires.
  Form1->Timer1->Tick();
  EXPECT_EQ(Line(Form1->Label1), "00:30:00");
  EXPECT_EQ(Line(Form1->Label2), "2024/01/05");

  ChooseFromMenu(Qt::Key_U);
  EXPECT_TRUE(Form1->UniversalTime1->Checked());
  EXPECT_EQ(Line(Form1->Label4), "UTC:");
  EXPECT_EQ(Line(Form1->Label1), "23:30:00") << "the clock follows at once";
  EXPECT_EQ(Line(Form1->Label2), "2024/01/04");
  // The clock now stands at 23:30, yet the lines show 09:00:00 and 09:00:05.250: they are redrawn
  // from the stored readings and not from a new one.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Start time = 09:00:00.000 UTC",
                                                     "Stop time = 09:00:05.250 UTC",
                                                     "Elapsed time = 00:00:05.250"}));
  // A regular tick after the switch must give the same UTC time and date, so the switch and the
  // tick agree.
  Form1->Timer1->Tick();
  EXPECT_EQ(Line(Form1->Label1), "23:30:00");
  EXPECT_EQ(Line(Form1->Label2), "2024/01/04");

  Clock.Set({Morning + 60, 0});
  Click(Form1->SpeedButton1);
  // A new Start empties the Stop and Elapsed lines, and an empty line gets no " UTC" suffix.
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Start time = 09:01:00.000 UTC", "", ""}));

  Form1->UniversalTime1->Click();
  EXPECT_FALSE(Form1->UniversalTime1->Checked());
  EXPECT_EQ(Line(Form1->Label4), "Time:");
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Start time = 10:01:00.000", "", ""}))
      << "an empty line stays empty";
}

TEST_F(Observer, TheTimeOfDayStaysEmptyUntilTheFirstTickAlsoInUtc) {
  // Written before Create, so the form starts with Universal Time on and no click is involved.
  WriteSettings("[Form]\nLeft=1\nTop=2\nAlways on Top=1\n[Options]\nUniversal Time=1\n");
  TFakeInstants Clock({Morning - 9 * 3600 - 1800, 0});
  Create();
  EXPECT_TRUE(Form1->UniversalTime1->Checked());
  EXPECT_EQ(Line(Form1->Label4), "UTC:");
  EXPECT_EQ(Line(Form1->Label2), "2024/01/04") << "the UTC date from the start";
  // Only the time waits for a tick; the label and the date above are already filled at creation.
  EXPECT_EQ(Line(Form1->Label1), "");
}

// One run of the program: the settings file before it, the user's switches, and the whole file
// expected after the close, compared byte for byte.
struct TOptionsRow {
  const char* Name;
  int Switches;       // how often the user chooses "Universal Time (UTC)"
  const char* Before; // the file before the run; nullptr: none
  const char* After;
};

class OptionsWritten : public Observer, public testing::WithParamInterface<TOptionsRow> {};

TEST_P(OptionsWritten, OnlyOnceTheUserChangedOne) {
  const TOptionsRow& Row = GetParam();
  if (Row.Before)
    WriteSettings(Row.Before);
  TFakeInstants Clock({Morning, 0});
  Create();
  // A known position makes Left=10 and Top=20 certain in the file, wherever the window was first
  // placed.
  Form1->SetLeft(10);
  Form1->SetTop(20);
  // Each click toggles the option, so two clicks end at the starting value but still count as a
  // change, as the row SwitchedOnAndOffAgain shows.
  for (int I = 0; I < Row.Switches; ++I)
    Form1->UniversalTime1->Click();
  // FormClose takes the action by reference and therefore needs a variable. It is called directly,
  // which writes the settings without closing the window.
  TCloseAction Action = caHide;
  Form1->FormClose(Form1, Action);
  EXPECT_EQ(SettingsText().toStdString(), Row.After);
}

// Without a change the options section is neither added nor touched: "Universal Time=yes" survives
// as spelled. After a change both options are written, Night Colours too, although only Universal
// Time was switched. A section new to the file follows a blank line; one already there is updated
// in place. "$1" counts as on, since a single switch turns it into 0.
INSTANTIATE_TEST_SUITE_P(
    Runs, OptionsWritten,
    testing::Values(
        TOptionsRow{"NeverChangedKeepsTheFourLines", 0, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n"},
        TOptionsRow{"SwitchedOn", 1, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n\n[Options]\nUniversal "
                    "Time=1\nNight Colours=0\n"},
        TOptionsRow{"SwitchedOnAndOffAgain", 2, nullptr,
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n\n[Options]\nUniversal "
                    "Time=0\nNight Colours=0\n"},
        TOptionsRow{"SwitchedOffFromTheFile", 1,
                    "[Form]\nLeft=1\nTop=2\nAlways on Top=1\n[Options]\nUniversal Time=$1\n",
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n[Options]\nUniversal Time=0\n"
                    "Night Colours=0\n"},
        TOptionsRow{"UnchangedKeepsWhatTheFileHolds", 0,
                    "[Form]\nLeft=1\nTop=2\nAlways on Top=1\n[Options]\nUniversal Time=yes\n",
                    "[Form]\nLeft=10\nTop=20\nAlways on Top=1\n[Options]\nUniversal Time=yes\n"}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A Start and a Stop as instants in UTC, with the three result lines they must give in Berlin
// local time.
struct TElapsedRow {
  const char* Name;
  std::optional<TClockInstant> Start; // none: no Start since the program started
  TClockInstant Stop;
  std::vector<std::string> Lines;
};

class ElapsedInBerlin : public Observer, public testing::WithParamInterface<TElapsedRow> {};

TEST_P(ElapsedInBerlin, Lines) {
  const TElapsedRow& Row = GetParam();
  // The clock begins at the Stop, so the row without a Start also has an instant for Create to
  // read.
  TFakeInstants Clock(Row.Stop);
  Create();
  if (Row.Start) {
    Clock.Set(*Row.Start);
    Click(Form1->SpeedButton1);
  }
  Clock.Set(Row.Stop);
  Click(Form1->SpeedButton2);
  EXPECT_EQ(ResultLines(), Row.Lines);
}

// The elapsed time is the difference of the instants, not of the local times shown. Over the
// fall-back, 4.111 s less 0.500 s gives 3.611 s although the local clock went back an hour; over
// the spring shift two seconds stay two. A negative difference wraps into the day: minus 5 s
// becomes 23:59:55. Without a Start the Stop's local time of day is itself the result,
// 02:00:02.111, even though that night's repeated hour makes more time pass since midnight.
INSTANTIATE_TEST_SUITE_P(
    Shifts, ElapsedInBerlin,
    testing::Values(TElapsedRow{"FallBackDoesNotEnter",
                                TClockInstant{BeforeFallBack, 500},
                                {BeforeFallBack + 4, 111},
                                {"Start time = 02:59:58.500", "Stop time = 02:00:02.111",
                                 "Elapsed time = 00:00:03.611"}},
                    TElapsedRow{"SpringForwardDoesNotEnter",
                                TClockInstant{1'711'846'799, 0},
                                {1'711'846'801, 0},
                                {"Start time = 01:59:59.000", "Stop time = 03:00:01.000",
                                 "Elapsed time = 00:00:02.000"}},
                    TElapsedRow{"ClockSteppedBackStillEnters",
                                TClockInstant{Morning, 0},
                                {Morning - 5, 0},
                                {"Start time = 10:00:00.000", "Stop time = 09:59:55.000",
                                 "Elapsed time = 23:59:55.000"}},
                    TElapsedRow{"StopWithoutStartCountsFromMidnight",
                                std::nullopt,
                                {BeforeFallBack + 4, 111},
                                {"", "Stop time = 02:00:02.111", "Elapsed time = 02:00:02.111"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(Observer, CopyResultsPutsTheLinesOnTheClipboard) {
  TFakeInstants Clock({Morning, 0});
  Create();
  // A known text on the clipboard shows whether a copy took place: with no result line it must
  // still be there afterwards.
  QGuiApplication::clipboard()->setText("before");
  Form1->CopyResults1->Click();
  EXPECT_EQ(Clipboard()->AsText(), "before") << "no line, nothing copied";
  Click(Form1->SpeedButton1);
  Form1->CopyResults1->Click();
  // Only filled lines are copied, each closed by a line feed; the empty Stop and Elapsed lines
  // leave no blank lines behind.
  EXPECT_EQ(Clipboard()->AsText(), "Start time = 10:00:00.000\n");
  Clock.Set({Morning + 5, 250});
  Click(Form1->SpeedButton2);
  ChooseFromMenu(Qt::Key_C);
  EXPECT_EQ(Clipboard()->AsText(),
            "Start time = 10:00:00.000\nStop time = 10:00:05.250\nElapsed time = 00:00:05.250\n");
}

TEST_F(Observer, CtrlCCopiesTooAndNoKeyStartsOrStops) {
  TFakeInstants Clock({Morning, 0});
  Create();
  // Qt delivers a shortcut only in the active window, so without this the Ctrl+C below could be
  // lost.
  Widget().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Widget()));
  Click(Form1->SpeedButton1);
  QGuiApplication::clipboard()->setText("before");
  // The count of clock readings so far. The steady clock stands still, so no tick adds to it, and
  // a rise could only come from a key press.
  const int Calls = Clock.Calls();
  QTest::keyClick(Widget().windowHandle(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->AsText(), "Start time = 10:00:00.000\n");
  // Space and Return would press a focused button, and a plain C is the copy key without Ctrl;
  // none of them may take a reading.
  for (const Qt::Key Key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_S, Qt::Key_C})
    QTest::keyClick(Widget().windowHandle(), Key);
  EXPECT_EQ(Clock.Calls(), Calls) << "no key takes a reading";
  EXPECT_EQ(ResultLines(), (std::vector<std::string>{"Start time = 10:00:00.000", "", ""}));
}

// Each tick is armed from the reading taken after the display: the time to the next whole second.
TEST_F(Observer, EachTickIsArmedForTheNextWholeSecond) {
  TFakeInstants Clock({Morning, 400});
  Create();
  // Creation arms the first tick too: at 400 ms past the second, 1000 - 400 = 600 ms remain.
  EXPECT_EQ(Form1->Timer1->Interval(), 600);
  EXPECT_TRUE(Form1->Timer1->Precise());
  // The interval is 1000 less the millisecond of the arming reading, so it runs from 1 to 1000.
  // Exactly on the second it is 1000 and not 0, which would make the timer fire again at once.
  struct TRow {
    const char* Row;
    int ArmingMillisecond;
    int Interval;
  } Rows[] = {{"just after the second", 1, 999},
              {"late tick", 250, 750},
              {"just before the next second", 999, 1},
              {"on the second", 0, 1000},
              {"same phase twice", 250, 750}};
  for (const TRow& R : Rows) {
    // The first two readings of the tick are at 2 ms and would give 998; only the third, the one
    // taken for arming, leads to the interval the row expects.
    Clock.SetSequence({{Morning + 1, 2}, {Morning + 1, 2}, {Morning + 1, R.ArmingMillisecond}});
    Form1->Timer1->Tick();
    EXPECT_EQ(Form1->Timer1->Interval(), R.Interval) << R.Row;
    EXPECT_TRUE(Form1->Timer1->Enabled()) << R.Row;
  }
  // A clock stepped to another phase is followed at the next tick.
  Clock.Set({Morning - 3600, 900});
  Form1->Timer1->Tick();
  // The wall clock went back an hour and to 900 ms past the second, and a single tick is enough to
  // arm for the remaining 1000 - 900 = 100 ms.
  EXPECT_EQ(Form1->Timer1->Interval(), 100);
}

TEST_F(Observer, TheTimerTicksJustAfterTheArmedSecond) {
  TFakeInstants Clock({Morning, 0});
  Create();
  Clock.Set({Morning, 900}); // the next tick is armed for 100 ms
  Form1->Timer1->Tick();
  // The wall clock and the steady clock are separate fakes: this sets what the next tick will
  // read, and the advance below makes that tick happen.
  Clock.Set({Morning + 1, 5});
  // The limit of 1 s is fake time and well above the 100 ms armed, so a timer that was not armed
  // fails here instead of hanging.
  ASSERT_TRUE(Steady.AdvanceUntil([] { return Line(Form1->Label1) == "10:00:01"; }, 1s));
}

std::vector<std::vector<std::string>> LogRecords() {
  QFile File(QString::fromStdString(EventLogPath()));
  std::vector<std::vector<std::string>> Records;
  // A log that doesn't exist gives no records, not a failure here, so the caller's own comparison
  // reports it.
  if (!File.open(QIODevice::ReadOnly))
    return Records;
  // The file ends with a line feed, which leaves an empty last piece to skip. chopped(1) takes off
  // the one character that still stands before each line feed. A line that can't be split as CSV
  // becomes a single "broken: ..." field, so its text appears in the failure message. The first
  // record is the header.
  for (const QByteArray& Line : File.readAll().split('\n'))
    if (!Line.isEmpty())
      Records.push_back(SplitCsvRecord(Line.chopped(1).toStdString())
                            .value_or(std::vector<std::string>{"broken: " + Line.toStdString()}));
  return Records;
}

// The records' fields from the first column up to and with Last.
std::vector<std::vector<std::string>> LogRecordsThrough(const std::string& Last) {
  const std::vector<std::string>& Columns = EventLogColumns();
  // The count of columns to keep, hence the + 1: "clock step ms" is the thirteenth, so End is 13.
  // Last has to be one of the column names.
  const auto End = std::find(Columns.begin(), Columns.end(), Last) - Columns.begin() + 1;
  std::vector<std::vector<std::string>> Records;
  // Taken by value, so the copy can be cut to length and then moved into the result.
  for (std::vector<std::string> Record : LogRecords()) {
    Record.resize(std::size_t(End));
    Records.push_back(std::move(Record));
  }
  return Records;
}

// Name has to be one of the columns; for an unknown one the result is the number of columns, which
// is no valid index into a record.
std::size_t ColumnIndex(const std::string& Name) {
  const std::vector<std::string>& Columns = EventLogColumns();
  return std::size_t(std::find(Columns.begin(), Columns.end(), Name) - Columns.begin());
}

TEST_F(Observer, StartsAndStopsAreLogged) {
  TFakeInstants Clock({Morning, 0});
  // In place before Create, because the form asks for the kernel's state at creation and a click
  // logs the state it already holds.
  const TFakeKernelClock Kernel(SynchronisedClock());
  Create();
  Click(Form1->SpeedButton1);
  Clock.Set({Morning + 5, 250});
  Click(Form1->SpeedButton2);
  // The clock is not moved, so this Start repeats the Stop's time. Its number is 2, while the Stop
  // before it carries the number of its own Start.
  Click(Form1->SpeedButton1);
  // The log is written in the background, so the file may be read only once it has settled; the 5
  // s are a limit, not a fixed pause.
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5s));
  const std::string& Run = ProgramRunId();
  // The thirteen columns up to "clock step ms". Later columns, such as those of the time source,
  // are left out here and have their own test.
  const std::vector<std::string> Header(EventLogColumns().begin(), EventLogColumns().begin() + 13);
  EXPECT_EQ(LogRecordsThrough("clock step ms"),
            (std::vector<std::vector<std::string>>{
                Header,
                {Run, "1", "Start", "2024-01-05", "10:00:00.000", "2024-01-05", "09:00:00.000",
                 "+01:00", "", "yes", "11.250", "1.200", ""},
                {Run, "1", "Stop", "2024-01-05", "10:00:05.250", "2024-01-05", "09:00:05.250",
                 "+01:00", "00:00:05.250", "yes", "11.250", "1.200", ""},
                {Run, "2", "Start", "2024-01-05", "10:00:05.250", "2024-01-05", "09:00:05.250",
                 "+01:00", "", "yes", "11.250", "1.200", ""}}));
}

// A click takes the state the last tick read and never asks the kernel itself; the tick after a
// change brings the new state into the next line.
TEST_F(Observer, EachLineCarriesTheClockStateOfTheLastTick) {
  TFakeInstants Clock({Morning, 0});
  TFakeKernelClock Kernel(LargeErrorClock());
  Create();
  const int AskedAtCreation = Kernel.Queries();
  EXPECT_EQ(AskedAtCreation, 1) << "the mark shows the state from the start";
  // The kernel's state changes but no tick follows yet, so the next two clicks must still log the
  // old state, 340.000 ms.
  Kernel.Set(UnsynchronisedClock());
  Click(Form1->SpeedButton1);
  Click(Form1->SpeedButton2);
  EXPECT_EQ(Kernel.Queries(), AskedAtCreation) << "Start and Stop never ask the kernel";
  Form1->Timer1->Tick();
  Click(Form1->SpeedButton2);
  // One query for the one tick; the click after it adds none.
  EXPECT_EQ(Kernel.Queries(), AskedAtCreation + 1);
  Kernel.Set(UnknownClock());
  Form1->Timer1->Tick();
  Click(Form1->SpeedButton2);
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5s));
  // Holds columns 9 to 11 of each record, header included, so the expected list begins with the
  // column names.
  std::vector<std::vector<std::string>> Clocks;
  for (const std::vector<std::string>& Record : LogRecords())
    Clocks.emplace_back(Record.begin() + 9, Record.begin() + 12);
  EXPECT_EQ(Clocks,
            (std::vector<std::vector<std::string>>{
                {"clock synchronised", "clock maximum error ms", "clock estimated error ms"},
                {"yes", "340.000", ""},
                {"yes", "340.000", ""},
                {"no", "16000.000", "16000.000"},
                {"unknown", "", ""}}));
}

// The readings carry the monotonic clock: the test's instants give it beside the wall clock.
TClockInstant At(std::int64_t Seconds, int Millisecond, std::int64_t MonotonicMs) {
  // The wall clock and the monotonic clock are given separately so that a test can make them
  // disagree. A millisecond is 1,000,000 ns: 1000 becomes 1,000,000,000.
  return {.Seconds = Seconds, .Millisecond = Millisecond, .MonotonicNs = MonotonicMs * 1'000'000};
}

// A Stop whose wall and monotonic readings may have moved by different amounts since the Start,
// and what the window and the log must make of it.
struct TStepRow {
  const char* Name;
  TClockInstant Stop;    // the Start is At(Morning, 0, 1000)
  const char* StepField; // the Stop's clock step ms
  bool Marked;           // the main window's step mark shows
};

class StepsBetweenStartAndStop : public Observer, public testing::WithParamInterface<TStepRow> {};

// The result lines are the wall clock's, stepped or not; the mark and the log's last column say
// whether the clock was set between Start and Stop, and the next Start takes the mark away.
TEST_P(StepsBetweenStartAndStop, AreMarkedAndLoggedWithTheLinesAsTheyWere) {
  TFakeInstants Clock(At(Morning, 0, 1000));
  const TFakeKernelClock Kernel(SynchronisedClock());
  Create();
  EXPECT_FALSE(Form1->Mark3->Visible());
  Click(Form1->SpeedButton1);
  Clock.Set(GetParam().Stop);
  Click(Form1->SpeedButton2);
  EXPECT_EQ(Form1->Mark3->Visible(), GetParam().Marked);
  // The name is checked for the hidden mark as well, as it doesn't depend on whether a step was
  // found.
  EXPECT_EQ(Form1->Mark3->AccessibleName(), ClockSteppedMarkName);
  // The wall clock's difference in days, the unit of TimeValue. TimeOfDay then drops whole days:
  // 86,405 s shows as 00:00:05.000.
  const TimeValue Wall = double(GetParam().Stop.Seconds - Morning) / 86'400.0 +
                         GetParam().Stop.Millisecond / 86'400'000.0;
  EXPECT_EQ(Line(Form1->Label7),
            FormatTimeValue("\"Elapsed time = \"hh:nn:ss.zzz", TimeOfDay(Wall)));
  Click(Form1->SpeedButton1);
  EXPECT_FALSE(Form1->Mark3->Visible()) << "a new measurement starts unstepped";
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5s));
  const std::vector<std::vector<std::string>> Records = LogRecordsThrough("clock step ms");
  // The header, the Start, the Stop and the second Start; the indexes below rest on this order.
  ASSERT_EQ(Records.size(), 4u);
  EXPECT_EQ(Records[1].back(), "");
  EXPECT_EQ(Records[2].back(), GetParam().StepField);
  EXPECT_EQ(Records[3].back(), "");
}

// The step is the wall clock's difference less the monotonic one. Forward: 11,688 - 6,688 = 5000
// ms; back: 2,200 - 3,000 = -800 ms. A difference of 2 ms (6,690 - 6,688) is let pass and logged
// as empty, 3 ms is marked. Over a day both clocks advance 86,405,000 ms, so there is no step
// although the elapsed line wraps. A Stop without a monotonic reading is not compared at all, even
// 20 s on.
INSTANTIATE_TEST_SUITE_P(
    Readings, StepsBetweenStartAndStop,
    testing::Values(
        TStepRow{"SetForwardFiveSeconds", At(Morning + 11, 688, 7688), "5000.000", true},
        TStepRow{"SetBackEightHundredMilliseconds", At(Morning + 2, 200, 4000), "-800.000", true},
        TStepRow{"UnsteppedToTheMillisecond", At(Morning + 6, 688, 7688), "", false},
        TStepRow{"WithinTheBound", At(Morning + 6, 690, 7688), "", false},
        TStepRow{"JustBeyondTheBound", At(Morning + 6, 691, 7688), "3.000", true},
        TStepRow{"AnEventOverADayIsNoStep", At(Morning + 86'405, 0, 86'406'000), "", false},
        TStepRow{"WithoutTheMonotonicClockNothingIsCompared", {Morning + 20, 0}, "", false}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// 2017-01-01 00:00:00 UTC: the kernel's clock read 1483228799 (23:59:59) twice before it, the
// second time inside the inserted leap second.
constexpr std::int64_t NewYear2017 = 1'483'228'800;

// The kernel's time and leap state as ntp_gettime gives them together, for the readings that ask.
class TFakeKernelTime {
public:
  TFakeKernelTime() {
    // The source holds a pointer to this object, which is why the class can't be copied and why
    // the destructor has to take the source away again.
    SetKernelTimeSource([this] {
      ++FAsked;
      return FTime;
    });
  }
  ~TFakeKernelTime() { SetKernelTimeSource({}); }
  TFakeKernelTime(const TFakeKernelTime&) = delete;
  TFakeKernelTime& operator=(const TFakeKernelTime&) = delete;
  // The millisecond is turned into nanoseconds, 500 into 500,000,000. Set it to the same instant
  // as the fake wall clock, since near a leap second the readings take the kernel's answer.
  void Set(std::int64_t Seconds, int Millisecond, TKernelLeap Leap, bool LeapDone = false) {
    FTime = {.Known = true,
             .Seconds = Seconds,
             .Nanoseconds = Millisecond * 1'000'000,
             .Leap = Leap,
             .LeapDone = LeapDone};
  }
  int Asked() const { return FAsked; }

private:
  TKernelTime FTime;
  // Counts the queries, so a test can tell a reading that asked the kernel from one that did not.
  int FAsked = 0;
};

// A synchronised clock in which only the leap state differs, so nothing else can explain a changed
// result.
TKernelClockState Announcing(TKernelLeap Leap) {
  TKernelClockState State = SynchronisedClock();
  State.Leap = Leap;
  return State;
}

// Around the leap second the readings ask the kernel, whose answer they take: the result lines
// show the time as the kernel's clock read it, as they always do, and a Stop whose Start was
// before the inserted second has the wall clock set back a second, marked as any step is; the
// log writes the second inside it as 60, in UTC and in local time. A reading away from the end of
// the day asks nothing.
TEST_F(Observer, AReadingInsideALeapSecondIsLoggedAsSecond60) {
  TFakeInstants Clock(At(NewYear2017 - 3600, 0, 1000));
  // The leap second is announced from the start, so the absence of queries an hour earlier is due
  // to the distance from midnight and not to a missing announcement.
  TFakeKernelClock Kernel(Announcing(TKernelLeap::Insert));
  TFakeKernelTime KernelTime;
  Create();
  Click(Form1->SpeedButton1);
  Click(Form1->SpeedButton2);
  EXPECT_EQ(KernelTime.Asked(), 0) << "an hour before midnight nothing is asked";

  // Half a second before the inserted second begins. The monotonic 5000 ms is the base for the
  // step worked out at the Stop.
  Clock.Set(At(NewYear2017 - 1, 500, 5000));
  KernelTime.Set(NewYear2017 - 1, 500, TKernelLeap::Insert);
  Click(Form1->SpeedButton1);
  // Clicks use the state of the last tick, so the tick has to run between this change and the Stop
  // for the Stop to know that the leap second is in progress.
  Kernel.Set(Announcing(TKernelLeap::InProgress));
  Form1->Timer1->Tick();
  // The wall clock reads 23:59:59 a second time, now at 300 ms, while the monotonic clock has
  // moved on by 800 ms.
  Clock.Set(At(NewYear2017 - 1, 300, 5800));
  KernelTime.Set(NewYear2017 - 1, 300, TKernelLeap::InProgress);
  Click(Form1->SpeedButton2);
  // At least one query for each of the two clicks near midnight.
  EXPECT_GE(KernelTime.Asked(), 2);
  // The wall clock went from 59.500 to 59.300, which is -0.2 s and wraps to 23:59:59.800. Berlin
  // is an hour ahead, hence 00:59:59.
  EXPECT_EQ(ResultLines(),
            (std::vector<std::string>{"Start time = 00:59:59.500", "Stop time = 00:59:59.300",
                                      "Elapsed time = 23:59:59.800"}));
  EXPECT_TRUE(Form1->Mark3->Visible());

  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5s));
  const std::vector<std::vector<std::string>> Records = LogRecordsThrough("clock step ms");
  ASSERT_EQ(Records.size(), 5u);
  // Fields 3 to 6 are the local date and time and the UTC date and time. Records 3 and 4 are the
  // second pair of clicks, after the header and the first pair.
  const std::vector<std::string> Start(Records[3].begin() + 3, Records[3].begin() + 7);
  const std::vector<std::string> Stop(Records[4].begin() + 3, Records[4].begin() + 7);
  EXPECT_EQ(Start,
            (std::vector<std::string>{"2017-01-01", "00:59:59.500", "2016-12-31", "23:59:59.500"}));
  EXPECT_EQ(Stop,
            (std::vector<std::string>{"2017-01-01", "00:59:60.300", "2016-12-31", "23:59:60.300"}));
  // The wall clock's -200 ms less the monotonic 800 ms gives -1000 ms, the inserted second.
  EXPECT_EQ(Records[4].back(), "-1000.000");
}

// Each line names the time service and its source as its worker last found them, with the age of
// that account; the click takes what is there and never waits for a look.
TEST_F(Observer, EachLineCarriesTheTimeSourceOfTheLastLook) {
  TFakeInstants Clock({Morning, 0});
  const TFakeKernelClock Kernel(SynchronisedClock());
  TTimeService Service{.Names = "chrony", .Hidden = false};
  Service.Account =
      TTimeSourceAccount{.Service = "chrony", .Source = "ntp.example.org (192.0.2.1)"};
  const TFakeTimeService Chrony(Service);
  Create();
  // The account arrives from a worker, so the click has to wait for it; an earlier one could log a
  // line without a time source.
  ASSERT_TRUE(QTest::qWaitFor([] { return LatestTimeService().has_value(); }));
  Click(Form1->SpeedButton1);
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5s));
  const std::vector<std::vector<std::string>> Records = LogRecords();
  ASSERT_EQ(Records.size(), 2u);
  EXPECT_EQ(Records[1][ColumnIndex("time service")], "chrony");
  EXPECT_EQ(Records[1][ColumnIndex("time source")], "ntp.example.org (192.0.2.1)");
  // The age depends on how long the test itself took, so only a range is checked. An empty field
  // makes stod throw and fails the test.
  const double Age = std::stod(Records[1][ColumnIndex("time source age s")]);
  EXPECT_GE(Age, 0.0);
  EXPECT_LT(Age, 30.0);
}

// A log that cannot be written shows in the caption and in the window's own mark, takes no click
// and stops no reading; the lines follow once the cause is gone, and the mark goes.
TEST_F(Observer, ALogThatFailsIsShownWithoutABox) {
  const QString Folder = QString::fromStdString(EventLogFolder());
  // Only the parent is made, so that a plain file can take the place of the log's folder and keep
  // the log from being written.
  QDir().mkpath(QFileInfo(Folder).path());
  {
    // The block closes the file before the program starts, leaving just the obstacle behind.
    QFile InTheWay(Folder);
    ASSERT_TRUE(InTheWay.open(QIODevice::WriteOnly));
  }
  TFakeInstants Clock({Morning, 0});
  // Collects the error boxes from before the form's creation to the end of the test, so one raised
  // at any stage would be found.
  TErrorBoxProbe Probe;
  Create();
  Click(Form1->SpeedButton1);
  Clock.Set({Morning + 5, 250});
  Click(Form1->SpeedButton2);
  EXPECT_EQ(ResultLines(),
            (std::vector<std::string>{"Start time = 10:00:00.000", "Stop time = 10:00:05.250",
                                      "Elapsed time = 00:00:05.250"}));
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5s));
  ASSERT_EQ(ProgramEventLog().State(), TEventLogState::Failing);
  // The log has already failed, but the window looks at its state only on a tick, so the mark must
  // still be hidden here.
  EXPECT_FALSE(Form1->Mark2->Visible()) << "shown from the next tick";
  Form1->Timer1->Tick();
  EXPECT_EQ(Widget().windowTitle(), "Varnetto - event log not saved");
  EXPECT_TRUE(WidgetOf(*Form1->Mark2).isVisibleTo(&Widget()))
      << "the window itself says so, in its colours";
  EXPECT_EQ(Form1->Mark2->Symbol(), msPageCross);
  EXPECT_EQ(Form1->Mark2->AccessibleName(), "Event log not saved");
  EXPECT_TRUE(Probe.Boxes().empty());

  QFile::remove(Folder);
  // Without this wait the clock could be advanced before the log has begun its pause, and the next
  // try would then not fall due.
  ASSERT_TRUE(Steady.WaitForWaiters(1)) << "the log waits for its next try";
  Steady.Advance(TEventLog::RetryInterval);
  // The retry is due now but still needs real time to run, hence a wait on the real clock for up
  // to 5000 ms.
  ASSERT_TRUE(
      QTest::qWaitFor([] { return ProgramEventLog().State() == TEventLogState::Saving; }, 5000));
  // The caption and the mark change on a tick, so the fake clock is advanced until Timer1 has
  // fired.
  EXPECT_TRUE(Steady.AdvanceUntil([] { return Widget().windowTitle() == "Varnetto"; }, 5s));
  EXPECT_FALSE(WidgetOf(*Form1->Mark2).isVisibleTo(&Widget()))
      << "gone once the log is written again";
  // The header, the Start and the Stop: both clicks made while the log was failing were kept and
  // written afterwards.
  EXPECT_EQ(LogRecords().size(), 3u);
  EXPECT_TRUE(Probe.Boxes().empty());
}

} // namespace
