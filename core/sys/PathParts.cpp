/*
 * Both checks ask stat afresh on each call and follow symbolic links, so a dangling link counts as
 * neither folder nor file.
 */
#include "sys/PathParts.h"

#include <sys/stat.h>

#include <cerrno>

namespace extscan {

bool IsFolder(const std::string& path, int* Error) {
  struct stat st;
  int error = 0;
  if (path.empty())
    error = ENOENT;
  else if (::stat(path.c_str(), &st) != 0)
    error = errno;
  else if (!S_ISDIR(st.st_mode))
    error = ENOTDIR;
  if (Error) *Error = error;
  return error == 0;
}

bool IsFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace extscan
