#pragma once
// For tests of the Win32 backend: a control's window, which a test sends messages to and reads as
// the system does, and the density it is laid out at. No peer: a test reaches the backend's
// inside through these alone.
#include "toolkit/Controls.h"
#include "toolkit/win32/Win32Api.h"

// The control's window (a form's: its top-level window); none for a control its parent draws.
HWND WindowOf(const TControl& Control);
// The density of the monitor the control's window is on.
UINT DpiOf(const TControl& Control);
