#pragma once
// The mouse's releases as the system's pointer input stamps them. With the mouse's pointer
// messages switched on, a release comes first as WM_POINTERUP, whose pointer information holds
// the performance counter at the release, and the system makes the WM_LBUTTONUP of it as the
// pointer message goes on to the default procedure. Where the system gives no pointer messages
// for the mouse (Wine) or no counter, a release has no stamp, and its reading is the clock when
// the program receives it.
#include "toolkit/backend/InputStamp.h"
#include "toolkit/win32/Win32Api.h"

#include <optional>

// Asks for the mouse's pointer messages; once, before the first window.
void EnablePointerStamps();

// Every message of the program's windows passes here before its window's procedure: a mouse's
// first-button WM_POINTERUP leaves its stamp for the release that follows; another pointer
// release, and a pointer press, take away the one left before.
void NotePointerMessage(UINT Message, WPARAM WParam);

// The instant of the left-button release now being handled, taken once: the stamp its pointer
// message left, or none.
std::optional<TInputStampScope::TTime> TakeReleaseStamp();
