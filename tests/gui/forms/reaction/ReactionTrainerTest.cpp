// The reaction-time trainer as the program builds it, offscreen on a fake clock: the menu opens it
// modally; each trial's reported time is the injected one (the stimulus read when its frame is
// presented, the release read as Stop reads it); early releases and lapses are told apart; the
// figures of a finished series; the marker placed from the clock; the 30th trial ends a series;
// the results kept in the settings file, and the Event Log window's corrected times.
#include "forms/Eventlog.h"
#include "forms/ProgramForms.h"
#include "forms/Reaction.h"
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "record/EventLogTable.h"
#include "record/EventRecord.h"
#include "record/ProgramLog.h"
#include "record/ReadingColumns.h"
#include "tests/gui/support/EventLogRows.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/RunUntilTerminated.h"
#include "tests/gui/support/Script.h"
#include "tests/gui/support/StoredMouseSeries.h"
#include "tests/support/ControlDriver.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/qt/TestDriver.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

QString SettingsPath() {
  return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Kelsbrook.INI";
}

QByteArray ReadFile(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("no file");
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
  QDir().mkpath(QFileInfo(Path).path());
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  File.write(Bytes);
}

// 2024-01-05 12:00:00 UTC; the tests run in UTC.
constexpr std::int64_t Noon = 1'704'456'000;

class Trainer : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    QFile::remove(QString::fromStdString(ProgramEventLog().Path()));
    EXPECT_TRUE(ProgramLabelsLog().WaitUntilSettled(std::chrono::seconds(5)));
    QFile::remove(QString::fromStdString(ProgramLabelsLog().Path()));
    // The longest waits and approaches: the real timers never tick while a test drives the
    // trials with their own ticks.
    SetReactionRandom([](int, int To) { return To; });
    App.Initialize();
  }
  void TearDown() override { SetReactionRandom({}); }

  void Create() {
    CreateProgramForms();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Form1)));
  }

  // The clock Ms after noon.
  void At(std::int64_t Ms) { Clock.Set({Noon + Ms / 1000, int(Ms % 1000)}); }

  // A click at the centre of Control, delivered to its window as the window system delivers it.
  static void ClickOn(TControl* Control) { ClickControl(*Control); }
  // How light the trainer's field is at X, Y as drawn now: 0 black to 255 white.
  static int FieldGray(int X, int Y) {
    const TColor Pixel = PixelAt(*Reactionform->PaintBox1, X, Y);
    return qGray(RedOf(Pixel), GreenOf(Pixel), BlueOf(Pixel));
  }

  // Steps run inside the trainer, opened modally from the main window's menu; the dialog is
  // closed with its Close button afterwards. True when it opened, ran them and closed.
  static bool InTrainer(const std::function<void()>& Steps) {
    bool Ran = false;
    const bool Done = TScript()
                          .When([] { return Reactionform->Visible(); },
                                [&] {
                                  Steps();
                                  Ran = true;
                                  ClickOn(Reactionform->BitBtn4);
                                })
                          .Run([] { Form1->ReactionTime1->Click(); });
    return Done && Ran && !Reactionform->Visible();
  }

  static std::string Caption(TLabel* Label) { return Label->Caption(); }

  TApplication App{"varnetto"};
  TFakeInstants Clock{{Noon, 0}};
};

struct TUnexpectedTrial {
  int Ms;               // the release after the star's change; negative: before it changed
  const char* Reported; // what the trainer says of it
};

TEST_F(Trainer, UnexpectedSeriesReportsTheInjectedTimes) {
  Create();
  const std::vector<TUnexpectedTrial> Trials{
      {312, "Trial 1: 0.312 s"},
      {287, "Trial 2: 0.287 s"},
      {-150, "Early: not a reaction time. Let go only once the star has changed."},
      {345, "Trial 3: 0.345 s"},
      {301, "Trial 4: 0.301 s"},
      {1700, "Trial 5: 1.700 s, a lapse: left out"},
      {298, "Trial 6: 0.298 s"},
      {333, "Trial 7: 0.333 s"},
      {276, "Trial 8: 0.276 s"},
      {319, "Trial 9: 0.319 s"},
      {305, "Trial 10: 0.305 s"},
      {290, "Trial 11: 0.290 s"},
  };
  EXPECT_TRUE(InTrainer([&] {
    ClickOn(Reactionform->BitBtn1);
    EXPECT_EQ(Caption(Reactionform->Label1),
              "Hold the mouse button down; let go when the star disappears or reappears.");
    std::int64_t Change = 10'000;
    bool OnTheField = false;
    int Answered = 0;
    for (const TUnexpectedTrial& Trial : Trials) {
      SCOPED_TRACE(Trial.Reported);
      if (Trial.Ms < 0) {
        At(Change + Trial.Ms);
      } else {
        At(Change);
        Reactionform->Timer1->Tick(); // the star changes, its frame is presented, then read
        At(Change + Trial.Ms);
      }
      ClickOn(OnTheField ? static_cast<TControl*>(Reactionform->PaintBox1)
                         : Reactionform->SpeedButton1);
      OnTheField = !OnTheField;
      EXPECT_EQ(Caption(Reactionform->Label2), Trial.Reported);
      Answered += Trial.Ms >= 0;
      EXPECT_EQ(Reactionform->BitBtn3->Visible(), Answered >= 10) << "Finish from the tenth trial";
      Change += 10'000;
    }
    EXPECT_EQ(Caption(Reactionform->Label3), "Trials: 11 of 10 to 30; early releases: 1");
    ASSERT_TRUE(Reactionform->BitBtn3->Visible());
    ClickOn(Reactionform->BitBtn3);
    EXPECT_EQ(Caption(Reactionform->Label1),
              "Done: your personal equation for unexpected events is 0.307 s.");
    EXPECT_EQ(Caption(Reactionform->Label3),
              "10 times: mean 0.307 s, median 0.303 s, standard deviation 0.021 s");
    EXPECT_EQ(Caption(Reactionform->Label4),
              "Minimum 0.276 s, maximum 0.345 s; lapses left out: 1; early releases: 1");
    EXPECT_EQ(Caption(Reactionform->Label2), "Lapses left out, by trial: 5 (1.700 s)");
    EXPECT_FALSE(Reactionform->BitBtn3->Visible());
  }));
  ASSERT_TRUE(Reactionform->Result(TReactionKind::Unexpected));
  EXPECT_EQ(Reactionform->Result(TReactionKind::Unexpected)->MeanMs, 307);
  EXPECT_FALSE(Reactionform->Result(TReactionKind::Expected)) << "not measured";

  EXPECT_TRUE(RunUntilTerminated(App, [] { WidgetOf(*Form1).close(); }));
  const QByteArray Text = ReadFile(SettingsPath());
  EXPECT_TRUE(Text.contains("[Reaction Time]\n"
                            "Unexpected Mean=307\n"
                            "Unexpected Median=303\n"
                            "Unexpected Deviation=21\n"
                            "Unexpected Count=10\n"
                            "Unexpected Left Out=1\n"
                            "Unexpected Measured=2024-01-05 12:02 UTC\n"))
      << Text.toStdString();
  EXPECT_FALSE(Text.contains("Expected Mean")) << "a kind not measured is not written";
}

TEST_F(Trainer, ExpectedSeriesCountsReleasesBeforeTheLine) {
  Create();
  const std::vector<int> Releases{-40, 25, 0, 61, -12, 33, 18, -5, 47, 9};
  EXPECT_TRUE(InTrainer([&] {
    At(10'000);
    ClickOn(Reactionform->BitBtn2); // the first marker reaches the line 2.5 s later
    const int Middle = Reactionform->PaintBox1->Height() / 2;
    // The line stands 84 pixels from the field's right edge; the marker is 16 pixels wide.
    const int Line = 464 - 84;
    EXPECT_GT(FieldGray(0, Middle), 128) << "the first frame shows the whole marker";
    EXPECT_GT(FieldGray(15, Middle), 128);
    EXPECT_LT(FieldGray(17, Middle), 32);
    // Halfway, the marker's leading edge is where the clock puts it: halfway from the left edge's
    // 16 pixels to the line.
    At(11'250);
    Reactionform->Timer2->Tick();
    const int Lead = 16 + (Line - 16) / 2;
    EXPECT_GT(FieldGray(Lead - 1, Middle), 128) << "the marker ends here";
    EXPECT_LT(FieldGray(Lead + 1, Middle), 32) << "the field lies ahead of it";

    std::int64_t Start = 10'000;
    for (std::size_t Trial = 0; Trial < Releases.size(); ++Trial) {
      SCOPED_TRACE(Trial + 1);
      if (Trial > 0) {
        At(Start);
        Reactionform->Timer1->Tick(); // the pause is over: the next marker starts
      }
      const std::int64_t AtLine = Start + 2500;
      const std::string Reported =
          "Trial " + std::to_string(Trial + 1) + ": " + ReactionText(Releases[Trial]);
      if (Releases[Trial] < 0) {
        At(AtLine + Releases[Trial]);
        ClickOn(Reactionform->SpeedButton1);
        EXPECT_NE(Caption(Reactionform->Label2), Reported) << "timed once the edge is shown";
      }
      At(AtLine);
      Reactionform->Timer2->Tick(); // the edge on the line: presented, then the clock read
      if (Releases[Trial] >= 0) {
        At(AtLine + Releases[Trial]);
        ClickOn(Reactionform->SpeedButton1);
      }
      EXPECT_EQ(Caption(Reactionform->Label2), Reported);
      Start += 10'000;
    }
    EXPECT_EQ(Caption(Reactionform->Label2), "Trial 10: 0.009 s");
    EXPECT_EQ(Caption(Reactionform->Label3), "Trials: 10 of 10 to 30");
    ClickOn(Reactionform->BitBtn3);
    EXPECT_EQ(Caption(Reactionform->Label3),
              "10 times: mean 0.014 s, median 0.014 s, standard deviation 0.030 s");
    EXPECT_EQ(Caption(Reactionform->Label4),
              "Minimum -0.040 s, maximum 0.061 s; lapses left out: 0; early releases: 0");
  }));
  ASSERT_TRUE(Reactionform->Result(TReactionKind::Expected));
  EXPECT_EQ(Reactionform->Result(TReactionKind::Expected)->MeanMs, 14);
}

// A tick that comes late finds the edge past the line: it draws it on the line, and the event is
// the moment that frame is on the server, not the moment the motion reached the line.
TEST_F(Trainer, ExpectedEventIsTheFrameWithTheEdgeOnTheLine) {
  Create();
  EXPECT_TRUE(InTrainer([&] {
    At(10'000);
    ClickOn(Reactionform->BitBtn2);
    At(12'496);
    Reactionform->Timer2->Tick(); // 4 ms short: not there yet
    At(12'507);
    Reactionform->Timer2->Tick();
    const int Line = 464 - 84;
    const int Middle = Reactionform->PaintBox1->Height() / 2;
    EXPECT_GT(FieldGray(Line - 1, Middle), 128) << "the edge stands on the line";
    EXPECT_LT(FieldGray(Line + 1, Middle), 32) << "and not past it";
    At(12'787);
    ClickOn(Reactionform->SpeedButton1);
    EXPECT_EQ(Caption(Reactionform->Label2), "Trial 1: 0.280 s");
  }));
}

// The marker moves 364 pixels in 2.5 s, 0.1456 a millisecond. 3 ms before it reaches the line its
// edge lies 0.44 pixels short, which the frame rounds onto the line: that frame is the event, not
// the next one.
TEST_F(Trainer, ExpectedEventIsTheFirstFrameRoundedOntoTheLine) {
  Create();
  EXPECT_TRUE(InTrainer([&] {
    At(10'000);
    ClickOn(Reactionform->BitBtn2);
    const int Line = 464 - 84;
    const int Middle = Reactionform->PaintBox1->Height() / 2;
    At(12'496); // 0.58 pixels short: drawn one pixel before the line
    Reactionform->Timer2->Tick();
    EXPECT_LT(FieldGray(Line - 1, Middle), 32) << "not on the line yet";
    At(12'497);
    Reactionform->Timer2->Tick();
    EXPECT_GT(FieldGray(Line - 1, Middle), 128) << "the edge stands on the line";
    At(12'507);
    Reactionform->Timer2->Tick(); // the next frame: the marker moves on, the event stays
    At(12'777);
    ClickOn(Reactionform->SpeedButton1);
    EXPECT_EQ(Caption(Reactionform->Label2), "Trial 1: 0.280 s");
  }));
}

// Lapses by 1.5 s and by their distance from the median, listed as the line holds them, under the
// rule the window states.
TEST_F(Trainer, TheResultListsTheLapses) {
  Create();
  const std::vector<int> Releases{300, 1600, 310, 320, 1700, 330, 340, 1800, 350, 360, 2000, 900};
  EXPECT_TRUE(InTrainer([&] {
    ClickOn(Reactionform->BitBtn1);
    std::int64_t Change = 10'000;
    for (const int Ms : Releases) {
      At(Change);
      Reactionform->Timer1->Tick();
      At(Change + Ms);
      ClickOn(Reactionform->SpeedButton1);
      Change += 10'000;
    }
    ClickOn(Reactionform->BitBtn3);
    EXPECT_EQ(Caption(Reactionform->Label2),
              "Lapses left out, by trial: 2 (1.600 s), 5 (1.700 s), 8 (1.800 s) and 2 more");
    EXPECT_TRUE(Caption(Reactionform->Label4).find("lapses left out: 5;") != std::string::npos)
        << Caption(Reactionform->Label4);
    EXPECT_LE(WidgetOf(*Reactionform->Label2).sizeHint().width(), 464) << "the list fits its line";
    EXPECT_EQ(
        Caption(Reactionform->Label7),
        "Lapses: over 1.5 s from the event, or over 100 ms and 3 deviations from the median.");
    EXPECT_LE(WidgetOf(*Reactionform->Label7).sizeHint().width(), 464) << "the rule fits its line";
  }));
}

// Every trial a lapse: no result, no Finish, and nothing left that offers one.
TEST_F(Trainer, AnAllLapseSeriesLeavesNoFinishBehind) {
  Create();
  EXPECT_TRUE(InTrainer([&] {
    ClickOn(Reactionform->BitBtn1);
    for (int Trial = 1; Trial <= 10; ++Trial) {
      At(Trial * 10'000);
      Reactionform->Timer1->Tick();
      At(Trial * 10'000 + 1600);
      ClickOn(Reactionform->SpeedButton1);
    }
    ASSERT_EQ(Caption(Reactionform->Label4), "Finish whenever you like.");
    ClickOn(Reactionform->BitBtn3);
    EXPECT_EQ(Caption(Reactionform->Label1),
              "No reaction time kept: every trial was a lapse. Try a new series.");
    EXPECT_FALSE(Reactionform->BitBtn3->Visible());
    EXPECT_EQ(Caption(Reactionform->Label4), "");
  }));
  EXPECT_FALSE(Reactionform->Result(TReactionKind::Unexpected));
}

struct TArmingRow {
  const char* Name;
  int Drawn;        // what the draw gives for the wait after a change
  int ReleaseMs;    // the reaction to the change before it; -1: an early release
  int ExpectedWait; // the timer's interval to the next change, from the release
};

class ArmingTable : public Trainer, public testing::WithParamInterface<TArmingRow> {};

// The star's next change comes 2 to 8 s after its last change, never sooner than 1 s after the
// release; an early release starts the whole wait again.
TEST_P(ArmingTable, TheNextChangeIsDrawnFromTwoToEightSeconds) {
  const TArmingRow& Row = GetParam();
  std::vector<std::pair<int, int>> Asked;
  SetReactionRandom([&](int From, int To) {
    Asked.emplace_back(From, To);
    return Row.Drawn;
  });
  Create();
  EXPECT_TRUE(InTrainer([&] {
    At(10'000);
    ClickOn(Reactionform->BitBtn1);
    EXPECT_EQ(Reactionform->Timer1->Interval(), std::clamp(Row.Drawn, 2000, 8000))
        << "the first wait";
    if (Row.ReleaseMs >= 0) {
      At(20'000);
      Reactionform->Timer1->Tick();
      At(20'000 + Row.ReleaseMs);
    } else {
      At(11'000);
    }
    ClickOn(Reactionform->SpeedButton1);
    EXPECT_EQ(Reactionform->Timer1->Interval(), Row.ExpectedWait);
    EXPECT_TRUE(Reactionform->Timer1->Enabled());
  }));
  ASSERT_EQ(Asked.size(), 2u);
  for (const auto& [From, To] : Asked) {
    EXPECT_EQ(From, 2000);
    EXPECT_EQ(To, 8000);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Draws, ArmingTable,
    testing::Values(TArmingRow{"ShortestWaitLessTheReaction", 2000, 300, 1700},
                    TArmingRow{"LongestWaitLessTheReaction", 8000, 300, 7700},
                    TArmingRow{"SlowReactionStillLeavesOneSecond", 2000, 1400, 1000},
                    TArmingRow{"LapseLeavesOneSecond", 2000, 1600, 1000},
                    TArmingRow{"ReactionJustLeavingOneSecond", 2300, 1300, 1000},
                    TArmingRow{"EarlyReleaseWaitsTheWholeDraw", 5000, -1, 5000},
                    TArmingRow{"DrawBelowTwoSecondsIsHeldToTwo", 500, -1, 2000},
                    TArmingRow{"DrawOverEightSecondsIsHeldToEight", 9000, 300, 7700}),
    [](const auto& Info) { return Info.param.Name; });

TEST_F(Trainer, TheThirtiethTrialEndsTheSeries) {
  Create();
  EXPECT_TRUE(InTrainer([&] {
    ClickOn(Reactionform->BitBtn1);
    for (int Trial = 1; Trial <= 30; ++Trial) {
      At(Trial * 10'000);
      Reactionform->Timer1->Tick();
      At(Trial * 10'000 + 250 + Trial);
      ClickOn(Reactionform->SpeedButton1);
    }
    EXPECT_EQ(Caption(Reactionform->Label1),
              "Done: your personal equation for unexpected events is 0.266 s.");
    EXPECT_TRUE(Caption(Reactionform->Label3).starts_with("30 times: "));
    // A further release and a further tick are no trial.
    Reactionform->Timer1->Tick();
    ClickOn(Reactionform->SpeedButton1);
    EXPECT_TRUE(Caption(Reactionform->Label3).starts_with("30 times: "));
  }));
}

TEST_F(Trainer, ASeriesNotFinishedIsDroppedAndTheFileKeepsEveryByte) {
  const QByteArray Before = QByteArray("; kept as it is\n[Form]\nLeft=500\nTop=400\n"
                                       "Always on Top=1\n") +
                            StoredMouseSeries + "[Other]\nKey = value \n";
  WriteFile(SettingsPath(), Before);
  Create();
  EXPECT_TRUE(InTrainer([&] {
    ClickOn(Reactionform->BitBtn1);
    for (int Trial = 1; Trial <= 12; ++Trial) {
      At(Trial * 10'000);
      Reactionform->Timer1->Tick();
      At(Trial * 10'000 + 200);
      ClickOn(Reactionform->SpeedButton1);
    }
  }));
  EXPECT_EQ(Caption(Reactionform->Label3),
            "Unexpected events: mean 0.312 s, standard deviation 0.041 s, 12 times, "
            "2024-01-04 21:10 UTC")
      << "the closed dialog shows the stored result again";
  Form1->SetLeft(500);
  Form1->SetTop(400);
  EXPECT_TRUE(RunUntilTerminated(App, [] { WidgetOf(*Form1).close(); }));
  EXPECT_EQ(ReadFile(SettingsPath()), Before);
}

struct TStoredRow {
  const char* Name;
  const char* Text;
  bool Read;
};

class StoredResultTable : public Trainer, public testing::WithParamInterface<TStoredRow> {};

TEST_P(StoredResultTable, ReadsItBackWholeOrNotAtAll) {
  WriteFile(SettingsPath(), GetParam().Text);
  Create();
  const std::optional<TReactionResult>& Result = Reactionform->Result(TReactionKind::Unexpected);
  ASSERT_EQ(Result.has_value(), GetParam().Read);
  if (Result) {
    EXPECT_EQ(*Result, (TReactionResult{312, 305, 41, 12, 1, "2024-01-04 21:10 UTC"}));
  }
  EXPECT_EQ(Caption(Reactionform->Label3),
            GetParam().Read ? "Unexpected events: mean 0.312 s, standard deviation 0.041 s, 12 "
                              "times, 2024-01-04 21:10 UTC"
                            : "Unexpected events: not measured yet");
}

std::string WithLine(const char* Replaced, const char* By) {
  std::string Text = StoredMouseSeries;
  Text.replace(Text.find(Replaced), std::string(Replaced).size(), By);
  return Text;
}

const std::string NoCount = WithLine("Unexpected Count=12\n", "");
const std::string CountZero = WithLine("Unexpected Count=12", "Unexpected Count=0");
const std::string MeanText = WithLine("Unexpected Mean=312", "Unexpected Mean=fast");
const std::string MeanTooLate = WithLine("Unexpected Mean=312", "Unexpected Mean=1501");
const std::string NegativeDeviation =
    WithLine("Unexpected Deviation=41", "Unexpected Deviation=-1");
const std::string DeviationTooLarge =
    WithLine("Unexpected Deviation=41", "Unexpected Deviation=2122");
const std::string OverThirtyTrials = WithLine("Unexpected Left Out=1", "Unexpected Left Out=19");
const std::string UnderTenTrials = WithLine("Unexpected Count=12", "Unexpected Count=5");
const std::string Spaced = WithLine("Unexpected Mean=312", "  unexpected MEAN =  312 ");

INSTANTIATE_TEST_SUITE_P(
    Files, StoredResultTable,
    testing::Values(TStoredRow{"Whole", StoredMouseSeries, true},
                    TStoredRow{"KeysMatchRegardlessOfCaseAndBlanks", Spaced.c_str(), true},
                    TStoredRow{"NoFile", "", false},
                    TStoredRow{"CountMissing", NoCount.c_str(), false},
                    TStoredRow{"CountZero", CountZero.c_str(), false},
                    TStoredRow{"MeanNoNumber", MeanText.c_str(), false},
                    TStoredRow{"MeanOverOneAndAHalfSeconds", MeanTooLate.c_str(), false},
                    TStoredRow{"DeviationNegative", NegativeDeviation.c_str(), false},
                    TStoredRow{"DeviationNoSeriesCanHave", DeviationTooLarge.c_str(), false},
                    TStoredRow{"KeptAndLeftOutOverThirty", OverThirtyTrials.c_str(), false},
                    TStoredRow{"KeptAndLeftOutUnderTen", UnderTenTrials.c_str(), false}),
    [](const auto& Info) { return Info.param.Name; });

// The widest results a finished series can give are read back as written: an expected series
// whose two kept times lie 1.5 s either side of the line, and a series of 30 with one kept.
TEST_F(Trainer, ReadsBackTheWidestResultsASeriesCanGive) {
  WriteFile(SettingsPath(), "[Reaction Time]\n"
                            "Expected Mean=0\nExpected Median=0\nExpected Deviation=2121\n"
                            "Expected Count=2\nExpected Left Out=8\nExpected Measured=\n"
                            "Unexpected Mean=1500\nUnexpected Median=1500\n"
                            "Unexpected Deviation=0\nUnexpected Count=1\n"
                            "Unexpected Left Out=29\nUnexpected Measured=\n");
  Create();
  EXPECT_EQ(Reactionform->Result(TReactionKind::Expected), (TReactionResult{0, 0, 2121, 2, 8, ""}));
  EXPECT_EQ(Reactionform->Result(TReactionKind::Unexpected),
            (TReactionResult{1500, 1500, 0, 1, 29, ""}));
}

// The trainer's last series are what a reading not labelled yet takes: the Start's unexpected
// mean back across midnight, and the Stop's, once relabelled, the expected one.
TEST_F(Trainer, TheEventLogWindowCorrectsEachReadingByItsOwnKindsResultOnRequest) {
  WriteFile(SettingsPath(), StoredMouseSeries);
  WriteFile(QString::fromStdString(ProgramEventLog().Path()),
            QByteArray::fromStdString(
                LogText({LogRow(1, "Start", "00:00:00.100"), LogRow(1, "Stop", "00:00:05.250")})));
  Create();
  Form1->EventLog1->Click();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Eventlogform)));
  TListView& List = *Eventlogform->ListView1;
  EXPECT_EQ(Caption(Eventlogform->Label1),
            "Personal equation: unexpected 0.312 s, expected -0.021 s");
  EXPECT_FALSE(Eventlogform->CheckBox2->Checked()) << "the log's own columns by default";
  EXPECT_EQ(List.Columns().size(), EventLogColumns().size());
  ASSERT_EQ(List.ItemCount(), 2);

  ClickOn(Eventlogform->CheckBox2);
  ASSERT_EQ(List.Columns().size(), ReadingColumns().size() + EventLogColumns().size());
  const auto Cells = [&List](int Row, std::size_t First, std::size_t End) {
    const TCsvRow Texts = List.ItemTexts(Row);
    return TCsvRow(Texts.begin() + std::ptrdiff_t(First),
                   Texts.begin() + std::ptrdiff_t(std::min(End, Texts.size())));
  };
  EXPECT_EQ(Cells(0, 0, 7), (TCsvRow{"D", "unexpected", "2024-01-05 00:00:00.100", "0.312",
                                     "2024-01-04 23:59:59.788", "", ""}));
  EXPECT_EQ(Cells(0, 7, SIZE_MAX), LogRow(1, "Start", "00:00:00.100"))
      << "the log's columns follow";

  List.SelectItem(1);
  Eventlogform->Expected1->Click();
  EXPECT_EQ(Cells(1, 0, 7), (TCsvRow{"R", "expected", "2024-01-05 00:00:05.250", "-0.021",
                                     "2024-01-05 00:00:05.271", "", ""}));

  List.SelectItem(-1);
  Eventlogform->BitBtn1->Click(); // Copy: what was applied, then the columns as shown
  const std::string Copied = Clipboard()->AsText();
  EXPECT_EQ(Copied.substr(0, Copied.find("\ncorrected UTC:")),
            "P.E. applied to D: own P.E., unexpected events, mean 0.312 s, spread 0.041 s, 12 "
            "trials, measured 2024-01-04 21:10 UTC, mouse\n"
            "P.E. applied to R: own P.E., expected events, mean -0.021 s, spread 0.030 s, 10 "
            "trials, measured 2024-01-04 21:30 UTC, mouse")
      << Copied;
  EXPECT_NE(Copied.find("\ncode\tkind\tUTC\tP.E. s\tcorrected UTC\tuncertainty s\tclock step "
                        "s\trun\t"),
            std::string::npos)
      << Copied;
  EXPECT_NE(Copied.find("\nD\tunexpected\t2024-01-05 00:00:00.100\t0.312\t2024-01-04 "
                        "23:59:59.788\t\t\t5d0c9e2a71b4\t"),
            std::string::npos)
      << Copied;

  ClickOn(Eventlogform->CheckBox2);
  EXPECT_EQ(List.Columns().size(), EventLogColumns().size() + 2) << "the labels' code and kind";
  EXPECT_EQ(List.ItemTexts(1)[3], "R");
}

TEST_F(Trainer, TheEventLogWindowSaysWhenNoResultIsKnown) {
  WriteFile(QString::fromStdString(ProgramEventLog().Path()),
            QByteArray::fromStdString(LogText({LogRow(1, "Start", "12:00:05.250")})));
  Create();
  Form1->EventLog1->Click();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Eventlogform)));
  EXPECT_EQ(Caption(Eventlogform->Label1),
            "Personal equation: not measured yet (Reaction Time... in the main window's menu)");
  const QWidget& Line = WidgetOf(*Eventlogform->Label1);
  EXPECT_LE(Line.geometry().right(), WidgetOf(*Eventlogform).width() - 8)
      << "the longest line stands whole in the window at its first size";
  EXPECT_LT(WidgetOf(*Eventlogform->CheckBox2).geometry().right(), Line.geometry().left());
  ClickOn(Eventlogform->CheckBox2);
  const std::vector<std::string> Texts = Eventlogform->ListView1->ItemTexts(0);
  EXPECT_EQ(Texts[3], "") << "no P.E. applied";
  EXPECT_EQ(Texts[4], "2024-01-05 12:00:05.250") << "the corrected time is the reading";
  EXPECT_EQ(Texts[5], "") << "the clock's error is not known: no uncertainty stated";
}

TEST_F(Trainer, ASeriesJustFinishedReachesTheOpenEventLogWindow) {
  WriteFile(QString::fromStdString(ProgramEventLog().Path()),
            QByteArray::fromStdString(LogText({LogRow(1, "Start", "12:00:05.250")})));
  Create();
  Form1->EventLog1->Click();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Eventlogform)));
  ClickOn(Eventlogform->CheckBox2);
  EXPECT_TRUE(InTrainer([&] {
    ClickOn(Reactionform->BitBtn1);
    for (int Trial = 1; Trial <= 10; ++Trial) {
      At(Trial * 10'000);
      Reactionform->Timer1->Tick();
      At(Trial * 10'000 + 280);
      ClickOn(Reactionform->SpeedButton1);
    }
    ClickOn(Reactionform->BitBtn3);
  }));
  EXPECT_EQ(Caption(Eventlogform->Label1), "Personal equation: unexpected 0.280 s");
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(0)[3], "0.280")
      << "a reading not labelled yet takes the new series";
}

} // namespace
