#pragma once
// The program's icon "MAINICON": a white disc on a black square with a black dot below and to
// the right of the disc's centre. Its drawing is defined on a 32 by 32 grid, where it is exact to
// the pixel; every other size is the same drawing scaled. Plain C++, so that every build host can
// make the icon files it installs or links (PNG, SVG, a Windows .ico) from this one description.
#include <cstdint>
#include <string>
#include <vector>

// Square pixels row by row from the top, each 0xAARRGGBB.
struct TIconPixels {
  int Size = 0; // width and height
  std::vector<std::uint32_t> Pixels;
};

// The sizes the desktops ask for, smallest first: the installed files and the window's icon.
inline constexpr int MainIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// The icon at Size by Size pixels, opaque black and white only. A pixel is white when its centre
// lies inside the disc and outside the dot. Throws std::invalid_argument for a size below 1.
TIconPixels RenderMainIcon(int Size);

// The same drawing as an SVG document, for desktops that scale icons themselves.
std::string MainIconSvg();
