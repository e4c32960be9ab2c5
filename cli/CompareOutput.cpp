/*
 * Turns a finished scan comparison into tab-separated text or JSON lines and writes them to
 * stdout. WriteComparison cuts the rows into batches; worker threads build each row's text through
 * AppendRow, and the calling thread alone writes, so the output order does not depend on thread
 * timing. The text and JSON forms share the row data but have separate count helpers, which also
 * end the line. A failed write ends the run before the total line.
 */
#include "CompareOutput.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "NameText.h"
#include "model/HCoreClasses.h"
#include "sys/Parallel.h"

namespace extscancli {
namespace {

using extscan::TExtChange;
using extscan::TFileChange;
using extscan::TFileChangeKind;

int Write(const std::string& text) {
  // Cleared first so that an old errno is not taken for this failure. A short write that leaves
  // errno at 0 is reported as EIO, because 0 means success to the callers.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size()) return 0;
  return errno != 0 ? errno : EIO;
}

void AppendNumber(std::string& out, int64_t n) { out += std::to_string(n); }

// FilesBefore ... State, tab-separated, after the first field.
void AppendTextCounts(std::string& out, const TExtChange& row) {
  for (const int64_t n :
       {row.FilesBefore, row.FilesNow, row.BytesBefore, row.BytesNow, row.ChangeBytes()}) {
    out += '\t';
    AppendNumber(out, n);
  }
  out += '\t';
  out += extscan::ChangeStateWord(row.State);
  out += '\n';
}

// ,"files_before":N, ... ,"state":"WORD"}
void AppendJsonCounts(std::string& out, const TExtChange& row) {
  // Starts with a comma, so the caller must leave its object open after a complete field; the
  // closing brace and newline are added here.
  out += ",\"files_before\":";
  AppendNumber(out, row.FilesBefore);
  out += ",\"files_now\":";
  AppendNumber(out, row.FilesNow);
  out += ",\"bytes_before\":";
  AppendNumber(out, row.BytesBefore);
  out += ",\"bytes_now\":";
  AppendNumber(out, row.BytesNow);
  out += ",\"change_bytes\":";
  AppendNumber(out, row.ChangeBytes());
  out += ",\"state\":";
  AppendJsonString(out, extscan::ChangeStateWord(row.State));
  out += "}\n";
}

// Set once per comparison and only read by the threads.
struct TContext {
  size_t BeforeRoot;
  size_t NowRoot;
  bool Files;
  bool Json;
};

// One extension's line and, with Files, its files' lines.
void AppendRow(const TContext& c, const TExtChange& row, std::string& out) {
  if (c.Json) {
    out += "{\"kind\":\"group\",";
    AppendName(out, "ext", row.Ext);
    AppendJsonCounts(out, row);
  } else {
    if (row.Ext.empty())
      out += '-';
    else
      AppendEscaped(out, row.Ext);
    AppendTextCounts(out, row);
  }
  if (!c.Files) return;
  std::string path;
  for (const TFileChange& f :
       extscan::CompareFiles({row.Before, c.BeforeRoot}, {row.Now, c.NowRoot})) {
    // The buffer is reused between files, and AppendFullPath adds to what is there, so it must be
    // emptied first.
    path.clear();
    (f.Now ? f.Now : f.Before)->AppendFullPath(path);
    const bool hasBefore = f.Kind != TFileChangeKind::Added;
    const bool hasNow = f.Kind != TFileChangeKind::Removed;
    if (c.Json) {
      out += "{\"kind\":\"file\",";
      AppendName(out, "path", path);
      out += ",\"bytes_before\":";
      // null keeps a file that did not exist apart from an empty one, which has 0 bytes.
      if (hasBefore)
        AppendNumber(out, f.BytesBefore());
      else
        out += "null";
      out += ",\"bytes_now\":";
      if (hasNow)
        AppendNumber(out, f.BytesNow());
      else
        out += "null";
      out += ",\"change_bytes\":";
      AppendNumber(out, f.BytesNow() - f.BytesBefore());
      out += ",\"change\":";
      AppendJsonString(out, extscan::FileChangeWord(f.Kind));
      out += "}\n";
    } else {
      // The leading tab tells a file's line from an extension's line.
      out += '\t';
      AppendEscaped(out, path);
      out += '\t';
      if (hasBefore)
        AppendNumber(out, f.BytesBefore());
      else
        out += '-';
      out += '\t';
      if (hasNow)
        AppendNumber(out, f.BytesNow());
      else
        out += '-';
      out += '\t';
      AppendNumber(out, f.BytesNow() - f.BytesBefore());
      out += '\t';
      out += extscan::FileChangeWord(f.Kind);
      out += '\n';
    }
  }
}

}  // namespace

// The rows go out in batches of about kBatchWork files (or rows, without
// Files); the rows of a batch are taken by the threads one at a time, each
// made into a text of its own, and the texts written in order.
int WriteComparison(const extscan::TScanComparison& Comparison, const THDsInfo& Before,
                    const THDsInfo& Now, bool Files, bool Json, int Threads) {
  const TContext context{extscan::ScanRootLength(Before), extscan::ScanRootLength(Now), Files,
                         Json};
  constexpr int64_t kBatchWork = 1 << 18;
  const size_t threads = static_cast<size_t>(Threads > 0 ? Threads : extscan::AvailableCpus());
  const std::vector<TExtChange>& rows = Comparison.Rows;
  std::vector<std::string> texts;
  for (size_t first = 0; first < rows.size();) {
    size_t last = first;
    // The limit is tested before a row is added, so a batch holds at least one row however large
    // it is. With Files, rows of 200,000 files each (both sides added) go two to a batch: 200,001
    // is below 262,144, 400,002 is not.
    for (int64_t work = 0; last < rows.size() && work < kBatchWork; ++last)
      work += Files ? 1 + rows[last].FilesBefore + rows[last].FilesNow : 1;
    // Sized before the threads start; each then fills only the elements it claimed, so no lock is
    // needed.
    texts.assign(last - first, std::string());
    std::atomic<size_t> next{first};
    extscan::RunShares(std::min(threads, last - first), [&](size_t) {
      // Each fetch_add hands out an index once. Threads that find no row left still push next
      // beyond last, so the following batch starts from last instead.
      for (size_t r; (r = next.fetch_add(1)) < last;) AppendRow(context, rows[r], texts[r - first]);
    });
    for (const std::string& text : texts)
      if (const int error = Write(text)) return error;
    first = last;
  }
  // With no rows, this line is the whole output.
  std::string total;
  if (Json) {
    total = "{\"kind\":\"total\"";
    AppendJsonCounts(total, Comparison.Total);
  } else {
    total = "total";
    AppendTextCounts(total, Comparison.Total);
  }
  return Write(total);
}

}  // namespace extscancli
