/*
 * Words the message for a failed launch, choosing by the result's status between a missing program
 * and a failed start.
 */
#include "platform/LaunchMessage.h"

#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

QString LaunchFailureText(const QString& target, const TLaunchResult& result, int noProgramId) {
  // Handled first because LaunchFailureReason gives empty text for this status.
  if (result.Status == TLaunchResult::TStatus::NoProgram)
    return FormatText(LoadStr(noProgramId), {target});
  return target + QLatin1Char('\n') + LaunchFailureReason(result);
}

QString LaunchFailureReason(const TLaunchResult& result) {
  if (result.Status != TLaunchResult::TStatus::StartFailed) return QString();
  return FormatText(LoadStr(res::SCannotStart), {result.Program, result.Error});
}

}  // namespace extscan
