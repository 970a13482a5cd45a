// The mark: a small symbol in a colour, drawn on its parent's colour.
#include "toolkit/win32/Peers.h"

#include <algorithm>

namespace {

// A window of its own, so the pointer over it asks for its own hint; its clicks are left to the
// system's default, which passes a right click's menu request to the parent; its window text is
// its accessible name, which reads with WM_GETTEXT.
class TWin32MarkPeer : public TWin32ControlPeer, public TMarkPeer {
public:
  TWin32MarkPeer(TMark& Mark, HWND Parent) : FMark(Mark) {
    Create(WindowClass(L"VarnettoMark"), WS_VISIBLE, 0, Parent);
  }

  // The symbol and its colour are read from the mark as it paints.
  void ShowSymbol(TMarkSymbol, TColor) override { InvalidateRect(Window(), nullptr, FALSE); }
  void SetAccessibleName(const std::string& Name) override {
    SetWindowTextW(Window(), Widen(Name).c_str());
  }

  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    switch (Message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT Paint;
      const HDC Device = BeginPaint(Window(), &Paint);
      RECT Client;
      GetClientRect(Window(), &Client);
      Draw(Device, Client);
      EndPaint(Window(), &Paint);
      return 0;
    }
    default:
      return DefaultProc(Message, WParam, LParam);
    }
  }

private:
  // The symbol's shape in its colour, the sign inside it in the paper's colour; the ring of
  // msQuestion is open, its sign in the mark's colour.
  void Draw(HDC Device, const RECT& Client) {
    FillRect(Device, &Client, SolidBrush(Background()));
    const int Size = std::min(Client.right, Client.bottom);
    const RECT Box{0, (Client.bottom - Size) / 2, Size, (Client.bottom - Size) / 2 + Size};
    const COLORREF Ink = ToColorRef(FMark.Color());
    const COLORREF Paper = ToColorRef(Background());
    const HGDIOBJ OldPen = SelectObject(Device, GetStockObject(DC_PEN));
    const HGDIOBJ OldBrush = SelectObject(Device, GetStockObject(DC_BRUSH));
    SetDCPenColor(Device, Ink);
    SetDCBrushColor(Device, FMark.Symbol() == msQuestion ? Paper : Ink);
    const wchar_t* Sign = L"";
    switch (FMark.Symbol()) {
    case msCheck:
      Ellipse(Device, Box.left, Box.top, Box.right, Box.bottom);
      Sign = L"\u2713";
      break;
    case msWarning: {
      const POINT Corners[] = {{(Box.left + Box.right) / 2, Box.top},
                               {Box.right - 1, Box.bottom - 1},
                               {Box.left, Box.bottom - 1}};
      Polygon(Device, Corners, 3);
      Sign = L"!";
      break;
    }
    case msCross:
      Rectangle(Device, Box.left, Box.top, Box.right, Box.bottom);
      Sign = L"\u00D7";
      break;
    case msQuestion:
      Ellipse(Device, Box.left, Box.top, Box.right, Box.bottom);
      Sign = L"?";
      break;
    case msKey: {
      // A key cap seen from above, on the 24 by 24 grid of the other backend.
      const auto At = [&Box, Size](int X, int Y) {
        return POINT{Box.left + X * Size / 24, Box.top + Y * Size / 24};
      };
      const POINT Cap = At(2, 3), CapEnd = At(22, 21), Top = At(6, 6), TopEnd = At(18, 16);
      RoundRect(Device, Cap.x, Cap.y, CapEnd.x, CapEnd.y, Size / 4, Size / 4);
      SetDCPenColor(Device, Paper);
      SelectObject(Device, GetStockObject(NULL_BRUSH));
      RoundRect(Device, Top.x, Top.y, TopEnd.x, TopEnd.y, Size / 6, Size / 6);
      break;
    }
    case msPageCross: {
      // On the 24 by 24 grid of the other backend: the page, its corner turned down.
      const auto At = [&Box, Size](int X, int Y) {
        return POINT{Box.left + X * Size / 24, Box.top + Y * Size / 24};
      };
      const POINT Page[] = {At(4, 1), At(15, 1), At(20, 6), At(20, 23), At(4, 23)};
      Polygon(Device, Page, 5);
      SetDCPenColor(Device, Paper);
      const POINT Corner[] = {At(15, 1), At(15, 6), At(20, 6)};
      Polyline(Device, Corner, 3);
      Sign = L"\u00D7";
      break;
    }
    case msStep:
      DrawStep(Device, Box, Paper);
      break;
    }
    SelectObject(Device, OldPen);
    SelectObject(Device, OldBrush);
    const HGDIOBJ OldFont =
        SelectObject(Device, FontHandle({.Name = "MS Sans Serif",
                                         .Height = -std::max(6, Size * 96 / int(Dpi()) * 2 / 3),
                                         .Color = clWindowText,
                                         .Style = fsBold},
                                        Dpi()));
    SetBkMode(Device, TRANSPARENT);
    SetTextColor(Device, FMark.Symbol() == msQuestion ? Ink : Paper);
    RECT Text = Box;
    if (FMark.Symbol() == msWarning)
      Text.top += Size / 6;
    DrawTextW(Device, Sign, -1, &Text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(Device, OldFont);
  }

  // The diamond, and the step in it as a line in the paper's colour, on the 24 by 24 grid that
  // the Qt side draws on.
  static void DrawStep(HDC Device, const RECT& Box, COLORREF Paper) {
    const int Size = Box.right - Box.left;
    const auto At = [&](int X, int Y) {
      return POINT{Box.left + X * Size / 24, Box.top + Y * Size / 24};
    };
    const POINT Corners[] = {At(12, 0), At(24, 12), At(12, 24), At(0, 12)};
    Polygon(Device, Corners, 4);
    const HPEN Pen = CreatePen(PS_SOLID, std::max(2, Size / 9), Paper);
    const HGDIOBJ Previous = SelectObject(Device, Pen);
    const POINT Step[] = {At(7, 15), At(12, 15), At(12, 9), At(17, 9)};
    Polyline(Device, Step, 4);
    SelectObject(Device, Previous);
    DeleteObject(Pen);
  }

  TMark& FMark;
};

} // namespace

std::unique_ptr<TMarkPeer> NewMarkPeer(TMark& Mark, TWinControl& Parent) {
  return std::make_unique<TWin32MarkPeer>(Mark, ParentWindow(&Parent));
}
