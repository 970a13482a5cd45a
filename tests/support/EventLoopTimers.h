#pragma once
// What a toolkit's event loop does with platform's timers (platform/SteadyClock.h), the same on
// every backend: each runs once when due unless stopped first, and a timer's run may set it
// again. RunLoopUntil runs the backend's loop until Done holds or it gives up; false then.
#include "platform/SteadyClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

inline void ExpectClockTimersRunFromTheLoop(
    const std::function<bool(const std::function<bool()>& Done)>& RunLoopUntil) {
  using namespace std::chrono_literals;
  std::string Ran;
  int Runs = 0;
  TClockTimer Stopped, Second, Again;
  std::function<void()> Repeat = [&] {
    if (++Runs < 3)
      Again.Start(1ms, Repeat);
  };
  Stopped.Start(1ms, [&] { Ran += "stopped "; });
  Second.Start(2ms, [&] { Ran += "second "; });
  Again.Start(1ms, Repeat);
  Stopped.Stop();
  ASSERT_TRUE(RunLoopUntil([&] { return Runs == 3 && !Second.Active(); }));
  EXPECT_EQ(Ran, "second ");
  EXPECT_FALSE(Again.Active());
  EXPECT_FALSE(Stopped.Active());
}
