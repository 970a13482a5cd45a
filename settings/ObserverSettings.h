#pragma once
// The observer's profile for reports, section "Observer" of Kelsbrook.INI: one key a field,
// UTF-8 values of one line each. Written with the main window's keys as one change of the file,
// and only once the observer has entered a profile: an untouched file stays as it was.
#include "record/ObservationReport.h"
#include "settings/IniFile.h"

// The stored profile; a missing key is an empty field. Never touches the file.
TObserverProfile ReadObserverProfile();
// Line breaks and tabs in a value become spaces: each value is one line of the file.
void AddObserverProfile(TIniChanges& Changes, const TObserverProfile& Profile);
