// Suggested types read from a scanned temp tree: which bytes of a sample are
// looked at, the groups' suggestions, files that changed since the scan (gone,
// emptied, replaced by a FIFO), links, unreadable files, and that nothing but
// the samples is opened, each once.
#include "rules/TypeSuggestion.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/DeepFolder.h"
#include "common/TempFolder.h"
#include "common/Unprivileged.h"
#include "model/HCoreClasses.h"
#include "sys/FileDescriptor.h"
#include "sys/PathParts.h"

using namespace std::string_literals;

namespace extscan::test {
namespace {

const char* Name(TContentVerdict v) {
  return v == TContentVerdict::Text ? "Text" : v == TContentVerdict::Binary ? "Binary" : "None";
}

std::string Text(size_t n) {
  std::string s;
  while (s.size() < n) s += "line of text\n";
  s.resize(n);
  return s;
}

// Text of Size bytes with Patch written over it at Offset.
std::string TextWith(size_t Size, size_t Offset, const std::string& Patch) {
  std::string s = Text(Size);
  s.replace(Offset, Patch.size(), Patch);
  return s;
}

class SuggestTree : public ::testing::Test {
 protected:
  test::TTempFolder temp_{"extscan-suggest"};
  const std::string root_ = temp_.Path().string();
  THDsInfo ds_;

  std::string Path(const std::string& rel) const { return root_ + "/" + rel; }
  void Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(Path(rel)).parent_path());
    std::ofstream(Path(rel), std::ios::binary) << bytes;
  }
  void Scan() {
    ds_.SetSorted(true);
    ds_.Scan(root_);
  }
  const THExtInfo* Group(const std::string& ext) {
    const int32_t i = ds_.IndexOf(ext);
    EXPECT_GE(i, 0) << ext;
    return i < 0 ? nullptr : ds_.Items(i);
  }
  std::vector<const THExtInfo*> AllGroups() const {
    std::vector<const THExtInfo*> groups;
    for (int32_t i = 0; i < ds_.Count(); ++i) groups.push_back(ds_.Items(i));
    return groups;
  }
  const THFileItem* Item(const std::string& rel) const {
    for (int32_t g = 0; g < ds_.Count(); ++g)
      for (const THFileItem* item : ds_.Items(g)->FileList)
        if (item->FullPath() == Path(rel)) return item;
    ADD_FAILURE() << rel << " not scanned";
    return nullptr;
  }
  // "name=Verdict/error" for each sample of a result, in order.
  std::string Describe(const TGroupSuggestion& g) const {
    std::string out = SuggestionWord(g.Suggestion);
    out.append(" ").append(std::to_string(g.Text)).append("t");
    out.append(std::to_string(g.Binary)).append("b");
    out.append(std::to_string(g.NoVerdict)).append("n:");
    for (const TSampleResult& s : g.Samples) {
      out.append(" ").append(s.Item->Name()).append("=").append(Name(s.Verdict));
      if (s.Error) out.append("/").append(strerrorname_np(s.Error));
    }
    return out;
  }
};

// The bytes that decide: block A is the first 8,192 bytes, block B the 8,192
// at half the size rounded down to 4 KiB, read only above 65,536 bytes;
// padding counts as padding only where block A ends the file.
TEST_F(SuggestTree, OnlyTheTwoBlocksAreLookedAt) {
  // One NUL in a block of text is far under an eighth: it makes the block
  // binary wherever it sits, so it shows which bytes were looked at.
  const std::string nul(1, '\0');
  const std::vector<std::tuple<std::string, std::string, TContentVerdict>> cases = {
      {"pad8192", Text(100) + std::string(8092, '\0'), TContentVerdict::Text},
      {"pad8193", Text(100) + std::string(8093, '\0'), TContentVerdict::Binary},
      {"padonly", std::string(5000, '\0'), TContentVerdict::Binary},
      {"eofonly", "\x1A", TContentVerdict::None},
      {"nul8191", TextWith(60000, 8191, nul), TContentVerdict::Binary},
      {"nul8192", TextWith(60000, 8192, nul), TContentVerdict::Text},
      {"ctl8128", TextWith(60000, 8128, std::string(64, '\x01')), TContentVerdict::Binary},
      {"ctl8129", TextWith(60000, 8129, std::string(64, '\x01')), TContentVerdict::Text},
      {"mid65536", TextWith(65536, 32768, nul), TContentVerdict::Text},
      {"mid65537", TextWith(65537, 32768, nul), TContentVerdict::Binary},
      // 200,000 bytes: block B is 98,304 .. 106,495.
      {"before_b", TextWith(200000, 98303, nul), TContentVerdict::Text},
      {"first_of_b", TextWith(200000, 98304, nul), TContentVerdict::Binary},
      {"last_of_b", TextWith(200000, 106495, nul), TContentVerdict::Binary},
      {"after_b", TextWith(200000, 106496, nul), TContentVerdict::Text},
      {"bom_big", TextWith(200000, 0, "\xEF\xBB\xBF" + nul) + std::string(1000, '\x01'),
       TContentVerdict::Text},
      {"utf16le", "\xFF\xFE"s + std::string("h\0i\0\x01\0"s), TContentVerdict::Text},
      {"euckr", std::string(300, ' ') + "\xC7\xD1\xB1\xDB\xBE\xEE\r\n", TContentVerdict::Text},
      {"eof_mark", Text(3000) + "\x1A", TContentVerdict::Text},
      {"utf8cut", std::string(8191, 'a') + "\xED\x95\x9C" + Text(100), TContentVerdict::Text},
      // 가글대 ending in a newline, UTF-16LE without a mark: NULs at both parities.
      {"utf16ko", "\x00\xAC\x00\xAE\x00\xB3 \0\x5C\xD5\n\0"s, TContentVerdict::Text},
      // A PDF file is binary even where both its blocks are text; block B
      // is not read.
      {"pdf", "%PDF-1.4\n" + Text(200000), TContentVerdict::Binary},
      {"iso2022kr", "\x1B$)C\r\n\x0E\x47\x51\x31\x5B\x0F\r\n"s, TContentVerdict::Text},
  };
  for (const auto& [name, bytes, want] : cases) Write(name + ".x", bytes);
  Scan();
  for (const auto& [name, bytes, want] : cases) {
    const THFileItem* item = Item(name + ".x");
    ASSERT_TRUE(item);
    const TSampleResult r = ReadSample(*item);
    EXPECT_EQ(r.Error, 0) << name;
    EXPECT_STREQ(Name(r.Verdict), Name(want)) << name;
  }
}

TEST_F(SuggestTree, GroupsGetASuggestionFromTheirSamples) {
  Write("a/one.txt", Text(10));
  Write("a/two.txt", Text(5000));
  Write("b/three.TXT", Text(200));
  Write("prog.bin",
        "\x7F"
        "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0"s);
  Write("text.dat", Text(50));
  Write("image.dat", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s);
  Write("e1.emp", "");
  Write("e2.emp", "");
  Write("zeros.pad", std::string(4096, '\0'));
  Write("Makefile", Text(30));
  Scan();

  std::atomic<size_t> done{0};
  TSuggestOptions options;
  options.GroupsDone = &done;
  const auto groups = AllGroups();
  const auto results = SuggestTypes(groups, options);
  ASSERT_EQ(results.size(), groups.size());
  EXPECT_EQ(done.load(), groups.size());
  std::map<std::string, std::string> got;
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].Group, groups[i]);
    got[results[i].Group->Ext] = Describe(results[i]);
  }
  // Three .txt files (in the scan's order): each is one of first, last,
  // largest and smallest, so all three are samples.
  const std::string txtWant = "ASCII 3t0b0n:";

  EXPECT_EQ(got[""], "ASCII 1t0b0n: Makefile=Text");
  EXPECT_EQ(got[".bin"], "Binary 0t1b0n: prog.bin=Binary");
  EXPECT_EQ(got[".emp"], "- 0t0b0n:");
  EXPECT_EQ(got[".pad"], "Binary 0t1b0n: zeros.pad=Binary");
  EXPECT_EQ(got[".txt"].substr(0, txtWant.size()), txtWant);
  // The order of the .dat files is the scan's; either way both are samples.
  EXPECT_TRUE(got[".dat"] == "mixed 1t1b0n: text.dat=Text image.dat=Binary" ||
              got[".dat"] == "mixed 1t1b0n: image.dat=Binary text.dat=Text")
      << got[".dat"];

  // One thread or many: the same results.
  options.Threads = 1;
  const auto single = SuggestTypes(groups, options);
  ASSERT_EQ(single.size(), results.size());
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(Describe(single[i]), Describe(results[i]));
}

TEST_F(SuggestTree, FilesThatChangedSinceTheScanOrAreNoFilesGiveNoVerdict) {
  Write("ok.s", Text(100));  // the largest: always a sample
  Write("gone.s", Text(41));
  Write("emptied.s", Text(42));
  Write("fifo.s", Text(43));
  Write("sub/deep.s", Text(44));
  ASSERT_EQ(symlink("ok.s", Path("link.s").c_str()), 0);
  Scan();
  const THExtInfo* group = Group(".s");
  ASSERT_TRUE(group);
  ASSERT_EQ(group->Count(), 6);

  ASSERT_EQ(unlink(Path("gone.s").c_str()), 0);
  ASSERT_EQ(truncate(Path("emptied.s").c_str(), 0), 0);
  ASSERT_EQ(unlink(Path("fifo.s").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("fifo.s").c_str(), 0644), 0);  // opening must not wait for a writer
  std::filesystem::remove_all(Path("sub"));
  Write("sub", "a file where the folder was");

  std::map<std::string, std::pair<int, TContentVerdict>> got;
  for (const THFileItem* item : group->FileList) {
    const TSampleResult r = ReadSample(*item);
    EXPECT_EQ(r.Item, item);
    got[std::string(item->Name())] = {r.Error, r.Verdict};
  }
  using P = std::pair<int, TContentVerdict>;
  EXPECT_EQ(got["ok.s"], P(0, TContentVerdict::Text));
  EXPECT_EQ(got["gone.s"], P(ENOENT, TContentVerdict::None));
  EXPECT_EQ(got["deep.s"], P(ENOENT, TContentVerdict::None));  // its folder is a file now
  EXPECT_EQ(got["emptied.s"], P(0, TContentVerdict::None));
  EXPECT_EQ(got["fifo.s"], P(EINVAL, TContentVerdict::None));
  EXPECT_EQ(got["link.s"], P(ELOOP, TContentVerdict::None));
  TSampleResult gone;
  gone.Error = ENOENT;
  EXPECT_TRUE(gone.Vanished());

  // The group: whatever the samples were, the readable one decides.
  const auto results = SuggestTypes({group});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].Suggestion, TSuggestion::Ascii);
  EXPECT_EQ(results[0].Text, 1);
  EXPECT_EQ(results[0].NoVerdict, static_cast<int>(results[0].Samples.size()) - 1);
}

// Symbolic links are never samples, though the scan files them with their
// own size (their target's length, often the smallest in the group): the
// samples are the regular files, and the reason counts only those.
TEST_F(SuggestTree, LinksTakeNoSampleSlots) {
  Write("big.l", Text(5000));
  Write("mid.l", Text(10));  // the smallest regular file
  Write("bin/prog.l", "\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0"s);
  ASSERT_EQ(symlink("big.l", Path("a.l").c_str()), 0);
  ASSERT_EQ(symlink("bin/prog.l", Path("z.l").c_str()), 0);
  ASSERT_EQ(symlink("missing-target", Path("dangling.l").c_str()), 0);
  Write("only/x.k", Text(40));
  ASSERT_EQ(symlink("x.k", Path("only/y.k").c_str()), 0);
  Scan();
  const THExtInfo* links = Group(".l");
  const THExtInfo* one = Group(".k");
  ASSERT_TRUE(links && one);
  ASSERT_EQ(links->Count(), 6);
  const auto results = SuggestTypes({links, one});
  ASSERT_EQ(results.size(), 2u);
  std::map<std::string, int> samples;
  for (const TSampleResult& s : results[0].Samples) {
    ++samples[std::string(s.Item->Name())];
    EXPECT_EQ(s.Error, 0) << s.Item->Name();
  }
  EXPECT_EQ(samples, (std::map<std::string, int>{{"big.l", 1}, {"mid.l", 1}, {"prog.l", 1}}));
  EXPECT_EQ(results[0].Suggestion, TSuggestion::Mixed);
  EXPECT_EQ(results[0].NoVerdict, 0);
  EXPECT_EQ(Describe(results[1]), "ASCII 1t0b0n: x.k=Text");
}

// More than eight files: four more samples, evenly spaced in the walk's
// order, so that a binary stretch in the middle of a big group shows.
TEST_F(SuggestTree, BigGroupsGetSpacedSamples) {
  // Folders a to e hold six files each, all of one size; the walk files
  // them folder by folder (in the order the listing gives); c's files are
  // binary.
  for (const char folder : {'a', 'b', 'c', 'd', 'e'})
    for (int i = 0; i < 6; ++i)
      Write(std::string(1, folder) + "/f" + std::to_string(i) + ".m",
            folder == 'c' ? std::string(100, '\x01') : Text(100));
  for (int i = 0; i < 8; ++i) Write("few/f" + std::to_string(i) + ".n", Text(100));
  Scan();
  const THExtInfo* many = Group(".m");
  const THExtInfo* few = Group(".n");
  ASSERT_TRUE(many && few);
  const auto results = SuggestTypes({many, few});
  ASSERT_EQ(results.size(), 2u);
  // First and last (also largest and smallest), then ranks 6, 12, 18, 24:
  // the first files of the second to the fifth folder, so every folder.
  ASSERT_EQ(results[0].Samples.size(), 6u);
  const std::vector<size_t> ranks = {0, 29, 6, 12, 18, 24};
  std::set<std::string_view> folders;
  for (size_t k = 0; k < ranks.size(); ++k) {
    const THFileItem* item = results[0].Samples[k].Item;
    EXPECT_EQ(item, many->FileList[ranks[k]]) << k;
    folders.insert(item->Dir()->PrefixView().substr(root_.size() + 1, 1));
  }
  EXPECT_EQ(folders.size(), 5u);
  EXPECT_EQ(results[0].Suggestion, TSuggestion::Mixed);
  EXPECT_GE(results[0].Binary, 1);
  // Eight files: the first and the last only.
  EXPECT_EQ(results[1].Samples.size(), 2u);
}

// The scan files paths of any length; their samples are read too (opened
// folder by folder), and one that vanished is still told from one that is
// unreadable.
TEST_F(SuggestTree, SamplesWithPathsLongerThanTheKernelTakes) {
  const std::map<std::string, std::string> files = {
      {"far.txt", Text(300)}, {"gone.txt", Text(20)}, {"far.bin", "\x01\x02\x03\x04"}};
  const std::string deep = MakeDeepFolder(root_, 4200, files);
  Scan();
  const THExtInfo* text = Group(".txt");
  const THExtInfo* binary = Group(".bin");
  ASSERT_TRUE(text && binary);
  ASSERT_GT(text->FileList[0]->FullPath().size(), 4200u);
  const TFd folder(OpenPath(deep, O_PATH | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(unlinkat(folder.Get(), "gone.txt", 0), 0);
  const auto results = SuggestTypes({text, binary});
  ASSERT_EQ(results.size(), 2u);
  EXPECT_TRUE(Describe(results[0]) == "ASCII 1t0b1n: far.txt=Text gone.txt=None/ENOENT" ||
              Describe(results[0]) == "ASCII 1t0b1n: gone.txt=None/ENOENT far.txt=Text")
      << Describe(results[0]);
  EXPECT_EQ(Describe(results[1]), "Binary 0t1b0n: far.bin=Binary");
}

// As an unprivileged user: a file without read permission is unreadable, and
// a readable file of another owner is read although it may not be opened
// without touching its access time.
TEST_F(SuggestTree, UnreadableFileAndFileOfAnotherOwner) {
  ASSERT_EQ(chmod(root_.c_str(), 0755), 0);
  Write("closed.u", Text(10));
  Write("open.u", Text(20));
  ASSERT_EQ(chmod(Path("closed.u").c_str(), 0), 0);
  ASSERT_EQ(chmod(Path("open.u").c_str(), 0644), 0);
  Scan();
  const THExtInfo* group = Group(".u");
  ASSERT_TRUE(group);
  std::string error;
  const auto got = RunUnprivileged(
      [&] {
        const auto r = SuggestTypes({group});
        return r.size() == 1 ? Describe(r[0]) : "no result";
      },
      error);
  ASSERT_TRUE(got) << error;
  EXPECT_TRUE(*got == "ASCII 1t0b1n: closed.u=None/EACCES open.u=Text" ||
              *got == "ASCII 1t0b1n: open.u=Text closed.u=None/EACCES")
      << *got;
}

TEST_F(SuggestTree, ReadingLeavesTheAccessTime) {
  Write("old.t", Text(100));
  const timespec times[2] = {{946684800, 0}, {0, UTIME_NOW}};  // atime 2000-01-01, mtime now
  ASSERT_EQ(utimensat(AT_FDCWD, Path("old.t").c_str(), times, 0), 0);
  Scan();
  const THFileItem* item = Item("old.t");
  ASSERT_TRUE(item);
  EXPECT_EQ(ReadSample(*item).Verdict, TContentVerdict::Text);
  struct stat st;
  ASSERT_EQ(stat(Path("old.t").c_str(), &st), 0);
  EXPECT_EQ(st.st_atim.tv_sec, 946684800);
}

// Watched with inotify: the samples are opened once each, no other file is.
TEST_F(SuggestTree, OnlyTheSamplesAreOpenedEachOnce) {
  Write("a.w", Text(30));      // first
  Write("b.w", Text(90000));   // largest, two blocks
  Write("c.w", Text(30));      // neither
  Write("d.w", Text(5));       // smallest
  Write("e.w", "");            // empty
  Write("f.w", Text(70));      // last non-empty
  Write("g.w", "");            // empty
  Write("h.other", Text(10));  // another group, not asked for
  Scan();
  const THExtInfo* group = Group(".w");
  ASSERT_TRUE(group);

  const int in = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(in, 0);
  ASSERT_GE(inotify_add_watch(in, root_.c_str(), IN_OPEN), 0);
  const auto results = SuggestTypes({group}, {.Threads = 4});
  std::map<std::string, int> opened;
  alignas(inotify_event) char buf[8192];
  for (ssize_t n; (n = read(in, buf, sizeof buf)) > 0;)
    for (char* p = buf; p < buf + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(p);
      if (e->len) ++opened[e->name];
      p += sizeof(inotify_event) + e->len;
    }
  close(in);

  ASSERT_EQ(results.size(), 1u);
  std::map<std::string, int> samples;
  for (const TSampleResult& s : results[0].Samples) ++samples[std::string(s.Item->Name())];
  // The files in the scan's order decide which are first, last, largest and
  // smallest; whatever that order, the opened files are exactly the samples.
  EXPECT_EQ(opened, samples);
  EXPECT_EQ(samples.count("e.w") + samples.count("g.w") + samples.count("h.other"), 0u);
  EXPECT_GE(samples.size(), 2u);
  EXPECT_LE(samples.size(), kMaxSamples);
}

TEST_F(SuggestTree, CancelledBeforeTheStartGivesNothing) {
  Write("a.c", Text(10));
  Write("b.h", Text(10));
  Write("e.z", "");
  Scan();
  const std::atomic<bool> cancel{true};
  std::atomic<size_t> done{0};
  const auto groups = AllGroups();
  EXPECT_TRUE(SuggestTypes(groups, {.Cancel = &cancel, .GroupsDone = &done}).empty());
  EXPECT_LT(done.load(), groups.size());
  EXPECT_TRUE(SuggestTypes({}, {}).empty());
}

}  // namespace
}  // namespace extscan::test
