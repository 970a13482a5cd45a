#pragma once
// The main window's place and stay-on-top switch, kept in "Kelsbrook.INI", section "Form".
#include "settings/IniFile.h"

struct TFormPlacement {
  int Left = 500;
  int Top = 400;
  bool AlwaysOnTop = true;
};

// The read step: "Left", "Top", "Always on Top", each falling back on its own default. Never
// reports a problem and never touches the file.
TFormPlacement ReadFormPlacement();

// The write step: "Left", "Top", "Always on Top", set in that order as one change of the file, so
// that the file holds either all three new values or the old file as it was. A failure raises
// EIniFileException "Unable to write to Kelsbrook.INI" and writes none of them.
void WriteFormPlacement(const TFormPlacement& Placement);

// The same with the other windows' keys (More) after the three, all in one change of the file.
void WriteFormPlacement(const TFormPlacement& Placement, const TIniChanges& More);
