// How long the window takes to show a big result: filling lstExt after a scan
// of a million files, showing a group of 500,000 files in lstSub and sorting
// it by path and by size, and sorting an extension list of 500,000 rows by
// each column. All go through the real window (offscreen): the analysis run
// with a scan that builds a synthetic catalogue, the selection of the big
// group, the headers' sort handlers, each up to the moment the window has
// been laid out and painted.
//
// The figures are also given as a ratio to a peer measured in the same run:
// a plain loop that formats as many size texts as there are files, and for
// the sorts the plain fill of the same 500,000 rows (the analysis run in the
// catalogue's order), so that machines of different speed can be compared.
//
//   ui_list_bench [FILES] [BIG_GROUP] [ROUNDS] [EXTENSIONS] [SORT_ROWS]
// (defaults 1000000 500000 3 1000 500000). EXTENSIONS up to FILES - BIG_GROUP
// + 1 gives the worst case for lstExt: one row per file.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchServices.h"
#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "platform/PlatformServices.h"
#include "text/NumberFormat.h"
#include "window/analysis.h"

namespace {

// Fills the catalogue with `files` files: one group ".big" of `big` files and
// the rest spread over the other extensions, in 1000 folders.
void BuildCatalogue(THDsInfo& catalogue, int files, int big, int extensions) {
  THFileStore& store = catalogue.Store();
  std::vector<THScanDir*> dirs;
  THScanDir* root = store.AddFolder("/synthetic/tree");
  for (int d = 0; d < 1000; ++d)
    dirs.push_back(store.AddSubFolder(*root, "folder" + std::to_string(d)));
  std::vector<THExtInfo*> groups;
  char ext[32];
  for (int g = 0; g < extensions; ++g) {
    auto group = std::make_unique<THExtInfo>();
    // Added in key order, so that each group goes to the end of the list.
    std::snprintf(ext, sizeof ext, ".e%09d", g);
    group->Ext = g == 0 ? ".big" : ext;
    THExtInfo* raw = group.get();
    catalogue.Add(group);
    groups.push_back(raw);
  }
  std::string name;
  for (int i = 0; i < files; ++i) {
    THExtInfo* group = i < big ? groups[0] : groups[1 + (i % (extensions - 1))];
    name = "file" + std::to_string(i) + group->Ext;
    group->Add(store.NewItem(dirs[i % dirs.size()], name, (i * 7919LL) % 5'000'000));
  }
}

// Every fourth extension ASCII, Binary, Ignore or none, for the sort by word.
void GiveWords(THDsInfo& catalogue) {
  static const char* const kWords[] = {"ASCII", "Binary", "Ignore", ""};
  for (int32_t i = 0; i < catalogue.Count(); ++i) catalogue.Items(i)->FileType = kWords[i % 4];
}

// Lets the window process what the change queued, then paints it.
void LayOutAndPaint(QWidget& window) {
  QApplication::processEvents();
  (void)window.grab();
  QApplication::processEvents();
}

// Milliseconds to make `count` size texts as QStrings.
double FormatSizeTexts(int count) {
  QElapsedTimer t;
  t.start();
  qsizetype total = 0;
  for (int i = 0; i < count; ++i)
    total += QString::fromStdString(FormatFileSize((i * 7919LL) % 5'000'000)).size();
  const double ms = t.nsecsElapsed() / 1e6;
  if (total == 0) std::fprintf(stderr, "no texts\n");  // keeps the loop from being dropped
  return ms;
}

}  // namespace

using extscan::bench::Median;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int files = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  const int big = argc > 2 ? std::atoi(argv[2]) : 500'000;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  const int extensions = argc > 4 ? std::atoi(argv[4]) : 1000;
  const int sortRows = argc > 5 ? std::atoi(argv[5]) : 500'000;
  if (files < 1000 || big < 1 || big >= files || extensions < 2 || extensions > files - big + 1 ||
      sortRows < 2) {
    std::fprintf(stderr,
                 "usage: %s [FILES>=1000] [BIG_GROUP<FILES] [ROUNDS] [EXTENSIONS] [SORT_ROWS]\n",
                 argv[0]);
    return 2;
  }

  QTemporaryDir settingsDir;
  extscan::bench::TBenchServices services;
  extscan::TFormEnvironment env = services.Environment(settingsDir.filePath("bench.ini"));
  double buildMs = 0;
  bool sortCatalogue = false;  // the one-file-per-extension catalogue of the sorts
  env.Scan = [&](THDsInfo& catalogue, const std::string&, const TScanOptions&) {
    QElapsedTimer t;
    t.start();
    if (sortCatalogue) {
      BuildCatalogue(catalogue, sortRows, 1, sortRows);
      GiveWords(catalogue);
    } else {
      BuildCatalogue(catalogue, files, big, extensions);
    }
    buildMs = t.nsecsElapsed() / 1e6;
  };

  extscan::TExtViewForm window(env);
  window.show();
  LayOutAndPaint(window);
  window.txtFolder->setText("/synthetic/tree");

  std::vector<double> fill, select, peerFiles, peerGroup, subByPath, subBySize;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer t;
    t.start();
    window.aFindExt->trigger();
    LayOutAndPaint(window);
    fill.push_back(t.nsecsElapsed() / 1e6 - buildMs);
    if (window.ExtModel()->rowCount() != extensions || window.DsInfo->FileCount() != files) {
      std::fprintf(stderr, "unexpected catalogue\n");
      return 1;
    }

    t.restart();
    window.lstExt->selectRow(0);  // ".big" sorts first
    LayOutAndPaint(window);
    select.push_back(t.nsecsElapsed() / 1e6);
    if (window.SubModel()->rowCount() != big) {
      std::fprintf(stderr, "unexpected file list\n");
      return 1;
    }

    // The peer: what making one text per file costs, done plainly.
    peerFiles.push_back(FormatSizeTexts(files));
    peerGroup.push_back(FormatSizeTexts(big));

    // The big group's files sorted by path (byte order), then by size, then
    // back in the group's order.
    t.restart();
    window.lstSubColumnClick(extscan::TFileListModel::ColFullPath, Qt::AscendingOrder);
    LayOutAndPaint(window);
    subByPath.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    window.lstSubColumnClick(extscan::TFileListModel::ColSize, Qt::DescendingOrder);
    LayOutAndPaint(window);
    subBySize.push_back(t.nsecsElapsed() / 1e6);
    window.SubModel()->SetSort({});
  }

  // The sorts: each column's first click (and the second of "File Extension"
  // back to the catalogue's order), beside the plain fill of the same rows.
  struct TSortCase {
    const char* Name;
    int Column;
    Qt::SortOrder Order;
    std::vector<double> Ms;
  };
  std::vector<TSortCase> sorts = {
      {"All File Size, largest first", extscan::TExtListModel::ColSize, Qt::DescendingOrder, {}},
      {"File Count, largest first", extscan::TExtListModel::ColCount, Qt::DescendingOrder, {}},
      {"FileType", extscan::TExtListModel::ColFileType, Qt::AscendingOrder, {}},
      {"Share, largest first", extscan::TExtListModel::ColShare, Qt::DescendingOrder, {}},
      {"File Extension, descending", extscan::TExtListModel::ColExt, Qt::DescendingOrder, {}},
      {"File Extension (catalogue order)", extscan::TExtListModel::ColExt, Qt::AscendingOrder, {}},
  };
  std::vector<double> sortFill, halfSelected;
  sortCatalogue = true;
  for (int round = 0; round < rounds; ++round) {
    QElapsedTimer t;
    t.start();
    window.aFindExt->trigger();
    LayOutAndPaint(window);
    sortFill.push_back(t.nsecsElapsed() / 1e6 - buildMs);
    if (window.ExtModel()->rowCount() != sortRows) {
      std::fprintf(stderr, "unexpected catalogue for the sorts\n");
      return 1;
    }
    for (TSortCase& c : sorts) {
      t.restart();
      window.lstExtColumnClick(c.Column, c.Order);
      LayOutAndPaint(window);
      c.Ms.push_back(t.nsecsElapsed() / 1e6);
    }
    // The same sort with the first half of the rows selected: the selection
    // moves with its groups, index by index.
    window.lstExt->selectionModel()->select(
        QItemSelection(window.ExtModel()->index(0, 0),
                       window.ExtModel()->index(sortRows / 2 - 1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    t.restart();
    window.lstExtColumnClick(extscan::TExtListModel::ColSize, Qt::DescendingOrder);
    LayOutAndPaint(window);
    halfSelected.push_back(t.nsecsElapsed() / 1e6);
    int selectedRows = 0;
    for (const QItemSelectionRange& range : window.lstExt->selectionModel()->selection())
      selectedRows += range.height();
    if (selectedRows != sortRows / 2) {
      std::fprintf(stderr, "the selection did not move with its rows\n");
      return 1;
    }
    window.lstExt->clearSelection();
    window.lstExtColumnClick(extscan::TExtListModel::ColExt, Qt::AscendingOrder);
  }

  const double f = Median(fill), s = Median(select), pf = Median(peerFiles), pg = Median(peerGroup);
  std::printf("catalogue: %d files, %d extensions, biggest group %d files; %d rounds, medians\n",
              files, extensions, big, rounds);
  std::printf("fill lstExt after the scan (run without the scan, layout, paint): %8.1f ms\n", f);
  std::printf("show the %d-file group in lstSub (select, layout, paint):     %8.1f ms\n", big, s);
  std::printf("peer: format %d size texts:                                 %8.1f ms\n", files, pf);
  std::printf("peer: format %d size texts:                                  %8.1f ms\n", big, pg);
  std::printf("ratio fill / peer(%d) = %.3f; ratio show / peer(%d) = %.3f\n", files, f / pf, big,
              s / pg);
  std::printf("%s\n", f < 1000 && s < 1000 ? "both well under a second" : "SLOWER THAN A SECOND");
  std::printf("sort the %d-file group in lstSub by path (layout, paint):     %8.1f ms\n", big,
              Median(subByPath));
  std::printf("sort the %d-file group in lstSub by size (layout, paint):     %8.1f ms\n", big,
              Median(subBySize));

  const double sf = Median(sortFill);
  double slowest = 0;
  std::printf("\nsorting %d rows of lstExt (header handler, layout, paint), medians:\n", sortRows);
  std::printf("  peer: plain fill of the same rows (run without the scan)    %8.1f ms\n", sf);
  for (const TSortCase& c : sorts) {
    const double ms = Median(c.Ms);
    slowest = std::max(slowest, ms);
    std::printf("  %-34s %8.1f ms  ratio to the fill %.3f\n", c.Name, ms, ms / sf);
  }
  std::printf("%s\n", slowest <= 200 ? "every sort within 0.2 s" : "A SORT TOOK MORE THAN 0.2 s");
  std::printf("  by size with half of the rows selected      %8.1f ms  ratio to the fill %.3f\n",
              Median(halfSelected), Median(halfSelected) / sf);
  return 0;
}
