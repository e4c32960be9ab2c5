// Program start: the application object, the main window with the real
// desktop services, and the message loop until the window closes.
#include <QApplication>

#include "AppInfo.h"
#include "GioLauncher.h"
#include "QtPlatformServices.h"
#include "XlsxWorkbook.h"
#include "analysis.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);

  extscan::TQtMessageBoxes messages;
  extscan::TQtFolderPicker folderPicker;
  extscan::TQtSaveDialog saveDialog;
  extscan::TGioProgramLauncher launcher;
  extscan::TSteadyClock clock;

  extscan::TFormEnvironment environment;
  environment.Messages = &messages;
  environment.FolderPicker = &folderPicker;
  environment.SaveDialog = &saveDialog;
  environment.Launcher = &launcher;
  environment.Clock = &clock;
  environment.WorkbookWriter = [] { return std::make_unique<TXlsxWorkbookWriter>(); };
  // Beside the executable, with its extension replaced by ".ini".
  environment.SettingsPath = [] {
    return extscan::SettingsPathFor(QCoreApplication::applicationFilePath());
  };
  environment.ApplicationTitle =
      extscan::ApplicationTitleFor(QCoreApplication::applicationFilePath());

  extscan::TExtViewForm window(std::move(environment));
  app.setWindowIcon(window.windowIcon());
  window.show();
  return app.exec();
}
