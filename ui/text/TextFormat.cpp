#include "text/TextFormat.h"

#include "text/NumberFormat.h"

#include <algorithm>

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

namespace {

struct TDirective {
  size_t Arg = 0;  // the argument's index, from 0
  bool Left = false;
  int Width = -1;
  int Precision = -1;
  QChar Type;  // lower case
};

// Reads the directive after the "%" at i (i then points at its type);
// next is the argument of an unnumbered directive, and moves past it.
TDirective ReadDirective(const QString& pattern, qsizetype& i, size_t& next) {
  const qsizetype n = pattern.size();
  TDirective d;
  // A numbered place, "%2$s": the second argument; a directive without a
  // number after it takes the argument after that one.
  {
    qsizetype j = i;
    size_t place = 0;
    while (j < n && pattern[j].isDigit() && place < 1000)
      place = place * 10 + pattern[j++].digitValue();
    if (j > i && j < n && pattern[j] == QLatin1Char('$')) {
      if (place == 0) throw EFormatError(pattern);
      next = place - 1;
      i = j + 1;
      if (i >= n) throw EFormatError(pattern);
    }
  }
  if (pattern[i] == QLatin1Char('-')) {
    d.Left = true;
    if (++i >= n) throw EFormatError(pattern);
  }
  while (i < n && pattern[i].isDigit()) {
    d.Width = (d.Width < 0 ? 0 : d.Width * 10) + pattern[i].digitValue();
    if (d.Width > 1'000'000) throw EFormatError(pattern);
    ++i;
  }
  if (i < n && pattern[i] == QLatin1Char('.')) {
    ++i;
    d.Precision = 0;
    while (i < n && pattern[i].isDigit()) {
      d.Precision = d.Precision * 10 + pattern[i].digitValue();
      if (d.Precision > 1'000'000) throw EFormatError(pattern);
      ++i;
    }
  }
  if (i >= n) throw EFormatError(pattern);
  d.Type = pattern[i].toLower();
  if (d.Type != QLatin1Char('s') && d.Type != QLatin1Char('d') && d.Type != QLatin1Char('n'))
    throw EFormatError(pattern);
  d.Arg = next++;
  return d;
}

// Calls each(directive) for every directive, literal(c) for every other
// character ("%%" is one "%").
template <typename Each, typename Literal>
void ParsePattern(const QString& pattern, Each each, Literal literal) {
  size_t next = 0;
  const qsizetype n = pattern.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = pattern[i];
    if (c != QLatin1Char('%')) {
      literal(c);
      continue;
    }
    if (++i >= n) throw EFormatError(pattern);
    if (pattern[i] == QLatin1Char('%')) {
      literal(QLatin1Char('%'));
      continue;
    }
    each(ReadDirective(pattern, i, next));
  }
}

}  // namespace

QString FormatText(const QString& pattern, const std::vector<TFormatArg>& args) {
  QString out;
  out.reserve(pattern.size() + 32);
  ParsePattern(
      pattern,
      [&](const TDirective& d) {
        if (d.Arg >= args.size()) throw EFormatError(pattern);
        const TFormatArg& arg = args[d.Arg];
        if (d.Type == QLatin1Char('s')) {
          const QString* text = std::get_if<QString>(&arg);
          if (!text) throw EFormatError(pattern);
          out += Pad(d.Precision >= 0 ? text->left(d.Precision) : *text, d.Width, d.Left);
        } else if (d.Type == QLatin1Char('d')) {
          const int64_t* value = std::get_if<int64_t>(&arg);
          if (!value) throw EFormatError(pattern);
          QString digits = QString::number(*value < 0 ? -static_cast<uint64_t>(*value)
                                                      : static_cast<uint64_t>(*value));
          // The precision is the minimum number of digits.
          if (d.Precision > digits.size())
            digits.prepend(QString(d.Precision - digits.size(), u'0'));
          if (*value < 0) digits.prepend(QLatin1Char('-'));
          out += Pad(digits, d.Width, d.Left);
        } else {
          double value = 0;
          if (const double* v = std::get_if<double>(&arg))
            value = *v;
          else if (const int64_t* v = std::get_if<int64_t>(&arg))
            value = static_cast<double>(*v);
          else
            throw EFormatError(pattern);
          // Only whole numbers are shown with "%n" here; other precisions are
          // not needed by any pattern of the table.
          if (d.Precision != 0) throw EFormatError(pattern);
          if (d.Left) {
            out += Pad(QString::fromStdString(FormatNumberField(value, 0)), d.Width, true);
          } else {
            out += QString::fromStdString(FormatNumberField(value, d.Width < 0 ? 0 : d.Width));
          }
        }
      },
      [&](QChar c) { out += c; });
  return out;
}

std::vector<TFormatPlace> FormatPlaces(const QString& pattern) {
  std::vector<TFormatPlace> places;
  ParsePattern(
      pattern,
      [&](const TDirective& d) {
        places.push_back({d.Arg + 1, d.Type.toLatin1()});
      },
      [](QChar) {});
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  return places;
}

}  // namespace extscan
