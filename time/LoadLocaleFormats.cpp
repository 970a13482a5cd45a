#include "time/LocaleFormats.h"

// First version: the defaults. Reading the user's locale replaces this.
void LoadLocaleFormats() { LocaleFormats = TLocaleFormats{}; }
