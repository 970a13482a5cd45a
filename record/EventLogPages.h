#pragma once
// The event log's lines for its window, from a file of any size in bounded memory. The last lines
// are read at once; a thread of its own then reads the file in pieces and notes where every
// TLineIndex::Step-th line starts; after that any line is read on demand, a block of lines at a
// time, through a small cache. A record is one line of the file; blank lines are none.
#include "platform/FileReader.h"
#include "platform/FileReplace.h"
#include "record/EventLogTable.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Where the lines of a file start, one in every Step kept, so that millions of lines take a few
// hundred kilobytes. Counts the lines that are not blank (nothing, or a carriage return alone).
class TLineIndex {
public:
  static constexpr std::uint64_t Step = 256;

  // The next piece of the file, in order from its start.
  void Scan(std::string_view Piece);
  // The end of the file: a last line without its ending counts too.
  void Finish();

  std::uint64_t Lines() const { return FLines; }
  std::uint64_t Scanned() const { return FOffset; }
  // Where line Block * Step starts, for each Block below Blocks().
  std::uint64_t BlockStart(std::size_t Block) const { return FStarts[Block]; }
  std::size_t Blocks() const { return FStarts.size(); }

private:
  void LineEnded(std::uint64_t NextStart);

  std::vector<std::uint64_t> FStarts;
  std::uint64_t FOffset = 0;    // bytes scanned
  std::uint64_t FLineStart = 0; // where the line being scanned began
  std::uint64_t FLines = 0;
  std::uint64_t FLength = 0; // of the line being scanned, so far
  char FFirst = 0;           // its first byte
};

// One line of the log in the program's current columns (with or without its line ending), as
// TEventLogLines reads it: a record is one line.
TLogRow LogLineRow(std::string_view Line);

// The lines of Text that are not blank (nothing, or a carriage return alone), each without its
// line feed.
std::vector<std::string_view> LinesOf(std::string_view Text);

// The threads' names, as the system lists them.
inline constexpr const char* LogReaderThreadName = "log reader";
inline constexpr const char* LogSaverThreadName = "log saver";

struct TEventLogReadOptions {
  std::size_t TailBytes = 64 * 1024; // read from the end of the file at once
  std::size_t PieceBytes = 4 << 20;  // the thread's reads
  std::size_t CachedBlocks = 16;     // blocks of lines kept parsed for the list
  // The newest rows listed at most: a list's toolkit may keep a few bytes for each row it has
  // (Qt's row header does), and an observer looks at the recent ones; Save As writes them all.
  std::uint64_t ListedRowsMost = 1'000'000;
  std::function<void()> BeforePiece{}; // tests: runs on the thread before each of its reads
};

// One opening of the log, its size as it was then: the rows of the file, header left out. The
// GUI thread asks; the thread reads.
class TEventLogPages {
public:
  // An absent file has no rows. NeedTail: the bytes that must be read from the end at once (the
  // lines still waiting to be written are looked for there). Throws, saying why, when the file
  // cannot be read.
  TEventLogPages(const std::string& Path, TEventLogReadOptions Options, std::size_t NeedTail);
  // Stops the thread after its current read.
  ~TEventLogPages();
  TEventLogPages(const TEventLogPages&) = delete;
  TEventLogPages& operator=(const TEventLogPages&) = delete;

  // The rows listed now: the last ones alone while the thread reads, then all, or the newest
  // ListedRowsMost of them.
  std::uint64_t Rows() const { return FEarlier + FTail.size(); }
  // The file's oldest rows left out of the list, once the thread has finished.
  std::uint64_t RowsLeftOut() const { return FLeftOut; }
  // The thread has not finished; what part of the file it has read.
  bool Loading() const { return !FTaken; }
  double Fraction() const;
  // Once the thread has finished, and once only: how many rows come before those listed so far.
  // Nothing while it reads. A read that failed leaves the rows listed, and says why in Failure.
  std::optional<std::uint64_t> TakeEarlierRows();
  const std::string& Failure() const { return FFailure; }
  // Waits until the thread has finished; for tests.
  void WaitUntilRead();

  // Row Index (below Rows()).
  TLogRow Row(std::uint64_t Index);
  // The file's last bytes, as far as they were read at once.
  const std::string& TailText() const { return FTailText; }

  // The file, for a save that outlives this opening.
  std::shared_ptr<const TFileReader> File() const { return FFile; }

private:
  void Index();
  const std::vector<TLogRow>& Block(std::size_t Number);

  std::shared_ptr<const TFileReader> FFile;
  TEventLogReadOptions FOptions;
  std::string FTailText;
  TEventLogLines FLines;        // the file's header says how its lines map to the columns
  bool FHeader = false;         // the file's first line is a header
  std::vector<TLogRow> FTail;   // the rows of the tail
  std::uint64_t FTailStart = 0; // where the tail's first line starts
  std::uint64_t FEarlier = 0;   // rows listed before the tail
  std::uint64_t FLeftOut = 0;   // the file's rows before the first listed
  bool FTaken = false;          // the thread's result is taken (or there was no thread)
  std::string FFailure;

  // The thread's, read by the GUI once FDone is set.
  TLineIndex FIndex;
  std::string FThreadFailure;
  std::atomic<std::uint64_t> FScanned{0};
  std::atomic<bool> FDone{false};
  std::atomic<bool> FStop{false};
  std::thread FThread;

  std::list<std::pair<std::size_t, std::vector<TLogRow>>> FCache; // most recent first
};

// Every row of File as CSV records in the program's columns, through Write, a piece at a time; its
// header line is left out, a line that is no record written as it stood.
// False when a read or a write failed, or Stop was set.
bool WriteLogRows(const TFileReader& File, const TPieceWriter& Write,
                  const std::atomic<bool>& Stop);

// The file's rows as CSV records with the log's header first, then Extra, written piece after
// piece to Path as ReplaceFileStreamed writes, on a thread of its own.
class TEventLogSave {
public:
  TEventLogSave(std::shared_ptr<const TFileReader> File, std::vector<TLogRow> Extra,
                std::string Path);
  ~TEventLogSave();
  TEventLogSave(const TEventLogSave&) = delete;
  TEventLogSave& operator=(const TEventLogSave&) = delete;

  // Nothing while it writes, then whether the file was written.
  std::optional<bool> Result() const;
  const std::string& Path() const { return FPath; }
  void WaitUntilDone();

private:
  std::string FPath;
  std::atomic<int> FResult{-1};
  std::atomic<bool> FStop{false};
  std::thread FThread;
};
