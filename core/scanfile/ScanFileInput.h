// The bytes of a saved scan for the JSON reader: from a descriptor or from
// memory, inflated on the way when they begin as gzip (or zlib) data does.
// A failure to read, damaged compressed data or a cancel ends the input as
// if the file ended there; Failure() then tells what happened.
#pragma once

#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace extscan {

class TScanFileInput {
 public:
  typedef char Ch;  // for RapidJSON

  // From a descriptor (not owned) or from Size bytes at Data.
  TScanFileInput(int Fd, const std::atomic<bool>* Cancel, std::atomic<uint64_t>* BytesRead);
  TScanFileInput(const char* Data, size_t Size);
  ~TScanFileInput();
  TScanFileInput(const TScanFileInput&) = delete;
  TScanFileInput& operator=(const TScanFileInput&) = delete;

  Ch Peek() {
    if (pos_ == end_ && !Refill()) return '\0';
    return *pos_;
  }
  Ch Take() {
    if (pos_ == end_ && !Refill()) return '\0';
    return *pos_++;
  }
  // Bytes of (inflated) input taken so far.
  size_t Tell() const { return static_cast<size_t>(taken_ + static_cast<uint64_t>(pos_ - begin_)); }
  bool AtEnd() { return pos_ == end_ && !Refill(); }

  // Not an output stream.
  Ch* PutBegin() { return nullptr; }
  void Put(Ch) {}
  void Flush() {}
  size_t PutEnd(Ch*) { return 0; }

  enum class TFailure { None, ReadError, Damaged, Truncated, Cancelled };
  TFailure Failure() const { return failure_; }
  int Errno() const { return errno_; }
  const std::string& Detail() const { return detail_; }
  bool Compressed() const { return gzip_; }

 private:
  bool Refill();
  size_t ReadRaw(char* To, size_t Max);  // 0 at the end or on a failure
  bool Inflate();

  int fd_ = -1;
  const char* mem_ = nullptr;
  size_t memLeft_ = 0;
  const std::atomic<bool>* cancel_ = nullptr;
  std::atomic<uint64_t>* bytesRead_ = nullptr;
  std::unique_ptr<char[]> raw_;  // read from the file
  std::unique_ptr<char[]> out_;  // what the reader takes (inflated, or the raw bytes themselves)
  const char* begin_ = nullptr;
  const char* pos_ = nullptr;
  const char* end_ = nullptr;
  uint64_t taken_ = 0;  // bytes before begin_
  bool started_ = false;
  bool gzip_ = false;
  bool rawEnd_ = false;
  bool streamEnd_ = false;  // the last inflated member ended
  z_stream z_{};
  TFailure failure_ = TFailure::None;
  int errno_ = 0;
  std::string detail_;
};

}  // namespace extscan
