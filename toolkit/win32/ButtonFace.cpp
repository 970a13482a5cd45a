#include "toolkit/win32/ButtonFace.h"

#include "toolkit/Controls.h"

#include <uxtheme.h>
#include <vssym32.h>

void DrawButtonFace(HWND Button, HDC Device, const RECT& At, const TButtonLook& Look,
                    const TControl& Control) {
  FillRect(Device, &At, SolidBrush(Win32Peer(Control).Background()));
  RECT Content = At;
  // The theme's face under the normal scheme; night colours draw the classic one in theirs.
  HTHEME Theme = ColorScheme() == TColorScheme::Normal ? OpenThemeData(Button, L"BUTTON") : nullptr;
  if (Theme) {
    const int State = !Look.Enabled ? PBS_DISABLED : Look.Pressed ? PBS_PRESSED : PBS_NORMAL;
    DrawThemeBackground(Theme, Device, BP_PUSHBUTTON, State, &At, nullptr);
    GetThemeBackgroundContentRect(Theme, Device, BP_PUSHBUTTON, State, &At, &Content);
    CloseThemeData(Theme);
  } else {
    FillRect(Device, &At, SolidBrush(SchemeColor(TSchemePart::Face)));
    DrawFrameEdge(Device, At, !Look.Pressed);
    InflateRect(&Content, -2, -2);
    if (Look.Pressed)
      OffsetRect(&Content, 1, 1);
  }
  const HGDIOBJ Before = SelectObject(Device, FontHandle(Control.Font(), Win32Peer(Control).Dpi()));
  SetBkMode(Device, TRANSPARENT);
  SetTextColor(Device, ToColorRef(Look.Enabled ? Control.Font().Color
                                               : SchemeColor(TSchemePart::DisabledText)));
  wchar_t Text[256];
  const int Length = GetWindowTextW(Button, Text, int(std::size(Text)));
  DrawTextW(Device, Text, Length, &Content, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(Device, Before);
  if (Look.Focused) {
    RECT Focus = At;
    InflateRect(&Focus, -4, -4);
    if (ColorScheme() == TColorScheme::Night) // DrawFocusRect inverts the black face to white
      FrameRect(Device, &Focus, SolidBrush(SchemeColor(TSchemePart::FocusFrame)));
    else
      DrawFocusRect(Device, &Focus);
  }
}
