// The window's ways out to the desktop, behind small interfaces so that a
// test can see every box the user would see and answer every dialog.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/MessageText.h"
#include "rules/ExcludeSettings.h"

class QWidget;

namespace extscan {

enum class TMessageKind {
  Confirmation,  // question icon, title "Confirm", OK
  Warning,       // warning icon, title "Warning", OK
  Error,         // error icon, the application title, OK
};

struct TMessage {
  TMessageKind Kind = TMessageKind::Confirmation;
  QString Title;
  QString Text;
};

// Modal message boxes with a single OK button. Every box goes through Show,
// which elides what is too long for a box (ElideLongText: a long path keeps
// its beginning and its end); ShowBox shows the text as it is given.
class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  void Show(QWidget* parent, const TMessage& message) {
    ShowBox(parent, {message.Kind, message.Title, ElideLongText(message.Text)});
  }
  // A question with Yes and No: true for Yes. Elided as Show elides.
  bool Ask(QWidget* parent, const TMessage& question) {
    return AskBox(parent, {question.Kind, question.Title, ElideLongText(question.Text)});
  }

 protected:
  virtual void ShowBox(QWidget* parent, const TMessage& message) = 0;
  virtual bool AskBox(QWidget* parent, const TMessage& question) = 0;
};

struct TFolderRequest {
  QString Caption;
  QString StartFolder;  // empty: nothing preselected
};

// The folder picker: one existing folder, or nothing when cancelled.
class IFolderPicker {
 public:
  virtual ~IFolderPicker() = default;
  virtual std::optional<QString> PickFolder(QWidget* parent, const TFolderRequest& request) = 0;
};

// The save-file dialog with default settings; only the file name is preset.
class ISaveDialog {
 public:
  virtual ~ISaveDialog() = default;
  virtual std::optional<QString> GetSaveFileName(QWidget* parent, const QString& fileName) = 0;
};

// What the open-file dialog asks for: its caption, the folder it starts in
// (empty: the user's home folder) and its name filters, the first chosen at
// the start ("Scans (*.json *.gz)", "All files (*)").
struct TOpenRequest {
  QString Caption;
  QString StartFolder;
  QStringList Filters;
};

// The open-file dialog: one existing file, or nothing when cancelled.
class IOpenDialog {
 public:
  virtual ~IOpenDialog() = default;
  virtual std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenRequest& request) = 0;
};

// Which program a hand-off goes to.
enum class TProgramRole {
  TextEditor,   // the desktop's plain-text editor, for any file
  FileDefault,  // the default application of the file's content type
  FileManager,  // the file browser, for a folder
  Spreadsheet,  // the spreadsheet program, for a workbook
  WebBrowser,   // the default browser, for an http(s) address
};

// What became of a hand-off.
struct TLaunchResult {
  enum class TStatus {
    Started,      // the program was started; it runs on its own
    NoProgram,    // no program for the role was found
    StartFailed,  // the program was found but could not be started
  };
  TStatus Status = TStatus::Started;
  QString Program;  // the program's name, when one was found
  QString Error;    // why it could not be started
  bool Ok() const { return Status == TStatus::Started; }
};

// Hands a file, folder or address to another program and returns at once,
// without waiting for it. The target goes to the program as one argument,
// unchanged and never through a shell. Paths are raw bytes.
class IProgramLauncher {
 public:
  virtual ~IProgramLauncher() = default;
  // The name of the program that would get the target; empty when none.
  virtual QString FindProgram(TProgramRole role, const std::string& target) = 0;
  virtual TLaunchResult Open(TProgramRole role, const std::string& target) = 0;
};

// What a copy command puts on the clipboard: a plain text, and for files
// their text/uri-list (file:// URIs, CR LF after each), which file managers
// and terminals read byte for byte. Either may be absent (no text: the
// paths are no text of their own; an empty list: no files).
struct TClipboardData {
  std::optional<QString> Text;
  QByteArray UriList;
};

// The desktop's clipboard.
class IClipboard {
 public:
  virtual ~IClipboard() = default;
  virtual void SetData(const TClipboardData& data) = 0;
  void SetText(const QString& text) { SetData({text, {}}); }
};

// A list shown to the user in a modal dialog with a Close button: one row
// per entry, each row with a text per column.
struct TListRequest {
  QString Title;
  QString Heading;  // the text above the list
  QStringList Columns;
  QList<QStringList> Rows;
  QString ListName;  // the list's accessible name and description
  QString ListDescription;
  // Where Ctrl+C puts the selected rows' first cells, one a line; with
  // Paths (the raw bytes of each row's path) the real paths as Copy Path
  // puts them. None: the list copies nothing.
  IClipboard* Clipboard = nullptr;
  std::vector<std::string> Paths;
};

class IListDialog {
 public:
  virtual ~IListDialog() = default;
  virtual void ShowList(QWidget* parent, const TListRequest& request) = 0;
};

// The Exclusions dialog: the settings as the user leaves them with OK,
// nothing on Cancel.
class IExclusionsEditor {
 public:
  virtual ~IExclusionsEditor() = default;
  virtual std::optional<TExcludeSettings> Edit(QWidget* parent,
                                               const TExcludeSettings& current) = 0;
};

// A monotonic millisecond counter; it may wrap around at 2^32.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual uint32_t TickCount() = 0;
};

// Elapsed milliseconds between two readings, as a signed 32-bit difference.
inline int32_t TickDifference(uint32_t start, uint32_t end) {
  return static_cast<int32_t>(end - start);
}

}  // namespace extscan
