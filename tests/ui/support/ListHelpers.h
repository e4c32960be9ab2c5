// Small helpers for the tests that look at the window's two lists: a small
// tree to scan, the cells of a list, clicks on rows, and what the file list
// shows.
#pragma once

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "ui/support/Fakes.h"
#include "window/analysis.h"

namespace extscan::test {

// Six files in four groups: "" (Makefile), .gz, .profile, .txt.
inline void MakeSmallTree(TWindowFixture& fx) {
  fx.MakeFile("a.txt", 10);
  fx.MakeFile("b.TXT", 20);
  fx.MakeFile("sub/c.txt", 5);
  fx.MakeFile("Makefile", 7);
  fx.MakeFile("sub/deeper/x.tar.gz", 3000);
  fx.MakeFile(".profile", 1);
}

// The sort tests' tree. Catalogue order "", .gz, .log, .profile, .txt; "" and
// .txt hold 35 bytes each; "", .gz and .profile one file each.
inline void MakeSortTree(TWindowFixture& fx) {
  fx.MakeFile("a.txt", 10);
  fx.MakeFile("b.TXT", 20);
  fx.MakeFile("sub/c.txt", 5);
  fx.MakeFile("Makefile", 35);
  fx.MakeFile("sub/deeper/x.tar.gz", 3000);
  fx.MakeFile(".profile", 1);
  fx.MakeFile("d.log", 2);
  fx.MakeFile("sub/e.log", 2);
}

// A shown, active window after a run over the tree MakeTree makes, with no
// library loaded or saved.
inline std::unique_ptr<TExtViewForm> ShowAnalysed(TWindowFixture& fx,
                                                  void (*MakeTree)(TWindowFixture&)) {
  MakeTree(fx);
  fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n");
  std::unique_ptr<TExtViewForm> w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  w->show();
  w->activateWindow();
  if (!QTest::qWaitForWindowActive(w.get())) qWarning("window not active");
  return w;
}

inline QString Cell(const QAbstractItemModel* model, int row, int column,
                    int role = Qt::DisplayRole) {
  return model->data(model->index(row, column), role).toString();
}

inline QStringList Column(const QAbstractItemModel* model, int column) {
  QStringList cells;
  for (int row = 0; row < model->rowCount(); ++row) cells << Cell(model, row, column);
  return cells;
}

inline void ClickRow(QTableView* list, int row, Qt::KeyboardModifiers modifiers = {}) {
  const QRect rect = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
}

// The files lstSub shows, compared with the group's own order.
inline void VerifyFileListShows(const TExtViewForm& w, const QString& ext) {
  const THExtInfo* group = w.SubModel()->Group();
  QVERIFY(group);
  QCOMPARE(DisplayName(group->Ext), ext);
  QCOMPARE(w.SubModel()->rowCount(), group->Count());
  for (int i = 0; i < group->Count(); ++i) {
    QCOMPARE(Cell(w.SubModel(), i, 0), DisplayName(group->Items(i)->FullPath()));
    QCOMPARE(Cell(w.SubModel(), i, 1), QString::fromStdString(group->Items(i)->SizeText()));
  }
}

// The rows selected in a list, in order.
inline QList<int> SelectedRows(const QTableView* list) {
  QList<int> rows;
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace extscan::test
