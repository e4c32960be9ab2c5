// A folder that cannot be opened keeps the error of its open: one removed
// between its parent's listing and its open is noted with ENOENT, one
// replaced by a file with ENOTDIR, one whose open fails on the device with
// EIO, never with an error of the walk's own choosing. The failures are made
// by this executable's own open calls: for a name holding ".vanish" the
// folder is removed just before the real open, for ".notdir" it is replaced
// by a file, and ".eio" fails with EIO without reaching the kernel (only
// opens of folders, O_DIRECTORY, are touched).
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdarg.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"

namespace {

// Makes the failure the name of a folder being opened asks for; true when
// the open is to fail with EIO at once. A removed folder is moved aside (it
// is not empty), so the tree's files stay where the test can remove them.
bool Interfere(int fd, const char* name, int flags) {
  if (!name || !(flags & O_DIRECTORY)) return false;
  if (::strstr(name, ".eio")) return true;
  const bool vanish = ::strstr(name, ".vanish") != nullptr;
  if (!vanish && !::strstr(name, ".notdir")) return false;
  const std::string aside = std::string(name) + "-aside";
  if (::renameat(fd, name, fd, aside.c_str()) != 0 || vanish) return false;
  using Fn = int (*)(int, const char*, int, ...);
  static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "openat"));
  const int file = real(fd, name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
  if (file >= 0) ::close(file);
  return false;
}

mode_t ModeOf(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(args, mode_t) : 0;
}

}  // namespace

#define EXTSCAN_OPENAT(NAME)                                                \
  extern "C" int NAME(int fd, const char* name, int flags, ...) {           \
    using Fn = int (*)(int, const char*, int, ...);                         \
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, #NAME)); \
    va_list args;                                                           \
    va_start(args, flags);                                                  \
    const mode_t mode = ModeOf(flags, args);                                \
    va_end(args);                                                           \
    if (Interfere(fd, name, flags)) {                                       \
      errno = EIO;                                                          \
      return -1;                                                            \
    }                                                                       \
    return real(fd, name, flags, mode);                                     \
  }

#define EXTSCAN_OPEN(NAME)                                                  \
  extern "C" int NAME(const char* name, int flags, ...) {                   \
    using Fn = int (*)(const char*, int, ...);                              \
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, #NAME)); \
    va_list args;                                                           \
    va_start(args, flags);                                                  \
    const mode_t mode = ModeOf(flags, args);                                \
    va_end(args);                                                           \
    if (Interfere(AT_FDCWD, name, flags)) {                                 \
      errno = EIO;                                                          \
      return -1;                                                            \
    }                                                                       \
    return real(name, flags, mode);                                         \
  }

EXTSCAN_OPENAT(openat)
EXTSCAN_OPENAT(openat64)
EXTSCAN_OPEN(open)
EXTSCAN_OPEN(open64)

namespace extscan::test {
namespace {

// "path errno" per noted folder, sorted by path, then the file count.
std::string Noted(const THDsInfo& ds) {
  std::vector<std::string> lines;
  for (const TUnreadableFolder& f : ds.UnreadableFolders())
    lines.push_back(f.Path + " " + std::to_string(f.Error) + (f.SizesUnknown ? " sizes" : ""));
  std::sort(lines.begin(), lines.end());
  std::string s;
  for (const std::string& line : lines) s += line + "\n";
  return s + "files " + std::to_string(ds.FileCount()) + "\n";
}

// Subfolders opened relative to their parent at every depth, and the chosen
// folder opened by its path; each with a file that is then never seen.
TEST(VanishedFolders, AFolderThatCannotBeOpenedKeepsTheErrorOfItsOpen) {
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    TempTree t;
    t.File("kept.txt", 1);
    t.Dir("gone.vanish");
    t.File("gone.vanish/x.txt", 1);
    t.Dir("deep");
    t.Dir("deep/er");
    t.Dir("deep/er/file.notdir");
    t.File("deep/er/file.notdir/y.txt", 1);
    t.Dir("deep/disk.eio");
    t.File("deep/disk.eio/z.txt", 1);
    t.File("deep/er/seen.txt", 1);
    THDsInfo ds;
    ds.SetSorted(true);
    TScanOptions o;
    o.Threads = threads;
    ds.Scan(t.Root(), o);
    EXPECT_EQ(Noted(ds), t.Path("deep/disk.eio") + " " + std::to_string(EIO) + "\n" +
                             t.Path("deep/er/file.notdir") + " " + std::to_string(ENOTDIR) + "\n" +
                             t.Path("gone.vanish") + " " + std::to_string(ENOENT) + "\nfiles 2\n");
  }
  TempTree t;
  t.Dir("root.eio");
  t.File("root.eio/a.txt", 1);
  THDsInfo ds;
  ds.Scan(t.Path("root.eio"));
  EXPECT_EQ(Noted(ds), t.Path("root.eio") + " " + std::to_string(EIO) + "\nfiles 0\n");
}

}  // namespace
}  // namespace extscan::test
