#include "toolkit/Dialogs.h"

#include "base/Exception.h"
#include "toolkit/backend/ModalPeer.h"
#include "toolkit/win32/Peers.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string_view>

namespace {

// The system's save dialog. Its library, and the printing libraries it brings, are loaded the first
// time it opens rather than at every start of the program.
bool ShowSaveDialog(OPENFILENAMEW& Dialog) {
  using TGetSaveFileName = BOOL(WINAPI*)(OPENFILENAMEW*);
  static const auto GetSaveFileName = [] {
    const HMODULE Library = LoadLibraryW(L"comdlg32.dll");
    return Library ? reinterpret_cast<TGetSaveFileName>(
                         reinterpret_cast<void*>(GetProcAddress(Library, "GetSaveFileNameW")))
                   : nullptr;
  }();
  if (!GetSaveFileName)
    throw EOutOfResources("The save dialog is not available");
  return GetSaveFileName(&Dialog) != FALSE;
}

} // namespace

namespace {

// The system's boxes are modal to the window they are given: that window is disabled, the
// program's others go on. The owner refuses closing meanwhile (TOwnedModal) and is
// active again afterwards, its focus where it was. The end of the session (WM_QUIT) ends the
// system's dialog loops too.
void RunOwnedModal(TForm& Owner, const std::function<void(HWND)>& Box) {
  const HWND Window = Win32Peer(Owner).Window();
  const HWND Focus = GetFocus();
  {
    const TOwnedModal Modal(Owner);
    Box(Window);
  }
  if (IsWindowVisible(Window)) {
    SetActiveWindow(Window);
    if (Focus && IsChild(Window, Focus))
      SetFocus(Focus);
  }
}

struct TButtonKind {
  TMsgDlgBtn Button;
  TASKDIALOG_COMMON_BUTTON_FLAGS Common;
  int Id;
  TModalResult Result;
};

constexpr TButtonKind ButtonKinds[] = {
    {mbYes, TDCBF_YES_BUTTON, IDYES, mrYes},
    {mbNo, TDCBF_NO_BUTTON, IDNO, mrNo},
    {mbOK, TDCBF_OK_BUTTON, IDOK, mrOk},
    {mbCancel, TDCBF_CANCEL_BUTTON, IDCANCEL, mrCancel},
};

// The system's icons by number (IDI_WARNING, IDI_ERROR, IDI_INFORMATION, IDI_QUESTION).
LPCWSTR IconOf(TMsgDlgType Type) {
  constexpr WORD Icons[] = {32515, 32513, 32516, 32514};
  return MAKEINTRESOURCEW(Icons[Type]);
}

// The task dialog of common controls v6 lets Esc and the close button answer a box without a
// Cancel button (the message box would offer neither); it is looked up, as a program file without
// the v6 manifest has the older library, which lacks it. Returns the button's id, or 0. It cannot
// be coloured: under night colours the message box is shown instead, whose Esc and close button
// then answer as the task dialog's do (TNightMessageBox).
int TaskDialogAnswer(HWND Owner, const std::wstring& Title, const std::wstring& Text,
                     TMsgDlgType Type, TMsgDlgButtons Buttons, TMsgDlgBtn Default) {
  using TTaskDialogIndirect = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  const HMODULE Library = GetModuleHandleW(L"comctl32.dll");
  const auto Show = Library ? reinterpret_cast<TTaskDialogIndirect>(reinterpret_cast<void*>(
                                  GetProcAddress(Library, "TaskDialogIndirect")))
                            : nullptr;
  if (!Show)
    return 0;
  TASKDIALOGCONFIG Config{};
  Config.cbSize = sizeof Config;
  Config.hwndParent = Owner;
  Config.dwFlags =
      TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW | TDF_USE_HICON_MAIN;
  Config.pszWindowTitle = Title.c_str();
  Config.hMainIcon = LoadIconW(nullptr, IconOf(Type));
  Config.pszContent = Text.c_str();
  for (const TButtonKind& Kind : ButtonKinds)
    if (Buttons & Kind.Button) {
      Config.dwCommonButtons |= Kind.Common;
      if (Kind.Button == Default)
        Config.nDefaultButton = Kind.Id;
    }
  int Answer = 0;
  return SUCCEEDED(Show(&Config, &Answer, nullptr, nullptr)) ? Answer : 0;
}

// The message box where the task dialog is missing or cannot be coloured: the nearest set of
// buttons it has.
int MessageBoxAnswer(HWND Owner, const std::wstring& Title, const std::wstring& Text,
                     TMsgDlgType Type, TMsgDlgButtons Buttons, TMsgDlgBtn Default) {
  UINT Style = MB_OK;
  if ((Buttons & mbYes) && (Buttons & mbCancel))
    Style = MB_YESNOCANCEL;
  else if (Buttons & mbYes)
    Style = MB_YESNO;
  else if (Buttons & mbCancel)
    Style = MB_OKCANCEL;
  const bool Second =
      (Default == mbNo && (Buttons & mbYes)) || (Default == mbCancel && !(Buttons & mbYes));
  const UINT Icons[] = {MB_ICONWARNING, MB_ICONERROR, MB_ICONINFORMATION, MB_ICONQUESTION};
  Style |= Icons[Type] | (Second ? MB_DEFBUTTON2 : 0) |
           (Default == mbCancel && (Buttons & mbYes) ? MB_DEFBUTTON3 : 0);
  return MessageBoxW(Owner, Text.c_str(), Title.c_str(), Style);
}

// The message box under night colours. The system's box stays (its layout, icon, buttons, keys
// and modality); its window is subclassed as it is made and paints in the scheme's colours: the
// paper black, the text NightInk, the icon through the night mapping, and the buttons, which a
// themed system draws in its own colours whatever the box says, owner-drawn.

const wchar_t DefaultButtonProperty[] = L"VarnettoDefaultButton";
const wchar_t NightIconProperty[] = L"VarnettoNightIcon";

// The icon's pixels through NightColor, its transparency kept.
HICON NightIcon(HICON Icon) {
  ICONINFO Info{};
  if (!Icon || !GetIconInfo(Icon, &Info))
    return nullptr;
  BITMAP Size{};
  GetObjectW(Info.hbmColor ? Info.hbmColor : Info.hbmMask, sizeof Size, &Size);
  const int Width = Size.bmWidth;
  const int Height = Info.hbmColor ? Size.bmHeight : Size.bmHeight / 2;
  BITMAPINFO Format{};
  Format.bmiHeader.biSize = sizeof Format.bmiHeader;
  Format.bmiHeader.biWidth = Width;
  Format.bmiHeader.biHeight = -Height;
  Format.bmiHeader.biPlanes = 1;
  Format.bmiHeader.biBitCount = 32;
  Format.bmiHeader.biCompression = BI_RGB;
  void* Bits = nullptr;
  const HDC Screen = GetDC(nullptr);
  const HBITMAP Mapped = CreateDIBSection(Screen, &Format, DIB_RGB_COLORS, &Bits, nullptr, 0);
  HICON Result = nullptr;
  if (Mapped && Info.hbmColor &&
      GetDIBits(Screen, Info.hbmColor, 0, UINT(Height), Bits, &Format, DIB_RGB_COLORS) == Height) {
    auto* Pixel = static_cast<std::uint8_t*>(Bits); // blue, green, red, alpha
    for (int Index = 0; Index < Width * Height; ++Index, Pixel += 4) {
      const TColor Night = NightColor(RgbColor(Pixel[2], Pixel[1], Pixel[0]));
      Pixel[0] = BlueOf(Night);
      Pixel[1] = GreenOf(Night);
      Pixel[2] = RedOf(Night);
    }
    ICONINFO Made{TRUE, 0, 0, Info.hbmMask, Mapped};
    Result = CreateIconIndirect(&Made);
  }
  ReleaseDC(nullptr, Screen);
  if (Mapped)
    DeleteObject(Mapped);
  if (Info.hbmColor)
    DeleteObject(Info.hbmColor);
  DeleteObject(Info.hbmMask);
  return Result;
}

// A button of the box, owner-drawn. The dialog manager moves the default button with the focus
// by BM_SETSTYLE, which would make it an ordinary button again: the button stays owner-drawn and
// remembers whether it is the default, and says so when the dialog manager asks.
LRESULT CALLBACK NightBoxButtonProc(HWND Button, UINT Message, WPARAM WParam, LPARAM LParam,
                                    UINT_PTR Id, DWORD_PTR) {
  switch (Message) {
  case WM_GETDLGCODE:
    return DLGC_BUTTON |
           (GetPropW(Button, DefaultButtonProperty) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
  case BM_SETSTYLE:
    if ((WParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      SetPropW(Button, DefaultButtonProperty, reinterpret_cast<HANDLE>(1));
    else
      RemovePropW(Button, DefaultButtonProperty);
    InvalidateRect(Button, nullptr, FALSE);
    return DefSubclassProc(Button, Message, (WParam & ~WPARAM(BS_TYPEMASK)) | BS_OWNERDRAW, LParam);
  case WM_NCDESTROY:
    RemovePropW(Button, DefaultButtonProperty);
    RemoveWindowSubclass(Button, NightBoxButtonProc, Id);
    break;
  default:
    break;
  }
  return DefSubclassProc(Button, Message, WParam, LParam);
}

void MakeOwnerDrawn(HWND Button) {
  const LONG_PTR Style = GetWindowLongPtrW(Button, GWL_STYLE);
  const LONG_PTR Type = Style & BS_TYPEMASK;
  if (Type != BS_PUSHBUTTON && Type != BS_DEFPUSHBUTTON)
    return;
  if (Type == BS_DEFPUSHBUTTON)
    SetPropW(Button, DefaultButtonProperty, reinterpret_cast<HANDLE>(1));
  SetWindowSubclass(Button, NightBoxButtonProc, 1, 0);
  SetWindowLongPtrW(Button, GWL_STYLE, (Style & ~LONG_PTR(BS_TYPEMASK)) | BS_OWNERDRAW);
  InvalidateRect(Button, nullptr, TRUE);
}

// The classic face in the scheme's colours: the default button framed in the text's colour.
void DrawBoxButton(const DRAWITEMSTRUCT& Item) {
  const HDC Device = Item.hDC;
  RECT Face = Item.rcItem;
  FillRect(Device, &Face, SolidBrush(SchemeColor(TSchemePart::Face)));
  if (GetPropW(Item.hwndItem, DefaultButtonProperty)) {
    FrameRect(Device, &Face, SolidBrush(SchemeColor(TSchemePart::DefaultFrame)));
    InflateRect(&Face, -1, -1);
  }
  const bool Pressed = (Item.itemState & ODS_SELECTED) != 0;
  DrawFrameEdge(Device, Face, !Pressed);
  RECT Text = Face;
  if (Pressed)
    OffsetRect(&Text, 1, 1);
  const auto Font = reinterpret_cast<HFONT>(SendMessageW(Item.hwndItem, WM_GETFONT, 0, 0));
  const HGDIOBJ Before = Font ? SelectObject(Device, Font) : nullptr;
  SetBkMode(Device, TRANSPARENT);
  SetTextColor(Device,
               ToColorRef((Item.itemState & ODS_DISABLED) ? SchemeColor(TSchemePart::DisabledText)
                                                          : SchemeColor(TSchemePart::ButtonText)));
  wchar_t Caption[64];
  const int Length = GetWindowTextW(Item.hwndItem, Caption, int(std::size(Caption)));
  DrawTextW(Device, Caption, Length, &Text,
            DT_CENTER | DT_VCENTER | DT_SINGLELINE |
                ((Item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0));
  if (Before)
    SelectObject(Device, Before);
  if ((Item.itemState & ODS_FOCUS) && !(Item.itemState & ODS_NOFOCUSRECT)) {
    RECT Focus = Face;
    InflateRect(&Focus, -3, -3);
    FrameRect(
        Device, &Focus,
        SolidBrush(SchemeColor(TSchemePart::FocusFrame))); // DrawFocusRect would invert to white
  }
}

// The box's children as it has made them: the icon in night colours, the buttons owner-drawn.
// A box without a Cancel button gets its close button, which answers as Esc does.
void ColourBoxChildren(HWND Box) {
  for (HWND Child = GetWindow(Box, GW_CHILD); Child; Child = GetWindow(Child, GW_HWNDNEXT)) {
    wchar_t Class[16] = L"";
    GetClassNameW(Child, Class, int(std::size(Class)));
    const LONG_PTR Style = GetWindowLongPtrW(Child, GWL_STYLE);
    if (lstrcmpiW(Class, L"Static") == 0 && (Style & SS_TYPEMASK) == SS_ICON) {
      const auto Icon = reinterpret_cast<HICON>(SendMessageW(Child, STM_GETICON, 0, 0));
      if (const HICON Night = NightIcon(Icon)) {
        SendMessageW(Child, STM_SETICON, WPARAM(Night), 0); // the system's own icon is shared
        SetPropW(Box, NightIconProperty, Night);
      }
    } else if (lstrcmpiW(Class, L"Button") == 0) {
      MakeOwnerDrawn(Child);
    }
  }
  if (!GetDlgItem(Box, IDCANCEL))
    EnableMenuItem(GetSystemMenu(Box, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
}

LRESULT CALLBACK NightBoxProc(HWND Box, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR Id,
                              DWORD_PTR) {
  switch (Message) {
  case WM_INITDIALOG: {
    const LRESULT Result = DefSubclassProc(Box, Message, WParam, LParam);
    ColourBoxChildren(Box);
    return Result;
  }
  case WM_CTLCOLORDLG:
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORBTN: {
    const auto Device = reinterpret_cast<HDC>(WParam);
    SetTextColor(Device, ToColorRef(SchemeColor(TSchemePart::Text)));
    SetBkColor(Device, ToColorRef(SchemeColor(TSchemePart::Face)));
    return reinterpret_cast<LRESULT>(SolidBrush(SchemeColor(TSchemePart::Face)));
  }
  case WM_ERASEBKGND: {
    RECT Client;
    GetClientRect(Box, &Client);
    FillRect(reinterpret_cast<HDC>(WParam), &Client, SolidBrush(SchemeColor(TSchemePart::Face)));
    return 1;
  }
  case WM_PAINT: { // the children draw themselves; a themed box paints bands of its own here
    PAINTSTRUCT Paint;
    const HDC Device = BeginPaint(Box, &Paint);
    FillRect(Device, &Paint.rcPaint, SolidBrush(SchemeColor(TSchemePart::Face)));
    EndPaint(Box, &Paint);
    return 0;
  }
  case WM_DRAWITEM: {
    const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
    if (Item.CtlType != ODT_BUTTON)
      break;
    DrawBoxButton(Item);
    return TRUE;
  }
  case WM_COMMAND: // Esc, and the close button, where the box has no Cancel button of its own
    if (LOWORD(WParam) == IDCANCEL && !GetDlgItem(Box, IDCANCEL)) {
      EndDialog(Box, IDCANCEL);
      return 0;
    }
    break;
  case WM_CLOSE:
    if (!GetDlgItem(Box, IDCANCEL)) {
      EndDialog(Box, IDCANCEL);
      return 0;
    }
    break;
  case WM_NCDESTROY:
    if (const auto Icon = reinterpret_cast<HICON>(RemovePropW(Box, NightIconProperty)))
      DestroyIcon(Icon);
    RemoveWindowSubclass(Box, NightBoxProc, Id);
    break;
  default:
    break;
  }
  return DefSubclassProc(Box, Message, WParam, LParam);
}

HHOOK NightBoxHook = nullptr;

// The box is the first dialog window the thread makes once the hook is set.
LRESULT CALLBACK NightBoxCreation(int Code, WPARAM WParam, LPARAM LParam) {
  const HHOOK Hook = NightBoxHook;
  if (Code == HCBT_CREATEWND) {
    const auto Window = reinterpret_cast<HWND>(WParam);
    wchar_t Class[16] = L"";
    GetClassNameW(Window, Class, int(std::size(Class)));
    if (std::wstring_view(Class) == L"#32770") {
      SetWindowSubclass(Window, NightBoxProc, 1, 0);
      UnhookWindowsHookEx(NightBoxHook);
      NightBoxHook = nullptr;
    }
  }
  return CallNextHookEx(Hook, Code, WParam, LParam);
}

} // namespace

TNightMessageBox::TNightMessageBox() {
  if (ColorScheme() == TColorScheme::Night && !NightBoxHook)
    NightBoxHook = SetWindowsHookExW(WH_CBT, NightBoxCreation, nullptr, GetCurrentThreadId());
}

TNightMessageBox::~TNightMessageBox() {
  if (NightBoxHook)
    UnhookWindowsHookEx(NightBoxHook);
  NightBoxHook = nullptr;
}

TModalResult MessageDlg(TForm& Owner, const std::string& Msg, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons, TMsgDlgBtn Default) {
  const std::wstring Title = Widen(Application->Title());
  const std::wstring Text = Widen(Msg);
  int Answer = 0;
  RunOwnedModal(Owner, [&](HWND Window) {
    if (ColorScheme() == TColorScheme::Normal)
      Answer = TaskDialogAnswer(Window, Title, Text, DlgType, Buttons, Default);
    if (Answer == 0 && !Application->Terminated()) {
      const TNightMessageBox Colours;
      Answer = MessageBoxAnswer(Window, Title, Text, DlgType, Buttons, Default);
    }
  });
  for (const TButtonKind& Kind : ButtonKinds)
    if (Answer == Kind.Id && (Buttons & Kind.Button))
      return Kind.Result;
  return MessageDlgEscapeResult(Buttons);
}

namespace {

// "CSV files (*.csv)|*.csv|All files (*)|*" as the system's filter: the same pairs, each part
// ended by a null, the whole by a second one.
std::wstring SystemFilter(const std::string& Filter) {
  std::wstring Result = Widen(Filter);
  for (wchar_t& Character : Result)
    if (Character == L'|')
      Character = L'\0';
  Result.push_back(L'\0');
  Result.push_back(L'\0');
  return Result;
}

std::wstring HomeFolder() {
  wchar_t Folder[MAX_PATH] = L"";
  const DWORD Length = GetEnvironmentVariableW(L"USERPROFILE", Folder, MAX_PATH);
  return Length > 0 && Length < MAX_PATH ? std::wstring(Folder, Length) : std::wstring();
}

bool FileExists(const std::wstring& Path) {
  return GetFileAttributesW(Path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::wstring NameOnly(const std::wstring& Path) {
  const auto Slash = Path.find_last_of(L"\\/");
  return Slash == std::wstring::npos ? Path : Path.substr(Slash + 1);
}

} // namespace

// The system's own question about replacing a file is modal to the dialog; the program's is
// asked through MessageDlg, in the same words on every system. No goes back to the dialog.
bool TSaveDialog::Execute(TForm& Owner) {
  const std::wstring Filter = SystemFilter(FFilter);
  const std::wstring Title = Widen(FTitle.empty() ? std::string("Save As") : FTitle);
  std::wstring Extension = Widen(FDefaultExt);
  if (!Extension.empty() && Extension[0] == L'.')
    Extension.erase(0, 1);
  const std::wstring Home = HomeFolder();
  std::wstring Chosen = Widen(FFileName);
  for (;;) {
    std::wstring Buffer = Chosen;
    Buffer.resize(32768, L'\0');
    OPENFILENAMEW Dialog{};
    Dialog.lStructSize = sizeof Dialog;
    Dialog.lpstrFilter = FFilter.empty() ? nullptr : Filter.c_str();
    Dialog.nFilterIndex = 1;
    Dialog.lpstrFile = Buffer.data();
    Dialog.nMaxFile = DWORD(Buffer.size());
    Dialog.lpstrInitialDir = Chosen.empty() && !Home.empty() ? Home.c_str() : nullptr;
    Dialog.lpstrTitle = Title.c_str();
    Dialog.lpstrDefExt = Extension.empty() ? nullptr : Extension.c_str();
    Dialog.Flags =
        OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    bool Accepted = false;
    RunOwnedModal(Owner, [&](HWND Window) {
      Dialog.hwndOwner = Window;
      Accepted = !Application->Terminated() && ShowSaveDialog(Dialog);
    });
    if (!Accepted)
      return false;
    Chosen = Buffer.c_str();
    if (!(FOptions & ofOverwritePrompt) || !FileExists(Chosen) ||
        MessageDlg(Owner, Narrow(NameOnly(Chosen)) + " already exists.\nDo you want to replace it?",
                   mtConfirmation, mbYes | mbNo, mbNo) == mrYes) {
      FFileName = Narrow(Chosen);
      return true;
    }
  }
}
