#pragma once
// The event log on disk: a text file to which whole lines are appended by a writer thread of its
// own, so that no reading, redraw or click ever waits for the disk. What a line holds is
// record/EventRecord.h's business; this part makes each line durable, over the system's steps of
// a log file (platform/LogFile.h).
//
// Every batch of lines is appended as one change: the file is opened by its path (so a log that
// another copy cleared or moved away is followed at once), refused unless it is a regular file of
// the user's own (a link to one is followed, a link into another user's file is not), locked
// against the other copies (flock), written with O_APPEND in whole lines, fsync'ed and closed.
// No byte that was in the file before is changed or cut: a last line without its line ending (a
// line cut short by a process killed inside its write, a note typed in by hand) gets its ending
// first, so it stays a line of its own, and a log whose header is another's is moved aside under
// a dated name and a fresh one begun. Only the batch's own bytes are cut back when its write
// fails part way, so the file is then as it was.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/LogFile.h"
#include "platform/SteadyClock.h"

// The folder of the log: ProgramLogFolder() (platform/LogFile.h); empty when the user has no such
// folder.
std::string EventLogFolder();
// events.csv in EventLogFolder(); empty when the folder is.
std::string EventLogPath();
// labels.csv beside it, the observer's labels of its readings; empty when the folder is.
std::string EventLabelsPath();

// A new identifier for one run of the program: 12 lower-case hexadecimal digits from the
// system's random source (RandomBytesNow).
std::string NewRunId();

// The ending of every line in the file (CSV records end in CR LF).
inline constexpr const char* EventLogLineEnd = "\r\n";

// The stamp that a log of another header is moved aside under, as Clear moves the log
// (record/EventLogArchive.h); asked for only when one is moved.
using TArchiveStamp = std::function<std::string()>;

enum class TEventLogState {
  Saving,  // on; every line handed over so far is on disk or on its way
  Off,     // switched off: lines handed over are dropped
  Failing, // on, but the last write failed; the lines wait in memory and are tried again
};

class TEventLog {
public:
  // Path: the file (its folders are made with mode 0700 when missing). Header: the line written
  // first into a file that is new or empty, and the one a file must begin with to be appended to.
  // Both without a line ending. Starts on.
  TEventLog(std::string Path, std::string Header, TArchiveStamp ArchiveStamp);
  // Writes what is still waiting (one more try when failing), then ends the writer thread.
  ~TEventLog();
  TEventLog(const TEventLog&) = delete;
  TEventLog& operator=(const TEventLog&) = delete;

  const std::string& Path() const { return FPath; }
  const std::string& Header() const { return FHeader; }

  // Hands one line (without its ending) to the writer and returns at once; dropped when off.
  // Any thread may call it, the GUI thread does.
  void Append(std::string Line);

  // Off drops the lines still waiting and writes nothing until switched on again.
  void SetEnabled(bool Enabled);
  bool Enabled() const;

  // Readable from any thread without waiting for the writer, so the GUI thread can poll it on
  // its clock tick. StateChanges() counts every change of State().
  TEventLogState State() const { return FState.load(); }
  std::uint64_t StateChanges() const { return FStateChanges.load(); }
  // Why the last write failed (the system's error text), empty when none has failed.
  std::string FailureText() const;
  // The lines handed over and not yet known to be on disk, those being written included, oldest
  // first and with their endings. A reader of the file lists these after it without waiting for
  // the writer: a line found in the file was written meanwhile.
  std::vector<std::string> Unwritten() const;
  // Lines written to disk by this log so far.
  std::uint64_t LinesWritten() const { return FLinesWritten.load(); }

  // Waits until nothing handed over is waiting any more, or the log is failing, or Timeout has
  // passed (by SteadyClock()); true unless the timeout passed. For tests and the exit path.
  bool WaitUntilSettled(std::chrono::milliseconds Timeout) const;

  // The pause between two tries while failing, by SteadyClock().
  static constexpr std::chrono::milliseconds RetryInterval{1000};

private:
  void Run();
  void SetState(TEventLogState State);

  const std::string FPath;
  const std::string FHeader;
  const TArchiveStamp FArchiveStamp;
  mutable std::mutex FMutex;
  mutable TClockCondition FWake;     // the writer waits on it for lines, the end or its next try
  mutable TClockCondition FSettled;  // WaitUntilSettled waits on it
  std::deque<std::string> FWaiting;  // lines not yet on disk, oldest first
  std::deque<std::string> FInFlight; // lines the writer is writing now
  bool FEnabled = true;
  bool FEnding = false;
  std::string FFailure;
  std::atomic<TEventLogState> FState{TEventLogState::Saving};
  std::atomic<std::uint64_t> FStateChanges{0};
  std::atomic<std::uint64_t> FLinesWritten{0};
  std::thread FWriter;
};

// Appends Lines (each with its ending) to the file at Path as one change, as described at the
// top, writing Header first when the file is new or empty; a file that does not begin with Header
// is first moved aside under ArchiveStamp(). Empty on success, else the system's error text (or
// why the file was refused); on failure the file is as it was. The writer thread's one
// operation, also for tests.
std::string AppendWholeLines(const std::string& Path, const std::string& Header,
                             const std::string& Lines, const TArchiveStamp& ArchiveStamp);

// A file at the log's path that is no regular file of the user's own is refused with
// NotOwnFileText (platform/LogFile.h).
