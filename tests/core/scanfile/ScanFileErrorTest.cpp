// Files that are no saved scan: each gets one error naming what is wrong and
// the offset where, and the catalogue read into is left empty. What the format
// allows (unknown fields, fields missing, older minor versions) is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/scanfile/ScanFileFixtures.h"

namespace extscan::test {
namespace {

// Opens the outer array with major version 1, minor version 2 and the header, and ends in a comma
// so that the root folder can follow directly. It is 56 bytes long, which matters for the offsets
// expected below.
const std::string kHead = "[1,2,{\"progname\":\"ncdu\",\"progver\":\"1.18\",\"timestamp\":5},";

// The entries go behind the root's own object, so they must bring their leading comma. The two
// brackets close the root folder and the outer array.
std::string Root(const std::string& entries) {
  return kHead + "[{\"name\":\"/r\"}" + entries + "]]";
}

struct TBadCase {
  const char* Name;
  std::string Text;
  const char* Says;  // part of the message
  long Offset;       // -1: not checked
};

TEST(ScanFileErrors, EachBadFileGetsOneClearErrorWithItsOffset) {
  std::string deep = kHead;
  // 4,097 folders counting the root, one more than the limit. Neither this text nor deepValue is
  // ever closed, so the depth has to be checked on the way down: a reader that needed the end
  // first would call them truncated.
  for (int i = 0; i < 4097; ++i) deep += i ? "[{\"name\":\"d\"}," : "[{\"name\":\"/r\"},";
  std::string deepValue = kHead + "[{\"name\":\"/r\",\"x\":";
  // This nesting is the value of an unknown field, so skipping a value has to count levels too.
  for (int i = 0; i < 100000; ++i) deepValue += "[";
  // A cut text reports its own length: substr(0, 70) keeps the 56 bytes of kHead and the 14 of the
  // root's bracket and object. Major version 2 reports 2, just behind the digit. The name with a
  // slash reports its entry's opening brace, behind kHead, those 14 bytes and a comma, hence
  // kHead.size() + 15. Of the sizes, 18446744073709551616 is 2^64 and 9223372036854775808 is 2^63;
  // 9223372036854775807 fits alone, but not with 1 more from a subfolder.
  const std::vector<TBadCase> cases = {
      {"empty", "", "the file is empty", 0},
      {"blank", "  \n", "holds no JSON", -1},
      {"not JSON", "hello", "not valid JSON", 0},
      {"truncated in the header", "[1,2,{\"progname\":\"nc", "truncated", 20},
      {"truncated in a folder", Root(",{\"name\":\"a\",\"asize\":1}").substr(0, 70), "truncated",
       70},
      {"truncated after the root", Root("").substr(0, Root("").size() - 1), "truncated", -1},
      {"an object at the top", "{}", "must begin with an array", -1},
      {"major version 2", "[2,0,{},[{\"name\":\"/r\"}]]", "major version 2", 2},
      {"major version as text", "[\"1\",2,{},[{\"name\":\"/r\"}]]", "version must be", -1},
      {"a fractional version", "[1.5,2,{},[{\"name\":\"/r\"}]]", "version must be", -1},
      {"the header not an object", "[1,2,[],[{\"name\":\"/r\"}]]", "header must be an object", -1},
      {"no root", "[1,2,{}]", "holds no folder", -1},
      {"a root that is an object", "[1,2,{},{\"name\":\"/r\"}]", "root must be a folder", -1},
      {"a folder without its object", kHead + "[[{\"name\":\"/r\"}]]]", "its own object", -1},
      {"an entry that is a number", Root(",5"), "must be an object or an array", -1},
      {"asize as text", Root(",{\"name\":\"a\",\"asize\":\"1\"}"), "\"asize\" must be a number",
       -1},
      {"asize negative", Root(",{\"name\":\"a\",\"asize\":-1}"), "\"asize\" is negative", -1},
      {"asize fractional", Root(",{\"name\":\"a\",\"asize\":1.5}"), "must be a whole number", -1},
      {"asize beyond 64 bits", Root(",{\"name\":\"a\",\"asize\":18446744073709551616}"),
       "beyond 64 bits", -1},
      {"dsize beyond 64 bits", Root(",{\"name\":\"a\",\"dsize\":99999999999999999999999}"),
       "beyond 64 bits", -1},
      {"asize beyond 63 bits", Root(",{\"name\":\"a\",\"asize\":9223372036854775808}"),
       "beyond 63 bits", -1},
      {"sizes that add up past 63 bits",
       Root(",{\"name\":\"a\",\"asize\":9223372036854775807},[{\"name\":\"d\"},"
            "{\"name\":\"b\",\"asize\":1}]"),
       "add up to more than 63 bits", -1},
      {"a number as name", Root(",{\"name\":5}"), "\"name\" must be a string", -1},
      {"notreg as number", Root(",{\"name\":\"a\",\"notreg\":1}"), "true or false", -1},
      {"a name with a slash", Root(",{\"name\":\"a/b\"}"), "holding \"/\"",
       static_cast<long>(kHead.size() + 15)},
      {"a name with NUL", Root(",{\"name\":\"a\\u0000b\"}"), "holding NUL", -1},
      {"an empty name", Root(",{\"name\":\"\"}"), "an empty name", -1},
      {"a dot", Root(",{\"name\":\".\"}"), "the name \".\"", -1},
      {"two dots", Root(",[{\"name\":\"..\"}]"), "the name \"..\"", -1},
      {"no name", Root(",{\"asize\":1}"), "without a name", -1},
      {"a relative root", kHead + "[{\"name\":\"r\"}]]", "not an absolute path", -1},
      {"a root without name", kHead + "[{\"asize\":1}]]", "root has no name", -1},
      {"folders too deep", deep, "nested deeper than 4,096 levels", -1},
      {"a value nested too deep", deepValue, "nested deeper than 4,096 levels", -1},
      {"garbage after the end", Root("") + "x", "not valid JSON", -1},
      {"a raw control character", Root(",{\"name\":\"a\x01\"}"), "not valid JSON", -1},
  };
  for (const TBadCase& c : cases) {
    THDsInfo ds;
    try {
      ReadInto(ds, c.Text);
      ADD_FAILURE() << c.Name << ": read without an error";
    } catch (const EScanFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos)
          << c.Name << ": " << e.what();
      if (c.Offset >= 0) {
        EXPECT_EQ(e.Offset, static_cast<uint64_t>(c.Offset)) << c.Name;
      }
      // Holds for the cases marked -1 too: which offset is left open there, but there must be one.
      EXPECT_NE(e.Offset, EScanFileError::npos) << c.Name;
    }
    // Some texts hold good entries before the bad spot, such as "a" where the sizes add up too
    // far; none of them may stay behind.
    EXPECT_EQ(ds.Count(), 0) << c.Name;
  }
}

// 4,096 folders deep is what the reader still takes.
TEST(ScanFileErrors, FoldersAtTheDepthLimitAreRead) {
  std::string text = kHead;
  // The root takes no leading comma since kHead ends in one; each later folder is an entry of the
  // one before and needs it. The root and 4,095 times "d" make 4,096 levels.
  for (int i = 0; i < 4096; ++i) text += i ? ",[{\"name\":\"d\"}" : "[{\"name\":\"/r\"}";
  text += ",{\"name\":\"leaf.x\",\"asize\":2}";
  for (int i = 0; i < 4096; ++i) text += "]";
  text += "]";
  THDsInfo ds;
  ReadInto(ds, text);
  ASSERT_EQ(ds.Count(), 1);
  EXPECT_EQ(ds.Items(0)->Items(0)->Size(), 2);
  // The sum is 8,199 bytes, more than Linux's PATH_MAX of 4,096, so a path read from a file may be
  // longer than a system call would take.
  EXPECT_EQ(ds.Items(0)->Items(0)->FullPath().size(), 3 + 4095 * 2 + 6);  // "/r/", "d/" each, "leaf.x"
}

TEST(ScanFileErrors, WhatTheFormatAllowsIsRead) {
  // Unknown fields (also containers) are skipped, fields may be missing, an
  // older minor version and elements after the root are read; entries left
  // out by a pattern, and everything inside folders not entered, are no files.
  const std::string text =
      "[1,0,{\"progname\":\"gdu\",\"extra\":{\"a\":[1,{\"b\":null}]}},"
      "[{\"name\":\"/r/\",\"future\":[[[]]],\"asize\":4096},"
      "{\"name\":\"f.TXT\",\"asize\":7,\"uid\":1,\"unknown\":{\"x\":1}},"
      "{\"name\":\"skipped.txt\",\"asize\":9,\"excluded\":\"pattern\"},"
      "[{\"name\":\"proc\",\"excluded\":\"kernfs\"},{\"name\":\"inside.txt\",\"asize\":1}],"
      "[{\"name\":\"gone\",\"excluded\":\"pattern\"},{\"name\":\"in.txt\"}],"
      "[{\"name\":\"mnt\",\"dev\":44,\"excluded\":\"othfs\"},{\"name\":\"in2.txt\"}],"
      "[{\"name\":\"s\"},{\"name\":\"g.txt\",\"mode\":33060,\"mtime\":77}],"
      "{\"name\":\"\xff.bin\"}],"
      "\"after\",{\"x\":1}]";
  THDsInfo ds;
  const TScanFileInfo info = ReadInto(ds, text);
  EXPECT_EQ(info.Minor, 0u);
  EXPECT_EQ(info.ProgName, "gdu");
  EXPECT_EQ(info.Timestamp, 0);
  // A missing asize or mtime reads as 0. Mode 33060 is octal 100444, a regular file without write
  // permission, and gives attribute 33 where the files without a mode get 32. The root's trailing
  // slash is not doubled in the paths, and f.TXT is grouped under .txt.
  EXPECT_EQ(Listing(ds), "[.bin]\n  /r/\xff.bin 0 t0 a32\n"
                         "[.txt]\n  /r/f.TXT 7 t0 a32\n  /r/s/g.txt 0 t77 a33\n");
  // Folders not entered stay in the scan's tree as such (ncdu 1.x's "othfs"
  // written as the format names it), what a pattern left out stays left out.
  EXPECT_EQ(ds.Exclusions().Files, 1u);
  // Only "gone" counts: "proc" and "mnt" were left out for other reasons than a pattern.
  EXPECT_EQ(ds.Exclusions().Folders, 1u);
  TTempFolder out("extscan-allowed");
  const std::string again = Exported(ds, out.Path().string());
  // The bracket closes right behind the folder's object, so this also shows that "in2.txt" was not
  // written back inside it.
  EXPECT_NE(again.find("[{\"name\":\"mnt\",\"dev\":44,\"excluded\":\"otherfs\"}]"), std::string::npos)
      << again;
  EXPECT_NE(again.find("[{\"name\":\"proc\",\"excluded\":\"kernfs\"}]"), std::string::npos);
  EXPECT_NE(again.find("[{\"name\":\"gone\",\"excluded\":\"pattern\"}]"), std::string::npos);
}

}  // namespace
}  // namespace extscan::test
