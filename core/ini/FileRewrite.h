// Reading a settings file whole and writing it back changed, so that the file
// on disk is never left half written and never changes hands: replaced by a
// temp file and a rename where that keeps everything about the file (owner,
// mode, hard links, extended attributes and ACLs), rewritten in place where
// only that can work (a folder the user cannot write, several hard links, a
// file owned by someone else that the user may write).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace extscan::ini {

// Reads the whole file. Returns 0 on success, otherwise the errno value.
int ReadFile(const std::string& path, std::string& out);

// A relative path resolved against the current folder, as the system calls
// on it would resolve it at this moment.
std::string Absolute(const std::string& path);

// Reads the file at path (following symbolic links; a missing file reads as
// empty and is created), hands its content to edit and stores what edit
// returns. Refuses a file the user may not write, also when the folder would
// allow replacing it. With durable, the new content and its name are flushed
// to disk before returning. Throws EIniWriteError(path, errno of the failure); on failure the file
// is as it was and no temp file is left.
void RewriteFile(const std::string& path, const std::function<std::string(std::string_view)>& edit,
                 bool durable);

// Flushes the file at path and its folder to disk. Throws EIniWriteError(path).
void SyncFile(const std::string& path);

}  // namespace extscan::ini
