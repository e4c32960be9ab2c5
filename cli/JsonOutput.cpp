// The JSON lines: one object per line, its kind first. A name (an extension
// key or a path) is a JSON string when it is valid UTF-8 and otherwise the
// array of its byte values, so that every name can be read back exactly.
#include "Listing.h"
#include "NameText.h"
#include "model/HCoreClasses.h"
#include "text/NumberFormat.h"

namespace extscancli {
namespace {

// ,"bytes":N,"size":"TEXT"
void AppendSize(std::string& out, int64_t bytes, const TNumberFormat& format) {
  out += ",\"bytes\":";
  out += std::to_string(bytes);
  out += ",\"size\":";
  AppendJsonString(out, FormatFileSize(bytes, format));
}

void AppendSizeAndEnd(std::string& out, int64_t bytes, const TNumberFormat& format) {
  AppendSize(out, bytes, format);
  out += "}\n";
}

void AppendGroups(THDsInfo& Catalogue, int32_t First, int32_t Last, bool Files,
                  const extscan::TSuggestion* Suggestions, std::string& out) {
  const TNumberFormat& format = CurrentNumberFormat();
  std::string path;
  for (int32_t g = First; g < Last; ++g) {
    THExtInfo* group = Catalogue.Items(g);
    out += "{\"kind\":\"group\",";
    AppendName(out, "ext", group->Ext);
    out += ",\"count\":";
    out += std::to_string(group->Count());
    AppendSize(out, group->GetTotalSize(), format);
    if (Suggestions) {
      out += ",\"suggested\":";
      AppendJsonString(out, extscan::SuggestionWord(Suggestions[g]));
    }
    out += "}\n";
    if (!Files) continue;
    for (const THFileItem* item : group->FileList) {
      path.clear();
      item->AppendFullPath(path);
      out += "{\"kind\":\"file\",";
      AppendName(out, "path", path);
      AppendSizeAndEnd(out, item->Size(), format);
    }
  }
}

void AppendTotal(THDsInfo& Catalogue, std::string& out) {
  out += "{\"kind\":\"total\",\"groups\":";
  out += std::to_string(Catalogue.Count());
  out += ",\"files\":";
  out += std::to_string(Catalogue.FileCount());
  AppendSizeAndEnd(out, Catalogue.GetTotalSize(), CurrentNumberFormat());
}

}  // namespace

const TLineFormat kJsonLines{AppendGroups, AppendTotal};

}  // namespace extscancli
