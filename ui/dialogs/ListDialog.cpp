/*
 * Builds the whole dialog in its constructor from one request: heading, columns, rows and, if the
 * request brings a clipboard, a copy action on the list. The rows become top-level items in the
 * request's order, and the user cannot sort them, so a row number also serves as an index into the
 * request's paths. The copy action relies on that to put the real paths on the clipboard rather
 * than the text shown.
 */
#include "dialogs/ListDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "text/PathTransfer.h"

namespace extscan {

TListDialog::TListDialog(const TListRequest& request, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ListDialog"));
  setWindowTitle(request.Title);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setSizeGripEnabled(true);

  lblHeading = new QLabel(request.Heading, this);
  lblHeading->setObjectName(QStringLiteral("lblHeading"));
  lblHeading->setTextFormat(Qt::PlainText);
  lblHeading->setWordWrap(true);

  lstRows = new QTreeWidget(this);
  lstRows->setObjectName(QStringLiteral("lstRows"));
  lstRows->setRootIsDecorated(false);
  lstRows->setUniformRowHeights(true);
  lstRows->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lstRows->setColumnCount(static_cast<int>(request.Columns.size()));
  lstRows->setHeaderLabels(request.Columns);
  lstRows->setAccessibleName(request.ListName);
  lstRows->setAccessibleDescription(request.ListDescription);
  lblHeading->setBuddy(lstRows);
  QList<QTreeWidgetItem*> items;
  items.reserve(request.Rows.size());
  for (const QStringList& row : request.Rows) {
    // value(0) gives an empty string for a row without cells, where an index would be out of
    // range.
    auto* item = new QTreeWidgetItem(row);
    // The whole text of a cell that may be elided.
    item->setToolTip(0, row.value(0));
    items.append(item);
  }
  lstRows->addTopLevelItems(items);
  // Making the first item current also selects it, so the copy shortcut has a row to work on from
  // the start.
  if (!items.isEmpty()) lstRows->setCurrentItem(items.first());
  // The first column (a path) takes the room the others leave and is elided
  // in its middle, so the other columns (the reason) always stay in view.
  lstRows->setTextElideMode(Qt::ElideMiddle);
  QHeaderView* header = lstRows->header();
  // Otherwise the last column would stretch too and take room from the first.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  for (int column = 1; column < lstRows->columnCount(); ++column)
    header->setSectionResizeMode(column, QHeaderView::ResizeToContents);

  // Ctrl+C copies every selected row, in the list's order.
  if (request.Clipboard) {
    auto* copy = new QAction(this);
    copy->setShortcut(QKeySequence::Copy);
    // The shortcut works only while the list itself has the focus.
    copy->setShortcutContext(Qt::WidgetShortcut);
    lstRows->addAction(copy);
    IClipboard* clipboard = request.Clipboard;
    // The slot runs after the constructor has returned, when the request may be gone, so it holds
    // its own copy of the paths. The clipboard is held as a bare pointer and must outlive the
    // dialog.
    const std::vector<std::string> paths = request.Paths;
    connect(copy, &QAction::triggered, this, [this, clipboard, paths] {
      std::vector<int> rows;
      for (const QModelIndex& index : lstRows->selectionModel()->selectedRows())
        rows.push_back(index.row());
      // Selected rows can come in the order they were clicked: 4, 1, 2 becomes 1, 2, 4.
      std::sort(rows.begin(), rows.end());
      if (rows.empty()) return;
      TClipboardData data;
      // Paths are used only if there is exactly one for each row; then row 2 belongs to paths[2].
      // With any other count the text of the first column is copied, one line a row, and no URI
      // list is set.
      if (paths.size() == static_cast<size_t>(lstRows->topLevelItemCount())) {
        std::vector<std::string> selected;
        for (const int row : rows) selected.push_back(paths[static_cast<size_t>(row)]);
        // Without a plain text for these paths, Text stays unset and the URI list alone carries
        // them.
        if (const std::optional<std::string> text = PlainPathText(selected))
          data.Text = QString::fromStdString(*text);
        data.UriList = QByteArray::fromStdString(UriList(selected));
      } else {
        QStringList lines;
        for (const int row : rows) lines << lstRows->topLevelItem(row)->text(0);
        data.Text = lines.join(QChar(u'\n'));
      }
      clipboard->SetData(data);
    });
  }

  Buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  Buttons->setObjectName(QStringLiteral("Buttons"));
  connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblHeading);
  layout->addWidget(lstRows, 1);
  layout->addWidget(Buttons);
  resize(640, 360);
  lstRows->setFocus();
}

}  // namespace extscan
