#include "toolkit/Forms.h"
#include "toolkit/win32/Peers.h"

#include <map>
#include <tuple>
#include <vector>

namespace {

// The faces that stand for a name, the first one installed taken: the old bitmap sans faces
// become Arial, which every Windows has; under Wine, which has none, a face of Arial's narrow
// metrics, so the lines laid out for the old sans fit: Nimbus Sans before Liberation Sans, whose
// digits Wine 8 draws at these sizes with stray strokes; DejaVu Sans, wider, last.
// "Times New Roman" and "Courier New" are the serif and the fixed face of their metrics where
// Windows lacks them (under Wine).
std::vector<std::wstring> Candidates(const std::string& Name) {
  if (Name == "System" || Name == "MS Sans Serif")
    return {L"Arial", L"Nimbus Sans", L"Liberation Sans", L"DejaVu Sans"};
  if (Name == "Times New Roman")
    return {L"Times New Roman", L"Liberation Serif", L"DejaVu Serif"};
  if (Name == "Courier New")
    return {L"Courier New", L"Liberation Mono", L"DejaVu Sans Mono"};
  return {Widen(Name)};
}

bool Installed(const std::wstring& Face) {
  LOGFONTW Wanted{};
  Wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(Wanted.lfFaceName, Face.c_str(), LF_FACESIZE - 1);
  bool Found = false;
  HDC Screen = GetDC(nullptr);
  EnumFontFamiliesExW(
      Screen, &Wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM Found) -> int {
        *reinterpret_cast<bool*>(Found) = true;
        return 0;
      },
      reinterpret_cast<LPARAM>(&Found), 0);
  ReleaseDC(nullptr, Screen);
  return Found;
}

std::wstring FaceFor(const std::string& Name) {
  static std::map<std::string, std::wstring> Chosen;
  if (const auto Known = Chosen.find(Name); Known != Chosen.end())
    return Known->second;
  const std::vector<std::wstring> Faces = Candidates(Name);
  std::wstring Face = Faces.front();
  for (const std::wstring& Candidate : Faces)
    if (Installed(Candidate)) {
      Face = Candidate;
      break;
    }
  return Chosen[Name] = Face;
}

} // namespace

namespace {

struct TSystemRole {
  TColor Color;
  int Index; // GetSysColor's
};

constexpr TSystemRole SystemRoles[] = {
    {clBtnFace, COLOR_BTNFACE},       {clWindowText, COLOR_WINDOWTEXT},
    {clInfoBk, COLOR_INFOBK},         {clWindow, COLOR_WINDOW},
    {clBtnText, COLOR_BTNTEXT},       {clInfoText, COLOR_INFOTEXT},
    {clHighlight, COLOR_HIGHLIGHT},   {clHighlightText, COLOR_HIGHLIGHTTEXT},
    {clGrayText, COLOR_GRAYTEXT},     {clBtnHighlight, COLOR_BTNHIGHLIGHT},
    {cl3DLight, COLOR_3DLIGHT},       {clBtnShadow, COLOR_BTNSHADOW},
    {cl3DDkShadow, COLOR_3DDKSHADOW},
};

TColorScheme CurrentScheme = TColorScheme::Normal;

} // namespace

TColorScheme ColorScheme() {
  return CurrentScheme;
}

// Every window of the program is drawn again, its children too; the controls that keep colours
// of their own (the list view, the hint) are told the new ones first.
void SetColorScheme(TColorScheme Value) {
  if (Value == CurrentScheme)
    return;
  CurrentScheme = Value;
  ApplySchemeToHints();
  ApplySchemeToListViews();
  if (Application)
    for (const TForm* Form : Application->Forms()) {
      ApplySchemeToTitleBar(Win32Peer(*Form).Window());
      RedrawWindow(Win32Peer(*Form).Window(), nullptr, nullptr,
                   RDW_ERASE | RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

TColor ShownColor(TColor Color) {
  if (CurrentScheme == TColorScheme::Night)
    return NightColor(Color);
  if (!IsSystemColor(Color))
    return Color;
  for (const TSystemRole& Role : SystemRoles)
    if (Role.Color == Color) {
      const COLORREF System = GetSysColor(Role.Index);
      return RgbColor(GetRValue(System), GetGValue(System), GetBValue(System));
    }
  return ShownColor(clWindowText);
}

COLORREF ToColorRef(TColor Color) {
  const TColor Shown = ShownColor(Color);
  return RGB(RedOf(Shown), GreenOf(Shown), BlueOf(Shown));
}

// One pixel wide, in the scheme's frame colours (DrawEdge would take the desktop's).
void DrawFrameEdge(HDC Device, const RECT& At, bool Raised) {
  const HGDIOBJ Before = SelectObject(Device, GetStockObject(DC_PEN));
  SetDCPenColor(Device,
                ToColorRef(SchemeColor(Raised ? TSchemePart::EdgeLight : TSchemePart::EdgeShadow)));
  MoveToEx(Device, At.left, At.bottom - 1, nullptr);
  LineTo(Device, At.left, At.top);
  LineTo(Device, At.right - 1, At.top);
  SetDCPenColor(Device,
                ToColorRef(SchemeColor(Raised ? TSchemePart::EdgeShadow : TSchemePart::EdgeLight)));
  LineTo(Device, At.right - 1, At.bottom - 1);
  LineTo(Device, At.left, At.bottom - 1);
  SelectObject(Device, Before);
}

void PaintClientEdge(HDC WindowDevice, const RECT& Screen, UINT Dpi) {
  RECT Outer = Screen;
  OffsetRect(&Outer, -Outer.left, -Outer.top);
  RECT Inner = Outer;
  InflateRect(&Inner, -GetSystemMetricsForDpi(SM_CXEDGE, Dpi),
              -GetSystemMetricsForDpi(SM_CYEDGE, Dpi));
  const int Saved = SaveDC(WindowDevice);
  ExcludeClipRect(WindowDevice, Inner.left, Inner.top, Inner.right, Inner.bottom);
  FillRect(WindowDevice, &Outer, SolidBrush(SchemeColor(TSchemePart::Field)));
  DrawFrameEdge(WindowDevice, Outer, false);
  RestoreDC(WindowDevice, Saved);
}

// A negative height is the character height (GDI's negative lfHeight), a positive one the cell
// height; both in pixels at 96 dpi.
HFONT FontHandle(const TFont& Font, UINT Dpi) {
  using TKey = std::tuple<std::string, int, TFontStyles, UINT>;
  static std::map<TKey, HFONT> Fonts;
  const TKey Key{Font.Name, Font.Height, Font.Style, Dpi};
  if (const auto Known = Fonts.find(Key); Known != Fonts.end())
    return Known->second;
  LOGFONTW Wanted{};
  Wanted.lfHeight = Font.Height < 0 ? -ToDevice(-Font.Height, Dpi) : ToDevice(Font.Height, Dpi);
  Wanted.lfWeight = (Font.Style & fsBold) ? FW_BOLD : FW_NORMAL;
  Wanted.lfItalic = (Font.Style & fsItalic) != 0;
  Wanted.lfUnderline = (Font.Style & fsUnderline) != 0;
  Wanted.lfStrikeOut = (Font.Style & fsStrikeOut) != 0;
  Wanted.lfCharSet = DEFAULT_CHARSET;
  Wanted.lfQuality = DEFAULT_QUALITY; // the desktop's smoothing, ClearType where it is on
  const std::wstring Face = FaceFor(Font.Name);
  wcsncpy(Wanted.lfFaceName, Face.c_str(), LF_FACESIZE - 1);
  return Fonts[Key] = CreateFontIndirectW(&Wanted);
}

HBRUSH SolidBrush(TColor Color) {
  static std::map<COLORREF, HBRUSH> Brushes;
  const COLORREF Value = ToColorRef(Color);
  if (const auto Known = Brushes.find(Value); Known != Brushes.end())
    return Known->second;
  return Brushes[Value] = CreateSolidBrush(Value);
}

void DrawCheckGlyph(HDC Device, const RECT& At) {
  const int Width = At.right - At.left;
  const int Height = At.bottom - At.top;
  const HBITMAP Glyph = CreateBitmap(Width, Height, 1, 1, nullptr);
  const HDC Memory = CreateCompatibleDC(Device);
  const HGDIOBJ Before = SelectObject(Memory, Glyph);
  RECT Box{0, 0, Width, Height};
  DrawFrameControl(Memory, &Box, DFC_MENU, DFCS_MENUCHECK);
  // A monochrome source takes the text colour for its black, the background colour for its white.
  BitBlt(Device, At.left, At.top, Width, Height, Memory, 0, 0, SRCCOPY);
  SelectObject(Memory, Before);
  DeleteDC(Memory);
  DeleteObject(Glyph);
}
