// The real desktop behind the platform interfaces, with Qt's dialogs.
#pragma once

#include "platform/PlatformServices.h"

namespace extscan {

class TQtMessageBoxes : public IMessageBoxes {
 protected:
  void ShowBox(QWidget* parent, const TMessage& message) override;
  bool AskBox(QWidget* parent, const TMessage& question) override;
};

// Qt's folder dialog (the desktop's own where the platform provides one):
// folders only, nothing preselected, no button for making a folder where the
// dialog lets us hide it.
class TQtFolderPicker : public IFolderPicker {
 public:
  std::optional<QString> PickFolder(QWidget* parent, const TFolderRequest& request) override;
};

class TQtSaveDialog : public ISaveDialog {
 public:
  std::optional<QString> GetSaveFileName(QWidget* parent, const QString& fileName) override;
};

// Qt's file dialog for one existing file.
class TQtOpenDialog : public IOpenDialog {
 public:
  std::optional<QString> GetOpenFileName(QWidget* parent, const TOpenRequest& request) override;
};

// The application's clipboard (the desktop's, where the platform has one).
class TQtClipboard : public IClipboard {
 public:
  void SetData(const TClipboardData& data) override;
};

// The list in a dialog of its own (TListDialog).
class TQtListDialog : public IListDialog {
 public:
  void ShowList(QWidget* parent, const TListRequest& request) override;
};

// The dialog of its own (TExclusionsDialog).
class TQtExclusionsEditor : public IExclusionsEditor {
 public:
  std::optional<TExcludeSettings> Edit(QWidget* parent, const TExcludeSettings& current) override;
};

class TSteadyClock : public IClock {
 public:
  uint32_t TickCount() override;
};

}  // namespace extscan
