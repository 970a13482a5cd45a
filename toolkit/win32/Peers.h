#pragma once
// The Win32 half of the toolkit's controls. Each toolkit class owns one peer; nothing outside
// toolkit/win32/ sees these types. Bounds are kept in the 96-dpi layout units of the form
// descriptions and put on screen scaled to the density of the monitor the window is on; a form's
// left and top are desktop pixels, as the system gives them.
#include "toolkit/Anchors.h"
#include "toolkit/Bounds.h"
#include "toolkit/Graphics.h"
#include "toolkit/ShortCut.h"
#include "toolkit/backend/ControlPeer.h"
#include "toolkit/win32/TestDriver.h"
#include "toolkit/win32/Text.h"
#include "toolkit/win32/Win32Api.h"

#include <memory>
#include <optional>
#include <string>

class TControl;
class TWinControl;

// The colour as the program's colour scheme shows it now (toolkit/Graphics.h).
COLORREF ToColorRef(TColor Color);
// A frame's edge one pixel wide, light above and to the left when raised, in the scheme's colours.
void DrawFrameEdge(HDC Device, const RECT& At, bool Raised);
// A sunken client edge (WS_EX_CLIENTEDGE) in the scheme's colours, drawn over the system's: the
// ring of the window's frame inside Screen, its window rectangle, on the window's whole DC, as
// wide as the system's edge at the window's density.
void PaintClientEdge(HDC WindowDevice, const RECT& Screen, UINT Dpi);
// The system's check mark (a menu's) filling At, in the device's text colour on its background
// colour.
void DrawCheckGlyph(HDC Device, const RECT& At);
// The controls that hold colours of their own take the scheme's (toolkit/win32/Hints.cpp,
// ComCtrls.cpp).
void ApplySchemeToHints();
void ApplySchemeToListViews();
// The title bar of a form's window in the scheme's colours where the system offers it
// (toolkit/win32/Forms.cpp).
void ApplySchemeToTitleBar(HWND Window);
// The font at a density, made once and kept for the rest of the run (a program has a handful).
HFONT FontHandle(const TFont& Font, UINT Dpi);
// A solid brush of the colour, made once and kept.
HBRUSH SolidBrush(TColor Color);

inline int ToDevice(int Units, UINT Dpi) {
  return MulDiv(Units, int(Dpi), 96);
}
inline int ToUnits(int Device, UINT Dpi) {
  return MulDiv(Device, 96, int(Dpi));
}

// Bounds in layout units.
using TUnitRect = TBounds;

// Registers the window class once and returns its name. Proc is PeerWindowProc for every class
// of this backend.
const wchar_t* WindowClass(const wchar_t* Name, UINT Style = 0, HBRUSH Background = nullptr);

// The window procedure of this backend's own classes: the peer handed over in CreateWindowExW's
// last argument gets every message through TWin32ControlPeer::WindowProc, inside the application's
// dispatch, so nothing a handler raises escapes into the system.
LRESULT CALLBACK PeerWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);

// Holds the control's window, or none for a control its parent draws (the bevel). The window is
// destroyed with the peer.
class TWin32ControlPeer : public virtual TControlPeer {
public:
  TWin32ControlPeer() = default;
  ~TWin32ControlPeer() override;
  TWin32ControlPeer(const TWin32ControlPeer&) = delete;
  TWin32ControlPeer& operator=(const TWin32ControlPeer&) = delete;

  HWND Window() const { return FWindow; }
  TControl& Control() const { return *FControl; }
  bool Attached() const { return FControl != nullptr; }
  // The control the peer belongs to, its font applied.
  void Attach(TControl& Control) override;
  // The window id follows the name; two controls of one window may not share one.
  void SetName(const std::string& Name) override;

  // Makes the peer's window as a child of Parent (nullptr: a top-level window). A standard
  // control's class is subclassed; this backend's classes use PeerWindowProc.
  void Create(const wchar_t* Class, DWORD Style, DWORD ExStyle, HWND Parent,
              const wchar_t* Text = L"");

  virtual LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam);
  LRESULT DefaultProc(UINT Message, WPARAM WParam, LPARAM LParam);

  // What a parent passes on from a child's notifications (WM_COMMAND, WM_NOTIFY, WM_DRAWITEM,
  // WM_CTLCOLOR...): true when the child handled it, with Result.
  virtual bool Reflected(UINT, WPARAM, LPARAM, LRESULT&) { return false; }

  // Layout units, relative to the parent's client area.
  TUnitRect Bounds() const override { return FBounds; }
  void SetBounds(const TUnitRect& Bounds) override;
  void SetText(const std::string& Text) override;
  // The control's font, and its children's that keep their parent's.
  void SetFont(const TFont& Font) override;
  // The hint is read each time it shows (toolkit/win32/Hints.cpp).
  void SetHint(const std::string&) override {}
  // Tab follows the windows' order among their siblings.
  void FollowInTabOrder(TControlPeer* Previous) override;
  // Applies Control().Font() at the window's density.
  virtual void ApplyFont();
  // The colour a child shows behind itself: a container's own, else its parent's.
  virtual TColor Background() const;
  // A windowless control draws itself into its parent's painting; At is its place there.
  virtual void Paint(HDC, const RECT& /*At*/) {}
  // A container draws its own parts (an edge) before its windowless children.
  virtual void PaintOwn(HDC) {}

  // The client area in layout units, where children are placed and anchored.
  virtual SIZE ClientUnits() const;
  // The density of the monitor the control's window is on.
  virtual UINT Dpi() const;
  // The bounds in device pixels of the parent's client area.
  RECT DeviceRect() const;
  // The window's new density: bounds and font again, the children's too.
  virtual void ApplyDpi();

  bool Shown() const override { return FShown; }
  void SetShown(bool Value) override;
  void SetEnabled(bool Value) override;

  void SetAnchors(TAnchors Anchors) override;
  void TakeAnchorDistances() override;
  // The parent was resized to Width by Height layout units.
  void FollowParent(int Width, int Height);

protected:
  void ApplyDeviceBounds();
  void SetFontMessage(HFONT Font);

private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);

  HWND FWindow = nullptr;
  TControl* FControl = nullptr;
  // A system control's own window procedure, which ours passes its messages on to.
  WNDPROC FSystemProc = nullptr;
  bool FShown = true;
  TUnitRect FBounds;
  unsigned FAnchors = 0;
  TAnchorDistances FKept;
};

// The peer of one of this backend's windows, nullptr for any other.
TWin32ControlPeer* PeerOf(HWND Window);
// A control's peer; its window is WindowOf (toolkit/win32/TestDriver.h).
TWin32ControlPeer& Win32Peer(const TControl& Control);
// The window a child control of Parent goes into.
HWND ParentWindow(const TControl* Parent);

// What a container (form, panel) does for its children: their colours, their notifications
// passed to them, the drawing of the windowless ones, the anchors when it is resized. True when
// the message was one of these.
bool HandleContainerMessage(TWin32ControlPeer& Container, UINT Message, WPARAM WParam,
                            LPARAM LParam, LRESULT& Result);

// The application's message steps, shared by the main loop and the modal loops: fetches and
// handles one message; false when it was WM_QUIT (which is posted again for the loops beneath).
bool HandleOneMessage();
// The hidden window of the application: timers, clipboard ownership, the desktop's broadcasts.
HWND ApplicationWindow();
// A precise timer's tick, posted to the application window with the timer's id as lParam.
inline constexpr UINT WM_VARNETTO_PRECISE_TICK = WM_APP + 1;
// A form applies its stay-on-top state once its showing is done.
inline constexpr UINT WM_VARNETTO_APPLY_TOPMOST = WM_APP + 2;
// For tests: while set, a precise timer is what it is where the system has no fine timer.
void SetFineTimerMissing(bool Missing);
// The tick of the timer with the id, if it still runs (toolkit/win32/ExtCtrls.cpp).
void DeliverTimerTick(UINT_PTR Id);
// The fine timers stopped since the loop last waited, and not started again, are cancelled in the
// system; the message loops call it before they wait.
void CancelStoppedTimers();
// A key that chooses a menu item while its form is active: chosen, and true
// (toolkit/win32/Menus.cpp).
bool HandleShortCut(const MSG& Message);

// The system's virtual key for each key of the grammar (toolkit/ShortCut.h); 0 for none.
UINT VirtualKeyOf(TKey Key);
// The key of a WM_KEYDOWN or WM_SYSKEYDOWN, with the modifiers held now; none for a key the grammar
// does not name.
std::optional<TShortCut> ShortCutOfKeyDown(WPARAM VirtualKey, LPARAM Flags);

// While one lives under night colours, the next system message box the thread opens is drawn in
// the scheme's colours, its icon, text and buttons as the system made them; Esc and its close
// button end a box without a Cancel button too (toolkit/win32/Dialogs.cpp). Under the normal
// scheme it does nothing.
class TNightMessageBox {
public:
  TNightMessageBox();
  ~TNightMessageBox();
  TNightMessageBox(const TNightMessageBox&) = delete;
  TNightMessageBox& operator=(const TNightMessageBox&) = delete;
};

// The program's icon MAINICON at the desktop's large or small icon size: the resource linked into
// the program file, else the one the program registered (toolkit/Resources.h); none without.
HICON ProgramIcon(bool Small, UINT Dpi);

// For tests: the size the night menu gives an entry with Caption ("&" before its access key) on a
// monitor of density Dpi (toolkit/win32/Menus.cpp).
SIZE NightMenuEntrySize(const std::wstring& Caption, UINT Dpi);

// The hints, timed by the toolkit (toolkit/win32/Hints.cpp). Every message a control's window gets
// passes here first: the pointer's moves and its leaving, presses and deactivation.
void WatchPointerForHints(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam);
// Takes away a hint that shows or waits (at a key press).
void CancelHint();
// The hint a window shows: its control's, else the nearest parent's that has one and shows it.
std::wstring HintTextOf(HWND Window);
// While one lives (a menu is open) no hint shows; making one takes away a hint that shows or waits.
class THintsAway {
public:
  THintsAway();
  ~THintsAway();
  THintsAway(const THintsAway&) = delete;
  THintsAway& operator=(const THintsAway&) = delete;
};
