// Paths handed to other programs: file:// URIs with every byte but the
// unreserved ones percent-encoded, text/uri-list, and when a path may go as
// plain text. GLib's g_filename_from_uri, which GTK file managers and
// terminals use to read a pasted or dropped uri-list, gives back the exact
// bytes of every path.
#include <gtest/gtest.h>
#include <glib.h>

#include <string>
#include <vector>

#include "text/PathTransfer.h"

namespace {

using namespace extscan;

// Checks the text forms of a path against one shared table and against GLib as an independent
// reader. The table gives each path its expected URI and whether it may go as plain text; the
// second test reuses its paths for the round trip and adds nearly every single byte. Lists of
// paths are tested last, where one unfit path decides for the whole list.
struct TPathCase {
  const char* name;
  std::string path;
  std::string uri;
  bool plain;
};

const std::vector<TPathCase>& PathCases() {
  // Some literals are split before the b because a hex escape takes in every hex digit that
  // follows, and b is one.
  static const std::vector<TPathCase> cases = {
      {"letters and digits", "/data/a1.txt", "file:///data/a1.txt", true},
      {"unreserved marks", "/x/a-b_c.d~e", "file:///x/a-b_c.d~e", true},
      {"blank", "/my docs/a b", "file:///my%20docs/a%20b", true},
      {"backslash", "/data/back\\slash.txt", "file:///data/back%5Cslash.txt", true},
      {"reserved and sub-delims", "/a%b#c?d;e=f&g+h:i@j!k'l(m)n,o*p$q[r]",
       "file:///a%25b%23c%3Fd%3Be%3Df%26g%2Bh%3Ai%40j%21k%27l%28m%29n%2Co%2Ap%24q%5Br%5D", true},
      {"newline", "/data/two\nlines", "file:///data/two%0Alines", false},
      {"carriage return", "/data/a\rb", "file:///data/a%0Db", false},
      {"tab (no line break)", "/data/a\tb", "file:///data/a%09b", true},
      {"invalid UTF-8", "/data/bad\xff.txt", "file:///data/bad%FF.txt", false},
      {"Hangul", "/자료/한글.txt", "file:///%EC%9E%90%EB%A3%8C/%ED%95%9C%EA%B8%80.txt", true},
      {"line separator U+2028", "/a\xe2\x80\xa8" "b", "file:///a%E2%80%A8b", false},
      {"next line U+0085", "/a\xc2\x85" "b", "file:///a%C2%85b", false},
      {"escape byte", "/a\x1b[31mb", "file:///a%1B%5B31mb", true},
      {"root", "/", "file:///", true},
  };
  return cases;
}

TEST(PathTransfer, UrisAndPlainText) {
  for (const TPathCase& c : PathCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileUri(c.path), c.uri);
    EXPECT_EQ(IsPlainPathText(c.path), c.plain);
  }
}

TEST(PathTransfer, GlibReadsTheExactBytesBack) {
  std::vector<std::string> every;
  // Zero is left out because it would end the C string, and the slash because it separates
  // components. The y puts each tested byte inside a name, not at its end.
  for (int byte = 1; byte < 256; ++byte)
    if (byte != '/') every.push_back(std::string("/x/") + static_cast<char>(byte) + "y");
  for (const TPathCase& c : PathCases()) every.push_back(c.path);
  for (const std::string& path : every) {
    SCOPED_TRACE(FileUri(path));
    GError* error = nullptr;
    gchar* back = g_filename_from_uri(FileUri(path).c_str(), nullptr, &error);
    // Stops here on failure, since building a std::string from a null pointer is undefined.
    ASSERT_NE(back, nullptr) << (error ? error->message : "");
    EXPECT_EQ(std::string(back), path);
    g_free(back);
  }
  // The uri-list as a GTK program splits it.
  const std::vector<std::string> paths = {"/a b", "/c\nd", "/e\xfe"};
  const std::string list = UriList(paths);
  // The newline inside the second path is encoded as %0A, so only the CRLF after each URI splits
  // the list and three paths stay three entries.
  EXPECT_EQ(list, "file:///a%20b\r\nfile:///c%0Ad\r\nfile:///e%FE\r\n");
  gchar** uris = g_uri_list_extract_uris(list.c_str());
  ASSERT_NE(uris, nullptr);
  size_t count = 0;
  for (; uris[count]; ++count) {
    gchar* back = g_filename_from_uri(uris[count], nullptr, nullptr);
    ASSERT_NE(back, nullptr);
    // Checked before paths is indexed, in case the split gives more entries than went in; the
    // comparison after the loop catches fewer.
    ASSERT_LT(count, paths.size());
    EXPECT_EQ(std::string(back), paths[count]);
    g_free(back);
  }
  EXPECT_EQ(count, paths.size());
  // Frees the strings together with the array that holds them.
  g_strfreev(uris);
}

TEST(PathTransfer, PlainTextOnlyWhenEveryPathIsItsOwnText) {
  EXPECT_EQ(PlainPathText({"/a", "/b\\c"}), std::optional<std::string>("/a\n/b\\c"));
  EXPECT_EQ(PlainPathText({"/a"}), std::optional<std::string>("/a"));
  // One path with a line break leaves no plain text for the whole list, because paths are joined
  // by newlines and it would read as two.
  EXPECT_EQ(PlainPathText({"/a", "/two\nlines"}), std::nullopt);
  EXPECT_EQ(PlainPathText({"/bad\xff", "/a"}), std::nullopt);
  EXPECT_EQ(UriList({}), "");
}

}  // namespace
