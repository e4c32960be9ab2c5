// The About box command.
#include "analysis.h"

namespace extscan {

void TExtViewForm::aAboutExecute() {
  Guarded([] {});
}

}  // namespace extscan
