// What the extension chart shows, bar by bar: the largest extensions by size
// or by file count, then one bar for all the rest, each with its texts, its
// file type word and its length. A plain function of the catalogue, so that
// the chart's content is checked without looking at pixels.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "model/ChartBars.h"

class THDsInfo;

namespace extscan {

struct TChartRow {
  int32_t Group = -1;  // catalogue index; -1 for the bar of the rest
  QString Name;        // the extension as the list shows it, "(no extension)", "rest (N)"
  QString ValueText;   // the size text, or the file count ("1,234 files")
  QString ShareText;   // the bar's share of the whole, "12.3 %"
  QString Word;        // the file type word; empty for the rest
  double Length = 0;   // relative to the longest bar, 0 to 1
};

// The bars of the catalogue's `top` largest extensions by the measure, then
// the rest; every group's total size must be valid. None without groups.
std::vector<TChartRow> ChartRows(const THDsInfo& catalogue, TChartMeasure measure, size_t top = 20);

// The label of a row as one line: name, value and share.
QString ChartLabel(const TChartRow& row);

}  // namespace extscan
