#pragma once
// A TimeValue counts days since 30 December 1899, 00:00: the whole part is the day, the fraction
// the time of day (one millisecond is 1/86,400,000). Differences of values are values too.
#include <string>
#include <string_view>

using TimeValue = double;

// One clock reading each, to the millisecond. CurrentTimeOfDay has whole part 0.
TimeValue CurrentTimeOfDay();
TimeValue CurrentDateTime();

// The value as text by Pattern (UTF-8 in, UTF-8 out, at most 256 bytes).
std::string FormatTimeValue(std::string_view Pattern, TimeValue Value);

// FormatTimeValue with the short date and long time patterns of LocaleFormats.
std::string ShortDateText(TimeValue Value);
std::string LongTimeText(TimeValue Value);
