// Program start: the application object, the main window with the real
// desktop services, and the message loop until the window closes.
//   extscan [--lang=LANGUAGE] [FOLDER]     (also --lang LANGUAGE)
// The window speaks the desktop's language (Korean, the program's own, or a
// translation; English where none fits); --lang or EXTSCAN_LANG chooses it
// for a run. With a folder (one argument, taken as bytes; a relative one from the
// current folder) the window opens on it and runs the analysis once it
// shows; that is how a file manager's "Open With" hands a folder over.
#include <QApplication>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/AppInfo.h"
#include "platform/GioLauncher.h"
#include "platform/QtPlatformServices.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "sys/PathParts.h"
#include "text/Translations.h"
#include "window/analysis.h"

namespace {

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--lang=LANGUAGE] [FOLDER]\n", program);
  return 2;
}

std::string KnownLanguages() {
  std::string known(extscan::kSourceLanguage);
  for (const std::string& language : extscan::TranslationLanguages()) known += ", " + language;
  return known;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // QApplication has taken its own options out of argv by now.
  std::string language;
  int first = 1;
  // --lang=LANGUAGE or --lang LANGUAGE, before the folder.
  constexpr std::string_view kLangOption = "--lang=";
  if (argc > 1 && std::string_view(argv[1]).starts_with(kLangOption)) {
    language = std::string(std::string_view(argv[1]).substr(kLangOption.size()));
    first = 2;
    if (language.empty()) return Usage(argv[0]);
  } else if (argc > 1 && std::string_view(argv[1]) == "--lang") {
    if (argc < 3 || !*argv[2]) return Usage(argv[0]);
    language = argv[2];
    first = 3;
  }
  if (argc - first > 1) return Usage(argv[0]);
  const extscan::TLanguageChoice choice = extscan::LanguageFromEnvironment(language);
  if (choice.UnknownOverride) {
    std::fprintf(stderr, "%s: no translation for the language '%s' (known: %s)\n", argv[0],
                 choice.UnknownOverride->c_str(), KnownLanguages().c_str());
    if (!language.empty()) return 2;
  }
  extscan::UseLanguage(choice.Language);
  extscan::UseLanguageForSystemMessages(choice.Language);
  const bool withFolder = argc - first == 1;
  std::string folder;
  if (withFolder) {
    char* current = ::getcwd(nullptr, 0);
    folder = extscan::AbsoluteFolderArgument(argv[first], current ? current : "/");
    std::free(current);
  }

  extscan::TQtMessageBoxes messages;
  extscan::TQtFolderPicker folderPicker;
  extscan::TQtSaveDialog saveDialog;
  extscan::TQtOpenDialog openDialog;
  extscan::TGioProgramLauncher launcher;
  extscan::TSteadyClock clock;
  extscan::TQtClipboard clipboard;
  extscan::TQtListDialog listDialog;

  extscan::TFormEnvironment environment;
  environment.Messages = &messages;
  environment.FolderPicker = &folderPicker;
  environment.SaveDialog = &saveDialog;
  environment.OpenDialog = &openDialog;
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
  // A file (not a folder) given is a saved scan, opened as "Open Scan…" opens it.
  if (withFolder && extscan::IsFile(folder))
    QTimer::singleShot(0, &window, [&window, folder] { window.StartWithFile(folder); });
  else if (withFolder)
    QTimer::singleShot(0, &window, [&window, folder] { window.StartWithFolder(folder); });
  return app.exec();
}
