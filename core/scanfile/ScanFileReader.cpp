// Reading a saved scan: RapidJSON's SAX reader (iterative, so nesting costs
// no call stack; numbers handed over as text, so that every number beyond 64
// bits is seen; bytes that are not UTF-8 kept as they are, as ncdu writes
// them) feeds a handler that knows the format's grammar and hands each
// folder and entry to TScanBuilder, which builds the same folder nodes a walk
// builds. The walk's merge then files the entries, so the catalogue is the
// one a scan of that tree would have made.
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

#include "model/HCoreClasses.h"
#include "scan/ScanMerge.h"
#include "scan/ScanTreeBuild.h"
#include "scan/ScanWalk.h"
#include "scanfile/ScanFile.h"
#include "scanfile/ScanFileBuild.h"
#include "scanfile/ScanFileFields.h"
#include "scanfile/ScanFileInput.h"
#include "sys/FileDescriptor.h"
#include "sys/Parallel.h"
#include "text/GroupKey.h"

namespace extscan {

namespace {

// Fail replaces this with the input's current offset; only the failed open in ReadScanFile throws
// it as it is, since no byte was read then.
constexpr uint64_t kOffsetUnknown = EScanFileError::npos;
// Containers may nest a few levels deeper than folders: the top array, the
// folder's array and an entry's object around its values.
constexpr unsigned kMaxNesting = kMaxScanFileDepth + 4;

class TError {
 public:
  uint64_t Offset = kOffsetUnknown;
  std::string What;
  bool Set() const { return !What.empty(); }
};

// A state machine over the parser's events: Open, Close and Scalar each switch on state_, which
// says what the grammar allows next. For [1,2,{...},[{...},{...}]] the states run Start, Major,
// Minor, Meta, MetaObject, Root, FolderHead, EntryObject, Entries, EntryObject, Entries,
// AfterRoot, Done. A callback that returns false stops the parser, and Error then holds the
// reason.
class THandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, THandler> {
 public:
  THandler(TScanFileInput& In, TScanBuilder& Builder, TScanFileInfo& Info)
      : in_(In), build_(Builder), info_(Info) {}

  TError Error;
  TScanNode* Root() const { return build_.Root(); }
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
  // A key only picks the field. Its value comes with the next event, in Scalar or in Open, which
  // look at field_ to know where it belongs.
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
  // Counts each open container, those of skipped values too, so deep nesting is refused even
  // inside a value nobody reads. Close takes one off again.
  bool Nest() {
    if (++nesting_ > kMaxNesting) return Fail("folders nested deeper than 4,096 levels");
    return true;
  }

  // Skipping a value nobody asked for: its containers are only counted.
  bool Open(bool Array) {
    if (!Nest()) return false;
    // skip_ is the number of containers open within the ignored value: for "x":[[1]] it goes 1, 2,
    // 1, 0. state_ stays as it was meanwhile, so the next event is read as if the value had not
    // been there.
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
        // One entry_ serves for each object in turn, so nothing of the previous one may stay in
        // it. The offset is kept because the builder judges an entry only when its object closes,
        // and an error should point at its start.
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
        // An unknown key may hold anything and is skipped, but each known field is a scalar, so a
        // container there is an error.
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

  // The parser has already matched the brackets, so state_ alone tells what is closing.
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
      case TState::Entries: {
        const std::string wrong = build_.CloseFolder();
        if (!wrong.empty()) return Fail(wrong);
        // Depth 0 means the root itself has just closed and only the top array is still open.
        // Otherwise the parent folder goes on with its entries.
        state_ = build_.Depth() == 0 ? TState::AfterRoot : TState::Entries;
        return true;
      }
      case TState::AfterRoot:
        state_ = TState::Done;
        return true;
      case TState::Major:
      case TState::Minor:
        return Fail("wrong type: the version must be a number");
      // [1,2] ends in Meta and [1,2,{}] in Root: valid JSON, but with no folder in it.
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

  // Text points into the parser's buffer and is good for this call only, so whatever is kept, such
  // as a name, must be copied.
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
          // Held at the largest 32-bit value; a plain cast would turn 4294967296 into 0.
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

  // Negative numbers are refused here along with fractions and those beyond 64 bits, so neg is
  // dropped.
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
        // Timestamp and mtime come this way. 9223372036854775808 and above become INT64_MAX, where
        // a cast could give a negative time.
        if (Signed) *Signed = V > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(V);
        return true;
      case TNumber::Negative:
        // A caller that passes Signed accepts negative values: "mtime":-5 is stored as -5, while
        // "dsize":-5 fails below.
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
  // Strict about the kind: 0, 1 and null are errors, not other ways to write false and true.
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
      // Unknown header keys are dropped, whatever kind of scalar they hold.
      default:
        break;
    }
    field_ = TField::Unknown;
    return true;
  }

  // Values go into entry_ as they come and are judged together when the object closes, so keys may
  // stand in any order. Of a repeated key the last value counts, except that Excluded, once set,
  // is not cleared by a later "excluded".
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
        // 9223372036854775807 passes and one more fails, although it would fit v. "dsize" has no
        // such limit and takes all 64 bits.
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
          // A bare true leaves the entry out; false, null or a number changes nothing and is no
          // error.
          e.Excluded = true;
        }
        break;
      default:
        break;
    }
    field_ = TField::Unknown;
    return true;
  }

  // The builder opens the folder before its name is known. The next event must be the folder's own
  // object, which FolderHeadDone then hands over.
  bool OpenFolder() {
    const std::string wrong = build_.OpenFolder();
    if (!wrong.empty()) return Fail(wrong);
    state_ = TState::FolderHead;
    return true;
  }
  bool FolderHeadDone() {
    state_ = TState::Entries;
    const std::string wrong = build_.FolderHead(entry_);
    if (!wrong.empty()) return Fail(wrong, entry_.Start);
    // A folder counts in Depth() from OpenFolder on, so depth 1 here means that this head is the
    // root's.
    if (build_.Depth() == 1) info_.Root = entry_.Name;
    return true;
  }
  bool FileDone() {
    state_ = TState::Entries;
    const std::string wrong = build_.File(entry_);
    return wrong.empty() || Fail(wrong, entry_.Start);
  }

  TScanFileInput& in_;
  TScanBuilder& build_;
  TScanFileInfo& info_;
  TState state_ = TState::Start;
  TField field_ = TField::Unknown;
  // A folder's own object and a file's share the state EntryObject; this is set when the object
  // opens and tells Close which of the two to finish.
  bool headOfFolder_ = false;
  unsigned skip_ = 0;
  unsigned nesting_ = 0;
  TEntry entry_;
};

// As it does not return, the failure cases in Read need no break after it.
[[noreturn]] void Throw(uint64_t Offset, const std::string& What, int Error = 0) {
  throw EScanFileError(Offset, What, Error);
}

TScanFileInfo Read(TScanFileInput& In, THDsInfo& Catalogue, const TReadScanOptions& Options) {
  // Emptied before anything is read, so a read that throws does not leave the previous scan in the
  // catalogue.
  Catalogue.Clear();
  TScanFileInfo info;
  const bool oneSort = Catalogue.FilesByOneSort();
  // The parse stands in for a walk with a single worker, because the merge takes its workers as a
  // vector.
  std::vector<TScanWorker> workers(1);
  const TGroupOrder* order = oneSort ? &DefaultGroupOrder(Catalogue.CaseSensitive) : nullptr;
  TScanBuilder builder(Catalogue, workers[0], order, Options.KeepEntryFacts, Options.Exclude);
  THandler handler(In, builder, info);
  rapidjson::Reader reader;
  // The parser is not told to stop after the top array, so text that follows it is reported as an
  // error instead of being ignored.
  constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
  const rapidjson::ParseResult result = reader.Parse<kFlags>(In, handler);
  // Asked before the parser's result: a failed input looks like an early end, and the parser would
  // blame the JSON for what was a read error, damage or a cancel.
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
  // When a callback returns false the parser reports only that it was stopped, so the handler's
  // own message must come first.
  if (handler.Error.Set()) Throw(handler.Error.Offset, handler.Error.What);
  if (result.IsError()) {
    // Tell() is 0 for an input without a single byte; one that holds only white space has been
    // read past and gets the second message.
    if (result.Code() == rapidjson::kParseErrorDocumentEmpty)
      Throw(result.Offset(), In.Tell() == 0 ? "the file is empty" : "the file holds no JSON");
    // An error at the very end of the input: the file was cut short.
    if (In.AtEnd() && result.Offset() >= In.Tell() &&
        result.Code() != rapidjson::kParseErrorDocumentRootNotSingular)
      Throw(result.Offset(), "the file ends too early (truncated)");
    std::string what = rapidjson::GetParseError_En(result.Code());
    // The parser's messages are whole sentences. Lower case and no full stop let them follow the
    // colon: "Invalid value." becomes "not valid JSON: invalid value".
    if (!what.empty()) what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
    if (!what.empty() && what.back() == '.') what.pop_back();
    Throw(result.Offset(), "not valid JSON: " + what);
  }
  // The steps below work on the root, so they run only once the top array has closed and a root
  // exists.
  if (!handler.Done() || !handler.Root()) Throw(In.Tell(), "the file ends too early (truncated)");

  // The parse ran on the calling thread; this number is for the merge alone. 0 or less means one
  // per available CPU, and 64 is the most used, so 96 CPUs give 64.
  const int threads = Options.Threads > 0 ? Options.Threads : AvailableCpus();
  // workers ends with this function, so what the builder put in its store is moved to the
  // catalogue, which outlives it.
  Catalogue.Store().Absorb(std::move(workers[0].Store));
  MergeWalk(Catalogue, handler.Root(), workers, std::min(threads, 64), oneSort);
  KeepScanTree(Catalogue, handler.Root(), workers, Options.KeepEntryFacts);
  NoteUnreadable(Catalogue, handler.Root());
  return info;
}

}  // namespace

TScanFileInfo ReadScanFile(const std::string& Path, THDsInfo& Catalogue,
                           const TReadScanOptions& Options) {
  // For "-" this stays empty and fd stays 0, standard input, which is therefore not closed here.
  // An opened file is closed by it on return and also when Read throws.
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

// Plain data is read where it lies, without a copy, so Data must stay valid until this returns.
// Options.Cancel and Options.BytesRead are not passed on: a read from memory is neither cancelled
// nor counted.
TScanFileInfo ReadScanBytes(const char* Data, size_t Size, THDsInfo& Catalogue,
                            const TReadScanOptions& Options) {
  TScanFileInput in(Data, Size);
  return Read(in, Catalogue, Options);
}

}  // namespace extscan
