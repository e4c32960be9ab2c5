// The real program launcher: the desktop's default applications as GIO
// knows them (mimeapps.list, the installed desktop entries), with a short
// list of well-known programs on PATH where no default is set.
#pragma once

#include "platform/PlatformServices.h"

namespace extscan {

class TGioProgramLauncher : public IProgramLauncher {
 public:
  QString FindProgram(TProgramRole role, const std::string& target) override;
  TLaunchResult Open(TProgramRole role, const std::string& target) override;
};

// The content types whose default application serves a role (empty for a
// role whose type depends on the file), and the programs looked for on PATH
// when no default is set. Exposed for tests.
const char* RoleContentType(TProgramRole role);
const std::vector<const char*>& RoleFallbackPrograms(TProgramRole role);

}  // namespace extscan
