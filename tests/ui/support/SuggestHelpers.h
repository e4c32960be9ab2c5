// The window's Suggest Types tests share these: a tree whose files hold
// text or binary content, the reading held until the test lets it go, the
// preview's rows cell by cell, and a window analysed over the tree.
#pragma once

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "dialogs/SuggestDialog.h"
#include "dialogs/SuggestProgressDialog.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "model/ListOrder.h"
#include "models/ListModels.h"
#include "models/SuggestModel.h"
#include "ui/support/Fakes.h"
#include "ui/support/ListHelpers.h"
#include "ui/support/MenuHelpers.h"

namespace extscan::test {

inline const QByteArray kText = "hello, world\nsecond line\n";
inline const QByteArray kBinary = QByteArray(
                                      "\x7f"
                                      "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                      16)
                                      .repeated(8);

inline void Write(const TWindowFixture& fx, const QString& relative, const QByteArray& content) {
  const QString path = fx.Root() + "/" + relative;
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(content);
}

// Six groups in catalogue order: .bin (binary), .dat (one text, one binary
// file), .emp (empty files only), .log (text; the library says "Binary"),
// .txt (text), .zip (binary).
inline void MakeContentTree(TWindowFixture& fx) {
  Write(fx, "a.bin", kBinary);
  Write(fx, "m1.dat", kText);
  Write(fx, "sub/m2.dat", kBinary);
  Write(fx, "e1.emp", "");
  Write(fx, "e2.emp", "");
  Write(fx, "l.log", kText);
  Write(fx, "t1.txt", kText);
  Write(fx, "sub/t2.txt", kText + kText);
  Write(fx, "z.zip", kBinary);
}

inline const QByteArray kSettings =
    "[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n[EXTLIB]\r\n.log=Binary\r\n";

// The real reading, then held until the test releases it or the window
// cancels it; records the groups it was given.
class THeldSuggest {
 public:
  TSuggestFunction Function() {
    return [this](const std::vector<const THExtInfo*>& groups, const TSuggestOptions& options) {
      for (const THExtInfo* group : groups) Asked.push_back(group->Ext);
      std::vector<TGroupSuggestion> results = SuggestTypes(groups, options);
      if (options.GroupsDone) *options.GroupsDone = groups.size() / 2;
      Started = true;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!Release && !options.Cancel->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      SawCancel = options.Cancel->load();
      return results;
    };
  }
  std::vector<std::string> Asked;
  std::atomic<bool> Started{false};
  std::atomic<bool> Release{false};
  std::atomic<bool> SawCancel{false};
};

// The preview as the window hands it over: its rows, cell by cell.
struct TPreviewRow {
  QString Ext, Count, FileType, Suggested, Reason;
  bool Ticked = false, Tickable = false, Box = false;
};

inline std::vector<TPreviewRow> Rows(const TSuggestDialog& dialog) {
  std::vector<TPreviewRow> rows;
  const TSuggestListModel* m = dialog.Model();
  for (int row = 0; row < m->rowCount(); ++row) {
    TPreviewRow r;
    r.Ext = Cell(m, row, TSuggestListModel::ColExt);
    r.Count = Cell(m, row, TSuggestListModel::ColCount);
    r.FileType = Cell(m, row, TSuggestListModel::ColFileType);
    r.Suggested = Cell(m, row, TSuggestListModel::ColSuggested);
    r.Reason = Cell(m, row, TSuggestListModel::ColReason);
    r.Ticked = m->data(m->index(row, 0), Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    r.Tickable = m->flags(m->index(row, 0)).testFlag(Qt::ItemIsUserCheckable);
    r.Box = m->data(m->index(row, 0), Qt::CheckStateRole).isValid();
    rows.push_back(r);
  }
  return rows;
}

inline QStringList Exts(const TSuggestDialog& dialog) {
  return Column(dialog.Model(), TSuggestListModel::ColExt);
}

struct TWindow {
  TWindowFixture fx;
  std::unique_ptr<TExtViewForm> w;
  int previews = 0;
  std::function<bool(TSuggestDialog&)> onPreview;

  explicit TWindow(const QByteArray& settings = kSettings) {
    MakeContentTree(fx);
    fx.WriteSettings(settings);
    fx.SuggestPreview = [this](TSuggestDialog& dialog) {
      ++previews;
      // The model behaves as a model must, whatever the test does with it.
      QAbstractItemModelTester tester(dialog.Model(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
      return onPreview ? onPreview(dialog) : false;
    };
  }
  void Run() {
    w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
  }
  int RowOf(const char* ext) const { return w->ExtModel()->RowOf(w->DsInfo->IndexOf(ext)); }
  void Select(std::initializer_list<const char*> exts) {
    w->lstExt->clearSelection();
    for (const char* ext : exts)
      w->lstExt->selectionModel()->select(w->ExtModel()->index(RowOf(ext), 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  QStringList Words() const { return Column(w->ExtModel(), TExtListModel::ColFileType); }
  QStringList Library() const {
    QStringList lines;
    for (const auto& [key, value] :
         TIniFile(QFile::encodeName(fx.SettingsPath()).toStdString()).ReadSectionValues("EXTLIB"))
      lines << QString::fromStdString(key + "=" + value);
    return lines;
  }
};

// Ticks or unticks a row with a click on its tick box, as the user does.
inline void ClickTick(TSuggestDialog& dialog, int row) {
  QTableView* list = dialog.lstSuggest;
  const QRect cell = list->visualRect(dialog.Model()->index(row, 0));
  // The box sits at the cell's left edge.
  const QPoint box(cell.left() + list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 3,
                   cell.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
}

}  // namespace extscan::test
