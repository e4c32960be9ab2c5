// THFileList: the ordered files of one extension group. Either a list of its
// own, or, for groups a scan made, a range of the catalogue's one array of
// file entry pointers (no allocation per group); a range turns into a list of
// its own when a file is added to it.
#pragma once

#include <cstddef>
#include <cstdint>

class THFileItem;

class THFileList {
 public:
  THFileList() = default;
  ~THFileList() { clear(); }
  THFileList(const THFileList&) = delete;
  THFileList& operator=(const THFileList&) = delete;

  THFileItem* const* begin() const { return data_; }
  THFileItem* const* end() const { return data_ + size_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  THFileItem* operator[](size_t Index) const { return data_[Index]; }

  void push_back(THFileItem* Item);
  void erase(size_t Index);  // the entries behind it move down by one
  void reserve(size_t Count);
  void clear();  // empty, and an own buffer released

  // Points the list at Count entries owned by someone else (the catalogue's
  // array); they must stay valid while the list uses them.
  void SetRange(THFileItem** First, size_t Count);

 private:
  THFileItem** data_ = nullptr;
  uint32_t size_ = 0;
  uint32_t capacity_ = 0;  // 0 while the entries are a borrowed range (or none)
};
