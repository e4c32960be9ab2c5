/*
 * Turns a chosen order into a list of indexes and leaves the groups and files where they are.
 * Numeric keys become pairs of number and index, which OrderByNumber sorts; file type words are
 * first replaced by ranks so that they can take the same path. Paths are compared piecewise in
 * CompareJoined, with no joined string built for each comparison. The settings text is written and
 * read through one table of names.
 */
#include "model/ListOrder.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/HCoreClasses.h"
#include "text/AsciiCase.h"

namespace {

struct TSortName {
  TListSortKey Key;
  std::string_view Name;
};
// ParseListSort lowers its input before looking here, so these names must stay lower case to be
// found again.
constexpr TSortName kSortNames[] = {{TListSortKey::Ext, "ext"},
                                    {TListSortKey::Count, "count"},
                                    {TListSortKey::Size, "size"},
                                    {TListSortKey::Type, "type"},
                                    {TListSortKey::Share, "share"}};

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Indexes 0..n-1 sorted by a number per index; equal numbers keep the index
// order whichever the direction.
std::vector<int32_t> OrderByNumber(std::vector<std::pair<int64_t, int32_t>>& keyed,
                                   bool descending) {
  // Reversing an ascending result would also reverse ties. Sizes 5, 9, 5 must give 1, 0, 2 when
  // descending, while the reversed ascending order would be 1, 2, 0.
  if (descending) {
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
  } else {
    // The default pair comparison falls back to the index. Indexes are distinct, so no two pairs
    // are equal and the unstable sort still has one possible result.
    std::sort(keyed.begin(), keyed.end());
  }
  std::vector<int32_t> order(keyed.size());
  for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
  return order;
}

// Compares the concatenations a1 + a2 and b1 + b2 byte by byte (as unsigned
// bytes, like memcmp).
int CompareJoined(std::string_view a1, std::string_view a2, std::string_view b1,
                  std::string_view b2) {
  std::string_view a = a1, b = b1;
  bool aSecond = false, bSecond = false;
  for (;;) {
    // The flag lets each side move on to its second part once; a side that is empty after that has
    // ended.
    if (a.empty() && !aSecond) {
      a = a2;
      aSecond = true;
      continue;
    }
    if (b.empty() && !bSecond) {
      b = b2;
      bSecond = true;
      continue;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    if (a.empty() || b.empty()) return a.empty() ? (b.empty() ? 0 : -1) : 1;
    // Only the overlap of the current pieces is compared. For "ab"+"c" against "a"+"bd" the steps
    // are a/a, b/b, then c/d, which decides.
    const size_t n = std::min(a.size(), b.size());
    if (const int c = std::memcmp(a.data(), b.data(), n); c != 0) return c;
    a.remove_prefix(n);
    b.remove_prefix(n);
  }
}

}  // namespace

std::string ListSortText(TListSort sort) {
  std::string text;
  for (const TSortName& name : kSortNames)
    if (name.Key == sort.Key) text = name.Name;
  return text + (sort.Descending ? "-desc" : "-asc");
}

TListSort ParseListSort(std::string_view text) {
  // The views key and direction point into this string, so it has to outlive them.
  const std::string lower = extscan::AsciiLower(Trim(text));
  const size_t dash = lower.rfind('-');
  if (dash == std::string::npos) return {};
  const std::string_view key = std::string_view(lower).substr(0, dash);
  const std::string_view direction = std::string_view(lower).substr(dash + 1);
  if (direction != "asc" && direction != "desc") return {};
  for (const TSortName& name : kSortNames)
    if (name.Name == key) return {name.Key, direction == "desc"};
  return {};
}

std::vector<int32_t> GroupOrder(THDsInfo& catalogue, TListSort sort) {
  if (IsCatalogueOrder(sort)) return {};
  const int32_t n = catalogue.Count();
  std::vector<int32_t> order;
  switch (sort.Key) {
    case TListSortKey::Ext:
      order.resize(static_cast<size_t>(n));
      // Filling from the back puts 0 in the last slot: three groups give 2, 1, 0. Ascending order
      // has already returned above.
      std::iota(order.rbegin(), order.rend(), 0);
      return order;
    case TListSortKey::Count:
    case TListSortKey::Size:
    // Each share divides by the same whole, so sorting by size gives the same order.
    case TListSortKey::Share: {
      std::vector<std::pair<int64_t, int32_t>> keyed(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i) {
        const THExtInfo& group = *catalogue.ExtList[static_cast<size_t>(i)];
        keyed[static_cast<size_t>(i)] = {
            sort.Key == TListSortKey::Count ? group.Count() : group.TotalSize, i};
      }
      return OrderByNumber(keyed, sort.Descending);
    }
    case TListSortKey::Type: {
      // Few distinct words: rank them once by the collation, then order the
      // groups by their word's rank.
      std::unordered_map<std::string_view, int64_t> rankOf;
      // The views refer to the groups' own FileType strings, which must not change while the ranks
      // are built.
      std::vector<std::string_view> words;
      for (const auto& group : catalogue.ExtList)
        if (rankOf.emplace(group->FileType, 0).second) words.push_back(group->FileType);
      std::stable_sort(words.begin(), words.end(), [&](std::string_view a, std::string_view b) {
        return catalogue.CompareStrings(a, b) < 0;
      });
      // Words that compare equal share a rank.
      int64_t rank = 0;
      for (size_t w = 0; w < words.size(); ++w) {
        // If the collation holds the first two of three sorted words equal, the ranks are 0, 0, 1.
        // Their groups then tie and stay in catalogue order.
        if (w > 0 && catalogue.CompareStrings(words[w - 1], words[w]) != 0) ++rank;
        rankOf[words[w]] = rank;
      }
      std::vector<std::pair<int64_t, int32_t>> keyed(static_cast<size_t>(n));
      for (int32_t i = 0; i < n; ++i)
        keyed[static_cast<size_t>(i)] = {
            rankOf[catalogue.ExtList[static_cast<size_t>(i)]->FileType], i};
      return OrderByNumber(keyed, sort.Descending);
    }
  }
  return {};
}

std::vector<int32_t> FileOrder(const THExtInfo& group, TFileSort sort) {
  if (sort.Key == TFileSortKey::Group) return {};
  const int32_t n = group.Count();
  if (sort.Key == TFileSortKey::Size) {
    std::vector<std::pair<int64_t, int32_t>> keyed(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
      keyed[static_cast<size_t>(i)] = {group.FileList[static_cast<size_t>(i)]->Size(), i};
    return OrderByNumber(keyed, sort.Descending);
  }
  std::vector<int32_t> order(static_cast<size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  const THFileList& files = group.FileList;
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const int c = CompareFullPaths(*files[static_cast<size_t>(a)], *files[static_cast<size_t>(b)]);
    // Swapping the test instead of reversing the result keeps equal paths in group order when
    // descending.
    return sort.Descending ? c > 0 : c < 0;
  });
  return order;
}

int CompareFullPaths(const THFileItem& a, const THFileItem& b) {
  const THScanDir* da = a.Dir();
  const THScanDir* db = b.Dir();
  const std::string_view pa = da ? da->PrefixView() : std::string_view();
  const std::string_view pb = db ? db->PrefixView() : std::string_view();
  // With the same folder, or none on both sides, the prefixes are equal and the names alone
  // decide.
  if (da == db) return CompareJoined({}, a.Name(), {}, b.Name());
  return CompareJoined(pa, a.Name(), pb, b.Name());
}

int64_t ShareTenths(int64_t part, int64_t whole) {
  if (whole <= 0) return 0;
  // part * 1000 / whole, rounded half away from zero, without overflow.
  const __int128 scaled = static_cast<__int128>(part) * 1000;
  const __int128 doubled = scaled * 2;
  const __int128 w = whole;
  // Adding w before dividing by 2w rounds the half up: 1 of 16 is 62.5, computed as (2000 + 16) /
  // 32 = 63. Integer division truncates toward zero, so a negative part is negated first and gives
  // -63.
  const __int128 q = doubled >= 0 ? (doubled + w) / (2 * w) : -((-doubled + w) / (2 * w));
  return static_cast<int64_t>(q);
}
