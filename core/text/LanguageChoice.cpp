#include "text/LanguageChoice.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace extscan {
namespace {

bool Known(const std::vector<std::string>& translations, const std::string& language) {
  if (language == kSourceLanguage) return true;
  return std::find(translations.begin(), translations.end(), language) != translations.end();
}

}  // namespace

bool IsPosixLocale(std::string_view locale) {
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  return base.empty() || base == "C" || base == "POSIX";
}

std::string LanguageOf(std::string_view locale) {
  if (IsPosixLocale(locale)) return {};
  std::string language(locale.substr(0, locale.find_first_of("_-.@")));
  for (char& c : language) c = AsciiLower(c);
  return language;
}

TLanguageChoice ChooseLanguage(const TLanguageInputs& inputs) {
  TLanguageChoice choice;
  if (!inputs.Override.empty()) {
    const std::string asked = LanguageOf(inputs.Override);
    if (Known(inputs.Translations, asked)) {
      choice.Language = asked;
      return choice;
    }
    choice.UnknownOverride = inputs.Override;
  }
  // No language chosen: the program's own texts, whatever LANGUAGE says.
  if (IsPosixLocale(inputs.MessagesLocale)) return choice;
  for (const std::string& entry : inputs.UiLanguages) {
    const std::string language = LanguageOf(entry);
    if (!language.empty() && Known(inputs.Translations, language)) {
      choice.Language = language;
      return choice;
    }
  }
  choice.Language = std::string(kFallbackLanguage);
  return choice;
}

}  // namespace extscan
