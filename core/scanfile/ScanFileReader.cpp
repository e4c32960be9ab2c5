// Reading a saved scan: RapidJSON's SAX reader (iterative, so nesting costs
// no call stack; numbers handed over as text, so that every number beyond 64
// bits is seen; bytes that are not UTF-8 kept as they are, as ncdu writes
// them) feeds a handler that builds the same folder nodes a walk builds, one
// folder at a time. The walk's merge then files the entries, so the catalogue
// is the one a scan of that tree would have made.
#include <fcntl.h>
#include <sys/stat.h>
#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "exclude/ExcludeRules.h"
#include "model/HCoreClasses.h"
#include "scan/ScanMerge.h"
#include "scan/ScanTreeBuild.h"
#include "scan/ScanWalk.h"
#include "scanfile/ScanFile.h"
#include "scanfile/ScanFileInput.h"
#include "sys/FileDescriptor.h"
#include "sys/Parallel.h"
#include "text/GroupKey.h"

namespace extscan {

namespace {

constexpr uint64_t kOffsetUnknown = EScanFileError::npos;
// Containers may nest a few levels deeper than folders: the top array, the
// folder's array and an entry's object around its values.
constexpr unsigned kMaxNesting = kMaxScanFileDepth + 4;

// The fields of an entry the reader knows.
enum class TField : uint8_t {
  Unknown,
  Name,
  Asize,
  Dsize,
  Dev,
  Ino,
  Nlink,
  Hlnkc,
  NotReg,
  ReadError,
  Excluded,
  Mtime,
  Mode,
  ProgName,
  ProgVer,
  Timestamp,
};

TField EntryField(std::string_view k) {
  switch (k.size()) {
    case 3:
      if (k == "dev") return TField::Dev;
      if (k == "ino") return TField::Ino;
      break;
    case 4:
      if (k == "name") return TField::Name;
      if (k == "mode") return TField::Mode;
      break;
    case 5:
      if (k == "asize") return TField::Asize;
      if (k == "dsize") return TField::Dsize;
      if (k == "hlnkc") return TField::Hlnkc;
      if (k == "nlink") return TField::Nlink;
      if (k == "mtime") return TField::Mtime;
      break;
    case 6:
      if (k == "notreg") return TField::NotReg;
      break;
    case 8:
      if (k == "excluded") return TField::Excluded;
      break;
    case 10:
      if (k == "read_error") return TField::ReadError;
      break;
  }
  return TField::Unknown;
}

TField MetaField(std::string_view k) {
  if (k == "progname") return TField::ProgName;
  if (k == "progver") return TField::ProgVer;
  if (k == "timestamp") return TField::Timestamp;
  return TField::Unknown;
}

const char* FieldName(TField f) {
  switch (f) {
    case TField::Name: return "name";
    case TField::Asize: return "asize";
    case TField::Dsize: return "dsize";
    case TField::Dev: return "dev";
    case TField::Ino: return "ino";
    case TField::Nlink: return "nlink";
    case TField::Hlnkc: return "hlnkc";
    case TField::NotReg: return "notreg";
    case TField::ReadError: return "read_error";
    case TField::Excluded: return "excluded";
    case TField::Mtime: return "mtime";
    case TField::Mode: return "mode";
    case TField::ProgName: return "progname";
    case TField::ProgVer: return "progver";
    case TField::Timestamp: return "timestamp";
    case TField::Unknown: break;
  }
  return "?";
}

// One entry object as read.
struct TEntry {
  std::string Name;
  bool HasName = false;
  uint64_t Asize = 0, Dsize = 0, Dev = 0, Ino = 0, Nlink = 0, Mode = 0;
  int64_t Mtime = 0;
  bool HasDev = false, HasMode = false;
  bool Hlnkc = false, NotReg = false, ReadError = false;
  TFolderSkip Skip = TFolderSkip::None;
  bool Excluded = false;  // by a pattern or the like: not in the scan at all
  uint64_t Start = 0;     // offset of the object
  void Reset(uint64_t At) {
    Name.clear();
    HasName = HasDev = HasMode = Hlnkc = NotReg = ReadError = Excluded = false;
    Asize = Dsize = Dev = Ino = Nlink = Mode = 0;
    Mtime = 0;
    Skip = TFolderSkip::None;
    Start = At;
  }
};

// A file of a folder whose listing is still being read.
struct TPendingFile {
  uint32_t NameAt;
  uint32_t NameLen;
  int64_t Size;
  int64_t Mtime;
  int32_t Attr;
  uint32_t Key;
  TEntryFacts Facts;
  uint64_t Ino;
};

// A folder open in the file: the node it becomes and its files so far. The
// levels are kept for reuse, so their buffers keep their room.
struct TLevel {
  TScanNode* Node = nullptr;  // null: left out (excluded, or inside such a folder)
  std::string Names;
  std::vector<TPendingFile> Files;
  uint64_t Dev = 0;
  // The anchored exclusion patterns' state for the folder's entries; empty
  // when none of them can match here.
  std::vector<uint64_t> ExcludeState;
  const uint64_t* State() const { return ExcludeState.empty() ? nullptr : ExcludeState.data(); }
};

class TError {
 public:
  uint64_t Offset = kOffsetUnknown;
  std::string What;
  bool Set() const { return !What.empty(); }
};

class THandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, THandler> {
 public:
  THandler(TScanFileInput& In, THDsInfo& Catalogue, TScanWorker& Worker, const TGroupOrder* SortKeys,
           bool Facts, const TExcludeRules* Exclude, TScanFileInfo& Info)
      : in_(In),
        ds_(Catalogue),
        wk_(Worker),
        sortKeys_(SortKeys),
        facts_(Facts),
        exclude_(Exclude && !Exclude->Empty() ? Exclude : nullptr),
        info_(Info) {
    if (!exclude_) return;
    TScanExclusions& out = ds_.MutableExclusions();
    for (size_t i = 0; i < exclude_->Count(); ++i) out.Patterns.push_back(exclude_->Pattern(i));
    out.Hits.assign(out.Patterns.size(), 0);
    scratch_.assign(exclude_->ScratchWords() + 1, 0);
    childState_.assign(exclude_->StateWords() + 1, 0);
  }

  TError Error;
  TScanNode* Root() const { return root_; }
  bool Done() const { return state_ == TState::Done; }

  // Scalars.
  bool Null() { return Scalar(TKind::Other, {}); }
  bool Bool(bool b) { return Scalar(b ? TKind::True : TKind::False, {}); }
  bool RawNumber(const char* s, rapidjson::SizeType n, bool) {
    return Scalar(TKind::Number, std::string_view(s, n));
  }
  bool String(const char* s, rapidjson::SizeType n, bool) {
    return Scalar(TKind::String, std::string_view(s, n));
  }
  bool Key(const char* s, rapidjson::SizeType n, bool) {
    if (skip_) return true;
    const std::string_view k(s, n);
    field_ = state_ == TState::MetaObject ? MetaField(k) : EntryField(k);
    return true;
  }
  bool StartObject() { return Open(false); }
  bool StartArray() { return Open(true); }
  bool EndObject(rapidjson::SizeType) { return Close(false); }
  bool EndArray(rapidjson::SizeType) { return Close(true); }

 private:
  enum class TState : uint8_t {
    Start,       // before the top array
    Major,       // its first element
    Minor,
    Meta,        // the header object comes
    MetaObject,  // inside it
    Root,        // the root folder comes
    FolderHead,  // a folder's own object comes
    Entries,     // a folder's entries, or its end
    EntryObject, // inside an entry's object (a folder's own or a file's)
    AfterRoot,   // elements after the root: skipped
    Done,
  };
  enum class TKind : uint8_t { Number, String, True, False, Other };

  bool Fail(const std::string& What, uint64_t At = kOffsetUnknown) {
    Error.Offset = At == kOffsetUnknown ? in_.Tell() : At;
    Error.What = What;
    return false;
  }
  bool Nest() {
    if (++nesting_ > kMaxNesting) return Fail("folders nested deeper than 4,096 levels");
    return true;
  }

  // Skipping a value nobody asked for: its containers are only counted.
  bool Open(bool Array) {
    if (!Nest()) return false;
    if (skip_) {
      ++skip_;
      return true;
    }
    switch (state_) {
      case TState::Start:
        if (!Array) return Fail("wrong type: the file must begin with an array");
        state_ = TState::Major;
        return true;
      case TState::Major:
      case TState::Minor:
        return Fail("wrong type: the version must be a number");
      case TState::Meta:
        if (Array) return Fail("wrong type: the header must be an object");
        state_ = TState::MetaObject;
        field_ = TField::Unknown;
        return true;
      case TState::Root:
        if (!Array) return Fail("wrong type: the root must be a folder (an array)");
        return OpenFolder();
      case TState::Entries:
        if (Array) return OpenFolder();
        state_ = TState::EntryObject;
        headOfFolder_ = false;
        entry_.Reset(in_.Tell());
        field_ = TField::Unknown;
        return true;
      case TState::FolderHead:
        if (Array) return Fail("wrong type: a folder must begin with its own object");
        state_ = TState::EntryObject;
        headOfFolder_ = true;
        entry_.Reset(in_.Tell());
        field_ = TField::Unknown;
        return true;
      case TState::MetaObject:
      case TState::EntryObject:
        if (field_ != TField::Unknown)
          return Fail(std::string("wrong type: \"") + FieldName(field_) + "\" holds a container");
        skip_ = 1;
        return true;
      case TState::AfterRoot:
        skip_ = 1;
        return true;
      case TState::Done:
        break;
    }
    return Fail("more after the end");
  }

  bool Close(bool Array) {
    --nesting_;
    if (skip_) {
      --skip_;
      return true;
    }
    switch (state_) {
      case TState::MetaObject:
        state_ = TState::Root;
        return true;
      case TState::EntryObject:
        return headOfFolder_ ? FolderHeadDone() : FileDone();
      case TState::Entries:
        return CloseFolder();
      case TState::AfterRoot:
        state_ = TState::Done;
        return true;
      case TState::Major:
      case TState::Minor:
        return Fail("wrong type: the version must be a number");
      case TState::Meta:
      case TState::Root:
        return Fail("the file holds no folder");
      case TState::FolderHead:
        return Fail("wrong type: a folder must begin with its own object");
      default:
        break;
    }
    (void)Array;
    return Fail("unexpected end of a container");
  }

  bool Scalar(TKind Kind, std::string_view Text) {
    if (skip_) return true;
    switch (state_) {
      case TState::Start:
        return Fail("wrong type: the file must begin with an array");
      case TState::Major:
      case TState::Minor: {
        uint64_t v;
        if (Kind != TKind::Number || !Whole(Text, v))
          return Fail("wrong type: the version must be a whole number");
        if (state_ == TState::Major) {
          if (v != 1) return Fail("major version " + std::string(Text) + " is not read (only 1)");
          info_.Major = 1;
          state_ = TState::Minor;
        } else {
          info_.Minor = static_cast<unsigned>(v > 0xFFFFFFFFu ? 0xFFFFFFFFu : v);
          state_ = TState::Meta;
        }
        return true;
      }
      case TState::Meta:
        return Fail("wrong type: the header must be an object");
      case TState::Root:
        return Fail("wrong type: the root must be a folder (an array)");
      case TState::FolderHead:
        return Fail("wrong type: a folder must begin with its own object");
      case TState::Entries:
        return Fail("wrong type: a folder's entry must be an object or an array");
      case TState::MetaObject:
        return MetaValue(Kind, Text);
      case TState::EntryObject:
        return EntryValue(Kind, Text);
      case TState::AfterRoot:
        return true;
      case TState::Done:
        break;
    }
    return Fail("more after the end");
  }

  // A whole number of at most 64 bits; false for anything else (Fail is set
  // for numbers beyond 64 bits, negative ones set Negative).
  enum class TNumber { Ok, Negative, Fraction, TooBig };
  static TNumber ParseNumber(std::string_view t, uint64_t& v, int64_t& neg) {
    v = 0;
    neg = 0;
    bool minus = !t.empty() && t[0] == '-';
    size_t i = minus ? 1 : 0;
    for (; i < t.size(); ++i) {
      const char c = t[i];
      if (c < '0' || c > '9') return TNumber::Fraction;
      const uint64_t d = static_cast<uint64_t>(c - '0');
      if (v > (UINT64_MAX - d) / 10) {
        // Keep reading: a fraction beyond 64 bits is a fraction.
        for (; i < t.size(); ++i)
          if (t[i] < '0' || t[i] > '9') return TNumber::Fraction;
        return TNumber::TooBig;
      }
      v = v * 10 + d;
    }
    if (!minus) return TNumber::Ok;
    if (v > static_cast<uint64_t>(INT64_MAX)) return TNumber::TooBig;
    neg = -static_cast<int64_t>(v);
    return v == 0 ? TNumber::Ok : TNumber::Negative;
  }
  static bool Whole(std::string_view t, uint64_t& v) {
    int64_t neg;
    return ParseNumber(t, v, neg) == TNumber::Ok;
  }
  // A number field: false (with the error) unless a whole number of 64 bits;
  // Signed fields take negative values as well.
  bool NumberField(TKind Kind, std::string_view Text, uint64_t& V, int64_t* Signed = nullptr) {
    const std::string name = FieldName(field_);
    if (Kind != TKind::Number) return Fail("wrong type: \"" + name + "\" must be a number");
    int64_t neg;
    switch (ParseNumber(Text, V, neg)) {
      case TNumber::Ok:
        if (Signed) *Signed = V > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(V);
        return true;
      case TNumber::Negative:
        if (Signed) {
          *Signed = neg;
          return true;
        }
        return Fail("\"" + name + "\" is negative");
      case TNumber::TooBig:
        return Fail("\"" + name + "\" is a number beyond 64 bits");
      case TNumber::Fraction:
        break;
    }
    return Fail("wrong type: \"" + name + "\" must be a whole number");
  }
  bool BoolField(TKind Kind, bool& V) {
    if (Kind != TKind::True && Kind != TKind::False)
      return Fail(std::string("wrong type: \"") + FieldName(field_) + "\" must be true or false");
    V = Kind == TKind::True;
    return true;
  }

  bool MetaValue(TKind Kind, std::string_view Text) {
    const TField f = field_;
    switch (f) {
      case TField::ProgName:
      case TField::ProgVer:
        if (Kind != TKind::String)
          return Fail(std::string("wrong type: \"") + FieldName(f) + "\" must be a string");
        (f == TField::ProgName ? info_.ProgName : info_.ProgVer) = std::string(Text);
        break;
      case TField::Timestamp: {
        uint64_t v;
        int64_t s;
        if (!NumberField(Kind, Text, v, &s)) return false;
        info_.Timestamp = s;
        break;
      }
      default:
        break;
    }
    field_ = TField::Unknown;
    return true;
  }

  bool EntryValue(TKind Kind, std::string_view Text) {
    TEntry& e = entry_;
    uint64_t v = 0;
    switch (field_) {
      case TField::Name:
        if (Kind != TKind::String) return Fail("wrong type: \"name\" must be a string");
        e.Name.assign(Text.data(), Text.size());
        e.HasName = true;
        break;
      case TField::Asize:
        if (!NumberField(Kind, Text, v)) return false;
        if (v > static_cast<uint64_t>(INT64_MAX)) return Fail("\"asize\" is beyond 63 bits");
        e.Asize = v;
        break;
      case TField::Dsize:
        if (!NumberField(Kind, Text, e.Dsize)) return false;
        break;
      case TField::Dev:
        if (!NumberField(Kind, Text, e.Dev)) return false;
        e.HasDev = true;
        break;
      case TField::Ino:
        if (!NumberField(Kind, Text, e.Ino)) return false;
        break;
      case TField::Nlink:
        if (!NumberField(Kind, Text, e.Nlink)) return false;
        break;
      case TField::Mode:
        if (!NumberField(Kind, Text, e.Mode)) return false;
        e.HasMode = true;
        break;
      case TField::Mtime:
        if (!NumberField(Kind, Text, v, &e.Mtime)) return false;
        break;
      case TField::Hlnkc:
        if (!BoolField(Kind, e.Hlnkc)) return false;
        break;
      case TField::NotReg:
        if (!BoolField(Kind, e.NotReg)) return false;
        break;
      case TField::ReadError:
        if (!BoolField(Kind, e.ReadError)) return false;
        break;
      case TField::Excluded:
        // "otherfs" (ncdu 1.x writes "othfs"), "kernfs": a folder listed but
        // not entered; "pattern", "frmlink" and others: left out altogether.
        if (Kind == TKind::String) {
          if (Text == "otherfs" || Text == "othfs")
            e.Skip = TFolderSkip::OtherFs;
          else if (Text == "kernfs")
            e.Skip = TFolderSkip::KernFs;
          else
            e.Excluded = true;
        } else if (Kind == TKind::True) {
          e.Excluded = true;
        }
        break;
      default:
        break;
    }
    field_ = TField::Unknown;
    return true;
  }

  // The name of an entry below the root: one component.
  bool CheckName(const TEntry& E) {
    if (!E.HasName) return Fail("an entry without a name", E.Start);
    const std::string& n = E.Name;
    if (n.empty()) return Fail("an empty name", E.Start);
    if (n.find('\0') != std::string::npos) return Fail("a name holding NUL", E.Start);
    if (n.find('/') != std::string::npos) return Fail("a name holding \"/\"", E.Start);
    if (n == "." || n == "..") return Fail("the name \"" + n + "\"", E.Start);
    return true;
  }

  bool OpenFolder() {
    if (depth_ >= kMaxScanFileDepth) return Fail("folders nested deeper than 4,096 levels");
    if (levels_.size() <= depth_) levels_.emplace_back();
    TLevel& l = levels_[depth_++];
    l.Node = nullptr;
    l.Names.clear();
    l.Files.clear();
    state_ = TState::FolderHead;
    return true;
  }

  TScanNode* NewNode() {
    return new (wk_.Scratch.Allocate(sizeof(TScanNode), alignof(TScanNode))) TScanNode();
  }

  bool FolderHeadDone() {
    TEntry& e = entry_;
    TLevel& l = levels_[depth_ - 1];
    state_ = TState::Entries;
    if (depth_ == 1) {
      if (!e.HasName) return Fail("the root has no name", e.Start);
      if (e.Name.empty() || e.Name[0] != '/')
        return Fail("the root's name is not an absolute path", e.Start);
      if (e.Name.find('\0') != std::string::npos) return Fail("a name holding NUL", e.Start);
      info_.Root = e.Name;
      ds_.Folder = e.Name;
      root_ = NewNode();
      root_->Dir = wk_.Store.AddFolder(e.Name);
      l.Node = root_;
      l.ExcludeState.clear();
      if (exclude_ && exclude_->StateWords() > 0) {
        l.ExcludeState.assign(exclude_->StateWords(), 0);
        exclude_->RootState(l.ExcludeState.data());
      }
    } else {
      if (!CheckName(e)) return false;
      TLevel& parent = levels_[depth_ - 2];
      if (!parent.Node) return true;  // inside a folder left out
      // Left out, with all it holds: when it was scanned, or by a pattern now.
      if (e.Excluded) return NoteExcluded(parent, e, true, TExcludedEntry::kPatternNotNamed);
      l.ExcludeState.clear();
      if (exclude_) {
        const int32_t pattern = exclude_->Match(e.Name, ExtensionKey(e.Name, wk_.Text), true,
                                                parent.State(), scratch_.data());
        if (pattern >= 0) return NoteExcluded(parent, e, true, pattern);
        if (parent.State() && exclude_->ChildState(parent.State(), e.Name, childState_.data(),
                                                   scratch_.data()))
          l.ExcludeState.assign(childState_.begin(),
                                childState_.begin() + static_cast<std::ptrdiff_t>(exclude_->StateWords()));
      }
      TScanNode* n = NewNode();
      n->Parent = parent.Node;
      n->Pos = static_cast<uint32_t>(parent.Files.size());
      n->Dir = wk_.Store.AddSubFolder(*parent.Node->Dir, e.Name);
      if (parent.Node->LastChild)
        parent.Node->LastChild->Next = n;
      else
        parent.Node->FirstChild = n;
      parent.Node->LastChild = n;
      l.Node = n;
    }
    TScanNode* n = l.Node;
    n->Dev = e.HasDev ? e.Dev : depth_ > 1 ? levels_[depth_ - 2].Dev : 0;
    l.Dev = n->Dev;
    n->Ino = e.Ino;
    n->Size = static_cast<int64_t>(e.Asize);
    n->Mtime = e.Mtime;
    n->Own = TEntryFacts::Of((e.Dsize + 511) / 512, e.Nlink);
    n->Error = e.ReadError ? TUnreadableFolder::kReadErrorNoted : 0;
    n->Skip = e.Skip;
    // A folder not entered holds nothing, whatever the file says.
    if (e.Skip != TFolderSkip::None) l.Node = nullptr;
    return true;
  }

  bool FileDone() {
    TEntry& e = entry_;
    state_ = TState::Entries;
    if (!CheckName(e)) return false;
    TLevel& l = levels_[depth_ - 1];
    if (!l.Node || e.Skip != TFolderSkip::None) return true;
    if (e.Excluded) return NoteExcluded(l, e, false, TExcludedEntry::kPatternNotNamed);
    const std::string_view key = ExtensionKey(e.Name, wk_.Text);
    if (exclude_) {
      const int32_t pattern = exclude_->Match(e.Name, key, false, l.State(), scratch_.data());
      if (pattern >= 0) return NoteExcluded(l, e, false, pattern);
    }
    if (l.Names.size() + e.Name.size() + 1 > 0xFFFFFFFFu)
      return Fail("a folder's names take more than 4 GiB", e.Start);
    TPendingFile f;
    f.NameAt = static_cast<uint32_t>(l.Names.size());
    f.NameLen = static_cast<uint32_t>(e.Name.size());
    l.Names.append(e.Name);
    f.Size = static_cast<int64_t>(e.Asize);
    f.Mtime = e.Mtime;
    // Without a mode (ncdu -e and gdu write one) a file is regular unless
    // "notreg" says otherwise.
    mode_t mode = e.HasMode ? static_cast<mode_t>(e.Mode) : 0644;
    if ((mode & S_IFMT) == 0 && !e.NotReg) mode |= S_IFREG;
    f.Attr = EntryAttr(e.Name, mode);
    if (e.ReadError) {  // listed, but its stat failed: its size is not known
      f.Attr |= faSizeUnknown;
      f.Size = 0;
      int none = 0;
      l.Node->StatError.compare_exchange_strong(none, TUnreadableFolder::kReadErrorNoted);
    }
    f.Key = wk_.Keys.Intern(key);
    if (sortKeys_ && f.Key == wk_.SortKeys.Count()) wk_.SortKeys.Add(*sortKeys_, wk_.Text);
    const uint64_t links = e.Nlink ? e.Nlink : e.Hlnkc ? 2 : 1;
    f.Facts = TEntryFacts::Of((e.Dsize + 511) / 512, links);
    f.Ino = e.Ino;
    l.Files.push_back(f);
    ++files_;
    return true;
  }

  // An entry left out, by a pattern when the scan was made
  // (kPatternNotNamed) or by one of the read's: noted with the catalogue's
  // exclusions, as a scan notes those it leaves out.
  bool NoteExcluded(const TLevel& In, const TEntry& E, bool Folder, int32_t Pattern) {
    TScanExclusions& out = ds_.MutableExclusions();
    const char* name = wk_.Store.CopyText(E.Name);
    out.Entries.push_back(
        TExcludedEntry{In.Node->Dir, std::string_view(name, E.Name.size()), Pattern, Folder});
    ++(Folder ? out.Folders : out.Files);
    if (Pattern >= 0) ++out.Hits[static_cast<size_t>(Pattern)];
    return true;
  }

  bool CloseFolder() {
    TLevel& l = levels_[--depth_];
    state_ = depth_ == 0 ? TState::AfterRoot : TState::Entries;
    TScanNode* n = l.Node;
    if (!n) return true;
    const size_t count = l.Files.size();
    if (count > 0xFFFFFFFFu) return Fail("a folder holds more than 4,294,967,295 entries");
    n->ItemCount = static_cast<uint32_t>(count);
    if (count == 0) return true;
    n->Items = wk_.Store.NewItems(count);
    n->WideKeySlots = wk_.Keys.Count() > 0x10000;
    const size_t slot = n->WideKeySlots ? sizeof(uint32_t) : sizeof(uint16_t);
    n->KeySlots = wk_.Scratch.Allocate(slot * count, slot);
    if (facts_)
      n->Facts = static_cast<TEntryFacts*>(
          wk_.Store.Allocate(sizeof(TEntryFacts) * count, alignof(TEntryFacts)));
    THNameChunk chunk;
    size_t left = l.Names.size() + count;
    for (size_t i = 0; i < count; ++i) {
      const TPendingFile& f = l.Files[i];
      const std::string_view name(l.Names.data() + f.NameAt, f.NameLen);
      uint16_t offset;
      const char* stored = wk_.Store.AddName(chunk, n->Dir, name, left, offset);
      left -= name.size() + 1;
      n->Items[i] = THFileItem(stored, offset, name.size(), f.Size, f.Mtime, f.Attr);
      n->SetKeySlot(static_cast<uint32_t>(i), f.Key);
      if (facts_) {
        n->Facts[i] = f.Facts;
        if (f.Facts.Links > 1) wk_.Linked.emplace_back(&n->Items[i], f.Ino);
      }
    }
    return true;
  }

  TScanFileInput& in_;
  THDsInfo& ds_;
  TScanWorker& wk_;
  const TGroupOrder* sortKeys_;
  bool facts_;
  const TExcludeRules* exclude_;
  std::vector<uint64_t> scratch_, childState_;
  TScanFileInfo& info_;
  TState state_ = TState::Start;
  TField field_ = TField::Unknown;
  bool headOfFolder_ = false;
  unsigned skip_ = 0;
  unsigned nesting_ = 0;
  unsigned depth_ = 0;  // folders open
  std::vector<TLevel> levels_;
  TEntry entry_;
  TScanNode* root_ = nullptr;
  uint64_t files_ = 0;
};

[[noreturn]] void Throw(uint64_t Offset, const std::string& What, int Error = 0) {
  throw EScanFileError(Offset, What, Error);
}

TScanFileInfo Read(TScanFileInput& In, THDsInfo& Catalogue, const TReadScanOptions& Options) {
  Catalogue.Clear();
  TScanFileInfo info;
  const bool oneSort = Catalogue.FilesByOneSort();
  std::vector<TScanWorker> workers(1);
  const TGroupOrder* order = oneSort ? &DefaultGroupOrder(Catalogue.CaseSensitive) : nullptr;
  THandler handler(In, Catalogue, workers[0], order, Options.KeepEntryFacts, Options.Exclude, info);
  rapidjson::Reader reader;
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
  const rapidjson::ParseResult result = reader.Parse<kFlags>(In, handler);
  switch (In.Failure()) {
    case TScanFileInput::TFailure::None:
      break;
    case TScanFileInput::TFailure::Cancelled:
      Throw(In.Tell(), "cancelled");
    case TScanFileInput::TFailure::ReadError:
      Throw(In.Tell(), std::string("cannot read: ") + std::strerror(In.Errno()), In.Errno());
    case TScanFileInput::TFailure::Damaged:
      Throw(In.Tell(), "damaged gzip data: " + In.Detail());
    case TScanFileInput::TFailure::Truncated:
      Throw(In.Tell(), "the gzip data ends too early (truncated)");
  }
  if (handler.Error.Set()) Throw(handler.Error.Offset, handler.Error.What);
  if (result.IsError()) {
    if (result.Code() == rapidjson::kParseErrorDocumentEmpty)
      Throw(result.Offset(), In.Tell() == 0 ? "the file is empty" : "the file holds no JSON");
    // An error at the very end of the input: the file was cut short.
    if (In.AtEnd() && result.Offset() >= In.Tell() &&
        result.Code() != rapidjson::kParseErrorDocumentRootNotSingular)
      Throw(result.Offset(), "the file ends too early (truncated)");
    std::string what = rapidjson::GetParseError_En(result.Code());
    if (!what.empty()) what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    if (!what.empty() && what.back() == '.') what.pop_back();
    Throw(result.Offset(), "not valid JSON: " + what);
  }
  if (!handler.Done() || !handler.Root()) Throw(In.Tell(), "the file ends too early (truncated)");

  const int threads = Options.Threads > 0 ? Options.Threads : AvailableCpus();
  Catalogue.Store().Absorb(std::move(workers[0].Store));
  MergeWalk(Catalogue, handler.Root(), workers, std::min(threads, 64), oneSort);
  KeepScanTree(Catalogue, handler.Root(), workers, Options.KeepEntryFacts);
  NoteUnreadable(Catalogue, handler.Root());
  return info;
}

}  // namespace

TScanFileInfo ReadScanFile(const std::string& Path, THDsInfo& Catalogue,
                           const TReadScanOptions& Options) {
  TFd own;
  int fd = 0;
  if (Path != "-") {
    own = TFd(open(Path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!own.IsOpen()) Throw(kOffsetUnknown, std::strerror(errno), errno);
    fd = own.Get();
  }
  TScanFileInput in(fd, Options.Cancel, Options.BytesRead);
  return Read(in, Catalogue, Options);
}

TScanFileInfo ReadScanBytes(const char* Data, size_t Size, THDsInfo& Catalogue,
                            const TReadScanOptions& Options) {
  TScanFileInput in(Data, Size);
  return Read(in, Catalogue, Options);
}

}  // namespace extscan
