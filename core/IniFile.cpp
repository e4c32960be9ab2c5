// INI accessor with private-profile semantics. Every call reads the whole file
// fresh; a write builds the complete new content in memory and swaps it in
// with a temp file + fsync + rename, so the file on disk is always either the
// old or the new version, never a mix or a truncated one.
#include "IniFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace extscan {

namespace {

constexpr size_t kMaxValueBytes = 2047;
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr int kMaxSymlinkHops = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// ---- Parsing -------------------------------------------------------------

// The file as raw lines, each one with its own line ending (if it has one), so
// that untouched lines can be written back byte for byte.
using Lines = std::vector<std::string>;

Lines SplitLines(std::string_view data) {
  Lines lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t nl = data.find('\n', start);
    size_t end = (nl == std::string_view::npos) ? data.size() : nl + 1;
    lines.emplace_back(data.substr(start, end - start));
    start = end;
  }
  return lines;
}

// The text of a line without its ending (LF or CR LF), and without the BOM
// when it is the first line of the file.
std::string_view Content(std::string_view raw, bool firstLine) {
  if (!raw.empty() && raw.back() == '\n') raw.remove_suffix(1);
  if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
  if (firstLine && raw.substr(0, kBom.size()) == kBom) raw.remove_prefix(kBom.size());
  return raw;
}

enum class Kind { kOther, kHeader, kKey };

struct Parsed {
  Kind kind = Kind::kOther;
  std::string_view name;   // section name for a header, key name for a key line
  std::string_view value;  // key lines only, blanks trimmed
};

Parsed Classify(std::string_view content) {
  std::string_view t = Trim(content);
  if (t.empty() || t.front() == ';' || t.front() == '#') return {};
  if (t.front() == '[') {
    // "[name]" with blanks allowed around the name and around the brackets.
    // A "[" line without a closing bracket is junk, not a header; it does not
    // end the current section.
    if (t.size() >= 2 && t.back() == ']') return {Kind::kHeader, Trim(t.substr(1, t.size() - 2)), {}};
    return {};
  }
  size_t eq = t.find('=');
  if (eq == std::string_view::npos) return {};
  return {Kind::kKey, Trim(t.substr(0, eq)), Trim(t.substr(eq + 1))};
}

Parsed ClassifyLine(const Lines& lines, size_t i) { return Classify(Content(lines[i], i == 0)); }

bool IsBlankLine(const Lines& lines, size_t i) { return Trim(Content(lines[i], i == 0)).empty(); }

// Lines [header, end) of the first section with this name; header is the
// header line itself. Lines before the first header belong to no section.
struct SectionRange {
  size_t header;
  size_t end;
};

std::optional<SectionRange> FindSection(const Lines& lines, std::string_view section) {
  section = Trim(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    Parsed p = ClassifyLine(lines, i);
    if (p.kind != Kind::kHeader || !EqualsNoCase(p.name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && ClassifyLine(lines, end).kind != Kind::kHeader) ++end;
    return SectionRange{i, end};
  }
  return std::nullopt;
}

// Index of the first line of the section holding this key.
std::optional<size_t> FindKey(const Lines& lines, const SectionRange& range, std::string_view key) {
  key = Trim(key);
  for (size_t i = range.header + 1; i < range.end; ++i) {
    Parsed p = ClassifyLine(lines, i);
    if (p.kind == Kind::kKey && EqualsNoCase(p.name, key)) return i;
  }
  return std::nullopt;
}

// Cuts a value to the longest prefix of at most kMaxValueBytes that does not
// end inside a UTF-8 multi-byte sequence.
std::string_view CutValue(std::string_view v) {
  if (v.size() <= kMaxValueBytes) return v;
  size_t cut = kMaxValueBytes;
  // v[cut] is the first byte left out; while it is a continuation byte the
  // sequence it belongs to started before the cut, so drop that sequence too.
  while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80) --cut;
  return v.substr(0, cut);
}

std::optional<int64_t> ParseInteger(std::string_view s) {
  s = Trim(s);
  if (s.empty()) return std::nullopt;
  size_t prefix = 0;
  if (s.front() == '$')
    prefix = 1;
  else if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
    prefix = 2;
  if (prefix > 0) {
    // Hexadecimal: up to 64 bits, taken as the bit pattern (so $FFFFFFFFFFFFFFFF
    // is -1). from_chars on an unsigned type takes no sign.
    std::string_view digits = s.substr(prefix);
    if (digits.empty()) return std::nullopt;
    uint64_t u = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), u, 16);
    if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (s.front() == '+') {
    s.remove_prefix(1);
    if (s.empty() || s.front() == '-') return std::nullopt;
  }
  int64_t v = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc{} || ptr != s.data() + s.size()) return std::nullopt;
  return v;
}

// ---- File access ---------------------------------------------------------

// Reads the whole file. Returns 0 on success, otherwise the errno value.
int ReadAll(const std::string& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      out.clear();
      return err;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return 0;
}

// Reading never fails: any problem reads as an empty (absent) file.
Lines LoadForReading(const std::string& path) {
  std::string data;
  if (ReadAll(path, data) != 0) return {};
  return SplitLines(data);
}

// A relative path is resolved against the current directory at the time of
// the call, exactly as the system call on it would be.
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

std::string DirName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// The file a write must replace: symbolic links (also chains, also a link to a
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
    if (n < 0 || static_cast<size_t>(n) >= buf.size()) return std::nullopt;
    std::string target(buf.data(), static_cast<size_t>(n));
    p = (!target.empty() && target.front() == '/') ? target : JoinPath(DirName(p), target);
  }
  return std::nullopt;  // link loop
}

mode_t CurrentUmask() {
  // Read without changing it: umask() can only be queried by setting it, which
  // would race with other threads creating files.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
  }
  return 022;
}

bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The temp file of a write; removed again unless the rename went through.
class TempFile {
 public:
  TempFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!committed_) ::unlink(path_.c_str());
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }
  void Commit() { committed_ = true; }

 private:
  std::string path_;
  int fd_;
  bool committed_ = false;
};

// Line editing for writes.

void Terminate(std::string& line) {
  if (!line.empty() && line.back() == '\n') return;
  if (!line.empty() && line.back() == '\r')
    line += '\n';
  else
    line += "\r\n";
}

void SetKey(Lines& lines, std::string_view section, std::string_view key, std::string_view value) {
  std::string keyLine;
  keyLine.reserve(key.size() + value.size() + 3);
  keyLine.append(key).append("=").append(value).append("\r\n");

  std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) {
    // A file holding nothing but a BOM needs no line break before the header.
    if (!lines.empty() && !(lines.size() == 1 && lines[0] == kBom)) Terminate(lines.back());
    std::string header;
    header.append("[").append(section).append("]\r\n");
    lines.push_back(std::move(header));
    lines.push_back(std::move(keyLine));
    return;
  }
  if (std::optional<size_t> at = FindKey(lines, *range, key)) {
    lines[*at] = std::move(keyLine);
    return;
  }
  // After the section's last non-blank line, so blank lines that separate it
  // from the next header stay in front of that header.
  size_t last = range->header;
  for (size_t i = range->header + 1; i < range->end; ++i)
    if (!IsBlankLine(lines, i)) last = i;
  Terminate(lines[last]);
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1, std::move(keyLine));
}

std::string Join(const Lines& lines) {
  size_t total = 0;
  for (const auto& l : lines) total += l.size();
  std::string out;
  out.reserve(total);
  for (const auto& l : lines) out += l;
  return out;
}

// Reads the file, applies the edits and replaces the file with the result.
// shownPath is the path reported in the error.
template <typename Edit>
void Rewrite(const std::string& shownPath, Edit&& edit) {
  std::optional<std::string> target = ResolveTarget(shownPath);
  if (!target) throw EIniWriteError(shownPath);

  struct stat st {};
  bool exists = ::stat(target->c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw EIniWriteError(shownPath);
  std::string old;
  if (exists) {
    // No write bit at all means read-only, also for root (who access() would
    // let through). Unreadable content could not be carried over, so refuse.
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) throw EIniWriteError(shownPath);
    if (ReadAll(*target, old) != 0) throw EIniWriteError(shownPath);
  }

  Lines lines = SplitLines(old);
  edit(lines);
  std::string content = Join(lines);

  // The temp file lives next to the target so the rename stays on one file
  // system and is atomic.
  std::string tmpl = DirName(*target);
  if (tmpl != "/") tmpl += '/';
  tmpl.append(".").append(BaseName(*target)).append(".XXXXXX");
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw EIniWriteError(shownPath);
  TempFile tmp(tmpl, fd);

  bool ok = WriteAll(tmp.fd(), content);
  if (ok && exists) {
    // Owner first: a change of owner clears set-id bits that fchmod then restores.
    // Not being allowed to change the owner is no reason to fail the write.
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) (void)::fchown(tmp.fd(), st.st_uid, st.st_gid);
  }
  if (ok) ok = ::fchmod(tmp.fd(), exists ? (st.st_mode & 07777) : (0666 & ~CurrentUmask())) == 0;
  if (ok) ok = ::fsync(tmp.fd()) == 0;
  ok = tmp.Close() && ok;
  if (ok) ok = ::rename(tmp.path().c_str(), target->c_str()) == 0;
  if (!ok) throw EIniWriteError(shownPath);
  tmp.Commit();

  // Make the rename itself durable; the new content is in place either way.
  int dirFd = ::open(DirName(*target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    (void)::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace

EIniWriteError::EIniWriteError(const std::string& path) : std::runtime_error("Unable to write to " + path) {}

TIniFile::TIniFile(std::string path) : path_(std::move(path)) {}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
  Lines lines = LoadForReading(path_);
  std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) return std::string(def);
  std::optional<size_t> at = FindKey(lines, *range, key);
  if (!at) return std::string(def);
  return std::string(CutValue(ClassifyLine(lines, *at).value));
}

int64_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int64_t def) const {
  // A sentinel default cannot tell "absent" from a stored value equal to it,
  // so parse the raw string instead.
  std::optional<int64_t> v = ParseInteger(ReadString(section, key, ""));
  return v ? *v : def;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  std::optional<int64_t> v = ParseInteger(ReadString(section, key, ""));
  return v ? *v != 0 : def;
}

std::vector<std::string> TIniFile::ReadSectionKeys(std::string_view section) const {
  std::vector<std::string> keys;
  Lines lines = LoadForReading(path_);
  std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) return keys;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    Parsed p = ClassifyLine(lines, i);
    if (p.kind != Kind::kKey) continue;
    // A repeated key is unreachable (the first one counts), so list it once.
    bool seen = false;
    for (const auto& k : keys) seen = seen || EqualsNoCase(k, p.name);
    if (!seen) keys.emplace_back(p.name);
  }
  return keys;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> values;
  Lines lines = LoadForReading(path_);
  std::optional<SectionRange> range = FindSection(lines, section);
  if (!range) return values;
  for (size_t i = range->header + 1; i < range->end; ++i) {
    Parsed p = ClassifyLine(lines, i);
    if (p.kind != Kind::kKey) continue;
    bool seen = false;
    for (const auto& kv : values) seen = seen || EqualsNoCase(kv.first, p.name);
    if (!seen) values.emplace_back(std::string(p.name), std::string(CutValue(p.value)));
  }
  return values;
}

void TIniFile::Sync() {}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Rewrite(Absolute(path_), [&](Lines& lines) { SetKey(lines, section, key, value); });
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void TIniFile::WriteStrings(std::string_view section,
                            const std::vector<std::pair<std::string, std::string>>& values) {
  if (values.empty()) return;
  Rewrite(Absolute(path_), [&](Lines& lines) {
    for (const auto& [key, value] : values) SetKey(lines, section, key, value);
  });
}

}  // namespace extscan
