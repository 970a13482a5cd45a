// FormatTimeValue on arbitrary patterns, values and locale texts: no crash, never more bytes than
// 256 characters of four bytes take, and, whenever everything that went in was valid UTF-8, valid
// UTF-8 out with at most 256 code points, cut where the 256th ends.
//
// Input: one flag byte, eight value bytes, then NUL-separated texts: the pattern, the time
// separator, the date separator, the AM and PM designators, the full name of January and an era
// name. Missing texts keep their defaults.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "base/Exception.h"
#include "time/LocaleFormats.h"
#include "time/TimeValue.h"

namespace {

constexpr std::size_t MaxCodePoints = 256;

// The number of code points of Text when it is strict UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF); nothing otherwise.
std::optional<std::size_t> CodePointsOfValidUtf8(std::string_view Text) {
  const auto* P = reinterpret_cast<const unsigned char*>(Text.data());
  const auto* End = P + Text.size();
  std::size_t CodePoints = 0;
  while (P < End) {
    ++CodePoints;
    const unsigned char Lead = *P++;
    if (Lead < 0x80)
      continue;
    int Length = 0;
    std::uint32_t Code = 0;
    if (Lead >= 0xC2 && Lead <= 0xDF) {
      Length = 1;
      Code = Lead & 0x1F;
    } else if (Lead >= 0xE0 && Lead <= 0xEF) {
      Length = 2;
      Code = Lead & 0x0F;
    } else if (Lead >= 0xF0 && Lead <= 0xF4) {
      Length = 3;
      Code = Lead & 0x07;
    } else {
      return std::nullopt;
    }
    if (End - P < Length)
      return std::nullopt;
    for (int I = 0; I < Length; ++I) {
      if ((P[I] & 0xC0) != 0x80)
        return std::nullopt;
      Code = Code << 6 | (P[I] & 0x3F);
    }
    P += Length;
    const std::uint32_t Smallest[] = {0, 0x80, 0x800, 0x10000};
    if (Code < Smallest[Length] || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF))
      return std::nullopt;
  }
  return CodePoints;
}

// The first Count code points of valid UTF-8 Text.
std::string_view FirstCodePoints(std::string_view Text, std::size_t Count) {
  std::size_t Seen = 0;
  for (std::size_t I = 0; I < Text.size(); ++I)
    if ((static_cast<unsigned char>(Text[I]) & 0xC0) != 0x80 && Seen++ == Count)
      return Text.substr(0, I);
  return Text;
}

// The value either from its raw bits (any double, NaN and infinities included) or as a day of the
// calendar plus a millisecond of that day, which reaches every date element.
TimeValue ValueFrom(std::uint8_t Flags, const std::uint8_t* Bytes) {
  if (Flags & 1) {
    double Raw;
    std::memcpy(&Raw, Bytes, sizeof Raw);
    return Raw;
  }
  std::uint32_t Day;
  std::uint32_t Millisecond;
  std::memcpy(&Day, Bytes, sizeof Day);
  std::memcpy(&Millisecond, Bytes + 4, sizeof Millisecond);
  const TimeValue Days = static_cast<double>(Day % 3'652'059) - 693'593;
  return Days + static_cast<double>(Millisecond % 86'400'000) / 86'400'000.0;
}

void SetEras(std::uint8_t Flags, const std::string& Name) {
  TEraEntry Recent;
  Recent.StartDate = 19'890'108;
  Recent.Name = Name;
  TEraEntry Before;
  Before.StartDate = 19'890'107;
  Before.EndDate = INT_MIN;
  Before.CountsDown = true;
  Before.Name = Name;
  LocaleFormats.Eras = {Recent, Before};
  static const char* const Names[] = {"ja_JP", "zh_TW", "zh_CN", "C"};
  LocaleFormats.LocaleName = Names[(Flags >> 2) & 3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 9)
    return 0;
  const std::uint8_t Flags = Data[0];
  const TimeValue Value = ValueFrom(Flags, Data + 1);
  const std::string_view Rest(reinterpret_cast<const char*>(Data + 9), Size - 9);

  LocaleFormats = TLocaleFormats{};
  std::string* const Texts[] = {&LocaleFormats.TimeSeparator, &LocaleFormats.DateSeparator,
                                &LocaleFormats.TimeAMString, &LocaleFormats.TimePMString,
                                &LocaleFormats.LongMonthNames[0]};
  std::string_view Pattern;
  std::string EraName = "\xE5\xB9\xB3\xE6\x88\x90";
  bool AllValid = true;
  std::size_t Start = 0;
  for (std::size_t Index = 0; Start <= Rest.size() && Index < 7; ++Index) {
    const std::size_t Nul = std::min(Rest.find('\0', Start), Rest.size());
    const std::string_view Text = Rest.substr(Start, Nul - Start);
    AllValid = AllValid && CodePointsOfValidUtf8(Text).has_value();
    if (Index == 0)
      Pattern = Text;
    else if (Index < 6)
      *Texts[Index - 1] = Text;
    else
      EraName = Text;
    Start = Nul + 1;
  }
  if (Flags & 2)
    SetEras(Flags, EraName);

  std::string Output;
  try {
    Output = FormatTimeValue(Pattern, Value);
  } catch (const EConvertError&) {
    // Values that cannot be split, and dates outside years 1 to 9999, are refused.
    return 0;
  }
  // Even broken UTF-8, whose stray continuation bytes belong to no character, stays within this.
  if (Output.size() > 4 * MaxCodePoints)
    std::abort();
  if (AllValid) {
    const std::optional<std::size_t> CodePoints = CodePointsOfValidUtf8(Output);
    if (!CodePoints || *CodePoints > MaxCodePoints)
      std::abort();
    // Quoted text before the pattern changes nothing after it, so the cut must land where the
    // same number of code points ends, whatever bytes they take. The high four flag bits choose
    // how many code points the quoted text has.
    const std::size_t Before = 16 * (Flags >> 4) + 1;
    const std::string Prefix(Before, 'y');
    const std::string Prefixed = FormatTimeValue("'" + Prefix + "'" + std::string(Pattern), Value);
    if (Prefixed != Prefix + std::string(FirstCodePoints(Output, MaxCodePoints - Before)))
      std::abort();
  }
  if (FormatTimeValue(Pattern, Value) != Output)
    std::abort();
  return 0;
}
