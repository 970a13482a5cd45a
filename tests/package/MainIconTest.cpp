#include "MainIcon.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace {

// The icon at its own size, as its description draws it: '#' white, '.' black. The disc is 28
// pixels across (columns and rows 2 to 29), the dot covers columns 16 to 19 and rows 21 to 24.
constexpr std::array<std::string_view, 32> Drawing32 = {
    "................................", //  0
    "................................", //  1
    "............########............", //  2
    "..........############..........", //  3
    "........################........", //  4
    ".......##################.......", //  5
    "......####################......", //  6
    ".....######################.....", //  7
    "....########################....", //  8
    "....########################....", //  9
    "...##########################...", // 10
    "...##########################...", // 11
    "..############################..", // 12
    "..############################..", // 13
    "..############################..", // 14
    "..############################..", // 15
    "..############################..", // 16
    "..############################..", // 17
    "..############################..", // 18
    "..############################..", // 19
    "...##########################...", // 20
    "...#############....#########...", // 21
    "....############....########....", // 22
    "....############....########....", // 23
    ".....###########....#######.....", // 24
    "......####################......", // 25
    ".......##################.......", // 26
    "........################........", // 27
    "..........############..........", // 28
    "............########............", // 29
    "................................", // 30
    "................................", // 31
};

constexpr QRgb Black = 0xff000000;
constexpr QRgb White = 0xffffffff;

bool IsWhite(const QImage& image, int x, int y) {
  return image.pixel(x, y) == White;
}

TEST(MainIcon, MatchesTheDrawingPixelForPixelAt32) {
  const QImage icon = RenderMainIcon(32);
  ASSERT_EQ(icon.size(), QSize(32, 32));
  for (int y = 0; y < 32; ++y) {
    std::string row;
    for (int x = 0; x < 32; ++x)
      row += IsWhite(icon, x, y) ? '#' : '.';
    EXPECT_EQ(row, Drawing32[y]) << "row " << y;
  }
}

TEST(MainIcon, RefusesSizesBelowOnePixel) {
  EXPECT_THROW(RenderMainIcon(0), std::invalid_argument);
  EXPECT_THROW(RenderMainIcon(-32), std::invalid_argument);
}

class MainIconAtSize : public testing::TestWithParam<int> {};

TEST_P(MainIconAtSize, IsOpaqueBlackAndWhiteOnly) {
  const int size = GetParam();
  const QImage icon = RenderMainIcon(size);
  ASSERT_EQ(icon.size(), QSize(size, size));
  EXPECT_FALSE(icon.hasAlphaChannel());
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      ASSERT_TRUE(icon.pixel(x, y) == Black || icon.pixel(x, y) == White)
          << "pixel " << x << "," << y << " is " << std::hex << icon.pixel(x, y);
}

// The disc is 28/32 of the size across, centred; the corners lie outside it.
TEST_P(MainIconAtSize, DiscIsCentredAndScaled) {
  const int size = GetParam();
  const QImage icon = RenderMainIcon(size);
  const int last = size - 1;
  for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
    EXPECT_FALSE(IsWhite(icon, x, y)) << "corner " << x << "," << y;

  const int middle = size / 2;
  int left = 0;
  while (left < size && !IsWhite(icon, left, middle))
    ++left;
  int right = last;
  while (right >= 0 && !IsWhite(icon, right, middle))
    --right;
  EXPECT_EQ(left, last - right) << "the disc is off centre";
  EXPECT_NEAR(right - left + 1, size * 28.0 / 32.0, 1.0);
}

// The dot is the only black inside the disc: its bounding box is columns 16 to 19 and rows 21
// to 24 of the 32-unit grid, scaled.
TEST_P(MainIconAtSize, DotSitsBelowAndRightOfTheCentre) {
  const int size = GetParam();
  const QImage icon = RenderMainIcon(size);
  const double centre = size / 2.0;
  const double innerRadius = size * 12.0 / 32.0;
  int left = size, right = -1, top = size, bottom = -1;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const bool inside = std::hypot(x + 0.5 - centre, y + 0.5 - centre) < innerRadius;
      if (inside && !IsWhite(icon, x, y)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  // Each edge lies within half a pixel of where the scaled grid line falls.
  const double unit = size / 32.0;
  EXPECT_NEAR(left, 16 * unit, 0.5);
  EXPECT_NEAR(right + 1, 20 * unit, 0.5);
  EXPECT_NEAR(top, 21 * unit, 0.5);
  EXPECT_NEAR(bottom + 1, 25 * unit, 0.5);
}

INSTANTIATE_TEST_SUITE_P(HicolorSizes, MainIconAtSize,
                         testing::Values(16, 24, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& info) {
                           return "Size" + std::to_string(info.param);
                         });

TEST(MainIconSvg, IsWellFormedOnThe32UnitGrid) {
  const std::string svg = MainIconSvg();
  QXmlStreamReader reader(QByteArray::fromStdString(svg));
  ASSERT_TRUE(reader.readNextStartElement());
  EXPECT_EQ(reader.name(), u"svg");
  EXPECT_EQ(reader.attributes().value("viewBox"), u"0 0 32 32");
  int shapes = 0;
  while (reader.readNextStartElement()) {
    ++shapes;
    reader.skipCurrentElement();
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(shapes, 3) << "the square, the disc and the dot";
}

} // namespace
