#include "Listing.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "model/HCoreClasses.h"
#include "sys/Parallel.h"

namespace extscancli {

namespace {

// 0, or the errno of a write that stdout did not take whole.
int Write(const std::string& text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return 0;
  return errno != 0 ? errno : EIO;
}

}  // namespace

// The lines are made in batches of about kBatchLines lines, each batch cut
// into one share per core that formats its lines into a text of its own, and
// the texts are written in order.
int WriteListing(THDsInfo& Catalogue, bool Files, const TLineFormat& Format,
                 const extscan::TSuggestion* Suggestions) {
  constexpr size_t kBatchLines = 1 << 17;
  const size_t shares = static_cast<size_t>(extscan::AvailableCpus());
  std::vector<std::string> texts(shares);
  std::vector<int32_t> cut(shares + 1);
  const int32_t count = Catalogue.Count();
  std::vector<size_t> linesBefore;  // lines of the batch before each of its groups
  for (int32_t first = 0; first < count;) {
    // The batch: whole groups up to about kBatchLines lines, cut into shares
    // of about the same number of lines (one line a group without Files).
    int32_t last = first;
    if (!Files) {
      last =
          static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), first + kBatchLines));
      for (size_t s = 0; s <= shares; ++s)
        cut[s] = first +
                 static_cast<int32_t>(extscan::CutAt(static_cast<size_t>(last - first), shares, s));
    } else {
      size_t lines = 0;
      linesBefore.clear();
      while (last < count && lines < kBatchLines) {
        linesBefore.push_back(lines);
        lines += 1 + static_cast<size_t>(Catalogue.Items(last)->Count());
        ++last;
      }
      linesBefore.push_back(lines);
      for (size_t s = 0; s <= shares; ++s) {
        const size_t want = extscan::CutAt(lines, shares, s);
        cut[s] = first + static_cast<int32_t>(
                             std::lower_bound(linesBefore.begin(), linesBefore.end(), want) -
                             linesBefore.begin());
        if (cut[s] > last) cut[s] = last;
      }
      cut[shares] = last;
    }
    extscan::RunShares(shares, [&](size_t s) {
      // A local text (the shares' texts sit side by side), which keeps the
      // buffer of the batch before.
      std::string text = std::move(texts[s]);
      text.clear();
      Format.AppendGroups(Catalogue, cut[s], cut[s + 1], Files, Suggestions, text);
      texts[s] = std::move(text);
    });
    for (const std::string& t : texts)
      if (const int error = Write(t)) return error;
    first = last;
  }
  std::string total;
  Format.AppendTotal(Catalogue, total);
  return Write(total);
}

}  // namespace extscancli
