// extscan-cli: scans a folder with the same code as the window and prints the
// catalogue, one line per extension group (and optionally per file).
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "model/HCoreClasses.h"
#include "sys/Parallel.h"
#include "text/NumberFormat.h"

namespace {

const char kUsage[] =
    "Usage: extscan-cli [--threads N] [--files] FOLDER\n"
    "\n"
    "Scans FOLDER and everything below it (hidden entries included, symbolic\n"
    "links filed as files and never followed) and groups the files by their\n"
    "lower-cased extension. Prints, in catalogue order, one line per group:\n"
    "  Ext<TAB>Count<TAB>TotalBytes<TAB>SizeText\n"
    "With --files, each group line is followed by one line per file:\n"
    "  <TAB>FullPath<TAB>Bytes<TAB>SizeText\n"
    "The last line is\n"
    "  total<TAB>Groups<TAB>Files<TAB>TotalBytes<TAB>SizeText\n"
    "In every field backslash, tab, newline and carriage return are written as\n"
    "\\\\, \\t, \\n, \\r, and a byte that is not part of valid UTF-8 as \\xHH.\n"
    "\n"
    "Options:\n"
    "  --files       list the files of every group\n"
    "  --threads N   walk with N threads (default: one per available core)\n"
    "  --help        show this text\n"
    "\n"
    "Exit status: 0 done; 1 FOLDER missing or not a folder, or the output could\n"
    "not be written in full (the listing is then incomplete); 2 bad usage.\n";

// Length of the valid UTF-8 sequence at p, or 0.
size_t Utf8SequenceLength(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  size_t len;
  uint32_t cp, min;
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
    min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
    min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
    min = 0x10000;
  } else
    return 0;
  if (len > left) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (p[k] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

void AppendEscaped(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      switch (c) {
        case '\\':
          out += "\\\\";
          break;
        case '\t':
          out += "\\t";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        default:
          out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const size_t len = Utf8SequenceLength(p + i, n - i);
    if (len == 0) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
      ++i;
    } else {
      out.append(s.data() + i, len);
      i += len;
    }
  }
}

// The lines of groups First to Last - 1 (with their files when Files).
void AppendGroupLines(THDsInfo& catalogue, int32_t First, int32_t Last, bool Files,
                      std::string& out) {
  const TNumberFormat& format = CurrentNumberFormat();
  std::string path;
  for (int32_t g = First; g < Last; ++g) {
    THExtInfo* group = catalogue.Items(g);
    const int64_t total = group->GetTotalSize();
    AppendEscaped(out, group->Ext);
    out += '\t';
    out += std::to_string(group->Count());
    out += '\t';
    out += std::to_string(total);
    out += '\t';
    out += FormatFileSize(total, format);
    out += '\n';
    if (!Files) continue;
    for (const THFileItem* item : group->FileList) {
      path.clear();
      item->AppendFullPath(path);
      out += '\t';
      AppendEscaped(out, path);
      out += '\t';
      out += std::to_string(item->Size());
      out += '\t';
      out += FormatFileSize(item->Size(), format);
      out += '\n';
    }
  }
}

// Writes every group line, in catalogue order. The lines are made in batches
// of about kBatchLines lines, each batch cut into one share per core that
// formats its lines into a text of its own, and the texts are written in order.
void WriteGroups(THDsInfo& catalogue, bool Files) {
  constexpr size_t kBatchLines = 1 << 17;
  const size_t shares = static_cast<size_t>(extscan::AvailableCpus());
  std::vector<std::string> texts(shares);
  std::vector<int32_t> cut(shares + 1);
  const int32_t count = catalogue.Count();
  std::vector<size_t> linesBefore;  // lines of the batch before each of its groups
  for (int32_t first = 0; first < count;) {
    // The batch: whole groups up to about kBatchLines lines, cut into shares
    // of about the same number of lines (one line a group without Files).
    int32_t last = first;
    if (!Files) {
      last =
          static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(count), first + kBatchLines));
      for (size_t s = 0; s <= shares; ++s)
        cut[s] = first + static_cast<int32_t>(static_cast<size_t>(last - first) * s / shares);
    } else {
      size_t lines = 0;
      linesBefore.clear();
      while (last < count && lines < kBatchLines) {
        linesBefore.push_back(lines);
        lines += 1 + static_cast<size_t>(catalogue.Items(last)->Count());
        ++last;
      }
      linesBefore.push_back(lines);
      for (size_t s = 0; s <= shares; ++s) {
        const size_t want = lines * s / shares;
        cut[s] = first + static_cast<int32_t>(
                             std::lower_bound(linesBefore.begin(), linesBefore.end(), want) -
                             linesBefore.begin());
        if (cut[s] > last) cut[s] = last;
      }
      cut[shares] = last;
    }
    extscan::RunShares(shares, [&](size_t s) {
      // A local text (the shares' texts sit side by side), which keeps the
      // buffer of the batch before.
      std::string text = std::move(texts[s]);
      text.clear();
      AppendGroupLines(catalogue, cut[s], cut[s + 1], Files, text);
      texts[s] = std::move(text);
    });
    for (const std::string& t : texts) std::fwrite(t.data(), 1, t.size(), stdout);
    first = last;
  }
}

int Usage(const char* message) {
  if (message) std::fprintf(stderr, "extscan-cli: %s\n", message);
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool files = false;
  int threads = 0;
  const char* folder = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--files") {
      files = true;
    } else if (a == "--threads") {
      if (i + 1 >= argc) return Usage("--threads needs a number");
      char* end = nullptr;
      const long n = std::strtol(argv[++i], &end, 10);
      if (!end || *end || n < 1 || n > 1024)
        return Usage("--threads needs a number from 1 to 1024");
      threads = static_cast<int>(n);
    } else if (a == "--") {
      if (i + 1 < argc && !folder) folder = argv[++i];
      if (i + 1 < argc) return Usage("only one FOLDER can be given");
    } else if (a.size() > 1 && a[0] == '-') {
      return Usage(("unknown option " + std::string(a)).c_str());
    } else if (folder) {
      return Usage("only one FOLDER can be given");
    } else {
      folder = argv[i];
    }
  }
  if (!folder) return Usage("no FOLDER given");

  struct stat st;
  if (stat(folder, &st) != 0) {
    std::fprintf(stderr, "extscan-cli: %s: %s\n", folder, std::strerror(errno));
    return 1;
  }
  if (!S_ISDIR(st.st_mode)) {
    std::fprintf(stderr, "extscan-cli: %s: not a folder\n", folder);
    return 1;
  }

  // The catalogue lives as long as the process: freeing millions of entries
  // and groups just before the end would only cost time.
  static THDsInfo* const catalogue = new THDsInfo;
  catalogue->SetSorted(true);
  TScanOptions options;
  options.Threads = threads;
  catalogue->Scan(folder, options);

  WriteGroups(*catalogue, files);
  std::string out;
  const int64_t total = catalogue->GetTotalSize();
  out += "total\t" + std::to_string(catalogue->Count()) + '\t' +
         std::to_string(catalogue->FileCount()) + '\t' + std::to_string(total) + '\t' +
         FormatFileSize(total) + '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  // A write that failed earlier leaves only the stream's error flag behind
  // (the final fflush may have nothing left to write), so ask for both.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
