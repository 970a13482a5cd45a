// Reading keys as the program builds them, offscreen on a fake clock, the keys taken from the
// toolkit's stand-in for the system: the Reading Keys window chooses them (one key for both, Esc
// closing and never chosen, each key shown as it is pressed without a reading); a key's readings
// name it as their device in the event log; the trainer takes the key as well as the mouse and
// keeps each series for its device; and a label applies the personal equation of its reading's
// kind and device.
#include "forms/Readingkeys.h"
#include "forms/Eventlog.h"
#include "forms/ProgramForms.h"
#include "forms/Reaction.h"
#include "forms/Report.h"
#include "forms/Timeunit.h"
#include "record/EventLabels.h"
#include "record/EventLogTable.h"
#include "record/EventRecord.h"
#include "record/ProgramLog.h"
#include "tests/gui/support/ErrorBoxProbe.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/RunUntilTerminated.h"
#include "tests/gui/support/Script.h"
#include "tests/gui/support/SettingsFile.h"
#include "tests/gui/support/StoredMouseSeries.h"
#include "toolkit/GlobalKey.h"
#include "toolkit/qt/TestDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

QByteArray ReadFile(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

void WriteSettings(const QByteArray& Bytes) {
  QDir().mkpath(QFileInfo(SettingsPath()).path());
  QFile File(SettingsPath());
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  File.write(Bytes);
}

const TShortCut F9{.Key = TKey::F9};
const TShortCut F10{.Key = TKey::F10};

// 2024-01-05 12:00:00 UTC; the tests run in UTC.
constexpr std::int64_t Noon = 1'704'456'000;

class ReadingKeys : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    QFile::remove(QString::fromStdString(ProgramEventLog().Path()));
    EXPECT_TRUE(ProgramLabelsLog().WaitUntilSettled(5000ms));
    QFile::remove(QString::fromStdString(ProgramLabelsLog().Path()));
    SetGlobalKeysStandIn(true);
    // The longest waits: the trainer's real timers never tick while a test drives its trials.
    SetReactionRandom([](int, int To) { return To; });
    App.Initialize();
  }
  void TearDown() override {
    SetReactionRandom({});
    SetGlobalKeysStandIn(false);
  }

  static void Create() {
    CreateProgramForms();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Form1)));
  }

  // The clock Ms after noon.
  void At(std::int64_t Ms) { Clock.Set({Noon + Ms / 1000, int(Ms % 1000)}); }

  static void ClickOn(TControl* Control) {
    QWidget& Target = WidgetOf(*Control);
    QWidget& Window = *Target.window();
    QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {},
                      Target.mapTo(&Window, Target.rect().center()));
  }

  // Steps run inside Window, opened modally by Open; true when it opened, ran them and closed by
  // the steps' end (Close, when given, closes it then).
  static bool Inside(TForm* Window, const std::function<void()>& Open,
                     const std::function<void()>& Steps, const std::function<void()>& Close = {}) {
    bool Ran = false;
    const bool Done = TScript()
                          .When([Window] { return Window->Visible(); },
                                [&] {
                                  Steps();
                                  Ran = true;
                                  if (Close)
                                    Close();
                                })
                          .Run(Open);
    return Done && Ran && !Window->Visible();
  }

  static void Press(QWidget& Window, Qt::Key Key) { QTest::keyClick(&Window, Key); }
  static QWidget& KeysWindow() { return WidgetOf(*Readingkeysform); }

  // The log's records once the writer has written what it was handed, without the header.
  static std::vector<TCsvRow> LoggedRecords() {
    EXPECT_TRUE(ProgramEventLog().WaitUntilSettled(5000ms));
    std::vector<TCsvRow> Records =
        ParseCsvText(ReadFile(QString::fromStdString(ProgramEventLog().Path())).toStdString());
    if (!Records.empty())
      Records.erase(Records.begin());
    return Records;
  }
  static std::string Field(const TCsvRow& Record, const std::string& Column) {
    const std::vector<std::string>& Columns = EventLogColumns();
    return Record.at(
        std::size_t(std::find(Columns.begin(), Columns.end(), Column) - Columns.begin()));
  }

  TFakeInstants Clock{{Noon, 0}};
  TApplication App{"varnetto"};
};

// ----- the Reading Keys window -----------------------------------------------------------------

// The Start key, then the Stop key; each key shows as it is pressed and takes no reading, and the
// keys chosen are armed as the window closes with Esc, which is never a key itself.
TEST_F(ReadingKeys, TheWindowChoosesStartThenStopAndArmsThemAsEscClosesIt) {
  Create();
  EXPECT_TRUE(Inside(
      Readingkeysform, [] { Form1->ReadingKeys1->Click(); },
      [] {
        EXPECT_EQ(Readingkeysform->Label1->Caption(), "Press the key for Start.");
        EXPECT_EQ(Readingkeysform->Label3->Caption(), "none");
        EXPECT_EQ(Readingkeysform->Label5->Caption(), "none");
        Press(KeysWindow(), Qt::Key_A);
        EXPECT_EQ(Readingkeysform->Label6->Caption(),
                  "A cannot be a reading key (F1 to F24, Pause, Scroll Lock, the keypad can)");
        EXPECT_EQ(Readingkeysform->Label3->Caption(), "none") << "a letter is never chosen";
        Press(KeysWindow(), Qt::Key_F9);
        EXPECT_EQ(Readingkeysform->Label6->Caption(), "Key pressed: F9");
        EXPECT_EQ(Readingkeysform->Label3->Caption(), "F9");
        EXPECT_EQ(Readingkeysform->Label1->Caption(),
                  "Press the key for Stop (the same key again: one key for both).");
        Press(KeysWindow(), Qt::Key_F10);
        EXPECT_EQ(Readingkeysform->Label5->Caption(), "F10");
        EXPECT_EQ(Readingkeysform->Label1->Caption(),
                  "Both keys are chosen: press a key to choose the Start key again.");
        EXPECT_LE(WidgetOf(*Readingkeysform->Label1).geometry().right(), KeysWindow().width() - 8)
            << "the line stands whole in the window";
        EXPECT_EQ(Form1->Label5->Caption(), "") << "a key pressed here takes no reading";
        Press(KeysWindow(), Qt::Key_Escape);
      }));
  EXPECT_EQ(Form1->StartKey(), F9);
  EXPECT_EQ(Form1->StopKey(), F10);
  EXPECT_EQ(Form1->ArmedReadingKeys(), (std::vector<TShortCut>{F9, F10}));
  EXPECT_TRUE(Form1->Mark4->Visible());
  EXPECT_EQ(Form1->Mark4->Hint(), "Reading keys: Start F9, Stop F10");
  EXPECT_TRUE(LoggedRecords().empty()) << "choosing keys takes no reading";

  At(1'000);
  EXPECT_TRUE(PressStandInKey(F10));
  EXPECT_EQ(Form1->Label6->Caption(), "Stop time = 12:00:01.000");
  EXPECT_EQ(Form1->Label5->Caption(), "") << "the Stop key takes Stops alone";
  At(2'000);
  EXPECT_TRUE(PressStandInKey(F9));
  EXPECT_EQ(Form1->Label5->Caption(), "Start time = 12:00:02.000");
}

// The same key twice is one key for both; the window opens again on the keys in force, lets them
// go while it shows (a press there takes no reading) and Esc at once keeps them.
TEST_F(ReadingKeys, TheSameKeyTwiceTakesStartAndStopInTurnAndAReopeningKeepsIt) {
  Create();
  const auto Open = [] { Form1->ReadingKeys1->Click(); };
  EXPECT_TRUE(Inside(Readingkeysform, Open, [] {
    Press(KeysWindow(), Qt::Key_F9);
    Press(KeysWindow(), Qt::Key_F9);
    EXPECT_EQ(Readingkeysform->Label3->Caption(), "F9");
    EXPECT_EQ(Readingkeysform->Label5->Caption(), "F9");
    Press(KeysWindow(), Qt::Key_Escape);
  }));
  EXPECT_EQ(Form1->ArmedReadingKeys(), std::vector<TShortCut>{F9});
  EXPECT_EQ(Form1->Mark4->Hint(), "Reading key: F9 takes Start and Stop in turn");

  EXPECT_TRUE(Inside(Readingkeysform, Open, [] {
    EXPECT_EQ(Readingkeysform->Label3->Caption(), "F9") << "it starts from the keys in force";
    EXPECT_EQ(Readingkeysform->Label5->Caption(), "F9");
    EXPECT_EQ(Readingkeysform->Label1->Caption(),
              "Both keys are chosen: press a key to choose the Start key again.");
    EXPECT_FALSE(PressStandInKey(F9)) << "let go while the window shows";
    EXPECT_FALSE(Form1->Mark4->Visible());
    Press(KeysWindow(), Qt::Key_Escape);
  }));
  EXPECT_EQ(Form1->ArmedReadingKeys(), std::vector<TShortCut>{F9}) << "Esc at once keeps them";

  // Start and Stop in turn, by key or mouse: the last reading decides.
  At(1'000);
  ASSERT_TRUE(PressStandInKey(F9));
  EXPECT_EQ(Form1->Label5->Caption(), "Start time = 12:00:01.000");
  At(2'500);
  ASSERT_TRUE(PressStandInKey(F9));
  EXPECT_EQ(Form1->Label6->Caption(), "Stop time = 12:00:02.500");
  At(3'000);
  ClickOn(Form1->SpeedButton1);
  At(4'250);
  ASSERT_TRUE(PressStandInKey(F9));
  EXPECT_EQ(Form1->Label7->Caption(), "Elapsed time = 00:00:01.250") << "a Stop after the click";

  // Backspace: no keys.
  EXPECT_TRUE(Inside(Readingkeysform, Open, [] {
    Press(KeysWindow(), Qt::Key_Backspace);
    EXPECT_EQ(Readingkeysform->Label3->Caption(), "none");
    EXPECT_EQ(Readingkeysform->Label1->Caption(), "Press the key for Start.");
    Press(KeysWindow(), Qt::Key_Escape);
  }));
  EXPECT_TRUE(Form1->ArmedReadingKeys().empty());
  EXPECT_FALSE(Form1->Mark4->Visible());
}

// A key another program holds is refused with the reason, and the window stays open for another.
TEST_F(ReadingKeys, AKeyHeldElsewhereIsRefusedAndTheWindowStaysOpen) {
  SetGlobalKeysStandIn(true, {F9});
  Create();
  TErrorBoxProbe Boxes;
  EXPECT_TRUE(TScript()
                  .When([] { return Readingkeysform->Visible(); },
                        [] {
                          Press(KeysWindow(), Qt::Key_F9);
                          Press(KeysWindow(), Qt::Key_Escape);
                        })
                  .When(
                      [&Boxes] {
                        return Boxes.Boxes().size() == 1 &&
                               QApplication::activeModalWidget() == &KeysWindow();
                      },
                      [] {
                        EXPECT_TRUE(Readingkeysform->Visible()) << "the refusal keeps the window";
                        Press(KeysWindow(), Qt::Key_F10);
                        Press(KeysWindow(), Qt::Key_F10);
                        Press(KeysWindow(), Qt::Key_Escape);
                      })
                  .Run([] { Form1->ReadingKeys1->Click(); }));
  EXPECT_FALSE(Readingkeysform->Visible());
  ASSERT_EQ(Boxes.Boxes().size(), 1u);
  EXPECT_EQ(Boxes.Boxes()[0].Text, "F9 is held by another program: it cannot be a reading key "
                                   "until that program lets it go.");
  EXPECT_EQ(Form1->ArmedReadingKeys(), std::vector<TShortCut>{F10});
}

// ----- readings and their device ---------------------------------------------------------------

TEST_F(ReadingKeys, EachReadingNamesItsDeviceInTheLog) {
  WriteSettings("[Reading Keys]\nStart=F9\nStop=Ctrl+Num 5\n");
  Create();
  At(1'000);
  ClickOn(Form1->SpeedButton1);
  At(2'000);
  ASSERT_TRUE(PressStandInKey({.Key = TKey::Num5, .Ctrl = true}));
  At(3'000);
  ASSERT_TRUE(PressStandInKey(F9));
  At(4'000);
  ClickOn(Form1->SpeedButton2);
  const std::vector<TCsvRow> Records = LoggedRecords();
  ASSERT_EQ(Records.size(), 4u);
  const std::vector<std::pair<std::string, std::string>> Expected{
      {"Start", "mouse"}, {"Stop", "Ctrl+Num 5"}, {"Start", "F9"}, {"Stop", "mouse"}};
  for (std::size_t I = 0; I < Records.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Field(Records[I], "reading"), Expected[I].first);
    EXPECT_EQ(Field(Records[I], "device"), Expected[I].second);
  }
}

// ----- the trainer with the key ----------------------------------------------------------------

// The key answers the trainer while it shows (and takes no reading of the main window meanwhile);
// the series is the key's from its first answer, a mouse release in it is no trial, and its result
// is kept for the key beside the mouse's, which stays as it was.
TEST_F(ReadingKeys, TheTrainerTakesTheKeyAndKeepsTheSeriesForIt) {
  WriteSettings(QByteArray("[Reading Keys]\nStart=F9\nStop=F9\n") + StoredMouseSeries);
  Create();
  const std::vector<int> Answers{250, 262, 241, 270, 255, 248, 259, 266, 244, 251};
  EXPECT_TRUE(Inside(
      Reactionform, [] { Form1->ReactionTime1->Click(); },
      [&] {
        EXPECT_EQ(Reactionform->Label3->Caption(),
                  "Unexpected events: mean 0.312 s, standard deviation 0.041 s, 12 times, "
                  "2024-01-04 21:10 UTC")
            << "no series of the key yet: the mouse's";
        ClickOn(Reactionform->BitBtn1);
        EXPECT_EQ(Reactionform->Label1->Caption(),
                  "Press F9, or let go of the mouse button, when the star disappears or "
                  "reappears.");
        EXPECT_LE(WidgetOf(*Reactionform->Label1).sizeHint().width(), 464);
        std::int64_t Change = 10'000;
        for (std::size_t Trial = 0; Trial < Answers.size(); ++Trial) {
          At(Change);
          Reactionform->Timer1->Tick();
          if (Trial == 1) {
            At(Change + 100);
            ClickOn(Reactionform->SpeedButton1);
            EXPECT_EQ(Reactionform->Label2->Caption(),
                      "This series is timed with F9: answer with it, or start a new series.");
            EXPECT_EQ(Reactionform->Label3->Caption(), "Trials: 1 of 10 to 30; early releases: 0");
          }
          At(Change + Answers[Trial]); // the star's change is still the one to answer
          ASSERT_TRUE(PressStandInKey(F9));
          EXPECT_EQ(Reactionform->Label2->Caption(), "Trial " + std::to_string(Trial + 1) + ": 0." +
                                                         std::to_string(Answers[Trial]) + " s");
          Change += 20'000;
        }
        ClickOn(Reactionform->BitBtn3);
        EXPECT_EQ(Reactionform->Label1->Caption(),
                  "Done: your personal equation for unexpected events with F9 is 0.255 s.");
      },
      [] { ClickOn(Reactionform->BitBtn4); }));
  EXPECT_EQ(Form1->Label5->Caption(), "") << "the key took no reading while the trainer showed";
  EXPECT_TRUE(LoggedRecords().empty());
  ASSERT_TRUE(Reactionform->Result(TReactionKind::Unexpected, "F9"));
  EXPECT_EQ(Reactionform->Result(TReactionKind::Unexpected, "F9")->MeanMs, 255);
  EXPECT_EQ(Reactionform->Result(TReactionKind::Unexpected)->MeanMs, 312) << "the mouse's stays";
  EXPECT_FALSE(Reactionform->Result(TReactionKind::Expected, "F9"));

  // Shown again as the newest of its kind, and the key takes readings again once it closed.
  EXPECT_TRUE(Inside(
      Reactionform, [] { Form1->ReactionTime1->Click(); },
      [] {
        EXPECT_EQ(Reactionform->Label3->Caption(),
                  "Unexpected events (F9): mean 0.255 s, standard deviation 0.010 s, 10 times, "
                  "2024-01-05 12:03 UTC");
        EXPECT_EQ(Reactionform->Label4->Caption(),
                  "Expected events: mean -0.021 s, standard deviation 0.030 s, 10 times, "
                  "2024-01-04 21:30 UTC");
      },
      [] { ClickOn(Reactionform->BitBtn4); }));
  ASSERT_TRUE(PressStandInKey(F9));
  EXPECT_NE(Form1->Label5->Caption(), "");

  EXPECT_TRUE(RunUntilTerminated(App, [] { WidgetOf(*Form1).close(); }));
  const QByteArray Text = ReadFile(SettingsPath());
  EXPECT_TRUE(Text.contains(StoredMouseSeries)) << "the mouse's series as it was\n"
                                                << Text.toStdString();
  EXPECT_TRUE(Text.contains("Unexpected F9 Mean=255\n"
                            "Unexpected F9 Median=253\n"
                            "Unexpected F9 Deviation=10\n"
                            "Unexpected F9 Count=10\n"
                            "Unexpected F9 Left Out=0\n"
                            "Unexpected F9 Measured=2024-01-05 12:03 UTC\n"))
      << Text.toStdString();
}

// The Event Log window's line names the series of each device that takes readings: the key's
// alone when only the key has one, each with its device's name, and it stands whole in the
// window. With the mouse alone it names no device (the trainer's tests).
TEST_F(ReadingKeys, TheEventLogWindowsLineNamesEachDevicesSeries) {
  struct TCase {
    const char* Name;
    QByteArray Settings;
    const char* Line;
  };
  const QByteArray KeySeries = "Unexpected F9 Mean=28\nUnexpected F9 Median=27\n"
                               "Unexpected F9 Deviation=12\nUnexpected F9 Count=14\n"
                               "Unexpected F9 Left Out=0\n"
                               "Unexpected F9 Measured=2024-01-05 10:00 UTC\n";
  const QByteArray KeyExpected = "Expected F9 Mean=-480\nExpected F9 Median=-470\n"
                                 "Expected F9 Deviation=30\nExpected F9 Count=10\n"
                                 "Expected F9 Left Out=0\n"
                                 "Expected F9 Measured=2024-01-05 10:30 UTC\n";
  const QByteArray Keys = "[Reading Keys]\nStart=F9\nStop=F10\n";
  const std::vector<TCase> Cases{
      {"OnlyTheKeysSeries", Keys + "[Reaction Time]\n" + KeySeries, "P.E. F9: unexpected 0.028 s"},
      {"BothDevicesBothKinds", Keys + StoredMouseSeries + KeySeries + KeyExpected,
       "P.E. mouse: unexpected 0.312 s, expected -0.021 s; F9: unexpected 0.028 s, expected "
       "-0.480 s"},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    WriteSettings(Case.Settings);
    Create();
    Form1->EventLog1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Eventlogform)));
    EXPECT_EQ(Eventlogform->Label1->Caption(), Case.Line);
    EXPECT_LE(WidgetOf(*Eventlogform->Label1).geometry().right(),
              WidgetOf(*Eventlogform).width() - 8)
        << "the line stands whole in the window at its first size";
    EXPECT_TRUE(RunUntilTerminated(App, [] { WidgetOf(*Form1).close(); }));
  }
}

// Keys with long names are not named in the instruction, which then still fits its line.
TEST_F(ReadingKeys, TheTrainersInstructionFitsItsLineWhateverTheKeys) {
  WriteSettings("[Reading Keys]\nStart=Ctrl+Alt+Num 5\nStop=Ctrl+Alt+Num 6\n");
  Create();
  EXPECT_TRUE(Inside(
      Reactionform, [] { Form1->ReactionTime1->Click(); },
      [] {
        ClickOn(Reactionform->BitBtn1);
        EXPECT_EQ(Reactionform->Label1->Caption(), "Press the key or let go of the mouse button "
                                                   "when the star disappears or reappears.");
        EXPECT_LE(WidgetOf(*Reactionform->Label1).sizeHint().width(), 464);
        ClickOn(Reactionform->BitBtn2);
        EXPECT_EQ(Reactionform->Label1->Caption(), "Press the key or let go of the mouse button "
                                                   "when the marker's edge reaches the line.");
        EXPECT_LE(WidgetOf(*Reactionform->Label1).sizeHint().width(), 464);
        ASSERT_TRUE(PressStandInKey({.Key = TKey::Num6, .Ctrl = true, .Alt = true}));
      },
      [] { ClickOn(Reactionform->BitBtn4); }));
}

// ----- the personal equation of each reading's kind and device ---------------------------------

struct TAppliedRow {
  const char* Reading;          // the log's "reading"
  const char* Device;           // the log's "device"
  const char* UnexpectedMeanMs; // the label's P.E. once relabelled unexpected; "" for none
  const char* ExpectedMeanMs;   // and expected
};

// Series of both devices stored; readings of both taken. Each label carries the series of its own
// kind and device, or none where that device has no series of the kind, and the report names the
// devices that took the readings.
TEST_F(ReadingKeys, ALabelAppliesTheSeriesOfItsReadingsKindAndDevice) {
  WriteSettings(QByteArray("[Reading Keys]\nStart=F9\nStop=F9\n") + StoredMouseSeries +
                "Unexpected F9 Mean=251\nUnexpected F9 Median=250\nUnexpected F9 Deviation=12\n"
                "Unexpected F9 Count=14\nUnexpected F9 Left Out=0\n"
                "Unexpected F9 Measured=2024-01-05 10:00 UTC\n");
  Create();
  At(1'000);
  ClickOn(Form1->SpeedButton1);
  At(2'000);
  ASSERT_TRUE(PressStandInKey(F9)); // a Stop, after the mouse's Start
  At(3'000);
  ASSERT_TRUE(PressStandInKey(F9)); // a Start
  At(4'000);
  ClickOn(Form1->SpeedButton2);
  const std::vector<TAppliedRow> Rows{{"Start", "mouse", "312.000", "-21.000"},
                                      {"Stop", "F9", "251.000", ""},
                                      {"Start", "F9", "251.000", ""},
                                      {"Stop", "mouse", "312.000", "-21.000"}};

  Form1->EventLog1->Click();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Eventlogform)));
  auto& Table = *WidgetOf(*Eventlogform).findChild<QTableView*>("ListView1");
  ASSERT_EQ(Table.model()->rowCount(), 4);
  const auto Labels = [] {
    EXPECT_TRUE(ProgramLabelsLog().WaitUntilSettled(5000ms));
    const std::vector<TCsvRow> Lines =
        ParseCsvText(ReadFile(QString::fromStdString(ProgramLabelsLog().Path())).toStdString());
    return std::vector<TCsvRow>(Lines.begin() + std::min<std::size_t>(1, Lines.size()),
                                Lines.end());
  };
  const auto LabelField = [](const TCsvRow& Line, const char* Column) {
    const std::vector<std::string>& Columns = LabelColumns();
    return Line.at(
        std::size_t(std::find(Columns.begin(), Columns.end(), Column) - Columns.begin()));
  };
  for (const bool Expected : {false, true}) {
    SCOPED_TRACE(Expected ? "expected" : "unexpected");
    Table.selectAll();
    (Expected ? Eventlogform->Expected1 : Eventlogform->Unexpected1)->Click();
    const std::vector<TCsvRow> Lines = Labels();
    ASSERT_EQ(Lines.size(), Rows.size() * (Expected ? 2 : 1));
    for (std::size_t I = 0; I < Rows.size(); ++I) {
      SCOPED_TRACE(I);
      const TCsvRow& Line = Lines[Lines.size() - Rows.size() + I];
      const std::string Mean = Expected ? Rows[I].ExpectedMeanMs : Rows[I].UnexpectedMeanMs;
      EXPECT_EQ(LabelField(Line, "reading"), Rows[I].Reading);
      EXPECT_EQ(LabelField(Line, "P.E. ms"), Mean);
      EXPECT_EQ(LabelField(Line, "P.E. device"), Mean.empty() ? "" : Rows[I].Device);
    }
  }

  // The first measurement: a Start by mouse and a Stop by key.
  Table.selectAll();
  Eventlogform->Unexpected1->Click();
  Table.clearSelection();
  Eventlogform->ListView1->SelectItem(0);
  QTest::mouseClick(WidgetOf(*Eventlogform).findChild<QPushButton*>("BitBtn4"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Reportform)));
  std::string Text;
  for (const std::string& Line : Reportform->Memo1->Lines())
    Text += Line + "\n";
  EXPECT_NE(Text.find("Recording: Varnetto stopwatch, mouse and key F9\n"), std::string::npos)
      << Text;
}

} // namespace
