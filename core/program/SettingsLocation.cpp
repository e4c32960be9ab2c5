// ChooseSettingsPath and WithExtension.
#include "program/SettingsLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "sys/PathParts.h"

namespace extscan {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// mkdir -p with mode 0700 for the folders it creates: XDG configuration
// folders are private to their user.
void MakeFolders(const std::string& path) {
  for (std::string::size_type at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
  }
}

// The folders of installed programs: written by the package manager only,
// also where root could write.
bool IsSystemFolder(const std::string& folder) {
  for (const char* top : {"/usr", "/bin", "/sbin"}) {
    const std::string prefix = top;
    if (folder == prefix || folder.compare(0, prefix.size() + 1, prefix + "/") == 0) return true;
  }
  return false;
}

}  // namespace

std::string WithExtension(const std::string& path, const std::string& extension) {
  const std::string::size_type slash = path.rfind('/');
  const std::string::size_type dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    return path.substr(0, dot) + extension;
  return path + extension;
}

std::string ChooseSettingsPath(const std::string& executablePath, const char* xdgConfigHome,
                               const char* home) {
  const std::string beside = WithExtension(executablePath, ".ini");
  const std::string folder = FolderOfPath(beside);
  if (Exists(beside) || (!IsSystemFolder(folder) && ::access(folder.c_str(), W_OK) == 0))
    return beside;

  std::string base;
  if (xdgConfigHome && xdgConfigHome[0] == '/') {
    base = xdgConfigHome;
  } else if (home && home[0] == '/') {
    base = std::string(home) + "/.config";
  } else {
    return beside;
  }
  while (!base.empty() && base.back() == '/') base.pop_back();
  const std::string config = base + "/extscan";
  MakeFolders(config);
  return config + "/extscan.ini";
}

}  // namespace extscan
