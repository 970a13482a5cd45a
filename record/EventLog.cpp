// The event log's file name, its writer thread, its queue, and what an append does with what the
// file holds; the folder and the file's steps are the system's (platform/LogFile.h).
#include "record/EventLog.h"

#include "platform/LogFile.h"
#include "platform/PathSyntax.h"
#include "record/EventLogArchive.h"
#include "record/EventLogTail.h"

#include <algorithm>
#include <utility>

std::string EventLogFolder() {
  return ProgramLogFolder();
}

std::string EventLogPath() {
  return InFolder(EventLogFolder(), "events.csv");
}

std::string EventLabelsPath() {
  return InFolder(EventLogFolder(), "labels.csv");
}

std::string NewRunId() {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string Id;
  for (const unsigned char Byte : RandomBytesNow()) {
    Id += Digits[Byte >> 4];
    Id += Digits[Byte & 15];
  }
  return Id;
}

std::string_view EndingBeforeNewLines(char LastByte) {
  if (LastByte == '\n')
    return {};
  return LastByte == '\r' ? "\n" : EventLogLineEnd;
}

std::size_t HeaderBytesNeeded(const std::string& Header) {
  return Utf8ByteOrderMark.size() + Header.size() + std::string_view(EventLogLineEnd).size();
}

bool HasHeader(std::string_view Start, const std::string& Header) {
  if (Start.starts_with(Utf8ByteOrderMark))
    Start.remove_prefix(Utf8ByteOrderMark.size());
  if (!Start.starts_with(Header))
    return false;
  Start.remove_prefix(Header.size());
  return Start.empty() || Start == "\r" || Start.starts_with("\n") || Start.starts_with("\r\n");
}

// A log of another header is moved aside, and the path opened again for a fresh one; another copy
// may have begun that meanwhile. What the file holds stays as it is; the new lines go after it.
std::string AppendWholeLines(const std::string& Path, const std::string& Header,
                             const std::string& Lines, const TArchiveStamp& ArchiveStamp) {
  TLockedLogFile File(Path);
  std::uint64_t Size = 0;
  for (int Moved = 0;; ++Moved) {
    if (!File.Open())
      return File.Error();
    const std::optional<std::uint64_t> Total = File.Size();
    if (!Total)
      return File.Error();
    Size = *Total;
    if (Size == 0)
      break;
    std::string Start(std::size_t(std::min<std::uint64_t>(HeaderBytesNeeded(Header), Size)), '\0');
    if (!File.ReadAt(0, Start))
      return File.Error();
    if (HasHeader(Start, Header))
      break;
    if (Moved == 2)
      return "the log keeps being begun with another header";
    const TArchiveResult Archived = ArchiveFile(Path, ArchiveStamp());
    if (!Archived.Error.empty())
      return Archived.Error;
  }
  std::string Bytes;
  if (Size == 0) {
    Bytes = Header + EventLogLineEnd;
  } else {
    std::string Last(1, '\0');
    if (!File.ReadAt(Size - 1, Last))
      return File.Error();
    Bytes = EndingBeforeNewLines(Last[0]);
  }
  Bytes += Lines;
  return File.Append(Bytes, Size) ? std::string() : File.Error();
}

TEventLog::TEventLog(std::string Path, std::string Header, TArchiveStamp ArchiveStamp)
    : FPath(std::move(Path)), FHeader(std::move(Header)), FArchiveStamp(std::move(ArchiveStamp)),
      FWriter([this] { Run(); }) {}

TEventLog::~TEventLog() {
  {
    const std::lock_guard Lock(FMutex);
    FEnding = true;
  }
  FWake.NotifyAll();
  FWriter.join();
}

void TEventLog::Append(std::string Line) {
  {
    const std::lock_guard Lock(FMutex);
    if (!FEnabled)
      return;
    FWaiting.push_back(std::move(Line) + EventLogLineEnd);
  }
  FWake.NotifyAll();
}

void TEventLog::SetEnabled(bool Enabled) {
  {
    const std::lock_guard Lock(FMutex);
    if (FEnabled == Enabled)
      return;
    FEnabled = Enabled;
    if (!Enabled)
      FWaiting.clear();
    SetState(Enabled ? TEventLogState::Saving : TEventLogState::Off);
  }
  FSettled.NotifyAll();
}

std::vector<std::string> TEventLog::Unwritten() const {
  const std::lock_guard Lock(FMutex);
  std::vector<std::string> Lines(FInFlight.begin(), FInFlight.end());
  Lines.insert(Lines.end(), FWaiting.begin(), FWaiting.end());
  return Lines;
}

bool TEventLog::Enabled() const {
  const std::lock_guard Lock(FMutex);
  return FEnabled;
}

std::string TEventLog::FailureText() const {
  const std::lock_guard Lock(FMutex);
  return FFailure;
}

bool TEventLog::WaitUntilSettled(std::chrono::milliseconds Timeout) const {
  std::unique_lock Lock(FMutex);
  return FSettled.WaitFor(Lock, Timeout, [this] {
    return (FWaiting.empty() && FInFlight.empty()) || FState.load() == TEventLogState::Failing;
  });
}

// Called with FMutex held.
void TEventLog::SetState(TEventLogState State) {
  if (FState.exchange(State) != State)
    ++FStateChanges;
}

// Takes every waiting line as one batch, writes it without holding the lock, and on failure puts
// it back in front (unless switched off meanwhile) and waits before the next try. At the end,
// what is waiting gets one last try.
void TEventLog::Run() {
  std::unique_lock Lock(FMutex);
  for (;;) {
    FWake.Wait(Lock, [this] { return FEnding || !FWaiting.empty(); });
    if (FWaiting.empty())
      return;
    FInFlight.swap(FWaiting);
    std::string Bytes;
    for (const std::string& Line : FInFlight)
      Bytes += Line;
    Lock.unlock();
    const std::string Failure = AppendWholeLines(FPath, FHeader, Bytes, FArchiveStamp);
    Lock.lock();
    std::deque<std::string> Batch;
    Batch.swap(FInFlight);
    if (Failure.empty()) {
      FLinesWritten += Batch.size();
      if (FEnabled)
        SetState(TEventLogState::Saving);
    } else {
      FFailure = Failure;
      if (FEnabled) {
        FWaiting.insert(FWaiting.begin(), Batch.begin(), Batch.end());
        SetState(TEventLogState::Failing);
      }
    }
    FSettled.NotifyAll();
    if (!Failure.empty()) {
      if (FEnding)
        return;
      FWake.WaitFor(Lock, RetryInterval, [this] { return FEnding; });
    }
  }
}
