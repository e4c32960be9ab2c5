// The settings file at the size of a big extension library: an "EXTLIB"
// section of 5,000 keys. Each benchmark measures TIniFile and a peer side by
// side in every iteration and reports the ratio, since bare times on a shared
// machine say little:
//
// - AutoSave: 2,000 WriteString calls, gathered (the first one written, the
//   rest stored in one go at the end, as the classification's auto-save makes
//   them), or one complete write each with the flush deferred to one Sync()
//   at the end, or durable each, against a naive loop that per row reads the file,
//   replaces the line, writes a temp file, flushes it to disk and renames it
//   over the original. Counter naive_per_ini: how many times faster.
// - SaveAll: one WriteStrings of 2,000 keys against one WriteString (the
//   cost of the batch in single writes; linear means a small number).
// - LoadAll: one ReadSectionValues against 5,000 ReadString calls.
//
//   ini_bench [--benchmark_...]   (files go to $TMPDIR, or /tmp)
// The folder decides what a flush costs: on tmpfs it is free.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ini/IniFile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using KV = std::vector<std::pair<std::string, std::string>>;

constexpr int kLibraryKeys = 5000;
constexpr int kRows = 2000;

// A settings file as the window leaves it, with a library of kLibraryKeys keys.
std::string SettingsText() {
  std::string text =
      "[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\nLASTFIND=/home/user/data\r\n[EXTLIB]\r\n";
  static const char* const kWords[] = {"ASCII", "Binary", "Ignore", ""};
  for (int i = 0; i < kLibraryKeys; ++i)
    text += ".x" + std::to_string(i) + "=" + kWords[i % 4] + "\r\n";
  return text;
}

// The rows of a catalogue of kRows extensions: three in four already in the
// library, the rest new to it.
KV Rows() {
  KV rows;
  for (int i = 0; i < kRows; ++i) {
    int n = (i % 4 == 3) ? kLibraryKeys + i : i * 2;
    rows.emplace_back(".x" + std::to_string(n), "Binary");
  }
  return rows;
}

class TScratch {
 public:
  TScratch() {
    std::string tmpl = (fs::temp_directory_path() / "extscan-ini-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp");
    dir_ = tmpl;
  }
  ~TScratch() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string File(const std::string& text) const {
    std::string path = (dir_ / "extscan.ini").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }

 private:
  fs::path dir_;
};

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The peer: what a straightforward writer does for each row.
void NaiveWrite(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  in.close();
  std::vector<std::string> lines;
  for (std::string line; std::getline(ss, line);) lines.push_back(line + "\n");
  const std::string header = "[" + section + "]\r\n";
  size_t at = 0;
  while (at < lines.size() && lines[at] != header) ++at;
  size_t end = at + 1;
  while (end < lines.size() && lines[end].front() != '[') ++end;
  const std::string prefix = key + "=";
  bool replaced = false;
  for (size_t i = at + 1; i < end && !replaced; ++i) {
    if (lines[i].compare(0, prefix.size(), prefix) != 0) continue;
    lines[i] = prefix + value + "\r\n";
    replaced = true;
  }
  if (!replaced)
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(end), prefix + value + "\r\n");
  const std::string tmp = path + ".tmp";
  std::string out;
  for (const auto& l : lines) out += l;
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, out.data(), out.size()) != static_cast<ssize_t>(out.size()) ||
      ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0)
    throw std::runtime_error("naive write failed");
}

void AutoSave(benchmark::State& state) {
  // 0: every write durable; 1: the flush deferred to Sync(); 2: the writes
  // gathered (GatherWrites), as the classification makes them.
  const int64_t mode = state.range(0);
  TScratch scratch;
  const std::string text = SettingsText();
  const KV rows = Rows();
  double iniTotal = 0, naiveTotal = 0;
  for (auto _ : state) {
    std::string path = scratch.File(text);
    Clock::time_point start = Clock::now();
    extscan::TIniFile ini(path);
    ini.SetDeferSync(mode != 0);
    if (mode == 2) ini.GatherWrites();
    for (const auto& [key, value] : rows) ini.WriteString("EXTLIB", key, value);
    ini.Sync();
    double iniSeconds = Seconds(start);

    path = scratch.File(text);
    start = Clock::now();
    for (const auto& [key, value] : rows) NaiveWrite(path, "EXTLIB", key, value);
    naiveTotal += Seconds(start);

    state.SetIterationTime(iniSeconds);
    iniTotal += iniSeconds;
  }
  state.counters["naive_s"] = naiveTotal / static_cast<double>(state.iterations());
  state.counters["naive_per_ini"] = naiveTotal / iniTotal;
}
BENCHMARK(AutoSave)
    ->ArgName("mode")
    ->Arg(2)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void SaveAll(benchmark::State& state) {
  TScratch scratch;
  const std::string text = SettingsText();
  const KV rows = Rows();
  double batchTotal = 0, singleTotal = 0;
  for (auto _ : state) {
    std::string path = scratch.File(text);
    Clock::time_point start = Clock::now();
    extscan::TIniFile(path).WriteStrings("EXTLIB", rows);
    double batch = Seconds(start);
    path = scratch.File(text);
    start = Clock::now();
    extscan::TIniFile(path).WriteString("EXTLIB", rows.back().first, rows.back().second);
    singleTotal += Seconds(start);
    state.SetIterationTime(batch);
    batchTotal += batch;
  }
  state.counters["single_writes_per_batch"] = batchTotal / singleTotal;
}
BENCHMARK(SaveAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void LoadAll(benchmark::State& state) {
  TScratch scratch;
  const std::string path = scratch.File(SettingsText());
  const KV rows = Rows();
  const extscan::TIniFile ini(path);
  double sectionTotal = 0, keysTotal = 0;
  size_t found = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    KV values = ini.ReadSectionValues("EXTLIB");
    double section = Seconds(start);
    benchmark::DoNotOptimize(values);
    start = Clock::now();
    for (int i = 0; i < kLibraryKeys; ++i)
      found += ini.ReadString("EXTLIB", ".x" + std::to_string(i), "").size();
    keysTotal += Seconds(start);
    state.SetIterationTime(section);
    sectionTotal += section;
  }
  benchmark::DoNotOptimize(found);
  state.counters["readstring_s"] = keysTotal / static_cast<double>(state.iterations());
  state.counters["readstrings_per_section"] = keysTotal / sectionTotal;
}
BENCHMARK(LoadAll)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
