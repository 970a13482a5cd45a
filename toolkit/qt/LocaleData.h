#pragma once
// The Unicode CLDR data that Qt carries, given to the regional formats (time/LoadLocaleFormats.h):
// TApplication does it when it is made, and so do the tests of the formats. QtCore alone, so that
// those tests need no widgets.
#include "time/LoadLocaleFormats.h"

#include <optional>
#include <string>

// The CLDR items of the locale name (codeset and modifier play no part); none when QLocale does
// not know the language and falls back to its C locale.
std::optional<TCldrItems> QtCldrItems(const std::string& LocaleName);

// SetCldrSource(QtCldrItems).
void UseQtLocaleData();
