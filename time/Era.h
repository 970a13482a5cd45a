#pragma once
// The locale's alternative calendar: glibc's era table read, the era of a date for the g and e
// elements of the formatter, and the short date pattern rewritten for the era calendars.
#include <cstdint>
#include <string>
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

// glibc's ERA entries (direction:offset:start:end:name:format, dates [-]yyyy/mm/dd, "+*" and
// "-*" for open ends); a malformed entry is left out.
std::vector<TEraEntry> ParseEras(const std::vector<std::string>& Entries);

// The calendar type when the locale gives none (Linux has no counterpart): the Gregorian one.
constexpr int DefaultCalendarType = 1;

// The short date pattern's calendar rules: for calendar types 3, 4 and 5 (the era calendars) the
// years become era years and "gg" the full era name; otherwise, for Chinese, Japanese and Korean,
// every g is dropped. Quoted text is literal and stays as it is.
std::string ApplyCalendarRules(std::string_view ShortDate, int CalendarType,
                               std::string_view Language);
