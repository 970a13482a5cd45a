#pragma once
// The era of a date in the locale's alternative calendar, for the g and e elements of the
// formatter. Internal to the time library.
#include <cstdint>
#include <string_view>
#include <vector>

#include "time/LocaleFormats.h"

struct TEraOfDate {
  std::string_view Name; // refers into the era table, or to the Common Era's "A.D."
  std::int64_t Year = 0; // the year within the era
  bool FromLocale = false;
};

// The first era of Eras that covers the date (a valid date of years 1..9999); the Common Era, with
// the year itself, when none does.
TEraOfDate EraOfDate(const std::vector<TEraEntry>& Eras, int Year, int Month, int Day);

// The era name as a single g shows it: its first character for Japanese, the last two characters
// of a four-character name for traditional Chinese (Taiwan, Hong Kong, Macao), else unchanged.
std::string_view ShortEraName(std::string_view Name, std::string_view LocaleName);
