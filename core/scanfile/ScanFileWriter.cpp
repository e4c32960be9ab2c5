// Writing a scan in ncdu's export format: the header, then the root folder as
// an array whose first element is the folder's own object and the rest its
// entries in listing order, subfolders where they were listed. Written from
// the catalogue's scan tree through one buffer; nothing is built whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/HCoreClasses.h"
#include "scanfile/ScanFile.h"
#include "sys/FileDescriptor.h"
#include "sys/PathParts.h"

namespace extscan {

namespace {

constexpr size_t kFlushAt = 1u << 20;

class TOut {
 public:
  explicit TOut(int Fd) : fd_(Fd) { buf_.reserve(kFlushAt + 4096); }
  void Put(char c) { buf_.push_back(c); }
  void Put(std::string_view s) { buf_.append(s); }
  void Number(uint64_t v) {
    char t[24];
    const auto r = std::to_chars(t, t + sizeof t, v);
    buf_.append(t, r.ptr);
  }
  // A JSON string: valid UTF-8 as it is, bytes that are not raw as well (ncdu
  // writes names so, and reads them back byte for byte); '"', '\' and the
  // control characters escaped.
  void String(std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    buf_.push_back('"');
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
      const auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x20 && c != '"' && c != '\\' && c != 0x7F) continue;
      buf_.append(s.data() + run, i - run);
      run = i + 1;
      switch (c) {
        case '"': buf_.append("\\\""); break;
        case '\\': buf_.append("\\\\"); break;
        case '\n': buf_.append("\\n"); break;
        case '\r': buf_.append("\\r"); break;
        case '\t': buf_.append("\\t"); break;
        case '\b': buf_.append("\\b"); break;
        case '\f': buf_.append("\\f"); break;
        default: {
          const char e[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
          buf_.append(e, sizeof e);
        }
      }
    }
    buf_.append(s.data() + run, s.size() - run);
    buf_.push_back('"');
  }
  void Field(std::string_view Key, uint64_t v) {
    buf_.append(",\"");
    buf_.append(Key);
    buf_.append("\":");
    Number(v);
  }
  bool MaybeFlush() { return buf_.size() < kFlushAt || Flush(); }
  bool Flush() {
    size_t done = 0;
    while (done < buf_.size()) {
      const ssize_t n = write(fd_, buf_.data() + done, buf_.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        error_ = n < 0 ? errno : EIO;
        return false;
      }
      done += static_cast<size_t>(n);
    }
    buf_.clear();
    return true;
  }
  int Error() const { return error_; }

 private:
  int fd_;
  std::string buf_;
  int error_ = 0;
};

std::string_view FolderName(const TScanTree& Tree, const std::vector<size_t>& Open, size_t Index) {
  const THScanDir& dir = *Tree.Folders[Index].Dir;
  const THScanDir& parent = *Tree.Folders[Open.back()].Dir;
  return {dir.Prefix + parent.PrefixLen, dir.PrefixLen - parent.PrefixLen - 1};
}

void FolderObject(TOut& Out, const TScanFolder& F, std::string_view Name, bool HasFacts,
                  uint64_t ParentDev, bool Root) {
  Out.Put("{\"name\":");
  Out.String(Name);
  if (F.Size > 0) Out.Field("asize", static_cast<uint64_t>(F.Size));
  if (HasFacts && F.Own.Blocks) Out.Field("dsize", uint64_t{F.Own.Blocks} * 512);
  // Where it differs from the parent's (a folder that could not be opened
  // has none).
  if (Root || (F.Dev != 0 && F.Dev != ParentDev)) Out.Field("dev", F.Dev);
  if (F.Error != 0) Out.Put(",\"read_error\":true");
  if (F.Skip == TFolderSkip::OtherFs) Out.Put(",\"excluded\":\"otherfs\"");
  if (F.Skip == TFolderSkip::KernFs) Out.Put(",\"excluded\":\"kernfs\"");
  if (F.Mtime > 0) Out.Field("mtime", static_cast<uint64_t>(F.Mtime));
  Out.Put('}');
}

void FileObject(TOut& Out, const TScanTree& Tree, const TScanFolder& F, uint32_t I) {
  const THFileItem& item = F.Items[I];
  Out.Put("{\"name\":");
  Out.String(item.Name());
  if (item.Size() > 0) Out.Field("asize", static_cast<uint64_t>(item.Size()));
  if (F.Facts) {
    const TEntryFacts& facts = F.Facts[I];
    if (facts.Blocks) Out.Field("dsize", uint64_t{facts.Blocks} * 512);
    if (facts.Links > 1) {
      Out.Field("ino", Tree.InodeOf(&item));
      Out.Put(",\"hlnkc\":true");
      Out.Field("nlink", facts.Links);
    }
  }
  if (item.SizeUnknown())
    Out.Put(",\"read_error\":true");  // listed, its stat failed
  else if (!item.IsRegular())
    Out.Put(",\"notreg\":true");
  const int64_t mtime = item.Mtime();
  if (mtime > 0) Out.Field("mtime", static_cast<uint64_t>(mtime));
  Out.Put('}');
}

// The entries the scan left out, by the folder that lists them.
using TLeftOut = std::unordered_map<const THScanDir*, std::vector<const TExcludedEntry*>>;

TLeftOut LeftOutByFolder(const THDsInfo& Catalogue) {
  TLeftOut out;
  for (const TExcludedEntry& e : Catalogue.Exclusions().Entries) out[e.Folder].push_back(&e);
  return out;
}

// Written as ncdu writes what its patterns leave out; a folder as an array
// holding its own object only, so that it reads back as a folder.
void LeftOutEntries(TOut& Out, const TLeftOut& LeftOut, const THScanDir* Dir) {
  if (LeftOut.empty()) return;
  const auto at = LeftOut.find(Dir);
  if (at == LeftOut.end()) return;
  for (const TExcludedEntry* e : at->second) {
    Out.Put(e->IsFolder ? ",\n[{\"name\":" : ",\n{\"name\":");
    Out.String(e->Name);
    Out.Put(e->IsFolder ? ",\"excluded\":\"pattern\"}]" : ",\"excluded\":\"pattern\"}");
  }
}

std::string AbsoluteRoot(const std::string& Folder) {
  if (!Folder.empty() && Folder[0] == '/') return Folder;
  std::string cwd(4096, '\0');
  while (!getcwd(cwd.data(), cwd.size())) {
    if (errno != ERANGE) return Folder;
    cwd.resize(cwd.size() * 2);
  }
  cwd.resize(std::strlen(cwd.c_str()));
  if (Folder.empty() || Folder == ".") return cwd;
  if (cwd.back() != '/') cwd += '/';
  return cwd + Folder;
}

}  // namespace

TScanFileInfo OwnScanFileInfo(int64_t Timestamp) {
  TScanFileInfo info;
  info.ProgName = "extscan";
  info.ProgVer = EXTSCAN_VERSION_TEXT;
  info.Timestamp = Timestamp;
  return info;
}

int WriteScanFile(int Fd, const THDsInfo& Catalogue, const TScanFileInfo& Header) {
  // Files but no folders: a scan that did not keep its tree, which would be
  // written as an empty folder.
  if (Catalogue.Tree().Folders.empty() && Catalogue.Count() > 0) return EINVAL;
  TOut out(Fd);
  out.Put("[1,2,{\"progname\":");
  out.String(Header.ProgName);
  out.Put(",\"progver\":");
  out.String(Header.ProgVer);
  out.Field("timestamp", static_cast<uint64_t>(Header.Timestamp < 0 ? 0 : Header.Timestamp));
  out.Put("},\n");
  const TScanTree& tree = Catalogue.Tree();
  if (tree.Folders.empty()) {  // no scan: an empty folder
    out.Put("[{\"name\":");
    out.String(AbsoluteRoot(Catalogue.Folder));
    out.Put("}]]\n");
    return out.Flush() ? 0 : out.Error();
  }
  // Each open folder: its index, the next of its entries, its next subfolder.
  struct TFrame {
    size_t Index;
    uint32_t Item;
    size_t Child;
  };
  std::vector<TFrame> stack;
  std::vector<size_t> open;
  const TLeftOut leftOut = LeftOutByFolder(Catalogue);
  out.Put('[');
  FolderObject(out, tree.Folders[0], AbsoluteRoot(Catalogue.Folder), tree.HasFacts, 0, true);
  stack.push_back({0, 0, 1});
  open.push_back(0);
  while (!stack.empty()) {
    TFrame& fr = stack.back();
    const TScanFolder& f = tree.Folders[fr.Index];
    const bool child = fr.Child < f.End;
    const uint32_t stop = child ? tree.Folders[fr.Child].Pos : f.ItemCount;
    for (; fr.Item < stop; ++fr.Item) {
      if (!f.Items[fr.Item].IsFiled()) continue;  // vanished before its stat
      out.Put(",\n");
      FileObject(out, tree, f, fr.Item);
      if (!out.MaybeFlush()) return out.Error();
    }
    if (!child) {
      LeftOutEntries(out, leftOut, f.Dir);
      out.Put(']');
      stack.pop_back();
      open.pop_back();
      continue;
    }
    const size_t c = fr.Child;
    fr.Child = tree.Folders[c].End;
    const TScanFolder& sub = tree.Folders[c];
    out.Put(",\n[");
    FolderObject(out, sub, FolderName(tree, open, c), tree.HasFacts, f.Dev, false);
    stack.push_back({c, 0, c + 1});  // fr is not used past this point
    open.push_back(c);
  }
  out.Put("]\n");
  return out.Flush() ? 0 : out.Error();
}

int SaveScanFile(const std::string& Path, const THDsInfo& Catalogue, const TScanFileInfo& Header) {
  struct stat st;
  if (stat(Path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // A FIFO, a device (/dev/null, a terminal), a socket: written into as
    // a shell's redirection would; a rename would put a file in its place.
    TFd fd(open(Path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.IsOpen()) return errno;
    int error = WriteScanFile(fd.Get(), Catalogue, Header);
    if (error == 0 && !fd.Close()) error = errno;
    return error;
  }
  // Through a symbolic link the file it points at is replaced, not the link.
  std::string target = Path;
  if (lstat(Path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(Path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  const std::string folder = FolderOfPath(target);
  std::string temp = (folder.empty() ? std::string(".") : folder) + "/.extscan-save-XXXXXX";
  TFd fd(mkostemp(temp.data(), O_CLOEXEC));
  if (!fd.IsOpen()) return errno;
  int error = WriteScanFile(fd.Get(), Catalogue, Header);
  // The file gets the mode a new file gets (mkostemp makes it private).
  if (error == 0) {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd.Get(), 0666 & ~mask) != 0) error = errno;
  }
  if (error == 0 && fsync(fd.Get()) != 0) error = errno;
  if (error == 0 && !fd.Close()) error = errno;
  if (error == 0 && rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(temp.c_str());
  return error;
}

}  // namespace extscan
