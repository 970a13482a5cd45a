#pragma once
// Turns the locale's items (strftime pictures, designators, names, eras) into LocaleFormats.
// Pure functions of their arguments, so each rule is testable without a locale.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/UserLocale.h"
#include "time/LocaleFormats.h"

// The three numeric time settings; each holds its fallback until a picture says otherwise.
struct TTimeSettings {
  int HourLeadingZero = 0;  // non-zero: hours always show two digits
  int ClockKind = 0;        // 0: 12-hour clock; non-zero: 24-hour clock
  int TimeMarkPosition = 0; // 0: designator after the time; non-zero: before it
};

// The calendar type when the locale gives none (Linux has no counterpart): the Gregorian one.
constexpr int DefaultCalendarType = 1;

// The long time pattern: always built from the numeric settings, never the locale's picture.
std::string LongTimeFormatFor(const TTimeSettings& Settings);

// The numeric settings a time picture implies: the clock kind from its first hour conversion
// (%I, %l: 12-hour; %H, %k: 24-hour), the leading zero from whether that hour is padded, the
// designator's position from whether %p comes before it. %r stands for AmPmPicture.
TTimeSettings TimeSettingsFromPicture(std::string_view Picture, std::string_view AmPmPicture);

enum class TPictureKind { Date, Time };

// The text between the picture's adjacent numeric fields when it is the same between every such
// pair and exactly one character (code point) long; Default otherwise.
std::string SeparatorFromPicture(std::string_view Picture, TPictureKind Kind,
                                 std::string_view AmPmPicture, std::string_view Default);

// The date picture in the formatter's elements (%d dd, %e d, %m MM, %y yy, %Y yyyy, %b MMM ...),
// literal text quoted, and "/" as the date separator element when the separator is "/". Empty
// when the picture holds a conversion the formatter cannot show.
std::optional<std::string> TranslateDatePicture(std::string_view Picture,
                                                std::string_view DateSeparator,
                                                const std::vector<std::string>& Eras);

// The short date pattern's calendar rules: for calendar types 3, 4 and 5 (the era calendars) the
// years become era years and "gg" the full era name; otherwise, for Chinese, Japanese and Korean,
// every g is dropped. Quoted text is literal and stays as it is.
std::string ApplyCalendarRules(std::string_view ShortDate, int CalendarType,
                               std::string_view Language);

// glibc's ERA entries (direction:offset:start:end:name:format, dates [-]yyyy/mm/dd, "+*" and
// "-*" for open ends); a malformed entry is left out.
std::vector<TEraEntry> ParseEras(const std::vector<std::string>& Entries);

// "ja_JP.UTF-8" -> "ja_JP", "de_DE@euro" -> "de_DE", "eo" -> "eo".
std::string LanguageTerritory(std::string_view LocaleName);

// Every field from the locale's items; each one that is missing or unusable keeps its default.
TLocaleFormats LocaleFormatsFromItems(const TUserLocaleItems& Items);
