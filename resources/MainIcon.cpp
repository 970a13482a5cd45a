#include "MainIcon.h"

#include "MainIconShape.h"

#include <cstdint>
#include <stdexcept>

namespace {

// Positions are measured in 1/(2*Grid) of a pixel: the centre of pixel p lies at (2p+1)*Grid and
// grid line g at 2*g*size. All are integers, so no rounding can move a pixel across an edge.
bool IsWhite(int x, int y, int size) {
  using namespace MainIconShape;
  const std::int64_t cx = std::int64_t{2 * x + 1} * Grid;
  const std::int64_t cy = std::int64_t{2 * y + 1} * Grid;
  const std::int64_t unit = 2 * std::int64_t{size};
  const std::int64_t dx = cx - DiscCentre * unit;
  const std::int64_t dy = cy - DiscCentre * unit;
  const std::int64_t radius = DiscRadius * unit;
  const bool inDisc = dx * dx + dy * dy < radius * radius;
  const bool inDot = cx >= DotLeft * unit && cx < (DotLeft + DotSize) * unit &&
                     cy >= DotTop * unit && cy < (DotTop + DotSize) * unit;
  return inDisc && !inDot;
}

} // namespace

QImage RenderMainIcon(int size) {
  if (size < 1)
    throw std::invalid_argument("The icon size must be at least 1 pixel");
  QImage image(size, size, QImage::Format_RGB32);
  for (int y = 0; y < size; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size; ++x)
      line[x] = IsWhite(x, y, size) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
  }
  return image;
}

std::string MainIconSvg() {
  using namespace MainIconShape;
  const auto n = [](int v) { return std::to_string(v); };
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n(Grid) + "\" height=\"" + n(Grid) +
         "\" viewBox=\"0 0 " + n(Grid) + " " + n(Grid) + "\">\n" + "  <rect width=\"" + n(Grid) +
         "\" height=\"" + n(Grid) + "\" fill=\"#000000\"/>\n" + "  <circle cx=\"" + n(DiscCentre) +
         "\" cy=\"" + n(DiscCentre) + "\" r=\"" + n(DiscRadius) + "\" fill=\"#ffffff\"/>\n" +
         "  <rect x=\"" + n(DotLeft) + "\" y=\"" + n(DotTop) + "\" width=\"" + n(DotSize) +
         "\" height=\"" + n(DotSize) + "\" fill=\"#000000\"/>\n" + "</svg>\n";
}
