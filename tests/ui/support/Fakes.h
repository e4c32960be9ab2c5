// Stand-ins for the desktop: they record what the user would have seen and
// give the answers a test scripted.
#pragma once

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "model/HCoreClasses.h"
#include "platform/PlatformServices.h"
#include "window/analysis.h"

namespace extscan::test {

// The error box of a failed write of an INI file: the message, then the
// system's reason for the failure.
inline QString WriteFailureText(const QString& path, int error) {
  return "Unable to write to " + path + ".\n" + QString::fromLocal8Bit(std::strerror(error));
}

struct TShownMessage {
  TMessage Message;
  bool WaitCursorShown = false;  // the wait cursor was up while the box was
};

// Records each message as the box would show it (long lines elided).
class TRecordingMessages : public IMessageBoxes {
 public:
  QList<TShownMessage> Shown;
  // Questions are recorded apart, and answered as scripted.
  QList<TShownMessage> Asked;
  bool Answer = false;  // false: No

 protected:
  void ShowBox(QWidget*, const TMessage& message) override {
    Shown.append({message, QApplication::overrideCursor() != nullptr});
  }
  bool AskBox(QWidget*, const TMessage& question) override {
    Asked.append({question, QApplication::overrideCursor() != nullptr});
    return Answer;
  }
};

// Answers the Exclusions dialog as scripted and records what it was shown.
class TScriptedExclusionsEditor : public IExclusionsEditor {
 public:
  std::optional<TExcludeSettings> Edit(QWidget*, const TExcludeSettings& current) override {
    Shown.push_back(current);
    return Answer;
  }
  std::optional<TExcludeSettings> Answer;  // nullopt: Cancel
  std::vector<TExcludeSettings> Shown;
};

class TScriptedFolderPicker : public IFolderPicker {
 public:
  std::optional<QString> PickFolder(QWidget*, const TFolderRequest& request) override {
    Requests.append(request);
    if (Throw) throw std::runtime_error(Throw);
    return Answer;
  }
  std::optional<QString> Answer;  // nullopt: the user cancels
  const char* Throw = nullptr;
  QList<TFolderRequest> Requests;
};

// Answers the save dialog as scripted and records the preset file names.
class TScriptedSaveDialog : public ISaveDialog {
 public:
  std::optional<QString> GetSaveFileName(QWidget*, const QString& fileName) override {
    Requests.append(fileName);
    if (OnShow) OnShow();
    return Answer;
  }
  std::optional<QString> Answer;  // nullopt: the user cancels
  std::function<void()> OnShow;   // runs while the dialog is up
  QStringList Requests;
};

// Answers the open-file dialog as scripted and records every request.
class TScriptedOpenDialog : public IOpenDialog {
 public:
  std::optional<QString> GetOpenFileName(QWidget*, const TOpenRequest& request) override {
    Requests.append(request);
    if (OnShow) OnShow();
    return Answer;
  }
  std::optional<QString> Answer;  // nullopt: the user cancels
  std::function<void()> OnShow;   // runs while the dialog is up
  QList<TOpenRequest> Requests;
};

// Records every hand-off; a role can be made to have no program, or one that
// fails to start.
class TRecordingLauncher : public IProgramLauncher {
 public:
  struct TCall {
    TProgramRole Role;
    std::string Target;
    bool operator==(const TCall&) const = default;
  };
  QString FindProgram(TProgramRole role, const std::string& target) override {
    Finds.push_back({role, target});
    return Missing.count(role) ? QString() : QStringLiteral("fake-program");
  }
  TLaunchResult Open(TProgramRole role, const std::string& target) override {
    Calls.push_back({role, target});
    TLaunchResult result;
    if (Missing.count(role)) {
      result.Status = TLaunchResult::TStatus::NoProgram;
      return result;
    }
    result.Program = QStringLiteral("fake-program");
    if (Failing.count(role)) {
      result.Status = TLaunchResult::TStatus::StartFailed;
      result.Error = QStringLiteral("no such file");
    }
    return result;
  }
  std::vector<TCall> Calls;
  std::vector<TCall> Finds;
  std::set<TProgramRole> Missing;
  std::set<TProgramRole> Failing;
};

// Records every list the window shows, with the wait cursor's state then.
class TRecordingListDialog : public IListDialog {
 public:
  void ShowList(QWidget*, const TListRequest& request) override {
    Shown.append(request);
    WaitCursorShown.append(QApplication::overrideCursor() != nullptr);
  }
  QList<TListRequest> Shown;
  QList<bool> WaitCursorShown;
};

// Gives the scripted readings in turn, then keeps giving the last one.
class TScriptedClock : public IClock {
 public:
  uint32_t TickCount() override {
    ++Reads;
    if (Ticks.empty()) return Last;
    Last = Ticks.front();
    Ticks.pop_front();
    return Last;
  }
  std::deque<uint32_t> Ticks;
  uint32_t Last = 0;
  int Reads = 0;
};

// Records what the copy commands put on the clipboard: every copy in
// Copies, and its two forms apart, the plain texts in Texts (a copy without
// one adds none) and the uri-lists in UriLists (one per copy, empty when it
// named no files).
class TRecordingClipboard : public IClipboard {
 public:
  void SetData(const TClipboardData& data) override {
    Copies.push_back(data);
    if (data.Text) Texts.append(*data.Text);
    UriLists.append(data.UriList);
  }
  std::vector<TClipboardData> Copies;
  QStringList Texts;
  QList<QByteArray> UriLists;
};

// A scan that files the folder's entries, then holds the run "during the
// scan" until the test releases it or the run cancels it; it can fail after
// that.
class TBlockingScan {
 public:
  TScanFunction Function() {
    return [this](THDsInfo& catalogue, const std::string& folder, const TScanOptions& options) {
      TScanOptions keep;  // what the window keeps of the tree, so that it can be saved
      keep.KeepTree = options.KeepTree;
      keep.KeepEntryFacts = options.KeepEntryFacts;
      catalogue.Scan(folder, keep);
      Started = true;
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!Release && !options.Cancel->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      SawCancel = options.Cancel->load();
      if (Throw) throw std::runtime_error(Throw);
    };
  }
  std::atomic<bool> Started{false};
  std::atomic<bool> Release{false};
  std::atomic<bool> SawCancel{false};
  const char* Throw = nullptr;  // thrown once released or cancelled
};

// Runs the window's analysis; `during` runs once while the scan is held (it
// has to release or cancel it). Returns when the run has ended.
inline void RunWithHeldScan(TExtViewForm& window, TBlockingScan& scan,
                            const std::function<void()>& during) {
  bool ran = false;
  QTimer driver;
  driver.setInterval(2);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (ran || !window.IsScanning() || !scan.Started) return;
    ran = true;
    driver.stop();
    during();
  });
  driver.start();
  window.aFindExt->trigger();
  if (!ran) scan.Release = true;
}

// A temp folder with a settings file path, the fakes and a way to build the
// real window over them.
class TWindowFixture {
 public:
  TWindowFixture() {
    // Removed below with the raw bytes of the names: Qt cannot remove a file
    // whose name is not valid UTF-8.
    dir_.setAutoRemove(false);
    settingsDir_.setAutoRemove(false);
    settingsPath_ = settingsDir_.filePath(QStringLiteral("extscan.ini"));
  }
  ~TWindowFixture() {
    for (const QTemporaryDir* dir : {&dir_, &settingsDir_}) {
      const std::filesystem::path path(QFile::encodeName(dir->path()).toStdString());
      std::error_code error;
      for (auto it = std::filesystem::recursive_directory_iterator(path, error);
           it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_directory(error))
          std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                       std::filesystem::perm_options::add, error);
      std::filesystem::remove_all(path, error);
    }
  }
  TWindowFixture(const TWindowFixture&) = delete;
  TWindowFixture& operator=(const TWindowFixture&) = delete;

  QString Root() const { return dir_.path(); }
  QString SettingsPath() const { return settingsPath_; }
  void SetSettingsPath(const QString& path) { settingsPath_ = path; }

  // Creates a folder below the temp folder and returns its path.
  QString MakeDir(const QString& relative) const {
    QDir().mkpath(dir_.filePath(relative));
    return dir_.filePath(relative);
  }
  // Creates a file of the given size (bytes of 'x') below the temp folder.
  void MakeFile(const QString& relative, int64_t size) const {
    const QString path = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot create test file");
    file.write(QByteArray(static_cast<qsizetype>(size), 'x'));
  }
  void WriteSettings(const QByteArray& content) const {
    QFile file(settingsPath_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error("cannot write settings");
    file.write(content);
  }
  QByteArray ReadSettings() const {
    QFile file(settingsPath_);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
  }
  bool SettingsExist() const { return QFile::exists(settingsPath_); }

  TFormEnvironment Environment() {
    TFormEnvironment env;
    env.Messages = &Messages;
    env.FolderPicker = &Picker;
    env.SaveDialog = &SaveDialog;
    env.OpenDialog = &OpenDialog;
    env.Launcher = &Launcher;
    env.Clock = &Clock;
    env.Clipboard = &Clipboard;
    env.ListDialog = &Lists;
    env.ExclusionsEditor = &Exclusions;
    env.SettingsPath = [this] {
      ++SettingsPathReads;
      return settingsPath_;
    };
    env.ApplicationTitle = QStringLiteral("extscan");
    env.ProgressDelayMs = ProgressDelayMs;
    env.Scan = Scan;
    env.WorkbookWriter = WorkbookWriter;
    env.Suggest = Suggest;
    // A preview no test answers is cancelled, never left waiting modally.
    env.SuggestPreview = SuggestPreview ? SuggestPreview : [](TSuggestDialog&) { return false; };
    return env;
  }
  std::unique_ptr<TExtViewForm> MakeWindow() {
    return std::make_unique<TExtViewForm>(Environment());
  }

  TRecordingMessages Messages;
  TScriptedFolderPicker Picker;
  TScriptedSaveDialog SaveDialog;
  TScriptedOpenDialog OpenDialog;
  TRecordingLauncher Launcher;
  TScriptedClock Clock;
  TRecordingClipboard Clipboard;
  TRecordingListDialog Lists;
  TScriptedExclusionsEditor Exclusions;
  int ProgressDelayMs = 500;
  TScanFunction Scan;
  TWorkbookWriterFactory WorkbookWriter;   // empty: the real .xlsx writer
  TSuggestFunction Suggest;                // empty: the real reading of samples
  TSuggestPreviewFunction SuggestPreview;  // empty: the preview is cancelled
  int SettingsPathReads = 0;

 private:
  QTemporaryDir dir_;          // the folder tree the tests scan
  QTemporaryDir settingsDir_;  // the settings file, outside the scanned tree
  QString settingsPath_;
};

// The lines of the summary text (none while it is empty).
inline QStringList MemoLines(const TExtViewForm& window) {
  const QString text = window.Memo1->toPlainText();
  if (text.isEmpty()) return {};
  return text.split(QLatin1Char('\n'));
}

}  // namespace extscan::test
