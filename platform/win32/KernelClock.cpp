// The clock's state on Windows. Windows keeps a maximum error for its clock only inside the time
// service, which tells a standard user nothing of it; what is open to every user is the time
// adjustment (whether a service corrects the clock, and by how much per tick) and whether the
// time service runs. The state is therefore "unknown", with what Windows told as its reason.
#include "platform/KernelClock.h"

#include "platform/Command.h"
#include "platform/win32/TimeAdjustment.h"
#include "platform/win32/WideText.h"

#include <windows.h>

#include <memory>

namespace {

std::string SystemErrorText(std::uint32_t Error) {
  wchar_t* Text = nullptr;
  const DWORD Length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, Error, 0, reinterpret_cast<wchar_t*>(&Text), 0, nullptr);
  std::wstring Message(Text ? Text : L"", Length);
  LocalFree(Text);
  while (!Message.empty() && (Message.back() == L'\n' || Message.back() == L'\r' ||
                              Message.back() == L'.' || Message.back() == L' '))
    Message.pop_back();
  return Message.empty() ? "error " + std::to_string(Error) : Narrow(Message);
}

using TServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, BOOL(WINAPI*)(SC_HANDLE)>;

} // namespace

TKernelClockState ClockStateOf(const TTimeAdjustment& Adjustment) {
  TKernelClockState State;
  if (!Adjustment.Answered) {
    State.Problem = "the time adjustment could not be read: " + SystemErrorText(Adjustment.Error);
    return State;
  }
  State.Disciplined = !Adjustment.Disabled;
  // Short enough for the Clock Status window's line; the figures add nothing an observer uses.
  State.Problem = Adjustment.Disabled ? "no error bound; clock not adjusted"
                                      : "no error bound; a service adjusts the clock";
  return State;
}

// The precise form (Windows 10 and later) where the system has it: Wine, for one, has only the
// older one, which tells the same for a standard user.
TKernelClockState QueryKernelClock() {
  using TPrecise = BOOL(WINAPI*)(PDWORD64, PDWORD64, PBOOL);
  static const auto Precise = reinterpret_cast<TPrecise>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetSystemTimeAdjustmentPrecise")));
  BOOL Disabled = TRUE;
  TTimeAdjustment Answer;
  if (Precise) {
    DWORD64 Adjustment = 0, Increment = 0;
    Answer.Answered = Precise(&Adjustment, &Increment, &Disabled) != FALSE;
  } else {
    DWORD Adjustment = 0, Increment = 0;
    Answer.Answered = GetSystemTimeAdjustment(&Adjustment, &Increment, &Disabled) != FALSE;
  }
  Answer.Error = Answer.Answered ? 0 : GetLastError();
  Answer.Disabled = Disabled != FALSE;
  return ClockStateOf(Answer);
}

// Windows keeps no leap state that a program can read with its time.
TKernelTime QueryKernelTime() {
  return {};
}

namespace {

// The server the service's parameters name; empty when there is none or it cannot be read.
std::string ConfiguredServer() {
  wchar_t Value[512]{};
  DWORD Size = sizeof Value;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\W32Time\\Parameters",
                   L"NtpServer", RRF_RT_REG_SZ, nullptr, Value, &Size) != ERROR_SUCCESS)
    return "";
  return Narrow(Value);
}

// w32tm from the system folder, by its absolute path; a standard user may be refused.
std::string W32tmStatus() {
  wchar_t Folder[MAX_PATH]{};
  const UINT Length = GetSystemDirectoryW(Folder, MAX_PATH);
  if (Length == 0 || Length >= MAX_PATH)
    return "";
  const TCommandResult Result =
      RunCommand({Narrow(std::wstring(Folder, Length)) + "\\w32tm.exe", "/query", "/status"},
                 TimeServiceAnswerLimit);
  return Result.Outcome == TCommandOutcome::Finished && Result.ExitCode == 0 ? Result.Output : "";
}

// The service through the service manager, with the right to query its status alone, which
// every user has. A service manager that refuses counts as hidden.
TTimeService RunningTimeService() {
  TTimeService Service;
  const TServiceHandle Manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT),
                               CloseServiceHandle);
  if (!Manager) {
    Service.Hidden = true;
    return Service;
  }
  const TServiceHandle Time(OpenServiceW(Manager.get(), L"W32Time", SERVICE_QUERY_STATUS),
                            CloseServiceHandle);
  if (!Time) {
    Service.Hidden = GetLastError() == ERROR_ACCESS_DENIED;
    return Service;
  }
  SERVICE_STATUS Status{};
  if (!QueryServiceStatus(Time.get(), &Status))
    Service.Hidden = true;
  else if (Status.dwCurrentState == SERVICE_RUNNING)
    Service.Names = "Windows Time";
  return Service;
}

} // namespace

// The Windows Time service where it runs; where it does not, the server its parameters name is
// all there is to say of it.
TTimeService FindTimeService(const std::string&, const std::string&) {
  TTimeService Service = RunningTimeService();
  if (Service.Names.empty())
    Service.ConfiguredServer = FirstWindowsServer(ConfiguredServer());
  return Service;
}

std::vector<TTimeServiceQuery> TimeServiceQueries() {
  return {{"Windows Time", [] { return WindowsTimeAccount(W32tmStatus(), ConfiguredServer()); }}};
}
