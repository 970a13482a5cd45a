// A control keeps its distances to the anchored edges of its parent as the parent is resized.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/Anchors.h"

namespace {

// A control at 20,30, 100 by 40, in a parent 300 by 200: 180 from its right edge, 130 from its
// bottom edge. The parent then grows to 360 by 260, or shrinks to 100 by 50.
constexpr TBounds Placed{20, 30, 100, 40};

TEST(Anchors, DistancesAreToTheRightAndBottomEdges) {
  EXPECT_EQ(AnchorDistances(Placed, 300, 200), (TAnchorDistances{180, 130}));
}

TEST(Anchors, OnlyTheRightAndBottomEdgesAreFollowed) {
  EXPECT_FALSE(FollowsParent(akLeft | akTop));
  EXPECT_TRUE(FollowsParent(akLeft | akRight));
  EXPECT_TRUE(FollowsParent(akBottom));
}

struct TFollowRow {
  const char* Name;
  TAnchors Anchors;
  int ParentWidth;
  int ParentHeight;
  TBounds Expected;
};

std::string RowName(const testing::TestParamInfo<TFollowRow>& Info) {
  return Info.param.Name;
}

class FollowTable : public testing::TestWithParam<TFollowRow> {};

TEST_P(FollowTable, KeepsTheDistancesToTheAnchoredEdges) {
  const TFollowRow& Row = GetParam();
  const TAnchorDistances Kept = AnchorDistances(Placed, 300, 200);
  EXPECT_EQ(FollowParent(Placed, Row.Anchors, Kept, Row.ParentWidth, Row.ParentHeight),
            Row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, FollowTable,
    testing::Values(
        TFollowRow{"LeftAndTopStay", akLeft | akTop, 360, 260, {20, 30, 100, 40}},
        TFollowRow{"LeftAndRightWiden", akLeft | akTop | akRight, 360, 260, {20, 30, 160, 40}},
        TFollowRow{"RightAloneMoves", akTop | akRight, 360, 260, {80, 30, 100, 40}},
        TFollowRow{"TopAndBottomHeighten", akLeft | akTop | akBottom, 360, 260, {20, 30, 100, 100}},
        TFollowRow{"BottomAloneMoves", akLeft | akBottom, 360, 260, {20, 90, 100, 40}},
        TFollowRow{"AllFourGrowBothWays",
                   akLeft | akTop | akRight | akBottom,
                   360,
                   260,
                   {20, 30, 160, 100}},
        TFollowRow{"ASizeNeverGoesBelowNothing",
                   akLeft | akTop | akRight | akBottom,
                   100,
                   50,
                   {20, 30, 0, 0}},
        TFollowRow{"MovedPastTheLeftEdge", akRight | akBottom, 100, 50, {-180, -120, 100, 40}}),
    RowName);

} // namespace
