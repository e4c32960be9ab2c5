// Hangul in a text: what the English window must not show.
#pragma once

#include <QRegularExpression>
#include <QString>

namespace extscan::test {

inline bool HasHangul(const QString& text) {
  static const QRegularExpression hangul(
      QStringLiteral("[\\x{1100}-\\x{11FF}\\x{3130}-\\x{318F}"
                     "\\x{AC00}-\\x{D7AF}]"));
  return text.contains(hangul);
}

}  // namespace extscan::test
