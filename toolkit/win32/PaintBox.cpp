// The paint box and its canvas: the program's own drawing, in layout units.
#include "toolkit/ExtCtrls.h"

#include "base/Exception.h"
#include "toolkit/backend/Dispatch.h"
#include "toolkit/win32/Peers.h"

// The device context of the paint in progress, mapped so that one unit is one pixel at 96 dpi;
// the pen and the brush start as none, as the program sets them.
class TCanvasPeer {
public:
  HDC Device = nullptr;
};

namespace {

HDC DeviceOf(const TCanvasPeer& Peer) {
  if (!Peer.Device)
    throw Exception("The canvas is drawn on only while its box paints");
  return Peer.Device;
}

} // namespace

namespace {

COLORREF Rgb(TColor Shown) {
  return RGB(RedOf(Shown), GreenOf(Shown), BlueOf(Shown));
}

} // namespace

void TCanvas::SetBrushColor(TColor Value) {
  const HDC Device = DeviceOf(FPeer);
  SelectObject(Device, GetStockObject(DC_BRUSH));
  SetDCBrushColor(Device, Rgb(Shown(Value)));
}

void TCanvas::SetPenColor(TColor Value) {
  const HDC Device = DeviceOf(FPeer);
  SelectObject(Device, GetStockObject(DC_PEN));
  SetDCPenColor(Device, Rgb(Shown(Value)));
}

void TCanvas::FillRect(int Left, int Top, int Right, int Bottom) {
  const HDC Device = DeviceOf(FPeer);
  const RECT Area{Left, Top, Right, Bottom};
  ::FillRect(Device, &Area, static_cast<HBRUSH>(GetCurrentObject(Device, OBJ_BRUSH)));
}

// GDI's shapes run up to but not including Right and Bottom, the outline inside, as the fill.
void TCanvas::Rectangle(int Left, int Top, int Right, int Bottom) {
  ::Rectangle(DeviceOf(FPeer), Left, Top, Right, Bottom);
}

void TCanvas::Ellipse(int Left, int Top, int Right, int Bottom) {
  ::Ellipse(DeviceOf(FPeer), Left, Top, Right, Bottom);
}

void TCanvas::MoveTo(int X, int Y) {
  MoveToEx(DeviceOf(FPeer), X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  ::LineTo(DeviceOf(FPeer), X, Y);
}

// A window of its own class without CS_DBLCLKS; a click is a left press on the box and the
// release over it; it takes no focus, and right clicks go up to the form. Its window text is its
// accessible name.
class TPaintBoxPeer : public TControlPeer {
public:
  TPaintBoxPeer(TPaintBox& Box, HWND Parent) : FBox(Box), FCanvas(FCanvasPeer) {
    Create(WindowClass(L"VarnettoPaintBox"), WS_VISIBLE, 0, Parent);
  }

  TCanvas& Canvas() { return FCanvas; }

  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    switch (Message) {
    case WM_ERASEBKGND:
      return 1; // the box paints every pixel itself
    case WM_PAINT: {
      PAINTSTRUCT Paint;
      const HDC Device = BeginPaint(Window(), &Paint);
      const int Saved = SaveDC(Device);
      SetMapMode(Device, MM_ANISOTROPIC);
      SetWindowExtEx(Device, 96, 96, nullptr);
      SetViewportExtEx(Device, int(Dpi()), int(Dpi()), nullptr);
      SelectObject(Device, GetStockObject(NULL_PEN));
      SelectObject(Device, GetStockObject(NULL_BRUSH));
      FCanvasPeer.Device = Device;
      FBox.Paint();
      FCanvasPeer.Device = nullptr;
      RestoreDC(Device, Saved);
      EndPaint(Window(), &Paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetCapture(Window());
      FPressed = true;
      return 0;
    case WM_LBUTTONUP: {
      RECT Client;
      GetClientRect(Window(), &Client);
      const bool Clicked =
          FPressed && PtInRect(&Client, POINT{short(LOWORD(LParam)), short(HIWORD(LParam))});
      FPressed = false;
      ReleaseCapture();
      if (Clicked)
        FBox.Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      FPressed = false;
      return 0;
    default:
      return DefaultProc(Message, WParam, LParam);
    }
  }

private:
  TPaintBox& FBox;
  TCanvasPeer FCanvasPeer;
  TCanvas FCanvas;
  bool FPressed = false;
};

TPaintBox::TPaintBox(TWinControl& Parent)
    : TControl(&Parent, std::make_unique<TPaintBoxPeer>(*this, ParentWindow(&Parent))) {}

TPaintBoxPeer& TPaintBox::PaintBoxPeer() const {
  return static_cast<TPaintBoxPeer&>(Peer());
}

TCanvas& TPaintBox::Canvas() {
  return PaintBoxPeer().Canvas();
}

void TPaintBox::Invalidate() {
  InvalidateRect(Peer().Window(), nullptr, FALSE);
}

// Painted now, and GDI's queue handed to the system before it returns.
void TPaintBox::Present() {
  RedrawWindow(Peer().Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  GdiFlush();
}

void TPaintBox::SetAccessibleName(const std::string& Value) {
  SetWindowTextW(Peer().Window(), Widen(Value).c_str());
}
