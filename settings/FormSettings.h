#pragma once
// The main window's place and stay-on-top switch, kept in "Kelsbrook.INI", section "Form", and
// the user's options, in section "Options".
#include "settings/IniFile.h"

#include <optional>

struct TFormPlacement {
  int Left = 500;
  int Top = 400;
  bool AlwaysOnTop = true;
};

// The read step: "Left", "Top", "Always on Top", each falling back on its own default. Never
// reports a problem and never touches the file.
TFormPlacement ReadFormPlacement();

// The options the user can change from the menu; each key is read by the same rules as those of
// "Form" and falls back on its default alone.
struct TOptions {
  bool UniversalTime = false; // "Universal Time"
  bool NightColours = false;  // "Night Colours"
};

// The sound the observer switched on, in section "Sound", each key read by the same rules as
// those of "Options": off until switched on.
struct TSoundOptions {
  bool ReadingTones = false;  // "Reading Tones"
  bool SecondBeeps = false;   // "Second Beeps"
  bool SpokenResults = false; // "Spoken Results"
};

// The options as the file holds them. Never reports a problem and never touches the file.
TOptions ReadOptions();
// The sound options as the file holds them, as ReadOptions.
TSoundOptions ReadSoundOptions();
// The keys of "Sound", for the close's one change of the file.
void AddSoundOptions(TIniChanges& Changes, const TSoundOptions& Options);

// The write step: "Left", "Top", "Always on Top", set in that order, then the options' keys when
// there are options to write, all as one change of the file, so that the file holds either all the
// new values or the old file as it was. Options are written only once the user has changed one:
// a file of a program whose options were never changed keeps just the section "Form". A failure
// raises EIniFileException "Unable to write to Kelsbrook.INI" and writes none of them. The other
// windows' keys (More) come last, in the same change.
void WriteFormPlacement(const TFormPlacement& Placement,
                        const std::optional<TOptions>& ChangedOptions = std::nullopt,
                        const TIniChanges& More = TIniChanges());
