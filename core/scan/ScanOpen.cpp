// How the walk opens a folder (relative to its parent while descriptors
// allow, else by path; retried while descriptors run short; not entered when
// it is a kernel pseudo file system, another device with OneFileSystem, or
// its own ancestor) and reads its listing with getdents64 into a buffer that
// grows with the folder.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "scan/FileSystemKind.h"
#include "scan/ScanWalk.h"

namespace extscan {

namespace {

// The listing buffer: its first size, and the room left before it is doubled.
constexpr size_t kListingStart = 256u << 10;
constexpr size_t kListingMinRoom = 64u << 10;
// An open that fails for want of descriptors is retried this many microseconds
// apart, and given up after this many tries during which no folder was closed.
constexpr int kOpenRetries = 2000;
constexpr useconds_t kOpenRetryPause = 500;
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

}  // namespace

// Opens a subfolder, relative to its parent (no lookup of the path's other
// components, no limit on the path's length) unless descriptors ran short
// when the parent was listed: then by its path. False when it cannot be
// opened (the error is noted), leads back to a folder on its own path, or is
// left out: a kernel pseudo file system below the chosen folder, another
// device with OneFileSystem.
bool TScanWalk::OpenFolder(TScanWorker& Wk, TScanNode* Node) {
  if (Node->Parent->ChildrenViaParent) {
    TFolderHold parentHold(*this, Node->Parent);
    if (Cancelled()) return false;
    const THScanDir& parentDir = *Node->Parent->Dir;
    // The folder's name: its prefix after the parent's, without the added "/".
    Wk.Text.assign(Node->Dir->Prefix + parentDir.PrefixLen,
                   Node->Dir->PrefixLen - parentDir.PrefixLen - 1);
    Node->Fd = OpenSubfolder(Node->Parent->Fd.Get(), Wk.Text.c_str());
  } else {
    if (Cancelled()) return false;
    Wk.Text.assign(Node->Dir->Prefix, Node->Dir->PrefixLen - 1);  // without the added "/"
    Node->Fd = OpenSubfolder(AT_FDCWD, Wk.Text.c_str());
  }
  if (!Node->Fd.IsOpen()) {
    Node->Error = errno;
    return false;
  }
  struct stat st;
  if (fstat(Node->Fd.Get(), &st) != 0) {
    Node->Error = errno;
    Node->Fd.Close();
    return false;
  }
  Node->Dev = st.st_dev;
  Node->Ino = st.st_ino;
  if (TScanNodeExtra* extra = Node->Extra) {
    extra->Size = st.st_size;
    extra->Mtime = st.st_mtim.tv_sec;
    extra->Own = FactsOf(st);
  }
  if ((st.st_dev != Node->Parent->Dev && !EntersFileSystem(Node)) ||
      IsOwnAncestor(Node)) {  // left out, or a mount loop back to a folder above
    Node->Fd.Close();
    return false;
  }
  return true;
}

// A folder on another device than its parent's: whether the walk goes in.
bool TScanWalk::EntersFileSystem(TScanNode* Node) {
  if (options_.OneFileSystem && Node->Dev != root_->Dev) {
    Node->Skip = TFolderSkip::OtherFs;
    return false;
  }
  const TFsKind kind = FileSystemKind(Node->Fd.Get(), Node->Dev);
  if (kind == TFsKind::Remote) remoteMet_.store(true, std::memory_order_relaxed);
  if (kind == TFsKind::Pseudo) Node->Skip = TFolderSkip::KernFs;
  return kind != TFsKind::Pseudo;
}

// An open that fails for want of descriptors waits for the other workers to
// close theirs: it gives up only when no folder was closed for kOpenRetries
// pauses (the descriptors are all held elsewhere).
TFd TScanWalk::OpenSubfolder(int ParentFd, const char* Name) {
  uint64_t seen = closes_.load(std::memory_order_relaxed);
  for (int still = 0;;) {
    const int fd = openat(ParentFd, Name, kFolderOpenFlags);
    if (fd >= 0 || (errno != EMFILE && errno != ENFILE)) return TFd(fd);
    const int error = errno;
    const uint64_t now = closes_.load(std::memory_order_relaxed);
    if (now != seen) {
      seen = now;
      still = 0;
    } else if (++still == kOpenRetries) {
      errno = error;
      return TFd();
    }
    usleep(kOpenRetryPause);
  }
}

bool TScanWalk::IsOwnAncestor(const TScanNode* Node) {
  for (const TScanNode* a = Node->Parent; a; a = a->Parent)
    if (a->Dev == Node->Dev && a->Ino == Node->Ino) return true;
  return false;
}

// Reads the whole listing into the worker's buffer; returns the bytes used.
// A listing that fails midway ends there, and the folder counts as unreadable.
size_t TScanWalk::ReadListing(TScanWorker& Wk, TScanNode* Node) {
  TListingBuffer& buf = Wk.Listing;
  if (buf.Size < kListingStart) buf.Grow(kListingStart, 0);
  size_t used = 0;
  for (;;) {
    if (buf.Size - used < kListingMinRoom) buf.Grow(buf.Size * 2, used);
    const long n = syscall(SYS_getdents64, Node->Fd.Get(), buf.Data.get() + used, buf.Size - used);
    if (n < 0) Node->Error = errno;
    if (n <= 0) break;
    used += static_cast<size_t>(n);
  }
  return used;
}

void TListingBuffer::Grow(size_t NewSize, size_t Keep) {
  // Not zeroed: the pages the kernel never writes to are never touched.
  std::unique_ptr<char[]> bigger(new char[NewSize]);
  if (Keep) std::memcpy(bigger.get(), Data.get(), Keep);
  Data = std::move(bigger);
  Size = NewSize;
}

}  // namespace extscan
