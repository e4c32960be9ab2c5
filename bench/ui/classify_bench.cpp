// How long the classification and library commands take on a big library:
// a catalogue of 2,000 extensions and a settings file whose "EXTLIB" section
// holds 5,000 keys. Measured through the real window (offscreen):
//  - select every row and press "Binary" with "AutoSave Lib" ticked (one
//    complete write of the file per row), beside a peer measured in the same
//    run: a plain loop that per row reads the file, replaces the key's line,
//    writes a temporary file, flushes it and renames it over the original;
//  - Load Ext Lib, Save Ext Lib and Export INI, each once per round.
//
//   ui_classify_bench [EXTENSIONS] [LIBRARY_KEYS] [ROUNDS]   (2000 5000 3)
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BenchServices.h"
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
// an extension of the catalogue (so both hits and misses are read).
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

// The peer: one naive durable rewrite of the whole file per key.
double NaiveLoop(const std::string& path, const std::vector<std::string>& keys) {
  QElapsedTimer t;
  t.start();
  for (const std::string& key : keys) {
    std::string text = ReadFile(path);
    const std::string line = "\r\n" + key + "=";
    size_t at = text.find(line);
    if (at != std::string::npos) {
      const size_t end = text.find("\r\n", at + line.size());
      text.replace(at + 2, end - at - 2, key + "=Binary");
    } else {
      const size_t other = text.find("[OTHER]");
      text.insert(other, key + "=Binary\r\n");
    }
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        ::fsync(fd) != 0) {
      std::fprintf(stderr, "naive write failed\n");
      std::exit(1);
    }
    ::close(fd);
    ::rename(tmp.c_str(), path.c_str());
  }
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

using extscan::bench::Median;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int extensions = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int keys = argc > 2 ? std::atoi(argv[2]) : 5000;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  if (extensions < 1 || keys < 2 * extensions) {
    std::fprintf(stderr, "usage: %s [EXTENSIONS] [LIBRARY_KEYS >= 2*EXTENSIONS] [ROUNDS]\n",
                 argv[0]);
    return 2;
  }

  QTemporaryDir dir;
  const std::string settings = QFile::encodeName(dir.filePath("extscan.ini")).toStdString();
  const std::string peerFile = QFile::encodeName(dir.filePath("peer.ini")).toStdString();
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

  std::vector<std::string> rowKeys;
  for (int g = 0; g < extensions; ++g) rowKeys.push_back(ExtName(g));

  WriteFile(settings, LibraryFile(keys));
  extscan::TExtViewForm window(env);
  window.txtFolder->setText("/synthetic");
  std::vector<double> classify, naive, load, saveLib, exportIni;
  for (int round = 0; round < rounds; ++round) {
    WriteFile(settings, LibraryFile(keys));
    window.aFindExt->trigger();  // also stores the last folder
    WriteFile(peerFile, ReadFile(settings));
    if (window.DsInfo->Count() != extensions || !window.cbxLibAutoSave->isChecked()) {
      std::fprintf(stderr, "unexpected window state\n");
      return 1;
    }
    QElapsedTimer t;
    t.start();
    window.aExtLibLoad->trigger();
    load.push_back(t.nsecsElapsed() / 1e6);

    window.lstExt->selectAll();
    t.restart();
    window.aSetBinary->trigger();
    classify.push_back(t.nsecsElapsed() / 1e6);
    naive.push_back(NaiveLoop(peerFile, rowKeys));
    if (ReadFile(settings) != ReadFile(peerFile)) {
      std::fprintf(stderr, "the window wrote another file than the peer\n");
      return 1;
    }

    t.restart();
    window.aExtLibSave->trigger();
    saveLib.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    window.aExportINI->trigger();
    exportIni.push_back(t.nsecsElapsed() / 1e6);
  }

  const double c = Median(classify), n = Median(naive);
  std::printf("catalogue of %d extensions, library of %d keys; %d rounds, medians\n", extensions,
              keys, rounds);
  std::printf("select all + Binary, auto-save (one write per row): %8.1f ms\n", c);
  std::printf("peer: naive read/replace/write/fsync/rename per row: %8.1f ms\n", n);
  std::printf("ratio classify / naive peer = %.3f (%s)\n", c / n, c <= n ? "not slower" : "SLOWER");
  std::printf("Load Ext Lib %.1f ms, Save Ext Lib %.1f ms, Export INI %.1f ms (%s)\n", Median(load),
              Median(saveLib), Median(exportIni),
              std::max({Median(load), Median(saveLib), Median(exportIni)}) < 200
                  ? "each under 0.2 s"
                  : "OVER 0.2 s");
  return 0;
}
