// The listing on stdout: group lines (with their files) in catalogue order,
// made side by side on several threads, then the total line.
#pragma once

#include <cstdint>
#include <string>

#include "rules/ContentSniff.h"

class THDsInfo;

namespace extscancli {

// One form of the listing's lines.
struct TLineFormat {
  // Appends the lines of groups First to Last - 1, each followed by its
  // files' lines when Files. Suggestions, when given, holds every group's
  // suggested type by its index, and the group lines show it.
  void (*AppendGroups)(THDsInfo& Catalogue, int32_t First, int32_t Last, bool Files,
                       const extscan::TSuggestion* Suggestions, std::string& Out);
  void (*AppendTotal)(THDsInfo& Catalogue, std::string& Out);
};

// Tab-separated fields; JSON objects.
extern const TLineFormat kTextLines;
extern const TLineFormat kJsonLines;

// Writes every group's lines and the total line to stdout; Suggestions as
// for AppendGroups (nullptr: none). Stops at the first write that fails and
// returns its errno; 0 when everything went to the stream (which may still
// hold the last of it: the caller flushes).
int WriteListing(THDsInfo& Catalogue, bool Files, const TLineFormat& Format,
                 const extscan::TSuggestion* Suggestions = nullptr);

}  // namespace extscancli
