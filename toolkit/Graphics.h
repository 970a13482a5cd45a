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
inline constexpr TColor clWhite = RgbColor(255, 255, 255);
inline constexpr TColor clBtnFace = TColor{SystemColorBit | 1}; // windows and button faces
inline constexpr TColor clWindowText = TColor{SystemColorBit | 2};
inline constexpr TColor clInfoBk = TColor{SystemColorBit | 3}; // the hint's background
inline constexpr TColor clWindow = TColor{SystemColorBit | 4}; // text boxes and lists
inline constexpr TColor clBtnText = TColor{SystemColorBit | 5};
inline constexpr TColor clInfoText = TColor{SystemColorBit | 6};  // the hint's text
inline constexpr TColor clHighlight = TColor{SystemColorBit | 7}; // a selection's background
inline constexpr TColor clHighlightText = TColor{SystemColorBit | 8};
inline constexpr TColor clGrayText = TColor{SystemColorBit | 9}; // disabled text
// The edges of raised and sunken frames, lightest first.
inline constexpr TColor clBtnHighlight = TColor{SystemColorBit | 10};
inline constexpr TColor cl3DLight = TColor{SystemColorBit | 11};
inline constexpr TColor clBtnShadow = TColor{SystemColorBit | 12};
inline constexpr TColor cl3DDkShadow = TColor{SystemColorBit | 13};

constexpr bool IsSystemColor(TColor Color) {
  return (static_cast<std::uint32_t>(Color) & SystemColorBit) != 0;
}
constexpr std::uint8_t RedOf(TColor Color) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(Color) >> 16);
}
constexpr std::uint8_t GreenOf(TColor Color) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(Color) >> 8);
}
constexpr std::uint8_t BlueOf(TColor Color) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(Color));
}

// How every window of the program is drawn. Night keeps an observer's eyes dark-adapted: deep red
// on black, nothing brighter than NightInk, no green or blue above NightTint.
enum class TColorScheme { Normal, Night };
inline constexpr TColor NightInk = RgbColor(0xC0, 0, 0);
inline constexpr std::uint8_t NightTint = 0x30;

// The night colour of any colour, the one mapping every pixel of the program goes through under
// Night: system colours by their role (backgrounds black, text NightInk, selections and frame
// edges in shades between), RGB colours by their darkness, as dark ink on the light paper of a
// window: black and other dark colours become NightInk, white and light greys black, the colours
// between a red in proportion. Green and blue are always 0.
TColor NightColor(TColor Color);

// The night colour of a colour in a scene drawn light on dark, such as a star on the night sky:
// RGB colours by their brightness, so the dark field stays black and the brightest point becomes
// NightInk (NightColor would turn the sky into a bright red field with a black star). System
// colours go by their role, as in NightColor.
TColor NightSceneColor(TColor Color);

// A pixel of a selection that a system control drew in its own colours, Paper behind Ink (and
// their blends at the glyphs' edges), drawn again in ToPaper and ToInk by the same shares; any
// other pixel is returned as it is. All four are RGB colours.
TColor RecolorSelectionPixel(TColor Pixel, TColor Paper, TColor Ink, TColor ToPaper, TColor ToInk);

// The scheme the program's windows are drawn in now. Switching repaints every window at once,
// and windows, hints, menus and boxes made later start in it; set it before the first window
// shows and that window's first frame is already drawn in it.
TColorScheme ColorScheme();
void SetColorScheme(TColorScheme Value);

// The RGB colour that Color is drawn in now: under Normal an RGB colour itself and a system
// colour as the desktop's palette has it, under Night its NightColor. A control that paints on
// its own asks here for every colour it paints with.
TColor ShownColor(TColor Color);
// The colour a light-on-dark scene is drawn in now: ShownColor, but NightSceneColor under Night.
TColor ShownSceneColor(TColor Color);

// The parts of a window that a backend paints itself where the system would paint them in
// colours of its own (under night colours above all), and the colour role each part takes: one
// table for every backend, so that a part looks the same on each. The role's colour in the
// scheme in use is ShownColor(SchemeColor(Part)).
enum class TSchemePart {
  Face,          // the paper of windows, panels, buttons, menus, message boxes, list headers
  Text,          // text on a window's face: labels, a message box's text
  ButtonText,    // text on a button, a menu entry, a list header
  DisabledText,  // a greyed entry, button or check box
  Field,         // the paper of text boxes and lists, a scroll bar's track
  FieldText,     // text in a text box or a list, a check box's frame
  Selection,     // a selected row or text, the menu entry under the pointer, a scroll thumb
  SelectionText, // text on a selection
  FocusFrame,    // the dotted frame of the control with the keyboard focus
  TextCursor,    // the text box's insertion point
  DefaultFrame,  // the frame of the button Enter presses
  EdgeLight,     // the light line of a raised edge or a separator
  EdgeShadow,    // the dark line of a raised edge or a separator, a title bar's border
  HintPaper,     // the hint's box
  HintText,
};
TColor SchemeColor(TSchemePart Part);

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
