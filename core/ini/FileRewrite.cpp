// The two ways of writing a settings file. Replacing it (temp file beside it,
// content, owner, mode and extended attributes copied, then rename) is atomic:
// the file is either the old or the new version. Rewriting it in place keeps
// the file itself but is not atomic, so it is used only where a replacement
// cannot keep the file as it was; it reserves the room first and puts the old
// bytes back if a write fails, so a full disk leaves the old content.
#include "ini/FileRewrite.h"
#include "sys/PathParts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#include "ini/IniFile.h"
#include "sys/FileDescriptor.h"

namespace extscan::ini {

namespace {

constexpr int kMaxSymlinkHops = 40;
constexpr size_t kReadChunk = 65536;

int ReadFd(int fd, std::string& out) {
  out.clear();
  struct stat st {};
  size_t expected = (::fstat(fd, &st) == 0 && st.st_size > 0) ? static_cast<size_t>(st.st_size) : 0;
  out.resize(std::max(expected + 1, kReadChunk));  // one more byte, so the end is seen in one read
  size_t used = 0;
  for (;;) {
    if (used == out.size()) out.resize(out.size() * 2);
    ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      out.clear();
      return err;
    }
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  out.resize(used);
  return 0;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// The file a write must change: symbolic links (also chains, also a link to a
// file that does not exist yet) are followed, so the link itself survives.
std::optional<std::string> ResolveTarget(const std::string& absPath) {
  std::string p = absPath;
  for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      // Canonical path when it exists (also resolves linked folders).
      if (char* real = ::realpath(p.c_str(), nullptr)) {
        std::string r = real;
        std::free(real);
        return r;
      }
      return p;
    }
    std::vector<char> buf(PATH_MAX + 1);
    ssize_t n = ::readlink(p.c_str(), buf.data(), buf.size());
    if (n >= 0 && static_cast<size_t>(n) >= buf.size()) errno = ENAMETOOLONG;
    if (n < 0 || static_cast<size_t>(n) >= buf.size()) return std::nullopt;
    std::string target(buf.data(), static_cast<size_t>(n));
    p = (!target.empty() && target.front() == '/') ? target : JoinPath(FolderOfPath(p), target);
  }
  errno = ELOOP;
  return std::nullopt;  // link loop
}

mode_t CurrentUmask() {
  // Read without changing it: umask() can only be queried by setting it, which
  // would race with other threads creating files.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

bool WriteAllAt(int fd, std::string_view data, off_t offset) {
  while (!data.empty()) {
    ssize_t n = ::pwrite(fd, data.data(), data.size(), offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
    offset += n;
  }
  return true;
}

// Fsync of a folder, which makes a rename in it durable. Some file systems
// cannot sync a folder (EINVAL); that is no failure.
bool SyncFolder(const std::string& dir) {
  TFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.IsOpen()) return false;
  return ::fsync(fd.Get()) == 0 || errno == EINVAL;
}

// ---- Extended attributes (ACLs are stored as "system.posix_acl_*" ones) ----

// The attribute names of a file; empty where the file system has none.
std::optional<std::vector<std::string>> AttributeNames(int fd) {
  for (;;) {
    ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size < 0)
      return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
    std::string buf(static_cast<size_t>(size), '\0');
    ssize_t got = size == 0 ? 0 : ::flistxattr(fd, buf.data(), buf.size());
    if (got < 0 && errno == ERANGE) continue;  // grew in between
    if (got < 0) return std::nullopt;
    std::vector<std::string> names;
    for (size_t at = 0; at < static_cast<size_t>(got);) {
      size_t end = buf.find('\0', at);
      if (end == std::string::npos) end = static_cast<size_t>(got);
      if (end > at) names.push_back(buf.substr(at, end - at));
      at = end + 1;
    }
    return names;
  }
}

std::optional<std::string> AttributeValue(int fd, const std::string& name) {
  for (;;) {
    ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return std::nullopt;
    std::string value(static_cast<size_t>(size), '\0');
    ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return std::nullopt;
    value.resize(static_cast<size_t>(got));
    return value;
  }
}

// Gives `to` exactly the extended attributes of `from`. The temp file may have
// inherited some (the folder's default ACL); those the old file lacks go.
// False when one of them cannot be read or set.
bool CopyAttributes(int from, int to) {
  std::optional<std::vector<std::string>> names = AttributeNames(from);
  if (!names) return false;
  if (std::optional<std::vector<std::string>> inherited = AttributeNames(to))
    for (const std::string& name : *inherited)
      if (std::find(names->begin(), names->end(), name) == names->end())
        (void)::fremovexattr(to, name.c_str());
  for (const std::string& name : *names) {
    std::optional<std::string> value = AttributeValue(from, name);
    if (!value || ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0) != 0) return false;
  }
  return true;
}

// ---- The two ways of writing ------------------------------------------------

// The temp file of a replacement; removed again unless the rename went through.
class TTempFile {
 public:
  TTempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  ~TTempFile() {
    if (!committed_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_.Get(); }
  const std::string& path() const { return path_; }
  bool Close() { return fd_.Close(); }
  void Commit() { committed_ = true; }

 private:
  std::string path_;
  TFd fd_;
  bool committed_ = false;
};

enum class TOutcome {
  kDone,
  kFailed,
  kInPlace,  // a replacement cannot keep the file as it is: write it in place
};

bool NotPermitted(int err) { return err == EACCES || err == EPERM; }

// old is the file being replaced (nullptr: there is none), oldFd open on it.
// A failure leaves its errno in error, taken before the temp file goes.
TOutcome Replace(const std::string& target, const struct stat* old, int oldFd,
                 std::string_view content, bool durable, int& error) {
  const auto failed = [&error] {
    error = errno;
    return TOutcome::kFailed;
  };
  // Beside the target, so the rename stays on one file system and is atomic.
  std::string name = FolderOfPath(target);
  if (name != "/") name += '/';
  name.append(".").append(BaseName(target)).append(".XXXXXX");
  int fd = ::mkstemp(name.data());
  if (fd < 0) return old && NotPermitted(errno) ? TOutcome::kInPlace : failed();
  TTempFile tmp(name, fd);

  if (!WriteAllAt(tmp.fd(), content, 0)) return failed();
  if (old) {
    // Owner first: a change of owner clears set-id bits that fchmod then
    // restores. A file whose owner or group the user cannot give the new
    // file is someone else's: changed in place, it stays theirs.
    if ((old->st_uid != ::geteuid() || old->st_gid != ::getegid()) &&
        ::fchown(tmp.fd(), old->st_uid, old->st_gid) != 0)
      return TOutcome::kInPlace;
    if (::fchmod(tmp.fd(), old->st_mode & 07777) != 0) return failed();
    if (!CopyAttributes(oldFd, tmp.fd())) return TOutcome::kInPlace;
  } else if (::fchmod(tmp.fd(), 0666 & ~CurrentUmask()) != 0) {
    return failed();
  }
  if (durable && ::fsync(tmp.fd()) != 0) return failed();
  if (!tmp.Close()) return failed();
  // A sticky folder lets only the owner replace a file.
  if (::rename(tmp.path().c_str(), target.c_str()) != 0)
    return old && NotPermitted(errno) ? TOutcome::kInPlace : failed();
  tmp.Commit();
  // Makes the rename itself durable; the new content is in place either way.
  if (durable) (void)SyncFolder(FolderOfPath(target));
  return TOutcome::kDone;
}

// Overwrites only from the first byte that changes. A failure leaves its
// errno in error, taken before the old bytes are put back.
bool WriteInPlace(int fd, std::string_view old, std::string_view content, int& error) {
  size_t same = static_cast<size_t>(
      std::mismatch(old.begin(), old.begin() + std::min(old.size(), content.size()),
                    content.begin())
          .first -
      old.begin());
  // Reserve the room first (size unchanged), so that a full disk fails before
  // a byte is changed, where the file system can.
  if (content.size() > old.size() &&
      ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(content.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    error = errno;
    return false;
  }
  off_t at = static_cast<off_t>(same);
  if (WriteAllAt(fd, content.substr(same), at) &&
      (content.size() >= old.size() || ::ftruncate(fd, static_cast<off_t>(content.size())) == 0))
    return true;
  error = errno;
  (void)WriteAllAt(fd, old.substr(same), at);
  (void)::ftruncate(fd, static_cast<off_t>(old.size()));
  return false;
}

}  // namespace

int ReadFile(const std::string& path, std::string& out) {
  TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) {
    out.clear();
    return errno;
  }
  return ReadFd(fd.Get(), out);
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::string cwd;
  std::vector<char> buf(PATH_MAX);
  if (::getcwd(buf.data(), buf.size()) != nullptr) cwd = buf.data();
  std::string_view rel = path;
  while (rel.substr(0, 2) == "./") {
    rel.remove_prefix(2);
    while (!rel.empty() && rel.front() == '/') rel.remove_prefix(1);
  }
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return cwd + std::string(rel);
}

void RewriteFile(const std::string& path, const std::function<std::string(std::string_view)>& edit,
                 bool durable) {
  std::optional<std::string> target = ResolveTarget(path);
  if (!target) throw EIniWriteError(path, errno);

  struct stat st {};
  bool exists = ::stat(target->c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw EIniWriteError(path, errno);
  TFd file;
  std::string old;
  if (exists) {
    // No write bit at all means read-only, also for root (whom the open below
    // would let through).
    if (S_ISDIR(st.st_mode)) throw EIniWriteError(path, EISDIR);
    if (!S_ISREG(st.st_mode)) throw EIniWriteError(path);
    if ((st.st_mode & 0222) == 0) throw EIniWriteError(path, EACCES);
    // Opening for writing is the test of whether the user may write the file
    // (owner, mode, ACL): a file the user could not change in place is never
    // replaced either, even where the folder would allow the rename. The
    // content must be readable too, or it could not be carried over.
    file = TFd(::open(target->c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    if (!file.IsOpen() || ::fstat(file.Get(), &st) != 0) throw EIniWriteError(path, errno);
    if (const int error = ReadFd(file.Get(), old)) throw EIniWriteError(path, error);
  }

  const std::string content = edit(old);

  // A hard-linked file is changed in place, so that every name keeps it.
  int error = 0;
  if (!exists || st.st_nlink <= 1) {
    switch (Replace(*target, exists ? &st : nullptr, file.Get(), content, durable, error)) {
      case TOutcome::kDone:
        return;
      case TOutcome::kFailed:
        throw EIniWriteError(path, error);
      case TOutcome::kInPlace:
        break;
    }
  }
  if (!WriteInPlace(file.Get(), old, content, error)) throw EIniWriteError(path, error);
  if (durable && ::fsync(file.Get()) != 0) throw EIniWriteError(path, errno);
}

void SyncFile(const std::string& path) {
  std::optional<std::string> target = ResolveTarget(path);
  if (!target) throw EIniWriteError(path, errno);
  TFd fd(::open(target->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.IsOpen() || ::fsync(fd.Get()) != 0 || !SyncFolder(FolderOfPath(*target)))
    throw EIniWriteError(path, errno);
}

}  // namespace extscan::ini
