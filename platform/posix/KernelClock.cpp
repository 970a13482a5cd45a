#include "platform/KernelClock.h"

#include "platform/posix/FileIo.h"
#include "platform/posix/NtpAdjtime.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

std::string StateName(int Result) {
  switch (Result) {
  case TIME_OK:
    return "TIME_OK";
  case TIME_INS:
    return "TIME_INS";
  case TIME_DEL:
    return "TIME_DEL";
  case TIME_OOP:
    return "TIME_OOP";
  case TIME_WAIT:
    return "TIME_WAIT";
  case TIME_ERROR:
    return "TIME_ERROR";
  default:
    return "unknown state";
  }
}

std::string StatusWordText(int Status) {
  static constexpr std::pair<int, const char*> Flags[] = {{STA_PLL, "PLL"},
                                                          {STA_PPSFREQ, "PPSFREQ"},
                                                          {STA_PPSTIME, "PPSTIME"},
                                                          {STA_FLL, "FLL"},
                                                          {STA_INS, "INS"},
                                                          {STA_DEL, "DEL"},
                                                          {STA_UNSYNC, "UNSYNC"},
                                                          {STA_FREQHOLD, "FREQHOLD"},
                                                          {STA_PPSSIGNAL, "PPSSIGNAL"},
                                                          {STA_PPSJITTER, "PPSJITTER"},
                                                          {STA_PPSWANDER, "PPSWANDER"},
                                                          {STA_PPSERROR, "PPSERROR"},
                                                          {STA_CLOCKERR, "CLOCKERR"},
                                                          {STA_NANO, "NANO"},
                                                          {STA_MODE, "MODE"},
                                                          {STA_CLK, "CLK"}};
  std::array<char, 16> Hex{};
  std::snprintf(Hex.data(), Hex.size(), "0x%04x", unsigned(Status) & 0xFFFFu);
  std::string Names;
  for (const auto& [Bit, Name] : Flags)
    if (Status & Bit)
      Names += (Names.empty() ? "" : ", ") + std::string(Name);
  return std::string(Hex.data()) + (Names.empty() ? "" : " (" + Names + ")");
}

// The first line of a small file under /proc, whose size the kernel reports as 0. Error is set
// to the errno value of a failed open.
std::optional<std::string> FirstLine(const std::string& Path, int& Error) {
  const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (Fd < 0) {
    Error = errno;
    return std::nullopt;
  }
  std::array<char, 64> Buffer{};
  ssize_t Count;
  do
    Count = read(Fd, Buffer.data(), Buffer.size());
  while (Count < 0 && errno == EINTR);
  close(Fd);
  if (Count < 0) {
    Error = errno;
    return std::nullopt;
  }
  std::string Line(Buffer.data(), std::size_t(Count));
  return Line.substr(0, Line.find('\n'));
}

// The names the kernel keeps for a process (cut to 15 characters) and the service each one is.
const char* ServiceOfCommand(const std::string& Command) {
  if (Command == "chronyd")
    return "chrony";
  if (Command == "systemd-timesyn")
    return "systemd-timesyncd";
  if (Command == "ntpd")
    return "ntpd";
  return nullptr;
}

bool AllDigits(const char* Name) {
  if (!*Name)
    return false;
  for (; *Name; ++Name)
    if (*Name < '0' || *Name > '9')
      return false;
  return true;
}

void AddName(std::vector<std::string>& Names, const std::string& Name) {
  for (const std::string& Known : Names)
    if (Known == Name)
      return;
  Names.push_back(Name);
}

} // namespace

// ntp_adjtime with no mode bits set reads and changes nothing, and needs no privilege. TIME_ERROR
// also says the clock is not synchronised, whatever else the status word holds.
TKernelClockState KernelClockOf(int Result, int Error, const timex& Values) {
  TKernelClockState State;
  if (Result < 0) {
    State.Problem = ErrorText(Error);
    return State;
  }
  State.Known = true;
  State.Status = Values.status;
  State.Unsynchronised = (Values.status & STA_UNSYNC) != 0 || Result == TIME_ERROR;
  State.MaximumErrorUs = Values.maxerror;
  State.EstimatedErrorUs = Values.esterror;
  State.StateText = StateName(Result) + " (" + std::to_string(Result) + ")";
  State.StatusText = StatusWordText(Values.status);
  State.Leap = Result == TIME_INS   ? TKernelLeap::Insert
               : Result == TIME_DEL ? TKernelLeap::Delete
               : Result == TIME_OOP ? TKernelLeap::InProgress
                                    : TKernelLeap::None;
  State.LeapDone = Result == TIME_WAIT;
  return State;
}

TKernelClockState QueryKernelClock() {
  timex Values{};
  Values.modes = 0;
  const int Result = ntp_adjtime(&Values);
  return KernelClockOf(Result, Result < 0 ? errno : 0, Values);
}

// The time of the same read-only answer: glibc's ntp_gettime copies it as the kernel gives it,
// in nanoseconds where the status word says STA_NANO, so the word is read here as well.
TKernelTime KernelTimeOf(int Result, const timex& Values) {
  if (Result < 0)
    return {};
  const bool Nano = (Values.status & STA_NANO) != 0;
  return {.Known = true,
          .Seconds = Values.time.tv_sec,
          .Nanoseconds =
              static_cast<std::int32_t>(Nano ? Values.time.tv_usec : Values.time.tv_usec * 1000),
          .Leap = Result != TIME_WAIT       ? KernelClockOf(Result, 0, Values).Leap
                  : Values.status & STA_INS ? TKernelLeap::Insert
                  : Values.status & STA_DEL ? TKernelLeap::Delete
                                            : TKernelLeap::None,
          .LeapDone = Result == TIME_WAIT};
}

TKernelTime QueryKernelTime() {
  timex Values{};
  Values.modes = 0;
  return KernelTimeOf(ntp_adjtime(&Values), Values);
}

// Where the process folder hides other users' processes (hidepid), their entries are missing or
// unreadable: init's always is, so its absence says so too.
TTimeService FindTimeService(const std::string& ProcFolder, const std::string& RunFolder) {
  TTimeService Service;
  std::vector<std::string> Names;
  const std::unique_ptr<DIR, int (*)(DIR*)> Folder(opendir(ProcFolder.c_str()), closedir);
  if (!Folder) {
    Service.Hidden = true;
  } else {
    struct stat Init {};
    Service.Hidden = stat((ProcFolder + "/1").c_str(), &Init) != 0;
    while (const dirent* Entry = readdir(Folder.get())) {
      if (!AllDigits(Entry->d_name))
        continue;
      int Error = 0;
      const std::optional<std::string> Command =
          FirstLine(ProcFolder + "/" + Entry->d_name + "/comm", Error);
      if (!Command) {
        Service.Hidden = Service.Hidden || Error != ENOENT; // ENOENT: it has just ended
        continue;
      }
      if (const char* Name = ServiceOfCommand(*Command))
        AddName(Names, Name);
    }
  }
  // The mark stays after the daemon has stopped: it is only a hint where processes are hidden.
  struct stat Mark {};
  const bool Seen = std::find(Names.begin(), Names.end(), "systemd-timesyncd") != Names.end();
  if (Service.Hidden && !Seen &&
      stat((RunFolder + "/systemd/timesync/synchronized").c_str(), &Mark) == 0)
    Names.push_back("systemd-timesyncd (synchronised at least once since boot)");
  for (const std::string& Name : Names)
    Service.Names += (Service.Names.empty() ? "" : ", ") + Name;
  return Service;
}

// chrony first: where it runs it is the one that keeps the clock; timesyncd and ntpd refuse to
// run beside another service.
std::vector<TTimeServiceQuery> TimeServiceQueries() {
  return {{"chrony", [] { return AskChrony(); }},
          {"systemd-timesyncd", AskTimesyncd},
          {"ntpd", AskNtpd}};
}
