// Where a window goes on the desktop: a stored place is kept unless the title bar or a button the
// user must click lies off every screen's work area.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "toolkit/Placement.h"

namespace {

// The main window as the desktop frames it: 296 by 350 outside, a title bar 25 pixels high above
// a client area with a 4-pixel border, Start and Stop side by side near its top.
constexpr int FrameWidth = 296;
constexpr int FrameHeight = 350;
constexpr int TitleHeight = 25;

struct TWindowAt {
  TScreenRect Frame;
  std::vector<TScreenRect> Parts;
};

TWindowAt MainWindowAt(int Left, int Top) {
  const int ClientLeft = Left + 4;
  const int ClientTop = Top + TitleHeight;
  return {{Left, Top, FrameWidth, FrameHeight},
          {{Left, Top, FrameWidth, TitleHeight},
           {ClientLeft + 8, ClientTop + 8, 120, 100},
           {ClientLeft + 160, ClientTop + 8, 120, 100}}};
}

const TScreenRect Screen{0, 0, 1280, 1024};
const TScreenRect ScreenToTheRight{1280, 0, 1920, 1080};
const TScreenRect ScreenToTheLeft{-1280, -200, 1280, 1024};
// A screen whose top 30 rows hold a panel.
const TScreenRect BelowAPanel{0, 30, 1280, 994};

struct TPlaceRow {
  const char* Name;
  TWindowAt Window;
  std::vector<TScreenRect> WorkAreas;
  TScreenPoint Expected;
};

std::string RowName(const testing::TestParamInfo<TPlaceRow>& Info) {
  return Info.param.Name;
}

class PlaceInReachTable : public testing::TestWithParam<TPlaceRow> {};

TEST_P(PlaceInReachTable, KeepsAReachablePlaceAndMovesAnOtherTheLeastOntoTheNearestScreen) {
  const TPlaceRow& Row = GetParam();
  EXPECT_EQ(PlaceInReach(Row.Window.Frame, Row.Window.Parts, Row.WorkAreas), Row.Expected);
}

constexpr int RightmostOnScreen = 1280 - FrameWidth;
constexpr int LowestOnScreen = 1024 - FrameHeight;

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceInReachTable,
    testing::Values(
        TPlaceRow{"OnTheScreen", MainWindowAt(500, 400), {Screen}, {500, 400}},
        TPlaceRow{"PartlyOffToTheRightWithBothButtonsInReach",
                  MainWindowAt(1100, 400),
                  {Screen},
                  {1100, 400}},
        TPlaceRow{
            "PartlyOffTheBottomWithItsTitleBarOn", MainWindowAt(500, 990), {Screen}, {500, 990}},
        TPlaceRow{"NegativeWithTheTitleBarPartlyOn", MainWindowAt(-50, -20), {Screen}, {-50, -20}},
        TPlaceRow{"TitleBarWhollyAbove", MainWindowAt(100, -30), {Screen}, {100, 0}},
        TPlaceRow{
            "StopWhollyOffToTheRight", MainWindowAt(1200, 400), {Screen}, {RightmostOnScreen, 400}},
        TPlaceRow{"StartWhollyOffToTheLeft", MainWindowAt(-140, 400), {Screen}, {0, 400}},
        TPlaceRow{
            "BeyondTheRightEdge", MainWindowAt(1900, 300), {Screen}, {RightmostOnScreen, 300}},
        TPlaceRow{"BeyondTheBottomRightCorner",
                  MainWindowAt(3000, 3000),
                  {Screen},
                  {RightmostOnScreen, LowestOnScreen}},
        TPlaceRow{
            "OnTheSecondScreen", MainWindowAt(1900, 300), {Screen, ScreenToTheRight}, {1900, 300}},
        TPlaceRow{
            "AcrossTwoScreens", MainWindowAt(1200, 300), {Screen, ScreenToTheRight}, {1200, 300}},
        TPlaceRow{"BeyondTheSecondScreenGoesOntoIt",
                  MainWindowAt(3400, 300),
                  {Screen, ScreenToTheRight},
                  {3200 - FrameWidth, 300}},
        TPlaceRow{"OnAScreenLeftOfThePrimary",
                  MainWindowAt(-900, -100),
                  {Screen, ScreenToTheLeft},
                  {-900, -100}},
        TPlaceRow{"FarLeftGoesOntoTheLeftScreen",
                  MainWindowAt(-5000, 100),
                  {Screen, ScreenToTheLeft},
                  {-1280, 100}},
        TPlaceRow{"TitleBarUnderAPanelAlone", MainWindowAt(300, 0), {BelowAPanel}, {300, 30}},
        TPlaceRow{"TitleBarPartlyBelowAPanel", MainWindowAt(300, 10), {BelowAPanel}, {300, 10}},
        TPlaceRow{"LargerThanTheScreenTakesItsTopLeft",
                  {{2000, 2000, 1500, 1200}, {{2000, 2000, 1500, 25}}},
                  {Screen},
                  {0, 0}},
        TPlaceRow{"AtTheEndOfTheRange",
                  MainWindowAt(INT_MAX - FrameWidth, INT_MAX - FrameHeight),
                  {Screen},
                  {RightmostOnScreen, LowestOnScreen}},
        TPlaceRow{"AtTheStartOfTheRange", MainWindowAt(INT_MIN, INT_MIN), {Screen}, {0, 0}},
        TPlaceRow{"NoScreenKnown", MainWindowAt(3000, 3000), {}, {3000, 3000}},
        TPlaceRow{"AnEmptyPartIsNoneToReach",
                  {{500, 400, FrameWidth, FrameHeight}, {{500, 400, FrameWidth, 0}}},
                  {Screen},
                  {500, 400}}),
    RowName);

// A window placed beside the main window (the Event Log's): the first side where it fits whole;
// where none does, the place on the screen that covers the least of Start and Stop.
struct TBesideRow {
  const char* Name;
  TScreenRect Main;
  int Width;
  int Height;
  TScreenRect Area;
  TScreenPoint Expected;
};

std::string BesideRowName(const testing::TestParamInfo<TBesideRow>& Info) {
  return Info.param.Name;
}

// The main window at 150 % on a small screen: Start and Stop in its upper part.
const TScreenRect MainAt150{0, 0, 400, 500};
const std::vector<TScreenRect> ButtonsAt150{{10, 40, 150, 120}, {200, 40, 150, 120}};
const TScreenRect SmallScreen{0, 0, 1000, 700};

class PlaceBesideTable : public testing::TestWithParam<TBesideRow> {};

TEST_P(PlaceBesideTable, TakesTheFirstSideThatFitsElseCoversTheLeastOfTheButtons) {
  const TBesideRow& Row = GetParam();
  EXPECT_EQ(PlaceBeside(Row.Main, Row.Width, Row.Height, Row.Area, 8, ButtonsAt150), Row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceBesideTable,
    testing::Values(
        TBesideRow{"ToTheRight", MainAt150, 500, 300, SmallScreen, {408, 0}},
        TBesideRow{"ToTheLeftWhereTheRightIsTooNarrow",
                   {500, 0, 400, 500},
                   450,
                   300,
                   SmallScreen,
                   {42, 0}},
        TBesideRow{
            "BelowWhereNeitherSideFits", {300, 0, 400, 300}, 700, 300, SmallScreen, {300, 308}},
        TBesideRow{
            "AboveWhereNothingElseFits", {300, 400, 400, 300}, 700, 300, SmallScreen, {300, 92}},
        // Below Start and Stop as far as the screen allows, right of Start: a corner of Stop.
        TBesideRow{
            "NoSideFitsCoversTheLeastOfTheButtons", MainAt150, 700, 600, SmallScreen, {300, 100}},
        // Clear of both buttons where the screen has room below them.
        TBesideRow{"NoSideFitsClearOfTheButtons", MainAt150, 1000, 540, SmallScreen, {0, 160}},
        TBesideRow{"LargerThanTheScreenTakesItsTopLeft", MainAt150, 1200, 900, SmallScreen, {0, 0}},
        TBesideRow{"NoScreenKnownGoesToTheRight", MainAt150, 700, 600, {}, {408, 0}}),
    BesideRowName);

} // namespace

namespace {

// The main window's frame at 296,135, 296 by 350 outside.
const TScreenRect MainFrame{296, 135, 296, 350};

TEST(PlaceOver, CentresOnTheMainFrameTruncatingTowardZero) {
  EXPECT_EQ(PlaceOver(MainFrame, 201, 101), (TScreenPoint{343, 259}));
}

TEST(PlaceOver, NeverLeftOfOrAboveZero) {
  EXPECT_EQ(PlaceOver({-250, -200, 296, 350}, 200, 100), (TScreenPoint{0, 0}));
  EXPECT_EQ(PlaceOver({10, 20, 100, 100}, 300, 50), (TScreenPoint{0, 45}));
}

} // namespace
