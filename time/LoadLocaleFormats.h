#pragma once
// Assembles LocaleFormats from the locale's items: each field from the rule that translates its
// item (time/LocalePictures.h, time/Era.h), or its default when the item is missing or unusable.
#include <string>
#include <string_view>

#include "platform/UserLocale.h"
#include "time/LocaleFormats.h"

// "ja_JP.UTF-8" -> "ja_JP", "de_DE@euro" -> "de_DE", "eo" -> "eo".
std::string LanguageTerritory(std::string_view LocaleName);

// Every field from the locale's items; each one that is missing or unusable keeps its default.
TLocaleFormats LocaleFormatsFromItems(const TUserLocaleItems& Items);
