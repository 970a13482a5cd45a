#include "time/Era.h"

#include <algorithm>

namespace {

// The proleptic year (year 0 is 1 B.C.) of an era table date. The division rounds toward the
// past, so that -543 * 10000 + 101 gives -543, which is 543 B.C., proleptic year -542.
std::int64_t ProlepticYearOf(int Date) {
  const std::int64_t D = Date;
  const std::int64_t Year = D >= 0 ? D / 10'000 : -((-D + 9'999) / 10'000);
  return Year < 0 ? Year + 1 : Year;
}

bool IsContinuationByte(char C) {
  return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

// Byte offset of the code point with index Index (the size when there are fewer).
std::size_t OffsetOfCodePoint(std::string_view Text, std::size_t Index) {
  std::size_t Offset = 0;
  for (std::size_t Seen = 0; Offset < Text.size(); ++Offset)
    if (!IsContinuationByte(Text[Offset]) && Seen++ == Index)
      return Offset;
  return Offset;
}

std::size_t CountCodePoints(std::string_view Text) {
  return static_cast<std::size_t>(
      std::count_if(Text.begin(), Text.end(), [](char C) { return !IsContinuationByte(C); }));
}

// "ja_JP.UTF-8" -> language "ja", territory "JP".
struct TLocaleParts {
  std::string_view Language;
  std::string_view Territory;
};

TLocaleParts SplitLocaleName(std::string_view Name) {
  const std::size_t CodesetOrModifier = std::min(Name.find('.'), Name.find('@'));
  Name = Name.substr(0, CodesetOrModifier);
  const std::size_t Separator = Name.find_first_of("_-");
  if (Separator == std::string_view::npos)
    return {Name, {}};
  return {Name.substr(0, Separator), Name.substr(Separator + 1)};
}

} // namespace

TEraOfDate EraOfDate(const std::vector<TEraEntry>& Eras, int Year, int Month, int Day) {
  const int Date = Year * 10'000 + Month * 100 + Day;
  for (const TEraEntry& Era : Eras) {
    // glibc lists some eras with their end before their start: either order covers the span.
    const int First = std::min(Era.StartDate, Era.EndDate);
    const int Last = std::max(Era.StartDate, Era.EndDate);
    if (Date < First || Date > Last)
      continue;
    const std::int64_t YearsFromStart = Year - ProlepticYearOf(Era.StartDate);
    return {Era.Name, Era.Offset + (Era.CountsDown ? -YearsFromStart : YearsFromStart), true};
  }
  return {"A.D.", Year, false};
}

std::string_view ShortEraName(std::string_view Name, std::string_view LocaleName) {
  const TLocaleParts Parts = SplitLocaleName(LocaleName);
  if (Parts.Language == "ja")
    return Name.substr(0, OffsetOfCodePoint(Name, 1));
  const bool Traditional =
      Parts.Territory == "TW" || Parts.Territory == "HK" || Parts.Territory == "MO";
  if (Parts.Language == "zh" && Traditional && CountCodePoints(Name) == 4)
    return Name.substr(OffsetOfCodePoint(Name, 2));
  return Name;
}
