// The two spreadsheet reports of the catalogue.
#include "analysis.h"

namespace extscan {

void TExtViewForm::aExcelAllExecute() {
  Guarded([] {});
}

void TExtViewForm::aExcelExtExecute() {
  Guarded([] {});
}

}  // namespace extscan
