/*
 * Edits the exclusion patterns as text and lets the model judge them at every change. The
 * constructor fills the editor from the model; from then on each edit runs PatternsChanged(),
 * which hands the whole text back to the model and shows the problem it reports, if there is one.
 * The enabled state of the OK button is the one record of whether the text is accepted:
 * PatternsChanged() sets it and CanAccept() reads it. Settings() joins the model's patterns with
 * the state of the check box.
 */
#include "dialogs/ExclusionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "text/Strings.h"

namespace extscan {

TExclusionsDialog::TExclusionsDialog(const TExcludeSettings& Settings, QWidget* Parent)
    : QDialog(Parent), model_(Settings) {
  setObjectName(QStringLiteral("ExclusionsDialog"));
  setWindowTitle(tr("Exclusions", "ExclusionsDialog"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(true);

  edtPatterns = new QPlainTextEdit(this);
  edtPatterns->setObjectName(QStringLiteral("edtPatterns"));
  edtPatterns->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab moves on to the next control instead of typing a tab into a pattern, so the keyboard can
  // leave the editor.
  edtPatterns->setTabChangesFocus(true);
  edtPatterns->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  edtPatterns->setAccessibleName(tr("Exclusion Patterns", "edtPatterns"));
  edtPatterns->setAccessibleDescription(LoadStr(res::SExclusionRules));
  edtPatterns->setPlainText(model_.Text());

  lblRules = new QLabel(LoadStr(res::SExclusionRules), this);
  lblRules->setObjectName(QStringLiteral("lblRules"));
  lblRules->setTextFormat(Qt::PlainText);
  lblRules->setBuddy(edtPatterns);
  // The rules are one long sentence: wrapped, the dialog keeps its width.
  lblRules->setWordWrap(true);

  lblProblem = new QLabel(this);
  lblProblem->setObjectName(QStringLiteral("lblProblem"));
  lblProblem->setTextFormat(Qt::PlainText);
  lblProblem->setWordWrap(true);
  {
    QPalette palette = lblProblem->palette();
    palette.setColor(QPalette::WindowText, Qt::darkRed);
    lblProblem->setPalette(palette);
  }

  cbxExcludeCaches = new QCheckBox(tr("Leave out cache folders (CACHEDIR.TAG)", "cbxExcludeCaches"), this);
  cbxExcludeCaches->setObjectName(QStringLiteral("cbxExcludeCaches"));
  cbxExcludeCaches->setChecked(Settings.Caches);

  Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  Buttons->setObjectName(QStringLiteral("Buttons"));
  // The button box does not close the dialog by itself; this slot does, and only while no line is
  // refused.
  connect(Buttons, &QDialogButtonBox::accepted, this, [this] {
    if (CanAccept()) accept();
  });
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected after the first setPlainText(), and after lblProblem and Buttons exist, because the
  // slot uses both.
  connect(edtPatterns, &QPlainTextEdit::textChanged, this, &TExclusionsDialog::PatternsChanged);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(edtPatterns, 1);
  layout->addWidget(lblRules);
  layout->addWidget(lblProblem);
  layout->addWidget(cbxExcludeCaches);
  layout->addWidget(Buttons);
  resize(640, 360);
  // The first text was set before the connection, so it is checked here once; a refused line in
  // the given settings disables OK from the start.
  PatternsChanged();
  edtPatterns->setFocus();
}

void TExclusionsDialog::PatternsChanged() {
  const std::optional<TPatternLineProblem> problem = model_.SetText(edtPatterns->toPlainText());
  lblProblem->setText(problem ? problem->Text : QString());
  lblProblem->setVisible(problem.has_value());
  // An empty optional means that the model found no problem; the label is then hidden and takes no
  // room in the layout.
  Buttons->button(QDialogButtonBox::Ok)->setEnabled(!problem);
}

bool TExclusionsDialog::CanAccept() const {
  return Buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

TExcludeSettings TExclusionsDialog::Settings() const {
  return {model_.Patterns(), cbxExcludeCaches->isChecked()};
}

}  // namespace extscan
