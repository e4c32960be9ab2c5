// extscan-cli: scans a folder with the same code as the window and prints the
// catalogue, one line per extension group (and optionally per file).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include <vector>

#include "Listing.h"
#include "NameText.h"
#include "Options.h"
#include "model/HCoreClasses.h"
#include "rules/TypeSuggestion.h"
#include "scanfile/ScanFile.h"
#include "sys/PathParts.h"

namespace {

// One line on stderr per folder the scan could not read, after the listing,
// as du and find write them ("cannot read sizes in" for a folder whose files
// are listed with the size 0 since their sizes could not be read); a last
// line counts those the catalogue did not keep. True when there were none.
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
  const uint64_t kept = Catalogue.UnreadableFolders().size();
  if (Catalogue.UnreadableCount() > kept)
    text += "extscan-cli: " + std::to_string(Catalogue.UnreadableCount() - kept) +
            " more folders could not be read\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  return Catalogue.UnreadableCount() == 0;
}

// The whole program but the last resort below.
int Run(int argc, char** argv) {
  extscancli::TCliOptions cli;
  if (const int status = extscancli::ParseOptions(argc, argv, cli); status >= 0) return status;

  // The catalogue lives as long as the process: freeing millions of entries
  // and groups just before the end would only cost time.
  static THDsInfo* const catalogue = new THDsInfo;
  catalogue->SetSorted(true);
  extscan::TScanFileInfo header = extscan::OwnScanFileInfo(static_cast<int64_t>(std::time(nullptr)));
  if (cli.Input) {
    extscan::TReadScanOptions read;
    read.Threads = cli.Threads;
    read.KeepEntryFacts = cli.Output != nullptr;
    try {
      // Written again, the scan keeps the time it was made.
      header.Timestamp = extscan::ReadScanFile(cli.Input, *catalogue, read).Timestamp;
    } catch (const extscan::EScanFileError& e) {
      std::string file;
      extscancli::AppendEscaped(file, cli.Input);
      if (e.Offset == extscan::EScanFileError::npos) {
        std::fprintf(stderr, "extscan-cli: %s: %s\n", file.c_str(), e.what());
        return 1;
      }
      std::fprintf(stderr, "extscan-cli: %s: offset %llu: %s\n", file.c_str(),
                   static_cast<unsigned long long>(e.Offset), e.what());
      return 2;
    }
  } else {
    if (int error; !extscan::IsFolder(cli.Folder, &error)) {
      std::fprintf(stderr, "extscan-cli: %s: %s\n", cli.Folder,
                   error == ENOTDIR ? "not a folder" : std::strerror(error));
      return 1;
    }
    TScanOptions options;
    options.Threads = cli.Threads;
    options.OneFileSystem = cli.OneFileSystem;
    options.Exclude = &cli.Exclude;
    options.ExcludeCaches = cli.ExcludeCaches;
    options.KeepEntryFacts = cli.Output != nullptr;
    catalogue->Scan(cli.Folder, options);
  }
  // What was left out on purpose: counted, whatever the exit status.
  auto reportLeftOut = [&] {
    if (cli.Excluding() || catalogue->Exclusions().Any())
      std::fprintf(stderr, "extscan-cli: left out %llu folders and %llu files\n",
                   static_cast<unsigned long long>(catalogue->Exclusions().Folders),
                   static_cast<unsigned long long>(catalogue->Exclusions().Files));
  };

  if (cli.Output) {
    const std::string out = cli.Output;
    const int error = out == "-" ? extscan::WriteScanFile(1, *catalogue, header)
                                 : extscan::SaveScanFile(out, *catalogue, header);
    if (error != 0) {
      std::string file;
      extscancli::AppendEscaped(file, out);
      std::fprintf(stderr, "extscan-cli: cannot write %s: %s\n", file.c_str(), std::strerror(error));
    }
    const bool allRead = ReportUnreadable(*catalogue);
    reportLeftOut();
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
  if (writeError == 0) {
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) writeError = errno != 0 ? errno : EIO;
  }
  // The listing is incomplete: say why, as du and find do, once.
  if (writeError != 0)
    std::fprintf(stderr, "extscan-cli: cannot write the listing: %s\n", std::strerror(writeError));
  const bool allRead = ReportUnreadable(*catalogue);
  reportLeftOut();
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
