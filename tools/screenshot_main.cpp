// Builds the real main window, runs the analysis on a folder, sorts the
// extension list by size (largest first), selects its first row, opens the
// extension chart and saves the window with the chart beside it as a PNG.
//   extscan_screenshot FOLDER OUT.png [PROGRESS.png]
// With a third argument the progress dialog is saved as well: it is shown at
// once and captured while the scan runs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "dialogs/ChartWindow.h"
#include "dialogs/ScanProgressDialog.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "platform/GioLauncher.h"
#include "platform/QtPlatformServices.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "text/Translations.h"
#include "window/analysis.h"

namespace {

// Message boxes would wait for a click: print them instead.
class TPrintedMessages : public extscan::IMessageBoxes {
 protected:
  void ShowBox(QWidget*, const extscan::TMessage& message) override {
    std::fprintf(stderr, "[%s] %s\n", qPrintable(message.Title), qPrintable(message.Text));
  }
  bool AskBox(QWidget*, const extscan::TMessage& question) override {
    std::fprintf(stderr, "[%s] %s (no)\n", qPrintable(question.Title), qPrintable(question.Text));
    return false;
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
  // The language as the program chooses it (EXTSCAN_LANG, the locale).
  extscan::UseLanguage(extscan::LanguageFromEnvironment("").Language);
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
  // A small extension library, loaded by the analysis' auto-load, so that
  // the picture shows the words and their colours.
  {
    QFile file(settings);
    if (file.open(QIODevice::WriteOnly))
      file.write(
          "[EXTLIB]\r\n.txt=ASCII\r\n.html=ASCII\r\n.md=ASCII\r\n.c=ASCII\r\n.css=ASCII\r\n"
          ".gz=Binary\r\n.png=Binary\r\n.pdf=Binary\r\n.gif=Binary\r\n.amd64=Ignore\r\n");
  }
  env.ApplicationTitle = QStringLiteral("extscan");
  extscan::TExtViewForm window(env);
  const bool wholeScreen = qEnvironmentVariableIsSet("EXTSCAN_SCREENSHOT_WHOLE_SCREEN");
  window.show();
  QApplication::processEvents();
  if (wholeScreen) {
    const QRect area = window.screen()->availableGeometry();
    window.move(area.center() - window.rect().center());
    QApplication::processEvents();
  }
  window.txtFolder->setText(QDir::cleanPath(QDir(folder).absolutePath()));
  window.aFindExt->trigger();

  // Sorted by size, the largest extension selected, as a user looking for
  // where the bytes are would have it, and the chart beside the window.
  window.lstExtColumnClick(extscan::TExtListModel::ColSize, Qt::DescendingOrder);
  const extscan::TExtListModel* model = window.ExtModel();
  if (model->rowCount() > 0) {
    window.lstExt->selectionModel()->setCurrentIndex(
        model->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    window.lstExt->scrollTo(model->index(0, 0));
  }
  window.aShowChart->trigger();
  QWidget* chart = window.ChartWindow();
  if (!chart) {
    std::fprintf(stderr, "the chart did not open\n");
    return 1;
  }
  if (wholeScreen) {
    // The screen as the user sees it, the chart where the window put it.
    Settle();
    if (!window.screen()->grabWindow(0).save(out, "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
      return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
  }
  chart->resize(chart->width(), std::max(chart->height(), window.height()));
  Settle();
  const QPixmap main = window.grab();
  const QPixmap side = chart->grab();
  constexpr int kGap = 8;
  QPixmap both(main.width() + kGap + side.width(), std::max(main.height(), side.height()));
  both.fill(window.palette().color(QPalette::Window).darker(115));
  {
    QPainter painter(&both);
    painter.drawPixmap(0, 0, main);
    painter.drawPixmap(main.width() + kGap, 0, side);
  }
  if (!both.save(out, "PNG")) {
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
