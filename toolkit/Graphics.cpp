#include "toolkit/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct TNightRole {
  TColor System;
  TColor Night;
};

// Paper is black and ink the brightest red allowed; a selection is a block of dark red with the
// text on it in full red, as bright as the text around it (black on a dim red would read as
// faint as the red itself); frame edges keep their order of light to dark, so a raised frame
// still looks raised.
constexpr TNightRole NightRoles[] = {
    {clBtnFace, RgbColor(0, 0, 0)},
    {clWindow, RgbColor(0, 0, 0)},
    {clInfoBk, RgbColor(0, 0, 0)},
    {clWindowText, NightInk},
    {clBtnText, NightInk},
    {clInfoText, NightInk},
    {clHighlight, RgbColor(0x50, 0, 0)},
    {clHighlightText, NightInk},
    {clGrayText, RgbColor(0x60, 0, 0)},
    {clBtnHighlight, RgbColor(0x80, 0, 0)},
    {cl3DLight, RgbColor(0x60, 0, 0)},
    {clBtnShadow, RgbColor(0x40, 0, 0)},
    {cl3DDkShadow, RgbColor(0x28, 0, 0)},
};

// Darkness below Knee counts as white paper, above 255 - Knee as black ink, so the light greys
// of a desktop's window colours come out black and near-black text at full strength.
constexpr int Knee = 24;

// Luma as the eye weighs the three primaries (ITU-R BT.601), 0 to 255.
int LumaOf(TColor Color) {
  return (299 * RedOf(Color) + 587 * GreenOf(Color) + 114 * BlueOf(Color) + 500) / 1000;
}

TColor NightRed(int Strength, int Full) {
  return RgbColor(static_cast<std::uint8_t>((RedOf(NightInk) * Strength + Full / 2) / Full), 0, 0);
}

struct TPartRole {
  TSchemePart Part;
  TColor Role;
};

// Which part takes which colour. A focus frame and a scroll thumb stand out as a selection does;
// a default button's frame is drawn as text is.
constexpr TPartRole PartRoles[] = {
    {TSchemePart::Face, clBtnFace},
    {TSchemePart::Text, clWindowText},
    {TSchemePart::ButtonText, clBtnText},
    {TSchemePart::DisabledText, clGrayText},
    {TSchemePart::Field, clWindow},
    {TSchemePart::FieldText, clWindowText},
    {TSchemePart::Selection, clHighlight},
    {TSchemePart::SelectionText, clHighlightText},
    {TSchemePart::FocusFrame, clHighlight},
    {TSchemePart::TextCursor, clWindowText},
    {TSchemePart::DefaultFrame, clWindowText},
    {TSchemePart::EdgeLight, clBtnHighlight},
    {TSchemePart::EdgeShadow, clBtnShadow},
    {TSchemePart::HintPaper, clInfoBk},
    {TSchemePart::HintText, clInfoText},
};

} // namespace

TColor SchemeColor(TSchemePart Part) {
  for (const TPartRole& Entry : PartRoles)
    if (Entry.Part == Part)
      return Entry.Role;
  return clWindowText;
}

TColor NightColor(TColor Color) {
  if (IsSystemColor(Color)) {
    for (const TNightRole& Role : NightRoles)
      if (Role.System == Color)
        return Role.Night;
    return NightInk; // a role without a night colour of its own is drawn as text
  }
  const int Darkness = std::clamp(255 - LumaOf(Color) - Knee, 0, 255 - 2 * Knee);
  return NightRed(Darkness, 255 - 2 * Knee);
}

// A pixel counts as the blend t of Paper and Ink when each primary lies within a few steps of
// Paper + t (Ink - Paper), t taken where the two lie furthest apart.
TColor RecolorSelectionPixel(TColor Pixel, TColor Paper, TColor Ink, TColor ToPaper, TColor ToInk) {
  constexpr int Tolerance = 6;
  using TPrimary = int (*)(TColor);
  const TPrimary Primaries[] = {[](TColor C) { return int(RedOf(C)); },
                                [](TColor C) { return int(GreenOf(C)); },
                                [](TColor C) { return int(BlueOf(C)); }};
  TPrimary Widest = Primaries[0];
  for (const TPrimary Primary : Primaries)
    if (std::abs(Primary(Ink) - Primary(Paper)) > std::abs(Widest(Ink) - Widest(Paper)))
      Widest = Primary;
  const int Span = Widest(Ink) - Widest(Paper);
  if (Span == 0)
    return Pixel;
  const double Share = std::clamp(double(Widest(Pixel) - Widest(Paper)) / Span, 0.0, 1.0);
  for (const TPrimary Primary : Primaries)
    if (std::abs(Primary(Pixel) - (Primary(Paper) + Share * (Primary(Ink) - Primary(Paper)))) >
        Tolerance)
      return Pixel;
  const auto Blend = [Share](int From, int To) {
    return static_cast<std::uint8_t>(std::lround(From + Share * (To - From)));
  };
  return RgbColor(Blend(RedOf(ToPaper), RedOf(ToInk)), Blend(GreenOf(ToPaper), GreenOf(ToInk)),
                  Blend(BlueOf(ToPaper), BlueOf(ToInk)));
}

TColor NightSceneColor(TColor Color) {
  if (IsSystemColor(Color))
    return NightColor(Color);
  return NightRed(LumaOf(Color), 255);
}

TColor ShownSceneColor(TColor Color) {
  return ColorScheme() == TColorScheme::Night ? NightSceneColor(Color) : ShownColor(Color);
}
