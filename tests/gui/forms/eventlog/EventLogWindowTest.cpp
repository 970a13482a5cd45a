// The Event Log window as the program builds it, offscreen on a fake clock: it lists the log file
// newest last and in view, follows the readings of this copy at once and those of others when it
// opens, copies tab-separated text, saves CSV, clears only when the user says yes (while Start and
// Stop go on), switches the writer, and keeps its place, size and switch in the settings file.
#include "forms/Equation.h"
#include "forms/Eventlog.h"
#include "forms/Observer.h"
#include "forms/ProgramForms.h"
#include "forms/Report.h"
#include "forms/Timeunit.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "record/EventLabels.h"
#include "record/EventLogTable.h"
#include "record/EventRecord.h"
#include "record/ProgramLog.h"
#include "record/ReadingColumns.h"
#include "tests/gui/support/EventLogRows.h"
#include "tests/gui/support/FakeClock.h"
#include "tests/gui/support/RunUntilTerminated.h"
#include "tests/gui/support/Script.h"
#include "tests/support/PieceGate.h"
#include "tests/support/SkipOrFailInCi.h"
#include "toolkit/Clipbrd.h"
#include "toolkit/qt/TestDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Built anew from the environment on each call. The variable must be set before a test runs:
// unset, it reads as empty and the path falls to /Kelsbrook.INI at the root of the file system.
QString SettingsPath() {
  return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/Kelsbrook.INI";
}

// Asked of the log itself, so the tests look at the path that the writer is using. Archives are
// looked for in the same folder.
QString LogPath() {
  return QString::fromStdString(ProgramEventLog().Path());
}

// A file that is missing or cannot be opened gives the same empty array as an empty file. Several
// checks lean on this: an archive that was not made compares equal to an empty expected text.
QByteArray ReadFile(const QString& Path) {
  QFile File(Path);
  return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// Makes the folder first, since a test may write before the program has made any. The QFile is
// closed as it goes out of scope, so the bytes can be read by others once this returns. A failed
// ASSERT_TRUE leaves this function alone; the calling test runs on.
void WriteFile(const QString& Path, const QByteArray& Bytes) {
  QDir().mkpath(QFileInfo(Path).path());
  QFile File(Path);
  ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
  File.write(Bytes);
}

// The first visible top-level window of kind T, or nullptr.
template <class T> T* Showing() {
  // The order is that of Qt's list, so with two visible windows of the same kind the one returned
  // is not settled by age. qobject_cast also accepts classes derived from T.
  for (QWidget* Widget : QApplication::topLevelWidgets())
    if (auto* Found = qobject_cast<T*>(Widget); Found && Found->isVisible())
      return Found;
  return nullptr;
}

// Gives TScript a condition to ask again and again: the lambda looks at the windows each time it
// is called, not once when the step is set up.
template <class T> std::function<bool()> Shows() {
  return [] { return Showing<T>() != nullptr; };
}

// The box must have been given this standard button. QMessageBox::button returns nullptr for one
// it lacks, and the click would then go through a null pointer.
void Answer(QMessageBox& Box, QMessageBox::StandardButton Button) {
  Box.button(Button)->click();
}

// Each test runs in a fixed order: SetUp clears the files, the test writes the settings and log it
// wants, Create builds the forms, and Open shows the window. Create is apart from SetUp for that
// reason, since stored settings have to be on disk before the forms are made. The accessors reach
// the forms through their global pointers, so they can be used after Create and not before.
class EventLogWindow : public testing::Test {
protected:
  void SetUp() override {
    QFile::remove(SettingsPath());
    QFile::remove(LogPath());
    // The labels log is waited for before its file is removed. A line still on its way from the
    // test before could otherwise bring the file back after the removal. A timeout is reported,
    // and the set-up goes on.
    EXPECT_TRUE(ProgramLabelsLog().WaitUntilSettled(5000ms));
    QFile::remove(QString::fromStdString(ProgramLabelsLog().Path()));
    // Archives are named after the moment of clearing, and the fake clock starts at the same
    // moment in each test. One left over would bear the very name that the next test looks for.
    for (const QString& Name : QDir(QFileInfo(LogPath()).path()).entryList({"events-*"}))
      QFile::remove(QFileInfo(LogPath()).path() + "/" + Name);
    // Comes after the removals, so the application starts with no settings, log or labels of an
    // earlier test.
    App.Initialize();
  }
  // The window and its reading go with the application: no piece may be held back then.
  void TearDown() override { Gate.Open(); }

  // Called by the test, once its files are in place. As in the other helpers, a failed ASSERT_TRUE
  // returns from Create alone and does not end the test.
  void Create() {
    CreateProgramForms();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  }

  // The window opened as the menu entry opens it.
  void Open() {
    Form1->EventLog1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Log()));
  }

  // Looks at Form1 on each call and keeps no reference between tests, as each test builds its
  // forms afresh.
  static QWidget& Main() { return WidgetOf(*Form1); }
  static QWidget& Log() { return WidgetOf(*Eventlogform); }
  // The Qt table behind the form's ListView1, found by object name. Tests use it for what the
  // form's own control does not give: headings, geometry, mouse clicks and selections of many
  // rows.
  static QTableView& Table() { return *Log().findChild<QTableView*>("ListView1"); }
  // Name and type must both fit a child of the window: findChild gives nullptr otherwise, and it
  // is dereferenced here unchecked. The default QWidget is enough where geometry alone is wanted.
  template <class T = QWidget> static T& LogChild(const char* Name) {
    return *Log().findChild<T*>(QString::fromLatin1(Name));
  }
  static void ClickStart() {
    QTest::mouseClick(Main().findChild<QWidget*>("SpeedButton1"), Qt::LeftButton);
  }
  static void ClickStop() {
    QTest::mouseClick(Main().findChild<QWidget*>("SpeedButton2"), Qt::LeftButton);
  }

  // A left click in the middle of the control, as the mouse gives it.
  static void ClickOn(TControl* Control) {
    QWidget& Target = WidgetOf(*Control);
    QTest::mouseClick(&Target, Qt::LeftButton, {}, Target.rect().center());
  }

  // The click brings up a question, so tests hand this function to TScript::Run together with the
  // step that answers it, rather than calling it bare.
  static void ClickClear() { QTest::mouseClick(&LogChild<QPushButton>("BitBtn3"), Qt::LeftButton); }

  // The rows as the list shows them, asked of it row by row.
  static std::vector<TCsvRow> Listed() {
    // Goes through the form's list, not the file, so rows come with whatever columns are shown at
    // the time: labels or corrected times shift the indexes. The newest row is last, which is why
    // tests look at back().
    std::vector<TCsvRow> Rows;
    for (int Row = 0; Row < Eventlogform->ListView1->ItemCount(); ++Row)
      Rows.push_back(Eventlogform->ListView1->ItemTexts(Row));
    return Rows;
  }
  static bool LastRowInView() {
    // With no rows, Last is -1 and the answer is false. The rectangle is that of the row's first
    // cell and must lie wholly inside the viewport, so a last row cut by the bottom edge does not
    // count, nor one whose first column is scrolled out sideways.
    const int Last = Table().model()->rowCount() - 1;
    const QRect Row = Table().visualRect(Table().model()->index(Last, 0));
    return Last >= 0 && Table().viewport()->rect().contains(Row);
  }
  // The file's records once the writer has written what it was handed.
  static std::vector<TCsvRow> FileRecords() {
    // The writer works behind the window, so reading without this wait could miss the newest line.
    // The first record returned is the header; a log that does not exist gives no records at all.
    EXPECT_TRUE(ProgramEventLog().WaitUntilSettled(5000ms));
    return ParseCsvText(ReadFile(LogPath()).toStdString());
  }

  // The next opening reads the log through the gate, its last Bytes at once.
  void HoldTheReading(std::size_t TailBytes) {
    // Takes effect at the next Open, so it is called after Create, which makes the form, and
    // before the window opens. The tail is read at once, and the earlier part then waits at the
    // gate before a piece of 4096 bytes.
    Eventlogform->ReadOptions = {
        .TailBytes = TailBytes, .PieceBytes = 4096, .BeforePiece = Gate.BeforePiece()};
  }
  // Lets the reading finish, and the window take in what it read, as its timer does.
  void FinishTheReading() {
    // The order matters: with the gate still shut, WaitUntilRead would wait for a piece that is
    // being held back. The timer's handler is then called by hand, so the rows arrive at a known
    // point and not whenever the timer next fires.
    Gate.Open();
    Eventlogform->LogPages()->WaitUntilRead();
    Eventlogform->Timer1Timer(nullptr);
  }
  // LogPages is null once the window has been closed or the log cleared, so the pointer is tested
  // before it is asked.
  static bool Reading() { return Eventlogform->LogPages() && Eventlogform->LogPages()->Loading(); }
  static void ClickCopy() { QTest::mouseClick(&LogChild<QPushButton>("BitBtn1"), Qt::LeftButton); }

  // The order of these three members counts. They are built top to bottom, so the gate and the
  // fake clock exist before the application, and destroyed bottom to top, so both outlive whatever
  // the application still runs while it goes.
  TPieceGate Gate;
  // Noon on 5 January 2024. Expected values come from it: a Start reads 12:00:00.000 and an
  // archive is named events-2024-01-05-120000.csv. A test that needs a later moment sets the clock
  // itself.
  TFakeClock Clock{{2024, 1, 5, 12, 0, 0, 0}};
  TApplication App{"varnetto"};
};

// Rows come in pairs: 0 and 1 are the Start and Stop of measurement 1, 2 and 3 those of
// measurement 2, so a count of 5000 gives 2500 measurements. The time is the same in all; the
// measurement and the reading tell the rows apart.
std::vector<TCsvRow> ManyRows(int Count) {
  std::vector<TCsvRow> Rows;
  for (int Row = 0; Row < Count; ++Row)
    Rows.push_back(LogRow(Row / 2 + 1, Row % 2 ? "Stop" : "Start", "11:00:00.000"));
  return Rows;
}

// ----- listing and following ---------------------------------------------------------------

TEST_F(EventLogWindow, ListsTheFileWithoutItsHeaderNewestLastAndInView) {
  // 150 pairs and one more make 301 rows, enough for the list to have to scroll before its last
  // line is in view.
  std::vector<TCsvRow> Rows;
  for (int Measurement = 1; Measurement <= 150; ++Measurement) {
    Rows.push_back(LogRow(Measurement, "Start", "12:00:00.000"));
    Rows.push_back(LogRow(Measurement, "Stop", "12:00:01.250"));
  }
  TCsvRow Quoted = LogRow(151, "Start", "12:00:02.000");
  // A comma and a pair of quotes force the CSV quoting, so this row comes back equal only if it is
  // unquoted again on the way in.
  Quoted[0] = "with,comma";
  Quoted[8] = "\"quoted\"";
  Rows.push_back(Quoted);
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows)));
  Create();
  Open();

  EXPECT_EQ(Listed(), Rows);
  EXPECT_TRUE(LastRowInView()) << "the newest line is in view";
  // With no label stored, the table has exactly the log's own columns; other tests see it grow.
  ASSERT_EQ(Table().model()->columnCount(), int(EventLogColumns().size()));
  for (int Column = 0; Column < Table().model()->columnCount(); ++Column)
    EXPECT_EQ(Table().model()->headerData(Column, Qt::Horizontal).toString().toStdString(),
              EventLogColumns()[std::size_t(Column)]);
  EXPECT_EQ(Table().accessibleName(), "Event log");
}

// A Stop whose clock was set since its Start lists the step in words; the file keeps its number.
TEST_F(EventLogWindow, AStepOfTheClockIsSaidInWords) {
  // The column is found by its heading, so the test holds if columns are added before it. The
  // heading must exist: without it the index would be one past the end of the row.
  const std::size_t Step =
      std::size_t(std::find(EventLogColumns().begin(), EventLogColumns().end(), "clock step ms") -
                  EventLogColumns().begin());
  // The wall clock went from 12:00:00.000 to 12:00:11.688, which is 11.688 s, but 5.000 s of that
  // is the step. The time that really passed is 11.688 - 5.000 = 6.688 s, the figure the sentence
  // must give.
  TCsvRow Stepped = LogRow(1, "Stop", "12:00:11.688");
  Stepped[8] = "00:00:11.688";
  Stepped[Step] = "5000.000";
  const std::vector<TCsvRow> Rows = {LogRow(1, "Start", "12:00:00.000"), Stepped};
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows)));
  Create();
  Open();
  // The expected list differs from the file in this one cell; the elapsed time in the other column
  // stays as the file has it.
  std::vector<TCsvRow> Shown = Rows;
  Shown[1][Step] = "clock stepped by +5.000 s between Start and Stop; by the monotonic clock the "
                   "elapsed time is 00:00:06.688";
  EXPECT_EQ(Listed(), Shown);
}

TEST_F(EventLogWindow, NoLogFileListsNothingAndAnUnreadableOneIsSaid) {
  Create();
  Open();
  EXPECT_TRUE(Listed().empty());
  // Hidden so that the Open below is a fresh opening, which tries to read the log again.
  Eventlogform->Hide();

  QFile::remove(LogPath());
  QDir().mkpath(LogPath()); // a folder where the log goes cannot be read as one
  std::vector<std::string> Errors;
  // The result is kept and asserted after the folder is gone. Asserting at once would leave the
  // folder in place on failure, and the QFile::remove in SetUp cannot take a folder away from the
  // next test's log path.
  const bool Shown = TScript()
                         .When(Shows<QMessageBox>(),
                               [&Errors] {
                                 Errors.push_back(Showing<QMessageBox>()->text().toStdString());
                                 Answer(*Showing<QMessageBox>(), QMessageBox::Ok);
                               })
                         .Run([this] { Open(); });
  QDir().rmdir(LogPath());
  ASSERT_TRUE(Shown);
  // Exactly one message: the opening must not complain twice about the same failure.
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("Unable to read the event log"), std::string::npos) << Errors[0];
  EXPECT_TRUE(Log().isVisible()) << "the window opens all the same";
}

TEST_F(EventLogWindow, OpeningAgainShowsWhatOtherCopiesWroteMeanwhile) {
  WriteFile(LogPath(), QByteArray::fromStdString(LogText({LogRow(1, "Start", "11:00:00.000")})));
  Create();
  Open();
  ASSERT_EQ(Listed().size(), 1u);
  // Closed, so the line appended below can reach the list through the next opening alone.
  Eventlogform->Close();
  ASSERT_FALSE(Log().isVisible());

  TCsvRow Other = LogRow(1, "Stop", "11:00:02.000");
  // Another run identifier than LogRow gives, as a second copy of the program would write.
  Other[0] = "a0a0a0a0a0a0";
  // Appended straight to the file, past this program's writer, so the window has had no word of
  // the line.
  QFile File(LogPath());
  ASSERT_TRUE(File.open(QIODevice::Append));
  File.write(QByteArray::fromStdString(CsvRecord(Other) + "\r\n"));
  // Closing pushes the buffered bytes out. Without it the window could open before the line is on
  // disk.
  File.close();
  Open();
  ASSERT_EQ(Listed().size(), 2u);
  EXPECT_EQ(Listed()[1], Other);
}

TEST_F(EventLogWindow, FollowsTheReadingsOfThisCopyAtOnce) {
  std::vector<TCsvRow> Rows;
  for (int Measurement = 1; Measurement <= 100; ++Measurement)
    Rows.push_back(LogRow(Measurement, "Start", "11:00:00.000"));
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows)));
  Create();
  Open();
  ClickStart();
  // Checked with no wait for the writer: 100 rows from the file and the Start just taken.
  ASSERT_EQ(Listed().size(), 101u) << "listed as the reading is taken, not when the disk has it";
  EXPECT_EQ(Listed().back()[2], "Start");
  EXPECT_EQ(Listed().back()[4], "12:00:00.000");
  ClickStop();
  ASSERT_EQ(Listed().size(), 102u);
  EXPECT_EQ(Listed().back()[2], "Stop");
  EXPECT_EQ(Listed().back()[8], "00:00:00.000");
  // Lets pending layout and scrolling happen before the position is looked at.
  QCoreApplication::processEvents();
  EXPECT_TRUE(LastRowInView());

  Eventlogform->Close();
  // A later Stop: two readings of a real clock never give the same line.
  Clock.Set({2024, 1, 5, 12, 0, 1, 500});
  // Start and Stop stand in the main window and work with the log window closed; this reading has
  // to reach the list without the window being there to follow it.
  ClickStop();
  Open(); // at once, whether or not the writer has put the line just handed over on disk yet
  // Read after Open, so the window may have opened with the line already on disk or still in the
  // writer's hands. In both cases it must be listed once: missing or doubled, the comparison below
  // fails.
  std::vector<TCsvRow> OnDisk = FileRecords();
  // Drops the header, which the window does not list as a row.
  OnDisk.erase(OnDisk.begin());
  EXPECT_EQ(Listed(), OnDisk) << "a Stop taken while the window was closed shows when it opens";
  // 100 rows from the start, the Start and Stop taken while open, and the Stop taken while closed.
  EXPECT_EQ(Listed().size(), 103u);
}

// ----- what else a log may hold -----------------------------------------------------------

// A line of the log as a run writes it, without its ending.
std::string LogLine(int Measurement, const char* Reading, const char* Time) {
  return CsvRecord(LogRow(Measurement, Reading, Time));
}

// The shape in which the list gives a line that is no record: the whole line in the first cell,
// commas and all, and the mark in the second.
TCsvRow Marked(const std::string& Line) {
  return {Line, BrokenLineMark};
}

// Free text with no comma, such as someone might type at the end of the log by hand.
const std::string Note = "checked the clock against the radio";

// One log content for LogContentTable and what must come of it. Kept and Archived go together: a
// log that is carried on has its old bytes in Kept, and one that is moved aside has them in
// Archived while Kept is the header of the fresh log.
struct TLogContentRow {
  // Becomes the last part of the test's name, so it is unique among the rows and made of letters,
  // digits or underscores, as GoogleTest asks.
  const char* Name;
  std::string Before;          // the file as it was left
  std::vector<TCsvRow> Listed; // what the window lists
  // Left empty for the other user's file, where the test returns before it looks at this.
  std::string Kept;            // what the file begins with once a Start is logged
  std::string Archived = {};   // what the log moved aside holds; empty when none was
  bool OtherUsersFile = false; // the log's path is a link to a file of another user's
};

// Adds a parameter to the window's fixture, so the file clearing, clock and helpers are the same
// as in the tests above.
class LogContentTable : public EventLogWindow, public testing::WithParamInterface<TLogContentRow> {
protected:
  // Where Before is put: the log itself, or the other user's file that it links to.
  static QString Place() {
    // The linked file lies in the home folder, outside the folder that SetUp clears; the test that
    // makes it takes it away again.
    return GetParam().OtherUsersFile ? QDir::homePath() + "/others-events.csv" : LogPath();
  }
};

// What was in the file stays byte for byte, every line is listed on its own, and the next reading
// goes after it: into a fresh log when the header is another's, nowhere when the file is not the
// user's own.
TEST_P(LogContentTable, EveryLineIsKeptAndListedOnItsOwn) {
  const TLogContentRow& Row = GetParam();
  if (Row.OtherUsersFile && geteuid() != 0)
    VARNETTO_SKIP_OR_FAIL_IN_CI("giving a file to another user needs root");
  WriteFile(Place(), QByteArray::fromStdString(Row.Before));
  if (Row.OtherUsersFile) {
    // Used as both the user and the group of the file. Any owner other than the one running the
    // test would do.
    constexpr uid_t Nobody = 65534;
    ASSERT_EQ(chown(Place().toLocal8Bit().constData(), Nobody, Nobody), 0);
    // Readable and writable for everybody, so the file's permissions do not stand in the way: the
    // refusal to write must come from its owner.
    ASSERT_EQ(chmod(Place().toLocal8Bit().constData(), 0666), 0);
    // WriteFile made the folder of the linked file, not the one of the log, and the link below
    // needs that one to exist.
    QDir().mkpath(QFileInfo(LogPath()).path());
    ASSERT_TRUE(QFile::link(Place(), LogPath()));
  }
  Create();
  Open();
  EXPECT_EQ(Listed(), Row.Listed);

  ClickStart();
  // What follows reads the file and the log's failure text, and both are settled once the writer
  // is done.
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5000ms));
  // One more than before in all cases. With the other header the two old lines stay listed
  // although their file has been moved aside, so the Start is the third row.
  ASSERT_EQ(Listed().size(), Row.Listed.size() + 1);
  EXPECT_EQ(Listed().back()[2], "Start") << "listed at once, saved or not";
  const std::string After = ReadFile(LogPath()).toStdString();
  const QString Archive = QFileInfo(LogPath()).path() + "/events-2024-01-05-120000.csv";
  // Where no log was moved aside, ReadFile gives an empty array for the absent archive, and that
  // equals the default of Archived.
  EXPECT_EQ(ReadFile(Archive).toStdString(), Row.Archived);
  Form1->Timer1->Tick(); // the caption follows the log's state on the clock's tick
  if (Row.OtherUsersFile) {
    EXPECT_EQ(ProgramEventLog().FailureText(), NotOwnFileText);
    EXPECT_EQ(Main().windowTitle(), "Varnetto - event log not saved");
    EXPECT_EQ(After, Row.Before) << "nothing written into their file";
    // The link goes first, then the file it led to. The return skips the checks below, which need
    // a log that the Start was written into.
    QFile::remove(LogPath());
    QFile::remove(Place());
    return;
  }
  EXPECT_EQ(Main().windowTitle(), "Varnetto");
  // Compared byte for byte, not as parsed records, so a changed line ending or quoting in the old
  // part would show.
  ASSERT_EQ(After.substr(0, Row.Kept.size()), Row.Kept);
  // Past the kept part there must be exactly one record, the Start as the window lists it. This is
  // where a last line without a break matters: had the Start been glued to the note, the prefix
  // above would already have failed.
  EXPECT_EQ(ParseCsvText(After.substr(Row.Kept.size())), std::vector<TCsvRow>{Listed().back()});
  Eventlogform->Close();
  Open();
  // A fresh opening lists what is in the file now. With the other header that is the Start alone,
  // since the two old lines are in the archive; with the stray quote it is three rows, the marked
  // line, the Stop and the Start.
  EXPECT_EQ(Listed().size(), ParseCsvText(After).size() - 1)
      << "the file's lines, its header aside";
  EXPECT_EQ(Listed().back()[2], "Start");
}

const std::string HeaderLine = EventLogHeader() + "\r\n";
// The quote before Start is not closed on its line. A parser that let quoted text run over line
// breaks would swallow the Stop after it, so the case shows that each line is taken on its own.
const std::string StrayQuote = "5d0c9e2a71b4,1,\"Start,2024-01-05";
// A header of other columns than the program's: its file is kept aside whole.
const std::string OtherHeader = "run,reading\r\n5d0c9e2a71b4,Start\r\n";

// The first log is carried on unchanged. The second gains the break its last line lacked. The
// third is moved aside whole and a new log begun with the program's header. The fourth is reached
// through a link and left alone. The lambda at the end takes each test's name from its row.
INSTANTIATE_TEST_SUITE_P(
    Logs, LogContentTable,
    testing::Values(
        TLogContentRow{
            "StrayQuote",
            HeaderLine + StrayQuote + "\r\n" + LogLine(1, "Stop", "12:00:01.250") + "\r\n",
            {Marked(StrayQuote), LogRow(1, "Stop", "12:00:01.250")},
            HeaderLine + StrayQuote + "\r\n" + LogLine(1, "Stop", "12:00:01.250") + "\r\n"},
        TLogContentRow{"LineWithoutItsBreak",
                       HeaderLine + LogLine(1, "Start", "11:00:00.000") + "\r\n" + Note,
                       {LogRow(1, "Start", "11:00:00.000"), Marked(Note)},
                       HeaderLine + LogLine(1, "Start", "11:00:00.000") + "\r\n" + Note + "\r\n"},
        TLogContentRow{"OtherHeader",
                       OtherHeader,
                       {Marked("run,reading"), Marked("5d0c9e2a71b4,Start")},
                       HeaderLine,
                       OtherHeader},
        TLogContentRow{"LinkToAnotherUsersFile",
                       HeaderLine + LogLine(1, "Start", "11:00:00.000") + "\r\n",
                       {LogRow(1, "Start", "11:00:00.000")},
                       {},
                       {},
                       true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(EventLogWindow, SaveAsWritesALineThatIsNoRecordAsItStood) {
  // The torn line opens a quote and does not close it. It stands between two good records, so
  // losing it, mending it or letting it run into the Stop would each change the saved bytes.
  const std::string Text = EventLogHeader() + "\r\n" + LogLine(1, "Start", "12:00:00.000") +
                           "\r\na,\"torn\r\n" + LogLine(1, "Stop", "12:00:01.250") + "\r\n";
  WriteFile(LogPath(), QByteArray::fromStdString(Text));
  Create();
  Open();
  const QString Target = QDir::homePath() + "/saved-broken.csv";
  // A target left from an earlier run would bring up the question about replacing, which this
  // script has no step to answer.
  QFile::remove(Target);
  ASSERT_TRUE(
      TScript()
          .When(Shows<QFileDialog>(),
                [&Target] {
                  QFileDialog& Dialog = *Showing<QFileDialog>();
                  Dialog.findChild<QLineEdit*>("fileNameEdit")->setText(Target);
                  // QFileDialog::accept is protected, while QDialog declares it public. Through
                  // the base reference the call compiles, and as it is virtual it still runs the
                  // file dialog's own version.
                  static_cast<QDialog&>(Dialog).accept();
                })
          .Run([] { QTest::mouseClick(&LogChild<QPushButton>("BitBtn2"), Qt::LeftButton); }));
  // Compared as bytes, header and line endings included.
  EXPECT_EQ(ReadFile(Target).toStdString(), Text);
}

// ----- a log still being read --------------------------------------------------------------

TEST_F(EventLogWindow, ALongLogShowsItsNewestLinesAtOnceAndTheEarlierOnesOnceTheyAreRead) {
  const std::vector<TCsvRow> Rows = ManyRows(5000);
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows)));
  Create();
  // Some thousand bytes of tail against a log of 5000 lines, so most of the file is still to be
  // read while the gate is shut.
  HoldTheReading(4000);
  Open();
  const std::vector<TCsvRow> First = Listed();
  ASSERT_FALSE(First.empty());
  // A line holds the run, measurement, reading, date and time at least, which is over 40 bytes, so
  // 4000 bytes cannot hold 100 of them.
  ASSERT_LT(First.size(), 100u) << "the newest lines alone";
  // The rows are exactly the end of the file: a line cut by the start of the tail must not show up
  // as a broken one.
  EXPECT_EQ(First, std::vector<TCsvRow>(Rows.end() - std::ptrdiff_t(First.size()), Rows.end()));
  QCoreApplication::processEvents();
  EXPECT_TRUE(LastRowInView());
  EXPECT_TRUE(Reading());
  // No piece has passed the gate yet, so the progress stands at nought for as long as the test
  // wants.
  EXPECT_EQ(Eventlogform->Label2->Caption(), "Reading... 0%");

  ClickStart();
  ASSERT_EQ(Listed().size(), First.size() + 1) << "a reading is listed at once, read or not";
  EXPECT_EQ(Listed().back()[2], "Start");

  // Nothing selected: the whole log is not there yet to copy.
  Clipboard()->SetAsText("before");
  std::string Said;
  ASSERT_TRUE(TScript()
                  .When(Shows<QMessageBox>(),
                        [&Said] {
                          Said = Showing<QMessageBox>()->text().toStdString();
                          Answer(*Showing<QMessageBox>(), QMessageBox::Ok);
                        })
                  .Run(ClickCopy));
  EXPECT_NE(Said.find("still being read"), std::string::npos) << Said;
  EXPECT_EQ(Clipboard()->AsText(), "before");

  // A selection of the rows listed copies them, and stays on them as the earlier rows come in.
  const int Chosen = int(First.size()) - 2;
  // The last but one of the rows read from the file. The Start just listed comes after it and does
  // not move it.
  Eventlogform->ListView1->SelectItem(Chosen);
  ClickCopy();
  EXPECT_EQ(Clipboard()->AsText(),
            TabSeparatedText(EventLogColumns(), {First[std::size_t(Chosen)]}));

  // The list has to be at its end before the earlier rows come in; otherwise the check after
  // FinishTheReading would not show that the view stayed there.
  ASSERT_TRUE(QTest::qWaitFor([] { return LastRowInView(); }));
  FinishTheReading();
  const std::vector<TCsvRow> All = Listed();
  // The 5000 lines of the file, and after them the Start taken while they were being read, neither
  // lost nor listed twice.
  ASSERT_EQ(All.size(), Rows.size() + 1);
  EXPECT_EQ(std::vector<TCsvRow>(All.begin(), All.end() - 1), Rows);
  EXPECT_FALSE(Reading());
  // The earlier rows go in above, so an index grows by their number. Had 30 rows been listed at
  // first, Chosen would be 28 and Moved 28 + 4970 = 4998, which is the same line of the file.
  const int Moved = Chosen + int(Rows.size() - First.size());
  EXPECT_EQ(Eventlogform->ListView1->SelectedIndexes(), std::vector<int>{Moved});
  EXPECT_TRUE(QTest::qWaitFor([] { return LastRowInView(); })) << "the newest lines stay in view";

  // An index of -1 takes the selection away, so Copy goes over to the whole list.
  Eventlogform->ListView1->SelectItem(-1);
  ClickCopy();
  EXPECT_EQ(Clipboard()->AsText(), TabSeparatedText(EventLogColumns(), All))
      << "once read, nothing selected copies every row";

  Eventlogform->Close();
  EXPECT_EQ(Eventlogform->LogPages(), nullptr) << "the reading goes with the window";
  EXPECT_EQ(Eventlogform->ListView1->ItemCount(), 0);
}

TEST_F(EventLogWindow, ClearWhileTheLogIsBeingReadKeepsEveryLineOfItInTheArchive) {
  // Kept as bytes, since the archive is compared with the whole file, including the part the
  // window had not yet read.
  const QByteArray Before = QByteArray::fromStdString(LogText(ManyRows(3000)));
  WriteFile(LogPath(), Before);
  Create();
  HoldTheReading(2000);
  Open();
  // A guard for the test itself: were the reading over by now, the clearing below would not meet a
  // running thread.
  ASSERT_TRUE(Reading());
  // The gate is opened before the answer. Yes stops the reading, and a thread still held at the
  // gate could not come to its end.
  ASSERT_TRUE(TScript()
                  .When(Shows<QMessageBox>(),
                        [this] {
                          Gate.Open(); // the thread ends after the piece it is at
                          Answer(*Showing<QMessageBox>(), QMessageBox::Yes);
                        })
                  .Run(ClickClear));
  EXPECT_EQ(Eventlogform->LogPages(), nullptr) << "the reading is stopped";
  EXPECT_FALSE(Reading());
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(ReadFile(QFileInfo(LogPath()).path() + "/events-2024-01-05-120000.csv"), Before);
  ClickStop();
  // The Stop alone: none of the 3000 old lines may still come in from the reading that was
  // stopped.
  ASSERT_EQ(Listed().size(), 1u) << "the fresh log's lines follow";
}

// The clipboard holds its text whole: many rows are asked about first, too many refused, while
// Save As writes a log of any size, a long one by a thread while the window goes on.
TEST_F(EventLogWindow, CopyAsksBeforeManyRowsAndRefusesTooManyWhileSaveAsWritesThemAll) {
  // One row over the limit, the smallest list that Copy must refuse.
  const std::vector<TCsvRow> Rows = ManyRows(int(TEventlogform::CopyMostRows) + 1);
  const std::string Text = LogText(Rows);
  // Above this size Save As hands the work to a thread. Should the limit be raised past this log,
  // the test stops here rather than fail further down for want of a thread.
  ASSERT_GT(Text.size(), TEventlogform::SaveAtOnceBytes);
  WriteFile(LogPath(), QByteArray::fromStdString(Text));
  Create();
  Open();
  // No gate here: the reading runs on its own, and the test waits for it and then plays the
  // timer's part to get the rows listed.
  Eventlogform->LogPages()->WaitUntilRead();
  Eventlogform->Timer1Timer(nullptr);
  ASSERT_EQ(Listed().size(), Rows.size());

  // Clicks Copy, gives the one message box that comes up the button asked for, and returns what it
  // said. A copy that brings up no box counts as a failure.
  const auto CopySays = [](QMessageBox::StandardButton Button) {
    std::string Said;
    EXPECT_TRUE(TScript()
                    .When(Shows<QMessageBox>(),
                          [&Said, Button] {
                            Said = Showing<QMessageBox>()->text().toStdString();
                            Answer(*Showing<QMessageBox>(), Button);
                          })
                    .Run(ClickCopy));
    return Said;
  };
  Clipboard()->SetAsText("before");
  // Nothing is selected, so the click asks for every row and meets the limit.
  EXPECT_NE(CopySays(QMessageBox::Ok).find("more than Copy puts on the clipboard"),
            std::string::npos);
  EXPECT_EQ(Clipboard()->AsText(), "before");

  // Both ends count, so rows 0 to 10,000 make 10,001. The range names the first column alone; the
  // Rows flag in the select call widens it to whole rows.
  QItemSelection Many(Table().model()->index(0, 0), Table().model()->index(10'000, 0));
  Table().selectionModel()->select(Many,
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(CopySays(QMessageBox::No), "Copy 10001 lines to the clipboard?");
  EXPECT_EQ(Clipboard()->AsText(), "before");
  // The same selection a second time, now with Yes. Its text was checked just above, so the return
  // value is not needed.
  CopySays(QMessageBox::Yes);
  EXPECT_EQ(Clipboard()->AsText(),
            TabSeparatedText(EventLogColumns(),
                             std::vector<TCsvRow>(Rows.begin(), Rows.begin() + 10'001)));

  // Taken just before the save, so its line may not be on disk yet; the saved file has to hold it
  // all the same.
  ClickStart();
  const QString Target = QDir::homePath() + "/saved-log.csv";
  QFile::remove(Target);
  ASSERT_TRUE(
      TScript()
          .When(Shows<QFileDialog>(),
                [&Target] {
                  QFileDialog& Dialog = *Showing<QFileDialog>();
                  Dialog.findChild<QLineEdit*>("fileNameEdit")->setText(Target);
                  static_cast<QDialog&>(Dialog).accept();
                })
          .Run([] { QTest::mouseClick(&LogChild<QPushButton>("BitBtn2"), Qt::LeftButton); }));
  // Holds however fast the thread is: a finished save is dropped in the timer's handler, which has
  // not run since the click.
  ASSERT_NE(Eventlogform->Saving(), nullptr) << "a long log is written by a thread";
  // After the wait the file is whole. The handler called next is what takes the finished save off
  // the form.
  Eventlogform->Saving()->WaitUntilDone();
  Eventlogform->Timer1Timer(nullptr);
  EXPECT_EQ(Eventlogform->Saving(), nullptr);
  // The expected file: the rows of the log in order, then the Start as the window lists it.
  std::vector<TCsvRow> Saved = Rows;
  Saved.push_back(Listed().back());
  EXPECT_EQ(ReadFile(Target).toStdString(), LogText(Saved))
      << "the log's rows, then the line not yet written";
}

// ----- Copy ---------------------------------------------------------------------------------

TEST_F(EventLogWindow, CopyGivesTheSelectedRowsOrAllAsTabSeparatedTextWithHeadings) {
  const std::vector<TCsvRow> Rows = {LogRow(1, "Start", "12:00:00.000"),
                                     LogRow(1, "Stop", "12:00:01.250"),
                                     LogRow(2, "Start", "12:00:05.000")};
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows)));
  Create();
  Open();
  QPushButton& Copy = LogChild<QPushButton>("BitBtn1");

  // Opening may leave a row current or selected; without this the first copy might take that row
  // and not all three.
  Table().clearSelection();
  QTest::mouseClick(&Copy, Qt::LeftButton);
  EXPECT_EQ(Clipboard()->AsText(), TabSeparatedText(EventLogColumns(), Rows)) << "nothing selected";

  // A point inside the second column. It is worked out at each click because it depends on how the
  // list is scrolled.
  const auto RowCentre = [](int Row) {
    return Table().visualRect(Table().model()->index(Row, 1)).center();
  };
  QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, RowCentre(0));
  // Control adds to the selection. Rows 0 and 2 are chosen with row 1 left out, so a copy that
  // took the range between them would be caught.
  QTest::mouseClick(Table().viewport(), Qt::LeftButton, Qt::ControlModifier, RowCentre(2));
  QTest::mouseClick(&Copy, Qt::LeftButton);
  EXPECT_EQ(Clipboard()->AsText(), TabSeparatedText(EventLogColumns(), {Rows[0], Rows[2]}));
  // The beginning spelt out by hand: 3 letters, a tab, 11 letters, a tab and 2 letters make 18.
  // The other comparisons use the program's own TabSeparatedText and would not notice a wrong
  // separator in it.
  EXPECT_EQ(Clipboard()->AsText().substr(0, 18), "run\tmeasurement\tre");

  // Emptied so that the text of the last copy cannot pass for that of the next.
  Clipboard()->SetAsText("");
  // The key goes to the table as it would from the keyboard, with the focus there and not on the
  // button clicked before.
  Table().setFocus();
  QTest::keyClick(&Table(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard()->AsText(), TabSeparatedText(EventLogColumns(), {Rows[0], Rows[2]}))
      << "Ctrl+C copies the rows as the button does, not the current cell alone";

  Clipboard()->SetAsText("");
  // The menu is a popup, not a dialog, so the condition asks Qt for the active popup instead of
  // looking through the top-level windows.
  ASSERT_TRUE(TScript()
                  .When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); },
                        [] {
                          QMenu& Menu = *qobject_cast<QMenu*>(QApplication::activePopupWidget());
                          // Copy, then the labels of the selected readings (a separator
                          // before the nine codes, before the two kinds and before the
                          // personal equation).
                          EXPECT_EQ(Menu.actions().size(), 16);
                          // The last of the sixteen: Copy, a separator, nine codes, a separator,
                          // two kinds, a separator and this one. The list's value() gives a null
                          // pointer for an index out of range.
                          EXPECT_EQ(Menu.actions().value(15)->text(), "&Personal Equation...");
                          EXPECT_EQ(Menu.actions().value(0)->text(), "&Copy\tCtrl+C");
                          // C is the mnemonic of &Copy, so the key chooses the entry and closes
                          // the menu in one go.
                          QTest::keyClick(&Menu, Qt::Key_C);
                        })
                  .Run([] {
                    // Sent straight to the viewport, with the same point given in its own and in
                    // screen coordinates, as a right click there would bring it.
                    QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(40, 40),
                                            Table().viewport()->mapToGlobal(QPoint(40, 40)));
                    QCoreApplication::sendEvent(Table().viewport(), &Event);
                  }));
  EXPECT_EQ(Clipboard()->AsText(), TabSeparatedText(EventLogColumns(), {Rows[0], Rows[2]}))
      << "the context menu's Copy";
}

// ----- Labels and the report -------------------------------------------------------------------

TEST_F(EventLogWindow, ALabelIsAppendedBesideTheLogAndTheReportTakesItsCodesAndKinds) {
  const std::vector<TCsvRow> Rows = {LogRow(1, "Start", "12:00:00.000"),
                                     LogRow(1, "Stop", "12:00:01.250"),
                                     LogRow(2, "Start", "12:00:05.000")};
  const QByteArray LogBytes = QByteArray::fromStdString(LogText(Rows));
  WriteFile(LogPath(), LogBytes);
  Create();
  Open();
  EXPECT_EQ(Listed(), Rows) << "no label yet: the log's columns alone";

  // The Stop is relabelled an expected reappearance, through the context menu's entries.
  const auto RowCentre = [](int Row) {
    return Table().visualRect(Table().model()->index(Row, 1)).center();
  };
  QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, RowCentre(1));
  // Changes the kind alone; the Stop keeps the code R that it has by default, as the record below
  // shows.
  Eventlogform->Expected1->Click();
  ASSERT_TRUE(ProgramLabelsLog().WaitUntilSettled(5000ms));
  const std::vector<TCsvRow> Labels =
      ParseCsvText(ReadFile(QString::fromStdString(ProgramLabelsLog().Path())).toStdString());
  // The header and one record: one label for the one reading selected.
  ASSERT_EQ(Labels.size(), 2u);
  EXPECT_EQ(Labels[0], LabelColumns());
  // The first seven cells say which reading is meant, by run, measurement, reading, date and time,
  // and then give its code and kind. The remaining cells are checked in the test of the equation
  // entered by hand.
  EXPECT_EQ(TCsvRow(Labels[1].begin(), Labels[1].begin() + 7),
            (TCsvRow{"5d0c9e2a71b4", "1", "Stop", "2024-01-05", "12:00:01.250", "R", "expected"}));
  EXPECT_EQ(ReadFile(LogPath()), LogBytes) << "the log itself is never rewritten";
  // The first label brings in two columns, code and kind. They stand at indexes 3 and 4, just
  // after the reading, and push the log's date and time two places to the right.
  ASSERT_EQ(Table().model()->columnCount(), int(EventLogColumns().size()) + 2);
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(1)[3], "R");
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(1)[4], "expected");
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(0)[3], "D") << "a Start shows as a D";
  EXPECT_EQ(Eventlogform->ListView1->SelectedIndexes(), std::vector<int>{1})
      << "the reading labelled stays selected as the columns come";

  // Report... takes the selected reading's measurement, the Stop's Start with it.
  QTest::mouseClick(&LogChild<QPushButton>("BitBtn4"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Reportform)));
  std::string Text;
  // Each line is ended with a break, so a search that begins with one finds text at the start of a
  // line and not in the middle of another.
  for (const std::string& Line : Reportform->Memo1->Lines())
    Text += Line + "\n";
  EXPECT_NE(Text.find("\n  D      12:00:00.00"), std::string::npos) << Text;
  EXPECT_NE(Text.find("\n  R      12:00:01.25"), std::string::npos) << Text;
  EXPECT_EQ(Text.find("12:00:05"), std::string::npos) << "the second measurement is not in it";
  // From 12:00:00.000 to 12:00:01.250. The figure after the sign is left open here.
  EXPECT_NE(Text.find("Duration : 1.25 +/- "), std::string::npos) << Text;

  // The observer gives the star in its box and a name in the Observer window; Copy puts the text
  // on the clipboard, and the close keeps the name.
  QLineEdit& Star = *WidgetOf(*Reportform).findChild<QLineEdit*>("Edit2");
  Star.setFocus();
  QTest::keyClicks(&Star, "TYC 5815-00341-1");
  QTest::mouseClick(WidgetOf(*Reportform).findChild<QPushButton*>("BitBtn4"), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Observerform)));
  QLineEdit& Name = *WidgetOf(*Observerform).findChild<QLineEdit*>("Edit1");
  Name.setFocus();
  QTest::keyClicks(&Name, "Ines Okafor");
  QTest::mouseClick(WidgetOf(*Observerform).findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  QTest::mouseClick(WidgetOf(*Reportform).findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
  EXPECT_NE(Clipboard()->AsText().find("  STAR: TYC 5815-00341-1\n"), std::string::npos);
  EXPECT_NE(Clipboard()->AsText().find("  Name: Ines Okafor\n"), std::string::npos);
  // Closing the main window writes the settings file, which is why the name is looked for after
  // this and not after the Observer window's button.
  Form1->Close();
  EXPECT_NE(ReadFile(SettingsPath()).indexOf("[Observer]\nName=Ines Okafor\n"), -1)
      << ReadFile(SettingsPath()).toStdString();
}

// Switched on in a window the observer had made narrow, the readings' columns come in front,
// the window widens until they stand in view whole, and no heading or text of them is cut: the
// widest a reading gives (a date and time, "unexpected", "0.05", a step of an hour). The
// switch is kept for the next run.
TEST_F(EventLogWindow, TheCorrectedTimesStandInViewUncutAndTheSwitchIsKept) {
  // The stored width of 400 stands for the observer's narrow window; the test later asks that the
  // width has grown past it.
  WriteFile(SettingsPath(), "[Form]\nLeft=10\nTop=10\nAlways on Top=0\n"
                            "[Event Log]\nLeft=300\nTop=200\nWidth=400\nHeight=250\n");
  TCsvRow Stepped = LogRow(1, "Stop", "23:59:59.988");
  Stepped[8] = "11:59:59.988";
  Stepped[std::size_t(
      std::find(EventLogColumns().begin(), EventLogColumns().end(), "clock step ms") -
      EventLogColumns().begin())] = "-3600000.000";
  // The step of -3,600,000 ms in the file must be listed as -3600.000 seconds, which is also the
  // widest text that the step's column is measured against below.
  const std::vector<TCsvRow> Rows = {LogRow(1, "Start", "12:00:00.000"), Stepped};
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows) + "a note typed by hand\r\n"));
  Create();
  Open();
  ClickOn(Eventlogform->CheckBox2);
  QCoreApplication::processEvents();

  // The readings' columns are added to the log's own and do not replace any of them.
  ASSERT_EQ(Table().model()->columnCount(),
            int(ReadingColumns().size() + EventLogColumns().size()));
  EXPECT_EQ(Listed()[1][6], "-3600.000");
  EXPECT_EQ(Listed()[2],
            (TCsvRow{"", "", "", "", "", "", "", "a note typed by hand", BrokenLineMark}))
      << "a line that is no record stands in the log's columns, as it stood";
  EXPECT_GT(Log().width(), 400) << "the window widened";
  QHeaderView& Header = *Table().horizontalHeader();
  const QFontMetrics HeaderFont(Header.font());
  const QFontMetrics CellFont(Table().font());
  // The style leaves its margin on both sides of a heading, hence twice.
  const int Margin = 2 * Header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &Header);
  // One text for each of the readings' columns, in their order. A column added to ReadingColumns
  // needs an entry here too, as the loop below indexes this list by column.
  const std::vector<std::string> Widest = {
      "D",    "unexpected", "2024-01-05 23:59:59.988", "-0.021", "2024-01-05 23:59:59.988",
      "0.05", "-3600.000"};
  for (int Column = 0; Column < int(ReadingColumns().size()); ++Column) {
    const std::string& Name = ReadingColumns()[std::size_t(Column)];
    // The section's left edge in the viewport plus its width is its right edge; within the
    // viewport's width, the column is seen whole without scrolling.
    EXPECT_LE(Header.sectionViewportPosition(Column) + Header.sectionSize(Column),
              Table().viewport()->width())
        << Name << " stands in view";
    EXPECT_LE(HeaderFont.horizontalAdvance(QString::fromStdString(Name)) + Margin,
              Header.sectionSize(Column))
        << Name << "'s heading is not cut";
    // The 8 pixels are room for the cell's own padding on top of the bare text.
    EXPECT_LE(CellFont.horizontalAdvance(QString::fromStdString(Widest[std::size_t(Column)])) + 8,
              Header.sectionSize(Column))
        << Name << "'s widest text is not cut";
  }

  EXPECT_TRUE(RunUntilTerminated(App, [] { Form1->Close(); }));
  EXPECT_TRUE(ReadFile(SettingsPath()).contains("\nCorrected Times=1\n"))
      << ReadFile(SettingsPath()).toStdString();
}

TEST_F(EventLogWindow, TheStoredSwitchShowsTheCorrectedTimesAtOnce) {
  // No place or size is stored here, just the switch, so the section is read with its other
  // entries absent.
  WriteFile(SettingsPath(), "[Form]\nLeft=10\nTop=10\nAlways on Top=0\n"
                            "[Event Log]\nCorrected Times=1\n");
  WriteFile(LogPath(), QByteArray::fromStdString(LogText({LogRow(1, "Start", "12:00:00.000")})));
  Create();
  Open();
  EXPECT_TRUE(Eventlogform->CheckBox2->Checked());
  EXPECT_EQ(Listed()[0][0], "D");
  // Code, kind, then the time: with the switch on, the reading's date and time are joined in one
  // cell at index 2.
  EXPECT_EQ(Listed()[0][2], "2024-01-05 12:00:00.000");
}

// The observer's own personal equation for the selected Stop: what is no equation is said and
// the window stays with what was typed; an equation goes into the label, with no trials, the
// moment it was entered, the label's kind and the reading's device, and the columns and the
// report take it. A new code keeps it, a new kind takes the series of that kind instead.
TEST_F(EventLogWindow, AnEquationEnteredByHandGoesToTheLabelTheColumnsAndTheReport) {
  const std::vector<TCsvRow> Rows = {LogRow(1, "Start", "12:00:00.000"),
                                     LogRow(1, "Stop", "12:00:01.250")};
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows)));
  Create();
  Open();
  ClickOn(Eventlogform->CheckBox2);
  // Row 1 is the Stop. The window that opens next works on the selection as it stands.
  Eventlogform->ListView1->SelectItem(1);
  Eventlogform->Equation1->Click();
  QWidget& Window = WidgetOf(*Equationform);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  EXPECT_EQ(Equationform->Label1->Caption(), "For the reading selected: R");
  auto& Value = *qobject_cast<QLineEdit*>(&WidgetOf(*Equationform->Edit1));
  auto& Spread = *qobject_cast<QLineEdit*>(&WidgetOf(*Equationform->Edit2));
  EXPECT_EQ(Value.accessibleName(), "Personal equation (s)");

  // Four decimals, one more than is allowed. The spread typed after it is good and must survive
  // the refusal, as it is not typed again.
  QTest::keyClicks(&Value, "0.3521");
  QTest::keyClicks(&Spread, "0.05");
  std::vector<std::string> Said;
  // Return in the field has to do what the OK button does, so the refusal is tried by key here and
  // the acceptance by mouse below.
  ASSERT_TRUE(TScript()
                  .When(Shows<QMessageBox>(),
                        [&Said] {
                          Said.push_back(Showing<QMessageBox>()->text().toStdString());
                          Answer(*Showing<QMessageBox>(), QMessageBox::Ok);
                        })
                  .Run([&Value] { QTest::keyClick(&Value, Qt::Key_Return); }));
  ASSERT_EQ(Said.size(), 1u);
  EXPECT_EQ(Said[0], "Give the personal equation to the millisecond at most: three decimals, as "
                     "0.350.");
  EXPECT_TRUE(Window.isVisible()) << "the window stays with what was typed";
  EXPECT_EQ(Value.text(), "0.3521");

  Value.setText("");
  // A decimal comma is taken as well as a point: 0,35 is stored as 350.000 ms. The spread still in
  // its box, 0.05, becomes 50.000.
  QTest::keyClicks(&Value, "0,35");
  QTest::mouseClick(&WidgetOf(*Equationform->BitBtn1), Qt::LeftButton);
  EXPECT_FALSE(Window.isVisible());
  ASSERT_TRUE(ProgramLabelsLog().WaitUntilSettled(5000ms));
  const std::vector<TCsvRow> Labels =
      ParseCsvText(ReadFile(QString::fromStdString(ProgramLabelsLog().Path())).toStdString());
  ASSERT_EQ(Labels.size(), 2u);
  // From the third cell on, past run and measurement. The empty cell after the spread is the
  // number of trials, which an equation entered by hand does not have; the moment is that of the
  // fake clock.
  EXPECT_EQ(TCsvRow(Labels[1].begin() + 2, Labels[1].end()),
            (TCsvRow{"Stop", "2024-01-05", "12:00:01.250", "R", "unexpected", "350.000", "50.000",
                     "", "2024-01-05 12:00 UTC", "unexpected", "mouse", "yes"}));
  const std::vector<std::string> Shown = Eventlogform->ListView1->ItemTexts(1);
  // The equation is taken off the time read: 12:00:01.250 - 0.350 = 12:00:00.900. The sixth cell,
  // the uncertainty, stays empty.
  EXPECT_EQ(TCsvRow(Shown.begin(), Shown.begin() + 6),
            (TCsvRow{"R", "unexpected", "2024-01-05 12:00:01.250", "0.350",
                     "2024-01-05 12:00:00.900", ""}))
      << "the clock's error is not known: no uncertainty, as in the report";
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(0)[3], "") << "the Start has none";

  QTest::mouseClick(&LogChild<QPushButton>("BitBtn4"), Qt::LeftButton); // Report...
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&WidgetOf(*Reportform)));
  std::string Text;
  for (const std::string& Line : Reportform->Memo1->Lines())
    Text += Line + "\n";
  // The same corrected time as in the list, here to two decimals: 12:00:00.90 with an equation of
  // 0.35.
  EXPECT_NE(Text.find("\n  R      12:00:00.90    0.35\n"), std::string::npos)
      << "the clock's error is not known: Unc. empty\n"
      << Text;
  EXPECT_NE(Text.find("    R: P.E. entered by the observer, unexpected events, mean 0.350 s, "
                      "spread 0.050 s, entered 2024-01-05 12:00 UTC, mouse\n"),
            std::string::npos)
      << Text;

  // Selected anew before the label entries are used, as they act on the rows selected at that
  // moment.
  Eventlogform->ListView1->SelectItem(1);
  Eventlogform->LabelB1->Click();
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(1)[0], "B");
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(1)[3], "0.350") << "a new code keeps it";
  Eventlogform->Expected1->Click();
  EXPECT_EQ(Eventlogform->ListView1->ItemTexts(1)[3], "")
      << "a new kind takes that kind's series: none measured";
}

// Only timed events take an equation: a selection of an S alone is told so, none at all too.
TEST_F(EventLogWindow, AnEquationIsAskedForTimedEventsAlone) {
  WriteFile(LogPath(), QByteArray::fromStdString(LogText({LogRow(1, "Start", "12:00:00.000")})));
  Create();
  Open();
  std::vector<std::string> Said;
  // Used in both scripts and adds to the same list, so the two messages can be told apart by their
  // order.
  const auto Answered = [&Said] {
    Said.push_back(Showing<QMessageBox>()->text().toStdString());
    Answer(*Showing<QMessageBox>(), QMessageBox::Ok);
  };
  Eventlogform->ListView1->SelectItem(-1);
  ASSERT_TRUE(
      TScript().When(Shows<QMessageBox>(), Answered).Run([] { Eventlogform->Equation1->Click(); }));
  Eventlogform->ListView1->SelectItem(0);
  // Turns the one reading into an S, which is not a timed event. The second message then has a
  // selection to speak of but nothing in it to give an equation to.
  Eventlogform->LabelS1->Click();
  ASSERT_TRUE(
      TScript().When(Shows<QMessageBox>(), Answered).Run([] { Eventlogform->Equation1->Click(); }));
  ASSERT_EQ(Said.size(), 2u);
  EXPECT_EQ(Said[0], "Select the readings to give a personal equation of your own.");
  EXPECT_EQ(Said[1], "A personal equation applies to timed events (D, R, B, F, I, J, O): the "
                     "readings selected are S or E.");
  // Both times the question of the equation ends with the message, and its window is not shown.
  EXPECT_FALSE(WidgetOf(*Equationform).isVisible());
}

// ----- Save As... ---------------------------------------------------------------------------

TEST_F(EventLogWindow, SaveAsWritesTheListedLinesAsCsvAndAsksBeforeReplacingAFile) {
  TCsvRow Quoted = LogRow(1, "Stop", "12:00:01.000");
  Quoted[0] = "with,comma";
  Quoted[8] = "say \"hi\"";
  const std::vector<TCsvRow> Rows = {LogRow(1, "Start", "12:00:00.000"), Quoted};
  WriteFile(LogPath(), QByteArray::fromStdString(LogText(Rows)));
  Create();
  Open();
  // Given without an extension, so the first save shows whether .csv is added.
  const QString Target = QDir::homePath() + "/saved-log";
  QFile::remove(Target + ".csv");
  QPushButton& SaveAs = LogChild<QPushButton>("BitBtn2");

  // Returns the step rather than doing it. The path is copied into the lambda, so the step can run
  // later, when the dialog is up.
  const auto Choose = [](const QString& File) {
    return [File] {
      QFileDialog& Dialog = *Showing<QFileDialog>();
      Dialog.findChild<QLineEdit*>("fileNameEdit")->setText(File); // as typed
      static_cast<QDialog&>(Dialog).accept(); // what the dialog's Save button does
    };
  };
  const auto ClickSaveAs = [&SaveAs] { QTest::mouseClick(&SaveAs, Qt::LeftButton); };
  bool MainTookInput = false;
  ASSERT_TRUE(TScript()
                  .When(Shows<QFileDialog>(),
                        [&] {
                          // Asked while the dialog is open. The log window takes no input, the
                          // main window does, and Qt knows of no modal window: Start and Stop must
                          // stay within reach during a save.
                          MainTookInput = QGuiApplication::modalWindow() == nullptr &&
                                          Main().isEnabled() && !Log().isEnabled();
                          Choose(Target)();
                        })
                  .Run(ClickSaveAs));
  EXPECT_TRUE(MainTookInput) << "the dialog holds the Event Log window alone";
  EXPECT_EQ(ReadFile(Target + ".csv").toStdString(), LogText(Rows))
      << "the default extension is added";

  // Replacing asks; No goes back to the dialog, which is then cancelled: the file stays.
  WriteFile(Target + ".csv", "mine");
  QString Question;
  // The steps come in turn: the name of an existing file, No to the question, and the same kind of
  // dialog again, which is cancelled. Without the last step the dialog would stay open after the
  // No.
  ASSERT_TRUE(TScript()
                  .When(Shows<QFileDialog>(), Choose(Target + ".csv"))
                  .When(Shows<QMessageBox>(),
                        [&Question] {
                          Question = Showing<QMessageBox>()->text();
                          Answer(*Showing<QMessageBox>(), QMessageBox::No);
                        })
                  .When(Shows<QFileDialog>(), [] { Showing<QFileDialog>()->reject(); })
                  .Run(ClickSaveAs));
  EXPECT_EQ(Question, "saved-log.csv already exists.\nDo you want to replace it?");
  // The old content proves that nothing was written between the question and the cancel.
  EXPECT_EQ(ReadFile(Target + ".csv"), "mine");
  EXPECT_TRUE(Log().isEnabled()) << "the window takes input again";
}

// ----- Clear --------------------------------------------------------------------------------

TEST_F(EventLogWindow, ClearAsksFirstAndNoLeavesTheLogAsItWas) {
  const QByteArray Before =
      QByteArray::fromStdString(LogText({LogRow(1, "Start", "12:00:00.000")}));
  WriteFile(LogPath(), Before);
  Create();
  Open();
  QString Question;
  ASSERT_TRUE(TScript()
                  .When(Shows<QMessageBox>(),
                        [&Question] {
                          Question = Showing<QMessageBox>()->text();
                          Answer(*Showing<QMessageBox>(), QMessageBox::No);
                        })
                  .Run(ClickClear));
  EXPECT_TRUE(Question.startsWith("Clear the event log?")) << Question.toStdString();
  EXPECT_EQ(ReadFile(LogPath()), Before);
  EXPECT_EQ(Listed().size(), 1u);
  // No archive either: a clearing that is refused must not have moved the log before asking.
  EXPECT_TRUE(QDir(QFileInfo(LogPath()).path()).entryList({"events-*"}).isEmpty());
}

TEST_F(EventLogWindow, ClearKeepsTheOldLogUnderItsDateWhileStartAndStopGoOn) {
  const QByteArray Before =
      QByteArray::fromStdString(LogText({LogRow(1, "Start", "11:00:00.000")}));
  WriteFile(LogPath(), Before);
  Create();
  Open();
  // These three are set while the question is up and checked after it is gone. They start with
  // values that fail, so a step that did not run cannot pass.
  bool StartTookWhileAsked = false;
  bool LogRefusedToClose = false;
  QMessageBox::StandardButton Default = QMessageBox::NoButton;
  ASSERT_TRUE(TScript()
                  .When(Shows<QMessageBox>(),
                        [&] {
                          QMessageBox& Box = *Showing<QMessageBox>();
                          Default = Box.standardButton(Box.defaultButton());
                          ClickStart();
                          StartTookWhileAsked = !Form1->Label5->Caption().empty();
                          // The window is asked to close under its own question. Both must still
                          // be visible afterwards, or the answer given next would have nowhere to
                          // go.
                          Eventlogform->Close();
                          LogRefusedToClose = Log().isVisible() && Box.isVisible();
                          Answer(Box, QMessageBox::Yes);
                        })
                  .Run(ClickClear));
  EXPECT_EQ(Default, QMessageBox::No) << "Enter alone never clears";
  EXPECT_TRUE(StartTookWhileAsked) << "the question holds the Event Log window alone";
  EXPECT_TRUE(LogRefusedToClose);

  const QString Archive = QFileInfo(LogPath()).path() + "/events-2024-01-05-120000.csv";
  ASSERT_TRUE(ProgramEventLog().WaitUntilSettled(5000ms));
  const std::vector<TCsvRow> Archived = ParseCsvText(ReadFile(Archive).toStdString());
  // The header and the old line. The Start taken during the question may have been written before
  // the clearing and come third, so the number is a lower bound.
  ASSERT_GE(Archived.size(), 2u) << "the old log is kept under the moment of the clearing";
  EXPECT_EQ(Archived[1], LogRow(1, "Start", "11:00:00.000"));
  // The Start taken while the question was up is gone from the list with the rest.
  EXPECT_TRUE(Listed().empty());

  ClickStop();
  const std::vector<TCsvRow> Fresh = FileRecords();
  ASSERT_FALSE(Fresh.empty());
  // The fresh log gets its header before its first line, so it can be read by itself.
  EXPECT_EQ(Fresh.front(), EventLogColumns()) << "the next line starts a fresh log";
  EXPECT_EQ(Fresh.back()[2], "Stop");
}

// ----- the switch ---------------------------------------------------------------------------

TEST_F(EventLogWindow, TheSwitchTurnsTheWriterOffAndOnAndIsStoredOnceChanged) {
  Create();
  Open();
  QCheckBox& Switch = LogChild<QCheckBox>("CheckBox1");
  EXPECT_TRUE(Switch.isChecked()) << "on by default";
  EXPECT_TRUE(ProgramEventLog().Enabled());

  QTest::mouseClick(&Switch, Qt::LeftButton);
  EXPECT_FALSE(ProgramEventLog().Enabled());
  ClickStart();
  // Not even a header: a writer that is off leaves no log behind in a folder that SetUp had
  // emptied.
  EXPECT_TRUE(FileRecords().empty()) << "nothing written while off";
  EXPECT_TRUE(Listed().empty()) << "nor listed: the window shows the log";
  EXPECT_FALSE(Form1->Label5->Caption().empty()) << "the reading itself is taken";

  // The settings are written at the close, so the program is run to its end before the file is
  // read.
  EXPECT_TRUE(RunUntilTerminated(App, [] { Form1->Close(); }));
  const QByteArray Settings = ReadFile(SettingsPath());
  EXPECT_TRUE(Settings.contains("[Options]\nSave Event Log=0\n")) << Settings.toStdString();
}

TEST_F(EventLogWindow, AStoredSwitchIsAppliedBeforeTheFirstReading) {
  WriteFile(SettingsPath(),
            "[Form]\nLeft=10\nTop=10\nAlways on Top=1\n[Options]\nSave Event Log=0\n");
  Create();
  // Looked at before the log window has been opened once: the stored switch has to hold from the
  // start, since a reading can be taken without that window.
  EXPECT_FALSE(ProgramEventLog().Enabled());
  EXPECT_FALSE(Eventlogform->CheckBox1->Checked());
  Open();
  QTest::mouseClick(&LogChild<QCheckBox>("CheckBox1"), Qt::LeftButton);
  EXPECT_TRUE(ProgramEventLog().Enabled());
  ClickStart();
  ASSERT_EQ(FileRecords().size(), 2u) << "the header and the Start";
}

// ----- what the settings file keeps ----------------------------------------------------------

TEST_F(EventLogWindow, AnUntouchedProgramWritesTheFourLinesAlone) {
  Create();
  EXPECT_TRUE(RunUntilTerminated(App, [] { Form1->Close(); }));
  // Splitting at each break gives one piece more than there are lines when the last line ends with
  // one: four lines give five pieces, the last of them empty.
  const QList<QByteArray> Lines = ReadFile(SettingsPath()).split('\n');
  EXPECT_EQ(Lines.size(), 5) << ReadFile(SettingsPath()).toStdString(); // four and the final break
  EXPECT_EQ(Lines[0], "[Form]");
}

TEST_F(EventLogWindow, ItsPlaceAndSizeAreStoredAtTheCloseAndUsedNextTime) {
  Create();
  Open();
  Eventlogform->SetLeft(120);
  Eventlogform->SetTop(140);
  Eventlogform->SetClientWidth(520);
  Eventlogform->SetClientHeight(330);
  // The buttons and the table take their new places when the resize is handled, which has to
  // happen before they are measured.
  QCoreApplication::processEvents();
  const QRect Copy = LogChild("BitBtn1").geometry();
  const QRect List = LogChild("ListView1").geometry();
  // QRect::bottom is the last pixel inside, not the edge after it. In a height of 330 the last row
  // of pixels is 329, and a gap of 8 leaves the button ending at 321.
  EXPECT_EQ(Copy.bottom(), 330 - 1 - 8) << "the buttons keep to the bottom edge";
  // By the same count across: 520 - 1 - 8 = 511 is the table's last column of pixels.
  EXPECT_EQ(List.right(), 520 - 1 - 8) << "the table fills the width";
  EXPECT_TRUE(RunUntilTerminated(App, [] { Form1->Close(); }));
  const QByteArray Settings = ReadFile(SettingsPath());
  EXPECT_TRUE(Settings.contains("[Event Log]\nLeft=120\nTop=140\nWidth=520\nHeight=330\n"))
      << Settings.toStdString();
  // The switch was not touched, so its section is left out rather than written with the default.
  EXPECT_FALSE(Settings.contains("[Options]")) << "no option was changed";
}

TEST_F(EventLogWindow, AStoredPlaceAndSizeOpenTheWindowThere) {
  WriteFile(SettingsPath(), "[Form]\nLeft=10\nTop=10\nAlways on Top=1\n"
                            "[Event Log]\nLeft=300\nTop=200\nWidth=450\nHeight=250\n");
  Create();
  Open();
  EXPECT_EQ(Log().pos(), QPoint(300, 200));
  // The stored width and height are those of the client area, as set through SetClientWidth and
  // SetClientHeight in the test above, and QWidget::size counts no frame either.
  EXPECT_EQ(Log().size(), QSize(450, 250));
}

} // namespace
