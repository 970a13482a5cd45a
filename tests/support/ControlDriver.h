#pragma once
// What a test does to a control and reads from it as the user and the system do, the same on
// every backend: tests/support/qt/ControlDriver.cpp over the widgets, win32/ControlDriver.cpp
// over the windows. A test that needs more of its backend takes the control's widget or window
// from the backend's test driver (toolkit/qt/TestDriver.h, toolkit/win32/TestDriver.h).
#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"

#include <string>

// A left click at the control's centre: the press and the release as the window system delivers
// them.
void ClickControl(TControl& Control);
// The text the system shows for the control: a label's text, a button's or check box's caption,
// a form's title.
std::string ShownText(const TControl& Control);
// The colour of the control's pixel at X, Y (in the control's pixels) as it is drawn now.
TColor PixelAt(const TControl& Control, int X, int Y);
