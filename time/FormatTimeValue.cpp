#include "time/TimeValue.h"

#include <array>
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
char LowerCase(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}
bool IsQuote(char C) {
  return C == '"' || C == '\'';
}

// What a pattern character begins, looked up once per character.
enum class TKind : unsigned char { Other, Quote, TimeSeparator, DateSeparator, Letter };

constexpr std::array<TKind, 256> MakeKinds() {
  std::array<TKind, 256> Kinds{};
  Kinds['"'] = Kinds['\''] = TKind::Quote;
  Kinds[':'] = TKind::TimeSeparator;
  Kinds['/'] = TKind::DateSeparator;
  for (std::size_t C = 'a'; C <= 'z'; ++C)
    Kinds[C] = Kinds[C - 'a' + 'A'] = TKind::Letter;
  return Kinds;
}

constexpr std::array<TKind, 256> Kinds = MakeKinds();

TKind KindOf(char C) {
  return Kinds[static_cast<unsigned char>(C)];
}

constexpr char DigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Copies the short pieces a pattern is made of with a few fixed-size moves instead of a library
// call, which would cost more than the copy itself.
void CopySmall(char* To, const char* From, std::size_t Size) {
  if (Size >= 8 && Size <= 16) {
    std::memcpy(To, From, 8);
    std::memcpy(To + Size - 8, From + Size - 8, 8);
  } else if (Size >= 4 && Size < 8) {
    std::memcpy(To, From, 4);
    std::memcpy(To + Size - 4, From + Size - 4, 4);
  } else if (Size > 0 && Size < 4) {
    To[0] = From[0];
    To[Size / 2] = From[Size / 2];
    To[Size - 1] = From[Size - 1];
  } else if (Size > 16) {
    std::memcpy(To, From, Size);
  }
}

// The output: at most MaxTextBytes bytes, cut before a character that does not fit whole. After
// the first cut it takes nothing more, so the text is always a prefix of the full formatting.
// The bytes live in the caller's array, apart from the counters, so that the compiler can keep
// the counters in registers while bytes are stored.
class TTextBuffer {
public:
  explicit TTextBuffer(char* Data) : FData(Data) {}
  bool Full() const { return FFull; }
  std::size_t Size() const { return FSize; }

  void Append(std::string_view Piece) {
    std::size_t Take = Piece.size();
    if (Take > MaxTextBytes - FSize) {
      Take = MaxTextBytes - FSize;
      while (Take > 0 && IsContinuationByte(Piece[Take]))
        --Take;
      FFull = true;
    }
    CopySmall(FData + FSize, Piece.data(), Take);
    FSize += Take;
  }

  // Near the end: ASCII text may be cut anywhere.
  void AppendAscii(const char* Text, std::size_t Size) {
    for (std::size_t I = 0; I < Size; ++I) {
      if (FSize == MaxTextBytes) {
        FFull = true;
        return;
      }
      FData[FSize++] = Text[I];
    }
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

  // The fields of a time or a date: 0..9999, at most four digits. All four are worked out and
  // the wanted tail taken, which keeps the branches the same whatever the value.
  void AppendField(int Value, int MinDigits) {
    const unsigned V = static_cast<unsigned>(Value);
    const int Significant = 1 + (V >= 10) + (V >= 100) + (V >= 1000);
    const std::size_t Length =
        static_cast<std::size_t>(Significant > MinDigits ? Significant : MinDigits);
    char Digits[8] = {};
    std::memcpy(Digits, DigitPairs + 2 * (V / 100 % 100), 2);
    std::memcpy(Digits + 2, DigitPairs + 2 * (V % 100), 2);
    if (FSize + 4 > MaxTextBytes) {
      AppendAscii(Digits + 4 - Length, Length);
      return;
    }
    // Four bytes always move; those past Length lie beyond the end of the text.
    std::memcpy(FData + FSize, Digits + 4 - Length, 4);
    FSize += Length;
  }

private:
  char* FData;
  std::size_t FSize = 0;
  bool FFull = false;
};

[[noreturn]] void ThrowOutOfRange() {
  throw EConvertError("Time value out of range");
}

// X rounded to the nearest whole number, an exact half to the even neighbour, whatever the
// floating-point rounding mode. |X| < 2^63.
std::int64_t RoundHalfEven(double X) {
  const std::int64_t Whole = static_cast<std::int64_t>(X); // toward zero
  const double Fraction = X - static_cast<double>(Whole);  // exact
  const bool Odd = (Whole & 1) != 0;
  // Without branches: the fraction is as good as random from one value to the next.
  const bool Up = (Fraction > 0.5) | ((Fraction == 0.5) & Odd);
  const bool Down = (Fraction < -0.5) | ((Fraction == -0.5) & Odd);
  return Whole + Up - Down;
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
    const std::uint64_t Magnitude = static_cast<std::uint64_t>(M < 0 ? -M : M);
    const std::int64_t Days = static_cast<std::int64_t>(Magnitude / Calendar::MillisecondsPerDay);
    const unsigned T = static_cast<unsigned>(Magnitude % Calendar::MillisecondsPerDay);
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
  if (Pattern.size() - At < 4)
    return false;
  // Only a letter and its capital become the same letter with bit 5 set.
  unsigned char Four[4];
  std::memcpy(Four, Pattern.data() + At, 4);
  return (Four[0] | 0x20) == 'a' && (Four[1] | 0x20) == 'm' && (Four[2] | 0x20) == 'p' &&
         (Four[3] | 0x20) == 'm';
}

// The characters the look-ahead of an hour element stops at: quotes, a, A, h and H.
constexpr std::array<bool, 256> MakeLookAheadStops() {
  std::array<bool, 256> Stops{};
  for (const unsigned char C : {'"', '\'', 'a', 'A', 'h', 'H'})
    Stops[C] = true;
  return Stops;
}

constexpr std::array<bool, 256> EndsLookAhead = MakeLookAheadStops();

// Whether an hour element whose run ends at From is followed by an AMPM element: the first a or A
// outside quoted text decides, unless an h or H comes first.
bool AmPmFollows(std::string_view Pattern, std::size_t From) {
  for (std::size_t I = From; I < Pattern.size(); ++I) {
    const char C = Pattern[I];
    if (!EndsLookAhead[static_cast<unsigned char>(C)])
      continue;
    if (IsQuote(C)) {
      I = Pattern.find(C, I + 1);
      if (I == std::string_view::npos)
        return false;
    } else {
      return (C == 'a' || C == 'A') && StartsWithAmPm(Pattern, I);
    }
  }
  return false;
}

// One walk of a pattern. Letters outside the elements below (and a run of a or A that does not
// begin AMPM) are copied unchanged; like every letter element they end an hour element's reach,
// so the m in "h x m" is a month.
class TFormatter {
public:
  TFormatter(std::string_view Pattern, TimeValue Value, const TLocaleFormats& Formats, char* Text)
      : FPattern(Pattern), FFields(Value), FFormats(Formats), FOut(Text) {}

  // The length of the text written.
  std::size_t Run() {
    while (FAt < FPattern.size() && !FOut.Full()) {
      const char C = FPattern[FAt];
      switch (KindOf(C)) {
      case TKind::Quote:
        QuotedText(C);
        break;
      case TKind::TimeSeparator:
        Separator(FFormats.TimeSeparator);
        break;
      case TKind::DateSeparator:
        Separator(FFormats.DateSeparator);
        break;
      case TKind::Letter:
        Element(C);
        break;
      case TKind::Other:
        OtherCharacters();
        break;
      }
    }
    return FOut.Size();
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
    while (End < FPattern.size() && KindOf(FPattern[End]) == TKind::Other)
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
    const bool AfterHour = FAfterHour;
    FAfterHour = false;
    switch (LowerCase(Letter)) {
    case 'h':
      FOut.AppendField(ShownHour(End), Count == 1 ? 1 : 2);
      FAfterHour = true;
      break;
    case 'n':
      FOut.AppendField(FFields.Minute(), Count == 1 ? 1 : 2);
      break;
    case 'm':
      if (AfterHour)
        FOut.AppendField(FFields.Minute(), Count == 1 ? 1 : 2);
      else
        Month(Count);
      break;
    case 's':
      FOut.AppendField(FFields.Second(), Count == 1 ? 1 : 2);
      break;
    case 'z':
      FOut.AppendField(FFields.Millisecond(), Count >= 3 ? 3 : static_cast<int>(Count));
      break;
    case 'd':
      DayElement(Count);
      break;
    case 'y':
      if (Count <= 2)
        FOut.AppendField(FFields.Date().Year % 100, 2);
      else
        FOut.AppendField(FFields.Date().Year, 4);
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
      FOut.AppendField(Month, static_cast<int>(Count));
    else
      FOut.Append(Count == 3 ? FFormats.ShortMonthNames[Month - 1]
                             : FFormats.LongMonthNames[Month - 1]);
  }

  // d and dd: the day of the month; ddd: the abbreviated day name; dddd and longer: the full name.
  void DayElement(std::size_t Count) {
    if (Count <= 2) {
      FOut.AppendField(FFields.Date().Day, static_cast<int>(Count));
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
  char Text[MaxTextBytes];
  const std::size_t Size = TFormatter(Pattern, Value, LocaleFormats, Text).Run();
  return std::string(Text, Size);
}

std::string ShortDateText(TimeValue Value) {
  return FormatTimeValue(LocaleFormats.ShortDateFormat, Value);
}

std::string LongTimeText(TimeValue Value) {
  return FormatTimeValue(LocaleFormats.LongTimeFormat, Value);
}
