#pragma once
// Where a window goes on the desktop: the rules every backend shares, in desktop pixels. Plain
// C++; the backends give the rectangles they read from the system and put the answer on it.
#include <vector>

struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  int Right() const { return Left + Width; } // the first column past it
  int Bottom() const { return Top + Height; }
  bool Empty() const { return Width <= 0 || Height <= 0; }
  bool Intersects(const TScreenRect& Other) const;
  friend bool operator==(const TScreenRect&, const TScreenRect&) = default;
};

struct TScreenPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TScreenPoint&, const TScreenPoint&) = default;
};

// The top-left corner of a window whose outer frame is Frame, so that the user can reach it: as it
// stands while each of Parts (the title bar, the buttons that must be clicked) lies at least in
// part on one of the screens' WorkAreas (an empty part counts as reached); otherwise moved, the
// least distance, onto the work area nearest to it: wholly inside where it fits, its top-left edges
// inside where it is larger. With no work area known the frame stays where it is.
TScreenPoint PlaceInReach(const TScreenRect& Frame, const std::vector<TScreenRect>& Parts,
                          const std::vector<TScreenRect>& WorkAreas);
