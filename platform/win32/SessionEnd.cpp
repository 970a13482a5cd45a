// The end of the session on Windows comes to the toolkit's windows, and through its event loop
// (TSystemNotice::SessionEnding) to the watch. A
// console's control events come on a thread of their own: the handler posts them to a
// message-only window of the thread that made the watch, whose message loop (the program's, or a
// modal one) runs OnEnd between events, and for the events after which Windows ends the process
// it waits until OnEnd has run.
#include "platform/SessionEnd.h"

#include "platform/EventLoop.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>
#include <utility>

namespace {

constexpr UINT ConsoleEndMessage = WM_APP + 1;
constexpr DWORD ConsoleEndWait = 5000; // Windows allows a closed console's handler 5 s
constexpr const wchar_t* WindowClass = L"VarnettoSessionEnd";

struct TLiveWatch {
  std::function<void()> OnEnd;
  HWND Window = nullptr;
  HANDLE Ended = nullptr; // set once OnEnd has run for a console event
};

std::atomic<TLiveWatch*> Live{nullptr};
std::atomic<bool> Interrupted{false};
std::function<void()> SessionEndFinish;

// The watch's OnEnd, then the program's last duty, before Windows may end the process.
void EndSession(TLiveWatch& Watch) {
  Watch.OnEnd();
  if (SessionEndFinish)
    SessionEndFinish();
}

LRESULT CALLBACK WindowProcedure(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message != ConsoleEndMessage)
    return DefWindowProcW(Window, Message, WParam, LParam);
  if (TLiveWatch* Watch = Live.load()) {
    EndSession(*Watch);
    SetEvent(Watch->Ended);
  }
  return 0;
}

BOOL WINAPI OnConsoleEvent(DWORD Event) {
  TLiveWatch* Watch = Live.load();
  if (!Watch)
    return FALSE;
  if (Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT)
    Interrupted = true;
  PostMessageW(Watch->Window, ConsoleEndMessage, 0, 0);
  // After these the process ends when the handler returns: let the program end first.
  if (Event == CTRL_CLOSE_EVENT || Event == CTRL_LOGOFF_EVENT || Event == CTRL_SHUTDOWN_EVENT)
    WaitForSingleObject(Watch->Ended, ConsoleEndWait);
  return TRUE;
}

HWND CreateMessageWindow() {
  static const ATOM Class = [] {
    WNDCLASSEXW Description{};
    Description.cbSize = sizeof Description;
    Description.lpfnWndProc = WindowProcedure;
    Description.hInstance = GetModuleHandleW(nullptr);
    Description.lpszClassName = WindowClass;
    return RegisterClassExW(&Description);
  }();
  if (!Class)
    return nullptr;
  return CreateWindowExW(0, WindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

} // namespace

struct TSessionEndWatch::TImpl {
  TLiveWatch Watch;
  std::unique_ptr<TLoopWatch> Notice;
};

TSessionEndWatch::TSessionEndWatch(std::function<void()> OnEnd) : Impl(std::make_unique<TImpl>()) {
  Impl->Notice = EventLoop().WatchNotice(TSystemNotice::SessionEnding, [] {
    if (TLiveWatch* Watch = Live.load())
      EndSession(*Watch);
  });
  Impl->Watch.OnEnd = std::move(OnEnd);
  Impl->Watch.Window = CreateMessageWindow();
  Impl->Watch.Ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!Impl->Watch.Window || !Impl->Watch.Ended)
    throw std::runtime_error("TSessionEndWatch: no window for the console's events");
  TLiveWatch* Expected = nullptr;
  if (!Live.compare_exchange_strong(Expected, &Impl->Watch)) {
    DestroyWindow(Impl->Watch.Window);
    CloseHandle(Impl->Watch.Ended);
    throw std::logic_error("TSessionEndWatch: one watch at a time");
  }
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

// The console handler stays installed and finds no watch: an event while the program shuts down
// changes nothing.
TSessionEndWatch::~TSessionEndWatch() {
  Impl->Notice.reset();
  Live = nullptr;
  DestroyWindow(Impl->Watch.Window);
  SetEvent(Impl->Watch.Ended);
  CloseHandle(Impl->Watch.Ended);
}

void SetSessionEndFinish(std::function<void()> Finish) {
  SessionEndFinish = std::move(Finish);
}

// A console program that the user interrupted ends with the status Windows gives it.
void EndByInterruptIfInterrupted() {
  if (!Interrupted)
    return;
  ExitProcess(STATUS_CONTROL_C_EXIT);
}
