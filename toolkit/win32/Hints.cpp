// The hint, timed by THintTiming rather than by the tooltip control: the control's own timing
// polls for the pointer's leaving at its reshow time, which is 0 ms here, so it would wake the
// program every few milliseconds for as long as the pointer rests over a window. The tooltip is a
// tracking one, shown and hidden as the timing says; the leaving is told by TrackMouseEvent. One
// tooltip per top-level window; a control without a hint shows its nearest parent's, the form's
// over every child.
#include "toolkit/Forms.h"
#include "toolkit/HintTiming.h"
#include "toolkit/win32/Peers.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <windowsx.h>

#include <map>

namespace {

constexpr int BelowPointer = 20; // the hint's top below the pointer, in 96-dpi units

std::map<HWND, HWND>& Tooltips() {
  static std::map<HWND, HWND> ByRoot;
  return ByRoot;
}

// The box's border, which the system draws in its own frame colour: at night in the hint's ink,
// as the Qt backend's box has it.
void PaintNightBorder(HWND Tooltip) {
  if (ColorScheme() != TColorScheme::Night)
    return;
  RECT Outer;
  GetWindowRect(Tooltip, &Outer);
  OffsetRect(&Outer, -Outer.left, -Outer.top);
  const HDC Device = GetWindowDC(Tooltip);
  FrameRect(Device, &Outer, SolidBrush(SchemeColor(TSchemePart::HintText)));
  ReleaseDC(Tooltip, Device);
}

// The tooltip never takes a click: it is outside every hit test (HTTRANSPARENT) and is never
// activated, so the press goes to the window beneath.
LRESULT CALLBACK TooltipProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR,
                             DWORD_PTR) {
  if (Message == WM_NCHITTEST)
    return HTTRANSPARENT;
  if (Message == WM_MOUSEACTIVATE)
    return MA_NOACTIVATE;
  const LRESULT Result = DefSubclassProc(Window, Message, WParam, LParam);
  if (Message == WM_PAINT || Message == WM_NCPAINT)
    PaintNightBorder(Window);
  return Result;
}

TTTOOLINFOW TrackingTool(HWND Root) {
  TTTOOLINFOW Tool{};
  Tool.cbSize = sizeof Tool;
  Tool.uFlags = TTF_TRACK | TTF_ABSOLUTE | TTF_TRANSPARENT;
  Tool.hwnd = Root;
  Tool.uId = 1;
  return Tool;
}

HWND TooltipOf(HWND Root) {
  std::map<HWND, HWND>& Tooltips = ::Tooltips();
  if (const auto Known = Tooltips.find(Root); Known != Tooltips.end() && IsWindow(Known->second))
    return Known->second;
  const HWND Tooltip = CreateWindowExW(
      WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, TOOLTIPS_CLASSW, nullptr,
      WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
      CW_USEDEFAULT, Root, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowSubclass(Tooltip, TooltipProc, 1, 0);
  TTTOOLINFOW Tool = TrackingTool(Root);
  Tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(Tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
  Tooltips[Root] = Tooltip;
  ApplySchemeToHints();
  return Tooltip;
}

// The hint of the nearest control, from Control up, that has one and shows it.
std::string HintOf(const TControl* Control) {
  if (!Application || !Application->ShowHint())
    return {};
  for (; Control; Control = Control->Parent())
    if (Control->ShowHint() && !Control->Hint().empty())
      return Control->Hint();
  return {};
}

POINT CursorNow() {
  POINT At{};
  GetCursorPos(&At);
  return At;
}

THintPoint PointOf(POINT At) {
  return {int(At.x), int(At.y)};
}

// The tracking tooltip of the control under the pointer, shown and hidden as THintTiming says,
// with the one thread timer that wakes the timing.
class TWinHints : private THintBox {
public:
  // The pointer is over Window now: entering it when it is another control than before.
  void Moved(HWND Window, POINT At) {
    if (Window != FControl) {
      FControl = Window;
      TRACKMOUSEEVENT Leave{sizeof Leave, TME_LEAVE, Window, 0};
      TrackMouseEvent(&Leave);
      FHints.Enter(!HintTextOf(Window).empty(), PointOf(At));
    } else {
      FHints.Move(PointOf(At));
    }
  }

  // Leaving a control for another of ours brings that one's move; leaving for anything else ends
  // the hints of this window.
  void Left(HWND Window) {
    if (Window != FControl)
      return;
    const POINT At = CursorNow();
    const HWND Under = WindowFromPoint(At);
    if (Under && Under != Window && PeerOf(Under) &&
        SendMessageW(Under, WM_NCHITTEST, 0, MAKELPARAM(At.x, At.y)) == HTCLIENT)
      return;
    FControl = nullptr;
    FHints.LeaveWindow(PointOf(At));
  }

  void Cancel() { FHints.Cancel(PointOf(CursorNow())); }

  void MenuOpens() {
    Cancel();
    ++FMenusOpen;
  }
  void MenuCloses() { --FMenusOpen; }

private:
  // Only in the active window, never while a menu is open, only for a control with a hint.
  bool ShowHint() override {
    const HWND Root = FControl ? GetAncestor(FControl, GA_ROOT) : nullptr;
    const std::wstring Text = FControl ? HintTextOf(FControl) : std::wstring();
    if (!Root || FMenusOpen > 0 || GetActiveWindow() != Root || Text.empty())
      return false;
    const HWND Tooltip = TooltipOf(Root);
    if (FShowing && FShowing != Tooltip)
      HideHint();
    TTTOOLINFOW Tool = TrackingTool(Root);
    Tool.lpszText = const_cast<wchar_t*>(Text.c_str());
    SendMessageW(Tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&Tool));
    POINT At = CursorNow();
    At.y += ToDevice(BelowPointer, GetDpiForWindow(Root));
    SendMessageW(Tooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(At.x, At.y));
    SendMessageW(Tooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&Tool));
    SetWindowPos(Tooltip, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    FShowing = Tooltip;
    FShowingRoot = Root;
    return true;
  }

  void HideHint() override {
    if (FShowing && IsWindow(FShowing)) {
      TTTOOLINFOW Tool = TrackingTool(FShowingRoot);
      SendMessageW(FShowing, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&Tool));
    }
    FShowing = nullptr;
    FShowingRoot = nullptr;
  }

  TClockedHints FHints{*this};
  HWND FControl = nullptr; // the window of ours under the pointer, whose leaving is tracked
  HWND FShowing = nullptr; // the tooltip that shows now
  HWND FShowingRoot = nullptr;
  int FMenusOpen = 0;
};

TWinHints& Hints() {
  static TWinHints Current;
  return Current;
}

} // namespace

std::wstring HintTextOf(HWND Window) {
  const TWin32ControlPeer* Peer = PeerOf(Window);
  return Peer && Peer->Attached() ? Widen(HintOf(&Peer->Control())) : std::wstring();
}

void WatchPointerForHints(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
  case WM_MOUSEMOVE: {
    POINT At{GET_X_LPARAM(LParam), GET_Y_LPARAM(LParam)};
    ClientToScreen(Window, &At);
    Hints().Moved(Window, At);
    break;
  }
  case WM_MOUSELEAVE:
    Hints().Left(Window);
    break;
  case WM_LBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDBLCLK:
  case WM_MBUTTONDBLCLK:
  case WM_NCLBUTTONDOWN:
  case WM_NCRBUTTONDOWN:
  case WM_CONTEXTMENU:
    CancelHint();
    break;
  case WM_ACTIVATE:
    if (LOWORD(WParam) == WA_INACTIVE)
      CancelHint();
    break;
  default:
    break;
  }
}

void CancelHint() {
  Hints().Cancel();
}

THintsAway::THintsAway() {
  Hints().MenuOpens();
}

THintsAway::~THintsAway() {
  Hints().MenuCloses();
}

// A themed tooltip draws in the theme's colours: it is drawn unthemed, in the scheme's.
void ApplySchemeToHints() {
  for (const auto& [Root, Tooltip] : Tooltips()) {
    SetWindowTheme(Tooltip, L"", L"");
    SendMessageW(Tooltip, TTM_SETTIPBKCOLOR, ToColorRef(SchemeColor(TSchemePart::HintPaper)), 0);
    SendMessageW(Tooltip, TTM_SETTIPTEXTCOLOR, ToColorRef(SchemeColor(TSchemePart::HintText)), 0);
  }
}
