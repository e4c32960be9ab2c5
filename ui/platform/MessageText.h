// What a message box shows of a text. A box widens to its longest run of
// characters without a blank (it wraps lines only at blanks), and a path of
// thousands of bytes made a box wider than any screen; such a run, and a line
// too long for a box even when wrapped, keep their beginning and their end
// with "…" for the middle, so that the folder, the file name and the words
// after them stay readable.
#pragma once

#include <QString>

namespace extscan {

// The longest run without a blank and the longest line, in characters
// (UTF-16 units), that a box shows whole.
inline constexpr int kMessageWordChars = 120;
inline constexpr int kMessageLineChars = 600;

// The text with every run of non-blank characters longer than
// kMessageWordChars, then every line longer than kMessageLineChars, cut to
// that length: its first and last characters with "…" (U+2026) between them.
// A surrogate pair is never cut; lines are split at "\n".
QString ElideLongText(const QString& text);

}  // namespace extscan
