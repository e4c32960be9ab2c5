// Groups the distinct extension keys the walkers met by the catalogue's
// group rule (text/GroupKey). Each walker makes the sort key of every new key
// as it meets it (TSortKeys, in parallel by nature: the group form is made
// once per distinct key, never per file); all keys are then sorted once, in
// parallel, and keys whose sort keys are equal, that is keys of one group,
// share one group. Groups are numbered in the catalogue's order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/GroupKey.h"

namespace extscan {

// The sort keys of one walker's keys, by key id, back to back.
class TSortKeys {
 public:
  void Add(const TGroupOrder& Order, std::string_view Key) {
    Order.AppendSortKey(Key, form_, scratch_, bytes_);
    ends_.push_back(static_cast<uint32_t>(bytes_.size()));
  }
  uint32_t Count() const { return static_cast<uint32_t>(ends_.size()); }
  std::string_view Key(uint32_t Id) const {
    const uint32_t begin = Id ? ends_[Id - 1] : 0;
    return {bytes_.data() + begin, ends_[Id] - begin};
  }

 private:
  std::string bytes_;
  std::vector<uint32_t> ends_;
  std::string form_;
  std::u16string scratch_;
};

struct TKeyGroups {
  uint32_t Count = 0;                          // groups, numbered in collation order
  std::vector<std::vector<uint32_t>> GroupOf;  // per walker: key id -> group
};

TKeyGroups GroupKeysByCollation(const std::vector<const TSortKeys*>& Keys, int Threads);

}  // namespace extscan
