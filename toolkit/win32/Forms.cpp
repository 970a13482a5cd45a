#include "toolkit/Menus.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/backend/Screens.h"
#include "toolkit/win32/FormPeer.h"

#include <utility>
#include <vector>

HWND MainFormWindow(const TForm& Form) {
  const TForm* Main = Application ? Application->MainForm() : nullptr;
  return Main && Main != &Form ? Win32Peer(*Main).Window() : nullptr;
}

TWin32FormPeer::TWin32FormPeer(TForm& Form) : FForm(Form) {
  Create(WindowClass(L"VarnettoForm"), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
         WS_EX_CONTROLPARENT, nullptr);
  FDpi = std::max(UINT{96}, GetDpiForWindow(Window()));
  if (ColorScheme() == TColorScheme::Night)
    ApplySchemeToTitleBar(Window());
}

// The title bar and the frame are the system's; under night colours they take the scheme's
// colours where the system lets a program choose them (Windows 11: the caption, its text and the
// border), else the system's dark title bar (Windows 10 from 1809: black, its text white). Each
// request that the system does not know fails harmlessly; by day each goes back to the system's.
// The system's library for it is loaded the first time night colours need it.
void ApplySchemeToTitleBar(HWND Window) {
  using TSetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  static const auto SetAttribute = [] {
    const HMODULE Dwm = LoadLibraryW(L"dwmapi.dll");
    return Dwm ? reinterpret_cast<TSetAttribute>(
                     reinterpret_cast<void*>(GetProcAddress(Dwm, "DwmSetWindowAttribute")))
               : nullptr;
  }();
  if (!SetAttribute)
    return;
  constexpr DWORD DarkModeBefore20H1 = 19, DarkMode = 20; // DWMWA_USE_IMMERSIVE_DARK_MODE
  constexpr DWORD BorderColour = 34, CaptionColour = 35, TextColour = 36;
  constexpr COLORREF SystemColour = 0xFFFFFFFF; // DWMWA_COLOR_DEFAULT
  const bool Night = ColorScheme() == TColorScheme::Night;
  const auto Set = [Window](DWORD Attribute, DWORD Value) {
    return SUCCEEDED(SetAttribute(Window, Attribute, &Value, sizeof Value));
  };
  if (!Set(DarkMode, Night))
    Set(DarkModeBefore20H1, Night);
  Set(CaptionColour, Night ? ToColorRef(SchemeColor(TSchemePart::Face)) : SystemColour);
  Set(TextColour, Night ? ToColorRef(SchemeColor(TSchemePart::ButtonText)) : SystemColour);
  Set(BorderColour, Night ? ToColorRef(SchemeColor(TSchemePart::EdgeShadow)) : SystemColour);
}

TUnitRect TWin32FormPeer::Bounds() const {
  if (FPending)
    return *FPending;
  RECT Outer;
  GetWindowRect(Window(), &Outer);
  return {Outer.left, Outer.top, Outer.right - Outer.left, Outer.bottom - Outer.top};
}

void TWin32FormPeer::SetBounds(const TUnitRect& Bounds) {
  const TUnitRect Now = this->Bounds();
  const UINT Dpi = this->Dpi();
  const SIZE Frame = FrameFor({0, 0});
  Place(Bounds);
  if (Bounds.Width != Now.Width || Bounds.Height != Now.Height)
    FClient = {ToUnits(Bounds.Width - Frame.cx, Dpi), ToUnits(Bounds.Height - Frame.cy, Dpi)};
}

// A window that does not show is placed, sized and framed many times while its description loads
// and its OnCreate runs, each time a round trip to the system's server under Wine: until it
// shows, its place and size are kept here, and the system is told them once (Settle).
void TWin32FormPeer::Place(const TUnitRect& Outer) {
  if (!IsWindowVisible(Window())) {
    FPending = Outer;
    return;
  }
  SetWindowPos(Window(), nullptr, Outer.Left, Outer.Top, Outer.Width, Outer.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32FormPeer::Settle() const {
  if (!FPending && !FFramePending)
    return;
  const TUnitRect Outer = Bounds();
  const UINT Frame = FFramePending ? SWP_FRAMECHANGED : 0;
  FPending.reset();
  FFramePending = false;
  SetWindowPos(Window(), nullptr, Outer.Left, Outer.Top, Outer.Width, Outer.Height,
               Frame | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32FormPeer::SetShown(bool Value) {
  if (Value)
    Settle();
  ShowWindow(Window(), Value ? SW_SHOW : SW_HIDE);
}

SIZE TWin32FormPeer::ClientUnits() const {
  if (FPending)
    return FClient;
  RECT Client;
  GetClientRect(Window(), &Client);
  const UINT Dpi = this->Dpi();
  return {ToUnits(Client.right, Dpi), ToUnits(Client.bottom, Dpi)};
}

// The frame's share of the outer size, for a client area of Client device pixels.
SIZE TWin32FormPeer::FrameFor(SIZE Client) const {
  RECT Outer{0, 0, Client.cx, Client.cy};
  AdjustWindowRectExForDpi(&Outer, DWORD(GetWindowLongPtrW(Window(), GWL_STYLE)), FALSE,
                           DWORD(GetWindowLongPtrW(Window(), GWL_EXSTYLE)), Dpi());
  return {Outer.right - Outer.left - Client.cx, Outer.bottom - Outer.top - Client.cy};
}

SIZE TWin32FormPeer::OuterSize() const {
  const UINT Dpi = this->Dpi();
  const SIZE Client{ToDevice(FClient.cx, Dpi), ToDevice(FClient.cy, Dpi)};
  const SIZE Frame = FrameFor(Client);
  return {Client.cx + Frame.cx, Client.cy + Frame.cy};
}

void TWin32FormPeer::SetClientUnits(SIZE Units) {
  FClient = Units;
  const SIZE Outer = OuterSize();
  const TUnitRect Now = Bounds();
  Place({Now.Left, Now.Top, Outer.cx, Outer.cy});
}

// The styles last set again change nothing: the frame is not drawn again, nor the window sized
// again (each property of a form's description asks for its frame anew). They are compared as
// set: the system adds styles of its own (WS_CLIPSIBLINGS, WS_EX_WINDOWEDGE).
void TWin32FormPeer::SetStyles(DWORD Style, DWORD ExStyle) {
  if (FStyles && FStyles->first == Style && FStyles->second == ExStyle)
    return;
  FStyles = {Style, ExStyle};
  const DWORD Visible = DWORD(GetWindowLongPtrW(Window(), GWL_STYLE)) & WS_VISIBLE;
  const DWORD TopMost = DWORD(GetWindowLongPtrW(Window(), GWL_EXSTYLE)) & WS_EX_TOPMOST;
  SetWindowLongPtrW(Window(), GWL_STYLE, LONG_PTR(Style | Visible));
  SetWindowLongPtrW(Window(), GWL_EXSTYLE, LONG_PTR(ExStyle | TopMost));
  if (Visible)
    SetWindowPos(Window(), nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  else
    FFramePending = true;
  SetClientUnits(FClient);
}

// The owner of a top-level window is its GWLP_HWNDPARENT: the one way to change it after
// creation, and the way the system's own dialogs are given theirs.
void TWin32FormPeer::SetOwner(HWND Owner) {
  if (GetWindow(Window(), GW_OWNER) != Owner)
    SetWindowLongPtrW(Window(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Owner));
}

// Switched in place, where the window is; a window that loses it stays where it is in the order.
void TWin32FormPeer::SetTopMost(bool TopMost) {
  FTopMost = TopMost;
  ApplyTopMost();
  PostMessageW(Window(), WM_VARNETTO_APPLY_TOPMOST, 0, 0);
}

namespace {

constexpr UINT InPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;

bool IsTopMost(HWND Window) {
  return (GetWindowLongPtrW(Window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

// The top-level windows that Owner owns, shown or not, the frontmost first.
std::vector<HWND> OwnedWindows(HWND Owner) {
  std::pair<HWND, std::vector<HWND>> Search{Owner, {}};
  EnumWindows(
      [](HWND Window, LPARAM Data) {
        auto& [Owner, Owned] = *reinterpret_cast<std::pair<HWND, std::vector<HWND>>*>(Data);
        if (GetWindow(Window, GW_OWNER) == Owner)
          Owned.push_back(Window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&Search));
  return std::move(Search.second);
}

} // namespace

void TWin32FormPeer::ApplyTopMost() {
  if (IsTopMost(Window()) == FTopMost)
    return;
  SetWindowPos(Window(), FTopMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, InPlace);
  if (FTopMost && !IsTopMost(Window()))
    RaiseTopMostAlone();
  else if (!FTopMost)
    LowerOwnedWindows();
}

// Wine first raises the windows this one owns (the hint's window, hidden or not, an open Event
// Log window) and then puts this one right below the last of them, where it stays an ordinary
// window when the window below is one. Owning none for the moment, it goes to the very top as
// Windows puts it.
void TWin32FormPeer::RaiseTopMostAlone() {
  ChangeOwnedApart(OwnedWindows(Window()), HWND_TOPMOST,
                   [this] { SetWindowPos(Window(), HWND_TOPMOST, 0, 0, 0, 0, InPlace); });
}

// Windows takes the topmost style off the windows a window owns together with its own. Wine puts
// each right above its owner and gives it the style of the window it then lies under: one still
// topmost (the hint's) keeps the others so, and an open Event Log window would stay above every
// other program. Apart from their owner, they go down as asked.
void TWin32FormPeer::LowerOwnedWindows() {
  std::vector<HWND> Raised = OwnedWindows(Window());
  std::erase_if(Raised, [](HWND Other) { return !IsTopMost(Other); });
  if (Raised.empty())
    return;
  ChangeOwnedApart(Raised, HWND_TOP, [&Raised] {
    for (const HWND Other : Raised)
      SetWindowPos(Other, HWND_NOTOPMOST, 0, 0, 0, 0, InPlace);
  });
}

// Change is made while this window owns none of Owned (the frontmost first); they are given
// back after it, and the shown ones put in front again at Place, in their order.
void TWin32FormPeer::ChangeOwnedApart(const std::vector<HWND>& Owned, HWND Place,
                                      const std::function<void()>& Change) {
  for (const HWND Other : Owned)
    SetWindowLongPtrW(Other, GWLP_HWNDPARENT, 0);
  Change();
  for (auto Other = Owned.rbegin(); Other != Owned.rend(); ++Other) {
    SetWindowLongPtrW(*Other, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(Window()));
    if (IsWindowVisible(*Other))
      SetWindowPos(*Other, Place, 0, 0, 0, 0, InPlace);
  }
}

void TWin32FormPeer::KeepFocus() {
  const HWND Focus = GetFocus();
  if (Focus && IsChild(Window(), Focus))
    LastFocus = Focus;
}

// The control that had the focus, else the first one Tab reaches, else the window itself.
void TWin32FormPeer::RestoreFocus() {
  HWND Target = LastFocus;
  if (!Target || !IsWindow(Target) || !IsChild(Window(), Target) || !IsWindowVisible(Target) ||
      !IsWindowEnabled(Target))
    Target = GetNextDlgTabItem(Window(), nullptr, FALSE);
  SetFocus(Target ? Target : Window());
}

// A right click opens the menu at the pointer, the menu key and Shift+F10 (the point -1, -1) at
// the client area's top-left. A right click on the frame or the title bar is the system's.
void TWin32FormPeer::OpenPopupMenu(LPARAM At) {
  POINT Point{short(LOWORD(At)), short(HIWORD(At))};
  if (Point.x == -1 && Point.y == -1) {
    Point = {0, 0};
    ClientToScreen(Window(), &Point);
  }
  FForm.PopupMenu()->Popup(Point.x, Point.y);
}

LRESULT TWin32FormPeer::WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) {
  LRESULT Result = 0;
  if (HandleContainerMessage(*this, Message, WParam, LParam, Result))
    return Result;
  switch (Message) {
  case WM_SHOWWINDOW:
    // However it comes to show (the system shows a window again with its owner), it shows where
    // it was put.
    if (WParam) {
      Settle();
      PostMessageW(Window(), WM_VARNETTO_APPLY_TOPMOST, 0, 0);
    }
    break;
  case WM_VARNETTO_APPLY_TOPMOST:
    ApplyTopMost();
    return 0;
  case WM_CLOSE: // the close button, Alt+F4, the window menu and the taskbar
    FForm.Close();
    return 0;
  case WM_CONTEXTMENU: {
    POINT Point{short(LOWORD(LParam)), short(HIWORD(LParam))};
    const bool Keyboard = Point.x == -1 && Point.y == -1;
    if (FForm.PopupMenu() &&
        (Keyboard || SendMessageW(Window(), WM_NCHITTEST, 0, LParam) == HTCLIENT)) {
      OpenPopupMenu(LParam);
      return 0;
    }
    break;
  }
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYUP:
    // The window takes the menu key and Shift+F10 itself, at the press, so that the system does
    // not open the menu a second time at the release.
    if (FForm.PopupMenu() &&
        (WParam == VK_APPS || (WParam == VK_F10 && GetKeyState(VK_SHIFT) < 0))) {
      if (Message == WM_KEYDOWN || Message == WM_SYSKEYDOWN)
        OpenPopupMenu(MAKELPARAM(-1, -1));
      return 0;
    }
    if ((Message == WM_KEYDOWN || Message == WM_SYSKEYDOWN) && FForm.OnKeyDown()) {
      // Bit 30: the key was down already (a repeat); bit 24: the keypad's Enter.
      if (const std::optional<TShortCut> Key = ShortCutOfKeyDown(WParam, LParam)) {
        if (!(LParam & (1 << 30)))
          FForm.KeyPressed(*Key);
        return 0;
      }
    }
    break;
  case WM_COMMAND:
    // What the dialog keys send (Enter: IDOK, Esc: IDCANCEL): no form has a default or cancel
    // button; Esc closes a window that asks for it, and Enter, which the dialog keys take before
    // the window or an edit box sees it, reaches OnKeyDown.
    if (LParam == 0 && LOWORD(WParam) == IDCANCEL)
      FForm.EscapePressed();
    if (LParam == 0 && LOWORD(WParam) == IDOK && FForm.OnKeyDown())
      FForm.KeyPressed(TShortCut{TKey::Enter});
    if (LParam == 0 && (LOWORD(WParam) == IDOK || LOWORD(WParam) == IDCANCEL))
      return 0;
    break;
  case WM_ACTIVATE:
    if (LOWORD(WParam) == WA_INACTIVE)
      KeepFocus();
    else if (!HIWORD(WParam))
      RestoreFocus();
    return 0;
  case WM_DPICHANGED: {
    FDpi = std::max(UINT{96}, UINT(LOWORD(WParam)));
    const auto* Suggested = reinterpret_cast<const RECT*>(LParam);
    Place({Suggested->left, Suggested->top, Suggested->right - Suggested->left,
           Suggested->bottom - Suggested->top});
    ApplyDpi();
    SetClientUnits(FClient);
    ApplyIcons();
    return 0;
  }
  case WM_GETMINMAXINFO:
    if (FMinClient.cx > 0 || FMinClient.cy > 0) {
      const UINT Dpi = this->Dpi();
      const SIZE Client{ToDevice(FMinClient.cx, Dpi), ToDevice(FMinClient.cy, Dpi)};
      const SIZE Frame = FrameFor(Client);
      auto* Limits = reinterpret_cast<MINMAXINFO*>(LParam);
      Limits->ptMinTrackSize = {Client.cx + Frame.cx, Client.cy + Frame.cy};
      return 0;
    }
    break;
  case WM_SIZE:
    if (WParam != SIZE_MINIMIZED && (GetWindowLongPtrW(Window(), GWL_STYLE) & WS_THICKFRAME))
      FClient = ClientUnits();
    break;
  default:
    break;
  }
  return DefaultProc(Message, WParam, LParam);
}

std::unique_ptr<TFormPeer> NewFormPeer(TForm& Form) {
  return std::make_unique<TWin32FormPeer>(Form);
}

void TWin32FormPeer::SetClientSize(int Width, int Height) {
  SetClientUnits({Width, Height});
}

// A dialog shows no icon; other windows show the program's, at the sizes of the window's monitor.
void TWin32FormPeer::ApplyIcons() {
  const bool Dialog = FForm.BorderStyle() == bsDialog;
  SendMessageW(Window(), WM_SETICON, ICON_BIG,
               LPARAM(Dialog ? nullptr : ProgramIcon(false, Dpi())));
  SendMessageW(Window(), WM_SETICON, ICON_SMALL,
               LPARAM(Dialog ? nullptr : ProgramIcon(true, Dpi())));
}

// The size is fixed by the frame (ApplyWindowFrame), and a smallest size set before would hold
// the window at least that large.
void TWin32FormPeer::ApplyBorderStyle(TFormBorderStyle Style) {
  ApplyIcons();
  if (Style != bsSizeable)
    SetMinClientUnits({0, 0});
}

void TWin32FormPeer::SetColor(TColor) {
  RedrawWindow(Window(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TWin32FormPeer::BringToFront() {
  if (IsWindowVisible(Window())) {
    BringWindowToTop(Window());
    SetForegroundWindow(Window());
  }
}

// A window of the program needs no style of its own: it belongs to the main form through its
// owner, given when it shows.
void TWin32FormPeer::ApplyWindowFrame(const TWindowFrame& Frame) {
  DWORD Style = WS_CAPTION | WS_CLIPCHILDREN | (Frame.Dialog ? WS_POPUP : WS_OVERLAPPED);
  DWORD ExStyle = WS_EX_CONTROLPARENT | (Frame.Dialog ? WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE : 0);
  if (Frame.SystemMenu)
    Style |= WS_SYSMENU;
  if (Frame.MinimizeBox)
    Style |= WS_MINIMIZEBOX;
  if (Frame.Sizeable)
    Style |= WS_THICKFRAME;
  if (Frame.MaximizeBox)
    Style |= WS_MAXIMIZEBOX;
  SetStyles(Style, ExStyle);
  SetTopMost(Frame.StayOnTop);
}

void TWin32FormPeer::BelongTo(const TForm& Main) {
  SetOwner(WindowOf(Main));
}

void TWin32FormPeer::ShowInFront(bool Activate) {
  Settle();
  const HWND Window = this->Window();
  ShowWindow(Window, IsIconic(Window) ? SW_RESTORE : SW_SHOW);
  BringWindowToTop(Window);
  if (Activate)
    SetForegroundWindow(Window);
  // Drawn now, its controls too, not when the loop next finds nothing else to do: the program
  // makes its other windows after the main one shows, and the main one is seen whole meanwhile.
  RedrawWindow(Window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void TWin32FormPeer::Hide() {
  KeepFocus();
  ShowWindow(Window(), SW_HIDE);
}

void TWin32FormPeer::Minimize() {
  Settle();
  ShowWindow(Window(), SW_MINIMIZE);
}

namespace {

TScreenRect ToScreenRect(const RECT& Rect) {
  return {Rect.left, Rect.top, Rect.right - Rect.left, Rect.bottom - Rect.top};
}

// The place in Form's client area of a control's window, or of a windowless control drawn by its
// parent, in device pixels.
RECT PlaceInForm(const TWin32ControlPeer& Peer, HWND Form) {
  if (const HWND Window = Peer.Window()) {
    RECT Place;
    GetWindowRect(Window, &Place);
    MapWindowPoints(HWND_DESKTOP, Form, reinterpret_cast<POINT*>(&Place), 2);
    return Place;
  }
  RECT Place = Peer.DeviceRect();
  if (const TWinControl* Parent = Peer.Control().Parent(); Parent && Parent->Parent()) {
    const RECT Container = PlaceInForm(Win32Peer(*Parent), Form);
    OffsetRect(&Place, Container.left, Container.top);
  }
  return Place;
}

} // namespace

// The system frames a window as it makes it: the frame is known before the first showing.
void TWin32FormPeer::FrameOnDesktop(TScreenRect& Frame, TScreenRect& Client) const {
  Settle();
  const HWND Window = this->Window();
  RECT Outer;
  GetWindowRect(Window, &Outer);
  RECT Inner;
  GetClientRect(Window, &Inner);
  MapWindowPoints(Window, HWND_DESKTOP, reinterpret_cast<POINT*>(&Inner), 2);
  Frame = ToScreenRect(Outer);
  Client = ToScreenRect(Inner);
}

void TWin32FormPeer::FrameAndWorkArea(TScreenRect& Frame, TScreenRect& WorkArea) const {
  Settle();
  RECT Outer;
  GetWindowRect(Window(), &Outer);
  Frame = ToScreenRect(Outer);
  MONITORINFO Monitor{};
  Monitor.cbSize = sizeof Monitor;
  GetMonitorInfoW(MonitorFromWindow(Window(), MONITOR_DEFAULTTONEAREST), &Monitor);
  WorkArea = ToScreenRect(Monitor.rcWork);
}

int TWin32FormPeer::DesktopPixels(int Units) const {
  return ToDevice(Units, Dpi());
}

TScreenRect TWin32FormPeer::PlaceInClient(const TControl& Control) const {
  Settle();
  return ToScreenRect(PlaceInForm(Win32Peer(Control), Window()));
}

std::vector<TScreenRect> ScreenWorkAreas() {
  std::vector<TScreenRect> Areas;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR Monitor, HDC, LPRECT, LPARAM Data) {
        MONITORINFO Info{};
        Info.cbSize = sizeof Info;
        if (GetMonitorInfoW(Monitor, &Info))
          reinterpret_cast<std::vector<TScreenRect>*>(Data)->push_back(ToScreenRect(Info.rcWork));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&Areas));
  return Areas;
}
