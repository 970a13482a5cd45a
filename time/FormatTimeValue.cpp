#include "time/TimeValue.h"

#include <cmath>
#include <cstdint>
#include <optional>

#include "base/Exception.h"
#include "base/Text.h"
#include "time/Calendar.h"
#include "time/Era.h"
#include "time/LocaleFormats.h"

namespace {

// At most 256 characters (code points). Broken UTF-8 may hold continuation bytes that belong to no
// character, so the bytes are bounded too, at what 256 characters can take; only broken text
// reaches that bound, and it is cut there wherever it falls.
constexpr std::size_t MaxTextCharacters = 256;
constexpr std::size_t MaxTextBytes = 4 * MaxTextCharacters;

// Room for every text the program shows, so that one allocation serves a whole formatting.
constexpr std::size_t ReservedBytes = 64;

bool IsQuote(char C) {
  return C == '"' || C == '\'';
}

// Quotes, separators and letters have a meaning in a pattern; every other character is text.
bool IsPlainText(char C) {
  return !IsQuote(C) && C != ':' && C != '/' && !IsAsciiLetter(C);
}

// Value in decimal with at least MinDigits digits (leading zeros), a minus sign before them.
std::string ZeroPadded(std::int64_t Value, std::size_t MinDigits) {
  const std::uint64_t Magnitude =
      Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : static_cast<std::uint64_t>(Value);
  std::string Digits = std::to_string(Magnitude);
  if (Digits.size() < MinDigits)
    Digits.insert(0, MinDigits - Digits.size(), '0');
  if (Value < 0)
    Digits.insert(0, 1, '-');
  return Digits;
}

// The text being made: at most 256 characters. A piece that does not fit whole is cut before the
// first character that does not fit, never inside one; the text is then full and the walk ends,
// so the text is always the start of the full formatting.
class TText {
public:
  TText() { FBytes.reserve(ReservedBytes); }

  bool Full() const { return FCharacters == MaxTextCharacters || FBytes.size() == MaxTextBytes; }

  void Append(std::string_view Piece) {
    const std::string_view Room = Piece.substr(0, MaxTextBytes - FBytes.size());
    const std::string_view Taken = FirstCodePoints(Room, MaxTextCharacters - FCharacters);
    FCharacters += CountCodePoints(Taken);
    FBytes.append(Taken);
  }

  void AppendNumber(std::int64_t Value, std::size_t MinDigits) {
    Append(ZeroPadded(Value, MinDigits));
  }

  std::string Release() { return std::move(FBytes); }

private:
  std::string FBytes;
  std::size_t FCharacters = 0;
};

[[noreturn]] void ThrowOutOfRange() {
  throw EConvertError("Time value out of range");
}

// X rounded to the nearest whole number, an exact half to the even neighbour, whatever the
// floating-point rounding mode. |X| < 2^63.
std::int64_t RoundHalfEven(double X) {
  const std::int64_t Whole = static_cast<std::int64_t>(X); // toward zero
  const double Fraction = X - static_cast<double>(Whole);  // exact
  const bool Odd = Whole % 2 != 0;
  if (Fraction > 0.5 || (Fraction == 0.5 && Odd))
    return Whole + 1;
  if (Fraction < -0.5 || (Fraction == -0.5 && Odd))
    return Whole - 1;
  return Whole;
}

// The fields of one value, split once when the formatting starts. The value is rounded to the
// nearest millisecond, not truncated, so a difference of two readings that lands a hair below a
// whole millisecond shows that millisecond. A negative value shows the time of day of its absolute
// value on a day counted back from 30 December 1899. A value that cannot be split raises its
// error only when an element asks for a field, so a pattern of plain text never fails.
class TFields {
public:
  explicit TFields(TimeValue Value) { Split(Value); }

  int Hour() const { return Timed().Hour; }
  int Minute() const { return Timed().Minute; }
  int Second() const { return Timed().Second; }
  int Millisecond() const { return Timed().Millisecond; }
  const Calendar::TDate& Date() { return Dated().Date; }
  int DayOfWeek() { return Dated().DayOfWeek; } // 0 is Sunday

  const TEraOfDate& Era(const std::vector<TEraEntry>& Eras) {
    if (!FEra) {
      const Calendar::TDate& D = Date();
      FEra = EraOfDate(Eras, D.Year, D.Month, D.Day);
    }
    return *FEra;
  }

private:
  struct TSplit {
    bool HasTime = false;
    bool HasDate = false; // the day lies in years 1 to 9999
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    std::int64_t DayNumber = 0;
    Calendar::TDate Date; // year 0 until worked out
    int DayOfWeek = 0;
  };

  const TSplit& Timed() const {
    if (!FSplit.HasTime)
      ThrowOutOfRange();
    return FSplit;
  }

  // The calendar date only for patterns that show it.
  const TSplit& Dated() {
    if (!FSplit.HasDate)
      ThrowOutOfRange();
    if (FSplit.Date.Year == 0) {
      FSplit.Date = Calendar::DateFromDayNumber(FSplit.DayNumber);
      FSplit.DayOfWeek = static_cast<int>(FSplit.DayNumber % 7);
    }
    return FSplit;
  }

  void Split(TimeValue Value) {
    const double Product = Value * static_cast<double>(Calendar::MillisecondsPerDay);
    if (!(std::fabs(Product) < 9'223'372'036'854'775'808.0)) // 2^63; NaN fails too
      return;
    const std::int64_t M = RoundHalfEven(Product);
    const std::int64_t Magnitude = M < 0 ? -M : M;
    const std::int64_t Days = Magnitude / Calendar::MillisecondsPerDay;
    const std::int64_t T = Magnitude % Calendar::MillisecondsPerDay;
    FSplit.HasTime = true;
    FSplit.Hour = static_cast<int>(T / 3'600'000);
    FSplit.Minute = static_cast<int>(T / 60'000 % 60);
    FSplit.Second = static_cast<int>(T % 60'000 / 1'000);
    FSplit.Millisecond = static_cast<int>(T % 1'000);
    const std::int64_t DayNumber = Calendar::DayNumberOfTimeValueZero + (M < 0 ? -Days : Days);
    FSplit.HasDate = DayNumber >= 1 && DayNumber <= Calendar::LastDayNumber;
    FSplit.DayNumber = DayNumber;
  }

  TSplit FSplit;
  std::optional<TEraOfDate> FEra;
};

bool StartsWithAmPm(std::string_view Pattern, std::size_t At) {
  return StartsWithNoCase(Pattern.substr(At), "ampm");
}

// Whether an hour element whose run ends at From is followed by an AMPM element: the first a or A
// outside quoted text decides, unless an h or H comes first.
bool AmPmFollows(std::string_view Pattern, std::size_t From) {
  for (std::size_t I = From; I < Pattern.size(); ++I) {
    const char C = Pattern[I];
    if (IsQuote(C)) {
      I = Pattern.find(C, I + 1);
      if (I == std::string_view::npos)
        return false;
    } else if (C == 'a' || C == 'A') {
      return StartsWithAmPm(Pattern, I);
    } else if (C == 'h' || C == 'H') {
      return false;
    }
  }
  return false;
}

// One walk of a pattern. Letters outside the elements below (and a run of a or A that does not
// begin AMPM) are copied unchanged; like every letter element they end an hour element's reach,
// so the m in "h x m" is a month.
class TFormatter {
public:
  TFormatter(std::string_view Pattern, TimeValue Value, const TLocaleFormats& Formats)
      : FPattern(Pattern), FFields(Value), FFormats(Formats) {}

  std::string Run() {
    while (FAt < FPattern.size() && !FOut.Full()) {
      const char C = FPattern[FAt];
      if (IsQuote(C))
        QuotedText(C);
      else if (C == ':')
        Separator(FFormats.TimeSeparator);
      else if (C == '/')
        Separator(FFormats.DateSeparator);
      else if (IsAsciiLetter(C))
        Element(C);
      else
        PlainText();
    }
    return FOut.Release();
  }

private:
  void QuotedText(char Quote) {
    const std::size_t Close = FPattern.find(Quote, FAt + 1);
    const std::size_t End = Close == std::string_view::npos ? FPattern.size() : Close;
    FOut.Append(FPattern.substr(FAt + 1, End - FAt - 1));
    FAt = Close == std::string_view::npos ? End : End + 1;
  }

  void Separator(const std::string& Text) {
    FOut.Append(Text);
    ++FAt;
  }

  // A run of characters copied as they stand: whole UTF-8 sequences, spaces, digits, full stops.
  void PlainText() {
    std::size_t End = FAt + 1;
    while (End < FPattern.size() && IsPlainText(FPattern[End]))
      ++End;
    FOut.Append(FPattern.substr(FAt, End - FAt));
    FAt = End;
  }

  void Element(char Letter) {
    if ((Letter == 'a' || Letter == 'A') && StartsWithAmPm(FPattern, FAt)) {
      FOut.Append(FFields.Hour() < 12 ? FFormats.TimeAMString : FFormats.TimePMString);
      FAt += 4;
      FAmPmWalked = true;
      FAfterHour = false;
      return;
    }
    std::size_t End = FAt + 1;
    while (End < FPattern.size() && FPattern[End] == Letter)
      ++End;
    const std::size_t Count = End - FAt;
    const std::size_t OneOrTwo = Count == 1 ? 1 : 2;
    const bool AfterHour = FAfterHour;
    FAfterHour = false;
    switch (AsciiLower(Letter)) {
    case 'h':
      FOut.AppendNumber(ShownHour(End), OneOrTwo);
      FAfterHour = true;
      break;
    case 'n':
      FOut.AppendNumber(FFields.Minute(), OneOrTwo);
      break;
    case 'm':
      if (AfterHour)
        FOut.AppendNumber(FFields.Minute(), OneOrTwo);
      else
        Month(Count);
      break;
    case 's':
      FOut.AppendNumber(FFields.Second(), OneOrTwo);
      break;
    case 'z':
      FOut.AppendNumber(FFields.Millisecond(), Count >= 3 ? 3 : Count);
      break;
    case 'd':
      DayElement(Count);
      break;
    case 'y':
      if (Count <= 2)
        FOut.AppendNumber(FFields.Date().Year % 100, 2);
      else
        FOut.AppendNumber(FFields.Date().Year, 4);
      break;
    case 'g':
      EraName(Count);
      break;
    case 'e':
      EraYear(Count);
      break;
    default:
      FOut.Append(FPattern.substr(FAt, Count));
      break;
    }
    FAt = End;
  }

  int ShownHour(std::size_t RunEnd) {
    const int Hour = FFields.Hour();
    if (!FAmPmWalked && !AmPmFollows(FPattern, RunEnd))
      return Hour;
    const int Twelve = Hour % 12;
    return Twelve == 0 ? 12 : Twelve;
  }

  void Month(std::size_t Count) {
    const int Month = FFields.Date().Month;
    if (Count <= 2)
      FOut.AppendNumber(Month, Count);
    else
      FOut.Append(Count == 3 ? FFormats.ShortMonthNames[Month - 1]
                             : FFormats.LongMonthNames[Month - 1]);
  }

  // d and dd: the day of the month; ddd: the abbreviated day name; dddd and longer: the full name.
  void DayElement(std::size_t Count) {
    if (Count <= 2) {
      FOut.AppendNumber(FFields.Date().Day, Count);
      return;
    }
    const int Weekday = FFields.DayOfWeek();
    FOut.Append(Count == 3 ? FFormats.ShortDayNames[Weekday] : FFormats.LongDayNames[Weekday]);
  }

  // The Common Era's "A.D." is never shortened: only the locale's own era names have short forms.
  void EraName(std::size_t Count) {
    const TEraOfDate& Era = FFields.Era(FFormats.Eras);
    if (Count == 1 && Era.FromLocale)
      FOut.Append(ShortEraName(Era.Name, FFormats.LocaleName));
    else
      FOut.Append(Era.Name);
  }

  // e and ee show the era year modulo 100 (e without a leading zero), eee and longer four digits.
  void EraYear(std::size_t Count) {
    const std::int64_t Year = FFields.Era(FFormats.Eras).Year;
    if (Count <= 2)
      FOut.AppendNumber(Year % 100, Count);
    else
      FOut.AppendNumber(Year, 4);
  }

  std::string_view FPattern;
  TFields FFields;
  const TLocaleFormats& FFormats;
  TText FOut;
  std::size_t FAt = 0;
  bool FAmPmWalked = false;
  bool FAfterHour = false; // the letter element walked last was an hour element
};

} // namespace

std::string FormatTimeValue(std::string_view Pattern, TimeValue Value) {
  return TFormatter(Pattern, Value, LocaleFormats).Run();
}

std::string ShortDateText(TimeValue Value) {
  return FormatTimeValue(LocaleFormats.ShortDateFormat, Value);
}

std::string LongTimeText(TimeValue Value) {
  return FormatTimeValue(LocaleFormats.LongTimeFormat, Value);
}
