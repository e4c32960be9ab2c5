// The bars of the extension chart: the largest groups by size or by file
// count, then one bar for all the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class THDsInfo;

enum class TChartMeasure : uint8_t { Size, Count };

struct TChartBar {
  int32_t Group = -1;  // catalogue index; -1 for the bar of the rest
  int32_t Groups = 1;  // groups the bar stands for
  int64_t Files = 0;   // their file count
  int64_t Bytes = 0;   // their total size
  int64_t Value(TChartMeasure measure) const {
    return measure == TChartMeasure::Size ? Bytes : Files;
  }
  bool operator==(const TChartBar&) const = default;
};

// The `top` largest groups by the measure, largest first (equal values in
// the catalogue's order), then, when any group is left, one bar of the rest
// (Group -1) that sums them. Every group's total size must be valid.
std::vector<TChartBar> ChartBars(const THDsInfo& catalogue, TChartMeasure measure, size_t top = 20);
