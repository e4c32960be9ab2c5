// slowfs: a read-only passthrough FUSE file system that waits a fixed time
// before answering each request, to stand in for a network share or a slow
// FUSE mount in the scan's tests and benchmarks. Names are not cached by the
// kernel (entry and attribute timeouts 0), so every lookup reaches the
// server, as on file systems that keep no name cache.
//
// usage: slowfs [--delay-us N] SOURCE MOUNTPOINT [FUSE options: -f, -o max_threads=N, ...]
// Unmount with fusermount3 -u MOUNTPOINT (or umount as root).
#define FUSE_USE_VERSION 35

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int gSource = -1;  // the source folder
long gDelayUs = 0;

void Wait() {
  if (gDelayUs <= 0) return;
  timespec ts{gDelayUs / 1000000, (gDelayUs % 1000000) * 1000};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// The path below the source: "." for the root.
const char* Rel(const char* Path) { return Path[1] ? Path + 1 : "."; }

void* Init(fuse_conn_info*, fuse_config* Cfg) {
  Cfg->entry_timeout = 0;
  Cfg->attr_timeout = 0;
  Cfg->negative_timeout = 0;
  Cfg->use_ino = 1;
  return nullptr;
}

int GetAttr(const char* Path, struct stat* St, fuse_file_info*) {
  Wait();
  return fstatat(gSource, Rel(Path), St, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

int ReadLink(const char* Path, char* Buf, size_t Size) {
  Wait();
  const ssize_t n = readlinkat(gSource, Rel(Path), Buf, Size - 1);
  if (n < 0) return -errno;
  Buf[n] = '\0';
  return 0;
}

int OpenDir(const char* Path, fuse_file_info* Fi) {
  Wait();
  const int fd = openat(gSource, Rel(Path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -errno;
  DIR* d = fdopendir(fd);
  if (!d) {
    const int e = errno;
    close(fd);
    return -e;
  }
  Fi->fh = reinterpret_cast<uint64_t>(d);
  return 0;
}

int ReadDir(const char*, void* Buf, fuse_fill_dir_t Fill, off_t, fuse_file_info* Fi,
            fuse_readdir_flags) {
  Wait();
  DIR* d = reinterpret_cast<DIR*>(Fi->fh);
  rewinddir(d);
  while (const dirent* e = readdir(d)) {
    struct stat st;
    std::memset(&st, 0, sizeof st);
    st.st_ino = e->d_ino;
    st.st_mode = static_cast<mode_t>(DTTOIF(e->d_type));
    if (Fill(Buf, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0))) break;
  }
  return 0;
}

int ReleaseDir(const char*, fuse_file_info* Fi) {
  Wait();
  closedir(reinterpret_cast<DIR*>(Fi->fh));
  return 0;
}

int Open(const char* Path, fuse_file_info* Fi) {
  Wait();
  if ((Fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
  const int fd = openat(gSource, Rel(Path), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -errno;
  Fi->fh = static_cast<uint64_t>(fd);
  return 0;
}

int Read(const char*, char* Buf, size_t Size, off_t Offset, fuse_file_info* Fi) {
  Wait();
  const ssize_t n = pread(static_cast<int>(Fi->fh), Buf, Size, Offset);
  return n < 0 ? -errno : static_cast<int>(n);
}

int Release(const char*, fuse_file_info* Fi) {
  close(static_cast<int>(Fi->fh));
  return 0;
}

int StatFs(const char*, struct statvfs* St) {
  Wait();
  return fstatvfs(gSource, St) == 0 ? 0 : -errno;
}

int Usage() {
  std::fprintf(stderr,
               "usage: slowfs [--delay-us N] SOURCE MOUNTPOINT [FUSE options: -f, -o "
               "max_threads=N, ...]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> args{argv[0]};
  const char* source = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--delay-us") == 0 && i + 1 < argc) {
      char* end = nullptr;
      gDelayUs = std::strtol(argv[++i], &end, 10);
      if (!end || *end || gDelayUs < 0) return Usage();
    } else if (!source && argv[i][0] != '-') {
      source = argv[i];
    } else {
      args.push_back(argv[i]);
    }
  }
  if (!source) return Usage();
  gSource = open(source, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (gSource < 0) {
    std::perror(source);
    return 1;
  }
  fuse_operations ops{};
  ops.init = Init;
  ops.getattr = GetAttr;
  ops.readlink = ReadLink;
  ops.opendir = OpenDir;
  ops.readdir = ReadDir;
  ops.releasedir = ReleaseDir;
  ops.open = Open;
  ops.read = Read;
  ops.release = Release;
  ops.statfs = StatFs;
  args.push_back(nullptr);
  return fuse_main(static_cast<int>(args.size()) - 1, args.data(), &ops, nullptr);
}
