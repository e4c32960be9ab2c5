// Starting the window on a folder given on the command line ("extscan
// FOLDER", also how a file manager's "Open With" hands a folder over).
#include "window/analysis.h"

#include <QFile>
#include <QLineEdit>

namespace extscan {

void TExtViewForm::StartWithFolder(const std::string& folderBytes) {
  // The bytes are kept beside the text, as for the folder read from the
  // settings file, so that a name that is not valid UTF-8 is analysed as it
  // is; a folder that does not exist runs into the analysis' own answer.
  const QString folder = QFile::decodeName(QByteArray::fromStdString(folderBytes));
  txtFolder->setText(folder);
  folderBytes_ = folderBytes;
  folderBytesText_ = folder;
  aFindExtExecute();
}

}  // namespace extscan
