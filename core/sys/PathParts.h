// The folder part of a path, as dirname(1) gives it for the paths the program
// meets: the text before the last "/", "/" for a name at the root, and "."
// for a name without any folder. Paths are bytes; nothing else is examined.
#pragma once

#include <string>
#include <string_view>

namespace extscan {

inline std::string FolderOfPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

}  // namespace extscan
