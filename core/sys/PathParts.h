// Paths as bytes: the folder part of a path, and what a path names on disk
// now (a folder, a file). Nothing here decodes or normalises a path.
#pragma once

#include <string>
#include <string_view>

namespace extscan {

// The folder part of a path, as dirname(1) gives it for the paths the program
// meets: the text before the last "/", "/" for a name at the root, and "."
// for a name without any folder.
inline std::string FolderOfPath(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

// True when path names a folder, following symbolic links. Otherwise, when
// Error is given, it gets why not: the errno of the look-up, or ENOTDIR for
// something that is there but no folder. An empty path is no folder (ENOENT).
bool IsFolder(const std::string& path, int* Error = nullptr);

// True when path names something that exists and is not a folder (a file, or
// a device or pipe that a program may still be handed), following links.
bool IsFile(const std::string& path);

}  // namespace extscan
