// Catches what the program writes to stderr while the object lives (file
// descriptor 2 goes to a temporary file meanwhile), for tests of what a
// failure leaves in the program's log.
#pragma once

#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace extscan::test {

class TStderrCapture {
 public:
  TStderrCapture() {
    char name[] = "/tmp/extscan-stderr-XXXXXX";
    fd_ = ::mkstemp(name);
    if (fd_ < 0) return;
    ::unlink(name);
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(fd_, 2);
  }
  ~TStderrCapture() { Restore(); }
  TStderrCapture(const TStderrCapture&) = delete;
  TStderrCapture& operator=(const TStderrCapture&) = delete;

  // Everything written so far; stderr is the real one again from here on.
  std::string Text() {
    Restore();
    std::string text;
    if (fd_ < 0) return text;
    char buffer[4096];
    ssize_t n;
    for (off_t at = 0; (n = ::pread(fd_, buffer, sizeof buffer, at)) > 0; at += n)
      text.append(buffer, static_cast<size_t>(n));
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }

  int fd_ = -1;
  int saved_ = -1;
};

}  // namespace extscan::test
