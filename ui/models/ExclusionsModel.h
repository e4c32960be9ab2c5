// What the Exclusions dialog edits: the patterns as lines of text, checked
// as the user types. Patterns are bytes; a line the dialog shows for a
// stored pattern that is not valid UTF-8 keeps that pattern's bytes while
// it is left as it is.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <vector>

#include "exclude/ExcludePattern.h"
#include "rules/ExcludeSettings.h"

namespace extscan {

// A line the settings cannot take: its number (from 1), the pattern as
// shown and why, all in one text for the dialog.
struct TPatternLineProblem {
  int Line = 0;
  QString Text;
};

// The reason a pattern is refused, in the user's language: an invalid
// pattern, or one the settings file cannot hold; empty when neither.
QString PatternRefusal(const std::string& Pattern);
// A pattern as the user wrote it; one holding control characters or bytes
// that are not UTF-8 in the visible form of names (text/NameEscape.h).
QString PatternText(const std::string& Pattern);
QString PatternFaultReason(TPatternFault Fault);
QString StoreFaultReason(TStoreFault Fault);

class TExclusionsModel {
 public:
  explicit TExclusionsModel(const TExcludeSettings& Settings);

  // The patterns, one a line, as the editor shows them first.
  QString Text() const;
  // Takes the editor's text: one pattern a line, lines that are empty or
  // only blanks skipped. Returns the first line that cannot be a pattern.
  std::optional<TPatternLineProblem> SetText(const QString& Text);
  // The patterns of the text last set (all valid when SetText found none).
  const std::vector<std::string>& Patterns() const { return patterns_; }

 private:
  std::vector<std::string> original_;  // the patterns given
  std::vector<std::string> patterns_;
};

}  // namespace extscan
