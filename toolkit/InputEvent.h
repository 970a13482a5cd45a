#pragma once
// The instant of the input event whose handler runs now. A handler that takes a reading at a
// click or a key reads the clock as it stood that long ago, so the reading is the instant the
// display server stamped the event, not the instant the program got round to it.
#include <chrono>

// How long before now the input event being handled happened: zero outside an input event's
// handler, and for an event that came with no stamp the program can place on its own clock (the
// reading is then the clock on receipt). Never negative.
std::chrono::microseconds InputEventAge();
