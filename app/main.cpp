// Program start: the application object, the main window with the real
// desktop services, and the message loop until the window closes.
//   extscan [FOLDER]
// With a folder (one argument, taken as bytes; a relative one from the
// current folder) the window opens on it and runs the analysis once it
// shows; that is how a file manager's "Open With" hands a folder over.
#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/AppInfo.h"
#include "platform/GioLauncher.h"
#include "platform/QtPlatformServices.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "window/analysis.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // QApplication has taken its own options out of argv by now.
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s [FOLDER]\n", argv[0]);
    return 2;
  }
  const bool withFolder = argc == 2;
  std::string folder;
  if (withFolder) {
    char* current = ::getcwd(nullptr, 0);
    folder = extscan::AbsoluteFolderArgument(argv[1], current ? current : "/");
    std::free(current);
  }

  extscan::TQtMessageBoxes messages;
  extscan::TQtFolderPicker folderPicker;
  extscan::TQtSaveDialog saveDialog;
  extscan::TGioProgramLauncher launcher;
  extscan::TSteadyClock clock;
  extscan::TQtClipboard clipboard;
  extscan::TQtListDialog listDialog;

  extscan::TFormEnvironment environment;
  environment.Messages = &messages;
  environment.FolderPicker = &folderPicker;
  environment.SaveDialog = &saveDialog;
  environment.Launcher = &launcher;
  environment.Clock = &clock;
  environment.Clipboard = &clipboard;
  environment.ListDialog = &listDialog;
  environment.WorkbookWriter = [] { return std::make_unique<TXlsxWorkbookWriter>(); };
  // Beside the executable when that can work, else in the user's
  // configuration folder; asked afresh at every access.
  environment.SettingsPath = [] {
    return extscan::ChosenSettingsPathFor(QCoreApplication::applicationFilePath());
  };
  environment.ApplicationTitle =
      extscan::ApplicationTitleFor(QCoreApplication::applicationFilePath());

  app.setWindowIcon(extscan::ApplicationIcon());
  extscan::TExtViewForm window(std::move(environment));
  window.show();
  if (withFolder)
    QTimer::singleShot(0, &window, [&window, folder] { window.StartWithFolder(folder); });
  return app.exec();
}
