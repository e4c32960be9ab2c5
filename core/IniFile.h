// An INI accessor with the classic private-profile semantics: every call
// opens the file, reads or writes, and closes it again; nothing is cached.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace extscan {

// "Unable to write to %s", with the file's full path.
class EIniWriteError : public std::runtime_error {
 public:
  explicit EIniWriteError(const std::string& path);
};

class TIniFile {
 public:
  explicit TIniFile(std::string path);
  const std::string& FileName() const { return path_; }

  // Never fails: a missing file, section or key gives the default. Section and
  // key names match regardless of ASCII letter case; the value is the text
  // after the first "=", surrounding blanks removed, at most 2047 characters.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // Decimal, or hexadecimal with "$" or "0x"; anything else gives the default.
  int64_t ReadInteger(std::string_view section, std::string_view key, int64_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // Key names of a section, in file order (empty when absent).
  std::vector<std::string> ReadSectionKeys(std::string_view section) const;
  // Every key of a section with its value, in file order, from one read of
  // the file; a repeated key is listed once, with the value ReadString gives.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(std::string_view section) const;

  // Replaces the key's value in place, or adds the key at the end of its
  // section, or adds the section at the end of the file; creates a missing
  // file. Every other line stays byte for byte. Written lines end in CR LF.
  // The file is replaced atomically; on failure it is left as it was and
  // EIniWriteError is thrown.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Several keys of one section in one replacement of the file.
  void WriteStrings(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values);

  // While set, writes leave out the flush to the disk (each one is still
  // complete and atomic); Sync makes all of them durable.
  void SetDeferSync(bool defer) { deferSync_ = defer; }
  void Sync();

 private:
  std::string path_;
  bool deferSync_ = false;
};

}  // namespace extscan
