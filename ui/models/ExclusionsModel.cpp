/*
 * Converts exclusion patterns between the bytes that are stored and the lines of text a user
 * edits, and words the reasons for refusing one. Text() shows the patterns the model was made
 * with, and SetText() rebuilds the edited list from the whole text on each call. The original
 * patterns stay untouched throughout, since SetText() compares lines with them to recover their
 * exact bytes.
 */
#include "models/ExclusionsModel.h"

#include <QStringList>

#include "text/DisplayText.h"
#include "text/NameEscape.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

namespace {

QString Shown(const std::string& Pattern) { return QString::fromUtf8(Pattern); }

bool IsBlankLine(const QString& Line) {
  for (const QChar c : Line)
    if (c != u' ' && c != u'\t') return false;
  return true;
}

}  // namespace

QString PatternText(const std::string& Pattern) {
  // The visible form doubles backslashes, which mean something in patterns:
  // it is used only where it changes more than those.
  std::string doubled;
  for (const char c : Pattern) {
    // The pattern a\b is doubled to a\\b; if the escaped name is the same, nothing but backslashes
    // was escaped and the pattern is shown as written.
    if (c == '\\') doubled += '\\';
    doubled += c;
  }
  return EscapedName(Pattern) == doubled ? QString::fromUtf8(Pattern) : VisibleName(Pattern);
}

QString PatternFaultReason(TPatternFault Fault) {
  switch (Fault) {
    case TPatternFault::None:
      return {};
    case TPatternFault::Empty:
      return LoadStr(res::SPatternEmpty);
    case TPatternFault::UnclosedClass:
      return LoadStr(res::SPatternUnclosedClass);
    case TPatternFault::TrailingBackslash:
      return LoadStr(res::SPatternTrailingBackslash);
    case TPatternFault::UnknownClass:
      return LoadStr(res::SPatternUnknownClass);
    case TPatternFault::Negation:
      return LoadStr(res::SPatternNegation);
    case TPatternFault::NulByte:
      return LoadStr(res::SPatternNul);
  }
  return {};
}

QString StoreFaultReason(TStoreFault Fault) {
  switch (Fault) {
    case TStoreFault::None:
      return {};
    case TStoreFault::LineBreak:
      return LoadStr(res::SPatternLineBreak);
    case TStoreFault::Blank:
      return LoadStr(res::SPatternBlankEnds);
    case TStoreFault::TooLong:
      return LoadStr(res::SPatternTooLong);
  }
  return {};
}

QString PatternRefusal(const std::string& Pattern) {
  TExcludePattern compiled;
  // A pattern must compile before it is asked whether the settings can hold it, so one with both
  // faults gets the reason from compiling.
  if (const TPatternFault fault = compiled.Compile(Pattern); fault != TPatternFault::None)
    return PatternFaultReason(fault);
  return StoreFaultReason(PatternStoreFault(Pattern));
}

TExclusionsModel::TExclusionsModel(const TExcludeSettings& Settings)
    : original_(Settings.Patterns), patterns_(Settings.Patterns) {}

QString TExclusionsModel::Text() const {
  QStringList lines;
  for (const std::string& p : original_) lines << Shown(p);
  return lines.join(u'\n');
}

std::optional<TPatternLineProblem> TExclusionsModel::SetText(const QString& Text) {
  // Lines that are refused are collected too, so Patterns() may be used only when no problem is
  // returned.
  patterns_.clear();
  std::optional<TPatternLineProblem> problem;
  const QStringList lines = Text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString line = lines[i];
    // Splitting at the line feed leaves the carriage return of a CR LF pair at the end, where it
    // would become part of the pattern.
    if (line.endsWith(u'\r')) line.chop(1);
    if (IsBlankLine(line)) continue;
    std::string bytes = line.toUtf8().toStdString();
    // A stored pattern shown unchanged keeps its bytes (which the text may
    // show with replacement characters).
    for (const std::string& p : original_)
      if (Shown(p) == line) {
        bytes = p;
        break;
      }
    if (!problem) {
      const QString reason = PatternRefusal(bytes);
      if (!reason.isEmpty())
        problem = TPatternLineProblem{
            static_cast<int>(i + 1),
            FormatText(LoadStr(res::SPatternProblem),
                       {QString::number(i + 1), PatternText(bytes), reason})};
    }
    patterns_.push_back(std::move(bytes));
  }
  return problem;
}

}  // namespace extscan
