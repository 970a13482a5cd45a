#pragma once
// Assembles LocaleFormats from the locale's items: each field from the rule that translates its
// item (time/LocalePictures.h, time/Era.h), or its default when the item is missing or unusable.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/UserLocale.h"
#include "time/LocaleFormats.h"

// "ja_JP.UTF-8" -> "ja_JP", "de_DE@euro" -> "de_DE", "eo" -> "eo".
std::string LanguageTerritory(std::string_view LocaleName);

// Every field from the locale's items; each one that is missing or unusable keeps its default.
TLocaleFormats LocaleFormatsFromItems(const TUserLocaleItems& Items);

// The locale's short date and designators in the Unicode CLDR data, which the widget library
// carries: the date in CLDR's notation ("dd.MM.yyyy", "yy. M. d.", "d'/'M").
struct TCldrItems {
  std::string ShortDate;
  std::string AmString;
  std::string PmString;
};
// Gives the CLDR items of a locale name ("en_HK.UTF-8", "sr_RS@latin"); nothing when the data
// has no such locale.
using TCldrSource = std::function<std::optional<TCldrItems>(const std::string& LocaleName)>;
// The toolkit gives its source (on Linux; Windows has its own items): LoadLocaleFormats adds what
// it gives to the POSIX items. None (the empty function): the POSIX items alone count.
void SetCldrSource(TCldrSource Source);

// A CLDR date format as a strftime picture: runs of d, M and y become the numeric or name field
// of their length, quoted text and every other character stand as they are.
std::string StrftimePicture(std::string_view CldrFormat);
