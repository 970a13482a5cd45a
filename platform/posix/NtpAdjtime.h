#pragma once
// The kernel's clock discipline on Linux, for posix/KernelClock.cpp and its tests.
#include "platform/KernelClock.h"

#include <sys/timex.h>

// The state that one read-only ntp_adjtime answer tells: Result is what the call returned (-1 on
// failure, Error then the errno value), Values what it filled in.
TKernelClockState KernelClockOf(int Result, int Error, const timex& Values);
// The time and leap state of the same answer.
TKernelTime KernelTimeOf(int Result, const timex& Values);
