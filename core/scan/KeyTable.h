// TKeyTable: the distinct extension keys one walker has met, each with a small
// id, so that a file entry needs to remember only the id of its key. The key
// bytes are kept back to back in one buffer.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace extscan {

class TKeyTable {
 public:
  TKeyTable();

  // The id of the key, a new one (the number of keys so far) when it is new.
  uint32_t Intern(std::string_view Key);
  uint32_t Count() const { return static_cast<uint32_t>(ends_.size()); }
  std::string_view Key(uint32_t Id) const {
    const uint32_t begin = Id ? ends_[Id - 1] : 0;
    return {bytes_.data() + begin, ends_[Id] - begin};
  }

 private:
  static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
  static uint64_t Hash(std::string_view Key);
  void Grow();

  std::vector<uint32_t> slots_;   // open addressing, at most half full: key id or kEmpty
  std::vector<uint32_t> hashes_;  // per key: the low bits of its hash
  std::vector<uint32_t> ends_;    // per key: end of its bytes in bytes_
  std::vector<char> bytes_;
};

}  // namespace extscan
