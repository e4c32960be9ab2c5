// The JSON lines: one object per line, its kind first. A name (an extension
// key or a path) is a JSON string when it is valid UTF-8 and otherwise the
// array of its byte values, so that every name can be read back exactly.
#include "Listing.h"
#include "NameText.h"
#include "model/HCoreClasses.h"
#include "text/NameEscape.h"
#include "text/NumberFormat.h"
#include "text/Utf8.h"

namespace extscancli {
namespace {

// A JSON string; a control character, DEL, a C1 control, a line or paragraph
// separator and a bidirectional formatting character are written as \uXXXX,
// so that the lines read back as the same text and yet nothing in them can
// drive a terminal or reorder what it shows. S is valid UTF-8.
void AppendJsonString(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      default:
        break;
    }
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    char32_t code;
    const size_t length = extscan::DecodeUtf8(s, i, code);
    if (length == 0) {  // not reached: only valid UTF-8 comes here
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (extscan::IsHiddenCharacter(code)) {  // all below U+10000
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 15];
    } else {
      out.append(s, i, length);
    }
    i += length;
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
