// The one text that tells the user a hand-off to another program failed,
// for the file list's commands and the About box's link alike.
#pragma once

#include <QString>

#include "platform/PlatformServices.h"

namespace extscan {

// For a result that is not Ok(): the target followed by the string
// noProgramId when no program was found; the target, a line break, the
// program, SCannotStart and the reason when the program could not be started.
QString LaunchFailureText(const QString& target, const TLaunchResult& result, int noProgramId);

}  // namespace extscan
