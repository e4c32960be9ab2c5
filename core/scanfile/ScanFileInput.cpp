/*
 * Hands the JSON reader its bytes one block at a time through the window begin_ to end_, with pos_
 * moving along it; when the window runs out, Refill gets the next one. The first Refill looks at
 * the first two bytes and so settles for the whole input whether blocks come straight from the
 * source or pass through Inflate. Once failure_ is set, Refill returns false for good, so the
 * reader sees an ordinary end and its caller must ask Failure() what really happened.
 */
#include "scanfile/ScanFileInput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace extscan {

namespace {

constexpr size_t kBlock = 256u << 10;

}  // namespace

TScanFileInput::TScanFileInput(int Fd, const std::atomic<bool>* Cancel,
                               std::atomic<uint64_t>* BytesRead)
    : fd_(Fd), cancel_(Cancel), bytesRead_(BytesRead), raw_(new char[kBlock]) {}

TScanFileInput::TScanFileInput(const char* Data, size_t Size) : mem_(Data), memLeft_(Size) {}

TScanFileInput::~TScanFileInput() {
  // Only a started z_ may be ended, which is why Refill clears gzip_ again when inflateInit2
  // fails.
  if (gzip_) inflateEnd(&z_);
}

size_t TScanFileInput::ReadRaw(char* To, size_t Max) {
  if (fd_ < 0) {
    const size_t n = Max < memLeft_ ? Max : memLeft_;
    std::memcpy(To, mem_, n);
    mem_ += n;
    memLeft_ -= n;
    return n;
  }
  for (;;) {
    const ssize_t n = read(fd_, To, Max);
    if (n >= 0) {
      if (bytesRead_) bytesRead_->fetch_add(static_cast<uint64_t>(n), std::memory_order_relaxed);
      return static_cast<size_t>(n);
    }
    if (errno == EINTR) continue;
    failure_ = TFailure::ReadError;
    errno_ = errno;
    return 0;
  }
}

bool TScanFileInput::Refill() {
  if (failure_ != TFailure::None) return false;
  if (cancel_ && cancel_->load(std::memory_order_relaxed)) {
    failure_ = TFailure::Cancelled;
    return false;
  }
  // Counted before the pointers are cleared, so that Tell() goes on without a jump: after a first
  // block of 262,144 bytes taken_ is 262144 and pos_ - begin_ starts again at 0.
  taken_ += static_cast<uint64_t>(end_ - begin_);
  begin_ = pos_ = end_ = nullptr;
  if (!started_) {
    started_ = true;
    // gzip data begins with 1f 8b, whatever the file is called.
    if (fd_ < 0) {
      gzip_ = memLeft_ >= 2 && static_cast<unsigned char>(mem_[0]) == 0x1F &&
              static_cast<unsigned char>(mem_[1]) == 0x8B;
      if (!gzip_) {  // the bytes themselves
        begin_ = pos_ = mem_;
        end_ = mem_ + memLeft_;
        mem_ += memLeft_;
        memLeft_ = 0;
        return pos_ != end_;
      }
      raw_.reset(new char[kBlock]);
    }
    size_t have = 0;
    // A pipe may deliver a single byte, too few to tell gzip by, so reading goes on until there
    // are two or the input ends.
    while (have < 2) {
      const size_t n = ReadRaw(raw_.get() + have, kBlock - have);
      if (n == 0) break;
      have += n;
    }
    if (failure_ != TFailure::None) return false;
    gzip_ = have >= 2 && static_cast<unsigned char>(raw_[0]) == 0x1F &&
            static_cast<unsigned char>(raw_[1]) == 0x8B;
    if (!gzip_) {
      begin_ = pos_ = raw_.get();
      end_ = begin_ + have;
      return have > 0;
    }
    out_.reset(new char[kBlock]);
    if (inflateInit2(&z_, 15 + 32) != Z_OK) {
      gzip_ = false;
      failure_ = TFailure::Damaged;
      detail_ = "cannot start zlib";
      return false;
    }
    z_.next_in = reinterpret_cast<Bytef*>(raw_.get());
    z_.avail_in = static_cast<uInt>(have);
    rawEnd_ = have == 0;
    return Inflate();
  }
  if (gzip_) return Inflate();
  if (fd_ < 0) return false;
  const size_t n = ReadRaw(raw_.get(), kBlock);
  if (n == 0) return false;
  begin_ = pos_ = raw_.get();
  end_ = begin_ + n;
  return true;
}

bool TScanFileInput::Inflate() {
  for (;;) {
    if (z_.avail_in == 0 && !rawEnd_) {
      const size_t n = ReadRaw(raw_.get(), kBlock);
      if (failure_ != TFailure::None) return false;
      rawEnd_ = n == 0;
      z_.next_in = reinterpret_cast<Bytef*>(raw_.get());
      z_.avail_in = static_cast<uInt>(n);
    }
    if (streamEnd_) {
      if (z_.avail_in == 0 && rawEnd_) return false;  // the end of the last member
      inflateReset(&z_);  // another member follows, as gzip allows
      streamEnd_ = false;
    }
    z_.next_out = reinterpret_cast<Bytef*>(out_.get());
    z_.avail_out = static_cast<uInt>(kBlock);
    const int ret = inflate(&z_, Z_NO_FLUSH);
    const size_t produced = kBlock - z_.avail_out;
    if (ret == Z_STREAM_END) {
      streamEnd_ = true;
    } else if (ret == Z_BUF_ERROR || (ret == Z_OK && produced == 0)) {
      // No output with raw bytes still to come only means another round; with none left, the
      // stream was cut short.
      if (z_.avail_in == 0 && rawEnd_) failure_ = TFailure::Truncated;
    } else if (ret != Z_OK) {
      failure_ = TFailure::Damaged;
      detail_ = z_.msg ? z_.msg : "damaged data";
    }
    // Bytes inflated before the damage are still handed out; failure_ is already set and ends the
    // input at the next Refill.
    if (produced > 0) {
      begin_ = pos_ = out_.get();
      end_ = begin_ + produced;
      return true;
    }
    if (failure_ != TFailure::None) return false;
  }
}

}  // namespace extscan
