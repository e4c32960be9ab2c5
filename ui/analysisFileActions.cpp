// The file list's commands: open a file in the text editor or its default program, open its folder.
#include "analysis.h"

namespace extscan {

void TExtViewForm::aShowNotepadExecute() {
  Guarded([] {});
}

void TExtViewForm::aShowLinkExecute() {
  Guarded([] {});
}

void TExtViewForm::aShowFolderExecute() {
  Guarded([] {});
}

}  // namespace extscan
