// The orders in which the window may show the catalogue's groups and a
// group's files, and the share of the whole a group's size is. The catalogue
// itself never changes its order: an order here is a list of indexes into it
// (row i shows entry Order[i]), so lookups, the library, the export and the
// reports keep working on the catalogue as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class THDsInfo;
class THExtInfo;
class THFileItem;

// What the extension list is sorted by.
enum class TListSortKey : uint8_t { Ext, Count, Size, Type, Share };

struct TListSort {
  TListSortKey Key = TListSortKey::Ext;
  bool Descending = false;
  bool operator==(const TListSort&) const = default;
};

// The settings text of an order: "ext-asc", "size-desc", ...
std::string ListSortText(TListSort sort);
// Reads a settings text; an empty or unknown text is the catalogue's order
// (ext-asc). Letter case is ignored, surrounding blanks too.
TListSort ParseListSort(std::string_view text);
// True for the order that is the catalogue's own (ext-asc).
inline bool IsCatalogueOrder(TListSort sort) {
  return sort.Key == TListSortKey::Ext && !sort.Descending;
}

// The catalogue indexes of the groups in the order's row order; empty for the
// catalogue's own order. Count and size (share is size) compare numbers, type
// compares the file type words by the catalogue's collation, and extension
// descending is the catalogue's order reversed. Groups that compare equal
// keep the catalogue's order, in both directions. Every group's total size
// must be valid (THExtInfo::GetTotalSize once).
std::vector<int32_t> GroupOrder(THDsInfo& catalogue, TListSort sort);

// What the file list is sorted by: the group's own order, the full path
// (byte order) or the size.
enum class TFileSortKey : uint8_t { Group, Path, Size };

struct TFileSort {
  TFileSortKey Key = TFileSortKey::Group;
  bool Descending = false;
  bool operator==(const TFileSort&) const = default;
};

// The group's file indexes in the order's row order; empty for the group's
// own order. Files that compare equal keep the group's order.
std::vector<int32_t> FileOrder(const THExtInfo& group, TFileSort sort);

// The byte order of two files' full paths (folder prefix and name), without
// joining them: <0, 0 or >0.
int CompareFullPaths(const THFileItem& a, const THFileItem& b);

// A part of a whole in tenths of a percent, rounded half away from zero
// (123 is 12.3 %); 0 when the whole is not positive.
int64_t ShareTenths(int64_t part, int64_t whole);
