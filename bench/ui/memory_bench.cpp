// Memory across analysis runs: the real window (offscreen) analyses the same
// folder tree again and again with the real scanner, and the resident size
// of the process is read after every run. Each run frees the previous
// catalogue before it scans; if the freed memory stayed with the allocator,
// the resident size would grow from run to run. The figure is the ratio of
// the resident size after the last run to the one after the first run, both
// measured in this process; it should stay within 10%.
//
//   ui_memory_bench TREE [RUNS]     (RUNS default 30)
//
// Exit status: 0 within 10%, 1 above, 2 bad usage or a failed run.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "BenchServices.h"
#include "model/HCoreClasses.h"
#include "window/analysis.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s TREE [RUNS]\n", argv[0]);
    return 2;
  }
  const QString tree = QFile::decodeName(argv[1]);
  const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
  if (runs < 2) {
    std::fprintf(stderr, "RUNS must be at least 2\n");
    return 2;
  }

  QTemporaryDir settingsDir;
  extscan::bench::TBenchServices services;
  extscan::TExtViewForm window(services.Environment(settingsDir.filePath("bench.ini")));
  window.show();
  QApplication::processEvents();
  window.txtFolder->setText(tree);
  // No auto-load: the runs do nothing but scan and show.
  window.cbxlibAutoLoad->setChecked(false);

  long first = 0, last = 0, highest = 0;
  long files = -1;
  for (int run = 1; run <= runs; ++run) {
    window.aFindExt->trigger();
    QApplication::processEvents();
    if (!window.DsInfo || (files >= 0 && window.DsInfo->FileCount() != files)) {
      std::fprintf(stderr, "run %d: unexpected catalogue\n", run);
      return 2;
    }
    files = window.DsInfo->FileCount();
    const long rss = StatusKb("VmRSS");
    if (run == 1) first = rss;
    last = rss;
    highest = std::max(highest, rss);
    std::printf("run %2d: %ld files, resident %7.1f MB\n", run, files, rss / 1024.0);
    std::fflush(stdout);
  }
  const double ratio = static_cast<double>(last) / static_cast<double>(first);
  std::printf(
      "resident after run 1: %.1f MB; after run %d: %.1f MB; highest after a run: %.1f MB\n",
      first / 1024.0, runs, last / 1024.0, highest / 1024.0);
  std::printf("ratio run %d / run 1 = %.3f (%s)\n", runs, ratio,
              ratio <= 1.10 ? "within 10%" : "MORE THAN 10% ABOVE");
  return ratio <= 1.10 ? 0 : 1;
}
