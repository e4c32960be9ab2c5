// Paths as bytes: the folder part of a path, what a path names on disk now
// (a folder, a file), and opening a path of any length. Nothing here decodes
// or normalises a path.
#pragma once

#include <sys/stat.h>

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

// True when the kernel refuses the path in one call (PATH_MAX bytes or
// more, the terminating NUL counted): other programs cannot open it, though
// OpenPath and StatPath can.
bool LongerThanPathLimit(std::string_view path);

// open(2) and fstatat(2) for a path of any length: a path the kernel refuses
// in one call is taken in steps, each folder on the way opened relative to
// the one before (as the walk opens its folders) and the last name relative
// to its folder. Links on the way are followed as open(2) follows them; the
// flags decide about the last name. OpenPath returns the descriptor, or -1
// with errno; StatPath true, or false with errno.
int OpenPath(const std::string& path, int Flags);
bool StatPath(const std::string& path, struct stat& St, int Flags);

// True when path names a folder, following symbolic links. Otherwise, when
// Error is given, it gets why not: the errno of the look-up, or ENOTDIR for
// something that is there but no folder. An empty path is no folder (ENOENT).
bool IsFolder(const std::string& path, int* Error = nullptr);

// True when path names something that exists and is not a folder (a file, or
// a device or pipe that a program may still be handed), following links.
bool IsFile(const std::string& path);

}  // namespace extscan
