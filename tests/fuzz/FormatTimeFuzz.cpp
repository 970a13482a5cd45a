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
#include <string>
#include <string_view>

#include "base/Exception.h"
#include "base/Text.h"
#include "time/LocaleFormats.h"
#include "time/TimeValue.h"

namespace {

constexpr std::size_t MaxCodePoints = 256;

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
    AllValid = AllValid && IsValidUtf8(Text);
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
    if (!IsValidUtf8(Output) || CountCodePoints(Output) > MaxCodePoints)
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
