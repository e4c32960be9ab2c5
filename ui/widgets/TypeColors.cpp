/*
 * Gives each file type word a hue, lets the palette choose its dark or light tint, and computes
 * contrast from relative luminance.
 */
#include "widgets/TypeColors.h"

#include <cmath>

#include "rules/FileTypes.h"

namespace extscan {

namespace {

// Light text on a dark base: a dark style.
bool IsDark(const QPalette& palette) {
  return palette.color(QPalette::Text).lightness() > palette.color(QPalette::Base).lightness();
}

QColor Tint(int hue, int saturation, const QPalette& palette) {
  // Lightness runs from 0 to 255; in a dark style, saturation 200 becomes 150 and lightness 62.
  return IsDark(palette) ? QColor::fromHsl(hue, saturation * 3 / 4, 62)
                         : QColor::fromHsl(hue, saturation, 205);
}

double Luminance(const QColor& color) {
  auto channel = [](double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}

}  // namespace

QColor FileTypeColor(const QString& word, const QPalette& palette) {
  const QByteArray bytes = word.toUtf8();
  // The view borrows the buffer of bytes, which must outlive the comparisons.
  const std::string_view w(bytes.constData(), static_cast<size_t>(bytes.size()));
  if (w == kTypeAscii) return Tint(130, 150, palette);   // green
  if (w == kTypeBinary) return Tint(210, 170, palette);  // blue
  if (w == kTypeIgnore) return Tint(350, 150, palette);  // rose
  return Tint(40, 200, palette);                         // amber: not classified
}

// Saturation 0 gives a grey, whatever the hue.
QColor RestColor(const QPalette& palette) { return Tint(0, 0, palette); }

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  // The larger luminance goes on top, so argument order doesn't matter: black and white give 1.05
  // / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace extscan
