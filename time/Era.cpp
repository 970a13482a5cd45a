#include "time/Era.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

#include "base/Text.h"

namespace {

// The proleptic year (year 0 is 1 B.C.) of an era table date. The division rounds toward the
// past, so that -543 * 10000 + 101 gives -543, which is 543 B.C., proleptic year -542.
std::int64_t ProlepticYearOf(int Date) {
  const std::int64_t D = Date;
  const std::int64_t Year = D >= 0 ? D / 10'000 : -((-D + 9'999) / 10'000);
  return Year < 0 ? Year + 1 : Year;
}

bool IsCjkLanguage(std::string_view Language) {
  // zh, ja, ko, and the Chinese languages glibc names on their own.
  for (const std::string_view Cjk : {"zh", "ja", "ko", "cmn", "hak", "lzh", "nan", "yue"})
    if (Language == Cjk)
      return true;
  return false;
}

// Copies quoted text from Pattern[I] (an opening quote) through its closing quote.
std::size_t CopyQuoted(std::string_view Pattern, std::size_t I, std::string& Out) {
  const std::size_t Close = std::min(Pattern.find(Pattern[I], I + 1), Pattern.size() - 1);
  Out += Pattern.substr(I, Close - I + 1);
  return Close + 1;
}

std::string RewriteForEraCalendar(std::string_view Pattern) {
  std::string Out;
  for (std::size_t I = 0; I < Pattern.size();) {
    const std::string_view Rest = Pattern.substr(I);
    if (Rest.front() == '"' || Rest.front() == '\'') {
      I = CopyQuoted(Pattern, I, Out);
    } else if (StartsWithNoCase(Rest, "gg")) {
      Out += "ggg";
      I += 2;
    } else if (StartsWithNoCase(Rest, "yyyy")) {
      Out += "eeee";
      I += 4;
    } else if (StartsWithNoCase(Rest, "yy")) {
      Out += "ee";
      I += 2;
    } else if (AsciiLower(Rest.front()) == 'y') {
      Out += 'e';
      ++I;
    } else {
      Out += Rest.front();
      ++I;
    }
  }
  return Out;
}

std::string WithoutEraNames(std::string_view Pattern) {
  std::string Out;
  for (std::size_t I = 0; I < Pattern.size();) {
    if (Pattern[I] == '"' || Pattern[I] == '\'')
      I = CopyQuoted(Pattern, I, Out);
    else if (AsciiLower(Pattern[I++]) != 'g')
      Out += Pattern[I - 1];
  }
  return Out;
}

std::optional<int> ParseInt(std::string_view Text) {
  int Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc{} || End != Text.data() + Text.size() || Text.empty())
    return std::nullopt;
  return Value;
}

// "[-]yyyy/mm/dd" as Year * 10000 + Month * 100 + Day; "+*" and "-*" as the open ends.
std::optional<int> ParseEraDate(std::string_view Text) {
  if (Text == "+*")
    return INT_MAX;
  if (Text == "-*")
    return INT_MIN;
  const std::size_t First = Text.find('/', 1);
  const std::size_t Second = First == std::string_view::npos ? First : Text.find('/', First + 1);
  if (Second == std::string_view::npos)
    return std::nullopt;
  const auto Year = ParseInt(Text.substr(0, First));
  const auto Month = ParseInt(Text.substr(First + 1, Second - First - 1));
  const auto Day = ParseInt(Text.substr(Second + 1));
  if (!Year || !Month || !Day || *Month < 1 || *Month > 12 || *Day < 1 || *Day > 31 ||
      *Year <= INT_MIN / 10'000 + 1 || *Year >= INT_MAX / 10'000 - 1)
    return std::nullopt;
  return *Year * 10'000 + *Month * 100 + *Day;
}

std::optional<TEraEntry> ParseEra(std::string_view Entry) {
  std::string_view Fields[5];
  for (std::string_view& Field : Fields) {
    const std::size_t Colon = Entry.find(':');
    if (Colon == std::string_view::npos)
      return std::nullopt;
    Field = Entry.substr(0, Colon);
    Entry.remove_prefix(Colon + 1);
  }
  const auto Offset = ParseInt(Fields[1]);
  const auto Start = ParseEraDate(Fields[2]);
  const auto End = ParseEraDate(Fields[3]);
  if ((Fields[0] != "+" && Fields[0] != "-") || !Offset || !Start || !End || Fields[4].empty())
    return std::nullopt;
  // As glibc counts: '+' numbers the years from the start date toward the end date, '-' the other
  // way; an era whose end lies before its start (Taiwan's years before the republic) runs into
  // the past, so '+' counts its years up toward the past.
  TEraEntry Era;
  Era.CountsDown = (Fields[0] == "-") != (*End < *Start);
  Era.Offset = *Offset;
  Era.StartDate = *Start;
  Era.EndDate = *End;
  Era.Name = Fields[4];
  return Era;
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
  const TLocaleNameParts Parts = SplitLocaleName(LocaleName);
  if (Parts.Language == "ja")
    return FirstCodePoints(Name, 1);
  const bool Traditional =
      Parts.Territory == "TW" || Parts.Territory == "HK" || Parts.Territory == "MO";
  if (Parts.Language == "zh" && Traditional && CountCodePoints(Name) == 4)
    return Name.substr(FirstCodePoints(Name, 2).size());
  return Name;
}

std::string ApplyCalendarRules(std::string_view ShortDate, int CalendarType,
                               std::string_view Language) {
  if (CalendarType == 3 || CalendarType == 4 || CalendarType == 5)
    return RewriteForEraCalendar(ShortDate);
  if (IsCjkLanguage(Language))
    return WithoutEraNames(ShortDate);
  return std::string(ShortDate);
}

std::vector<TEraEntry> ParseEras(const std::vector<std::string>& Entries) {
  std::vector<TEraEntry> Eras;
  for (const std::string& Entry : Entries)
    if (auto Era = ParseEra(Entry))
      Eras.push_back(std::move(*Era));
  return Eras;
}
