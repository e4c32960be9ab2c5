/*
 * Builds a resizable dialog with a heading, a table of text rows and a Close button. All the work
 * is done in the constructor, which fills the table from the request before sizing the columns and
 * setting the focus.
 */
#include "dialogs/ListDialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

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
  // The items are created without a parent and inserted in one call; from then on the tree owns
  // and deletes them.
  for (const QStringList& row : request.Rows) items.append(new QTreeWidgetItem(row));
  lstRows->addTopLevelItems(items);
  if (!items.isEmpty()) lstRows->setCurrentItem(items.first());
  // Runs after the rows are in, since widths come from their content. The last column is left out
  // because a tree view's header stretches it over the remaining width: of three columns, 0 and 1
  // are fitted.
  for (int column = 0; column + 1 < lstRows->columnCount(); ++column)
    lstRows->resizeColumnToContents(column);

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
