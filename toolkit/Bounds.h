#pragma once
// A control's place and size, in the layout units of its parent's client area (a form's: desktop
// pixels of its outer frame). Plain C++.

struct TBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  friend bool operator==(const TBounds&, const TBounds&) = default;
};
