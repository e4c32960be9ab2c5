// Fixtures of the saved-scan tests: a tree of awkward names, the catalogue as
// text (every group with its files, their sizes, times and attributes), a
// scan written out to bytes, and other programs run on a file.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/scan/ScanFixtures.h"
#include "model/HCoreClasses.h"
#include "scanfile/ScanFile.h"

namespace extscan::test {

enum class TListed { Everything, PathsAndSizes };

// The catalogue group by group, file by file (the --files listing's facts,
// and with Everything also each file's time and attributes).
inline std::string Listing(const THDsInfo& ds, TListed What = TListed::Everything) {
  std::string s;
  for (int32_t i = 0; i < ds.Count(); ++i) {
    const THExtInfo* g = ds.Items(i);
    s += "[" + g->Ext + "]\n";
    for (const THFileItem* item : g->FileList) {
      s += "  " + item->FullPath() + " " + std::to_string(item->Size());
      if (What == TListed::Everything)
        s += " t" + std::to_string(item->Mtime()) + " a" + std::to_string(item->Attr());
      s += "\n";
    }
  }
  return s;
}

inline std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The catalogue's scan as its file's bytes. The file goes to a folder of its
// own, outside the scanned tree: made and removed there it would change the
// scanned folder's modification time, which a later scan records (a test
// comparing two scans then failed whenever a second began in between).
inline std::string Exported(const THDsInfo& ds, const std::string& /*scanned folder*/,
                            int64_t when = 1000) {
  const TTempFolder out("extscan-exported");
  const std::string path = (out.Path() / "exported.json").string();
  EXPECT_EQ(SaveScanFile(path, ds, OwnScanFileInfo(when)), 0);
  std::string bytes = ReadWhole(path);
  unlink(path.c_str());
  return bytes;
}

inline void ScanInto(THDsInfo& ds, const std::string& folder, const TScanOptions& o = {}) {
  ds.SetSorted(true);
  TScanOptions options = o;
  options.KeepEntryFacts = true;
  ds.Scan(folder, options);
}

inline TScanFileInfo ReadInto(THDsInfo& ds, const std::string& bytes, bool facts = true) {
  ds.SetSorted(true);
  TReadScanOptions o;
  o.KeepEntryFacts = facts;
  return ReadScanBytes(bytes.data(), bytes.size(), ds, o);
}

// Runs a shell command; its exit status, stdout into Out.
inline int RunShell(const std::string& command, std::string* Out = nullptr) {
  FILE* p = popen(command.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int status = pclose(p);
  if (Out) *Out = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HaveProgram(const std::string& name) {
  return RunShell("command -v " + name + " >/dev/null 2>&1") == 0;
}

inline std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Names a file system takes that are hard for a saved scan: bytes that are
// not UTF-8, control characters, a line break, quote and backslash, Korean,
// 255 bytes; hard links, a FIFO, a symbolic link, an empty and a nested folder.
inline void MakeAwkwardTree(const TempTree& t, bool WithInvalidUtf8 = true) {
  t.Dir("sub");
  t.Dir("sub/deeper");
  t.Dir("empty");
  t.File("plain.txt", 10);
  t.File("Upper.TXT", 3);
  if (WithInvalidUtf8) t.File("bad\xff\xfe.b\xfe", 1);
  t.File("ctl\x01\x1f\x7f.txt", 2);
  t.File("new\nline.txt", 4);
  t.File("quote\"back\\slash.q", 5);
  t.File("\xed\x95\x9c\xea\xb8\x80.dat", 2048);
  t.File(std::string(251, 'n') + ".lng", 7);
  t.File(".profile", 1);
  t.File("noext", 0);
  t.File("sub/a.txt", 3);
  t.File("sub/deeper/big.bin", 100000);
  ASSERT_EQ(link(t.Path("sub/a.txt").c_str(), t.Path("sub/deeper/hard.txt").c_str()), 0);
  ASSERT_EQ(mkfifo(t.Path("sub/pipe").c_str(), 0644), 0);
  t.Link("plain.txt", "sub/link.lnk");
}

}  // namespace extscan::test
