// The popup menu's Win32 half: a menu made from the entries at each opening, drawn by the
// program under night colours, and the shortcut keys, looked for in the message loop.
#include "toolkit/Forms.h"
#include "toolkit/backend/MenuPeer.h"
#include "toolkit/win32/Peers.h"

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// The keypad's Enter is VK_RETURN with the extended-key flag; Enter on the main block is VK_RETURN
// without it.
UINT VirtualKeyOf(TKey Key) {
  const auto From = [Key](TKey First, UINT VkFirst) { return VkFirst + UINT(Key) - UINT(First); };
  if (Key >= TKey::A && Key <= TKey::Z)
    return From(TKey::A, 'A');
  if (Key >= TKey::D0 && Key <= TKey::D9)
    return From(TKey::D0, '0');
  if (Key >= TKey::F1 && Key <= TKey::F24)
    return From(TKey::F1, VK_F1);
  if (Key >= TKey::Num0 && Key <= TKey::Num9)
    return From(TKey::Num0, VK_NUMPAD0);
  static const std::pair<TKey, UINT> Named[] = {
      {TKey::Escape, VK_ESCAPE},
      {TKey::Tab, VK_TAB},
      {TKey::Backspace, VK_BACK},
      {TKey::Enter, VK_RETURN},
      {TKey::Space, VK_SPACE},
      {TKey::Insert, VK_INSERT},
      {TKey::Delete, VK_DELETE},
      {TKey::Home, VK_HOME},
      {TKey::End, VK_END},
      {TKey::PageUp, VK_PRIOR},
      {TKey::PageDown, VK_NEXT},
      {TKey::Left, VK_LEFT},
      {TKey::Up, VK_UP},
      {TKey::Right, VK_RIGHT},
      {TKey::Down, VK_DOWN},
      {TKey::Pause, VK_PAUSE},
      {TKey::ScrollLock, VK_SCROLL},
      {TKey::NumDivide, VK_DIVIDE},
      {TKey::NumMultiply, VK_MULTIPLY},
      {TKey::NumSubtract, VK_SUBTRACT},
      {TKey::NumAdd, VK_ADD},
      {TKey::NumDecimal, VK_DECIMAL},
      {TKey::NumEnter, VK_RETURN},
  };
  for (const auto& [Known, System] : Named)
    if (Known == Key)
      return System;
  return 0;
}

std::optional<TShortCut> ShortCutOfKeyDown(WPARAM VirtualKey, LPARAM Flags) {
  const bool Extended = (Flags & (1 << 24)) != 0;
  for (auto Key = int(FirstKey); Key <= int(LastKey); ++Key)
    if (VirtualKeyOf(TKey(Key)) == VirtualKey &&
        (VirtualKey != VK_RETURN || Extended == (TKey(Key) == TKey::NumEnter)))
      return TShortCut{.Key = TKey(Key),
                       .Ctrl = GetKeyState(VK_CONTROL) < 0,
                       .Alt = GetKeyState(VK_MENU) < 0,
                       .Shift = GetKeyState(VK_SHIFT) < 0};
  return std::nullopt;
}

namespace {

struct TListenedKey {
  const void* Owner; // the menu's peer, which takes its keys away when it goes
  HWND Window;
  TShortCut Key;
  std::function<void()> Chosen;
};

std::vector<TListenedKey>& ListenedKeys() {
  static std::vector<TListenedKey> Keys;
  return Keys;
}

bool Matches(const TShortCut& Key, const MSG& Message) {
  if (VirtualKeyOf(Key.Key) != Message.wParam || Key.Ctrl != (GetKeyState(VK_CONTROL) < 0) ||
      Key.Shift != (GetKeyState(VK_SHIFT) < 0) || Key.Alt != (GetKeyState(VK_MENU) < 0))
    return false;
  if (Message.wParam != VK_RETURN)
    return true;
  const bool Extended = (Message.lParam & (LPARAM(1) << 24)) != 0;
  return Extended == (Key.Key == TKey::NumEnter);
}

// Under night colours the menu's entries are drawn by the program (the system's menu takes the
// desktop's colours): each entry is owner-drawn, in the system menu's own layout and sizes, so
// the menu looks and behaves as by day, in deep red on black.
struct TDrawnEntry {
  TDrawnEntry() = default;
  explicit TDrawnEntry(const TMenuEntry& Entry)
      : Caption(Widen(Entry.Caption)), ShortCut(Widen(Entry.ShortCut)), Key(Entry.AccessKey),
        Separator(Entry.Separator), Enabled(Entry.Enabled) {}

  std::wstring Caption;  // with "&" before its access key
  std::wstring ShortCut; // shown in the column after the captions; empty: none
  char32_t Key = 0;      // the access key, upper case; 0: none
  bool Separator = false;
  bool Enabled = true;
};

// The system menu's layout of an entry: the check mark's column, a space of 4 pixels and one
// average character, the caption; the shortcuts in a column of their own after the longest
// caption, one more character on; room for a submenu's arrow on the right. Captions and
// shortcuts are measured as the system measures them (DrawText, the "&" taken out); every item
// has the column's full width. Font and sizes are those of the menu's monitor, Dpi.
class TMenuLayout {
public:
  TMenuLayout(const std::vector<TDrawnEntry>& Entries, UINT Dpi) {
    NONCLIENTMETRICSW Metrics{};
    Metrics.cbSize = sizeof Metrics;
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof Metrics, &Metrics, 0, Dpi);
    FFont = CreateFontIndirectW(&Metrics.lfMenuFont);
    FCheckWidth = GetSystemMetricsForDpi(SM_CXMENUCHECK, Dpi);
    FCheckHeight = GetSystemMetricsForDpi(SM_CYMENUCHECK, Dpi);
    FSeparatorHeight = GetSystemMetricsForDpi(SM_CYMENUSIZE, Dpi) / 2;
    constexpr WORD MenuArrow = 32739; // OBM_MNARROW, at the system's density
    if (const HBITMAP Arrow = LoadBitmapW(nullptr, MAKEINTRESOURCEW(MenuArrow))) {
      BITMAP Size{};
      GetObjectW(Arrow, sizeof Size, &Size);
      FArrowWidth = MulDiv(Size.bmWidth, int(Dpi), int(GetDpiForSystem()));
      DeleteObject(Arrow);
    }
    const HDC Screen = GetDC(nullptr);
    const HGDIOBJ Before = SelectObject(Screen, FFont);
    TEXTMETRICW Text{};
    GetTextMetricsW(Screen, &Text);
    const wchar_t Alphabet[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    SIZE Letters{};
    GetTextExtentPoint32W(Screen, Alphabet, 52, &Letters);
    FCharWidth = (Letters.cx / 26 + 1) / 2; // the average character, as dialog units count it
    FItemHeight = Text.tmHeight + 4;
    const int Lead = FCheckWidth + 4 + FCharWidth;
    int TabWidth = 0;
    FWidth = FArrowWidth + FCharWidth;
    for (const TDrawnEntry& Entry : Entries) {
      if (Entry.Separator)
        continue;
      const SIZE Caption = Measure(Screen, Entry.Caption);
      FItemHeight = std::max(FItemHeight, int(Caption.cy) + 2);
      int After = FArrowWidth + 2;
      if (!Entry.ShortCut.empty()) {
        const SIZE Key = Measure(Screen, Entry.ShortCut);
        FItemHeight = std::max(FItemHeight, int(Key.cy) + 2);
        After += FCharWidth + Key.cx;
      }
      FTab = std::max(FTab, Lead + int(Caption.cx));
      TabWidth = std::max(TabWidth, After);
      FWidth = std::max(FWidth, Lead + int(Caption.cx) + After);
    }
    FWidth = std::max(FWidth, FTab + TabWidth);
    SelectObject(Screen, Before);
    ReleaseDC(nullptr, Screen);
  }
  ~TMenuLayout() { DeleteObject(FFont); }
  TMenuLayout(const TMenuLayout&) = delete;
  TMenuLayout& operator=(const TMenuLayout&) = delete;

  // What WM_MEASUREITEM answers: the system adds two average characters to an owner-drawn
  // entry's width.
  void MeasureItem(const TDrawnEntry& Entry, MEASUREITEMSTRUCT& Item) const {
    Item.itemWidth = UINT(std::max(0, FWidth - 2 * FCharWidth));
    Item.itemHeight = UINT(Entry.Separator ? FSeparatorHeight : FItemHeight);
  }

  void DrawItem(const TDrawnEntry& Entry, const DRAWITEMSTRUCT& Item) const {
    const HDC Device = Item.hDC;
    const RECT& At = Item.rcItem;
    const bool Selected = (Item.itemState & ODS_SELECTED) && !Entry.Separator;
    const TColor Paper = SchemeColor(Selected ? TSchemePart::Selection : TSchemePart::Face);
    const TColor Ink = SchemeColor(!Entry.Enabled ? TSchemePart::DisabledText
                                   : Selected     ? TSchemePart::SelectionText
                                                  : TSchemePart::ButtonText);
    FillRect(Device, &At, SolidBrush(Paper));
    if (Entry.Separator) { // an etched line across the middle
      const int Middle = (At.top + At.bottom) / 2;
      const RECT Shadow{At.left + 1, Middle, At.right - 1, Middle + 1};
      const RECT Light{At.left + 1, Middle + 1, At.right - 1, Middle + 2};
      FillRect(Device, &Shadow, SolidBrush(SchemeColor(TSchemePart::EdgeShadow)));
      FillRect(Device, &Light, SolidBrush(SchemeColor(TSchemePart::EdgeLight)));
      return;
    }
    const HGDIOBJ Before = SelectObject(Device, FFont);
    const COLORREF OldInk = SetTextColor(Device, ToColorRef(Ink));
    const COLORREF OldPaper = SetBkColor(Device, ToColorRef(Paper));
    const int OldMode = SetBkMode(Device, TRANSPARENT);
    if (Item.itemState & ODS_CHECKED) {
      const int Top = (At.top + At.bottom - FCheckHeight) / 2;
      DrawCheckGlyph(Device, {At.left, Top, At.left + FCheckWidth, Top + FCheckHeight});
    }
    // The system hides the underlines of a menu opened with the mouse where the desktop says so.
    const UINT Format =
        DT_LEFT | DT_VCENTER | DT_SINGLELINE | ((Item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0);
    RECT Text{At.left + 4 + FCheckWidth, At.top, At.right - FArrowWidth, At.bottom};
    DrawTextW(Device, Entry.Caption.c_str(), int(Entry.Caption.size()), &Text, Format);
    if (!Entry.ShortCut.empty()) {
      Text.left = At.left + FTab;
      DrawTextW(Device, Entry.ShortCut.c_str(), int(Entry.ShortCut.size()), &Text, Format);
    }
    SetBkMode(Device, OldMode);
    SetBkColor(Device, OldPaper);
    SetTextColor(Device, OldInk);
    SelectObject(Device, Before);
  }

private:
  static SIZE Measure(HDC Device, const std::wstring& Text) {
    RECT Box{0, 0, 0, 0};
    const int Height =
        DrawTextW(Device, Text.c_str(), int(Text.size()), &Box, DT_SINGLELINE | DT_CALCRECT);
    return SIZE{Box.right - Box.left, Height};
  }

  HFONT FFont = nullptr;
  int FCheckWidth = 0;
  int FCheckHeight = 0;
  int FArrowWidth = 0;
  int FCharWidth = 0;
  int FItemHeight = 0;
  int FSeparatorHeight = 0;
  int FWidth = 0; // the column, check mark to shortcut
  int FTab = 0;   // where the shortcuts start
};

// The margin of the menu's window around its entries, which the system draws as a raised edge
// in the desktop's colours: black, with a one-pixel edge in the scheme's.
void PaintMenuMargin(HWND MenuWindow, HDC Device) {
  const auto Menu = reinterpret_cast<HMENU>(SendMessageW(MenuWindow, MN_GETHMENU, 0, 0));
  const int Count = Menu ? GetMenuItemCount(Menu) : 0;
  if (Count <= 0)
    return;
  RECT Client, First, Last;
  GetClientRect(MenuWindow, &Client);
  if (!GetMenuItemRect(nullptr, Menu, 0, &First) ||
      !GetMenuItemRect(nullptr, Menu, Count - 1, &Last))
    return;
  POINT Corners[] = {{First.left, First.top}, {Last.right, Last.bottom}};
  MapWindowPoints(nullptr, MenuWindow, Corners, 2);
  const HRGN Margin = CreateRectRgnIndirect(&Client);
  const HRGN Items = CreateRectRgn(Corners[0].x, Corners[0].y, Corners[1].x, Corners[1].y);
  CombineRgn(Margin, Margin, Items, RGN_DIFF);
  FillRgn(Device, Margin, SolidBrush(SchemeColor(TSchemePart::Face)));
  DeleteObject(Items);
  DeleteObject(Margin);
  if (Corners[0].x > Client.left && Corners[0].y > Client.top)
    DrawFrameEdge(Device, Client, true);
}

// The menu's border, which the system (a theme) draws in the desktop's colours: a raised edge
// on the scheme's face, on a DC of the whole window.
void PaintMenuBorder(HWND MenuWindow, HDC WindowDevice) {
  RECT Outer, Client;
  GetWindowRect(MenuWindow, &Outer);
  GetClientRect(MenuWindow, &Client);
  MapWindowPoints(MenuWindow, nullptr, reinterpret_cast<POINT*>(&Client), 2);
  OffsetRect(&Client, -Outer.left, -Outer.top);
  OffsetRect(&Outer, -Outer.left, -Outer.top);
  if (EqualRect(&Outer, &Client))
    return;
  const int Saved = SaveDC(WindowDevice);
  ExcludeClipRect(WindowDevice, Client.left, Client.top, Client.right, Client.bottom);
  FillRect(WindowDevice, &Outer, SolidBrush(SchemeColor(TSchemePart::Face)));
  DrawFrameEdge(WindowDevice, Outer, true);
  RestoreDC(WindowDevice, Saved);
}

// The menu's window draws into a picture first, its margin put right there, and the picture is
// shown whole: no frame of the desktop's colours reaches the screen.
LRESULT CALLBACK NightMenuWindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam,
                                     UINT_PTR Id, DWORD_PTR) {
  if (Message == WM_PAINT) {
    PAINTSTRUCT Paint;
    const HDC Device = BeginPaint(Window, &Paint);
    RECT Client;
    GetClientRect(Window, &Client);
    const HDC Picture = CreateCompatibleDC(Device);
    const HBITMAP Pixels = CreateCompatibleBitmap(Device, Client.right, Client.bottom);
    const HGDIOBJ Before = SelectObject(Picture, Pixels);
    DefSubclassProc(Window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Picture), PRF_CLIENT);
    PaintMenuMargin(Window, Picture);
    BitBlt(Device, 0, 0, Client.right, Client.bottom, Picture, 0, 0, SRCCOPY);
    SelectObject(Picture, Before);
    DeleteObject(Pixels);
    DeleteDC(Picture);
    EndPaint(Window, &Paint);
    return 0;
  }
  const LRESULT Result = DefSubclassProc(Window, Message, WParam, LParam);
  if (Message == WM_PRINTCLIENT) {
    PaintMenuMargin(Window, reinterpret_cast<HDC>(WParam));
  } else if (Message == WM_NCPAINT) {
    const HDC Device = GetWindowDC(Window);
    PaintMenuBorder(Window, Device);
    ReleaseDC(Window, Device);
  } else if (Message == WM_PRINT && (LParam & PRF_NONCLIENT)) { // the opening animation's frames
    PaintMenuBorder(Window, reinterpret_cast<HDC>(WParam));
  } else if (Message == WM_NCDESTROY)
    RemoveWindowSubclass(Window, NightMenuWindowProc, Id);
  return Result;
}

// The menu's window is made once the menu opens; it is caught as it is made.
LRESULT CALLBACK NightMenuCreation(int Code, WPARAM WParam, LPARAM LParam) {
  if (Code == HCBT_CREATEWND) {
    const auto Window = reinterpret_cast<HWND>(WParam);
    wchar_t Class[16] = L"";
    GetClassNameW(Window, Class, 16);
    if (std::wstring_view(Class) == L"#32768")
      SetWindowSubclass(Window, NightMenuWindowProc, 1, 0);
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// The density of the monitor a window is on: its form's, which follows WM_DPICHANGED.
UINT DpiOf(HWND Window) {
  if (const TWin32ControlPeer* Peer = PeerOf(Window))
    return Peer->Dpi();
  return std::max(UINT{96}, GetDpiForWindow(Window));
}

// While the menu is open under night colours: the owner window measures and draws its entries
// and answers their access keys (the system leaves an owner-drawn entry's key to its owner),
// and the menu's window is drawn in the scheme's colours.
class TNightMenu {
public:
  TNightMenu(HMENU Menu, const std::vector<TDrawnEntry>& Entries, HWND Owner)
      : FMenu(Menu), FEntries(Entries), FLayout(Entries, DpiOf(Owner)), FOwner(Owner) {
    MENUINFO Info{};
    Info.cbSize = sizeof Info;
    Info.fMask = MIM_BACKGROUND;
    Info.hbrBack = SolidBrush(SchemeColor(TSchemePart::Face));
    SetMenuInfo(Menu, &Info);
    SetWindowSubclass(Owner, OwnerProc, reinterpret_cast<UINT_PTR>(this),
                      reinterpret_cast<DWORD_PTR>(this));
    FHook = SetWindowsHookExW(WH_CBT, NightMenuCreation, nullptr, GetCurrentThreadId());
  }
  ~TNightMenu() {
    if (FHook)
      UnhookWindowsHookEx(FHook);
    RemoveWindowSubclass(FOwner, OwnerProc, reinterpret_cast<UINT_PTR>(this));
  }
  TNightMenu(const TNightMenu&) = delete;
  TNightMenu& operator=(const TNightMenu&) = delete;

private:
  static LRESULT CALLBACK OwnerProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam,
                                    UINT_PTR, DWORD_PTR Data) {
    const auto& Self = *reinterpret_cast<const TNightMenu*>(Data);
    LRESULT Result = 0;
    if (Self.Handle(Message, WParam, LParam, Result))
      return Result;
    return DefSubclassProc(Window, Message, WParam, LParam);
  }

  bool Handle(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) const {
    if (Message == WM_MENUCHAR && reinterpret_cast<HMENU>(LParam) == FMenu) {
      Result = MenuChar(wchar_t(LOWORD(WParam)));
      return true;
    }
    if (Message == WM_MEASUREITEM) {
      auto& Item = *reinterpret_cast<MEASUREITEMSTRUCT*>(LParam);
      if (Item.CtlType != ODT_MENU || !Ours(Item.itemData))
        return false;
      FLayout.MeasureItem(*reinterpret_cast<const TDrawnEntry*>(Item.itemData), Item);
      Result = TRUE;
      return true;
    }
    if (Message == WM_DRAWITEM) {
      const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
      if (Item.CtlType != ODT_MENU || reinterpret_cast<HMENU>(Item.hwndItem) != FMenu ||
          !Ours(Item.itemData))
        return false;
      FLayout.DrawItem(*reinterpret_cast<const TDrawnEntry*>(Item.itemData), Item);
      Result = TRUE;
      return true;
    }
    return false;
  }

  // WM_MENUCHAR's answer for a typed character: the entry with that access key is chosen; any
  // other character is ignored, as by day.
  LRESULT MenuChar(wchar_t Typed) const {
    const auto Key = char32_t(reinterpret_cast<UINT_PTR>(
        CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(Typed)))));
    for (std::size_t Index = 0; Index < FEntries.size(); ++Index)
      if (!FEntries[Index].Separator && FEntries[Index].Enabled && FEntries[Index].Key == Key)
        return MAKELRESULT(Index, MNC_EXECUTE);
    return MAKELRESULT(0, MNC_IGNORE);
  }

  bool Ours(ULONG_PTR Data) const {
    return !FEntries.empty() && Data >= reinterpret_cast<ULONG_PTR>(FEntries.data()) &&
           Data < reinterpret_cast<ULONG_PTR>(FEntries.data() + FEntries.size());
  }

  HMENU FMenu;
  const std::vector<TDrawnEntry>& FEntries;
  TMenuLayout FLayout;
  HWND FOwner;
  HHOOK FHook = nullptr;
};

} // namespace

bool HandleShortCut(const MSG& Message) {
  if ((Message.message != WM_KEYDOWN && Message.message != WM_SYSKEYDOWN) || !Message.hwnd)
    return false;
  const HWND Root = GetAncestor(Message.hwnd, GA_ROOT);
  for (const TListenedKey& Key : ListenedKeys())
    if (Key.Window == Root && Matches(Key.Key, Message)) {
      const std::function<void()> Chosen = Key.Chosen; // the command may change the keys
      Chosen();
      return true;
    }
  return false;
}

namespace {

// The menu is made from the entries each time it opens.
class TWinPopupMenuPeer : public TPopupMenuPeer {
public:
  ~TWinPopupMenuPeer() override {
    std::erase_if(ListenedKeys(), [this](const TListenedKey& Key) { return Key.Owner == this; });
  }

  // The system's menu loop ends before the command runs, so a command that opens a dialog does
  // not run inside the menu. The window that owns the menu is made the foreground window first,
  // or a click outside would not close it; the message posted afterwards lets it close at once.
  std::optional<std::size_t> Track(const std::vector<TMenuEntry>& Entries, int X, int Y) override {
    const HMENU Menu = CreatePopupMenu();
    const bool Night = ColorScheme() == TColorScheme::Night;
    std::vector<TDrawnEntry> Drawn;
    if (Night)
      Drawn = std::vector<TDrawnEntry>(Entries.begin(), Entries.end());
    for (std::size_t Index = 0; Index < Entries.size(); ++Index) {
      const TMenuEntry& Entry = Entries[Index];
      const UINT State =
          (Entry.Checked ? MF_CHECKED : MF_UNCHECKED) | (Entry.Enabled ? MF_ENABLED : MF_GRAYED);
      if (Night) {
        AppendMenuW(Menu, MF_OWNERDRAW | (Entry.Separator ? MF_SEPARATOR : State),
                    Entry.Separator ? 0 : Index + 1, reinterpret_cast<LPCWSTR>(&Drawn[Index]));
        continue;
      }
      if (Entry.Separator) {
        AppendMenuW(Menu, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      std::wstring Text = Widen(Entry.Caption);
      if (!Entry.ShortCut.empty())
        Text += L'\t' + Widen(Entry.ShortCut);
      AppendMenuW(Menu, MF_STRING | State, Index + 1, Text.c_str());
    }
    HWND Owner = GetActiveWindow();
    if (!Owner)
      Owner = ApplicationWindow();
    SetForegroundWindow(Owner);
    UINT Chosen = 0;
    {
      const THintsAway NoHintOverTheMenu;
      std::unique_ptr<TNightMenu> Colours;
      if (Night)
        Colours = std::make_unique<TNightMenu>(Menu, Drawn, Owner);
      Chosen = UINT(TrackPopupMenuEx(
          Menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, X, Y,
          Owner, nullptr));
    }
    PostMessageW(Owner, WM_NULL, 0, 0);
    DestroyMenu(Menu);
    if (Chosen < 1 || Chosen > Entries.size() || !Entries[Chosen - 1].Enabled)
      return std::nullopt;
    return Chosen - 1;
  }

  void Listen(TForm& Window, const TShortCut& Key, std::function<void()> Chosen) override {
    ListenedKeys().push_back({this, Win32Peer(Window).Window(), Key, std::move(Chosen)});
  }
};

} // namespace

std::unique_ptr<TPopupMenuPeer> NewPopupMenuPeer() {
  return std::make_unique<TWinPopupMenuPeer>();
}

SIZE NightMenuEntrySize(const std::wstring& Caption, UINT Dpi) {
  TDrawnEntry Entry;
  Entry.Caption = Caption;
  const std::vector<TDrawnEntry> Entries{Entry};
  const TMenuLayout Layout(Entries, Dpi);
  MEASUREITEMSTRUCT Item{};
  Layout.MeasureItem(Entries.front(), Item);
  return {LONG(Item.itemWidth), LONG(Item.itemHeight)};
}
