#pragma once

#include <QImage>

#include <string>

// The program's icon "MAINICON": a white disc on a black square with a black dot below and to
// the right of the disc's centre. Its drawing is defined on a 32 by 32 grid, where it is exact to
// the pixel; every other size is the same drawing scaled.

// The icon as an opaque image of size by size pixels, black and white only. A pixel is white when
// its centre lies inside the disc and outside the dot. Throws std::invalid_argument for a size
// below 1.
QImage RenderMainIcon(int size);

// The same drawing as an SVG document, for desktops that scale icons themselves.
std::string MainIconSvg();
