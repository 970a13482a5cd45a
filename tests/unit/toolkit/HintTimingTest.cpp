// The hint's timing on explicit times: when a hint shows, how long it stays, what takes it away,
// and when the backend's one timer is to wake it.
#include "toolkit/HintTiming.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The hint box as the timing drives it, with what it was asked, in order.
class TRecordingBox : public THintBox {
public:
  bool MayShow = true;
  bool Shows = false;
  std::vector<std::string> Asked;

  bool ShowHint() override {
    Asked.push_back(MayShow ? "show" : "refused");
    Shows = Shows || MayShow;
    return MayShow;
  }
  void HideHint() override {
    if (Shows)
      Asked.push_back("hide");
    Shows = false;
  }
};

class HintTiming : public testing::Test {
protected:
  // Time passes; the timer expires when WakeAt says, as often as it comes within Step.
  void Pass(std::chrono::milliseconds Step) {
    const TSteadyTime Until = Now + Step;
    for (std::optional<TSteadyTime> At; (At = Timing.WakeAt()) && *At <= Until;) {
      ASSERT_GE(*At, Now) << "a wake-up asked for the past";
      Now = *At;
      Timing.Wake(Now);
    }
    Now = Until;
  }

  TRecordingBox Box;
  THintTiming Timing{Box};
  TSteadyTime Now = TSteadyTime(1h);
  const THintPoint Here{10, 10};
  const THintPoint There{40, 10};
};

TEST_F(HintTiming, TheFirstHintShowsAfterThePauseAndStaysItsTime) {
  EXPECT_FALSE(Timing.WakeAt()) << "nothing waits before the pointer comes";
  Timing.Enter(true, Here, Now);
  EXPECT_EQ(Timing.WakeAt(), Now + THintTiming::PauseMs);
  Pass(THintTiming::PauseMs - 1ms);
  EXPECT_FALSE(Box.Shows) << "1 ms short of the pause";
  Pass(1ms);
  EXPECT_TRUE(Box.Shows);
  EXPECT_EQ(Timing.WakeAt(), Now + THintTiming::ShownMs) << "woken again to take it away";
  Pass(THintTiming::ShownMs - 1ms);
  EXPECT_TRUE(Box.Shows) << "1 ms short of its time";
  Pass(1ms);
  EXPECT_FALSE(Box.Shows);
  EXPECT_FALSE(Timing.WakeAt()) << "nothing waits once it has gone";
  Timing.Move(There, Now);
  Pass(10s);
  EXPECT_EQ(Box.Asked, (std::vector<std::string>{"show", "hide"}))
      << "moving within the control shows it no more";
}

TEST_F(HintTiming, EachMoveWhileThePauseRunsStartsItAgainAndARepeatedPlaceIsNoMove) {
  Timing.Enter(true, Here, Now);
  for (int Step = 1; Step <= 40; ++Step) {
    Pass(30ms);
    Timing.Move({10 + Step, 10}, Now);
  }
  Pass(THintTiming::PauseMs - 10ms);
  Timing.Move({50, 10}, Now - 10ms); // the same place as the last move: no move
  Timing.Move({50, 10}, Now);
  Pass(10ms);
  EXPECT_TRUE(Box.Shows) << "the pause after the last real move";
}

TEST_F(HintTiming, OnceAHintHasShownTheNextControlShowsItsAtOnceUntilThePointerLeaves) {
  Timing.Enter(true, Here, Now);
  Pass(THintTiming::PauseMs + THintTiming::ShownMs + 1s);
  ASSERT_FALSE(Box.Shows) << "the first one timed out";
  Timing.Enter(true, There, Now);
  EXPECT_TRUE(Box.Shows) << "at once, after the last one timed out";
  EXPECT_EQ(Timing.WakeAt(), Now + THintTiming::ShownMs) << "for its own full time";
  Timing.LeaveWindow({500, 500});
  EXPECT_FALSE(Box.Shows);
  EXPECT_FALSE(Timing.WakeAt());
  Timing.Enter(true, Here, Now);
  EXPECT_FALSE(Box.Shows) << "after leaving, the pause applies again";
  Pass(THintTiming::PauseMs);
  EXPECT_TRUE(Box.Shows);
}

TEST_F(HintTiming, ACancelTakesItAwayAndAnEnteringWhereItWasTakenAwayNeitherShowsNorArms) {
  Timing.Enter(true, Here, Now);
  Pass(THintTiming::PauseMs);
  ASSERT_TRUE(Box.Shows);
  Timing.Cancel(Here);
  EXPECT_FALSE(Box.Shows);
  EXPECT_FALSE(Timing.WakeAt());
  Timing.Enter(true, Here, Now); // the box's going uncovers the control under the pointer
  EXPECT_FALSE(Box.Shows) << "hints are active, yet nothing shows";
  EXPECT_FALSE(Timing.WakeAt()) << "and no pause runs";
  Timing.Enter(true, There, Now);
  EXPECT_TRUE(Box.Shows) << "a real move onto another control shows it at once";
}

TEST_F(HintTiming, ACancelWhileThePauseRunsEndsThePause) {
  Timing.Enter(true, Here, Now);
  Pass(THintTiming::PauseMs / 2);
  Timing.Cancel(Here);
  EXPECT_FALSE(Timing.WakeAt());
  Pass(10s);
  EXPECT_TRUE(Box.Asked.empty());
}

TEST_F(HintTiming, AControlWithoutAHintShowsNoneAndTakesAShowingOneAway) {
  Timing.Enter(false, Here, Now);
  Pass(10s);
  EXPECT_TRUE(Box.Asked.empty());
  Timing.Enter(true, There, Now);
  Pass(THintTiming::PauseMs);
  ASSERT_TRUE(Box.Shows);
  Timing.Enter(false, {80, 10}, Now);
  EXPECT_FALSE(Box.Shows);
  EXPECT_FALSE(Timing.WakeAt());
}

// The box refuses while a menu is open or the window is not active: nothing shows, nothing
// waits, and hints are not active for it.
TEST_F(HintTiming, ARefusedShowingLeavesHintsInactive) {
  Box.MayShow = false;
  Timing.Enter(true, Here, Now);
  Pass(THintTiming::PauseMs);
  EXPECT_EQ(Box.Asked, std::vector<std::string>{"refused"});
  EXPECT_FALSE(Timing.WakeAt());
  Box.MayShow = true;
  Timing.Enter(true, There, Now);
  EXPECT_FALSE(Box.Shows) << "no hint had shown: the next control waits for the pause";
  Pass(THintTiming::PauseMs);
  EXPECT_TRUE(Box.Shows);
}

} // namespace
