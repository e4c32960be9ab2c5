/*
 * Turns the bars that ChartBars picks into rows of finished texts. ChartRows runs over the bars
 * twice: the first pass adds up the whole and finds the longest bar, since a row's share and
 * length are relative to those, and the second builds the rows in the same order. ChartLabel joins
 * the texts of such a row into one line.
 */
#include "models/ChartRows.h"

#include <QCoreApplication>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/DisplayText.h"
#include "text/NumberFormat.h"

namespace extscan {

std::vector<TChartRow> ChartRows(const THDsInfo& catalogue, TChartMeasure measure, size_t top) {
  const std::vector<TChartBar> bars = ChartBars(catalogue, measure, top);
  // The whole: every group's value (the bars hold all of them).
  int64_t whole = 0, longest = 0;
  for (const TChartBar& bar : bars) {
    whole += bar.Value(measure);
    longest = std::max(longest, bar.Value(measure));
  }
  std::vector<TChartRow> rows;
  rows.reserve(bars.size());
  for (const TChartBar& bar : bars) {
    TChartRow row;
    row.Group = bar.Group;
    // A negative group is the bar of the rest: it has no catalogue entry to look up, so it is
    // named by the number of groups in it and its word stays empty.
    if (bar.Group < 0) {
      row.Name = QCoreApplication::translate("extscan::ChartRows", "rest (%1)", "Chart")
                     .arg(QString::fromStdString(FormatGrouped(bar.Groups)));
    } else {
      const THExtInfo& group = *catalogue.ExtList[static_cast<size_t>(bar.Group)];
      row.Name = group.Ext.empty()
                     ? QCoreApplication::translate("extscan::ChartRows", "(no extension)", "Chart")
                     : VisibleName(group.Ext);
      row.Word = QString::fromStdString(group.FileType);
    }
    if (measure == TChartMeasure::Size) {
      row.ValueText = QString::fromStdString(FormatFileSize(bar.Bytes));
    } else {
      // The count as a place of its phrase, so that a translation puts it
      // where its language wants.
      row.ValueText =
          (bar.Files == 1 ? QCoreApplication::translate("extscan::ChartRows", "%1 file", "Chart")
                          : QCoreApplication::translate("extscan::ChartRows", "%1 files", "Chart"))
              .arg(QString::fromStdString(FormatGrouped(bar.Files)));
    }
    row.ShareText = ShareText(bar.Value(measure), whole);
    // Bars of 400 and 100 bytes get the lengths 1.0 and 0.25; when the longest is 0 the test
    // avoids 0 / 0.
    row.Length = longest > 0 ? static_cast<double>(bar.Value(measure)) / longest : 0.0;
    rows.push_back(row);
  }
  return rows;
}

QString ChartLabel(const TChartRow& row) {
  return row.Name + QStringLiteral(", ") + row.ValueText + QStringLiteral(", ") + row.ShareText;
}

}  // namespace extscan
