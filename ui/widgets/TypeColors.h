// The colours that stand for the file type words in the share bars of the
// extension list and in the extension chart: one each for "ASCII", "Binary",
// "Ignore" and no word (any other word counts as none), made light behind
// dark text and dark behind light text, so that the text drawn over them
// stays readable in light and dark styles alike.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace extscan {

QColor FileTypeColor(const QString& word, const QPalette& palette);

// The colour of the chart's bar that stands for the rest of the extensions.
QColor RestColor(const QPalette& palette);

// The contrast ratio of two colours (1 to 21), as the accessibility
// guidelines measure it.
double ContrastRatio(const QColor& a, const QColor& b);

}  // namespace extscan
