#include "time/LoadLocaleFormats.h"

#include "base/Text.h"
#include "time/Era.h"
#include "time/LocalePictures.h"

namespace {

// The clock has room beside the time for a designator of three wide characters (午後, 오후) or a
// few letters. Counting characters keeps the rule to the locale's data, whatever fonts are there.
constexpr std::size_t DesignatorMaxCharacters = 3;

bool FitsTheClock(std::string_view Designator) {
  return CountCodePoints(Designator) <= DesignatorMaxCharacters;
}

// Designators too long for the clock give way to the locale's CLDR designators when those are
// short and not empty; otherwise the clock shows 24 hours, which needs none.
void UseShortDesignators(const TUserLocaleItems& Items, TLocaleFormats& Formats,
                         TTimeSettings& Settings) {
  const auto Usable = [](const TLocaleItem& Item) {
    return Item && !Item->empty() && FitsTheClock(*Item);
  };
  if (Usable(Items.CldrAmString) && Usable(Items.CldrPmString)) {
    Formats.TimeAMString = *Items.CldrAmString;
    Formats.TimePMString = *Items.CldrPmString;
  } else {
    Settings.ClockKind = 1;
  }
}

} // namespace

std::string LanguageTerritory(std::string_view LocaleName) {
  return std::string(SplitLocaleName(LocaleName).LanguageTerritory);
}

TLocaleFormats LocaleFormatsFromItems(const TUserLocaleItems& Items) {
  TLocaleFormats Formats;
  Formats.LocaleName = LanguageTerritory(Items.Name);
  Formats.Eras = ParseEras(Items.Eras);
  const std::string AmPmPicture = Items.TimeFormatAmPm.value_or("");

  // A short date is numbers and separators; a picture that spells names or words gives way to
  // the locale's short date of the CLDR data, which is numeric.
  const bool NumericPicture = Items.DateFormat && IsNumericDatePicture(*Items.DateFormat);
  const TLocaleItem& DatePicture = NumericPicture ? Items.DateFormat : Items.CldrShortDate;
  if (DatePicture) {
    Formats.DateSeparator =
        SeparatorFromPicture(*DatePicture, TPictureKind::Date, {}, Formats.DateSeparator);
    if (const auto Pattern = TranslateDatePicture(*DatePicture, Formats.DateSeparator, Items.Eras))
      // Linux has no calendar type: only the Gregorian branch of the calendar rules can run here.
      Formats.ShortDateFormat = ApplyCalendarRules(*Pattern, DefaultCalendarType,
                                                   SplitLocaleName(Formats.LocaleName).Language);
  }

  TTimeSettings Settings;
  if (Items.TimeFormat) {
    Settings = TimeSettingsFromPicture(*Items.TimeFormat, AmPmPicture);
    Formats.TimeSeparator = SeparatorFromPicture(*Items.TimeFormat, TPictureKind::Time, AmPmPicture,
                                                 Formats.TimeSeparator);
  }

  // An empty designator is the locale saying it has none, right for a 24-hour locale whose long
  // time pattern shows none. On the 12-hour clock it would make 1 am and 1 pm look alike, so an
  // empty one keeps its default there.
  const auto Designator = [&](const TLocaleItem& Item, std::string& Field) {
    if (Item && (!Item->empty() || Settings.ClockKind != 0))
      Field = *Item;
  };
  Designator(Items.AmString, Formats.TimeAMString);
  Designator(Items.PmString, Formats.TimePMString);
  if (Settings.ClockKind == 0 &&
      !(FitsTheClock(Formats.TimeAMString) && FitsTheClock(Formats.TimePMString)))
    UseShortDesignators(Items, Formats, Settings);
  Formats.LongTimeFormat = LongTimeFormatFor(Settings);

  TakeGivenNames(Items.ShortMonthNames, Formats.ShortMonthNames);
  TakeGivenNames(Items.LongMonthNames, Formats.LongMonthNames);
  TakeGivenNames(Items.ShortDayNames, Formats.ShortDayNames);
  TakeGivenNames(Items.LongDayNames, Formats.LongDayNames);
  return Formats;
}

std::string StrftimePicture(std::string_view Format) {
  std::string Picture;
  const auto Literal = [&](std::string_view Text) {
    for (const char C : Text)
      Picture += C == '%' ? std::string("%%") : std::string(1, C);
  };
  for (std::size_t I = 0; I < Format.size();) {
    const char C = Format[I];
    std::size_t Run = 1;
    while (I + Run < Format.size() && Format[I + Run] == C)
      ++Run;
    if (C == '\'') {
      const std::size_t Close = Format.find('\'', I + 1);
      const std::size_t End = Close == std::string_view::npos ? Format.size() : Close;
      Literal(End == I + 1 ? std::string_view("'") : Format.substr(I + 1, End - I - 1));
      I = End + 1;
      continue;
    }
    static const char* const Days[] = {"%-d", "%d", "%a", "%A"};
    static const char* const Months[] = {"%-m", "%m", "%b", "%B"};
    const std::size_t Length = Run < 4 ? Run : 4;
    if (C == 'd' || C == 'M')
      Picture += (C == 'd' ? Days : Months)[Length - 1];
    else if (C == 'y')
      Picture += Run == 2 ? "%y" : "%Y";
    else
      Literal(Format.substr(I, Run));
    I += Run;
  }
  return Picture;
}
