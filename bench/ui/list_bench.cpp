// How long the window takes to show a big result: filling lstExt after a scan
// of a million files, and showing a group of 500,000 files in lstSub. Both go
// through the real window (offscreen): the analysis run with a scan that
// builds a synthetic catalogue, then the selection of the big group, each up
// to the moment the window has been laid out and painted.
//
// The figures are also given as a ratio to a peer measured in the same run,
// a plain loop that formats as many size texts as there are files, so that
// machines of different speed can be compared.
//
//   ui_list_bench [FILES] [BIG_GROUP] [ROUNDS] [EXTENSIONS]
// (defaults 1000000 500000 3 1000). EXTENSIONS up to FILES - BIG_GROUP + 1
// gives the worst case for lstExt: one row per file.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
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
  if (files < 1000 || big < 1 || big >= files || extensions < 2 || extensions > files - big + 1) {
    std::fprintf(stderr, "usage: %s [FILES>=1000] [BIG_GROUP<FILES] [ROUNDS] [EXTENSIONS]\n",
                 argv[0]);
    return 2;
  }

  QTemporaryDir settingsDir;
  extscan::bench::TBenchServices services;
  extscan::TFormEnvironment env = services.Environment(settingsDir.filePath("bench.ini"));
  double buildMs = 0;
  env.Scan = [&](THDsInfo& catalogue, const std::string&, const TScanOptions&) {
    QElapsedTimer t;
    t.start();
    BuildCatalogue(catalogue, files, big, extensions);
    buildMs = t.nsecsElapsed() / 1e6;
  };

  extscan::TExtViewForm window(env);
  window.show();
  LayOutAndPaint(window);
  window.txtFolder->setText("/synthetic/tree");

  std::vector<double> fill, select, peerFiles, peerGroup;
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
  return 0;
}
