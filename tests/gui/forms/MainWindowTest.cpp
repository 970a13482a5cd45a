// The main window as the program builds it: its layout, its creation, the live clock, Start and
// Stop, and its failure paths, on a fake clock.
#include "forms/Timeunit.h"
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/RunUntilTerminated.h"
#include "tests/gui/support/SettingsFile.h"
#include "tests/gui/support/Widgets.h"
#include "tests/support/FakeSteadyClock.h"
#include "tests/support/SavedLocaleFormats.h"
#include "time/LocaleFormats.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>

namespace {

// The one-second clock, with room to spare; its ticks come on the fixture's steady clock.
constexpr std::chrono::milliseconds OneTick{2500};

// Call it before Create, which is when the program reads the settings. A failed ASSERT here only
// leaves this helper, and the calling test goes on.
void WriteSettings(const char* Text) {
  // Opening a file for writing does not make missing folders, so the folder has to exist first.
  QDir().mkpath(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")));
  QFile File(SettingsPath());
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The text reaches the disk at the latest when File is destroyed at the end of this function, so
  // the program then reads it whole.
  File.write(Text);
}

// A fresh program for each test: no settings file, readings at zero, the real locale formats
// except a colon as time separator, and a fake clock.
class MainWindow : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    // QFile::remove does not delete a folder, and
    // AFailedWriteKeepsTheWindowOpenUntilACloseSucceeds puts one at this very path. If it stops
    // early the folder stays, and the next test would find it.
    QDir(SettingsPath()).removeRecursively();
    // These readings and the count live outside the fixture, so they outlast a test. Without the
    // reset, the first row of StartAndStopLines would measure from an earlier test's start.
    StartTime.reset();
    StopTime.reset();
    StartCount = 0;
    App.Initialize();
    // Set after Initialize, so that the colon stands whatever formats the initialization leaves.
    // The expected texts, such as 14:30:15.125, are written with it.
    LocaleFormats.TimeSeparator = ":";
  }
  // The refusal is not part of the fixture object, so one left on would carry over into the next
  // test.
  void TearDown() override { SetTimersRefused(false); }

  // Build the fake clock, and any failure, settings file or error probe a test needs at opening,
  // before this call, because creation already reads the clock and the settings. The wait for
  // exposure matters too: windowHandle() and the simulated mouse need a real window on screen.
  void Create() {
    App.CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Widget()));
  }

  static QWidget& Widget() { return TopLevel("Form1"); }
  // The search goes through all levels, so Label1 inside Panel1 is found from the window. The
  // result is null when no child has both the name and the type T, and Click dereferences it
  // unchecked, so a button name must be exact.
  template <class T = QWidget> static T* Child(const char* Name) {
    return Widget().findChild<T*>(QString::fromLatin1(Name));
  }
  // A left click at the centre of a speed button, as the window system delivers it.
  static void Click(const char* Button) { ClickCentre(Widget(), *Child(Button)); }
  static std::string Line(TLabel* Label) { return Label->Caption(); }

  // Sends a reading through the program's own conversion, so the expected texts are built from the
  // same kind of value as the shown ones. It puts up a second fake clock for a moment, so tests
  // call it only after the program has taken the readings under test.
  static TimeValue ReadingOf(TSystemTime Reading) {
    TFakeClock Clock(Reading);
    return CurrentDateTime();
  }

  // Members are built in this order and destroyed in reverse, so the application comes last and
  // goes first, and the steady clock and the saved formats are there for its whole life.
  TFakeSteadyClock Steady;
  TSavedLocaleFormats SavedFormats;
  TApplication App{"varnetto"};
};

TEST_F(MainWindow, LayoutAsDescribed) {
  TFakeClock Clock;
  Create();
  EXPECT_EQ(Widget().windowTitle(), "Varnetto");
  EXPECT_EQ(Widget().size(), QSize(288, 319));
  EXPECT_EQ(Widget().minimumSize(), Widget().maximumSize()) << "fixed frame";
  EXPECT_FALSE(Widget().windowHandle()->flags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Widget().toolTip(), "Right Click for Menu");

  // Positions are relative to the parent. Label1 at (84, 56) in Panel1, itself at (8, 120), stands
  // at (92, 176) in the window, so a control moved to another parent fails even if it looks
  // unmoved.
  struct TRow {
    const char* Name;
    const char* Parent;
    QPoint TopLeft;
    QSize Size; // empty: the label's own size follows its text
  } Rows[] = {
      {"SpeedButton1", "Form1", {8, 8}, {120, 100}},
      {"SpeedButton2", "Form1", {160, 8}, {120, 100}},
      {"Label5", "Form1", {24, 240}, {}},
      {"Label6", "Form1", {24, 264}, {}},
      {"Label7", "Form1", {24, 288}, {}},
      {"Bevel1", "Form1", {8, 224}, {273, 89}},
      {"Panel1", "Form1", {8, 120}, {273, 97}},
      {"Label1", "Panel1", {84, 56}, {}},
      {"Label2", "Panel1", {84, 12}, {}},
      {"Label3", "Panel1", {20, 24}, {}},
      {"Label4", "Panel1", {20, 68}, {}},
  };
  for (const TRow& R : Rows) {
    QWidget* Control = Child(R.Name);
    ASSERT_NE(Control, nullptr) << R.Name;
    EXPECT_EQ(Control->parentWidget()->objectName(), R.Parent) << R.Name;
    EXPECT_EQ(Control->pos(), R.TopLeft) << R.Name;
    // A row with {} holds a default QSize of -1 by -1, which counts as empty, so the size check is
    // skipped.
    if (!R.Size.isEmpty()) {
      EXPECT_EQ(Control->size(), R.Size) << R.Name;
    }
  }

  struct TText {
    const char* Name;
    QString Text;
    QColor Color;
    int PixelSize;
    bool Bold;
  } Texts[] = {
      {"SpeedButton1", "Start", QColor(0, 128, 0), 32, true},
      {"SpeedButton2", "Stop", QColor(255, 0, 0), 32, true},
      {"Label3", "Date:", Widget().palette().color(QPalette::WindowText), 13, false},
      {"Label4", "Time:", Widget().palette().color(QPalette::WindowText), 13, false},
      {"Label1", "", QColor(0, 0, 0), 27, true},
  };
  // The cast to QAbstractButton is null for a label, and that picks both the text getter and the
  // palette role: ButtonText for buttons, WindowText for labels. A row must therefore name one of
  // these two kinds.
  for (const TText& T : Texts) {
    QWidget* Control = Child(T.Name);
    const auto* Button = qobject_cast<QAbstractButton*>(Control);
    EXPECT_EQ(Button ? Button->text() : qobject_cast<QLabel*>(Control)->text(), T.Text) << T.Name;
    EXPECT_EQ(Control->palette().color(Button ? QPalette::ButtonText : QPalette::WindowText),
              T.Color)
        << T.Name;
    // QFontInfo reports the font really used after matching, not the one asked for. The family
    // check below thus holds only where Liberation Serif is installed.
    EXPECT_EQ(QFontInfo(Control->font()).pixelSize(), T.PixelSize) << T.Name;
    EXPECT_EQ(Control->font().bold(), T.Bold) << T.Name;
  }
  EXPECT_EQ(QFontInfo(Child("SpeedButton1")->font()).family(), "Liberation Serif");
  EXPECT_EQ(Child<QFrame>("Panel1")->frameShadow(), QFrame::Raised);
  EXPECT_EQ(Child<QFrame>("Bevel1")->frameShadow(), QFrame::Raised);
  // Bevel1 spans 224 to 312 in height and so covers the result labels at 240, 264 and 288. Mouse
  // events must pass through it to what lies beneath.
  EXPECT_TRUE(Child("Bevel1")->testAttribute(Qt::WA_TransparentForMouseEvents));
  ASSERT_EQ(Form1->PopupMenu(), Form1->PopupMenu1);
  EXPECT_EQ(Form1->About1->Caption(), "About");
  EXPECT_EQ(Form1->Instructions1->Caption(), "Instructions");
  EXPECT_EQ(Form1->Topset->Caption(), "Stay on Top");
}

TEST_F(MainWindow, OpensWithTheDateAnEmptyTimeAndEmptyResultLines) {
  TFakeClock Clock({2024, 1, 5, 10, 20, 30, 400});
  Create();
  EXPECT_EQ(Line(Form1->Label2), ShortDateText(ReadingOf({2024, 1, 5, 10, 20, 30, 400})));
  EXPECT_EQ(Line(Form1->Label1), "") << "the time waits for the first tick";
  EXPECT_EQ(Line(Form1->Label5), "");
  EXPECT_EQ(Line(Form1->Label6), "");
  EXPECT_EQ(Line(Form1->Label7), "");
  EXPECT_TRUE(Form1->Timer1->Enabled());
  // The reading is 400 ms into its second, so 1000 - 400 = 600 ms remain until the next whole one.
  EXPECT_EQ(Form1->Timer1->Interval(), 600) << "armed for the next whole second";
  EXPECT_TRUE(Form1->Timer1->Precise());
  // No settings file: the defaults.
  EXPECT_EQ(Form1->Left(), 500);
  EXPECT_EQ(Form1->Top(), 400);
  EXPECT_TRUE(Form1->Topset->Checked());
  EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
  EXPECT_TRUE(Widget().windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(QFile::exists(SettingsPath())) << "reading creates no file";
}

TEST_F(MainWindow, OpensWhereTheSettingsSay) {
  // Each value differs from the defaults 500, 400 and on top. The negative Left must come through
  // as it is, without being moved onto the screen.
  WriteSettings("[Form]\nLeft=-120\nTop=35\nAlways on Top=0\n");
  TFakeClock Clock;
  Create();
  EXPECT_EQ(Form1->Left(), -120);
  EXPECT_EQ(Form1->Top(), 35);
  EXPECT_FALSE(Form1->Topset->Checked());
  EXPECT_EQ(Form1->FormStyle(), fsNormal);
  EXPECT_FALSE(Widget().windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainWindow, TicksShowTheTimeThenTheDateFromTwoReadings) {
  TFakeClock Clock({2024, 1, 5, 9, 0, 0, 0});
  Create();
  const TSystemTime Before{2024, 1, 5, 23, 59, 59, 999};
  const TSystemTime After{2024, 1, 6, 0, 0, 0, 0};
  // Set only after Create, whose own readings would otherwise use up the sequence. The two
  // readings are 1 ms apart across midnight, so the date shown tells which of them it came from.
  Clock.SetSequence({Before, After});
  // Label1 stays empty until the first tick, so its filling shows that a tick has run.
  ASSERT_TRUE(Steady.AdvanceUntil([] { return !Line(Form1->Label1).empty(); }, OneTick));
  EXPECT_EQ(Line(Form1->Label1), LongTimeText(ReadingOf(Before))) << "first reading: time";
  EXPECT_EQ(Line(Form1->Label2), ShortDateText(ReadingOf(After))) << "second reading: date";
  // Guards the check above: if both days gave the same text, it would prove nothing.
  EXPECT_NE(ShortDateText(ReadingOf(Before)), ShortDateText(ReadingOf(After)));
}

TEST_F(MainWindow, StartAndStopLines) {
  TFakeClock Clock;
  Create();
  // The rows run in order on one window, and each builds on the state left by those before. With
  // no start, the elapsed time equals the time of day; a start empties the other two lines; a stop
  // keeps the start, so a second stop measures from it again. Whole days are dropped: 25 h 10 min
  // shows as 01:10:00, and 47 h as 47 - 24 = 23:00:00.
  struct TRow {
    const char* Row;
    const char* Button;
    TSystemTime Reading;
    const char* Start;
    const char* Stop;
    const char* Elapsed;
  } Rows[] = {
      {"stop with no start since the program started",
       "SpeedButton2",
       {2024, 1, 5, 14, 30, 15, 125},
       "",
       "Stop time = 14:30:15.125",
       "Elapsed time = 14:30:15.125"},
      {"start", "SpeedButton1", {2024, 1, 5, 10, 0, 0, 0}, "Start time = 10:00:00.000", "", ""},
      {"stop after five seconds",
       "SpeedButton2",
       {2024, 1, 5, 10, 0, 5, 250},
       "Start time = 10:00:00.000",
       "Stop time = 10:00:05.250",
       "Elapsed time = 00:00:05.250"},
      {"split time against the same start",
       "SpeedButton2",
       {2024, 1, 5, 10, 1, 0, 0},
       "Start time = 10:00:00.000",
       "Stop time = 10:01:00.000",
       "Elapsed time = 00:01:00.000"},
      {"start before midnight",
       "SpeedButton1",
       {2024, 1, 5, 23, 59, 58, 500},
       "Start time = 23:59:58.500",
       "",
       ""},
      {"stop after midnight",
       "SpeedButton2",
       {2024, 1, 6, 0, 0, 1, 250},
       "Start time = 23:59:58.500",
       "Stop time = 00:00:01.250",
       "Elapsed time = 00:00:02.750"},
      {"start at eight",
       "SpeedButton1",
       {2024, 1, 6, 8, 0, 0, 0},
       "Start time = 08:00:00.000",
       "",
       ""},
      {"stop in the same millisecond",
       "SpeedButton2",
       {2024, 1, 6, 8, 0, 0, 0},
       "Start time = 08:00:00.000",
       "Stop time = 08:00:00.000",
       "Elapsed time = 00:00:00.000"},
      {"stop 25 hours 10 minutes later",
       "SpeedButton2",
       {2024, 1, 7, 9, 10, 0, 0},
       "Start time = 08:00:00.000",
       "Stop time = 09:10:00.000",
       "Elapsed time = 01:10:00.000"},
      {"start at ten",
       "SpeedButton1",
       {2024, 1, 7, 10, 0, 0, 0},
       "Start time = 10:00:00.000",
       "",
       ""},
      {"stop 47 hours later",
       "SpeedButton2",
       {2024, 1, 9, 9, 0, 0, 0},
       "Start time = 10:00:00.000",
       "Stop time = 09:00:00.000",
       "Elapsed time = 23:00:00.000"},
  };
  for (const TRow& R : Rows) {
    Clock.Set(R.Reading);
    // Creation and earlier rows have already read the clock, so only the difference counts. One
    // reading per click means that the stop and elapsed lines rest on the same instant.
    const int CallsBefore = Clock.Calls();
    Click(R.Button);
    EXPECT_EQ(Clock.Calls() - CallsBefore, 1) << R.Row << ": one reading per click";
    EXPECT_EQ(Line(Form1->Label5), R.Start) << R.Row;
    EXPECT_EQ(Line(Form1->Label6), R.Stop) << R.Row;
    EXPECT_EQ(Line(Form1->Label7), R.Elapsed) << R.Row;
  }
}

TEST_F(MainWindow, OnlyACompleteLeftClickTakesAReading) {
  TFakeClock Clock({2024, 1, 5, 10, 0, 0, 0});
  Create();
  Click("SpeedButton1");
  QWindow* Window = Widget().windowHandle();
  QWidget* Stop = Child("SpeedButton2");
  // The events below go to the QWindow, so the point is in window coordinates, not the button's
  // own.
  const QPoint OnStop = CentreOf(Widget(), *Stop);
  const int Calls = Clock.Calls();

  QTest::mousePress(Window, Qt::LeftButton, {}, OnStop);
  // Stop covers x from 160 to 279 and y from 8 to 107, so (140, 300) is well outside it. A button
  // counts a click only when the release is over it as well.
  QTest::mouseMove(Window, QPoint(140, 300));
  QTest::mouseRelease(Window, Qt::LeftButton, {}, QPoint(140, 300));
  EXPECT_EQ(Clock.Calls(), Calls) << "released off the button";
  {
    // The right button opens the window's menu; close it as soon as it is up.
    QTimer MenuCloser;
    QObject::connect(&MenuCloser, &QTimer::timeout, [] {
      if (QWidget* Menu = QApplication::activePopupWidget())
        Menu->close();
    });
    // The timer repeats, so a tick that comes before the menu is up does nothing and a later one
    // closes it. It ends with this block and cannot close anything later on.
    MenuCloser.start(10);
    QTest::mouseClick(Window, Qt::RightButton, {}, OnStop);
  }
  EXPECT_EQ(Clock.Calls(), Calls) << "the right button";
  EXPECT_EQ(Line(Form1->Label6), "");

  // One reading for each half of the double click. If the second half were lost, the line would
  // stop at 10:00:01.000 instead of 10:00:01.300.
  Clock.SetSequence({{2024, 1, 5, 10, 0, 1, 0}, {2024, 1, 5, 10, 0, 1, 300}});
  QTest::mouseDClick(Window, Qt::LeftButton, {}, OnStop);
  EXPECT_EQ(Clock.Calls(), Calls + 2) << "a double click is two stops";
  EXPECT_EQ(Line(Form1->Label6), "Stop time = 10:00:01.300");
  EXPECT_EQ(Line(Form1->Label7), "Elapsed time = 00:00:01.300");
}

TEST_F(MainWindow, AFailureInCreationIsShownAndTheWindowStillOpens) {
  TFakeClock Clock;
  // Set before Create, so that a reading during creation throws. The box shows the message with a
  // full stop added.
  Clock.Fail(EConvertError("Clock unreadable"));
  TErrorBoxProbe Probe;
  Create();
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_EQ(Probe.Boxes().front().Text, "Clock unreadable.");
  EXPECT_EQ(Probe.Boxes().front().Caption.toStdString(), App.Title());
  EXPECT_TRUE(Widget().isVisible());
  EXPECT_EQ(Line(Form1->Label5), "Label5") << "the steps after the failing one are not done";
  EXPECT_FALSE(Form1->Timer1->Enabled());
  // 296 and 135 are the form's place before any settings are applied; with no settings file, a
  // full creation would have moved it to 500 and 400.
  EXPECT_EQ(Form1->Left(), 296);
  EXPECT_EQ(Form1->Top(), 135);
}

TEST_F(MainWindow, NoTimerLeavesTheDesignTextsAndTheClockStill) {
  // These values differ from the design's 296, 135 and stay on top, so the checks below can tell
  // an unread file from a read one.
  WriteSettings("[Form]\nLeft=10\nTop=20\nAlways on Top=0\n");
  TFakeClock Clock({2024, 1, 5, 10, 20, 30, 400});
  SetTimersRefused(true);
  TErrorBoxProbe Probe;
  Create();
  // Lifted before the click, so a timer asked for by Start would now be granted, and its tick
  // would fill Label1 and fail the last check.
  SetTimersRefused(false);
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_EQ(Probe.Boxes().front().Text, "Not enough timers available.");
  EXPECT_EQ(Line(Form1->Label5), "Label5");
  EXPECT_EQ(Line(Form1->Label6), "Label6");
  EXPECT_EQ(Line(Form1->Label7), "Label7");
  EXPECT_EQ(Form1->Left(), 296) << "the settings are not read";
  EXPECT_EQ(Form1->Top(), 135);
  EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
  // The property stays true although no timer runs behind it, so it does not tell whether ticks
  // come.
  EXPECT_TRUE(Form1->Timer1->Enabled()) << "counts as enabled";

  Click("SpeedButton1");
  EXPECT_EQ(Probe.Boxes().size(), 1u) << "Start does not ask for a timer again";
  EXPECT_EQ(Line(Form1->Label5), "Start time = 10:20:30.400");
  Steady.Advance(std::chrono::milliseconds(1500)); // longer than one interval: no tick may come
  EXPECT_EQ(Line(Form1->Label1), "");
}

TEST_F(MainWindow, AFailedTickIsShownAndTheNextTickRunsAgain) {
  TFakeClock Clock({2024, 1, 5, 10, 0, 0, 0});
  Create();
  // Creation has to succeed first; only the tick's reading is meant to fail.
  Clock.Fail(EConvertError("Clock unreadable"));
  TErrorBoxProbe Probe;
  ASSERT_TRUE(Steady.AdvanceUntil([&] { return !Probe.Boxes().empty(); }, OneTick));
  EXPECT_EQ(Probe.Boxes().front().Text, "Clock unreadable.");
  // A new reading ends the failure. Label1 is still empty, because the failed tick set no text, so
  // its filling can only come from a later tick.
  Clock.Set({2024, 1, 5, 10, 0, 2, 0});
  EXPECT_TRUE(Steady.AdvanceUntil([] { return !Line(Form1->Label1).empty(); }, OneTick));
  EXPECT_EQ(Line(Form1->Label1), LongTimeText(ReadingOf({2024, 1, 5, 10, 0, 2, 0})));
}

TEST_F(MainWindow, ClosingWritesThePlacementAndEndsTheProgram) {
  TFakeClock Clock;
  Create();
  Form1->SetLeft(123);
  Form1->SetTop(-45);
  Form1->Topset->SetChecked(false);
  EXPECT_TRUE(RunUntilTerminated(App, [] { Widget().close(); }));
  QFile File(SettingsPath());
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  // The whole file is compared, so the section name, the key names, their order and the line ends
  // are all fixed by this test.
  EXPECT_EQ(File.readAll(), "[Form]\nLeft=123\nTop=-45\nAlways on Top=0\n");
}

TEST_F(MainWindow, AFailedWriteKeepsTheWindowOpenUntilACloseSucceeds) {
  TFakeClock Clock;
  Create();
  // Made after Create, so that the opening itself meets no obstacle. A file cannot be opened for
  // writing where a folder stands, so the first close fails.
  ASSERT_TRUE(QDir().mkpath(SettingsPath())); // a folder where the file goes
  TErrorBoxProbe Probe;
  bool Ended = RunUntilTerminated(App, [&] {
    Widget().close();
    EXPECT_EQ(Probe.Boxes().size(), 1u);
    EXPECT_TRUE(Widget().isVisible()) << "the window stays open";
    EXPECT_FALSE(App.Terminated());
    // With the folder gone the second close can write. The count of one box after the run shows
    // that it raised no further error.
    QDir(SettingsPath()).removeRecursively();
    Widget().close();
  });
  EXPECT_TRUE(Ended);
  ASSERT_EQ(Probe.Boxes().size(), 1u);
  EXPECT_EQ(Probe.Boxes().front().Text, "Unable to write to Kelsbrook.INI.");
  EXPECT_EQ(Probe.Boxes().front().Caption.toStdString(), App.Title());
  EXPECT_TRUE(QFileInfo(SettingsPath()).isFile());
}

TEST_F(MainWindow, TheSessionEndingEndsWithoutWritingTheSettings) {
  WriteSettings("[Form]\nLeft=1\nTop=2\nAlways on Top=1\n");
  TFakeClock Clock;
  Create();
  // Moves the window away from the saved Left=1, so that a write on the way out would show as
  // Left=300 in the file.
  Form1->SetLeft(300);
  // The signal goes to the test's own process, whose default action is to die. The test therefore
  // also needs the program to have its handler in place by now.
  EXPECT_TRUE(RunUntilTerminated(App, [] { std::raise(SIGTERM); }));
  QFile File(SettingsPath());
  ASSERT_TRUE(File.open(QIODevice::ReadOnly));
  EXPECT_EQ(File.readAll(), "[Form]\nLeft=1\nTop=2\nAlways on Top=1\n");
}

} // namespace
