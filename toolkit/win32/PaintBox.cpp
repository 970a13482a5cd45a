// The paint box and its canvas: the program's own drawing, in layout units.
#include "base/Exception.h"
#include "toolkit/win32/Peers.h"

namespace {

COLORREF Rgb(TColor Shown) {
  return RGB(RedOf(Shown), GreenOf(Shown), BlueOf(Shown));
}

// The device context of the paint in progress, mapped so that one unit is one pixel at 96 dpi;
// the pen and the brush start as none, as the program sets them.
class TWin32CanvasPeer : public TCanvasPeer {
public:
  HDC Device = nullptr;

  void SetBrushColor(TColor Shown) override {
    const HDC Device = Active();
    SelectObject(Device, GetStockObject(DC_BRUSH));
    SetDCBrushColor(Device, Rgb(Shown));
  }
  void SetPenColor(TColor Shown) override {
    const HDC Device = Active();
    SelectObject(Device, GetStockObject(DC_PEN));
    SetDCPenColor(Device, Rgb(Shown));
  }
  void FillRect(int Left, int Top, int Right, int Bottom) override {
    const HDC Device = Active();
    const RECT Area{Left, Top, Right, Bottom};
    ::FillRect(Device, &Area, static_cast<HBRUSH>(GetCurrentObject(Device, OBJ_BRUSH)));
  }
  // GDI's shapes run up to but not including Right and Bottom, the outline inside, as the fill.
  void Rectangle(int Left, int Top, int Right, int Bottom) override {
    ::Rectangle(Active(), Left, Top, Right, Bottom);
  }
  void Ellipse(int Left, int Top, int Right, int Bottom) override {
    ::Ellipse(Active(), Left, Top, Right, Bottom);
  }
  void MoveTo(int X, int Y) override { MoveToEx(Active(), X, Y, nullptr); }
  void LineTo(int X, int Y) override { ::LineTo(Active(), X, Y); }

private:
  HDC Active() const {
    if (!Device)
      throw Exception("The canvas is drawn on only while its box paints");
    return Device;
  }
};

// A window of its own class without CS_DBLCLKS; a click is a left press on the box and the
// release over it; it takes no focus, and right clicks go up to the form. Its window text is its
// accessible name.
class TWin32PaintBoxPeer : public TWin32ControlPeer, public TPaintBoxPeer {
public:
  TWin32PaintBoxPeer(TPaintBox& Box, HWND Parent) : FBox(Box) {
    Create(WindowClass(L"VarnettoPaintBox"), WS_VISIBLE, 0, Parent);
  }

  TCanvasPeer& CanvasPeer() override { return FCanvasPeer; }
  void Invalidate() override { InvalidateRect(Window(), nullptr, FALSE); }
  // Painted now, and GDI's queue handed to the system before it returns.
  void Present() override {
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    GdiFlush();
  }
  void SetAccessibleName(const std::string& Name) override {
    SetWindowTextW(Window(), Widen(Name).c_str());
  }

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
  TWin32CanvasPeer FCanvasPeer;
  bool FPressed = false;
};

} // namespace

std::unique_ptr<TPaintBoxPeer> NewPaintBoxPeer(TPaintBox& Box, TWinControl& Parent) {
  return std::make_unique<TWin32PaintBoxPeer>(Box, ParentWindow(&Parent));
}
