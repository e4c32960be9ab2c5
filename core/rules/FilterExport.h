// The filter file: an INI file whose section "FILEEXT" lists, for each of
// "ASCII", "Binary" and "Ignore", the patterns of the extensions classified
// with it ("*.txt;*.log;", every pattern ending in ";"), in catalogue order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class THDsInfo;

namespace extscan {

class TIniFile;

inline constexpr char kFilterSection[] = "FILEEXT";

// Whether "*" + ext + ";" is one pattern as every reader of the list takes
// it, and the list holding it a value that reads back: an extension that is
// a library key (IsLibraryKey) and holds no ";".
bool IsFilterPattern(std::string_view ext);

struct TUndefinedWord {
  std::string Ext;
  std::string Word;
};

struct TFilterLists {
  std::string Ascii;
  std::string Binary;
  std::string Ignore;
  // Entries whose word is none of the three (nor empty), in catalogue order:
  // they go into no list.
  std::vector<TUndefinedWord> Undefined;
  // Entries with one of the three words whose extension is no filter
  // pattern, in catalogue order: they go into no list.
  std::vector<std::string> Skipped;
};

// The entry of files without an extension is never exported.
TFilterLists BuildFilterLists(const THDsInfo& catalogue);

// Writes "ASCII", "Binary" and "Ignore" in that order, each by itself, also
// when empty; every other line of the file stays. Throws EIniWriteError; keys
// written before a failure stay written.
void WriteFilterFile(TIniFile& file, const TFilterLists& lists);

}  // namespace extscan
