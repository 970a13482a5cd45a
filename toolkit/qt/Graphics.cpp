#include "toolkit/qt/Peers.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPalette>

#include <cmath>

QString ToQString(const std::string& Text) {
  return QString::fromStdString(Text);
}

QColor ToQColor(TColor Color) {
  const auto Value = static_cast<std::uint32_t>(Color);
  if ((Value & SystemColorBit) == 0)
    return QColor::fromRgb((Value >> 16) & 0xFF, (Value >> 8) & 0xFF, Value & 0xFF);
  const QPalette Palette = QApplication::palette();
  if (Color == clBtnFace)
    return Palette.color(QPalette::Button);
  if (Color == clWindowText)
    return Palette.color(QPalette::WindowText);
  return Palette.color(QPalette::ToolTipBase);
}

QFont ToQFont(const TFont& Font) {
  QFont Result;
  if (Font.Name == "System" || Font.Name == "MS Sans Serif") {
    // Liberation Sans keeps Arial's narrow metrics, so lines laid out for the old sans fit as
    // they were meant to; any sans stands in where it is missing.
    Result.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("sans-serif")});
    Result.setStyleHint(QFont::SansSerif);
  } else {
    // fontconfig resolves the name; it maps "Times New Roman" to Liberation Serif.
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
