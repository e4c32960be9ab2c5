#include "platform/MessageText.h"

#include <QStringList>

namespace extscan {

namespace {

// Text longer than Most characters as its first and last ones around "…".
QString ElideMiddle(const QString& text, qsizetype Most) {
  if (text.size() <= Most) return text;
  const qsizetype keep = Most - 1;  // one for the ellipsis
  qsizetype head = (keep + 1) / 2;
  qsizetype tailStart = text.size() - (keep - head);
  // Not between the two halves of a pair: the pair goes with the ellipsis.
  if (text.at(head - 1).isHighSurrogate()) --head;
  if (text.at(tailStart).isLowSurrogate()) ++tailStart;
  return text.left(head) + QChar(0x2026) + text.mid(tailStart);
}

QString ElideLine(const QString& line) {
  QString out;
  for (qsizetype at = 0; at < line.size();) {
    qsizetype end = at;
    const bool blank = line.at(at).isSpace();
    while (end < line.size() && line.at(end).isSpace() == blank) ++end;
    const QString run = line.mid(at, end - at);
    out += blank ? run : ElideMiddle(run, kMessageWordChars);
    at = end;
  }
  return ElideMiddle(out, kMessageLineChars);
}

}  // namespace

QString ElideLongText(const QString& text) {
  if (text.size() <= kMessageWordChars) return text;
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString& line : lines) line = ElideLine(line);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace extscan
