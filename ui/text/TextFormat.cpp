/*
 * Expands percent directives in one pass over the pattern. After the percent sign it reads an
 * optional minus, width and precision, then the type letter, and each directive apart from "%%"
 * takes the next argument. A directive that does not fit its argument throws, so no partly filled
 * text is returned; surplus arguments are ignored.
 */
#include "text/TextFormat.h"

#include "text/NumberFormat.h"

namespace extscan {

EFormatError::EFormatError(const QString& pattern)
    : std::invalid_argument(
          ("Format '" + pattern + "' invalid or incompatible with argument").toStdString()) {}

namespace {

// A width of -1, meaning none was given, returns the text as it is; text longer than the width is
// not cut.
QString Pad(const QString& text, int width, bool left) {
  if (width <= text.size()) return text;
  const QString blanks(width - text.size(), QLatin1Char(' '));
  return left ? text + blanks : blanks + text;
}

}  // namespace

QString FormatText(const QString& pattern, const std::vector<TFormatArg>& args) {
  QString out;
  out.reserve(pattern.size() + 32);
  size_t next = 0;
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = pattern[i];
    if (c != QLatin1Char('%')) {
      out += c;
      continue;
    }
    if (++i >= n) throw EFormatError(pattern);
    if (pattern[i] == QLatin1Char('%')) {
      out += QLatin1Char('%');
      continue;
    }
    bool left = false;
    if (pattern[i] == QLatin1Char('-')) {
      left = true;
      if (++i >= n) throw EFormatError(pattern);
    }
    int width = -1;
    while (i < n && pattern[i].isDigit()) {
      // The first digit replaces the -1, so "12" goes -1, 1, 12. The limit checked after each
      // digit keeps the next multiplication within int.
      width = (width < 0 ? 0 : width * 10) + pattern[i].digitValue();
      if (width > 1'000'000) throw EFormatError(pattern);
      ++i;
    }
    // Stays -1 without a dot, which "%n" rejects below; a dot with no digits after it means 0.
    int precision = -1;
    if (i < n && pattern[i] == QLatin1Char('.')) {
      ++i;
      precision = 0;
      while (i < n && pattern[i].isDigit()) {
        precision = precision * 10 + pattern[i].digitValue();
        if (precision > 1'000'000) throw EFormatError(pattern);
        ++i;
      }
    }
    if (i >= n || next >= args.size()) throw EFormatError(pattern);
    const TFormatArg& arg = args[next++];
    const QChar type = pattern[i].toLower();
    if (type == QLatin1Char('s')) {
      const QString* text = std::get_if<QString>(&arg);
      if (!text) throw EFormatError(pattern);
      out += Pad(precision >= 0 ? text->left(precision) : *text, width, left);
    } else if (type == QLatin1Char('d')) {
      const int64_t* value = std::get_if<int64_t>(&arg);
      if (!value) throw EFormatError(pattern);
      // Negating as unsigned also works for the lowest int64_t, whose positive value does not fit
      // the signed type.
      QString digits = QString::number(*value < 0 ? -static_cast<uint64_t>(*value)
                                                  : static_cast<uint64_t>(*value));
      // The precision is the minimum number of digits.
      if (precision > digits.size()) digits.prepend(QString(precision - digits.size(), u'0'));
      // The sign goes on after the zeros, so precision counts digits alone: "%5.3d" with -7 gives
      // "007", "-007", then " -007".
      if (*value < 0) digits.prepend(QLatin1Char('-'));
      out += Pad(digits, width, left);
    } else if (type == QLatin1Char('n')) {
      double value = 0;
      if (const double* d = std::get_if<double>(&arg))
        value = *d;
      else if (const int64_t* v = std::get_if<int64_t>(&arg))
        value = static_cast<double>(*v);
      else
        throw EFormatError(pattern);
      // Only whole numbers are shown with "%n" here; other precisions are not
      // needed by any pattern of the table.
      if (precision != 0) throw EFormatError(pattern);
      if (left) {
        out += Pad(QString::fromStdString(FormatNumberField(value, 0)), width, true);
      } else {
        out += QString::fromStdString(FormatNumberField(value, width < 0 ? 0 : width));
      }
    } else {
      throw EFormatError(pattern);
    }
  }
  return out;
}

}  // namespace extscan
