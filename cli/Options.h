// The command line of extscan-cli: its options and the help text.
#pragma once

#include <string>
#include <vector>

#include "exclude/ExcludeRules.h"

namespace extscancli {

struct TCliOptions {
  bool Files = false;          // --files: every group's files after its line
  bool Json = false;           // --json: one JSON object per line
  bool Suggest = false;        // --suggest: each group's suggested type from its files' content
  bool OneFileSystem = false;  // --one-file-system, -x: stay on FOLDER's device
  int Threads = 0;             // --threads N; 0: the scan's own choice
  // --exclude PATTERN and the lines of --exclude-from FILE, in order.
  std::vector<std::string> Patterns;
  extscan::TExcludeRules Exclude;  // the patterns compiled
  bool ExcludeCaches = false;      // --exclude-caches
  // Some exclusion was asked for: the count of what was left out is reported.
  bool Excluding() const { return !Patterns.empty() || ExcludeCaches; }
  const char* Folder = nullptr;
  const char* Output = nullptr;  // -o FILE: write the scan there ("-": stdout) instead of the listing
  const char* Input = nullptr;   // -f FILE: a saved scan instead of FOLDER ("-": stdin)
  // --compare OLD NEW: each a folder or a saved scan ("-": stdin).
  bool Compare = false;
  const char* CompareOld = nullptr;
  const char* CompareNew = nullptr;
};

// Reads the arguments into Options. Returns -1 when the program goes on,
// otherwise the exit status: 0 after --help (the text went to stdout), 2 on
// bad usage (the message and the text went to stderr).
int ParseOptions(int argc, char** argv, TCliOptions& Options);

}  // namespace extscancli
