/*
 * Words a failed hand-off for the user: whether a program was found decides the form, and only a
 * failed start carries the system's reason.
 */
#include "platform/LaunchMessage.h"

#include "text/Strings.h"

namespace extscan {

QString LaunchFailureText(const QString& target, const TLaunchResult& result, int noProgramId) {
  if (result.Status == TLaunchResult::TStatus::NoProgram) return target + LoadStr(noProgramId);
  return target + QLatin1Char('\n') + LaunchFailureReason(result);
}

QString LaunchFailureReason(const TLaunchResult& result) {
  if (result.Status != TLaunchResult::TStatus::StartFailed) return QString();
  return result.Program + LoadStr(res::SCannotStart) + result.Error;
}

}  // namespace extscan
