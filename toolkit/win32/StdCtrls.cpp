#include "toolkit/StdCtrls.h"

#include "toolkit/win32/NightFrame.h"
#include "toolkit/win32/Peers.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Device pixels to layout units, rounded up, so that the scaled window holds them all.
int UnitsHolding(int Device, UINT Dpi) {
  return (Device * 96 + int(Dpi) - 1) / int(Dpi);
}

} // namespace

// The system's static text: it reads as its text (WM_GETTEXT), draws on its parent's colour
// (WM_CTLCOLORSTATIC) and, without SS_NOTIFY, lets the mouse through to its parent, so the
// parent's hint and the form's menu work over it. Its size follows its text while AutoSize is
// on, its left and top kept. One line, never wrapped: a wrapping static text breaks a line that
// fits its measured width exactly, and drops what follows the break.
class TWin32LabelPeer : public TWin32ControlPeer, public TLabelPeer {
public:
  explicit TWin32LabelPeer(HWND Parent) {
    Create(L"STATIC", WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, Parent);
  }

  // Placed once at its size: the text's when AutoSize is on.
  void SetBounds(const TUnitRect& Bounds) override { TWin32ControlPeer::SetBounds(Fitted(Bounds)); }
  void SetText(const std::string& Text) override {
    TWin32ControlPeer::SetText(Text);
    AdjustSize();
  }
  void ApplyFont() override {
    TWin32ControlPeer::ApplyFont();
    AdjustSize();
  }
  void SetAutoSize(bool Value) override {
    FAutoSize = Value;
    AdjustSize();
  }

private:
  void AdjustSize() { TWin32ControlPeer::SetBounds(Fitted(Bounds())); }

  // Bounds with the size of the text in the control's font while AutoSize is on, left and top
  // kept; an empty label keeps the width of one space. Measured on a memory device context of the
  // screen's, kept for the run: a window's own would be fetched from the system at each
  // measurement (under Wine a round trip to its server for the window's visible region).
  TUnitRect Fitted(TUnitRect Bounds) const {
    if (!FAutoSize || !Window() || !Attached())
      return Bounds;
    static const HDC Device = CreateCompatibleDC(nullptr);
    const UINT Dpi = this->Dpi();
    std::wstring Text(std::size_t(GetWindowTextLengthW(Window())) + 1, L'\0');
    Text.resize(std::size_t(GetWindowTextW(Window(), Text.data(), int(Text.size()))));
    if (Text.empty())
      Text = L" ";
    const HGDIOBJ Before = SelectObject(Device, FontHandle(Control().Font(), Dpi));
    SIZE Extent{};
    GetTextExtentPoint32W(Device, Text.c_str(), int(Text.size()), &Extent);
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Device, &Metrics);
    SelectObject(Device, Before);
    Bounds.Width = UnitsHolding(Extent.cx, Dpi);
    Bounds.Height = UnitsHolding(Metrics.tmHeight, Dpi);
    return Bounds;
  }

  bool FAutoSize = true;
};

std::unique_ptr<TLabelPeer> NewLabelPeer(TLabel&, TWinControl& Parent) {
  return std::make_unique<TWin32LabelPeer>(ParentWindow(&Parent));
}

// The system's edit box, one line or many, in the scheme's colours: its paper and ink come from
// the parent (WM_CTLCOLOREDIT); its selection, client edge, scroll bar and insertion point are
// drawn here at night.
class TWin32TextBoxPeer : public TWin32ControlPeer {
public:
  TWin32TextBoxPeer(HWND Parent, DWORD Style) {
    Create(L"EDIT", WS_VISIBLE | WS_TABSTOP | Style, WS_EX_CLIENTEDGE, Parent);
  }

  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    if (Message == WM_PAINT && ColorScheme() == TColorScheme::Night) {
      PaintAtNight();
      FNightFrame.Paint(Window(), Dpi(), false);
      return 0;
    }
    const LRESULT Result = DefaultProc(Message, WParam, LParam);
    if (ColorScheme() == TColorScheme::Night && Message != WM_DESTROY && Message != WM_NCDESTROY &&
        IsWindowVisible(Window()))
      FNightFrame.Paint(Window(), Dpi(), DrawsEdge(Message));
    if (ColorScheme() == TColorScheme::Night && Message == WM_SETFOCUS)
      ShowNightCaret();
    return Result;
  }

  ~TWin32TextBoxPeer() override {
    if (FCaret)
      DeleteObject(FCaret);
  }

private:
  // The system's insertion point inverts what it stands on, white on the night's black: the box
  // takes a caret of its own as it gets the focus, a bitmap in the scheme's colour, which the
  // system puts on the black as it is. The bitmap lives as long as the box.
  void ShowNightCaret() {
    if (!FCaret) {
      UINT Width = 1;
      SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &Width, 0);
      const HDC Device = GetDC(Window());
      const HGDIOBJ Before = SelectObject(Device, FontHandle(Control().Font(), Dpi()));
      TEXTMETRICW Metrics{};
      GetTextMetricsW(Device, &Metrics);
      SelectObject(Device, Before);
      FCaretSize = {LONG(std::max(1U, Width)), Metrics.tmHeight};
      FCaret = CreateCompatibleBitmap(Device, FCaretSize.cx, FCaretSize.cy);
      const HDC Memory = CreateCompatibleDC(Device);
      const HGDIOBJ Old = SelectObject(Memory, FCaret);
      const RECT All{0, 0, FCaretSize.cx, FCaretSize.cy};
      FillRect(Memory, &All, SolidBrush(SchemeColor(TSchemePart::TextCursor)));
      SelectObject(Memory, Old);
      DeleteDC(Memory);
      ReleaseDC(Window(), Device);
    }
    POINT At{};
    GetCaretPos(&At);
    CreateCaret(Window(), FCaret, FCaretSize.cx, FCaretSize.cy);
    SetCaretPos(At.x, At.y);
    ShowCaret(Window());
  }

  HBITMAP FCaret = nullptr;
  SIZE FCaretSize{};

  // The system draws a selection in the desktop's selection colours, which no message of the box
  // changes: at night the box paints into a bitmap, whose selection pixels are drawn again in the
  // scheme's, and the bitmap goes to the screen.
  void PaintAtNight() {
    PAINTSTRUCT Paint;
    const HDC Device = BeginPaint(Window(), &Paint);
    RECT Client;
    GetClientRect(Window(), &Client);
    BITMAPINFO Info{};
    Info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    Info.bmiHeader.biWidth = Client.right;
    Info.bmiHeader.biHeight = -Client.bottom; // top-down
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = BI_RGB;
    void* Bits = nullptr;
    const HBITMAP Bitmap = CreateDIBSection(Device, &Info, DIB_RGB_COLORS, &Bits, nullptr, 0);
    const HDC Memory = CreateCompatibleDC(Device);
    if (Bitmap && Memory) {
      const HGDIOBJ Old = SelectObject(Memory, Bitmap);
      DefaultProc(WM_PRINTCLIENT, WPARAM(Memory), PRF_CLIENT | PRF_ERASEBKGND);
      GdiFlush();
      RecolorSelection(static_cast<std::uint32_t*>(Bits),
                       std::size_t(Client.right) * std::size_t(Client.bottom));
      BitBlt(Device, 0, 0, Client.right, Client.bottom, Memory, 0, 0, SRCCOPY);
      SelectObject(Memory, Old);
    }
    if (Memory)
      DeleteDC(Memory);
    if (Bitmap)
      DeleteObject(Bitmap);
    EndPaint(Window(), &Paint);
  }

  // The bitmap's pixels are 0x00RRGGBB.
  static void RecolorSelection(std::uint32_t* Pixels, std::size_t Count) {
    const auto System = [](int Index) {
      const COLORREF Value = GetSysColor(Index);
      return RgbColor(GetRValue(Value), GetGValue(Value), GetBValue(Value));
    };
    const TColor Paper = System(COLOR_HIGHLIGHT);
    const TColor Ink = System(COLOR_HIGHLIGHTTEXT);
    const TColor ToPaper = ShownColor(clHighlight);
    const TColor ToInk = ShownColor(clHighlightText);
    for (std::uint32_t* Pixel = Pixels; Pixel != Pixels + Count; ++Pixel)
      *Pixel = static_cast<std::uint32_t>(
          RecolorSelectionPixel(TColor{*Pixel & 0xFFFFFFu}, Paper, Ink, ToPaper, ToInk));
  }

  // The system draws the client edge with the frame, and a themed edit again as it takes or
  // loses the focus or the pointer.
  static bool DrawsEdge(UINT Message) {
    switch (Message) {
    case WM_NCPAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_ENABLE:
    case WM_THEMECHANGED:
      return true;
    default:
      return false;
    }
  }

  TNightFrame FNightFrame;
};

// The multi-line box. No ES_AUTOHSCROLL: lines wrap at spaces; no scroll bars; the view follows
// the insertion point. Tab moves the focus on and Esc does nothing, as the box
// leaves both to the form's dialog keys; Enter starts a new line. Coming in with Tab keeps the
// insertion point where it was (no DLGC_HASSETSEL: the dialog keys would select all the text).
class TWin32MemoPeer : public TWin32TextBoxPeer, public TMemoPeer {
public:
  explicit TWin32MemoPeer(HWND Parent)
      : TWin32TextBoxPeer(Parent, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL) {}

  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    LRESULT Result = TWin32TextBoxPeer::WindowProc(Message, WParam, LParam);
    if (Message == WM_GETDLGCODE)
      Result &= ~LRESULT(DLGC_HASSETSEL);
    if (Message == WM_GETDLGCODE && LParam) {
      const MSG& Key = *reinterpret_cast<const MSG*>(LParam);
      if (Key.message == WM_KEYDOWN && (Key.wParam == VK_TAB || Key.wParam == VK_ESCAPE))
        Result &= ~LRESULT(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    }
    return Result;
  }

  std::vector<std::string> Lines() const override {
    std::wstring Text(std::size_t(GetWindowTextLengthW(Window())) + 1, L'\0');
    Text.resize(std::size_t(GetWindowTextW(Window(), Text.data(), int(Text.size()))));
    std::vector<std::string> Result;
    std::size_t Start = 0;
    while (Start < Text.size()) {
      std::size_t End = Text.find(L"\r\n", Start);
      if (End == std::wstring::npos)
        End = Text.size();
      Result.push_back(Narrow(Text.substr(Start, End - Start)));
      Start = End + 2;
    }
    return Result;
  }

  // Loading is not an edit: the undo buffer starts after it, so Undo cannot take the text away.
  void SetLines(const std::vector<std::string>& Lines) override {
    std::wstring Text;
    for (const std::string& Line : Lines)
      Text += Widen(Line) + L"\r\n";
    SetWindowTextW(Window(), Text.c_str());
    SendMessageW(Window(), EM_SETSEL, Text.size(), LPARAM(Text.size()));
    SendMessageW(Window(), WM_VSCROLL, SB_TOP, 0);
    SendMessageW(Window(), EM_EMPTYUNDOBUFFER, 0, 0);
  }

  // The system's accessibility reads an edit box by the label before it; the box has none.
  void SetAccessibleName(const std::string&) override {}

  // The edit box takes the style as it stands and draws its frame anew with it.
  void SetScrollBar(bool Value) override {
    const LONG_PTR Style = GetWindowLongPtrW(Window(), GWL_STYLE);
    SetWindowLongPtrW(Window(), GWL_STYLE,
                      Value ? Style | WS_VSCROLL : Style & ~LONG_PTR(WS_VSCROLL));
    SetWindowPos(Window(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
};

std::unique_ptr<TMemoPeer> NewMemoPeer(TMemo&, TWinControl& Parent) {
  return std::make_unique<TWin32MemoPeer>(ParentWindow(&Parent));
}

// The system's check box turns its mark over and then reports the click (BN_CLICKED); a mark set
// by the program (BM_SETCHECK) is not reported.
class TWin32CheckBoxPeer : public TWin32ControlPeer, public TCheckBoxPeer {
public:
  TWin32CheckBoxPeer(TCheckBox& Box, HWND Parent) : FBox(Box) {
    Create(L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, Parent);
  }

  bool Checked() const override { return SendMessageW(Window(), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  void SetChecked(bool Value) override {
    SendMessageW(Window(), BM_SETCHECK, Value ? BST_CHECKED : BST_UNCHECKED, 0);
  }

  bool Reflected(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override {
    if (Message == WM_NOTIFY && ColorScheme() == TColorScheme::Night &&
        reinterpret_cast<const NMHDR*>(LParam)->code == NM_CUSTOMDRAW) {
      Result = DrawAtNight(*reinterpret_cast<const NMCUSTOMDRAW*>(LParam));
      return true;
    }
    if (Message != WM_COMMAND || HIWORD(WParam) != BN_CLICKED)
      return false;
    FBox.Click();
    Result = 0;
    return true;
  }

private:
  // The theme draws the box in the desktop's colours whatever the parent says: under night
  // colours the whole control is drawn here, the box as the classic one (a frame, the mark
  // inside), the caption beside it in the control's font and colour.
  LRESULT DrawAtNight(const NMCUSTOMDRAW& Draw) const {
    if (Draw.dwDrawStage != CDDS_PREPAINT)
      return CDRF_DODEFAULT;
    const HDC Device = Draw.hdc;
    const RECT& At = Draw.rc;
    FillRect(Device, &At, SolidBrush(Background()));
    const int Side = ToDevice(13, Dpi());
    const int Top = (At.top + At.bottom - Side) / 2;
    RECT Box{At.left, Top, At.left + Side, Top + Side};
    FillRect(Device, &Box, SolidBrush(SchemeColor(TSchemePart::Field)));
    const bool Enabled = IsWindowEnabled(Window());
    FrameRect(
        Device, &Box,
        SolidBrush(SchemeColor(Enabled ? TSchemePart::FieldText : TSchemePart::DisabledText)));
    const HGDIOBJ Before = SelectObject(Device, FontHandle(Control().Font(), Dpi()));
    SetTextColor(Device, ToColorRef(Enabled ? Control().Font().Color
                                            : SchemeColor(TSchemePart::DisabledText)));
    SetBkColor(Device, ToColorRef(SchemeColor(TSchemePart::Field)));
    SetBkMode(Device, TRANSPARENT);
    if (SendMessageW(Window(), BM_GETCHECK, 0, 0) == BST_CHECKED) {
      RECT Mark = Box;
      InflateRect(&Mark, -1, -1);
      DrawCheckGlyph(Device, Mark);
    }
    std::wstring Caption(std::size_t(GetWindowTextLengthW(Window())) + 1, L'\0');
    Caption.resize(std::size_t(GetWindowTextW(Window(), Caption.data(), int(Caption.size()))));
    RECT Text{Box.right + ToDevice(4, Dpi()), At.top, At.right, At.bottom};
    const UINT Format = DT_LEFT | DT_VCENTER | DT_SINGLELINE |
                        ((Draw.uItemState & CDIS_SHOWKEYBOARDCUES) ? 0 : DT_HIDEPREFIX);
    DrawTextW(Device, Caption.c_str(), int(Caption.size()), &Text, Format);
    if (Draw.uItemState & CDIS_FOCUS) {
      RECT Extent = Text;
      DrawTextW(Device, Caption.c_str(), int(Caption.size()), &Extent, Format | DT_CALCRECT);
      const int Height = Extent.bottom - Extent.top;
      Extent.top = (At.top + At.bottom - Height) / 2;
      Extent.bottom = Extent.top + Height;
      InflateRect(&Extent, 1, 1);
      FrameRect(
          Device, &Extent,
          SolidBrush(SchemeColor(TSchemePart::FocusFrame))); // DrawFocusRect would invert to white
    }
    SelectObject(Device, Before);
    return CDRF_SKIPDEFAULT;
  }

  TCheckBox& FBox;
};

std::unique_ptr<TCheckBoxPeer> NewCheckBoxPeer(TCheckBox& Box, TWinControl& Parent) {
  return std::make_unique<TWin32CheckBoxPeer>(Box, ParentWindow(&Parent));
}

// The one-line box scrolls sideways to follow the insertion point. It reports every change of its
// text (EN_CHANGE), the program's too, and under Wine also a key it refused at its limit: only a
// text that differs from the one known is the user's change.
class TWin32EditPeer : public TWin32TextBoxPeer, public TEditPeer {
public:
  TWin32EditPeer(TEdit& Edit, HWND Parent)
      : TWin32TextBoxPeer(Parent, ES_AUTOHSCROLL), FEdit(Edit) {}

  bool Reflected(UINT Message, WPARAM WParam, LPARAM, LRESULT& Result) override {
    if (Message != WM_COMMAND || HIWORD(WParam) != EN_CHANGE)
      return false;
    Result = 0;
    std::wstring Now = ShownText();
    if (Now == FKnown)
      return true;
    FKnown = std::move(Now);
    FEdit.Change();
    return true;
  }

  std::string Text() const override { return Narrow(ShownText()); }
  void SetEditText(const std::string& Text) override {
    FKnown = Widen(Text);
    SetWindowTextW(Window(), FKnown.c_str());
  }
  // EM_LIMITTEXT with 0 is the system's largest limit.
  void SetMaxLength(int Characters) override {
    SendMessageW(Window(), EM_LIMITTEXT, WPARAM(Characters), 0);
  }
  // The system's accessibility reads an edit box by the label before it.
  void SetAccessibleName(const std::string&) override {}

private:
  std::wstring ShownText() const {
    std::wstring Text(std::size_t(GetWindowTextLengthW(Window())) + 1, L'\0');
    Text.resize(std::size_t(GetWindowTextW(Window(), Text.data(), int(Text.size()))));
    return Text;
  }

  TEdit& FEdit;
  std::wstring FKnown; // the text as the program set it or the user last changed it
};

std::unique_ptr<TEditPeer> NewEditPeer(TEdit& Edit, TWinControl& Parent) {
  return std::make_unique<TWin32EditPeer>(Edit, ParentWindow(&Parent));
}

// The system's drop-down list (CBS_DROPDOWNLIST). The theme draws the chosen text and the list in
// the desktop's colours whatever the parent says, so the entries are drawn here (owner-drawn, its
// strings kept by the box) in the scheme's, as tall as the control's font needs. A choice the
// user makes is reported (CBN_SELCHANGE); one set by the program (CB_SETCURSEL) is not.
class TWin32ComboBoxPeer : public TWin32ControlPeer, public TComboBoxPeer {
public:
  TWin32ComboBoxPeer(TComboBox& Box, HWND Parent) : FBox(Box) {
    Create(L"COMBOBOX",
           WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
               CBS_HASSTRINGS,
           0, Parent);
    COMBOBOXINFO Info{};
    Info.cbSize = sizeof Info;
    if (GetComboBoxInfo(Window(), &Info) && Info.hwndList)
      SetWindowSubclass(Info.hwndList, DroppedListProc, 1, 0);
  }

  void SetItems(const std::vector<std::string>& Items) override {
    SendMessageW(Window(), CB_RESETCONTENT, 0, 0);
    for (const std::string& Item : Items)
      SendMessageW(Window(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Widen(Item).c_str()));
  }
  int ItemIndex() const override { return int(SendMessageW(Window(), CB_GETCURSEL, 0, 0)); }
  void SetItemIndex(int Index) override { SendMessageW(Window(), CB_SETCURSEL, WPARAM(Index), 0); }
  void SetAccessibleName(const std::string&) override {}

  void ApplyFont() override {
    TWin32ControlPeer::ApplyFont();
    if (!Window() || !Attached())
      return;
    const HDC Device = GetDC(Window());
    const HGDIOBJ Before = SelectObject(Device, FontHandle(Control().Font(), Dpi()));
    TEXTMETRICW Metrics{};
    GetTextMetricsW(Device, &Metrics);
    SelectObject(Device, Before);
    ReleaseDC(Window(), Device);
    const int Height = Metrics.tmHeight + ToDevice(2, Dpi());
    SendMessageW(Window(), CB_SETITEMHEIGHT, WPARAM(-1), Height); // the chosen entry's field
    SendMessageW(Window(), CB_SETITEMHEIGHT, 0, Height);          // the list's entries
  }

  bool Reflected(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override {
    if (Message == WM_DRAWITEM) {
      DrawEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(LParam));
      Result = TRUE;
      return true;
    }
    if (Message != WM_COMMAND || HIWORD(WParam) != CBN_SELCHANGE)
      return false;
    FBox.Change();
    Result = 0;
    return true;
  }

  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    if (Message == WM_PAINT && ColorScheme() == TColorScheme::Night) {
      PaintAtNight();
      return 0;
    }
    return TWin32ControlPeer::WindowProc(Message, WParam, LParam);
  }

private:
  // The open list's border is the system's: at night it is drawn again in the scheme's colour.
  static LRESULT CALLBACK DroppedListProc(HWND List, UINT Message, WPARAM WParam, LPARAM LParam,
                                          UINT_PTR, DWORD_PTR) {
    const LRESULT Result = DefSubclassProc(List, Message, WParam, LParam);
    if (Message == WM_NCPAINT && ColorScheme() == TColorScheme::Night) {
      RECT Outer;
      GetWindowRect(List, &Outer);
      OffsetRect(&Outer, -Outer.left, -Outer.top);
      const HDC Device = GetWindowDC(List);
      FrameRect(Device, &Outer, SolidBrush(SchemeColor(TSchemePart::EdgeShadow)));
      ReleaseDC(List, Device);
    }
    return Result;
  }

  // The theme draws the box's frame and its button in the desktop's colours: at night the closed
  // box is drawn here whole, a sunken frame, the chosen entry as the list draws it (selected while
  // the box has the focus) and a raised button with the arrow.
  void PaintAtNight() const {
    PAINTSTRUCT Paint;
    const HDC Device = BeginPaint(Window(), &Paint);
    RECT Client;
    GetClientRect(Window(), &Client);
    FillRect(Device, &Client, SolidBrush(SchemeColor(TSchemePart::Field)));
    DrawFrameEdge(Device, Client, false);
    RECT Button = Client;
    InflateRect(&Button, -1, -1);
    Button.left = Button.right - GetSystemMetricsForDpi(SM_CXVSCROLL, Dpi());
    PaintScrollArrow(Device, Button, false, true, 0, !IsWindowEnabled(Window()));
    DRAWITEMSTRUCT Item{};
    Item.CtlType = ODT_COMBOBOX;
    Item.itemID = UINT(SendMessageW(Window(), CB_GETCURSEL, 0, 0));
    Item.hDC = Device;
    Item.rcItem = {Client.left + 2, Client.top + 2, Button.left, Client.bottom - 2};
    const bool Closed = !SendMessageW(Window(), CB_GETDROPPEDSTATE, 0, 0);
    Item.itemState =
        ODS_COMBOBOXEDIT | (GetFocus() == Window() && Closed ? ODS_SELECTED | ODS_FOCUS : 0);
    DrawEntry(Item);
    EndPaint(Window(), &Paint);
  }

  void DrawEntry(const DRAWITEMSTRUCT& Item) const {
    const bool Selected = (Item.itemState & ODS_SELECTED) != 0;
    const bool Enabled = IsWindowEnabled(Window());
    const TSchemePart Paper = Selected ? TSchemePart::Selection : TSchemePart::Field;
    const TSchemePart Ink = !Enabled   ? TSchemePart::DisabledText
                            : Selected ? TSchemePart::SelectionText
                                       : TSchemePart::FieldText;
    FillRect(Item.hDC, &Item.rcItem, SolidBrush(SchemeColor(Paper)));
    if (Item.itemID != UINT(-1)) {
      std::wstring Text(std::size_t(SendMessageW(Window(), CB_GETLBTEXTLEN, Item.itemID, 0)) + 1,
                        L'\0');
      Text.resize(std::size_t(SendMessageW(Window(), CB_GETLBTEXT, Item.itemID,
                                           reinterpret_cast<LPARAM>(Text.data()))));
      const HGDIOBJ Before = SelectObject(Item.hDC, FontHandle(Control().Font(), Dpi()));
      SetTextColor(Item.hDC, ToColorRef(SchemeColor(Ink)));
      SetBkMode(Item.hDC, TRANSPARENT);
      RECT At = Item.rcItem;
      At.left += ToDevice(2, Dpi());
      DrawTextW(Item.hDC, Text.c_str(), int(Text.size()), &At,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
      SelectObject(Item.hDC, Before);
    }
    if ((Item.itemState & ODS_FOCUS) && !(Item.itemState & ODS_NOFOCUSRECT))
      FrameRect(Item.hDC, &Item.rcItem, SolidBrush(SchemeColor(TSchemePart::FocusFrame)));
  }

  TComboBox& FBox;
};

std::unique_ptr<TComboBoxPeer> NewComboBoxPeer(TComboBox& Box, TWinControl& Parent) {
  return std::make_unique<TWin32ComboBoxPeer>(Box, ParentWindow(&Parent));
}
