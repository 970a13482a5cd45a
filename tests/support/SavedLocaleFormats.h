#pragma once
// LocaleFormats put back as they were when the saver goes, so that a test that changes a
// separator or the era table cannot leak into the next one.
#include "time/LocaleFormats.h"

class TSavedLocaleFormats {
public:
  TSavedLocaleFormats() = default;
  ~TSavedLocaleFormats() { LocaleFormats = FSaved; }
  TSavedLocaleFormats(const TSavedLocaleFormats&) = delete;
  TSavedLocaleFormats& operator=(const TSavedLocaleFormats&) = delete;

private:
  TLocaleFormats FSaved = LocaleFormats;
};
