#pragma once
// A window's own scroll bars and client edge under night colours. The system draws them in the
// desktop's colours whatever the program says (as the frame is painted, and as the window scrolls
// or the pointer moves over them): they are drawn again over the system's drawing at once, after
// each message the window gets.
#include "toolkit/win32/Peers.h"

#include <array>

class TNightFrame {
public:
  // After a message to Window: draws the edge and the scroll bars where the system has drawn them
  // (Always) or may have since the last time, as the scroll bars have moved or the pointer has
  // been over them.
  void Paint(HWND Window, UINT Dpi, bool Always);

private:
  using TScrollBars = std::array<SCROLLBARINFO, 2>;
  TScrollBars FPainted{};
  bool FPointerOver = false;
};

// A scroll bar's arrow button in At, raised unless State says pressed, the arrow pointing back
// (left, up) or Forward (right, down), greyed when Unavailable.
void PaintScrollArrow(HDC Device, const RECT& At, bool Horizontal, bool Forward, DWORD State,
                      bool Unavailable);
