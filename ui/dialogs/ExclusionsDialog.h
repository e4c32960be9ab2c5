// "Exclusions": the patterns one a line in a plain text editor, the rules in
// one line under it, the cache-tag option, OK and Cancel. A line that cannot
// be a pattern (invalid, or one the settings file cannot hold) is named
// under the editor, and OK stays refused until it is mended.
#pragma once

#include <QDialog>

#include "models/ExclusionsModel.h"
#include "rules/ExcludeSettings.h"

class QCheckBox;
class QDialogButtonBox;
class QLabel;
class QPlainTextEdit;

namespace extscan {

class TExclusionsDialog : public QDialog {
  Q_OBJECT
 public:
  TExclusionsDialog(const TExcludeSettings& Settings, QWidget* Parent);

  // The settings as the dialog holds them now (what OK gives).
  TExcludeSettings Settings() const;
  // Whether OK can be pressed (no line is refused).
  bool CanAccept() const;

  QPlainTextEdit* edtPatterns = nullptr;
  QLabel* lblRules = nullptr;
  QLabel* lblProblem = nullptr;
  QCheckBox* cbxExcludeCaches = nullptr;
  QDialogButtonBox* Buttons = nullptr;

 private:
  void PatternsChanged();

  TExclusionsModel model_;
};

}  // namespace extscan
