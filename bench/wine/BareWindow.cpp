// The reference for the Wine benchmarks: a bare Win32 window with the main window's client size
// (288x319), frame and title-bar buttons, and nothing in it. With --with-text it also holds one
// label and one push button in the program's fonts, so that a comparison can leave out what
// showing text at all costs. It ends when its window is closed.
//
// Built with VARNETTO_BARE_CONTROLS it is the second reference: two push buttons and three labels
// in the program's fonts, in the common controls 6 that the program's manifest asks for (the
// program's resources are linked in), so that a comparison leaves out what loading the common
// controls and showing a few controls cost.
#include <windows.h>

#ifdef VARNETTO_BARE_CONTROLS
#include <commctrl.h>
#endif

#include <cwchar>

namespace {

constexpr int ClientWidth = 288;
constexpr int ClientHeight = 319;
constexpr DWORD FrameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(Window, Message, WParam, LParam);
}

HFONT Font(int Height, int Weight, const wchar_t* Face) {
  return CreateFontW(-Height, 0, 0, 0, Weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, Face);
}

HWND AddChild(HWND Window, HINSTANCE Instance, const wchar_t* Class, const wchar_t* Text,
              DWORD Style, RECT Place, HFONT Font) {
  HWND Child = CreateWindowExW(0, Class, Text, WS_CHILD | WS_VISIBLE | Style, Place.left, Place.top,
                               Place.right, Place.bottom, Window, nullptr, Instance, nullptr);
  SendMessageW(Child, WM_SETFONT, WPARAM(Font), TRUE);
  return Child;
}

void AddText(HWND Window, HINSTANCE Instance) {
  AddChild(Window, Instance, L"BUTTON", L"Start", BS_PUSHBUTTON, {8, 8, 120, 100},
           Font(32, FW_BOLD, L"Times New Roman"));
  AddChild(Window, Instance, L"STATIC", L"Start time = 10:00:00.000", 0, {24, 240, 240, 16},
           Font(13, FW_NORMAL, L"MS Sans Serif"));
}

#ifdef VARNETTO_BARE_CONTROLS
void AddControls(HWND Window, HINSTANCE Instance) {
  const HFONT Buttons = Font(32, FW_BOLD, L"Times New Roman");
  const HFONT Labels = Font(13, FW_NORMAL, L"MS Sans Serif");
  AddChild(Window, Instance, L"BUTTON", L"Start", BS_PUSHBUTTON, {8, 8, 120, 100}, Buttons);
  AddChild(Window, Instance, L"BUTTON", L"Stop", BS_PUSHBUTTON, {160, 8, 120, 100}, Buttons);
  AddChild(Window, Instance, L"STATIC", L"Start time = 10:00:00.000", 0, {24, 240, 240, 16},
           Labels);
  AddChild(Window, Instance, L"STATIC", L"Stop time = 10:00:01.000", 0, {24, 264, 240, 16}, Labels);
  AddChild(Window, Instance, L"STATIC", L"Elapsed = 1.000", 0, {24, 288, 240, 16}, Labels);
}
#endif

} // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE, PWSTR CommandLine, int Show) {
#ifdef VARNETTO_BARE_CONTROLS
  const INITCOMMONCONTROLSEX Controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
  InitCommonControlsEx(&Controls);
#endif
  WNDCLASSW Class{};
  Class.lpfnWndProc = WindowProc;
  Class.hInstance = Instance;
  Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  Class.lpszClassName = L"VarnettoBareWindow";
  RegisterClassW(&Class);

  RECT Outer{0, 0, ClientWidth, ClientHeight};
  AdjustWindowRectEx(&Outer, FrameStyle, FALSE, 0);
  HWND Window = CreateWindowExW(0, Class.lpszClassName, L"Bare Win32 window", FrameStyle,
                                CW_USEDEFAULT, CW_USEDEFAULT, Outer.right - Outer.left,
                                Outer.bottom - Outer.top, nullptr, nullptr, Instance, nullptr);
  if (!Window)
    return 1;
#ifdef VARNETTO_BARE_CONTROLS
  AddControls(Window, Instance);
#endif
  if (std::wcsstr(CommandLine, L"--with-text"))
    AddText(Window, Instance);
  ShowWindow(Window, Show);
  UpdateWindow(Window);

  MSG Message;
  while (GetMessageW(&Message, nullptr, 0, 0) > 0) {
    TranslateMessage(&Message);
    DispatchMessageW(&Message);
  }
  return int(Message.wParam);
}
