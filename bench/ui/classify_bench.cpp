// How long classifying every row takes with "AutoSave Lib" ticked (each
// row's key written in turn, one flush at the end) against the same
// classification without it, side by side in one run through the real window
// (offscreen), at catalogues of 2,000 to 100,000 extensions over a settings
// file whose "EXTLIB" section holds twice as many keys (every second one an
// extension of the catalogue, so that keys are both replaced and added).
// Per size: the medians, their ratio, the time per row (linear: the same at
// every size) and Load Ext Lib, Save Ext Lib and Export INI once per round.
// After every auto-save the file must hold exactly what one batch write of
// the same keys gives.
//
//   ui_classify_bench [ROUNDS] [SIZES...]   (3; 2000 10000 50000 100000)
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchServices.h"
#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "platform/PlatformServices.h"
#include "window/analysis.h"

namespace {

std::string ExtName(int i) {
  char ext[32];
  std::snprintf(ext, sizeof ext, ".e%06d", i);
  return ext;
}

// The settings file: GENERAL, then EXTLIB with `keys` keys, every second one
// an extension of the catalogue, then another section.
std::string LibraryFile(int keys) {
  std::string text = "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=1\r\n[EXTLIB]\r\n";
  for (int k = 0; k < keys; ++k)
    text += (k % 2 ? ExtName(k / 2) : ".lib" + std::to_string(k)) + "=ASCII\r\n";
  text += "[OTHER]\r\nKEY=1\r\n";
  return text;
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

struct TSizeResult {
  int Rows;
  double Plain, AutoSave, Load, Save, Export;
};

}  // namespace

using extscan::bench::Median;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {2000, 10000, 50000, 100000};
  for (const int n : sizes)
    if (n < 1) {
      std::fprintf(stderr, "usage: %s [ROUNDS] [SIZES...]\n", argv[0]);
      return 2;
    }

  QTemporaryDir dir;
  const std::string settings = QFile::encodeName(dir.filePath("extscan.ini")).toStdString();
  const std::string expectedFile = QFile::encodeName(dir.filePath("expected.ini")).toStdString();
  std::vector<TSizeResult> results;
  for (const int extensions : sizes) {
    extscan::bench::TBenchServices services;
    services.Save.Path = dir.filePath("filter.ini");
    extscan::TFormEnvironment env =
        services.Environment(QFile::decodeName(QByteArray::fromStdString(settings)));
    env.Scan = [&](THDsInfo& catalogue, const std::string&, const TScanOptions&) {
      THScanDir* root = catalogue.Store().AddFolder("/synthetic");
      for (int g = 0; g < extensions; ++g) {
        auto group = std::make_unique<THExtInfo>();
        group->Ext = ExtName(g);
        group->Add(catalogue.Store().NewItem(root, "f" + group->Ext, 1));
        catalogue.Add(group);
      }
    };
    std::vector<std::pair<std::string, std::string>> rowKeys;
    for (int g = 0; g < extensions; ++g) rowKeys.emplace_back(ExtName(g), "Binary");

    WriteFile(settings, LibraryFile(2 * extensions));
    extscan::TExtViewForm window(env);
    window.txtFolder->setText("/synthetic");
    // Shown, as the user sees it: each changed row is a change of the view.
    window.show();
    QApplication::processEvents();
    std::vector<double> plain, autoSave, load, saveLib, exportIni;
    for (int round = 0; round < rounds; ++round) {
      WriteFile(settings, LibraryFile(2 * extensions));
      window.aFindExt->trigger();  // also stores the last folder
      if (window.DsInfo->Count() != extensions) {
        std::fprintf(stderr, "unexpected window state\n");
        return 1;
      }
      window.lstExt->selectAll();
      // The two classifications one after the other, the first one taking
      // turns, each from rows of the other word.
      for (int pass = 0; pass < 2; ++pass) {
        const bool withAutoSave = (pass == 0) == (round % 2 == 0);
        window.cbxLibAutoSave->setChecked(withAutoSave);  // writes AUTOSAVELIB
        if (withAutoSave) WriteFile(expectedFile, ReadFile(settings));
        QElapsedTimer t;
        t.start();
        (withAutoSave ? window.aSetBinary : window.aSetASCII)->trigger();
        QApplication::processEvents();  // until the window shows the words
        (withAutoSave ? autoSave : plain).push_back(Ms(t));
        if (withAutoSave) {
          extscan::TIniFile(expectedFile).WriteStrings("EXTLIB", rowKeys);
          if (ReadFile(settings) != ReadFile(expectedFile)) {
            std::fprintf(stderr, "the auto-save wrote another file than the batch write\n");
            return 1;
          }
        }
      }

      QElapsedTimer t;
      t.start();
      window.aExtLibLoad->trigger();
      load.push_back(Ms(t));
      t.restart();
      window.aExtLibSave->trigger();
      saveLib.push_back(Ms(t));
      t.restart();
      window.aExportINI->trigger();
      exportIni.push_back(Ms(t));
    }
    results.push_back({extensions, Median(plain), Median(autoSave), Median(load),
                       Median(saveLib), Median(exportIni)});
  }

  std::printf("select all, then Binary: with \"AutoSave Lib\" and without; %d rounds, medians\n",
              rounds);
  std::printf("%8s %12s %12s %7s %12s %12s %10s %10s %10s\n", "rows", "plain ms", "autosave ms",
              "ratio", "plain us/row", "auto us/row", "load ms", "save ms", "export ms");
  double slowest = 0;
  for (const TSizeResult& r : results) {
    std::printf("%8d %12.1f %12.1f %7.3f %12.2f %12.2f %10.1f %10.1f %10.1f\n", r.Rows, r.Plain,
                r.AutoSave, r.AutoSave / r.Plain, 1000 * r.Plain / r.Rows,
                1000 * r.AutoSave / r.Rows, r.Load, r.Save, r.Export);
    slowest = std::max({slowest, r.Load, r.Save, r.Export});
  }
  const TSizeResult& small = results.front();
  const TSizeResult& big = results.back();
  const double ratio = big.AutoSave / big.Plain;
  // Linear: the time per row at the largest size over that at the smallest.
  const double growth = (big.AutoSave / big.Rows) / (small.AutoSave / small.Rows);
  std::printf("auto-save / plain at %d rows = %.3f (%s)\n", big.Rows, ratio,
              ratio <= 1.5 ? "within 1.5" : "OVER 1.5");
  std::printf("auto-save time per row at %d rows / at %d rows = %.3f (plain: %.3f)\n", big.Rows,
              small.Rows, growth, (big.Plain / big.Rows) / (small.Plain / small.Rows));
  std::printf("Load Ext Lib, Save Ext Lib, Export INI: slowest %.1f ms\n", slowest);
  return 0;
}
