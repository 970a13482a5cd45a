#pragma once
// The Event Log window's place and size, section "Event Log" of Kelsbrook.INI, and the switch for
// writing the log to disk, key "Save Event Log" of section "Options". Both are written with the
// main window's keys, as one change of the file (FormSettings.h), and only once there is
// something to keep: a file of a program whose window was never opened and whose options were
// never changed stays as it was.
#include "settings/IniFile.h"

#include <optional>

// Left and top: the outer frame's top-left corner on the desktop, as for the main window; width
// and height: the inside of the window (its client area), which the frame does not change.
struct TWindowBounds {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const TWindowBounds&) const = default;
};

// The smallest and largest inside sizes read back; a stored size outside them is no size.
inline constexpr int WindowSizeMin = 120;
inline constexpr int WindowSizeMax = 16384;

// The stored place and size, or nothing unless all four keys hold numbers and the size lies
// within WindowSizeMin..WindowSizeMax. Never touches the file.
std::optional<TWindowBounds> ReadEventLogBounds();
void AddEventLogBounds(TIniChanges& Changes, const TWindowBounds& Bounds);

struct TStoredSwitch {
  bool Value = false;
  bool Stored = false; // the key is in the file
};

// The switch as stored; a missing or unreadable key means on.
TStoredSwitch ReadSaveEventLog();
void AddSaveEventLog(TIniChanges& Changes, bool Value);

// The switch for the columns of each reading's corrected time (key "Corrected Times" of section
// "Event Log"): a missing or unreadable key means off.
TStoredSwitch ReadCorrectedTimes();
void AddCorrectedTimes(TIniChanges& Changes, bool Value);
