/*
 * Turns shortcut texts into a key with modifier flags and writes such a key back in one fixed
 * spelling. Parsing strips the modifiers off the front, then tries the rest as a single character,
 * a function key, a keypad digit and finally a name in the table. Case is ignored and modifiers
 * may come in any order, so "shift+ctrl+escape" is written back as "Ctrl+Shift+Esc". Both
 * directions do arithmetic on TKey, so its letters, digits, function keys and keypad digits must
 * each stay consecutive.
 */
#include "toolkit/ShortCut.h"

#include "base/Exception.h"
#include "base/Text.h"

#include <array>
#include <cctype>

namespace {

struct TKeyName {
  TKey Key;
  std::string_view Name;
};

// The names besides letters, digits and function keys; the first of a key's names is the one
// it is written with.
constexpr TKeyName KeyNames[] = {
    {TKey::Escape, "Esc"},
    {TKey::Escape, "Escape"},
    {TKey::Tab, "Tab"},
    {TKey::Backspace, "Backspace"},
    {TKey::Enter, "Enter"},
    {TKey::Enter, "Return"},
    {TKey::Space, "Space"},
    {TKey::Insert, "Ins"},
    {TKey::Insert, "Insert"},
    {TKey::Delete, "Del"},
    {TKey::Delete, "Delete"},
    {TKey::Home, "Home"},
    {TKey::End, "End"},
    {TKey::PageUp, "PgUp"},
    {TKey::PageUp, "Page Up"},
    {TKey::PageDown, "PgDown"},
    {TKey::PageDown, "Page Down"},
    {TKey::Left, "Left"},
    {TKey::Up, "Up"},
    {TKey::Right, "Right"},
    {TKey::Down, "Down"},
    {TKey::Pause, "Pause"},
    {TKey::ScrollLock, "Scroll Lock"},
    {TKey::ScrollLock, "ScrollLock"},
    {TKey::NumDivide, "Num /"},
    {TKey::NumMultiply, "Num *"},
    {TKey::NumSubtract, "Num -"},
    {TKey::NumAdd, "Num +"},
    {TKey::NumDecimal, "Num ."},
    {TKey::NumEnter, "Num Enter"},
};

// The order is shared: Flags in TryParseShortCut and the indexes in ShortCutText follow it, so all
// three must change together.
constexpr std::string_view Modifiers[] = {"Ctrl+", "Alt+", "Shift+"};

template <class TNumber> TKey Offset(TKey First, TNumber By) {
  return TKey(static_cast<int>(First) + static_cast<int>(By));
}

int Index(TKey Key, TKey First) {
  return static_cast<int>(Key) - static_cast<int>(First);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 0x7F can be where char is signed.
char Upper(char Character) {
  return static_cast<char>(std::toupper(static_cast<unsigned char>(Character)));
}

// "F1" to "F24", with no leading zero.
std::optional<TKey> FunctionKey(std::string_view Name) {
  // The length limit leaves at most two digits, so Number cannot pass 99; the test for '0' turns
  // away "F0" and "F05".
  if (Name.size() < 2 || Name.size() > 3 || Upper(Name[0]) != 'F' || Name[1] == '0')
    return std::nullopt;
  int Number = 0;
  for (const char Digit : Name.substr(1)) {
    if (!std::isdigit(static_cast<unsigned char>(Digit)))
      return std::nullopt;
    Number = Number * 10 + (Digit - '0');
  }
  if (Number < 1 || Number > 24)
    return std::nullopt;
  // "F5" gives Number 5 and so the key four after F1.
  return Offset(TKey::F1, Number - 1);
}

// "Num 0" to "Num 9".
std::optional<TKey> KeypadDigit(std::string_view Name) {
  // The length is tested first, so reading the fifth character is in range.
  if (Name.size() != 5 || !StartsWithNoCase(Name, "Num ") ||
      !std::isdigit(static_cast<unsigned char>(Name[4])))
    return std::nullopt;
  return Offset(TKey::Num0, Name[4] - '0');
}

std::optional<TKey> KeyNamed(std::string_view Name) {
  if (Name.size() == 1) {
    const char Character = Upper(Name[0]);
    if (Character >= 'A' && Character <= 'Z')
      return Offset(TKey::A, Character - 'A');
    if (Character >= '0' && Character <= '9')
      return Offset(TKey::D0, Character - '0');
    // No name in the table is a single character, so the search can end here.
    return std::nullopt;
  }
  if (const std::optional<TKey> Key = FunctionKey(Name))
    return Key;
  if (const std::optional<TKey> Key = KeypadDigit(Name))
    return Key;
  for (const TKeyName& Known : KeyNames)
    if (EqualsNoCase(Known.Name, Name))
      return Known.Key;
  return std::nullopt;
}

bool Within(TKey Key, TKey First, TKey Last) {
  return Key >= First && Key <= Last;
}

std::string KeyText(TKey Key) {
  if (Within(Key, TKey::A, TKey::Z))
    return std::string(1, static_cast<char>('A' + Index(Key, TKey::A)));
  if (Within(Key, TKey::D0, TKey::D9))
    return std::string(1, static_cast<char>('0' + Index(Key, TKey::D0)));
  if (Within(Key, TKey::F1, TKey::F24))
    return "F" + std::to_string(Index(Key, TKey::F1) + 1);
  if (Within(Key, TKey::Num0, TKey::Num9))
    return "Num " + std::to_string(Index(Key, TKey::Num0));
  // Takes the first match, so a key with two names is written with the upper one: Enter, not
  // Return.
  for (const TKeyName& Known : KeyNames)
    if (Known.Key == Key)
      return std::string(Known.Name);
  return {};
}

} // namespace

std::optional<TShortCut> TryParseShortCut(std::string_view Text) {
  TShortCut Result;
  const std::array<bool*, 3> Flags{&Result.Ctrl, &Result.Alt, &Result.Shift};
  // Each modifier once, in any order; the rest is the key's name, which may hold a "+" itself
  // ("Num +").
  for (bool Found = true; Found;) {
    // Runs passes until one finds nothing. For "Shift+Ctrl+A" the first pass strips "Shift+", the
    // second "Ctrl+", and the third leaves "A" as the key's name. A repeated modifier stays in the
    // name and makes the lookup fail. The size test keeps a bare "Ctrl+" whole, so it names no key
    // either.
    Found = false;
    for (std::size_t Which = 0; Which < Flags.size(); ++Which)
      if (!*Flags[Which] && StartsWithNoCase(Text, Modifiers[Which]) &&
          Text.size() > Modifiers[Which].size()) {
        *Flags[Which] = true;
        Text.remove_prefix(Modifiers[Which].size());
        Found = true;
      }
  }
  const std::optional<TKey> Key = KeyNamed(Text);
  if (!Key)
    return std::nullopt;
  Result.Key = *Key;
  return Result;
}

TShortCut ParseShortCut(std::string_view Text) {
  if (const std::optional<TShortCut> Key = TryParseShortCut(Text))
    return *Key;
  // Text has not been cut by the attempt above, which worked on its own copy of the view, so the
  // message shows the whole input.
  throw Exception("Unknown key " + std::string(Text));
}

std::string ShortCutText(const TShortCut& Key) {
  // Without a key the text is empty even when modifiers are set.
  if (Key.Key == TKey::None)
    return {};
  std::string Text;
  if (Key.Ctrl)
    Text += Modifiers[0];
  if (Key.Alt)
    Text += Modifiers[1];
  if (Key.Shift)
    Text += Modifiers[2];
  return Text + KeyText(Key.Key);
}

bool MayBeReadingKey(const TShortCut& Key) {
  // Modifiers play no part, so Ctrl+F5 passes just as F5 does. The last range takes in whatever
  // TKey places from Num0 through NumEnter, so a key inserted between them would be accepted too.
  return Within(Key.Key, TKey::F1, TKey::F24) || Key.Key == TKey::Pause ||
         Key.Key == TKey::ScrollLock || Within(Key.Key, TKey::Num0, TKey::NumEnter);
}
