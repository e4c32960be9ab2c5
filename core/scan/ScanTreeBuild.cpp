#include "scan/ScanTreeBuild.h"

#include <algorithm>
#include <functional>

namespace extscan {

void NoteUnreadable(THDsInfo& Catalogue, const TScanNode* Root) {
  std::vector<const TScanNode*> pending{Root};
  std::vector<const TScanNode*> children;
  while (!pending.empty()) {
    const TScanNode* n = pending.back();
    pending.pop_back();
    if (n->Error != 0)
      Catalogue.AddUnreadable(n->Dir->Path(), n->Error);
    else if (const int error = n->StatError.load(std::memory_order_relaxed); error != 0)
      Catalogue.AddUnreadable(n->Dir->Path(), error, true);
    children.clear();
    for (const TScanNode* c = n->FirstChild; c; c = c->Next) children.push_back(c);
    pending.insert(pending.end(), children.rbegin(), children.rend());
  }
}

void KeepScanTree(THDsInfo& Catalogue, const TScanNode* Root, std::vector<TScanWorker>& Workers,
                  bool Facts) {
  TScanTree& tree = Catalogue.Tree();
  tree.Clear();
  tree.HasFacts = Facts;
  if (!Root) return;
  // The folders are counted first: a vector grown by doubling would hold up
  // to twice their size, and three times while it moves.
  size_t folders = 0;
  {
    std::vector<const TScanNode*> pending{Root};
    while (!pending.empty()) {
      const TScanNode* n = pending.back();
      pending.pop_back();
      ++folders;
      for (const TScanNode* c = n->FirstChild; c; c = c->Next) pending.push_back(c);
    }
  }
  tree.Folders.reserve(folders);
  auto add = [&](const TScanNode* n) {
    TScanFolder f;
    f.Dir = n->Dir;
    f.Items = n->Items;
    f.ItemCount = n->ItemCount;
    f.Pos = n->Pos;
    f.Error = n->Error;
    f.Dev = n->Dev;
    f.Ino = n->Ino;
    if (const TScanNodeExtra* extra = n->Extra) {
      f.Facts = Facts ? extra->Facts : nullptr;
      f.Size = extra->Size;
      f.Mtime = extra->Mtime;
      f.Own = extra->Own;
    }
    f.Skip = n->Skip;
    tree.Folders.push_back(f);
  };
  // Depth-first, with a stack of its own (a tree may be deeper than the call
  // stack allows): a node is added, then its children in order; its End is set
  // when the walk leaves it, which an explicit stack of (node, next child) gives.
  struct TWalk {
    const TScanNode* Next;
    size_t Index;
  };
  std::vector<TWalk> walk;
  add(Root);
  walk.push_back({Root->FirstChild, 0});
  while (!walk.empty()) {
    TWalk& w = walk.back();
    if (!w.Next) {
      tree.Folders[w.Index].End = static_cast<uint32_t>(tree.Folders.size());
      walk.pop_back();
      continue;
    }
    const TScanNode* c = w.Next;
    w.Next = c->Next;
    const size_t index = tree.Folders.size();
    add(c);
    walk.push_back({c->FirstChild, index});
  }
  if (Facts) {
    size_t n = 0;
    for (const TScanWorker& wk : Workers) n += wk.Linked.size();
    tree.LinkedInodes.reserve(n);
    for (TScanWorker& wk : Workers) {
      tree.LinkedInodes.insert(tree.LinkedInodes.end(), wk.Linked.begin(), wk.Linked.end());
      std::vector<std::pair<const THFileItem*, uint64_t>>().swap(wk.Linked);
    }
    std::sort(tree.LinkedInodes.begin(), tree.LinkedInodes.end(),
              [](const auto& a, const auto& b) {
                return std::less<const THFileItem*>()(a.first, b.first);
              });
  }
}

}  // namespace extscan
