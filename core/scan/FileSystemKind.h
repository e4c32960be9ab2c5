// What kind of file system a folder is on, as far as the walk cares: a local
// one, one where every request may wait on a server or a process (network
// file systems, FUSE), or a kernel pseudo file system whose entries are no
// files (/proc, /sys and the like: sizes there mean nothing, and reading may
// block). The walk asks only where a folder's device differs from its
// parent's, so the common path pays nothing.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace extscan {

enum class TFsKind : uint8_t { Local, Remote, Pseudo };

// The kind of a file system by its statfs f_type. MountType is the type name
// from the mount table, asked for only where NeedsMountType says the f_type
// cannot tell (devtmpfs reports the f_type of tmpfs or ramfs).
TFsKind KindOfFsType(uint64_t FType, std::string_view MountType = {});
bool NeedsMountType(uint64_t FType);

// The type name of the mount of device Dev in a mount table in the form of
// /proc/self/mountinfo; "" when no line names the device.
std::string MountTypeOf(std::string_view MountInfo, dev_t Dev);

// The kind of the file system an open folder (of device Dev) is on. A folder
// whose file system cannot be asked counts as local.
TFsKind FileSystemKind(int Fd, dev_t Dev);

}  // namespace extscan
