#pragma once
// What took a reading or the trials of a series: the mouse, or a reading key named as the
// shortcut grammar writes it ("F9", "Ctrl+Num 5"). A personal equation holds for the device it
// was measured with. A log row or a stored series that names no device is the mouse's, as every
// reading was before the keys.
inline constexpr const char* MouseDevice = "mouse";
