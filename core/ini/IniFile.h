// An INI accessor with the classic private-profile semantics: every call
// opens the file, reads or writes, and closes it again; nothing is cached.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace extscan {

// "Unable to write to %s", with the file's full path. Error() keeps why the
// system refused the write (the errno value; 0 when no system call failed or
// the reason is in the text already); ReasonText() says it in words.
class EIniWriteError : public std::runtime_error {
 public:
  explicit EIniWriteError(const std::string& path, int error = 0);
  int Error() const { return error_; }
  // The system's text for Error() ("Permission denied"); empty for 0.
  std::string ReasonText() const;

 protected:
  // "Unable to write to %s: <reason>".
  EIniWriteError(const std::string& path, std::string_view reason);

 private:
  int error_ = 0;
};

// A section name, key or value holding CR or LF: such a write is refused
// before anything is touched, since the line break would split the line.
class EIniLineBreakError : public EIniWriteError {
 public:
  explicit EIniLineBreakError(const std::string& path);
};

// A key that a written line would not read back as (one holding "=", with a
// blank or tab at either end, or beginning with ";", "#" or "["), or a
// section name that a written header would not read back as (one holding
// "]", or with a blank or tab at either end): such a write is refused before
// anything is touched, since a later read or write would find another key or
// section or none, and each write would add one more line.
class EIniKeyError : public EIniWriteError {
 public:
  explicit EIniKeyError(const std::string& path);
};

// Whether a key can be written and read back as exactly itself: no line
// break, no "=", no blank or tab at either end, not beginning with ";", "#"
// or "[". TIniFile refuses every other key.
bool IniKeyReadsBack(std::string_view key);
// Whether a section name can be written and read back as exactly itself: no
// line break, no "]", no blank or tab at either end. TIniFile refuses every
// other section name.
bool IniSectionReadsBack(std::string_view section);
// Whether a value written reads back as exactly itself: no line break, no
// blank or tab at either end, at most 2047 bytes. Other values are written,
// but read back trimmed or cut.
bool IniValueReadsBack(std::string_view value);

class TIniFile {
 public:
  explicit TIniFile(std::string path);
  const std::string& FileName() const { return path_; }

  // Never fails: a missing file, section or key gives the default. Section and
  // key names match regardless of ASCII letter case; the value is the text
  // after the first "=", surrounding blanks removed, at most 2047 characters.
  // A header is "[name]", any text after the "]" ignored; the first section of
  // a name and the first key of a name count.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view def) const;
  // Decimal, or hexadecimal with "$" or "0x"; anything else gives the default.
  int64_t ReadInteger(std::string_view section, std::string_view key, int64_t def) const;
  bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  // Key names of a section, in file order (empty when absent).
  std::vector<std::string> ReadSectionKeys(std::string_view section) const;
  // Every key of a section with its value, in file order, from one read and
  // one parse of the file. A repeated key is listed once, with the value
  // ReadString gives (the first one). Values are cut as ReadString cuts them.
  // Missing file or section: empty.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      std::string_view section) const;

  // Replaces the key's value in place, or adds the key at the end of its
  // section, or adds the section at the end of the file; creates a missing
  // file. Every other line stays byte for byte. Written lines end in CR LF.
  // The file is replaced atomically (temp file and rename, keeping owner, mode
  // and extended attributes); a file in a folder the user cannot write, one
  // with several hard links, or someone else's file the user may write is
  // rewritten in place instead. A file the user may not write is refused. On
  // failure the file is left as it was and EIniWriteError is thrown
  // (EIniLineBreakError for a CR or LF in the section, key or value,
  // EIniKeyError for a key or section name that would not read back as
  // itself).
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  // Several keys of one section in one replacement of the file, the same as
  // writing them one after the other (a repeated key: the last value wins),
  // in time linear in the file and the number of keys. One refused key
  // refuses the whole batch.
  void WriteStrings(std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& values);

  // While true, writes skip the flush of the file and its folder to disk; each
  // write is still complete and atomic. Sync() then makes everything written
  // so far durable. Default false: every write is durable when it returns.
  // Turning it off does not flush what was written before; Sync() does.
  void SetDeferSync(bool defer) { deferSync_ = defer; }
  // Flushes the file and its folder when a write skipped that (after Flush(),
  // when writes are gathered); throws EIniWriteError when it fails.
  void Sync();

  // For many writes in a row (one per classified row, say): from now on the
  // first write reaches the file as any write does, so a file that cannot be
  // written fails there, and each later one edits the file's text in memory,
  // held as its lines with an index of its sections and keys, in time
  // independent of the file's size, until Flush() stores them all in one
  // replacement of the file. The bytes are those the writes one after the
  // other would give. Reads see the gathered writes. The flush to disk is
  // deferred as with SetDeferSync(true).
  void GatherWrites();
  // Whether written keys wait in memory for Flush().
  bool HasPendingWrites() const;
  // Stores the waiting writes in one replacement of the file, applied to the
  // file as it is then (a change made by someone else since the last write is
  // kept as a write in between would keep it); nothing when none wait. On
  // failure the file is left as it was, the waiting writes are dropped (the
  // next write reads the file afresh) and EIniWriteError is thrown.
  void Flush();

  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;
  // Writes still waiting are stored (Flush()), a failure unreported: call
  // Flush() or Sync() to learn of one.
  ~TIniFile();

 private:
  template <typename Edit>
  void Rewrite(Edit&& edit);
  void Write(std::string_view section, std::string_view key, std::string_view value);

  struct TGathered;
  std::string path_;
  bool deferSync_ = false;
  bool unsynced_ = false;  // a write skipped its flush since the last Sync()
  std::unique_ptr<TGathered> gathered_;  // after GatherWrites()
};

}  // namespace extscan
