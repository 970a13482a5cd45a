#include "toolkit/Forms.h"

#include "platform/SessionEnd.h"
#include "platform/SettingsWatch.h"
#include "time/LocaleFormats.h"
#include "toolkit/EventLoop.h"
#include "toolkit/backend/ApplicationPeer.h"
#include "toolkit/win32/FormPeer.h"
#include "toolkit/win32/PointerStamp.h"
#include "toolkit/win32/ProgramTitle.h"
#include "toolkit/win32/SystemNotice.h"

#include <commctrl.h>

#include <memory>

namespace {

HWND TheApplicationWindow = nullptr;

// A monitor came or went, changed its size, or a work area changed: the forms come back into
// reach where they no longer are.
void AnnounceScreensChange() {
  if (Application)
    Application->Dispatch([] { TApplicationPeer::ScreensChanged(*Application); });
}

// The hidden top-level window of the application: the system's broadcasts reach top-level
// windows only, so a message-only window would not hear them.
LRESULT CALLBACK ApplicationWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
  case WM_SETTINGCHANGE:
    if (WParam == SPI_SETWORKAREA)
      AnnounceScreensChange();
    // Every one is the announcement that the user's settings changed, whatever it names.
    HandOnSystemNotice(TSystemNotice::SettingsChanged);
    return 0;
  case WM_DISPLAYCHANGE:
    AnnounceScreensChange();
    return 0;
  case WM_QUERYENDSESSION:
    return TRUE;
  case WM_ENDSESSION:
    // The session ends: every loop ends, no form is closed, the settings file is not written.
    // Windows may end the process once this is answered, so the program's end (its log on
    // disk) is done within the announcement.
    if (WParam)
      HandOnSystemNotice(TSystemNotice::SessionEnding);
    return 0;
  case WM_CLOSE:
    // Another program (the uninstaller) asks this one to end: the main window closes as if the
    // user closed it. It stays while one of its dialogs is open.
    if (Application && Application->MainForm())
      Application->Dispatch([] { Application->MainForm()->Close(); });
    return 0;
  case WM_TIMER:
    DeliverTimerTick(WParam);
    return 0;
  case WM_VARNETTO_PRECISE_TICK:
    DeliverTimerTick(UINT_PTR(LParam));
    return 0;
  default:
    return DefWindowProcW(Window, Message, WParam, LParam);
  }
}

// The 96-dpi layout scaled to each monitor's density. The program's manifest says so too; this
// covers a program file without it, and fails harmlessly when the manifest has said it.
void BecomeDpiAware() {
  using TSetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (const HMODULE User = GetModuleHandleW(L"user32.dll"))
    if (const auto Set = reinterpret_cast<TSetContext>(
            reinterpret_cast<void*>(GetProcAddress(User, "SetProcessDpiAwarenessContext"))))
      Set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

std::string ProgramFile() {
  std::wstring Path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), DWORD(Path.size()));
    if (Length < Path.size()) {
      Path.resize(Length);
      return Narrow(Path);
    }
    Path.resize(Path.size() * 2);
  }
}

} // namespace

HWND ApplicationWindow() {
  return TheApplicationWindow;
}

bool HandleOneMessage() {
  CancelStoppedTimers();
  MSG Message;
  const BOOL Got = GetMessageW(&Message, nullptr, 0, 0);
  if (Got == 0) {
    PostQuitMessage(int(Message.wParam)); // for the loops beneath this one
    return false;
  }
  if (Got < 0)
    return false;
  if (Message.message == WM_KEYDOWN || Message.message == WM_SYSKEYDOWN)
    CancelHint();
  if (HandleShortCut(Message))
    return true;
  // Tab and Shift+Tab between a form's controls, as in the system's dialogs.
  const HWND Root = Message.hwnd ? GetAncestor(Message.hwnd, GA_ROOT) : nullptr;
  if (Root && PeerOf(Root) && IsDialogMessageW(Root, &Message))
    return true;
  TranslateMessage(&Message);
  DispatchMessageW(&Message);
  return true;
}

class TWin32ApplicationPeer : public TApplicationPeer {
public:
  TWin32ApplicationPeer() {
    BecomeDpiAware();
    EnablePointerStamps();
    const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&Controls);
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = ApplicationWindowProc;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"VarnettoApplication";
    RegisterClassExW(&Class);
    TheApplicationWindow = CreateWindowExW(0, Class.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                           nullptr, nullptr, Class.hInstance, nullptr);
  }

  ~TWin32ApplicationPeer() override {
    DestroyWindow(TheApplicationWindow);
    TheApplicationWindow = nullptr;
  }

  void StartWatches(TApplication& Application) override {
    FSettingsWatch = std::make_unique<TSettingsChangeWatch>(
        [&Application] { Application.Dispatch(LoadLocaleFormats); });
    FSessionEndWatch =
        std::make_unique<TSessionEndWatch>([&Application] { Application.EndSession(); });
  }

  void RunMessageLoop() override {
    while (HandleOneMessage()) {
    }
  }

  // Owned by the main form while that shows, the stop icon, one OK button, in the scheme's
  // colours; the program's other windows take no input meanwhile.
  void ShowErrorBox(const std::string& Caption, const std::string& Text) override {
    const TForm* Main = Application->MainForm();
    const HWND Owner = Main && Main->Visible() ? Win32Peer(*Main).Window() : nullptr;
    DisableOtherFormsWhile(Main && Owner ? Main : nullptr, [&] {
      const TNightMessageBox Colours;
      MessageBoxW(Owner, Widen(Text).c_str(), Widen(Caption).c_str(),
                  MB_OK | MB_ICONSTOP | MB_SETFOREGROUND);
    });
  }

private:
  std::unique_ptr<TSettingsChangeWatch> FSettingsWatch;
  std::unique_ptr<TSessionEndWatch> FSessionEndWatch;
};

// The name is the program's for the desktop on X; Windows knows a program by its file.
TApplication::TApplication(std::string Name)
    : FName(std::move(Name)), FPeer(std::make_unique<TWin32ApplicationPeer>()) {
  FTitle = ProgramTitle(ProgramFile());
  ProvideEventLoop();
  Application = this;
}

// PostQuitMessage's WM_QUIT comes once the queue is empty: behind the messages already queued.
void TApplication::Terminate() {
  FTerminated = true;
  PostQuitMessage(0);
}

void TApplication::EndSession() {
  FTerminated = true;
  PostQuitMessage(0);
}
