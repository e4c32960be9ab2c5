// Which file systems the walk leaves out or treats as slow, by their statfs
// type, and the mount table's type of a device (devtmpfs cannot be told from
// tmpfs by its statfs type alone).
#include "scan/FileSystemKind.h"

#include <linux/magic.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using extscan::KindOfFsType;
using extscan::MountTypeOf;
using extscan::TFsKind;

// Each row passes a statfs type and a mount type straight to KindOfFsType, so no such file system
// has to be mounted on the machine that runs the test.
TEST(FileSystemKind, KindsByStatfsType) {
  // MountType is the text MountTypeOf gives for the device, and "" stands for a device it did not
  // find. What only labels the row in a failure message.
  struct Case {
    uint64_t FType;
    const char* MountType;
    TFsKind Kind;
    const char* What;
  };
  // The mount type decides only where the magic is shared: TMPFS_MAGIC is Pseudo with "devtmpfs"
  // but Local with "tmpfs" or "", so a device missing from the table is still walked as a plain
  // tmpfs.
  const Case cases[] = {
      {EXT4_SUPER_MAGIC, "", TFsKind::Local, "ext4"},
      {XFS_SUPER_MAGIC, "", TFsKind::Local, "xfs"},
      {BTRFS_SUPER_MAGIC, "", TFsKind::Local, "btrfs"},
      {OVERLAYFS_SUPER_MAGIC, "", TFsKind::Local, "overlay"},
      {TMPFS_MAGIC, "tmpfs", TFsKind::Local, "tmpfs"},
      {TMPFS_MAGIC, "devtmpfs", TFsKind::Pseudo, "devtmpfs on tmpfs"},
      {RAMFS_MAGIC, "devtmpfs", TFsKind::Pseudo, "devtmpfs on ramfs"},
      {RAMFS_MAGIC, "ramfs", TFsKind::Local, "ramfs"},
      {TMPFS_MAGIC, "", TFsKind::Local, "tmpfs missing from the mount table"},
      {PROC_SUPER_MAGIC, "", TFsKind::Pseudo, "proc"},
      {SYSFS_MAGIC, "", TFsKind::Pseudo, "sysfs"},
      {DEVPTS_SUPER_MAGIC, "", TFsKind::Pseudo, "devpts"},
      {CGROUP_SUPER_MAGIC, "", TFsKind::Pseudo, "cgroup"},
      {CGROUP2_SUPER_MAGIC, "", TFsKind::Pseudo, "cgroup2"},
      {DEBUGFS_MAGIC, "", TFsKind::Pseudo, "debugfs"},
      {TRACEFS_MAGIC, "", TFsKind::Pseudo, "tracefs"},
      {SECURITYFS_MAGIC, "", TFsKind::Pseudo, "securityfs"},
      {PSTOREFS_MAGIC, "", TFsKind::Pseudo, "pstore"},
      {BPF_FS_MAGIC, "", TFsKind::Pseudo, "bpf"},
      {0x62656570, "", TFsKind::Pseudo, "configfs"},
      {0x65735543, "", TFsKind::Pseudo, "fusectl"},
      {0x19800202, "", TFsKind::Pseudo, "mqueue"},
      {HUGETLBFS_MAGIC, "", TFsKind::Pseudo, "hugetlbfs"},
      {EFIVARFS_MAGIC, "", TFsKind::Pseudo, "efivarfs"},
      {BINFMTFS_MAGIC, "", TFsKind::Pseudo, "binfmt_misc"},
      {AUTOFS_SUPER_MAGIC, "", TFsKind::Pseudo, "autofs"},
      {FUSE_SUPER_MAGIC, "", TFsKind::Remote, "fuse"},
      {NFS_SUPER_MAGIC, "", TFsKind::Remote, "nfs"},
      {SMB2_SUPER_MAGIC, "", TFsKind::Remote, "smb2"},
      {CIFS_SUPER_MAGIC, "", TFsKind::Remote, "cifs"},
      {SMB_SUPER_MAGIC, "", TFsKind::Remote, "smb"},
      {V9FS_MAGIC, "", TFsKind::Remote, "9p"},
      {CEPH_SUPER_MAGIC, "", TFsKind::Remote, "ceph"},
      {AFS_SUPER_MAGIC, "", TFsKind::Remote, "afs"},
      {CODA_SUPER_MAGIC, "", TFsKind::Remote, "coda"},
      {OCFS2_SUPER_MAGIC, "", TFsKind::Remote, "ocfs2"},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOfFsType(c.FType, c.MountType), c.Kind) << c.What;
}

// The table is passed in as text, so the result does not depend on the mounts of the machine.
TEST(FileSystemKind, MountTypeOfADeviceFromTheMountTable) {
  // The type is the first field after the lone "-", and its position varies with the optional
  // fields: tenth for 0:5, which has two, but eighth for 0:25, which has none. In the last line
  // the escapes must stay undecoded while the "-" is searched for; otherwise the mount point would
  // hold " - " itself and the type would come out as "c".
  const std::string table =
      "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
      "23 1 0:5 / /dev rw,nosuid shared:2 master:1 - devtmpfs udev rw,size=8g\n"
      "24 23 0:25 / /dev/shm rw - tmpfs tmpfs rw\n"
      "25 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
      "26 1 0:250 / /run rw - tmpfs tmpfs rw\n"
      "27 1 0:52 / /mnt/x rw - fuse.sshfs host:/ rw\n"        // no line end at the end
      "28 1 0:2 / /a\\040b\\040-\\040c rw - tmpfs tmpfs rw";  // spaces come escaped
  struct Case {
    dev_t Dev;
    const char* Type;
  };
  // Both numbers must match whole. A prefix match for 0:2 would stop at 0:21 and give "proc", and
  // 1:5 shares only its minor number with 0:5.
  const Case cases[] = {
      {makedev(0, 5), "devtmpfs"},  // after an optional field
      {makedev(0, 25), "tmpfs"},   {makedev(8, 1), "ext4"},
      {makedev(0, 21), "proc"},    {makedev(0, 52), "fuse.sshfs"},
      {makedev(0, 250), "tmpfs"},  {makedev(0, 2), "tmpfs"},
      {makedev(0, 26), ""},  // 0:26 is not 0:250 nor 0:2
      {makedev(1, 5), ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MountTypeOf(table, c.Dev), c.Type) << major(c.Dev) << ":" << minor(c.Dev);
  // An empty table gives the same "" as a device that is not listed.
  EXPECT_EQ(MountTypeOf("", makedev(0, 5)), "");
}

}  // namespace
