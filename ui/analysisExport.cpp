// Export INI: the classification as a filter file.
#include "analysis.h"

namespace extscan {

void TExtViewForm::aExportINIExecute() {
  Guarded([] {});
}

}  // namespace extscan
