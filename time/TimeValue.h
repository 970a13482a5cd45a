#pragma once
// A TimeValue counts days since 30 December 1899, 00:00: the whole part is the day, the fraction
// the time of day (one millisecond is 1/86,400,000). Differences of values are values too.
#include <string>
#include <string_view>

using TimeValue = double;

// The value of a time of day, and of a date at 00:00 (proleptic Gregorian calendar, years 1 to
// 9999). Fields out of range raise EConvertError: "Invalid argument to time encode" and
// "Invalid argument to date encode".
TimeValue EncodeTime(int Hour, int Minute, int Second, int Millisecond);
TimeValue EncodeDate(int Year, int Month, int Day);

// One clock reading each, to the millisecond. CurrentTimeOfDay has whole part 0.
TimeValue CurrentTimeOfDay();
TimeValue CurrentDateTime();

// The value as text by Pattern (UTF-8 in, UTF-8 out, at most 256 characters, never a split one).
// A value too large to split into milliseconds, or a date element for a date outside years 1 to
// 9999, raises EConvertError "Time value out of range".
std::string FormatTimeValue(std::string_view Pattern, TimeValue Value);

// FormatTimeValue with the short date and long time patterns of LocaleFormats.
std::string ShortDateText(TimeValue Value);
std::string LongTimeText(TimeValue Value);
