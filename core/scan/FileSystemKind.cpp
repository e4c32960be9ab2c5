/*
 * Sorts the file system behind an open folder into local, remote or pseudo. FileSystemKind asks
 * fstatfs for the type number and looks it up in a fixed table. Only for the numbers of tmpfs and
 * ramfs does it read the mount table, find the line of the folder's device and decide by the type
 * name there. A number the table does not list comes out as local.
 */
#include "scan/FileSystemKind.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <charconv>

#include "sys/FileDescriptor.h"

namespace extscan {

namespace {

// f_type values not every kernel header names.
constexpr uint64_t kFuseCtlMagic = 0x65735543;
constexpr uint64_t kMqueueMagic = 0x19800202;
constexpr uint64_t kLustreMagic = 0x0BD00BD0;
constexpr uint64_t kGpfsMagic = 0x47504653;
constexpr uint64_t kGfs2Magic = 0x01161970;
constexpr uint64_t kOrangeFsMagic = 0x20030528;

struct TKnownType {
  uint64_t FType;
  TFsKind Kind;
};

constexpr TKnownType kKnownTypes[] = {
    {PROC_SUPER_MAGIC, TFsKind::Pseudo},    {SYSFS_MAGIC, TFsKind::Pseudo},
    {DEVPTS_SUPER_MAGIC, TFsKind::Pseudo},  {CGROUP_SUPER_MAGIC, TFsKind::Pseudo},
    {CGROUP2_SUPER_MAGIC, TFsKind::Pseudo}, {DEBUGFS_MAGIC, TFsKind::Pseudo},
    {TRACEFS_MAGIC, TFsKind::Pseudo},       {SECURITYFS_MAGIC, TFsKind::Pseudo},
    {PSTOREFS_MAGIC, TFsKind::Pseudo},      {BPF_FS_MAGIC, TFsKind::Pseudo},
    {0x62656570, TFsKind::Pseudo},  // configfs
    {kFuseCtlMagic, TFsKind::Pseudo},       {kMqueueMagic, TFsKind::Pseudo},
    {HUGETLBFS_MAGIC, TFsKind::Pseudo},     {EFIVARFS_MAGIC, TFsKind::Pseudo},
    {BINFMTFS_MAGIC, TFsKind::Pseudo},      {AUTOFS_SUPER_MAGIC, TFsKind::Pseudo},
    {FUSE_SUPER_MAGIC, TFsKind::Remote},    {NFS_SUPER_MAGIC, TFsKind::Remote},
    {SMB2_SUPER_MAGIC, TFsKind::Remote},    {CIFS_SUPER_MAGIC, TFsKind::Remote},
    {SMB_SUPER_MAGIC, TFsKind::Remote},     {V9FS_MAGIC, TFsKind::Remote},
    {CEPH_SUPER_MAGIC, TFsKind::Remote},    {AFS_SUPER_MAGIC, TFsKind::Remote},
    {AFS_FS_MAGIC, TFsKind::Remote},        {CODA_SUPER_MAGIC, TFsKind::Remote},
    {OCFS2_SUPER_MAGIC, TFsKind::Remote},   {NCP_SUPER_MAGIC, TFsKind::Remote},
    {kLustreMagic, TFsKind::Remote},        {kGpfsMagic, TFsKind::Remote},
    {kGfs2Magic, TFsKind::Remote},          {kOrangeFsMagic, TFsKind::Remote},
};

// The n-th space-separated field of a line (0 first).
std::string_view Field(std::string_view Line, int N) {
  // Each single space ends a field, so two in a row enclose an empty one. In "36 35 98:0 /" field
  // 2 is "98:0"; a line with too few fields gives an empty view.
  size_t begin = 0;
  for (int i = 0; i < N; ++i) {
    begin = Line.find(' ', begin);
    if (begin == std::string_view::npos) return {};
    ++begin;
  }
  const size_t end = Line.find(' ', begin);
  return Line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

bool SameDevice(std::string_view MajorMinor, dev_t Dev) {
  const size_t colon = MajorMinor.find(':');
  // Also catches the empty field of a line that is too short, so MountTypeOf passes over it.
  if (colon == std::string_view::npos) return false;
  unsigned maj = 0, min = 0;
  const char* b = MajorMinor.data();
  const auto r1 = std::from_chars(b, b + colon, maj);
  const auto r2 = std::from_chars(b + colon + 1, b + MajorMinor.size(), min);
  // from_chars stops at the first character that is no digit without reporting an error, so the
  // end pointers are compared as well: "8:1x" is refused instead of being taken for 8:1.
  if (r1.ec != std::errc() || r2.ec != std::errc() || r1.ptr != b + colon ||
      r2.ptr != b + MajorMinor.size())
    return false;
  return maj == major(Dev) && min == minor(Dev);
}

std::string ReadMountInfo() {
  std::string text;
  TFd fd(open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC));
  if (!fd.IsOpen()) return text;
  char buf[16384];
  // One read may return only part of the table, so reading goes on until 0 marks the end. An error
  // ends the loop too and keeps the text gathered so far.
  for (ssize_t n; (n = read(fd.Get(), buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  return text;
}

}  // namespace

TFsKind KindOfFsType(uint64_t FType, std::string_view MountType) {
  // Settled by name before the table is searched. An empty name, as when no mount line matched the
  // device, gives Local.
  if (NeedsMountType(FType)) return MountType == "devtmpfs" ? TFsKind::Pseudo : TFsKind::Local;
  for (const TKnownType& t : kKnownTypes)
    if (t.FType == FType) return t.Kind;
  return TFsKind::Local;
}

bool NeedsMountType(uint64_t FType) { return FType == TMPFS_MAGIC || FType == RAMFS_MAGIC; }

std::string MountTypeOf(std::string_view MountInfo, dev_t Dev) {
  while (!MountInfo.empty()) {
    const size_t eol = MountInfo.find('\n');
    const std::string_view line = MountInfo.substr(0, eol);
    // The line is cut off before any continue, so every pass shortens the view and the loop ends,
    // also after a last line without a line feed.
    MountInfo.remove_prefix(eol == std::string_view::npos ? MountInfo.size() : eol + 1);
    if (!SameDevice(Field(line, 2), Dev)) continue;
    // Optional fields end at a lone "-"; the type follows it.
    const size_t dash = line.find(" - ");
    // The separator is three characters long, so the type name starts at dash + 3. A matching line
    // without a separator does not end the search.
    if (dash != std::string_view::npos) return std::string(Field(line.substr(dash + 3), 0));
  }
  return {};
}

TFsKind FileSystemKind(int Fd, dev_t Dev) {
  struct statfs sf;
  if (fstatfs(Fd, &sf) != 0) return TFsKind::Local;
  // Where f_type is signed and unsigned long has only 32 bits, a direct cast would sign-extend a
  // number with its top bit set, such as that of CIFS, and it would match no table row.
  const auto type = static_cast<uint64_t>(static_cast<unsigned long>(sf.f_type));
  if (!NeedsMountType(type)) return KindOfFsType(type);
  return KindOfFsType(type, MountTypeOf(ReadMountInfo(), Dev));
}

}  // namespace extscan
