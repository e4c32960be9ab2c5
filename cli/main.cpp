// extscan-cli: scans a folder with the same code as the window and prints the
// catalogue, one line per extension group (and optionally per file).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <vector>

#include "Listing.h"
#include "Options.h"
#include "model/HCoreClasses.h"
#include "rules/TypeSuggestion.h"
#include "sys/PathParts.h"

namespace {

// The whole program but the last resort below.
int Run(int argc, char** argv) {
  extscancli::TCliOptions cli;
  if (const int status = extscancli::ParseOptions(argc, argv, cli); status >= 0) return status;

  if (int error; !extscan::IsFolder(cli.Folder, &error)) {
    std::fprintf(stderr, "extscan-cli: %s: %s\n", cli.Folder,
                 error == ENOTDIR ? "not a folder" : std::strerror(error));
    return 1;
  }

  // The catalogue lives as long as the process: freeing millions of entries
  // and groups just before the end would only cost time.
  static THDsInfo* const catalogue = new THDsInfo;
  catalogue->SetSorted(true);
  TScanOptions options;
  options.Threads = cli.Threads;
  catalogue->Scan(cli.Folder, options);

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
  extscancli::WriteListing(*catalogue, cli.Files,
                           cli.Json ? extscancli::kJsonLines : extscancli::kTextLines,
                           cli.Suggest ? suggestions.data() : nullptr);
  // A write that failed earlier leaves only the stream's error flag behind
  // (the final fflush may have nothing left to write), so ask for both.
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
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
