// Quiet desktop services for the window benchmarks, and their median: messages go to stderr,
// the dialogs answer at once, nothing is launched, the clock stands still.
#pragma once

#include <QString>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/PlatformServices.h"
#include "report/xlsx/XlsxWorkbook.h"
#include "window/analysis.h"

namespace extscan::bench {

class TSilentMessages : public IMessageBoxes {
 protected:
  void ShowBox(QWidget*, const TMessage& m) override {
    std::fprintf(stderr, "message: %s\n", qPrintable(m.Text));
  }
  bool AskBox(QWidget*, const TMessage& m) override {
    std::fprintf(stderr, "question: %s\n", qPrintable(m.Text));
    return false;
  }
};
class TNoFolder : public IFolderPicker {
 public:
  std::optional<QString> PickFolder(QWidget*, const TFolderRequest&) override { return {}; }
};
// Answers with Path; an empty Path cancels.
class TSaveTo : public ISaveDialog {
 public:
  std::optional<QString> GetSaveFileName(QWidget*, const QString&) override {
    if (Path.isEmpty()) return std::nullopt;
    return Path;
  }
  QString Path;
};
class TNoLaunch : public IProgramLauncher {
 public:
  QString FindProgram(TProgramRole, const std::string&) override { return {}; }
  TLaunchResult Open(TProgramRole, const std::string&) override { return {}; }
};
class TStillClock : public IClock {
 public:
  uint32_t TickCount() override { return 0; }
};

struct TBenchServices {
  TSilentMessages Messages;
  TNoFolder Picker;
  TSaveTo Save;
  TNoLaunch Launch;
  TStillClock Clock;

  // An environment over these services with the settings file at the path;
  // the progress dialog never shows.
  TFormEnvironment Environment(const QString& settingsPath) {
    TFormEnvironment env;
    env.Messages = &Messages;
    env.FolderPicker = &Picker;
    env.SaveDialog = &Save;
    env.Launcher = &Launch;
    env.Clock = &Clock;
    env.WorkbookWriter = [] { return std::make_unique<TXlsxWorkbookWriter>(); };
    env.SettingsPath = [settingsPath] { return settingsPath; };
    env.ApplicationTitle = QStringLiteral("bench");
    env.ProgressDelayMs = 3'600'000;
    return env;
  }
};

// The middle of the rounds' figures.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace extscan::bench
