#include "platform/EventLog.h"

#include "platform/ConfigFolder.h"
#include "platform/posix/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>
#include <utility>

namespace {

// An open, locked log file; closing it releases the lock.
class TLockedFile {
public:
  explicit TLockedFile(int Fd) : FFd(Fd) {}
  ~TLockedFile() {
    if (FFd >= 0)
      close(FFd);
  }
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;
  int Fd() const { return FFd; }

private:
  int FFd;
};

// The size of the file up to the end of its last line ending; -1 when the file cannot be read.
off_t SizeOfWholeLines(int Fd, off_t Size) {
  std::array<char, 4096> Chunk{};
  for (off_t End = Size; End > 0;) {
    const off_t Start = End > off_t(Chunk.size()) ? End - off_t(Chunk.size()) : 0;
    const ssize_t Count = pread(Fd, Chunk.data(), std::size_t(End - Start), Start);
    if (Count < 0 && errno == EINTR)
      continue;
    if (Count != End - Start)
      return -1;
    for (ssize_t I = Count; I > 0; --I)
      if (Chunk[std::size_t(I - 1)] == '\n')
        return Start + I;
    End = Start;
  }
  return 0;
}

// The fields of one CSV record, counted outside quotes; -1 while a quote is still open.
int FieldCount(std::string_view Record) {
  int Fields = 1;
  bool Quoted = false;
  for (const char C : Record)
    if (C == '"')
      Quoted = !Quoted;
    else if (C == ',' && !Quoted)
      ++Fields;
  return Quoted ? -1 : Fields;
}

// What follows the last line ending of a log whose header is Header. A record with the header's
// fields lacks only its ending (a file saved by an editor, or a write that ended just before it):
// it is kept, and gets its ending. Anything else, a header included, is what a process killed
// inside its write left, and is cut. Returns the ending that goes before the new lines, or
// nothing when the tail is to be cut.
std::optional<std::string> CompletedTail(int Fd, off_t Whole, off_t Size,
                                         const std::string& Header) {
  std::string Tail(std::size_t(Size - Whole), '\0');
  if (Whole == 0 || pread(Fd, Tail.data(), Tail.size(), Whole) != ssize_t(Tail.size()))
    return std::nullopt;
  const bool EndsInCarriageReturn = Tail.back() == '\r';
  if (EndsInCarriageReturn)
    Tail.pop_back();
  if (FieldCount(Tail) != FieldCount(Header))
    return std::nullopt;
  return EndsInCarriageReturn ? std::string("\n") : std::string(EventLogLineEnd);
}

// Opens the file at Path and locks it. A file moved away or replaced between the open and the
// lock (another copy cleared the log) is let go and the path opened again, so every line lands
// in the file that the path names.
int OpenLocked(const std::string& Path, bool& Created) {
  for (int Attempt = 0; Attempt < 8; ++Attempt) {
    const int Fd = open(Path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (Fd < 0)
      return -1;
    struct stat Opened {};
    struct stat Named {};
    int Locked;
    while ((Locked = flock(Fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (Locked == 0 && fstat(Fd, &Opened) == 0 && stat(Path.c_str(), &Named) == 0 &&
        Opened.st_dev == Named.st_dev && Opened.st_ino == Named.st_ino) {
      Created = Opened.st_size == 0;
      return Fd;
    }
    const int Error = errno;
    close(Fd);
    if (Locked != 0) {
      errno = Error;
      return -1;
    }
  }
  errno = EAGAIN;
  return -1;
}

} // namespace

std::string EventLogFolder() {
  const std::string State = UserStateFolder();
  return State.empty() ? State : State + "/varnetto";
}

std::string EventLogPath() {
  const std::string Folder = EventLogFolder();
  return Folder.empty() ? Folder : Folder + "/events.csv";
}

// The run's id only tells copies apart, so a system without getrandom, or one whose entropy is
// not ready yet, gets its bytes from std::random_device rather than a wait.
std::string NewRunId() {
  std::array<unsigned char, 6> Bytes{};
  ssize_t Count;
  while ((Count = getrandom(Bytes.data(), Bytes.size(), GRND_NONBLOCK)) < 0 && errno == EINTR) {
  }
  if (Count != ssize_t(Bytes.size())) {
    std::random_device Device;
    for (unsigned char& Byte : Bytes)
      Byte = static_cast<unsigned char>(Device());
  }
  static constexpr char Digits[] = "0123456789abcdef";
  std::string Id;
  for (const unsigned char Byte : Bytes) {
    Id += Digits[Byte >> 4];
    Id += Digits[Byte & 15];
  }
  return Id;
}

std::string AppendWholeLines(const std::string& Path, const std::string& Header,
                             const std::string& Lines) {
  if (Path.empty())
    return "no home folder to keep the log in";
  const std::string Folder = FolderOf(Path);
  if (!MakePrivateFolder(Folder))
    return ErrorText(errno);
  bool Created = false;
  const TLockedFile File(OpenLocked(Path, Created));
  if (File.Fd() < 0)
    return ErrorText(errno);
  struct stat Info {};
  if (fstat(File.Fd(), &Info) != 0)
    return ErrorText(errno);
  off_t Whole = Info.st_size > 0 ? SizeOfWholeLines(File.Fd(), Info.st_size) : 0;
  if (Whole < 0)
    return ErrorText(errno ? errno : EIO);
  std::string Bytes = Whole == 0 ? Header + EventLogLineEnd + Lines : Lines;
  if (Whole < Info.st_size) {
    if (const std::optional<std::string> Ending =
            CompletedTail(File.Fd(), Whole, Info.st_size, Header)) {
      Bytes.insert(0, *Ending);
      Whole = Info.st_size;
    } else if (ftruncate(File.Fd(), Whole) != 0) {
      return ErrorText(errno);
    }
  }
  if (!WriteAll(File.Fd(), Bytes) || fdatasync(File.Fd()) != 0) {
    const int Error = errno;
    // Cut back what got in, so the file is as it was and the batch is tried again.
    if (ftruncate(File.Fd(), Whole) == 0)
      fdatasync(File.Fd());
    return ErrorText(Error);
  }
  if (Created)
    SyncFolder(Folder);
  return {};
}

TEventLog::TEventLog(std::string Path, std::string Header)
    : FPath(std::move(Path)), FHeader(std::move(Header)), FWriter([this] { Run(); }) {}

TEventLog::~TEventLog() {
  {
    const std::lock_guard Lock(FMutex);
    FEnding = true;
  }
  FWake.notify_all();
  FWriter.join();
}

void TEventLog::Append(std::string Line) {
  {
    const std::lock_guard Lock(FMutex);
    if (!FEnabled)
      return;
    FWaiting.push_back(std::move(Line) + EventLogLineEnd);
  }
  FWake.notify_one();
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
  FSettled.notify_all();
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
  return FSettled.wait_for(Lock, Timeout, [this] {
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
    FWake.wait(Lock, [this] { return FEnding || !FWaiting.empty(); });
    if (FWaiting.empty())
      return;
    FInFlight.swap(FWaiting);
    std::string Bytes;
    for (const std::string& Line : FInFlight)
      Bytes += Line;
    Lock.unlock();
    const std::string Failure = AppendWholeLines(FPath, FHeader, Bytes);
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
    FSettled.notify_all();
    if (!Failure.empty()) {
      if (FEnding)
        return;
      FWake.wait_for(Lock, RetryInterval, [this] { return FEnding; });
    }
  }
}
