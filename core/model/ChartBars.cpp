/*
 * Ranks the catalogue's groups for a chart. Each group first becomes a bar of its own, a partial
 * sort brings the leading ones to the front, and those behind them are folded into one closing
 * bar.
 */
#include "model/ChartBars.h"

#include <algorithm>
#include <utility>

#include "model/HCoreClasses.h"

std::vector<TChartBar> ChartBars(const THDsInfo& catalogue, TChartMeasure measure, size_t top) {
  const size_t n = catalogue.ExtList.size();
  std::vector<TChartBar> all(n);
  for (size_t i = 0; i < n; ++i) {
    const THExtInfo& group = *catalogue.ExtList[i];
    all[i] = {static_cast<int32_t>(i), 1, group.Count(), group.TotalSize};
  }
  const size_t shown = std::min(top, n);
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown), all.end(),
                    [measure](const TChartBar& a, const TChartBar& b) {
                      const int64_t va = a.Value(measure), vb = b.Value(measure);
                      // The index settles ties because partial_sort is not stable.
                      return va != vb ? va > vb : a.Group < b.Group;
                    });
  std::vector<TChartBar> bars(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown));
  // With 25 groups and top 20, the closing bar gets Groups 5; with 20 groups there is none.
  if (shown < n) {
    TChartBar rest{-1, 0, 0, 0};
    for (size_t i = shown; i < n; ++i) {
      ++rest.Groups;
      rest.Files += all[i].Files;
      rest.Bytes = static_cast<int64_t>(static_cast<uint64_t>(rest.Bytes) +
                                        static_cast<uint64_t>(all[i].Bytes));
    }
    bars.push_back(rest);
  }
  return bars;
}
