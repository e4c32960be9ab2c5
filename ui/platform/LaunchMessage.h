// The one text that tells the user a hand-off to another program failed,
// for the file list's commands and the About box's link alike.
#pragma once

#include <QString>

#include "platform/PlatformServices.h"

namespace extscan {

// For a result that is not Ok(): the target followed by the string
// noProgramId when no program was found; the target, a line break and
// LaunchFailureReason when the program could not be started.
QString LaunchFailureText(const QString& target, const TLaunchResult& result, int noProgramId);

// Why a found program could not be started: the program, SCannotStart and
// the system's reason. Empty when no program was found, or it started.
QString LaunchFailureReason(const TLaunchResult& result);

}  // namespace extscan
