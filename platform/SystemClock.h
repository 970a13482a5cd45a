#pragma once
// The operating system's wall clock in the user's time zone, behind ReadClock
// (platform/LocalClock.h) unless a test has replaced the clock source. One implementation per
// system: posix/SystemClock.cpp.
#include "platform/LocalClock.h"

// The system clock's instant Before now (0: now), cut to the millisecond.
TClockInstant ReadSystemInstant(std::chrono::microseconds Before = {});
// Instant in the user's time zone as it stands now (the zone is looked up anew).
TClockReading ReadingOfInstant(TClockInstant Instant);
