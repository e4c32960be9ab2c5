// How long the all-files report of a big catalogue takes, against what
// libxlsxwriter itself needs to write the same cells. Both write the same
// workbook (one sheet, a header row and one row of seven cells per file, in
// constant-memory mode, into the same folder) in one run, alternating:
//
//  - report: WriteReport over the catalogue into TXlsxWorkbookWriter, texts
//    made on the fly (full paths, size texts) as the window's report does;
//  - plain:  a loop of worksheet_write_number/_string over the same cells,
//    every text made beforehand.
//
// Also the extra memory the report needs: its peak resident size above the
// size before it started (the peak is reset through /proc/self/clear_refs).
//
//   report_bench [FILES] [ROUNDS] [FOLDER]   (defaults 1000000 3 $TMPDIR or /tmp)
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/HCoreClasses.h"
#include "report/Reports.h"
#include "report/xlsx/XlsxWorkbook.h"

namespace {

uint64_t Next(uint64_t& state) {  // splitmix64
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// About one folder per 20 files, four levels deep, a few hundred extensions
// of skewed frequency, sizes from bytes to gigabytes.
void BuildCatalogue(THDsInfo& catalogue, int files) {
  uint64_t seed = 1;
  THFileStore& store = catalogue.Store();
  const THScanDir* root = store.AddFolder("/home/user/projects/archive");
  std::vector<const THScanDir*> folders{root};
  std::vector<std::unique_ptr<THExtInfo>> groups(300);
  for (size_t i = 0; i < groups.size(); ++i) {
    groups[i] = std::make_unique<THExtInfo>();
    groups[i]->Ext = i == 0 ? std::string() : ".e" + std::to_string(i);
  }
  for (int i = 0; i < files; ++i) {
    if (i % 20 == 0) {
      const THScanDir* parent = folders[Next(seed) % folders.size()];
      if (parent->PrefixLen > 80) parent = root;
      folders.push_back(store.AddSubFolder(*parent, "folder_" + std::to_string(folders.size())));
    }
    const uint64_t r = Next(seed);
    const size_t g = (r % 300) * (r % 300) / 300;  // skewed towards the first groups
    const std::string name = "document_" + std::to_string(i) + groups[g]->Ext;
    const int64_t size = static_cast<int64_t>(Next(seed) % (uint64_t{1} << (Next(seed) % 34)));
    groups[g]->Add(store.NewItem(folders.back(), name, size));
  }
  catalogue.SetSorted(true);
  for (auto& group : groups) {
    group->GetTotalSize();
    if (group->Count() > 0) catalogue.Add(group);
  }
}

struct TPlainRow {
  double No, Count;
  std::string Ext, Total, Type, Path, Size;
};

std::vector<TPlainRow> PlainRows(const THDsInfo& catalogue) {
  std::vector<TPlainRow> rows;
  for (int32_t g = 0; g < catalogue.Count(); ++g) {
    const THExtInfo* group = catalogue.Items(g);
    for (const THFileItem* item : group->FileList)
      rows.push_back({double(g + 1), double(group->Count()), group->Ext, group->TotalSizeText(),
                      group->FileType, item->FullPath(), item->SizeText()});
  }
  return rows;
}

void PlainWrite(const std::vector<TPlainRow>& rows, const std::string& path,
                const std::string& folder) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.tmpdir = const_cast<char*>(folder.c_str());
  options.use_zip64 = LXW_FALSE;
  lxw_workbook* workbook = workbook_new_opt(path.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  const auto& headers = ReportHeaders(TReportKind::AllFiles);
  for (size_t c = 0; c < headers.size(); ++c)
    worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c].c_str(), nullptr);
  lxw_row_t r = 1;
  for (const TPlainRow& row : rows) {
    worksheet_write_number(sheet, r, 0, row.No, nullptr);
    if (!row.Ext.empty()) worksheet_write_string(sheet, r, 1, row.Ext.c_str(), nullptr);
    worksheet_write_number(sheet, r, 2, row.Count, nullptr);
    worksheet_write_string(sheet, r, 3, row.Total.c_str(), nullptr);
    if (!row.Type.empty()) worksheet_write_string(sheet, r, 4, row.Type.c_str(), nullptr);
    worksheet_write_string(sheet, r, 5, row.Path.c_str(), nullptr);
    worksheet_write_string(sheet, r, 6, row.Size.c_str(), nullptr);
    ++r;
  }
  if (workbook_close(workbook) != LXW_NO_ERROR) {
    std::fprintf(stderr, "plain: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void ReportWrite(const THDsInfo& catalogue, const std::string& path) {
  TXlsxWorkbookWriter writer;
  writer.Create(path);
  WriteReport(catalogue, TReportKind::AllFiles, writer);
  writer.Close();
}

long StatusKb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0)
      return std::atol(line.c_str() + std::char_traits<char>::length(field));
  return -1;
}

void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

template <typename F>
double Seconds(F&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int files = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string base = argc > 3 ? argv[3] : ReportBaseFolder();
  const std::string folder = MakePrivateReportFolder(base);
  const std::string reportPath = folder + "/report.xlsx", plainPath = folder + "/plain.xlsx";

  THDsInfo catalogue;
  BuildCatalogue(catalogue, files);
  const std::vector<TPlainRow> rows = PlainRows(catalogue);
  std::printf("%d files in %d groups, %lld cells per workbook, folder %s\n", files,
              catalogue.Count(), static_cast<long long>(rows.size() * 7 + 7), folder.c_str());

  std::vector<double> report, plain;
  long extraKb = 0;
  for (int round = 0; round < rounds; ++round) {
    plain.push_back(Seconds([&] { PlainWrite(rows, plainPath, folder); }));
    const long before = StatusKb("VmRSS:");
    ResetPeak();
    report.push_back(Seconds([&] { ReportWrite(catalogue, reportPath); }));
    extraKb = std::max(extraKb, StatusKb("VmHWM:") - before);
    std::printf("round %d: plain %.2f s, report %.2f s, ratio %.3f\n", round + 1, plain.back(),
                report.back(), report.back() / plain.back());
    std::fflush(stdout);
  }
  std::FILE* sizes = std::fopen(reportPath.c_str(), "rb");
  std::fseek(sizes, 0, SEEK_END);
  const long reportBytes = std::ftell(sizes);
  std::fclose(sizes);
  std::printf(
      "median: plain %.2f s, report %.2f s, ratio %.3f; report file %.1f MB; "
      "report's extra peak memory %.1f MB\n",
      Median(plain), Median(report), Median(report) / Median(plain), reportBytes / 1e6,
      extraKb / 1024.0);
  RemoveReportFiles(plainPath, "");
  RemoveReportFiles(reportPath, folder);
  return 0;
}
