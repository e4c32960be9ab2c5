// The window's ways out to the desktop, behind small interfaces so that a
// test can see every box the user would see and answer every dialog.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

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

// Modal message boxes with a single OK button.
class IMessageBoxes {
 public:
  virtual ~IMessageBoxes() = default;
  virtual void Show(QWidget* parent, const TMessage& message) = 0;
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

// Hands a file or folder to another program and returns at once; the result
// of the hand-off is not examined.
class IProgramLauncher {
 public:
  virtual ~IProgramLauncher() = default;
  // The desktop's plain-text editor with the path as its argument, unchanged.
  virtual void OpenInTextEditor(const QString& path) = 0;
  // The file's default action (its associated program).
  virtual void OpenWithDefaultProgram(const QString& path) = 0;
  // The folder in the desktop's file browser.
  virtual void OpenFolder(const QString& path) = 0;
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
