/*
 * Turns the folders and files of a saved scan, handed over in file order, into the scan nodes and
 * stored items that a later merge can file. A stack of levels, one per open folder, carries the
 * state: OpenFolder pushes a level, FolderHead gives it a node, File queues entries on it, and
 * CloseFolder pops it and writes the queue into the store. FolderHead must therefore follow
 * OpenFolder before any File or nested folder. A level whose node is null swallows its contents. A
 * step that fails returns a text saying why, and an empty text means success.
 */
#include "scanfile/ScanFileBuild.h"

#include <sys/stat.h>

#include "exclude/ExcludeRules.h"
#include "model/HCoreClasses.h"
#include "scanfile/ScanFile.h"

namespace extscan {

TScanBuilder::TScanBuilder(THDsInfo& Catalogue, TScanWorker& Worker, const TGroupOrder* SortKeys,
                           bool Facts, const TExcludeRules* Exclude)
    : ds_(Catalogue),
      wk_(Worker),
      sortKeys_(SortKeys),
      facts_(Facts),
      exclude_(Exclude && !Exclude->Empty() ? Exclude : nullptr) {
  // Without patterns the catalogue's exclusion lists are left untouched here, so Hits may have no
  // slots.
  if (!exclude_) return;
  TScanExclusions& out = ds_.MutableExclusions();
  for (size_t i = 0; i < exclude_->Count(); ++i) out.Patterns.push_back(exclude_->Pattern(i));
  out.Hits.assign(out.Patterns.size(), 0);
  // The extra word keeps both buffers non-empty, so data() points at real storage even when a word
  // count is zero.
  scratch_.assign(exclude_->ScratchWords() + 1, 0);
  childState_.assign(exclude_->StateWords() + 1, 0);
}

// The name of an entry below the root: one component.
std::string TScanBuilder::CheckName(const TEntry& E) {
  if (!E.HasName) return "an entry without a name";
  const std::string& n = E.Name;
  if (n.empty()) return "an empty name";
  if (n.find('\0') != std::string::npos) return "a name holding NUL";
  if (n.find('/') != std::string::npos) return "a name holding \"/\"";
  if (n == "." || n == "..") return "the name \"" + n + "\"";
  return {};
}

std::string TScanBuilder::OpenFolder() {
  if (depth_ >= kMaxScanFileDepth) return "folders nested deeper than 4,096 levels";
  if (levels_.size() <= depth_) levels_.emplace_back();
  TLevel& l = levels_[depth_++];
  // A reused level may still hold an earlier folder's node; the level counts as left out until
  // FolderHead sets a new one.
  l.Node = nullptr;
  l.LastChild = nullptr;
  l.Names.clear();
  l.Files.clear();
  return {};
}

// A saved scan read is kept as a tree: every node has its folder's own stat.
TScanNode* TScanBuilder::NewNode() {
  auto* n = new (wk_.Scratch.Allocate(sizeof(TScanNode), alignof(TScanNode))) TScanNode();
  n->Extra = new (wk_.Scratch.Allocate(sizeof(TScanNodeExtra), alignof(TScanNodeExtra)))
      TScanNodeExtra();
  return n;
}

std::string TScanBuilder::FolderHead(const TEntry& e) {
  TLevel& l = levels_[depth_ - 1];
  if (depth_ == 1) {
    if (!e.HasName) return "the root has no name";
    if (e.Name.empty() || e.Name[0] != '/') return "the root's name is not an absolute path";
    if (e.Name.find('\0') != std::string::npos) return "a name holding NUL";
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
    // Names are checked before the test for a left-out parent, so a bad name fails the read even
    // inside a folder that is dropped.
    if (std::string wrong = CheckName(e); !wrong.empty()) return wrong;
    TLevel& parent = levels_[depth_ - 2];
    if (!parent.Node) return {};  // inside a folder left out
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
    // Pos counts the parent's files kept so far, which preserves where the subfolder stood among
    // them: after two kept files it is 2. Excluded files don't count.
    n->Pos = static_cast<uint32_t>(parent.Files.size());
    n->Dir = wk_.Store.AddSubFolder(*parent.Node->Dir, e.Name);
    (parent.LastChild ? parent.LastChild->Next : parent.Node->FirstChild) = n;
    parent.LastChild = n;
    l.Node = n;
  }
  TScanNode* n = l.Node;
  // A folder without a device number takes its parent's, which is why the level keeps Dev; a root
  // without one gets 0.
  n->Dev = e.HasDev ? e.Dev : depth_ > 1 ? levels_[depth_ - 2].Dev : 0;
  l.Dev = n->Dev;
  n->Ino = e.Ino;
  n->Extra->Size = static_cast<int64_t>(e.Asize);
  n->Extra->Mtime = e.Mtime;
  // Bytes are rounded up to 512-byte blocks: 4096 gives 8, 4097 gives 9.
  n->Extra->Own = TEntryFacts::Of((e.Dsize + 511) / 512, e.Nlink);
  n->Error = e.ReadError ? TUnreadableFolder::kReadErrorNoted : 0;
  // The node stays linked in the tree with its reason for being skipped. Only the level loses it,
  // so the contents are dropped without being noted as exclusions.
  n->Skip = e.Skip;
  // A folder not entered holds nothing, whatever the file says.
  if (e.Skip != TFolderSkip::None) l.Node = nullptr;
  return {};
}

std::string TScanBuilder::File(const TEntry& e) {
  if (std::string wrong = CheckName(e); !wrong.empty()) return wrong;
  TLevel& l = levels_[depth_ - 1];
  if (!l.Node || e.Skip != TFolderSkip::None) return {};
  if (e.Excluded) return NoteExcluded(l, e, false, TExcludedEntry::kPatternNotNamed);
  const std::string_view key = ExtensionKey(e.Name, wk_.Text);
  if (exclude_) {
    const int32_t pattern = exclude_->Match(e.Name, key, false, l.State(), scratch_.data());
    if (pattern >= 0) return NoteExcluded(l, e, false, pattern);
  }
  if (l.Names.size() + e.Name.size() + 1 > 0xFFFFFFFFu) return "a folder's names take more than 4 GiB";
  TPendingFile f;
  f.NameAt = static_cast<uint32_t>(l.Names.size());
  f.NameLen = static_cast<uint32_t>(e.Name.size());
  l.Names.append(e.Name);
  f.Size = static_cast<int64_t>(e.Asize);
  f.Mtime = e.Mtime;
  // Without a mode (ncdu -e and gdu write one) a file is regular unless
  // "notreg" says otherwise.
  mode_t mode = e.HasMode ? static_cast<mode_t>(e.Mode) : 0644;
  // Only missing type bits are filled in: 0644 becomes 0100644, but stays untyped with "notreg".
  if ((mode & S_IFMT) == 0 && !e.NotReg) mode |= S_IFREG;
  f.Attr = EntryAttr(e.Name, mode);
  if (e.ReadError) {  // listed, but its stat failed: its size is not known
    f.Attr |= faSizeUnknown;
    f.Size = 0;
    int none = 0;
    // The exchange succeeds only while StatError is 0, so the folder's first error is kept.
    l.Node->StatError.compare_exchange_strong(none, TUnreadableFolder::kReadErrorNoted);
  }
  // totalSize_ never exceeds INT64_MAX, so the subtraction cannot wrap. A size beyond 63 bits
  // turned negative in f.Size and is huge again after the cast, so this test refuses it too.
  if (static_cast<uint64_t>(f.Size) > static_cast<uint64_t>(INT64_MAX) - totalSize_)
    return "the files' sizes add up to more than 63 bits";
  totalSize_ += static_cast<uint64_t>(f.Size);
  f.Key = wk_.Keys.Intern(key);
  // A key number equal to the count of sort keys means a key seen for the first time. Adding its
  // sort key at once keeps both tables in step, index for index.
  if (sortKeys_ && f.Key == wk_.SortKeys.Count()) wk_.SortKeys.Add(*sortKeys_, wk_.Text);
  // A link count wins; "hlnkc" alone says only that there are several, and 2 is enough for
  // CloseFolder to list the file as linked.
  const uint64_t links = e.Nlink ? e.Nlink : e.Hlnkc ? 2 : 1;
  f.Facts = TEntryFacts::Of((e.Dsize + 511) / 512, links);
  f.Ino = e.Ino;
  l.Files.push_back(f);
  return {};
}

// An entry left out, by a pattern when the scan was made
// (kPatternNotNamed) or by one of the read's: noted with the catalogue's
// exclusions, as a scan notes those it leaves out.
std::string TScanBuilder::NoteExcluded(const TLevel& In, const TEntry& E, bool Folder, int32_t Pattern) {
  TScanExclusions& out = ds_.MutableExclusions();
  // The exclusion entry holds only a view of the name, so the text is copied into the store first.
  const char* name = wk_.Store.CopyText(E.Name);
  out.Entries.push_back(
      TExcludedEntry{In.Node->Dir, std::string_view(name, E.Name.size()), Pattern, Folder});
  ++(Folder ? out.Folders : out.Files);
  // A negative pattern number has no slot in Hits.
  if (Pattern >= 0) ++out.Hits[static_cast<size_t>(Pattern)];
  return {};
}

std::string TScanBuilder::CloseFolder() {
  // The level is popped but not destroyed, so its queue stays readable below.
  TLevel& l = levels_[--depth_];
  TScanNode* n = l.Node;
  if (!n) return {};
  const size_t count = l.Files.size();
  if (count > 0xFFFFFFFFu) return "a folder holds more than 4,294,967,295 entries";
  n->ItemCount = static_cast<uint32_t>(count);
  if (count == 0) return {};
  n->Items = wk_.Store.NewItems(count);
  // The folder's keys are all interned by now, so the count bounds every slot: 65,536 keys are
  // numbered up to 65,535 and fit 16 bits, one more needs 32.
  n->WideKeySlots = wk_.Keys.Count() > 0x10000;
  const size_t slot = n->WideKeySlots ? sizeof(uint32_t) : sizeof(uint16_t);
  n->KeySlots = wk_.Scratch.Allocate(slot * count, slot);
  if (facts_)
    n->Extra->Facts = static_cast<TEntryFacts*>(
        wk_.Store.Allocate(sizeof(TEntryFacts) * count, alignof(TEntryFacts)));
  THNameChunk chunk;
  // Bytes still to be stored, one extra per name: "a" and "bc" start at 5, then leave 3, then 0.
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
      n->Extra->Facts[i] = f.Facts;
      // The pointer stays good because the item array was allocated at its full size above.
      if (f.Facts.Links > 1) wk_.Linked.emplace_back(&n->Items[i], f.Ino);
    }
  }
  return {};
}


}  // namespace extscan
