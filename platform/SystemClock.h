#pragma once
// The operating system's wall clock in the user's time zone, behind GetLocalTime
// (platform/LocalClock.h) unless a test has replaced the clock source. One implementation per
// system: posix/SystemClock.cpp.
#include "platform/LocalClock.h"

TSystemTime ReadSystemClock();
