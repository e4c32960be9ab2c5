// What both report test files need: the real .xlsx writer with hooks (a
// smaller sheet, a call before every row, an error at a given row), the
// temporary folder the reports go to and its clean-up after each test, and
// the example tree analysed and classified through the window.
#pragma once

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "model/HCoreClasses.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "ui/support/Fakes.h"

namespace extscan::test {

// The real .xlsx writer with hooks: a smaller sheet, a call before every
// row (on the worker thread), an error at a given row.
class THookedWriter : public IWorkbookWriter {
 public:
  int64_t RowsPerSheet() const override { return Limit ? Limit : real_.RowsPerSheet(); }
  void Create(const std::string& path) override { real_.Create(path); }
  void AddSheet(const TSheetSetup& setup) override { real_.AddSheet(setup); }
  void WriteRow(std::span<const TCell> cells) override {
    if (OnRow) OnRow(rows_);
    if (rows_ == ThrowAtRow) throw EWorkbookError("No space left on device");
    ++rows_;
    real_.WriteRow(cells);
  }
  void Close() override { real_.Close(); }

  int64_t Limit = 0;
  int ThrowAtRow = -1;
  std::function<void(int row)> OnRow;

 private:
  TXlsxWorkbookWriter real_;
  int rows_ = 0;
};

// Puts a hooked writer into the fixture; the returned pointer is the writer
// of the next report (valid while that report runs).
inline THookedWriter** UseHookedWriter(TWindowFixture& fx,
                                       std::function<void(THookedWriter&)> setup) {
  static THookedWriter* last = nullptr;
  fx.WorkbookWriter = [setup] {
    auto writer = std::make_unique<THookedWriter>();
    setup(*writer);
    last = writer.get();
    return std::unique_ptr<IWorkbookWriter>(std::move(writer));
  };
  return &last;
}

// The report folders below the temporary folder (the fixtures' own folders
// are there too).
inline QStringList ReportFolders(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("extscan-*")},
                                QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Points TMPDIR at dir, so every report of the test class goes below it;
// false when dir could not be made.
inline bool UseAsTempDir(const QTemporaryDir& dir) {
  if (!dir.isValid()) return false;
  qputenv("TMPDIR", QFile::encodeName(dir.path()));
  return true;
}

// After each test: removes the report folders it left below dir, and no wait
// cursor may be left up.
inline void CleanUpAfterReportTest(const QTemporaryDir& dir) {
  for (const QString& name : ReportFolders(dir.path()))
    QDir(dir.filePath(name)).removeRecursively();
  QVERIFY(!QApplication::overrideCursor());
}

// a.txt (1,536 bytes), b.txt (100 bytes), c.log (0 bytes); .txt "ASCII".
inline std::unique_ptr<TExtViewForm> AnalyseExample(TWindowFixture& fx) {
  fx.MakeFile("a.txt", 1536);
  fx.MakeFile("b.txt", 100);
  fx.MakeFile("c.log", 0);
  auto w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  // .txt classified as the user does it.
  w->lstExt->selectRow(1);
  w->aSetASCII->trigger();
  if (w->DsInfo->Items(1)->FileType != "ASCII") qWarning("the classification did not take");
  return w;
}

}  // namespace extscan::test
