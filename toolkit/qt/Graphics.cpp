#include "toolkit/qt/Peers.h"

#include "toolkit/Forms.h"
#include "toolkit/qt/Style.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPalette>
#include <QToolTip>

#include <cmath>

QColor FromTColor(TColor Color) {
  return QColor::fromRgb(RedOf(Color), GreenOf(Color), BlueOf(Color));
}

namespace {

struct TPaletteRole {
  QPalette::ColorRole Role;
  TColor Color;
};

// The system colour each of Qt's palette roles stands for; a colour's first row is the role it
// is read from.
constexpr TPaletteRole PaletteRoles[] = {
    {QPalette::Button, clBtnFace},
    {QPalette::Window, clBtnFace},
    {QPalette::WindowText, clWindowText},
    {QPalette::Text, clWindowText},
    {QPalette::BrightText, clWindowText},
    {QPalette::Link, clWindowText},
    {QPalette::LinkVisited, clWindowText},
    {QPalette::ButtonText, clBtnText},
    {QPalette::Base, clWindow},
    {QPalette::AlternateBase, clWindow},
    {QPalette::ToolTipBase, clInfoBk},
    {QPalette::ToolTipText, clInfoText},
    {QPalette::Highlight, clHighlight},
    {QPalette::HighlightedText, clHighlightText},
    {QPalette::PlaceholderText, clGrayText},
    {QPalette::Light, clBtnHighlight},
    {QPalette::Midlight, cl3DLight},
    {QPalette::Mid, clBtnShadow},
    {QPalette::Dark, clBtnShadow},
    {QPalette::Shadow, cl3DDkShadow},
};

// Text that cannot be used now is drawn in the disabled text colour.
constexpr QPalette::ColorRole TextRoles[] = {QPalette::WindowText, QPalette::Text,
                                             QPalette::ButtonText};

TColorScheme CurrentScheme = TColorScheme::Normal;

QPalette NightPalette() {
  QPalette Palette;
  for (const TPaletteRole& Entry : PaletteRoles)
    Palette.setColor(Entry.Role, FromTColor(NightColor(Entry.Color)));
  for (const QPalette::ColorRole Role : TextRoles)
    Palette.setColor(QPalette::Disabled, Role,
                     FromTColor(NightColor(SchemeColor(TSchemePart::DisabledText))));
  return Palette;
}

// The desktop's palettes, as they were before the program first switched to night colours.
struct TNormalPalettes {
  QPalette Application = QApplication::palette();
  QPalette Hint = QToolTip::palette();
};

const TNormalPalettes& NormalPalettes() {
  static const TNormalPalettes Palettes;
  return Palettes;
}

void ApplyColors(TControl& Control) {
  QtPeer(Control).ApplyColors();
  if (auto* Parent = dynamic_cast<TWinControl*>(&Control))
    for (TControl* Child : Parent->Controls())
      ApplyColors(*Child);
}

} // namespace

QString ToQString(const std::string& Text) {
  return QString::fromStdString(Text);
}

TColorScheme ColorScheme() {
  return CurrentScheme;
}

// Qt hands the application's palette to every widget for the roles it was not given itself; the
// roles the program gave a control (its font's colour, a window's colour) are given again.
void SetColorScheme(TColorScheme Value) {
  if (Value == CurrentScheme)
    return;
  const TNormalPalettes& Normal = NormalPalettes();
  CurrentScheme = Value;
  const bool Night = Value == TColorScheme::Night;
  UseSchemeStyle();
  QApplication::setPalette(Night ? NightPalette() : Normal.Application);
  QToolTip::setPalette(Night ? NightPalette() : Normal.Hint);
  for (TForm* Form : ExistingForms())
    ApplyColors(*Form);
}

TColor ShownColor(TColor Color) {
  if (CurrentScheme == TColorScheme::Night)
    return NightColor(Color);
  if (!IsSystemColor(Color))
    return Color;
  const QPalette Palette = QApplication::palette();
  for (const TPaletteRole& Entry : PaletteRoles)
    if (Entry.Color == Color) {
      const QColor Shown = Palette.color(Entry.Role);
      return RgbColor(std::uint8_t(Shown.red()), std::uint8_t(Shown.green()),
                      std::uint8_t(Shown.blue()));
    }
  return ShownColor(clWindowText);
}

QColor ToQColor(TColor Color) {
  return FromTColor(ShownColor(Color));
}

// Each pixel's colour as the scheme shows it, its transparency kept.
QImage ShownImage(const QImage& Image) {
  if (CurrentScheme == TColorScheme::Normal)
    return Image;
  QImage Result = Image.convertToFormat(QImage::Format_ARGB32);
  for (int Y = 0; Y < Result.height(); ++Y) {
    auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(Y));
    for (int X = 0; X < Result.width(); ++X) {
      const TColor Shown =
          ShownColor(RgbColor(std::uint8_t(qRed(Line[X])), std::uint8_t(qGreen(Line[X])),
                              std::uint8_t(qBlue(Line[X]))));
      Line[X] = qRgba(RedOf(Shown), GreenOf(Shown), BlueOf(Shown), qAlpha(Line[X]));
    }
  }
  return Result;
}

QFont ToQFont(const TFont& Font) {
  QFont Result;
  if (Font.Name == "System" || Font.Name == "MS Sans Serif") {
    // Liberation Sans keeps Arial's narrow metrics, so lines laid out for the old sans fit as
    // they were meant to; any sans stands in where it is missing.
    Result.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")});
    Result.setStyleHint(QFont::SansSerif);
  } else {
    // fontconfig resolves the name; it maps "Times New Roman" to Liberation Serif and "Courier
    // New" to Liberation Mono.
    Result.setFamilies({ToQString(Font.Name)});
  }
  Result.setBold((Font.Style & fsBold) != 0);
  Result.setItalic((Font.Style & fsItalic) != 0);
  Result.setUnderline((Font.Style & fsUnderline) != 0);
  Result.setStrikeOut((Font.Style & fsStrikeOut) != 0);
  if (Font.Height < 0) {
    Result.setPixelSize(-Font.Height);
  } else if (Font.Height > 0) {
    // A cell height: scale the character height so the line (ascent plus descent) fits it.
    constexpr int Probe = 100;
    Result.setPixelSize(Probe);
    const qreal Cell = QFontMetricsF(Result).height();
    Result.setPixelSize(std::max(1, static_cast<int>(std::lround(Font.Height * Probe / Cell))));
  }
  return Result;
}
