// The preview's rules: which suggestions can be applied and with which word,
// which rows are ticked when it opens, and the text that says what decided
// each suggestion (counts, the first binary sample's path, the samples that
// gave no verdict by cause).
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "model/HCoreClasses.h"
#include "rules/SuggestPreview.h"

using namespace extscan;

TEST(SuggestPreview, WhatCanBeAppliedAndWhatIsTickedWhenItOpens) {
  struct TCase {
    TSuggestion Suggestion;
    const char* Word;  // the group's word now
    bool CanApply;
    const char* Applied;
    bool Ticked;
  };
  const TCase cases[] = {
      {TSuggestion::Ascii, "", true, "ASCII", true},
      {TSuggestion::Binary, "", true, "Binary", true},
      // A word the user or the library gave stays unless the user asks.
      {TSuggestion::Ascii, "Binary", true, "ASCII", false},
      {TSuggestion::Binary, "Binary", true, "Binary", false},
      {TSuggestion::Ascii, "Ignore", true, "ASCII", false},
      {TSuggestion::Binary, "Text", true, "Binary", false},  // hand-edited library
      // Mixed and none are never applied.
      {TSuggestion::Mixed, "", false, "", false},
      {TSuggestion::None, "", false, "", false},
      {TSuggestion::Mixed, "ASCII", false, "", false},
  };
  for (const TCase& c : cases) {
    THExtInfo group;
    group.Ext = ".x";
    group.FileType = c.Word;
    TGroupSuggestion s;
    s.Group = &group;
    s.Suggestion = c.Suggestion;
    SCOPED_TRACE(std::string(SuggestionWord(c.Suggestion)) + " over '" + c.Word + "'");
    EXPECT_EQ(CanApplySuggestion(c.Suggestion), c.CanApply);
    EXPECT_EQ(SuggestedFileType(c.Suggestion), c.Applied);
    EXPECT_EQ(TickedByDefault(s), c.Ticked);
  }
}

namespace {

// Four scanned files of one group to stand as samples.
class SuggestReason : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.x", "b.x", "c.x", "d.x"})
      std::ofstream(temp_.Path() / name) << "content";
    ds_.SetSorted(true);
    ds_.Scan(temp_.Path().string());
    ASSERT_EQ(ds_.Count(), 1);
    group_ = ds_.Items(0);
    ASSERT_EQ(group_->Count(), 4);
  }
  // Samples given as one letter each: t text, b binary, v vanished,
  // u unreadable, e empty; in the group's file order.
  TGroupSuggestion Make(TSuggestion suggestion, const std::string& samples) const {
    TGroupSuggestion s;
    s.Group = group_;
    s.Suggestion = suggestion;
    for (size_t i = 0; i < samples.size(); ++i) {
      TSampleResult r;
      r.Item = group_->Items(static_cast<int32_t>(i));
      switch (samples[i]) {
        case 't':
          r.Verdict = TContentVerdict::Text;
          ++s.Text;
          break;
        case 'b':
          r.Verdict = TContentVerdict::Binary;
          ++s.Binary;
          break;
        case 'v':
          r.Error = ENOENT;
          ++s.NoVerdict;
          break;
        case 'u':
          r.Error = samples.size() % 2 ? EACCES : ELOOP;
          ++s.NoVerdict;
          break;
        default:
          ++s.NoVerdict;
          break;
      }
      s.Samples.push_back(r);
    }
    return s;
  }
  std::string Path(int i) const { return group_->Items(i)->FullPath(); }

  extscan::test::TTempFolder temp_{"extscan-reason"};
  THDsInfo ds_;
  THExtInfo* group_ = nullptr;
};

}  // namespace

TEST_F(SuggestReason, SaysWhatDecided) {
  struct TCase {
    TSuggestion Suggestion;
    std::string Samples;
    std::string Reason;  // "<1>" stands for the path of sample 1
  };
  const TCase cases[] = {
      {TSuggestion::Ascii, "tttt", "4 of 4 samples text"},
      {TSuggestion::Ascii, "t", "1 of 1 sample text"},
      {TSuggestion::Binary, "bb", "2 of 2 samples binary"},
      {TSuggestion::Ascii, "tvt", "2 of 3 samples text, 1 vanished"},
      {TSuggestion::Binary, "buev", "1 of 4 samples binary, 1 vanished, 1 unreadable, 1 empty"},
      // The first binary sample is named, after the counts.
      {TSuggestion::Mixed, "tbtb", "2 text, 2 binary: <1>"},
      {TSuggestion::Mixed, "btt", "2 text, 1 binary: <0>"},
      // The path follows the binary count, never a count of samples
      // without a verdict.
      {TSuggestion::Mixed, "vtb", "1 text, 1 vanished, 1 binary: <2>"},
      {TSuggestion::Mixed, "tbu", "1 text, 1 unreadable, 1 binary: <1>"},
      {TSuggestion::Mixed, "ubet", "1 text, 1 unreadable, 1 empty, 1 binary: <1>"},
      {TSuggestion::None, "vv", "no readable sample: 2 vanished"},
      {TSuggestion::None, "uve", "no readable sample: 1 vanished, 1 unreadable, 1 empty"},
      {TSuggestion::None, "", "no readable sample: no file with content"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Samples);
    std::string expected = c.Reason;
    for (int i = 0; i < 4; ++i) {
      std::string mark(1, '<');
      mark += std::to_string(i);
      mark += '>';
      if (const size_t at = expected.find(mark); at != std::string::npos)
        expected.replace(at, mark.size(), Path(i));
    }
    EXPECT_EQ(SuggestionReason(Make(c.Suggestion, c.Samples)), expected);
  }
}

// Files whose size the scan could not read (listed in a folder that may be
// read but not searched) are never samples; the reason counts them, so that
// a group of such files does not pass for one without content.
TEST_F(SuggestReason, CountsTheFilesOfUnknownSize) {
  struct TCase {
    int Unknown;  // the group's last files, size unknown
    TSuggestion Suggestion;
    std::string Samples;
    std::string Reason;
  };
  const TCase cases[] = {
      {4, TSuggestion::None, "", "no readable sample: 4 files of size unknown"},
      {1, TSuggestion::None, "", "no readable sample: 1 file of size unknown"},
      {2, TSuggestion::Ascii, "tt", "2 of 2 samples text, 2 files of size unknown"},
      {1, TSuggestion::None, "vu",
       "no readable sample: 1 vanished, 1 unreadable, 1 file of size unknown"},
      {0, TSuggestion::None, "", "no readable sample: no file with content"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Reason);
    for (int i = 0; i < 4; ++i)
      group_->Items(i)->SetStat(i < 4 - c.Unknown ? 7 : 0, 0,
                                i < 4 - c.Unknown ? faArchive : faArchive | faSizeUnknown);
    EXPECT_EQ(SuggestionReason(Make(c.Suggestion, c.Samples)), c.Reason);
  }
}
