#include "sys/PathParts.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>

#include "sys/FileDescriptor.h"

namespace extscan {

namespace {

// The longest path the kernel takes in one call, without its NUL.
constexpr size_t kLongestPath = PATH_MAX - 1;

// Opens the folder that holds the path's last name, in steps of at most
// kLongestPath bytes that each end before a "/"; Name gets the last name
// (with the "/" that followed it, which asks for a folder). Without a
// folder part the current folder stands (AT_FDCWD).
TFd OpenFolderOf(std::string_view path, std::string_view& Name, int& Folder) {
  size_t last = path.size();
  while (last > 1 && path[last - 1] == '/') --last;
  const size_t slash = path.rfind('/', last - 1);
  Folder = AT_FDCWD;
  Name = path.substr(slash == std::string_view::npos ? 0 : slash + 1);
  if (slash == std::string_view::npos) return {};
  // The folder part keeps a leading "/" (the root) and loses the last "/".
  const std::string_view folder = path.substr(0, slash == 0 ? 1 : slash);
  TFd held;
  for (size_t pos = 0; pos < folder.size();) {
    size_t end = folder.size();
    if (end - pos > kLongestPath) {
      end = folder.rfind('/', pos + kLongestPath);
      if (end == std::string_view::npos || end <= pos) {
        errno = ENAMETOOLONG;  // a name longer than any file system allows
        Folder = -1;
        return {};
      }
    }
    const std::string piece(folder.substr(pos, end - pos));
    TFd next(::openat(Folder, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!next.IsOpen()) {
      Folder = -1;
      return {};
    }
    held = std::move(next);
    Folder = held.Get();
    pos = end;
    while (pos < folder.size() && folder[pos] == '/') ++pos;
  }
  return held;
}

}  // namespace

bool LongerThanPathLimit(std::string_view path) { return path.size() > kLongestPath; }

int OpenPath(const std::string& path, int Flags) {
  if (!LongerThanPathLimit(path)) return ::open(path.c_str(), Flags);
  std::string_view name;
  int folder;
  const TFd held = OpenFolderOf(path, name, folder);
  if (folder == -1) return -1;
  return ::openat(folder, std::string(name).c_str(), Flags);
}

bool StatPath(const std::string& path, struct stat& St, int Flags) {
  if (!LongerThanPathLimit(path)) return ::fstatat(AT_FDCWD, path.c_str(), &St, Flags) == 0;
  std::string_view name;
  int folder;
  const TFd held = OpenFolderOf(path, name, folder);
  if (folder == -1) return false;
  return ::fstatat(folder, std::string(name).c_str(), &St, Flags) == 0;
}

bool IsFolder(const std::string& path, int* Error) {
  struct stat st;
  int error = 0;
  if (path.empty())
    error = ENOENT;
  else if (!StatPath(path, st, 0))
    error = errno;
  else if (!S_ISDIR(st.st_mode))
    error = ENOTDIR;
  if (Error) *Error = error;
  return error == 0;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return !path.empty() && StatPath(path, st, 0) && !S_ISDIR(st.st_mode);
}

}  // namespace extscan
