#include "tests/support/ControlDriver.h"

#include "toolkit/win32/TestDriver.h"

#include "toolkit/win32/Text.h"

// The press and the release go to the control's window, at its client area's centre.
void ClickControl(TControl& Control) {
  const HWND Window = WindowOf(Control);
  RECT Client;
  GetClientRect(Window, &Client);
  const LPARAM Centre = MAKELPARAM(Client.right / 2, Client.bottom / 2);
  SendMessageW(Window, WM_LBUTTONDOWN, MK_LBUTTON, Centre);
  SendMessageW(Window, WM_LBUTTONUP, 0, Centre);
}

// Every control of this backend keeps its text as its window text.
std::string ShownText(const TControl& Control) {
  const HWND Window = WindowOf(Control);
  std::wstring Text(std::size_t(GetWindowTextLengthW(Window)) + 1, L'\0');
  Text.resize(std::size_t(GetWindowTextW(Window, Text.data(), int(Text.size()))));
  return Narrow(Text);
}

// What is painted on the window now, read back from its device context once pending paints are
// done.
TColor PixelAt(const TControl& Control, int X, int Y) {
  const HWND Window = WindowOf(Control);
  UpdateWindow(Window);
  const HDC Device = GetDC(Window);
  const COLORREF Pixel = GetPixel(Device, X, Y);
  ReleaseDC(Window, Device);
  return RgbColor(GetRValue(Pixel), GetGValue(Pixel), GetBValue(Pixel));
}
