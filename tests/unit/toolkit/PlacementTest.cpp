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

} // namespace
