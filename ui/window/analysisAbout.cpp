// The About box command.
#include "window/analysis.h"

#include <QCoreApplication>

#include <memory>

#include "dialogs/HAbout.h"

namespace extscan {

void TExtViewForm::aAboutExecute() {
  Guarded([this] {
    const QString executable = env_.ExecutablePath.isEmpty()
                                   ? QCoreApplication::applicationFilePath()
                                   : env_.ExecutablePath;
    // Owned by the application, not by this window; a new box every time,
    // freed when it closes (also when showing it fails).
    const auto box = std::make_unique<TAboutBox>(*env_.Launcher, *env_.Messages, executable);
    box->exec();
  });
}

}  // namespace extscan
