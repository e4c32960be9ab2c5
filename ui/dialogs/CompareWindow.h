// The window "Extension Changes": the current result compared per extension
// with a saved scan, beside the main window and without blocking it. A
// heading names both sides and their times (the older one is "before"), the
// totals stand above the table; the table sorts by any column (it opens
// sorted by the change) and draws each row's change as a bar; "changed
// only" hides the extensions that stayed the same; a double click (or Enter)
// on an extension lists its files added, removed and changed in size. The
// window keeps the saved scan's catalogue while it shows it; the current
// result's groups are used until the main window forgets them.
#pragma once

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

#include "compare/ScanCompare.h"
#include "platform/PlatformServices.h"

class QCheckBox;
class QLabel;
class QSortFilterProxyModel;
class QTableView;
class THDsInfo;

namespace extscan {

class TCompareModel;

// One side of the comparison as the heading names it.
struct TCompareSide {
  QString Name;      // the result's folder or the saved scan's file, as shown
  int64_t Time = 0;  // when it was made, seconds since 1970; 0: not known
};

class TCompareWindow : public QWidget {
  Q_OBJECT
 public:
  // A window of its own, owned by parent (the main window); lists and
  // messages go through the services.
  TCompareWindow(IListDialog* lists, IMessageBoxes* messages, QWidget* parent);
  ~TCompareWindow() override;

  // Shows the comparison of Current (the main window's result) with Saved;
  // the older side (by the times given) is before. Keeps Saved.
  void SetComparison(THDsInfo& current, const TCompareSide& currentSide,
                     std::unique_ptr<THDsInfo> saved, const TCompareSide& savedSide);
  // The main window's result is about to go: its groups are not used again;
  // the figures stay, the files of an extension can no longer be listed.
  void ForgetCurrent();
  // The file type words of the current result changed: the bars are drawn again.
  void TypesChanged();
  // Lists the files of the extension in the view's row (the double click);
  // nothing while the main window is busy (Busy, when set, says so).
  void ShowFiles(int viewRow);
  void SetBusyCheck(std::function<bool()> busy) { busy_ = std::move(busy); }

  TCompareModel* Model() const { return model_; }
  QSortFilterProxyModel* Proxy() const { return proxy_; }
  bool SavedIsBefore() const { return savedIsBefore_; }

  QLabel* lblHeading = nullptr;
  QLabel* lblTotals = nullptr;
  QCheckBox* cbxChangedOnly = nullptr;
  QTableView* lstChanges = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowMessage(const QString& text);

  IListDialog* lists_;
  IMessageBoxes* messages_;
  TCompareModel* model_;
  QSortFilterProxyModel* proxy_;
  std::unique_ptr<THDsInfo> saved_;
  std::function<bool()> busy_;
  bool savedIsBefore_ = true;
  size_t beforeRoot_ = 0;  // ScanRootLength of each side
  size_t nowRoot_ = 0;
};

// "2027-01-02 06:40" in local time; the word for "not known" for 0.
QString CompareTimeText(int64_t seconds);

}  // namespace extscan
