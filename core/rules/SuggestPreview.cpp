#include "rules/SuggestPreview.h"

#include "model/HCoreClasses.h"
#include "rules/FileTypes.h"

namespace extscan {

namespace {

std::string Samples(int n) { return std::to_string(n) + (n == 1 ? " sample" : " samples"); }

// The group's files whose size the scan could not read: none is a sample.
int SizeUnknownFiles(const TGroupSuggestion& s) {
  int n = 0;
  if (s.Group)
    for (const THFileItem* item : s.Group->FileList) n += item->SizeUnknown();
  return n;
}

// ", 1 vanished, 2 unreadable" for the samples that gave no verdict, and the
// files left unread because their size is unknown.
std::string WithoutVerdict(const TGroupSuggestion& s) {
  int vanished = 0, unreadable = 0, empty = 0;
  for (const TSampleResult& sample : s.Samples) {
    if (sample.Verdict != TContentVerdict::None) continue;
    if (sample.Vanished())
      ++vanished;
    else if (sample.Error != 0)
      ++unreadable;
    else
      ++empty;
  }
  std::string text;
  const auto add = [&text](int n, const char* what) {
    if (n == 0) return;
    if (!text.empty()) text += ", ";
    text += std::to_string(n) + " " + what;
  };
  add(vanished, "vanished");
  add(unreadable, "unreadable");
  add(empty, "empty");
  if (const int unknown = SizeUnknownFiles(s); unknown > 0) {
    if (!text.empty()) text += ", ";
    text += std::to_string(unknown) + (unknown == 1 ? " file" : " files") + " of size unknown";
  }
  return text;
}

}  // namespace

bool CanApplySuggestion(TSuggestion Suggestion) {
  return Suggestion == TSuggestion::Ascii || Suggestion == TSuggestion::Binary;
}

std::string_view SuggestedFileType(TSuggestion Suggestion) {
  switch (Suggestion) {
    case TSuggestion::Ascii:
      return kTypeAscii;
    case TSuggestion::Binary:
      return kTypeBinary;
    default:
      // This equals the word for unclassified, so callers need CanApplySuggestion to tell "not
      // applicable" from a word to set.
      return {};
  }
}

bool TickedByDefault(const TGroupSuggestion& Suggestion) {
  return CanApplySuggestion(Suggestion.Suggestion) && Suggestion.Group &&
         Suggestion.Group->FileType.empty();
}

std::string SuggestionReason(const TGroupSuggestion& s) {
  const std::string rest = WithoutVerdict(s);
  const int samples = static_cast<int>(s.Samples.size());
  switch (s.Suggestion) {
    case TSuggestion::Ascii:
    case TSuggestion::Binary: {
      const bool text = s.Suggestion == TSuggestion::Ascii;
      std::string reason = std::to_string(text ? s.Text : s.Binary) + " of " + Samples(samples) +
                           (text ? " text" : " binary");
      return rest.empty() ? reason : reason + ", " + rest;
    }
    case TSuggestion::Mixed: {
      // The path comes right after the binary count, the samples it stands
      // for, so that it is never read as one of those without a verdict.
      std::string reason = std::to_string(s.Text) + " text, ";
      if (!rest.empty()) reason += rest + ", ";
      reason += std::to_string(s.Binary) + " binary";
      for (const TSampleResult& sample : s.Samples)
        if (sample.Verdict == TContentVerdict::Binary && sample.Item)
          return reason + ": " + sample.Item->FullPath();
      return reason;
    }
    case TSuggestion::None:
      break;
  }
  if (samples == 0 && rest.empty()) return "no readable sample: no file with content";
  return "no readable sample: " + rest;
}

}  // namespace extscan
