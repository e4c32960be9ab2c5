// A modal dialog that shows a list of rows (such as folders and why they
// could not be read) under a heading, with a Close button.
#pragma once

#include <QDialog>

#include "platform/PlatformServices.h"

class QDialogButtonBox;
class QLabel;
class QTreeWidget;

namespace extscan {

class TListDialog : public QDialog {
  Q_OBJECT
 public:
  TListDialog(const TListRequest& request, QWidget* parent);

  QLabel* lblHeading = nullptr;
  QTreeWidget* lstRows = nullptr;
  QDialogButtonBox* Buttons = nullptr;
};

}  // namespace extscan
