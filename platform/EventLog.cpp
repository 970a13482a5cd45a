// The event log's file name, its writer thread and its queue, the same on every system; where its
// folder is and the file steps are the system's (EventLogFolder and AppendWholeLines, in posix/
// and win32/).
#include "platform/EventLog.h"

#include "platform/EventLogTail.h"
#include "platform/PathSyntax.h"

#include <utility>

std::string EventLogPath() {
  return InFolder(EventLogFolder(), "events.csv");
}

std::string NewRunId() {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string Id;
  for (const unsigned char Byte : RunIdBytes()) {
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
