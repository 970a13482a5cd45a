#pragma once
// Colours and fonts as the form descriptions state them.
#include <cstdint>
#include <string>

// A colour: an RGB value, or a system colour that follows the desktop's palette.
enum class TColor : std::uint32_t {};

constexpr TColor RgbColor(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue) {
  return TColor{(std::uint32_t{Red} << 16) | (std::uint32_t{Green} << 8) | Blue};
}

// System colours carry this bit; the low byte names the palette role.
inline constexpr std::uint32_t SystemColorBit = 0x80000000u;

inline constexpr TColor clBlack = RgbColor(0, 0, 0);
inline constexpr TColor clGreen = RgbColor(0, 128, 0);
inline constexpr TColor clRed = RgbColor(255, 0, 0);
inline constexpr TColor clBlue = RgbColor(0, 0, 255);
inline constexpr TColor clBtnFace = TColor{SystemColorBit | 1};
inline constexpr TColor clWindowText = TColor{SystemColorBit | 2};
inline constexpr TColor clInfoBk = TColor{SystemColorBit | 3}; // the hint's background

using TFontStyles = unsigned;
enum TFontStyle : TFontStyles {
  fsBold = 1u << 0,
  fsItalic = 1u << 1,
  fsUnderline = 1u << 2,
  fsStrikeOut = 1u << 3,
};

// Height follows the stored convention: a negative value is the character height in pixels, a
// positive one the cell height (character height plus internal leading). "System" and
// "MS Sans Serif" stand for the desktop's sans-serif face; other names name a face, which the
// backend may resolve to one of the same metrics ("Times New Roman" to Liberation Serif).
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;

  bool operator==(const TFont&) const = default;
};
