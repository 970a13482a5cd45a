#pragma once
// What Windows tells a standard user of its clock's discipline, for win32/KernelClock.cpp and its
// tests: GetSystemTimeAdjustment's answer (whether a time service adjusts the clock), or its
// failure with the system's error code.
#include "platform/KernelClock.h"

#include <cstdint>

struct TTimeAdjustment {
  bool Answered = false;
  bool Disabled = true;    // no time service adjusts the clock
  std::uint32_t Error = 0; // the system's error code, when it did not answer
};

// Windows keeps no error bound that a standard user can read, so the state is never known: its
// reason says so, and whether a time service adjusts the clock.
TKernelClockState ClockStateOf(const TTimeAdjustment& Adjustment);
