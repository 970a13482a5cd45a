#pragma once
// The user's regional items on Linux: the POSIX locale that dates and times follow, read with
// newlocale and nl_langinfo_l, never by switching the process-wide locale. Every text is UTF-8,
// whatever the locale's own codeset.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The per-user locale file, $XDG_CONFIG_HOME/locale.conf ($HOME/.config/locale.conf when
// XDG_CONFIG_HOME is unset or not absolute), with lines such as LANG=de_DE.UTF-8 or LC_TIME=....
std::string UserLocaleFilePath();

// A locale file is a few lines; a longer one is no locale file and is not read.
inline constexpr std::size_t LocaleFileMaxBytes = 64 * 1024;

// The locale for dates and times. The first that is set and not empty wins: LC_ALL of the
// environment (an explicit override for this run); LC_TIME, then LANG, of the per-user locale file
// (the user's live choice, followed while the program runs); LC_TIME, then LANG, of the
// environment. "C" when none is set.
std::string UserTimeLocaleName();

// An item that could not be read (not convertible to UTF-8) is empty.
using TLocaleItem = std::optional<std::string>;

struct TUserLocaleItems {
  std::string Name;           // the locale name as chosen, e.g. "de_DE.UTF-8"
  TLocaleItem DateFormat;     // D_FMT, in strftime notation
  TLocaleItem TimeFormat;     // T_FMT
  TLocaleItem TimeFormatAmPm; // T_FMT_AMPM, what %r stands for
  TLocaleItem AmString;
  TLocaleItem PmString;
  std::array<TLocaleItem, 12> ShortMonthNames; // ABMON_1..12
  std::array<TLocaleItem, 12> LongMonthNames;  // MON_1..12
  std::array<TLocaleItem, 7> ShortDayNames;    // ABDAY_1..7, Sunday first
  std::array<TLocaleItem, 7> LongDayNames;     // DAY_1..7
  // The ERA entries as glibc lists them, newest first: direction:offset:start:end:name:format.
  std::vector<std::string> Eras;
  // The same locale's short date and designators in the Unicode CLDR data, the date as a
  // strftime picture; empty when that data has no such locale. The system's locale has no CLDR
  // data: ReadLocaleItems leaves them empty, and LoadLocaleFormats takes them from the source
  // that the toolkit gives (time/LoadLocaleFormats.h).
  TLocaleItem CldrShortDate;
  TLocaleItem CldrAmString;
  TLocaleItem CldrPmString;
};

// The items of the named locale. Empty when the name cannot be loaded, and for the C and POSIX
// locales (C.UTF-8 included): those carry no regional choice, so the built-in defaults apply.
std::optional<TUserLocaleItems> ReadLocaleItems(const std::string& Name);
