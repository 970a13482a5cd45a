#pragma once
// Keys written as text: "Ctrl+C", "Shift+F10", "Pause", "Num 5". One grammar for every backend:
// the modifiers Ctrl, Alt and Shift, each followed by "+", then one key. Names are matched
// regardless of case and formatted in the one spelling below.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The keys a shortcut may name. The backends map each one to their system's key.
// clang-format off
enum class TKey : std::uint8_t {
  None,
  // "A" to "Z", "0" to "9" on the main block
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  D0, D1, D2, D3, D4, D5, D6, D7, D8, D9,
  // "F1" to "F24"
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  F13, F14, F15, F16, F17, F18, F19, F20, F21, F22, F23, F24,
  // "Esc", "Tab", "Backspace", "Enter", "Space", "Ins", "Del", "Home", "End", "PgUp", "PgDown",
  // "Left", "Up", "Right", "Down", "Pause", "Scroll Lock"
  Escape, Tab, Backspace, Enter, Space, Insert, Delete, Home, End, PageUp, PageDown,
  Left, Up, Right, Down, Pause, ScrollLock,
  // the keypad: "Num 0" to "Num 9", "Num /", "Num *", "Num -", "Num +", "Num .", "Num Enter"
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  NumDivide, NumMultiply, NumSubtract, NumAdd, NumDecimal, NumEnter,
};
// clang-format on
inline constexpr TKey FirstKey = TKey::A;
inline constexpr TKey LastKey = TKey::NumEnter;

struct TShortCut {
  TKey Key = TKey::None;
  bool Ctrl = false;
  bool Alt = false;
  bool Shift = false;

  bool operator==(const TShortCut&) const = default;
};

// The key Text names, or none when it names no key of the grammar (a key read at run time, such
// as one stored in the settings file).
std::optional<TShortCut> TryParseShortCut(std::string_view Text);
// The same for a key a form description states: an unknown key is a fault of the program, and
// raises Exception "Unknown key " and the text, so the window is never made without it.
TShortCut ParseShortCut(std::string_view Text);

// The text of a key in the grammar's spelling: "F9", "Pause", "Ctrl+F9", "Ctrl+Alt+Shift+Num 5".
// Empty for TKey::None.
std::string ShortCutText(const TShortCut& Key);

// Whether Key may be a reading key: a key that no text box or dialog uses for itself, so
// pressing it while a window of the program is active can only mean a reading. F1 to F24,
// Pause, Scroll Lock and the keypad's keys, with any of Ctrl, Alt and Shift.
bool MayBeReadingKey(const TShortCut& Key);
