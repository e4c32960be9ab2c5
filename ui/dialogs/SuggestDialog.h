// The preview of suggested file type words, "Suggest Types": one row per
// extension with its file count, its word now, the suggestion and what
// decided it, a tick box in the first column. "적용" applies the ticked rows,
// "취소" changes nothing. Space toggles the ticks of the selected rows; the
// headers sort the list.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

#include "models/SuggestModel.h"

class QPushButton;
class QTableView;

namespace extscan {

class TSuggestDialog : public QDialog {
  Q_OBJECT
 public:
  TSuggestDialog(std::vector<TGroupSuggestion> suggestions, std::vector<int32_t> groups,
                 QWidget* parent);

  TSuggestListModel* Model() const { return model_; }
  // The words of the ticked rows, in the order the rows were given.
  std::vector<TGroupWord> TickedWords() const { return model_->TickedWords(); }

  QTableView* lstSuggest = nullptr;
  QPushButton* btnApply = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Ticks every selected row that can be ticked, or unticks them all when
  // all of them are ticked already.
  void ToggleSelected();

  TSuggestListModel* model_ = nullptr;
};

}  // namespace extscan
