// A chain of nested folders below a root whose path grows past the length the
// kernel takes in one call (PATH_MAX): made folder by folder, each relative
// to the one before, as nothing can be made there by its full path.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace extscan::test {

// Makes the chain below Root (an existing folder) until its path is longer
// than MinBytes, with the files given (name, content) in its last folder,
// and returns that folder's path. Throws when a step fails.
template <typename TFiles>
std::string MakeDeepFolder(const std::string& Root, size_t MinBytes, const TFiles& Files) {
  const std::string part(60, 'd');
  std::string path = Root;
  int fd = ::open(Root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const auto fail = [&fd](const char* what) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw std::runtime_error(std::string(what) + ": " + reason);
  };
  if (fd < 0) fail("open the root");
  while (path.size() <= MinBytes) {
    if (::mkdirat(fd, part.c_str(), 0755) != 0) fail("mkdirat");
    const int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (next < 0) fail("openat");
    ::close(fd);
    fd = next;
    path += "/" + part;
  }
  for (const auto& [name, content] : Files) {
    const int f = ::openat(fd, std::string(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC,
                           0644);
    if (f < 0) fail("create a file");
    const std::string bytes(content);
    const bool written = ::write(f, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(f);
    if (!written) fail("write a file");
  }
  ::close(fd);
  return path;
}

}  // namespace extscan::test
