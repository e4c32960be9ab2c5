// Starting the window on a folder given on the command line ("extscan
// FOLDER", also how a file manager's "Open With" hands a folder over).
#include "window/analysis.h"

namespace extscan {

void TExtViewForm::StartWithFolder(const std::string& folderBytes) {
  // The field shows the folder as it shows the folder read from the settings
  // file (its visible form, the bytes kept beside it), so that a name that is
  // not valid UTF-8 looks the same either way and is analysed as it is; a
  // folder that does not exist runs into the analysis' own answer.
  SetFolderField(folderBytes);
  aFindExtExecute();
}

}  // namespace extscan
