#pragma once
// The reading keys, section "Reading Keys" of Kelsbrook.INI: "Start" and "Stop", each a key as
// the toolkit's shortcut grammar writes it ("F9", "Pause", "Ctrl+F9"), the same key in both for
// one key that alternates. An empty value, or one the grammar does not read, is no key. Written
// with the main window's keys as one change of the file, and only once the observer has chosen:
// an untouched file stays as it was.
#include "settings/IniFile.h"

#include <string>

struct TReadingKeyTexts {
  std::string Start;
  std::string Stop;
};

// As the file holds them, blanks trimmed; never touches the file.
TReadingKeyTexts ReadReadingKeys();
void AddReadingKeys(TIniChanges& Changes, const TReadingKeyTexts& Keys);
