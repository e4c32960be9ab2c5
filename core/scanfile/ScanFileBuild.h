// Builds from a saved scan's folders the nodes a walk builds, one folder at
// a time as the file gives them (its entries kept until the folder ends, then
// made in the store at once, as a listing makes them), and notes what was
// left out; the walk's merge then files the entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scan/ScanWalk.h"
#include "scanfile/ScanFileFields.h"

namespace extscan {

class TExcludeRules;

class TScanBuilder {
 public:
  // Exclude: patterns that leave entries out as a scan with them would
  // (null or empty: none).
  TScanBuilder(THDsInfo& Catalogue, TScanWorker& Worker, const TGroupOrder* SortKeys, bool Facts,
               const TExcludeRules* Exclude);

  // Each step returns what is wrong, or an empty text.
  std::string OpenFolder();                   // a folder's array begins
  std::string FolderHead(const TEntry& Entry);  // its own object, the root's first
  std::string File(const TEntry& Entry);      // an entry that is no folder
  std::string CloseFolder();                  // the folder's array ends

  unsigned Depth() const { return depth_; }  // folders open
  TScanNode* Root() const { return root_; }

 private:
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
    TScanNode* LastChild = nullptr;  // its subfolder read last, to link the next one to
    std::string Names;
    std::vector<TPendingFile> Files;
    uint64_t Dev = 0;
    // The anchored exclusion patterns' state for the folder's entries; empty
    // when none of them can match here.
    std::vector<uint64_t> ExcludeState;
    const uint64_t* State() const { return ExcludeState.empty() ? nullptr : ExcludeState.data(); }
  };

  std::string CheckName(const TEntry& E);
  TScanNode* NewNode();
  std::string NoteExcluded(const TLevel& In, const TEntry& E, bool Folder, int32_t Pattern);

  THDsInfo& ds_;
  TScanWorker& wk_;
  const TGroupOrder* sortKeys_;
  bool facts_;
  const TExcludeRules* exclude_;
  std::vector<uint64_t> scratch_, childState_;
  unsigned depth_ = 0;
  std::vector<TLevel> levels_;
  TScanNode* root_ = nullptr;
  // The sizes of the files filed so far: the catalogue's totals are 64-bit
  // signed sums, which no file system's files can pass.
  uint64_t totalSize_ = 0;
};

}  // namespace extscan
