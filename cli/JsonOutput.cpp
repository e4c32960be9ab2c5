// The JSON lines: one object per line, its kind first. A name (an extension
// key or a path) is a JSON string when it is valid UTF-8 and otherwise the
// array of its byte values, so that every name can be read back exactly.
#include "Listing.h"
#include "NameText.h"
#include "model/HCoreClasses.h"
#include "text/NumberFormat.h"

namespace extscancli {
namespace {

void AppendJsonString(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

// "key":name
void AppendName(std::string& out, const char* key, std::string_view name) {
  out += '"';
  out += key;
  out += "\":";
  if (IsValidUtf8(name)) {
    AppendJsonString(out, name);
    return;
  }
  out += '[';
  for (size_t i = 0; i < name.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(static_cast<unsigned char>(name[i]));
  }
  out += ']';
}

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
