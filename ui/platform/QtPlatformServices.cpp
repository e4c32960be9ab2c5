#include "platform/QtPlatformServices.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QToolButton>

#include <chrono>
#include <optional>

#include "dialogs/ExclusionsDialog.h"
#include "dialogs/ListDialog.h"
#include "text/Strings.h"
#include "work/WaitCursor.h"

namespace extscan {

namespace {

// The icon and the kind in words of a box.
void KindOf(TMessageKind kind, QMessageBox::Icon& icon, int& words) {
  switch (kind) {
    case TMessageKind::Confirmation:
      icon = QMessageBox::Question;
      words = res::SKindQuestion;
      break;
    case TMessageKind::Warning:
      icon = QMessageBox::Warning;
      words = res::SKindWarning;
      break;
    case TMessageKind::Error:
      icon = QMessageBox::Critical;
      words = res::SKindError;
      break;
  }
}

// Runs the box with the kind in words for assistive technology, not only as
// the icon: as the box's description and as the name of its icon.
int RunBox(QMessageBox& box, int kind) {
  box.setTextFormat(Qt::PlainText);
  box.setAccessibleDescription(LoadStr(kind));
  if (auto* picture = box.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")))
    picture->setAccessibleName(LoadStr(kind));
  return box.exec();
}

}  // namespace

void TQtMessageBoxes::ShowBox(QWidget* parent, const TMessage& message) {
  QMessageBox::Icon icon = QMessageBox::Question;
  int kind = res::SKindQuestion;
  KindOf(message.Kind, icon, kind);
  QMessageBox box(icon, message.Title, message.Text, QMessageBox::Ok, parent);
  RunBox(box, kind);
}

bool TQtMessageBoxes::AskBox(QWidget* parent, const TMessage& question) {
  QMessageBox::Icon icon = QMessageBox::Question;
  int kind = res::SKindQuestion;
  KindOf(question.Kind, icon, kind);
  QMessageBox box(icon, question.Title, question.Text, QMessageBox::Yes | QMessageBox::No, parent);
  box.setDefaultButton(QMessageBox::Yes);
  return RunBox(box, kind) == QMessageBox::Yes;
}

std::optional<TExcludeSettings> TQtExclusionsEditor::Edit(QWidget* parent,
                                                          const TExcludeSettings& current) {
  TExclusionsDialog dialog(current, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Settings();
}

std::optional<QString> TQtFolderPicker::PickFolder(QWidget* parent, const TFolderRequest& request) {
  // Nothing preselected: the dialog opens at the user's home folder, not in
  // whatever folder the program was started from.
  const QString start = request.StartFolder.isEmpty() ? QDir::homePath() : request.StartFolder;
  QFileDialog dialog(parent, request.Caption, start);
  dialog.setObjectName(QStringLiteral("FolderPicker"));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  // Qt's own dialog has no switch for its "new folder" button; hide it. A
  // native dialog ignores this.
  if (auto* newFolder = dialog.findChild<QToolButton*>(QStringLiteral("newFolderButton")))
    newFolder->hide();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return files.first();
}

std::optional<QString> TQtSaveDialog::GetSaveFileName(QWidget* parent, const QString& fileName) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // No confirmation before an existing file is replaced.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  dialog.selectFile(fileName);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty()) return std::nullopt;
  return files.first();
}

std::optional<QString> TQtOpenDialog::GetOpenFileName(QWidget* parent,
                                                      const TOpenRequest& request) {
  const QString start = request.StartFolder.isEmpty() ? QDir::homePath() : request.StartFolder;
  QFileDialog dialog(parent, request.Caption, start);
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (!request.Filters.isEmpty()) dialog.setNameFilters(request.Filters);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.first().isEmpty()) return std::nullopt;
  return files.first();
}

void TQtClipboard::SetData(const TClipboardData& data) {
  auto* mime = new QMimeData;
  if (data.Text) mime->setText(*data.Text);
  // The bytes as they are: QMimeData::setUrls would re-encode them.
  if (!data.UriList.isEmpty()) mime->setData(QStringLiteral("text/uri-list"), data.UriList);
  QGuiApplication::clipboard()->setMimeData(mime);
}
void TQtListDialog::ShowList(QWidget* parent, const TListRequest& request) {
  // A list of many rows (the changed files of a large extension) takes a
  // while to fill: the wait cursor is up until the dialog shows.
  std::optional<TListDialog> dialog;
  {
    TWaitCursor wait;
    dialog.emplace(request, parent);
  }
  dialog->exec();
}

uint32_t TSteadyClock::TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace extscan
