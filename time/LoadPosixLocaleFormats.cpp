// LoadLocaleFormats on Linux: the POSIX locale that dates and times follow.
#include "platform/UserLocale.h"
#include "time/LoadLocaleFormats.h"
#include "time/LocaleFormats.h"

#include <utility>

namespace {

TCldrSource& CldrSource() {
  static TCldrSource Source;
  return Source;
}

} // namespace

void SetCldrSource(TCldrSource Source) {
  CldrSource() = std::move(Source);
}

// A fresh read of every field: the locale is looked up anew each time, so a changed choice of
// locale and everything it holds take effect together. No locale means the defaults.
void LoadLocaleFormats() {
  auto Items = ReadLocaleItems(UserTimeLocaleName());
  if (Items && CldrSource())
    if (const std::optional<TCldrItems> Cldr = CldrSource()(Items->Name)) {
      Items->CldrShortDate = StrftimePicture(Cldr->ShortDate);
      Items->CldrAmString = Cldr->AmString;
      Items->CldrPmString = Cldr->PmString;
    }
  LocaleFormats = Items ? LocaleFormatsFromItems(*Items) : TLocaleFormats{};
}
