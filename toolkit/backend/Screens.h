#pragma once
// For the backends: the screens as the system has them now. Each backend defines it.
#include "toolkit/Placement.h"

#include <vector>

// The work areas of the screens attached now (each screen less the panels and docks that hold an
// edge of it), in desktop pixels.
std::vector<TScreenRect> ScreenWorkAreas();
