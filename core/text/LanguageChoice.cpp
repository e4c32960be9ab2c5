/*
 * Settles the window's language by trying the override, then the message locale, then the user's
 * list, then the fallback; the first that decides ends the search. Candidates are reduced to one
 * spelling, the language in lower case and the region in upper case joined by "_", and compared
 * exactly with the translations, so those must be spelled that way too. Nothing here reads the
 * environment or keeps state: the result depends on the arguments alone.
 */
#include "text/LanguageChoice.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace extscan {
namespace {

bool Known(const std::vector<std::string>& translations, const std::string& language) {
  if (language == kSourceLanguage) return true;
  return std::find(translations.begin(), translations.end(), language) != translations.end();
}

// The translation for a locale or tag: one for its language and region
// ("pt_BR") first, else one for its language ("pt"); "" when none.
std::string Match(const std::vector<std::string>& translations, std::string_view locale) {
  // "ko-KR" is tried as "ko_KR" and then as "ko", which Known accepts without a list entry.
  const std::string withRegion = LanguageAndRegionOf(locale);
  if (!withRegion.empty() && Known(translations, withRegion)) return withRegion;
  const std::string language = LanguageOf(locale);
  if (!language.empty() && Known(translations, language)) return language;
  return {};
}

}  // namespace

std::string LanguageAndRegionOf(std::string_view locale) {
  const std::string language = LanguageOf(locale);
  if (language.empty()) return {};
  // The cut keeps a character set's hyphen from starting a subtag: "de.UTF-8" has none.
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  // The subtags after the language: a script has four letters, a region two
  // letters or three digits.
  size_t at = base.find_first_of("_-");
  while (at != std::string_view::npos) {
    const size_t next = base.find_first_of("_-", at + 1);
    const std::string_view part =
        base.substr(at + 1, next == std::string_view::npos ? next : next - at - 1);
    // "pt-Latn-BR" passes over "Latn" and stops at "BR"; "es-419" gives "es_419".
    if (part.size() == 2 || (part.size() == 3 && std::all_of(part.begin(), part.end(), [](char c) {
                               return c >= '0' && c <= '9';
                             }))) {
      std::string region(part);
      for (char& c : region) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
      return language + "_" + region;
    }
    at = next;
  }
  return {};
}

bool IsPosixLocale(std::string_view locale) {
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  return base.empty() || base == "C" || base == "POSIX";
}

std::string LanguageOf(std::string_view locale) {
  // Without this test "C" would come back as a language "c".
  if (IsPosixLocale(locale)) return {};
  std::string language(locale.substr(0, locale.find_first_of("_-.@")));
  for (char& c : language) c = AsciiLower(c);
  return language;
}

TLanguageChoice ChooseLanguage(const TLanguageInputs& inputs) {
  TLanguageChoice choice;
  if (!inputs.Override.empty()) {
    const std::string asked = Match(inputs.Translations, inputs.Override);
    if (!asked.empty()) {
      choice.Language = asked;
      return choice;
    }
    choice.UnknownOverride = inputs.Override;
  }
  // No language chosen: the program's own texts, whatever LANGUAGE says.
  if (IsPosixLocale(inputs.MessagesLocale)) return choice;
  for (const std::string& entry : inputs.UiLanguages) {
    // An entry such as "C" yields an empty match and is passed over.
    const std::string language = Match(inputs.Translations, entry);
    if (!language.empty()) {
      choice.Language = language;
      return choice;
    }
  }
  // Not looked up in Translations, so this is the answer even when the list lacks it.
  choice.Language = std::string(kFallbackLanguage);
  return choice;
}

}  // namespace extscan
