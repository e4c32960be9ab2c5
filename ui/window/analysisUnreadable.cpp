// The folders a scan could not read: the summary line that counts them, and
// their list (visible name and reason) from a double click on that line or
// from Memo1's context menu (right click, the Menu key or Shift+F10), which
// also holds the exclusion commands (analysisExclusions.cpp).
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cstring>

#include "model/HCoreClasses.h"
#include "text/DisplayText.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "window/analysis.h"

namespace extscan {

namespace {

// The reason in the user's language, as the C library words it.
QString ErrorText(int error) {
  // A saved scan knows only that the folder could not be read.
  if (error == TUnreadableFolder::kReadErrorNoted) return LoadStr(res::SReadErrorNoted);
  return QString::fromLocal8Bit(std::strerror(error));
}

QString Grouped(uint64_t n) {
  return QString::fromStdString(FormatGrouped(static_cast<int64_t>(n)));
}

}  // namespace

void TExtViewForm::ForgetUnreadableFolders() {
  unreadableLine_ = -1;
  aShowUnreadableFolders->setEnabled(false);
}

void TExtViewForm::AppendUnreadableLine() {
  const uint64_t count = DsInfo->UnreadableCount();
  if (count == 0) return;
  AppendToMemo(FormatText(LoadStr(res::SUnreadableFolders), {static_cast<double>(count)}));
  unreadableLine_ = Memo1->document()->blockCount() - 1;
  aShowUnreadableFolders->setEnabled(true);
}

void TExtViewForm::aShowUnreadableFoldersExecute() {
  Guarded([this] {
    if (IsBusy() || !DsInfo || DsInfo->UnreadableCount() == 0) return;
    // Sorted by path (byte order), whatever order the walk met them in.
    std::vector<const TUnreadableFolder*> folders;
    for (const TUnreadableFolder& folder : DsInfo->UnreadableFolders()) folders.push_back(&folder);
    std::stable_sort(folders.begin(), folders.end(),
                     [](const TUnreadableFolder* a, const TUnreadableFolder* b) {
                       return a->Path < b->Path;
                     });
    const uint64_t count = DsInfo->UnreadableCount();
    TListRequest request;
    request.Title = tr("Unreadable Folders", "UnreadableFolders");
    request.Heading = count > folders.size() ? FormatText(LoadStr(res::SUnreadableListFirst),
                                                          {Grouped(count), Grouped(folders.size())})
                                             : LoadStr(res::SUnreadableListHeading);
    // Files of a folder whose names alone were read are in the result (with
    // size 0): the heading says so, the reason column says which folders.
    if (std::any_of(folders.begin(), folders.end(),
                    [](const TUnreadableFolder* folder) { return folder->SizesUnknown; }))
      request.Heading += QLatin1Char('\n') + LoadStr(res::SUnreadableSizesHeading);
    request.Columns = {tr("Folder", "UnreadableFolders"), tr("Reason", "UnreadableFolders")};
    request.ListName = LoadStr(res::SUnreadableListName);
    request.ListDescription = LoadStr(res::SUnreadableListDescription);
    request.Clipboard = env_.Clipboard;
    request.Rows.reserve(static_cast<qsizetype>(folders.size()));
    for (const TUnreadableFolder* folder : folders) {
      request.Rows.append({VisibleName(folder->Path),
                           folder->SizesUnknown ? FormatText(LoadStr(res::SUnreadableSizes),
                                                             {ErrorText(folder->Error)})
                                                : ErrorText(folder->Error)});
      request.Paths.push_back(folder->Path);
    }
    env_.ListDialog->ShowList(this, request);
  });
}

bool TExtViewForm::Memo1DblClick(QMouseEvent* event) {
  if ((unreadableLine_ < 0 && excludedLine_ < 0) || event->button() != Qt::LeftButton)
    return false;
  const int line = Memo1->cursorForPosition(event->position().toPoint()).blockNumber();
  // The actions do nothing while they are disabled.
  if (line == unreadableLine_) {
    aShowUnreadableFolders->trigger();
    return true;
  }
  if (line == excludedLine_) {
    aShowExclusions->trigger();
    return true;
  }
  return false;
}

bool TExtViewForm::Memo1KeyDown(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  if (event->key() != Qt::Key_F10 || mods != Qt::ShiftModifier) return false;
  // Below the text cursor while it is in view, else at the top left corner.
  const QRect cursor = Memo1->cursorRect();
  Memo1ContextMenu(Memo1->viewport()->rect().contains(cursor.bottomLeft()) ? cursor.bottomLeft()
                                                                           : QPoint(0, 0));
  event->accept();
  return true;
}

void TExtViewForm::Memo1ContextMenu(const QPoint& pos) {
  QMenu* menu = Memo1->createStandardContextMenu();
  menu->setObjectName(QStringLiteral("Memo1Menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->addSeparator();
  menu->addAction(aShowUnreadableFolders);
  menu->addAction(aShowExclusions);
  menu->addSeparator();
  menu->addAction(aExclusions);
  menu->addSeparator();
  menu->addActions({aSaveScan, aOpenScan, aCompareScan});
  menu->popup(Memo1->viewport()->mapToGlobal(pos));
}

}  // namespace extscan
