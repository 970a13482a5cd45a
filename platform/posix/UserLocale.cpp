#include "platform/UserLocale.h"

#include "base/Text.h"
#include "platform/ConfigFolder.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <memory>
#include <string_view>

namespace {

std::string_view Unquoted(std::string_view Value) {
  if (Value.size() >= 2 && (Value.front() == '"' || Value.front() == '\'') &&
      Value.back() == Value.front())
    return Value.substr(1, Value.size() - 2);
  return Value;
}

// LC_TIME and LANG of the per-user locale file, in its KEY=VALUE form (values may be quoted,
// "#" starts a comment line, a later line overrides an earlier one). A missing or unreadable
// file sets neither, and so does one that is no regular file or is longer than any real one.
struct TFileLocale {
  std::string LcTime;
  std::string Lang;
};

TFileLocale ReadUserLocaleFile() {
  TFileLocale Result;
  const std::optional<TFileText> File = ReadRegularFile(UserLocaleFilePath(), LocaleFileMaxBytes);
  std::string_view Rest = File ? std::string_view(File->Bytes) : std::string_view{};
  while (!Rest.empty()) {
    const std::size_t End = std::min(Rest.find('\n'), Rest.size());
    const std::string_view Text = Trim(Rest.substr(0, End));
    Rest.remove_prefix(std::min(End + 1, Rest.size()));
    const std::size_t Equals = Text.find('=');
    if (Text.empty() || Text.front() == '#' || Equals == std::string_view::npos)
      continue;
    const std::string_view Key = Trim(Text.substr(0, Equals));
    const std::string Value(Unquoted(Trim(Text.substr(Equals + 1))));
    if (Key == "LC_TIME")
      Result.LcTime = Value;
    else if (Key == "LANG")
      Result.Lang = Value;
  }
  return Result;
}

std::string Environment(const char* Name) {
  const char* Value = std::getenv(Name);
  return Value ? Value : "";
}

bool IsCLocale(std::string_view Name) {
  return Name == "C" || Name == "POSIX" || Name.substr(0, 2) == "C.";
}

struct TIconvCloser {
  void operator()(iconv_t Descriptor) const { iconv_close(Descriptor); }
};
using TIconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, TIconvCloser>;

// Turns the texts of one locale into UTF-8; a text that does not convert cleanly is unreadable.
class TToUtf8 {
public:
  explicit TToUtf8(std::string_view Codeset) {
    if (Codeset != "UTF-8") {
      const iconv_t Descriptor = iconv_open("UTF-8", std::string(Codeset).c_str());
      if (Descriptor != reinterpret_cast<iconv_t>(-1))
        FConverter.reset(Descriptor);
      else
        FUnconvertible = true;
    }
  }

  TLocaleItem operator()(const char* Text) const {
    if (FUnconvertible || Text == nullptr)
      return std::nullopt;
    std::string Result;
    if (!FConverter) {
      Result = Text;
    } else {
      iconv(FConverter.get(), nullptr, nullptr, nullptr, nullptr);
      std::string In(Text);
      char* InPtr = In.data();
      std::size_t InLeft = In.size();
      while (InLeft > 0) {
        char Buffer[256];
        char* OutPtr = Buffer;
        std::size_t OutLeft = sizeof Buffer;
        const std::size_t Done = iconv(FConverter.get(), &InPtr, &InLeft, &OutPtr, &OutLeft);
        Result.append(Buffer, static_cast<std::size_t>(OutPtr - Buffer));
        if (Done == static_cast<std::size_t>(-1) && errno != E2BIG)
          return std::nullopt;
      }
    }
    if (!IsValidUtf8(Result))
      return std::nullopt;
    return Result;
  }

private:
  TIconv FConverter;
  bool FUnconvertible = false;
};

struct TLocaleFreer {
  void operator()(locale_t Locale) const { freelocale(Locale); }
};
using TLocale = std::unique_ptr<std::remove_pointer_t<locale_t>, TLocaleFreer>;

// glibc keeps the ERA entries one after another, each ended by a NUL, and tells their number
// apart; POSIX writes them as one text separated by ";". Both forms are split here. The number is
// a 32-bit word that nl_langinfo_l hands back in the place of a pointer: only its low half counts.
std::vector<std::string> EraEntries(locale_t Locale, const TToUtf8& ToUtf8) {
  std::vector<std::string> Entries;
  const auto Count = static_cast<std::uint32_t>(
      reinterpret_cast<std::uintptr_t>(nl_langinfo_l(_NL_TIME_ERA_NUM_ENTRIES, Locale)));
  const char* Entry = nl_langinfo_l(ERA, Locale);
  for (std::size_t I = 0; I < Count && Entry != nullptr;
       ++I, Entry += std::string_view(Entry).size() + 1) {
    const TLocaleItem Text = ToUtf8(Entry);
    if (!Text)
      continue;
    std::string_view Rest = *Text;
    while (!Rest.empty()) {
      const std::size_t End = Rest.find(';');
      if (!Rest.substr(0, End).empty())
        Entries.emplace_back(Rest.substr(0, End));
      Rest = End == std::string_view::npos ? std::string_view{} : Rest.substr(End + 1);
    }
  }
  return Entries;
}

} // namespace

std::string UserLocaleFilePath() {
  return UserConfigFolder() + "/locale.conf";
}

std::string UserTimeLocaleName() {
  if (std::string Name = Environment("LC_ALL"); !Name.empty())
    return Name;
  const TFileLocale File = ReadUserLocaleFile();
  for (const std::string& Name :
       {File.LcTime, File.Lang, Environment("LC_TIME"), Environment("LANG")})
    if (!Name.empty())
      return Name;
  return "C";
}

std::optional<TUserLocaleItems> ReadLocaleItems(const std::string& Name) {
  if (Name.empty() || IsCLocale(Name))
    return std::nullopt;
  // LC_CTYPE comes along so that CODESET names the codeset of this locale's time texts.
  const TLocale Locale(newlocale(LC_TIME_MASK | LC_CTYPE_MASK, Name.c_str(), locale_t{}));
  if (!Locale)
    return std::nullopt;
  const TToUtf8 ToUtf8(nl_langinfo_l(CODESET, Locale.get()));
  const auto Item = [&](nl_item Which) { return ToUtf8(nl_langinfo_l(Which, Locale.get())); };

  TUserLocaleItems Items;
  Items.Name = Name;
  Items.DateFormat = Item(D_FMT);
  Items.TimeFormat = Item(T_FMT);
  Items.TimeFormatAmPm = Item(T_FMT_AMPM);
  Items.AmString = Item(AM_STR);
  Items.PmString = Item(PM_STR);
  for (int I = 0; I < 12; ++I) {
    Items.ShortMonthNames[I] = Item(ABMON_1 + I);
    Items.LongMonthNames[I] = Item(MON_1 + I);
  }
  for (int I = 0; I < 7; ++I) {
    Items.ShortDayNames[I] = Item(ABDAY_1 + I);
    Items.LongDayNames[I] = Item(DAY_1 + I);
  }
  Items.Eras = EraEntries(Locale.get(), ToUtf8);
  return Items;
}
