#include "toolkit/Buttons.h"

#include "toolkit/backend/Dispatch.h"
#include "toolkit/win32/ButtonFace.h"

namespace {

// A window of its own class without CS_DBLCLKS, so the second press of a double click is a press
// of its own. It clicks on a left-button release over itself, draws itself pressed while held
// there, and never takes the focus. Its right clicks go up to the form (the system passes a
// child's context menu to its parent).
class TSpeedButtonPeer : public TWin32ControlPeer {
public:
  TSpeedButtonPeer(TSpeedButton& Button, HWND Parent) : FButton(Button) {
    Create(WindowClass(L"VarnettoSpeedButton"), WS_VISIBLE, 0, Parent);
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
      DrawButtonFace(Window(), Device, Client, {.Pressed = FHeld && FOver}, FButton);
      EndPaint(Window(), &Paint);
      return 0;
    }
    case WM_LBUTTONDOWN:
      SetCapture(Window());
      FHeld = true;
      SetOver(true);
      return 0;
    case WM_MOUSEMOVE:
      if (FHeld)
        SetOver(Inside(LParam));
      return 0;
    case WM_LBUTTONUP: {
      if (!FHeld)
        return 0;
      const bool Click = Inside(LParam);
      ReleaseCapture(); // WM_CAPTURECHANGED draws it raised again
      if (Click)
        FButton.Click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      FHeld = false;
      SetOver(false);
      return 0;
    default:
      return DefaultProc(Message, WParam, LParam);
    }
  }

  void SetText(const std::string& Text) override {
    TWin32ControlPeer::SetText(Text);
    InvalidateRect(Window(), nullptr, FALSE);
  }

private:
  bool Inside(LPARAM At) const {
    RECT Client;
    GetClientRect(Window(), &Client);
    return PtInRect(&Client, POINT{short(LOWORD(At)), short(HIWORD(At))}) != FALSE;
  }
  void SetOver(bool Over) {
    FOver = Over;
    InvalidateRect(Window(), nullptr, FALSE);
  }

  TSpeedButton& FButton;
  bool FHeld = false;
  bool FOver = false;
};

// The system's push button, drawn here in the control's own font and colour. Space clicks it by
// itself; Enter is taken here, as it is no default button. A double click is two clicks.
class TBitBtnPeer : public TWin32ControlPeer {
public:
  TBitBtnPeer(TBitBtn& Button, HWND Parent) : FButton(Button) {
    Create(L"BUTTON", WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 0, Parent);
  }

  bool Reflected(UINT Message, WPARAM WParam, LPARAM LParam, LRESULT& Result) override {
    if (Message == WM_COMMAND && HIWORD(WParam) == BN_CLICKED) {
      FButton.Click();
      Result = 0;
      return true;
    }
    if (Message == WM_DRAWITEM) {
      const auto& Item = *reinterpret_cast<const DRAWITEMSTRUCT*>(LParam);
      DrawButtonFace(
          Window(), Item.hDC, Item.rcItem,
          {.Pressed = (Item.itemState & ODS_SELECTED) != 0,
           .Focused = (Item.itemState & ODS_FOCUS) && !(Item.itemState & ODS_NOFOCUSRECT),
           .Enabled = !(Item.itemState & ODS_DISABLED)},
          FButton);
      Result = TRUE;
      return true;
    }
    return false;
  }

  LRESULT WindowProc(UINT Message, WPARAM WParam, LPARAM LParam) override {
    switch (Message) {
    case WM_GETDLGCODE:
      if (LParam && reinterpret_cast<const MSG*>(LParam)->message == WM_KEYDOWN &&
          reinterpret_cast<const MSG*>(LParam)->wParam == VK_RETURN)
        return DLGC_WANTMESSAGE | DLGC_BUTTON;
      break;
    case WM_KEYDOWN:
      if (WParam == VK_RETURN && !(LParam & (1 << 30))) {
        FButton.Click();
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK:
      return DefaultProc(WM_LBUTTONDOWN, WParam, LParam);
    default:
      break;
    }
    return DefaultProc(Message, WParam, LParam);
  }

private:
  TBitBtn& FButton;
};

} // namespace

std::unique_ptr<TControlPeer> NewSpeedButtonPeer(TSpeedButton& Button, TWinControl& Parent) {
  return std::make_unique<TSpeedButtonPeer>(Button, ParentWindow(&Parent));
}

std::unique_ptr<TControlPeer> NewBitBtnPeer(TBitBtn& Button, TWinControl& Parent) {
  return std::make_unique<TBitBtnPeer>(Button, ParentWindow(&Parent));
}
