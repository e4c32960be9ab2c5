// What the walk leaves out: the exclusion patterns' verdict on each entry
// of a listing, the cache directory tag of a folder, and the gathering of
// what was left out once the walk is over.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "scan/ScanWalk.h"

namespace extscan {

bool TScanWalk::ExcludedFolder(TScanWorker& Wk, TScanNode* Node, std::string_view Name,
                               uint64_t*& State) {
  if (Excluded(Wk, Node, Name, ExtensionKey(Name, Wk.Text), true)) return true;
  // The anchored patterns' state for the subfolder's own entries, kept only
  // while one of them can still match there.
  const uint64_t* state = Node->Extra->ExcludeState;
  if (state && exclude_->ChildState(state, Name, Wk.ChildState.data(), Wk.ExcludeScratch.data())) {
    const size_t words = exclude_->StateWords();
    State =
        static_cast<uint64_t*>(Wk.Scratch.Allocate(words * sizeof(uint64_t), alignof(uint64_t)));
    std::copy(Wk.ChildState.begin(), Wk.ChildState.begin() + static_cast<std::ptrdiff_t>(words),
              State);
  }
  return false;
}

bool TScanWalk::Excluded(TScanWorker& Wk, TScanNode* Node, std::string_view Name,
                         std::string_view Key, bool Folder) {
  const int32_t pattern =
      exclude_->Match(Name, Key, Folder, Node->Extra->ExcludeState, Wk.ExcludeScratch.data());
  if (pattern < 0) return false;
  ++Wk.PatternHits[static_cast<size_t>(pattern)];
  // The name is kept (in the store the catalogue takes over) for listings
  // that show what was left out.
  Wk.Excluded.push_back(
      TExcludedEntry{Node->Dir, std::string_view(Wk.Store.CopyText(Name), Name.size()), pattern,
                     Folder});
  return true;
}

// Whether the folder's CACHEDIR.TAG begins with the tag's signature (a file
// of that name without it is no tag; a link is not followed).
bool TScanWalk::HoldsCacheTag(const TScanNode* Node) const {
  TFd fd(openat(Node->Fd.Get(), kCacheTagName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (!fd.IsOpen()) return false;
  char head[sizeof kCacheTagSignature - 1];
  size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = read(fd.Get(), head + got, sizeof head - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return IsCacheTag(std::string_view(head, got));
}

// Gathers what the walk left out, in the order of a depth-first walk, and
// unlinks the cache folders from the tree: they are entries left out of
// their parent's listing, not folders of the result.
void NoteExclusions(TScanExclusions& Out, const TScanOptions& Options, TScanNode* Root,
                    const std::vector<TScanWorker>& Workers) {
  if (Options.Exclude) {
    for (size_t i = 0; i < Options.Exclude->Count(); ++i)
      Out.Patterns.push_back(Options.Exclude->Pattern(i));
    Out.Hits.assign(Out.Patterns.size(), 0);
    for (const TScanWorker& wk : Workers)
      for (size_t i = 0; i < wk.PatternHits.size() && i < Out.Hits.size(); ++i)
        Out.Hits[i] += wk.PatternHits[i];
  }
  std::vector<TScanNode*> pending{Root};
  std::vector<TScanNode*> children;
  while (!pending.empty()) {
    TScanNode* n = pending.back();
    pending.pop_back();
    if (const TScanNodeExtra* extra = n->Extra; extra && extra->ExcludedEnd > extra->ExcludedBegin) {
      const std::vector<TExcludedEntry>& listed = Workers[n->Worker].Excluded;
      for (uint32_t i = extra->ExcludedBegin; i < extra->ExcludedEnd; ++i) {
        Out.Entries.push_back(listed[i]);
        ++(listed[i].IsFolder ? Out.Folders : Out.Files);
      }
    }
    children.clear();
    TScanNode** link = &n->FirstChild;
    for (TScanNode* c = n->FirstChild; c; c = c->Next) {
      if (!c->CacheTagged) {
        *link = c;
        link = &c->Next;
        children.push_back(c);
        continue;
      }
      const std::string_view prefix = c->Dir->PrefixView();
      const uint32_t start = n->Dir->PrefixLen;
      Out.Entries.push_back(
          TExcludedEntry{n->Dir, prefix.substr(start, prefix.size() - start - 1), -1, true});
      ++Out.Folders;
      ++Out.CacheFolders;
      c->~TScanNode();  // closes nothing: its listing is done
    }
    *link = nullptr;
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

}  // namespace extscan
