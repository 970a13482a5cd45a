#include "time/TimeValue.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/Exception.h"
#include "time/Calendar.h"
#include "time/Era.h"
#include "time/LocaleFormats.h"

namespace {

constexpr std::size_t MaxTextBytes = 256;

bool IsContinuationByte(char C) {
  return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}
bool IsLetter(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}
char LowerCase(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}
bool IsQuote(char C) {
  return C == '"' || C == '\'';
}

// The output: at most MaxTextBytes bytes, cut before a character that does not fit whole. After
// the first cut it takes nothing more, so the text is always a prefix of the full formatting.
class TTextBuffer {
public:
  bool Full() const { return FFull; }

  void Append(std::string_view Piece) {
    std::size_t Take = Piece.size();
    if (Take > MaxTextBytes - FSize) {
      Take = MaxTextBytes - FSize;
      while (Take > 0 && IsContinuationByte(Piece[Take]))
        --Take;
      FFull = true;
    }
    if (Take != 0)
      std::memcpy(FData + FSize, Piece.data(), Take);
    FSize += Take;
  }

  // Value in decimal with at least MinDigits digits (leading zeros), a minus sign before them.
  void AppendNumber(std::int64_t Value, int MinDigits) {
    char Digits[24];
    char* End = Digits + sizeof Digits;
    char* Begin = End;
    std::uint64_t Magnitude = Value < 0 ? 0 - static_cast<std::uint64_t>(Value) : Value;
    do {
      *--Begin = static_cast<char>('0' + Magnitude % 10);
      Magnitude /= 10;
    } while (Magnitude != 0);
    while (End - Begin < MinDigits)
      *--Begin = '0';
    if (Value < 0)
      *--Begin = '-';
    Append(std::string_view(Begin, static_cast<std::size_t>(End - Begin)));
  }

  std::string Text() const { return std::string(FData, FSize); }

private:
  char FData[MaxTextBytes];
  std::size_t FSize = 0;
  bool FFull = false;
};

[[noreturn]] void ThrowOutOfRange() {
  throw EConvertError("Time value out of range");
}

// X rounded to the nearest whole number, an exact half to the even neighbour, whatever the
// floating-point rounding mode. |X| < 2^63.
std::int64_t RoundHalfEven(double X) {
  std::int64_t Whole = static_cast<std::int64_t>(X);      // toward zero
  const double Fraction = X - static_cast<double>(Whole); // exact
  if (Fraction > 0.5 || (Fraction == 0.5 && (Whole & 1) != 0))
    ++Whole;
  else if (Fraction < -0.5 || (Fraction == -0.5 && (Whole & 1) != 0))
    --Whole;
  return Whole;
}

// The fields of one value, split when the first element asks for one. The value is rounded to the
// nearest millisecond, not truncated, so a difference of two readings that lands a hair below a
// whole millisecond shows that millisecond. A negative value shows the time of day of its absolute
// value on a day counted back from 30 December 1899.
class TFields {
public:
  explicit TFields(TimeValue Value) : FValue(Value) {}

  int Hour() { return Split().Hour; }
  int Minute() { return Split().Minute; }
  int Second() { return Split().Second; }
  int Millisecond() { return Split().Millisecond; }
  const Calendar::TDate& Date() { return SplitDate().Date; }
  int DayOfWeek() { return SplitDate().DayOfWeek; } // 0 is Sunday

  const TEraOfDate& Era(const std::vector<TEraEntry>& Eras) {
    if (!FEra) {
      const Calendar::TDate& D = Date();
      FEra = EraOfDate(Eras, D.Year, D.Month, D.Day);
    }
    return *FEra;
  }

private:
  struct TTime {
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
    std::int64_t DayNumber = 0;
  };
  struct TDay {
    Calendar::TDate Date;
    int DayOfWeek = 0;
  };

  const TTime& Split() {
    if (!FTime) {
      const double Product = FValue * static_cast<double>(Calendar::MillisecondsPerDay);
      if (!(std::fabs(Product) < 9'223'372'036'854'775'808.0)) // 2^63; NaN fails too
        ThrowOutOfRange();
      const std::int64_t M = RoundHalfEven(Product);
      const std::int64_t Magnitude = M < 0 ? -M : M;
      const std::int64_t Days = Magnitude / Calendar::MillisecondsPerDay;
      const int T = static_cast<int>(Magnitude % Calendar::MillisecondsPerDay);
      TTime Time;
      Time.Hour = T / 3'600'000;
      Time.Minute = T / 60'000 % 60;
      Time.Second = T % 60'000 / 1'000;
      Time.Millisecond = T % 1'000;
      Time.DayNumber = Calendar::DayNumberOfTimeValueZero + (M < 0 ? -Days : Days);
      FTime = Time;
    }
    return *FTime;
  }

  const TDay& SplitDate() {
    if (!FDay) {
      const std::int64_t DayNumber = Split().DayNumber;
      if (DayNumber < 1 || DayNumber > Calendar::LastDayNumber)
        ThrowOutOfRange();
      FDay = TDay{Calendar::DateFromDayNumber(DayNumber), static_cast<int>(DayNumber % 7)};
    }
    return *FDay;
  }

  TimeValue FValue;
  std::optional<TTime> FTime;
  std::optional<TDay> FDay;
  std::optional<TEraOfDate> FEra;
};

bool StartsWithAmPm(std::string_view Pattern, std::size_t At) {
  if (Pattern.size() - At < 4)
    return false;
  return LowerCase(Pattern[At]) == 'a' && LowerCase(Pattern[At + 1]) == 'm' &&
         LowerCase(Pattern[At + 2]) == 'p' && LowerCase(Pattern[At + 3]) == 'm';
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
    } else if (C == 'h' || C == 'H') {
      return false;
    } else if (C == 'a' || C == 'A') {
      return StartsWithAmPm(Pattern, I);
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
      else if (IsLetter(C))
        Element(C);
      else
        OtherCharacters();
    }
    return FOut.Text();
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
  void OtherCharacters() {
    std::size_t End = FAt + 1;
    while (End < FPattern.size()) {
      const char C = FPattern[End];
      if (IsQuote(C) || C == ':' || C == '/' || IsLetter(C))
        break;
      ++End;
    }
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
    const bool AfterHour = FAfterHour;
    FAfterHour = false;
    switch (LowerCase(Letter)) {
    case 'h':
      FOut.AppendNumber(ShownHour(End), Count == 1 ? 1 : 2);
      FAfterHour = true;
      break;
    case 'n':
      FOut.AppendNumber(FFields.Minute(), Count == 1 ? 1 : 2);
      break;
    case 'm':
      if (AfterHour)
        FOut.AppendNumber(FFields.Minute(), Count == 1 ? 1 : 2);
      else
        Month(Count);
      break;
    case 's':
      FOut.AppendNumber(FFields.Second(), Count == 1 ? 1 : 2);
      break;
    case 'z':
      FOut.AppendNumber(FFields.Millisecond(), Count >= 3 ? 3 : static_cast<int>(Count));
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
      FOut.AppendNumber(Month, static_cast<int>(Count));
    else
      FOut.Append(Count == 3 ? FFormats.ShortMonthNames[Month - 1]
                             : FFormats.LongMonthNames[Month - 1]);
  }

  // d and dd: the day of the month; ddd: the abbreviated day name; dddd and longer: the full name.
  void DayElement(std::size_t Count) {
    if (Count <= 2) {
      FOut.AppendNumber(FFields.Date().Day, static_cast<int>(Count));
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
      FOut.AppendNumber(Year % 100, static_cast<int>(Count));
    else
      FOut.AppendNumber(Year, 4);
  }

  std::string_view FPattern;
  TFields FFields;
  const TLocaleFormats& FFormats;
  TTextBuffer FOut;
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
