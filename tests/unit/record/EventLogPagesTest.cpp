// The event log read for its window in bounded memory: the index of where lines start, whatever
// the pieces it is fed in; the last lines at once and the rest once the thread has read them, on
// a loader the test lets through a piece at a time; and the rows saved as CSV, piece by piece.
#include "record/EventLogPages.h"

#include "record/EventRecord.h"
#include "tests/support/PieceGate.h"
#include "tests/support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The lines and the starts of every Step-th, counted the plain way.
struct TNaiveIndex {
  std::vector<std::uint64_t> Starts;
  std::uint64_t Lines = 0;
};

TNaiveIndex Naive(std::string_view Text) {
  TNaiveIndex Result;
  std::uint64_t Start = 0;
  while (Start < Text.size()) {
    std::size_t End = Text.find('\n', Start);
    if (End == std::string_view::npos)
      End = Text.size();
    if (const std::string_view Line = Text.substr(Start, End - Start);
        !Line.empty() && Line != "\r") {
      if (Result.Lines % TLineIndex::Step == 0)
        Result.Starts.push_back(Start);
      ++Result.Lines;
    }
    Start = End + 1;
  }
  return Result;
}

std::string ManyLines(int Count) {
  std::string Text;
  for (int Line = 0; Line < Count; ++Line)
    Text += Line % 7 == 3 ? "\r\n" : "line " + std::to_string(Line) + "\r\n";
  return Text;
}

TEST(LineIndex, CountsTheLinesThatAreNotBlankWhereverThePiecesEnd) {
  const std::string Texts[] = {"",     "a\n",     "a\r\n\r\nb", "\n\n\r\n", "a",
                               "a\nb", "\r\ra\n", "\n\nx\n\n",  "\r\r\n\r", ManyLines(1000)};
  for (const std::string& Text : Texts) {
    const TNaiveIndex Expected = Naive(Text);
    for (const std::size_t Piece : {std::size_t(1), std::size_t(2), std::size_t(7), Text.size()}) {
      TLineIndex Index;
      for (std::size_t At = 0; At < Text.size(); At += std::max<std::size_t>(Piece, 1))
        Index.Scan(std::string_view(Text).substr(At, Piece));
      Index.Finish();
      EXPECT_EQ(Index.Lines(), Expected.Lines) << "pieces of " << Piece;
      ASSERT_EQ(Index.Blocks(), Expected.Starts.size());
      for (std::size_t Block = 0; Block < Index.Blocks(); ++Block)
        EXPECT_EQ(Index.BlockStart(Block), Expected.Starts[Block]);
    }
  }
}

// A record in the program's columns, one field with a comma.
TLogRow RowOf(int Measurement) {
  TCsvRow Fields(EventLogColumns().size());
  Fields[0] = "a1b2c3d4e5f6";
  Fields[1] = std::to_string(Measurement);
  Fields[2] = Measurement % 2 ? "Stop" : "Start";
  Fields[3] = "with,comma " + std::to_string(Measurement);
  return {Fields, false};
}

std::string LineOf(int Measurement) {
  return CsvRecord(RowOf(Measurement).Fields);
}

// Each case in a folder of its own, so that no other run of the suite meets its files.
class EventLogPages : public testing::Test, public TTemporaryHome {
protected:
  std::string Write(const std::string& Name, const std::string& Bytes) {
    const std::string Path = (Folder / Name).string();
    std::ofstream(Path, std::ios::binary) << Bytes;
    return Path;
  }
  static std::string ReadBack(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
  }

  static std::vector<TLogRow> Rows(int Count) {
    std::vector<TLogRow> Rows;
    for (int Row = 0; Row < Count; ++Row)
      Rows.push_back(RowOf(Row));
    return Rows;
  }

  static std::vector<TLogRow> AllRows(TEventLogPages& Pages) {
    std::vector<TLogRow> Listed;
    for (std::uint64_t Row = 0; Row < Pages.Rows(); ++Row)
      Listed.push_back(Pages.Row(Row));
    return Listed;
  }

  const fs::path Folder = Home;
};

TEST_F(EventLogPages, TheLastLinesComeAtOnceAndTheRestOnceTheThreadHasReadThem) {
  const std::vector<TLogRow> Expected = Rows(3000);
  const std::string Path = Write("events.csv", CsvText(EventLogColumns(), Expected));
  TPieceGate Gate;
  TEventLogPages Pages(
      Path, {.TailBytes = 500, .PieceBytes = 1000, .BeforePiece = Gate.BeforePiece()}, 0);
  ASSERT_TRUE(Pages.Loading());
  const std::uint64_t Tail = Pages.Rows();
  ASSERT_GT(Tail, 0u);
  ASSERT_LT(Tail, 30u);
  for (std::uint64_t Row = 0; Row < Tail; ++Row)
    EXPECT_EQ(Pages.Row(Row), Expected[Expected.size() - Tail + Row]) << "the newest rows";
  EXPECT_FALSE(Pages.TakeEarlierRows()) << "nothing more while the thread reads";

  Gate.Allow(3);
  while (Pages.Fraction() == 0) // the thread reports each piece it has read
    std::this_thread::yield();
  EXPECT_TRUE(Pages.Loading());
  EXPECT_GT(Pages.Fraction(), 0);
  EXPECT_LT(Pages.Fraction(), 1);
  EXPECT_EQ(Pages.Rows(), Tail) << "the listed rows change only when the thread is done";

  Gate.Allow(1000);
  Pages.WaitUntilRead();
  EXPECT_EQ(Pages.TakeEarlierRows(), Expected.size() - Tail);
  EXPECT_FALSE(Pages.TakeEarlierRows()) << "once only";
  EXPECT_FALSE(Pages.Loading());
  EXPECT_EQ(AllRows(Pages), Expected) << "every block, in order, from the file";
  EXPECT_EQ(Pages.Row(1), Expected[1]) << "a block read again after others took the cache";
}

// Files as the log may hold them, each read with a tail short enough that the thread reads the
// rest, and with one long enough to hold the whole file.
TEST_F(EventLogPages, ReadsEveryKindOfFileTheSameWhetherAtOnceOrByTheThread) {
  const std::string Header = EventLogHeader() + "\r\n";
  const std::string One = LineOf(1);
  const std::string Two = LineOf(2);
  const auto Broken = [](const char* Line) { return TLogRow{{Line}, true}; };
  struct TCase {
    const char* Name;
    std::string Bytes;
    std::vector<TLogRow> Rows;
  };
  const TCase Cases[] = {
      {"empty", "", {}},
      {"the header alone", Header, {}},
      {"no header", One + "\r\n" + Two + "\r\n", {RowOf(1), RowOf(2)}},
      {"a byte order mark before the header", "\xEF\xBB\xBF" + Header + One + "\r\n", {RowOf(1)}},
      {"blank lines",
       Header + "\r\n\r\n" + One + "\r\n\n\r\n" + Two + "\r\n",
       {RowOf(1), RowOf(2)}},
      {"a last line without its ending",
       Header + One + "\r\nnote typed in",
       {RowOf(1), Broken("note typed in")}},
      {"a stray quote", Header + "x,\"y\r\n" + One + "\r\n", {Broken("x,\"y"), RowOf(1)}},
      {"line feeds alone", One + "\n" + Two + "\n", {RowOf(1), RowOf(2)}},
      {"a header further down is a row",
       One + "\r\n" + Header,
       {RowOf(1), TLogRow{EventLogColumns(), false}}},
  };
  for (const TCase& Case : Cases) {
    const std::string Path = Write("events.csv", Case.Bytes);
    for (const std::size_t Tail : {std::size_t(1), std::size_t(1) << 20}) {
      TEventLogPages Pages(Path, {.TailBytes = Tail, .PieceBytes = 3}, 0);
      Pages.WaitUntilRead();
      Pages.TakeEarlierRows();
      EXPECT_EQ(AllRows(Pages), Case.Rows) << Case.Name << ", tail of " << Tail;
    }
  }
}

TEST_F(EventLogPages, AShortFileIsReadAtOnceAndAFileThatIsNoneIsRefused) {
  TEventLogPages Short(Write("events.csv", CsvText(EventLogColumns(), Rows(5))), {}, 0);
  EXPECT_FALSE(Short.Loading()) << "no thread for a file the tail holds";
  EXPECT_EQ(Short.Rows(), 5u);

  TEventLogPages Absent((Folder / "none.csv").string(), {}, 0);
  EXPECT_EQ(Absent.Rows(), 0u);
  EXPECT_FALSE(Absent.Loading());

  EXPECT_THROW(TEventLogPages(Folder.string(), {}, 0), std::exception) << "a folder";
}

TEST_F(EventLogPages, TheRowsKeepToTheFileAsItWasOpened) {
  const std::string Path = Write("events.csv", CsvText(EventLogColumns(), Rows(300)));
  TEventLogPages Pages(Path, {.TailBytes = 200, .PieceBytes = 512}, 0);
  std::ofstream(Path, std::ios::binary | std::ios::app) << "appended,later\r\n";
  Pages.WaitUntilRead();
  Pages.TakeEarlierRows();
  EXPECT_EQ(AllRows(Pages), Rows(300));
  EXPECT_EQ(Pages.TailText().substr(Pages.TailText().size() - 2), "\r\n");
}

// Save As: the header, then the file's rows as the log writes them, then the lines not yet
// written, across the save's own pieces of a megabyte.
TEST_F(EventLogPages, TheSaveWritesTheHeaderTheRowsAndTheWaitingLinesAPieceAtATime) {
  const std::vector<TLogRow> FileRows = Rows(50000);
  ASSERT_GT(CsvText(EventLogColumns(), FileRows).size(), std::size_t(2) << 20);
  const std::vector<TLogRow> Waiting = {RowOf(99)};
  for (const bool WithHeader : {true, false}) {
    const std::string Text = CsvText(EventLogColumns(), FileRows);
    const std::string Bytes = WithHeader ? Text : Text.substr(Text.find('\n') + 1);
    TEventLogPages Pages(Write("events.csv", Bytes), {}, 0);
    const std::string Target = (Folder / "saved.csv").string();
    TEventLogSave Save(Pages.File(), Waiting, Target);
    Save.WaitUntilDone();
    EXPECT_EQ(Save.Result(), true);
    std::vector<TLogRow> All = FileRows;
    All.push_back(Waiting.front());
    EXPECT_EQ(ReadBack(Target), CsvText(EventLogColumns(), All))
        << "header in the file: " << WithHeader;
  }
  TEventLogPages Pages(Write("events.csv", "x\r\n"), {}, 0);
  TEventLogSave Failed(Pages.File(), {}, (Folder / "no such folder" / "saved.csv").string());
  Failed.WaitUntilDone();
  EXPECT_EQ(Failed.Result(), false);
}

} // namespace
