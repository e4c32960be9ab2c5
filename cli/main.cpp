// extscan-cli: scans a folder with the same code as the window and prints the
// catalogue, one line per extension group (and optionally per file).
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CompareOutput.h"
#include "Listing.h"
#include "NameText.h"
#include "Options.h"
#include "compare/ScanCompare.h"
#include "model/HCoreClasses.h"
#include "rules/TypeSuggestion.h"
#include "scanfile/ScanFile.h"
#include "sys/PathParts.h"

namespace {

// One line on stderr per folder the scan could not read, every one of them,
// after the listing, as du and find write them ("cannot read sizes in" for a
// folder whose files are listed with the size 0 since their sizes could not
// be read). True when there were none.
bool ReportUnreadable(const THDsInfo& Catalogue) {
  std::string text;
  for (const TUnreadableFolder& folder : Catalogue.UnreadableFolders()) {
    text +=
        folder.SizesUnknown ? "extscan-cli: cannot read sizes in " : "extscan-cli: cannot read ";
    extscancli::AppendEscaped(text, folder.Path);
    text += ": ";
    text += folder.Error == TUnreadableFolder::kReadErrorNoted
                ? "a read error noted in the saved scan"
                : std::strerror(folder.Error);
    text += '\n';
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
  return Catalogue.UnreadableCount() == 0;
}

// Fills Catalogue from the folder (scanned) or, with Input, from that saved
// scan, whose time goes into Header. Returns -1 when that worked, else the
// exit status after the message on stderr.
int Load(const extscancli::TCliOptions& cli, const char* Folder, const char* Input,
         THDsInfo& Catalogue, extscan::TScanFileInfo& Header) {
  Catalogue.SetSorted(true);
  // Every folder that could not be read is named (the window keeps its first
  // 1,000).
  Catalogue.SetUnreadableKept(SIZE_MAX);
  if (Input) {
    extscan::TReadScanOptions read;
    read.Threads = cli.Threads;
    read.KeepEntryFacts = cli.Output != nullptr;
    read.Exclude = &cli.Exclude;
    try {
      // Written again, the scan keeps the time it was made.
      Header.Timestamp = extscan::ReadScanFile(Input, Catalogue, read).Timestamp;
    } catch (const extscan::EScanFileError& e) {
      std::string file;
      extscancli::AppendEscaped(file, Input);
      if (e.Offset == extscan::EScanFileError::npos) {
        std::fprintf(stderr, "extscan-cli: %s: %s\n", file.c_str(), e.what());
        return 1;
      }
      std::fprintf(stderr, "extscan-cli: %s: offset %llu: %s\n", file.c_str(),
                   static_cast<unsigned long long>(e.Offset), e.what());
      return 2;
    }
    return -1;
  }
  if (int error; !extscan::IsFolder(Folder, &error)) {
    std::string folder;
    extscancli::AppendEscaped(folder, Folder);
    std::fprintf(stderr, "extscan-cli: %s: %s\n", folder.c_str(),
                 error == ENOTDIR ? "not a folder" : std::strerror(error));
    return 1;
  }
  TScanOptions options;
  options.Threads = cli.Threads;
  options.OneFileSystem = cli.OneFileSystem;
  options.Exclude = &cli.Exclude;
  options.ExcludeCaches = cli.ExcludeCaches;
  options.KeepEntryFacts = cli.Output != nullptr;
  Catalogue.Scan(Folder, options);
  return -1;
}

// The line that counts what the scans left out on purpose, whatever the
// exit status.
void ReportLeftOut(const extscancli::TCliOptions& cli, const std::vector<const THDsInfo*>& Scans) {
  bool any = cli.Excluding();
  uint64_t folders = 0, files = 0;
  for (const THDsInfo* scan : Scans) {
    any = any || scan->Exclusions().Any();
    folders += scan->Exclusions().Folders;
    files += scan->Exclusions().Files;
  }
  if (any)
    std::fprintf(stderr, "extscan-cli: left out %llu folders and %llu files\n",
                 static_cast<unsigned long long>(folders), static_cast<unsigned long long>(files));
}

// 0, or the errno of a write or flush of stdout that failed, said once on
// stderr (the output is incomplete), as du and find do.
int FinishOutput(int writeError, const char* what) {
  if (writeError == 0) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) writeError = errno != 0 ? errno : EIO;
  }
  if (writeError != 0)
    std::fprintf(stderr, "extscan-cli: cannot write the %s: %s\n", what, std::strerror(writeError));
  return writeError;
}

// --compare OLD NEW: each side a folder scanned now or a saved scan; both
// loaded at the same time (a saved scan's reading and a scan each leave
// cores idle much of the time).
int RunCompare(const extscancli::TCliOptions& cli) {
  static THDsInfo* const before = new THDsInfo;
  static THDsInfo* const now = new THDsInfo;
  struct TSide {
    const char* Operand;
    THDsInfo* Catalogue;
    int Status = -1;
    std::exception_ptr Error;
  } sides[2] = {{cli.CompareOld, before, -1, {}}, {cli.CompareNew, now, -1, {}}};
  auto load = [&cli](TSide& side) {
    try {
      // A folder is scanned; anything else ("-", a file, a name that does
      // not exist: its message comes from the reading) is read.
      const bool folder = std::string_view(side.Operand) != "-" && extscan::IsFolder(side.Operand);
      extscan::TScanFileInfo header;
      side.Status = Load(cli, folder ? side.Operand : nullptr, folder ? nullptr : side.Operand,
                         *side.Catalogue, header);
    } catch (...) {
      side.Error = std::current_exception();
    }
  };
  {
    std::thread other([&] { load(sides[1]); });
    load(sides[0]);
    other.join();
  }
  for (const TSide& side : sides)
    if (side.Error) std::rethrow_exception(side.Error);
  for (const TSide& side : sides)
    if (side.Status >= 0) return side.Status;

  const extscan::TScanComparison comparison = extscan::CompareScans(*before, *now);
  const int writeError = FinishOutput(
      extscancli::WriteComparison(comparison, *before, *now, cli.Files, cli.Json, cli.Threads),
      "comparison");
  bool allRead = ReportUnreadable(*before);
  allRead = ReportUnreadable(*now) && allRead;
  ReportLeftOut(cli, {before, now});
  return allRead && writeError == 0 ? 0 : 1;
}

// The whole program but the last resort below.
int Run(int argc, char** argv) {
  extscancli::TCliOptions cli;
  if (const int status = extscancli::ParseOptions(argc, argv, cli); status >= 0) return status;

  // The catalogue lives as long as the process: freeing millions of entries
  // and groups just before the end would only cost time.
  static THDsInfo* const catalogue = new THDsInfo;
  extscan::TScanFileInfo header =
      extscan::OwnScanFileInfo(static_cast<int64_t>(std::time(nullptr)));
  if (cli.Compare) return RunCompare(cli);
  if (const int status = Load(cli, cli.Folder, cli.Input, *catalogue, header); status >= 0)
    return status;
  if (cli.Output) {
    const std::string out = cli.Output;
    const int error = out == "-" ? extscan::WriteScanFile(1, *catalogue, header)
                                 : extscan::SaveScanFile(out, *catalogue, header);
    if (error != 0) {
      std::string file;
      extscancli::AppendEscaped(file, out);
      std::fprintf(stderr, "extscan-cli: cannot write %s: %s\n", file.c_str(),
                   std::strerror(error));
    }
    const bool allRead = ReportUnreadable(*catalogue);
    ReportLeftOut(cli, {catalogue});
    return allRead && error == 0 ? 0 : 1;
  }

  std::vector<extscan::TSuggestion> suggestions;
  if (cli.Suggest) {
    std::vector<const THExtInfo*> groups;
    groups.reserve(static_cast<size_t>(catalogue->Count()));
    for (int32_t g = 0; g < catalogue->Count(); ++g) groups.push_back(catalogue->Items(g));
    extscan::TSuggestOptions suggest;
    suggest.Threads = cli.Threads;
    for (const extscan::TGroupSuggestion& result : extscan::SuggestTypes(groups, suggest))
      suggestions.push_back(result.Suggestion);
  }
  int writeError = extscancli::WriteListing(
      *catalogue, cli.Files, cli.Json ? extscancli::kJsonLines : extscancli::kTextLines,
      cli.Suggest ? suggestions.data() : nullptr);
  writeError = FinishOutput(writeError, "listing");
  const bool allRead = ReportUnreadable(*catalogue);
  ReportLeftOut(cli, {catalogue});
  return allRead && writeError == 0 ? 0 : 1;
}

}  // namespace

// An exception (memory exhausted, a length beyond a container's limit, a
// thread the system refused) ends the run with a message and status 1, as
// any other failure does, instead of an abort. What was written before it
// stays written, so the listing is incomplete, which status 1 says.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "extscan-cli: %s\n", e.what());
  } catch (...) {
    std::fflush(stdout);
    std::fputs("extscan-cli: unexpected error\n", stderr);
  }
  return 1;
}
