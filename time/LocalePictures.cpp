#include "time/LocalePictures.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "base/Text.h"
#include "time/Era.h"

namespace {

// One piece of a strftime picture: a conversion such as %-d or %Ey, or a run of literal text.
struct TToken {
  char Conversion = 0; // 0: literal Text
  char Flag = 0;       // '-', '_', '0', '^' or '#'
  char Modifier = 0;   // 'E' or 'O'
  std::string Text;
};

// The conversions that stand for other pictures. %r is the locale's own 12-hour picture, or
// glibc's "%I:%M:%S %p" when the locale gives none.
std::string_view Expansion(char Conversion, std::string_view AmPmPicture) {
  switch (Conversion) {
  case 'D':
    return "%m/%d/%y";
  case 'F':
    return "%Y-%m-%d";
  case 'T':
    return "%H:%M:%S";
  case 'R':
    return "%H:%M";
  case 'r':
    return AmPmPicture.empty() ? "%I:%M:%S %p" : AmPmPicture;
  default:
    return {};
  }
}

void AppendLiteral(std::vector<TToken>& Tokens, std::string_view Text) {
  if (Tokens.empty() || Tokens.back().Conversion != 0)
    Tokens.emplace_back();
  Tokens.back().Text += Text;
}

// Splits the picture, expanding %D, %F, %T, %R and %r in place. Empty for a picture that ends in
// the middle of a conversion. Depth stops a %r picture that names itself.
std::optional<std::vector<TToken>> Tokenize(std::string_view Picture, std::string_view AmPmPicture,
                                            int Depth = 0) {
  std::vector<TToken> Tokens;
  for (std::size_t I = 0; I < Picture.size();) {
    if (Picture[I] != '%') {
      const std::size_t Next = std::min(Picture.find('%', I), Picture.size());
      AppendLiteral(Tokens, Picture.substr(I, Next - I));
      I = Next;
      continue;
    }
    TToken Token;
    ++I;
    while (I < Picture.size() &&
           std::string_view("-_0^#").find(Picture[I]) != std::string_view::npos)
      Token.Flag = Picture[I++];
    while (I < Picture.size() && Picture[I] >= '0' && Picture[I] <= '9')
      ++I; // a field width: the formatter has none
    if (I < Picture.size() && (Picture[I] == 'E' || Picture[I] == 'O'))
      Token.Modifier = Picture[I++];
    if (I >= Picture.size())
      return std::nullopt;
    Token.Conversion = Picture[I++];
    const std::string_view Expanded = Expansion(Token.Conversion, AmPmPicture);
    if (Token.Conversion == '%')
      AppendLiteral(Tokens, "%");
    else if (Token.Conversion == 'n')
      AppendLiteral(Tokens, "\n");
    else if (Token.Conversion == 't')
      AppendLiteral(Tokens, "\t");
    else if (!Expanded.empty() && Depth < 2) {
      const auto Inner = Tokenize(Expanded, AmPmPicture, Depth + 1);
      if (!Inner)
        return std::nullopt;
      for (const TToken& Piece : *Inner) {
        if (Piece.Conversion == 0)
          AppendLiteral(Tokens, Piece.Text);
        else
          Tokens.push_back(Piece);
      }
    } else
      Tokens.push_back(std::move(Token));
  }
  return Tokens;
}

bool IsNumericField(char Conversion, TPictureKind Kind) {
  const std::string_view Fields = Kind == TPictureKind::Date ? "demyYC" : "HIklMS";
  return Conversion != 0 && Fields.find(Conversion) != std::string_view::npos;
}

bool IsHour(char Conversion) {
  return std::string_view("HIkl").find(Conversion) != std::string_view::npos;
}

// Builds a pattern of elements and literal text. Literal text that the formatter would read as
// an element, a separator or a quote goes inside single quotes (a ' itself inside double quotes);
// non-ASCII text is quoted too, as it is literal whatever the formatter makes of its bytes. Two
// elements of the same letter in a row get an empty quote between them, or they would read as one.
class TPatternBuilder {
public:
  explicit TPatternBuilder(bool SlashIsSeparator) : FSlashIsSeparator(SlashIsSeparator) {}

  void Element(std::string_view Letters) {
    CloseQuote();
    if (FLastLetter != 0 && FLastLetter == AsciiLower(Letters.front()))
      FPattern += "''";
    FPattern += Letters;
    FLastLetter = AsciiLower(Letters.back());
  }

  void Literal(std::string_view Text) {
    for (const char C : Text) {
      if (C == '/' && FSlashIsSeparator) {
        CloseQuote();
        FPattern += '/';
      } else if (C == '\'') {
        CloseQuote();
        FPattern += "\"'\"";
      } else if (IsAsciiLetter(C) || C == ':' || C == '/' || C == '"' ||
                 static_cast<unsigned char>(C) >= 0x80) {
        if (!FQuoted)
          FPattern += '\'';
        FQuoted = true;
        FPattern += C;
      } else {
        CloseQuote();
        FPattern += C;
      }
      FLastLetter = 0;
    }
    CloseQuote();
  }

  const std::string& Pattern() const { return FPattern; }

private:
  void CloseQuote() {
    if (FQuoted)
      FPattern += '\'';
    FQuoted = false;
  }

  bool FSlashIsSeparator;
  std::string FPattern;
  bool FQuoted = false;
  char FLastLetter = 0;
};

// The last field of an ERA entry, the picture of "%EY" for that era.
std::string_view EraFormat(std::string_view Entry) {
  for (int Field = 0; Field < 5; ++Field) {
    const std::size_t Colon = Entry.find(':');
    if (Colon == std::string_view::npos)
      return {};
    Entry.remove_prefix(Colon + 1);
  }
  return Entry;
}

struct TDateContext {
  bool SlashIsSeparator = false;
  bool HasEras = false;
  std::string_view EraYearPicture; // %EY of the newest era
  std::string_view EraYear = "ee"; // %Ey
};

// glibc writes the era year with at least two digits. The formatter's ee shows two and eeee four,
// so the era's count decides: eeee for one in the thousands, such as the Buddhist era (2567 in
// 2024), ee for the short eras of emperors and republics.
std::string_view EraYearElement(const std::vector<TEraEntry>& Eras) {
  if (Eras.empty() || Eras.front().StartDate == INT_MIN || Eras.front().StartDate == INT_MAX)
    return "ee";
  const TEraEntry& Newest = Eras.front();
  const std::int64_t StartYear = Newest.StartDate / 10'000 - (Newest.StartDate % 10'000 < 0);
  const std::int64_t YearIn2000 =
      Newest.Offset + (Newest.CountsDown ? StartYear - 2000 : 2000 - StartYear);
  return YearIn2000 >= 1000 ? "eeee" : "ee";
}

bool TranslateTokens(const std::vector<TToken>& Tokens, const TDateContext& Context,
                     TPatternBuilder& Out, int Depth);

bool TranslateEraYear(const TDateContext& Context, TPatternBuilder& Out, int Depth) {
  const auto Tokens = Tokenize(Context.EraYearPicture, {});
  if (Depth > 0 || !Tokens)
    return false;
  return TranslateTokens(*Tokens, Context, Out, Depth + 1);
}

bool TranslateTokens(const std::vector<TToken>& Tokens, const TDateContext& Context,
                     TPatternBuilder& Out, int Depth) {
  for (std::size_t I = 0; I < Tokens.size(); ++I) {
    const TToken& Token = Tokens[I];
    const bool Unpadded = Token.Flag == '-' || Token.Flag == '_';
    const bool EraForm = Token.Modifier == 'E' && Context.HasEras;
    switch (Token.Conversion) {
    case 0:
      Out.Literal(Token.Text);
      break;
    case 'd':
      Out.Element(Unpadded ? "d" : "dd");
      break;
    case 'e':
      Out.Element(Token.Flag == '0' ? "dd" : "d");
      break;
    case 'm':
      Out.Element(Unpadded ? "M" : "MM");
      break;
    case 'y':
      Out.Element(EraForm ? Context.EraYear : "yy");
      break;
    case 'Y':
      if (!EraForm)
        Out.Element("yyyy");
      else if (!TranslateEraYear(Context, Out, Depth))
        return false;
      break;
    case 'C':
      if (EraForm) {
        Out.Element("gg");
      } else if (I + 1 < Tokens.size() && Tokens[I + 1].Conversion == 'y' &&
                 !(Tokens[I + 1].Modifier == 'E' && Context.HasEras)) {
        Out.Element("yyyy"); // century and year of the century: the full year
        ++I;
      } else {
        return false;
      }
      break;
    case 'b':
    case 'h':
      Out.Element("MMM");
      break;
    case 'B':
      Out.Element("MMMM");
      break;
    case 'a':
      Out.Element("ddd");
      break;
    case 'A':
      Out.Element("dddd");
      break;
    default:
      return false;
    }
  }
  return true;
}

} // namespace

std::string LongTimeFormatFor(const TTimeSettings& Settings) {
  const std::string Time = std::string(Settings.HourLeadingZero != 0 ? "hh" : "h") + ":mm:ss";
  if (Settings.ClockKind != 0)
    return Time;
  return Settings.TimeMarkPosition != 0 ? "AMPM " + Time : Time + " AMPM";
}

TTimeSettings TimeSettingsFromPicture(std::string_view Picture, std::string_view AmPmPicture) {
  TTimeSettings Settings;
  const auto Tokens = Tokenize(Picture, AmPmPicture);
  if (!Tokens)
    return Settings;
  bool MarkSeen = false;
  for (const TToken& Token : *Tokens) {
    if (Token.Conversion == 'p' || Token.Conversion == 'P')
      MarkSeen = true;
    if (!IsHour(Token.Conversion))
      continue;
    const bool Padded = Token.Conversion == 'H' || Token.Conversion == 'I';
    Settings.HourLeadingZero =
        Padded ? (Token.Flag != '-' && Token.Flag != '_') : Token.Flag == '0';
    Settings.ClockKind = Token.Conversion == 'H' || Token.Conversion == 'k';
    Settings.TimeMarkPosition = MarkSeen;
    break;
  }
  return Settings;
}

std::string SeparatorFromPicture(std::string_view Picture, TPictureKind Kind,
                                 std::string_view AmPmPicture, std::string_view Default) {
  const auto Tokens = Tokenize(Picture, AmPmPicture);
  if (!Tokens)
    return std::string(Default);
  std::optional<std::string> Separator;
  bool Agrees = true;
  bool AfterNumeric = false;
  char Previous = 0;
  std::string Between;
  for (const TToken& Token : *Tokens) {
    if (Token.Conversion == 0) {
      Between += Token.Text;
      continue;
    }
    const bool Numeric = IsNumericField(Token.Conversion, Kind);
    const bool CenturyAndYear = Previous == 'C' && Token.Conversion == 'y' && Between.empty();
    if (Numeric && AfterNumeric && !CenturyAndYear) {
      if (!Separator)
        Separator = Between;
      else if (*Separator != Between)
        Agrees = false;
    }
    AfterNumeric = Numeric;
    Previous = Token.Conversion;
    Between.clear();
  }
  if (Separator && Agrees && CountCodePoints(*Separator) == 1)
    return *Separator;
  return std::string(Default);
}

bool IsNumericDatePicture(std::string_view Picture) {
  const auto Tokens = Tokenize(Picture, {});
  if (!Tokens || Tokens->empty())
    return false;
  for (const TToken& Token : *Tokens) {
    const bool EraName =
        Token.Modifier == 'E' && (Token.Conversion == 'C' || Token.Conversion == 'Y');
    if (Token.Conversion != 0 && (EraName || !IsNumericField(Token.Conversion, TPictureKind::Date)))
      return false;
    for (const char C : Token.Text)
      if (IsAsciiLetter(C) || static_cast<unsigned char>(C) >= 0x80 ||
          static_cast<unsigned char>(C) < 0x20)
        return false;
  }
  return true;
}

std::optional<std::string> TranslateDatePicture(std::string_view Picture,
                                                std::string_view DateSeparator,
                                                const std::vector<std::string>& Eras) {
  const auto Tokens = Tokenize(Picture, {});
  if (!Tokens)
    return std::nullopt;
  TDateContext Context;
  Context.SlashIsSeparator = DateSeparator == "/";
  Context.HasEras = !Eras.empty();
  if (!Eras.empty())
    Context.EraYearPicture = EraFormat(Eras.front());
  Context.EraYear = EraYearElement(ParseEras(Eras));
  TPatternBuilder Out(Context.SlashIsSeparator);
  if (!TranslateTokens(*Tokens, Context, Out, 0) || Out.Pattern().empty())
    return std::nullopt;
  return Out.Pattern();
}
