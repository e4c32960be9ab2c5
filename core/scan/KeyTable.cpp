/*
 * Interns byte strings by linear probing: slots hold only ids, which index the tags and the end
 * offsets of bytes appended to one buffer.
 */
#include "scan/KeyTable.h"

#include <cstring>

namespace extscan {

namespace {
// Must be a power of two, which doubling keeps, so that size - 1 works as a mask.
constexpr size_t kInitialSlots = 256;
}

TKeyTable::TKeyTable() : slots_(kInitialSlots, kEmpty) {}

uint64_t TKeyTable::Hash(std::string_view Key) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : Key) h = (h ^ c) * 1099511628211ull;
  return h ^ (h >> 29);
}

uint32_t TKeyTable::Intern(std::string_view Key) {
  const uint64_t h = Hash(Key);
  const uint32_t tag = static_cast<uint32_t>(h);
  const size_t mask = slots_.size() - 1;
  size_t i = static_cast<size_t>(h) & mask;
  while (slots_[i] != kEmpty) {
    const uint32_t id = slots_[i];
    if (hashes_[id] == tag && this->Key(id) == Key) return id;
    i = (i + 1) & mask;
  }
  const uint32_t id = Count();
  bytes_.insert(bytes_.end(), Key.begin(), Key.end());
  ends_.push_back(static_cast<uint32_t>(bytes_.size()));
  hashes_.push_back(tag);
  slots_[i] = id;
  // The 129th key turns 256 slots into 512; the empty slots this leaves end the probe for a new
  // key.
  if (ends_.size() * 2 > slots_.size()) Grow();
  return id;
}

void TKeyTable::Grow() {
  std::vector<uint32_t> bigger(slots_.size() * 2, kEmpty);  // stays below 2^32 slots
  const size_t mask = bigger.size() - 1;
  // Stored keys are distinct, so each takes the first empty slot without comparing bytes.
  for (uint32_t id = 0; id < Count(); ++id) {
    size_t i = hashes_[id] & mask;  // the tag holds the low bits of the hash
    while (bigger[i] != kEmpty) i = (i + 1) & mask;
    bigger[i] = id;
  }
  slots_.swap(bigger);
}

}  // namespace extscan
