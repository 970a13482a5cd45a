#pragma once
// The regional settings the formatter uses. They hold the defaults below until LoadLocaleFormats
// fills them from the user's locale. A plain value: copy it and assign it back to restore.
#include <array>
#include <climits>
#include <string>
#include <vector>

// One era of the locale's alternative calendar (glibc's ERA item), for the g and e elements.
struct TEraEntry {
  // Dates are Year * 10000 + Month * 100 + Day with the year as the locale writes it: a negative
  // year counts before Christ (-543 is 543 B.C.; there is no year 0).
  int StartDate = INT_MIN; // the era's first day; the year may be negative
  int EndDate = INT_MAX;   // its last day; INT_MAX or INT_MIN for an open end
  int Offset = 1;          // the era year of the start date's year
  bool CountsDown = false; // era years grow toward the past (see ParseEras in time/Era.h)
  std::string Name;        // UTF-8
};

struct TLocaleFormats {
  std::string DateSeparator = "/";
  std::string TimeSeparator = ":";
  std::string ShortDateFormat = "m/d/yy";
  std::string LongTimeFormat = "h:mm:ss AMPM";
  std::string TimeAMString = "am";
  std::string TimePMString = "pm";
  std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::array<std::string, 12> LongMonthNames{"January",   "February", "March",    "April",
                                             "May",       "June",     "July",     "August",
                                             "September", "October",  "November", "December"};
  std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                          "Thursday", "Friday", "Saturday"};
  // The locale's eras, newest first as glibc lists them; empty means the Common Era ("A.D.").
  std::vector<TEraEntry> Eras;
  // Language and territory of the locale the settings came from ("ja_JP", "zh_TW"; "C" for none):
  // a single g shortens the era name for Japanese and traditional Chinese.
  std::string LocaleName = "C";
};

extern TLocaleFormats LocaleFormats;

// Fills every field of LocaleFormats from the user's current regional settings.
void LoadLocaleFormats();
