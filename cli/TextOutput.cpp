// The tab-separated lines. A group line's first field is its key, "-" for
// the group of files without an extension (every other key begins with a
// dot); a file line's is empty; the total line's is "total".
#include "Listing.h"
#include "NameText.h"
#include "model/HCoreClasses.h"
#include "text/NumberFormat.h"

namespace extscancli {
namespace {

constexpr char kNoExtensionKey[] = "-";

void AppendGroups(THDsInfo& Catalogue, int32_t First, int32_t Last, bool Files,
                  const extscan::TSuggestion* Suggestions, std::string& out) {
  const TNumberFormat& format = CurrentNumberFormat();
  std::string path;
  for (int32_t g = First; g < Last; ++g) {
    THExtInfo* group = Catalogue.Items(g);
    const int64_t total = group->GetTotalSize();
    if (group->Ext.empty())
      out += kNoExtensionKey;
    else
      AppendEscaped(out, group->Ext);
    out += '\t';
    out += std::to_string(group->Count());
    out += '\t';
    out += std::to_string(total);
    out += '\t';
    out += FormatFileSize(total, format);
    if (Suggestions) {
      out += '\t';
      out += extscan::SuggestionWord(Suggestions[g]);
    }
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

void AppendTotal(THDsInfo& Catalogue, std::string& out) {
  const int64_t total = Catalogue.GetTotalSize();
  out += "total\t" + std::to_string(Catalogue.Count()) + '\t' +
         std::to_string(Catalogue.FileCount()) + '\t' + std::to_string(total) + '\t' +
         FormatFileSize(total) + '\n';
}

}  // namespace

const TLineFormat kTextLines{AppendGroups, AppendTotal};

}  // namespace extscancli
