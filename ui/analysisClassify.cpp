// Classification of extensions and the extension library.
#include "analysis.h"

namespace extscan {

void TExtViewForm::aSetASCIIExecute() {
  Guarded([] {});
}

void TExtViewForm::aSetBinaryExecute() {
  Guarded([] {});
}

void TExtViewForm::aSetIGNOREExecute() {
  Guarded([] {});
}

void TExtViewForm::aSetExclusionExecute() {
  Guarded([] {});
}

void TExtViewForm::aToggleFileExtExecute() {
  Guarded([] {});
}

// Also called directly by aFindExtExecute at the end of an analysis run, after FillExtList and
// SaveLastFolder, when cbxlibAutoLoad is checked; it then runs inside that command's own Guarded
// call.
void TExtViewForm::aExtLibLoadExecute() {
  Guarded([] {});
}

void TExtViewForm::aExtLibSaveExecute() {
  Guarded([] {});
}

void TExtViewForm::lstExtKeyDown(QKeyEvent*) {
  Guarded([] {});
}

}  // namespace extscan
