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

// Centred over the main form's outer frame MainFrame, the halves truncated toward zero, never left
// of or above 0: the top-left corner of a window Width by Height outside.
TScreenPoint PlaceOver(const TScreenRect& MainFrame, int Width, int Height);

// The top-left corner of a window of Width by Height beside the main window's frame Main, Gap
// apart, so that it covers none of it: to its right, else to its left (top edges level), else
// below it, else above it (left edges level), the first of these that lies within Area, the work
// area of the main window's screen (empty: not known, to its right). Where none does (a small
// screen, a large scale), the place within Area that covers the least of Keep (the main window's
// buttons), of equal ones the nearest to the place on its right; a window larger than Area has its
// top-left edges inside it.
TScreenPoint PlaceBeside(const TScreenRect& Main, int Width, int Height, const TScreenRect& Area,
                         int Gap, const std::vector<TScreenRect>& Keep);
