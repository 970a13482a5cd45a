#pragma once
// The X server's event times placed on the system's steady clock (toolkit/ServerTime.h), kept
// calibrated by a thread of its own over a connection of its own.
#include "toolkit/backend/InputStamp.h"

#include <cstdint>
#include <optional>

// Starts the calibration on an X display; elsewhere (offscreen, Wayland) events keep no stamp.
void StartServerTimeCalibration();

// The instant of the input event that the server stamped ServerTime, no later than now; none
// before the first calibration, or away from X.
std::optional<TInputStampScope::TTime> ServerEventInstant(std::uint32_t ServerTime);
