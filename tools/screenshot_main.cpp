// Builds the real main window, runs the analysis on a folder, selects the
// extension row with the most files and saves the window as a PNG.
//   extscan_screenshot FOLDER OUT.png [PROGRESS.png]
// With a third argument the progress dialog is saved as well: it is shown at
// once and captured while the scan runs.
#include <QApplication>
#include <QDir>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>

#include "dialogs/ScanProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "platform/GioLauncher.h"
#include "platform/QtPlatformServices.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "window/analysis.h"

namespace {

// Message boxes would wait for a click: print them instead.
class TPrintedMessages : public extscan::IMessageBoxes {
 public:
  void Show(QWidget*, const extscan::TMessage& message) override {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(message.Title), qPrintable(message.Text));
  }
};

// Lets the window finish its layout and painting.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FOLDER OUT.png [PROGRESS.png]\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const QString out = QString::fromLocal8Bit(argv[2]);
  const QString progressOut = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();

  QTemporaryDir settingsDir;  // keep the real settings file out of it
  TPrintedMessages messages;
  extscan::TQtFolderPicker folderPicker;
  extscan::TQtSaveDialog saveDialog;
  extscan::TGioProgramLauncher launcher;
  extscan::TSteadyClock clock;
  extscan::TFormEnvironment env;
  env.Messages = &messages;
  env.FolderPicker = &folderPicker;
  env.SaveDialog = &saveDialog;
  env.Launcher = &launcher;
  env.Clock = &clock;
  env.WorkbookWriter = [] { return std::make_unique<TXlsxWorkbookWriter>(); };
  const QString settings = settingsDir.filePath(QStringLiteral("extscan.ini"));
  env.SettingsPath = [settings] { return settings; };
  env.ApplicationTitle = QStringLiteral("extscan");
  extscan::TExtViewForm window(env);
  window.show();
  QApplication::processEvents();
  window.txtFolder->setText(QDir::cleanPath(QDir(folder).absolutePath()));
  window.aFindExt->trigger();

  // Select the extension with the most files, as a user looking at the
  // result would.
  const extscan::TExtListModel* model = window.ExtModel();
  int best = -1;
  for (int row = 0; row < model->rowCount(); ++row)
    if (best < 0 || model->GroupAt(row)->Count() > model->GroupAt(best)->Count()) best = row;
  if (best >= 0) {
    window.lstExt->selectionModel()->setCurrentIndex(
        model->index(best, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    window.lstExt->scrollTo(model->index(best, 0));
  }
  Settle();
  if (!window.grab().save(out, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  if (progressOut.isEmpty()) return 0;

  // The progress dialog, from a second run whose scan waits (at most three
  // seconds) until the dialog has been captured.
  std::atomic<bool> progressSaved{false};
  env.ProgressDelayMs = 0;
  env.Scan = [&progressSaved](THDsInfo& catalogue, const std::string& path,
                              const TScanOptions& options) {
    catalogue.Scan(path, options);
    for (int i = 0; i < 60 && !progressSaved && !options.Cancel->load(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  };
  extscan::TExtViewForm second(env);
  second.txtFolder->setText(window.txtFolder->text());
  QTimer grabProgress;
  grabProgress.setInterval(300);
  QObject::connect(&grabProgress, &QTimer::timeout, [&] {
    auto* dialog = second.findChild<extscan::TScanProgressDialog*>();
    if (progressSaved || !dialog || !dialog->isVisible()) return;
    dialog->Refresh();
    progressSaved = dialog->grab().save(progressOut, "PNG");
  });
  grabProgress.start();
  second.aFindExt->trigger();
  grabProgress.stop();
  if (!progressSaved) {
    std::fprintf(stderr, "the progress dialog was not captured\n");
    return 1;
  }
  std::printf("%s\n", qPrintable(progressOut));
  return 0;
}
