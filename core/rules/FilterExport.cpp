/*
 * Turns the catalogue's classified extensions into three pattern lists and writes them under one
 * INI section. Building only gathers, and it also notes the entries left out, so a caller can look
 * at those before WriteFilterFile touches the file.
 */
#include "rules/FilterExport.h"

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "rules/ExtLibrary.h"
#include "rules/FileTypes.h"

namespace extscan {

bool IsFilterPattern(std::string_view ext) {
  return IsLibraryKey(ext) && ext.find(';') == std::string_view::npos;
}

TFilterLists BuildFilterLists(const THDsInfo& catalogue) {
  TFilterLists lists;
  for (int32_t i = 0; i < catalogue.Count(); ++i) {
    const THExtInfo* entry = catalogue.Items(i);
    if (entry->Ext.empty()) continue;
    // Stays null for a word outside the three, which the branches below use to tell undefined
    // entries from skipped ones.
    std::string* list = nullptr;
    if (entry->FileType == kTypeAscii)
      list = &lists.Ascii;
    else if (entry->FileType == kTypeBinary)
      list = &lists.Binary;
    else if (entry->FileType == kTypeIgnore)
      list = &lists.Ignore;
    // An ASCII entry .a;b lands in Skipped, since *.a;b; would read as two patterns.
    if (list && !IsFilterPattern(entry->Ext))
      lists.Skipped.push_back(entry->Ext);
    else if (list)
      list->append("*").append(entry->Ext).append(";");
    else if (!entry->FileType.empty())
      lists.Undefined.push_back({entry->Ext, entry->FileType});
  }
  return lists;
}

void WriteFilterFile(TIniFile& file, const TFilterLists& lists) {
  file.WriteString(kFilterSection, kTypeAscii, lists.Ascii);
  file.WriteString(kFilterSection, kTypeBinary, lists.Binary);
  file.WriteString(kFilterSection, kTypeIgnore, lists.Ignore);
}

}  // namespace extscan
