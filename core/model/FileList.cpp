#include "model/FileList.h"

#include <cstring>
#include <stdexcept>

void THFileList::reserve(size_t Count) {
  const size_t room = capacity_ ? capacity_ : size_;  // a borrowed range has room for itself only
  if (Count <= room) return;
  if (Count > 0xFFFFFFFFu) throw std::length_error("THFileList");
  auto* grown = new THFileItem*[Count];
  if (size_) std::memcpy(grown, data_, size_ * sizeof(THFileItem*));
  if (capacity_) delete[] data_;
  data_ = grown;
  capacity_ = static_cast<uint32_t>(Count);
}

void THFileList::push_back(THFileItem* Item) {
  if (capacity_ == 0 || size_ == capacity_) reserve(size_ ? size_ * size_t{2} : 1);
  data_[size_++] = Item;
}

void THFileList::erase(size_t Index) {
  // A borrowed range belongs to this group alone, so it is moved in place too.
  std::memmove(data_ + Index, data_ + Index + 1, (size_ - Index - 1) * sizeof(THFileItem*));
  --size_;
}

void THFileList::clear() {
  if (capacity_) delete[] data_;
  data_ = nullptr;
  size_ = 0;
  capacity_ = 0;
}

void THFileList::SetRange(THFileItem** First, size_t Count) {
  clear();
  if (Count > 0xFFFFFFFFu) throw std::length_error("THFileList");
  data_ = First;
  size_ = static_cast<uint32_t>(Count);
}
