// Which language the window speaks. The program's own texts are Korean; any
// other language is a translation. The choice follows gettext's reading of
// the environment: a C or POSIX message locale means no language was chosen
// (the program's own texts, LANGUAGE ignored), otherwise the first entry of
// the language list that has a translation (for its language and region,
// else for its language) or is Korean wins, and a list that names none of
// them gets English.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace extscan {

// The language of the program's own texts.
inline constexpr std::string_view kSourceLanguage = "ko";
// The language of a desktop whose languages have no translation.
inline constexpr std::string_view kFallbackLanguage = "en";

struct TLanguageInputs {
  // The language asked for on the command line or in EXTSCAN_LANG (empty:
  // none); the command line's comes first.
  std::string Override;
  // The locale messages are shown in: LC_ALL, else LC_MESSAGES, else LANG
  // (empty when none is set, which is the C locale).
  std::string MessagesLocale;
  // The user's languages in order of preference (LANGUAGE's list, or the
  // messages locale), as BCP 47 or POSIX names: "ko-KR", "de_DE.UTF-8".
  std::vector<std::string> UiLanguages;
  // The languages translations exist for ("en", "pt_BR", ...); Korean need
  // not be listed.
  std::vector<std::string> Translations;
};

struct TLanguageChoice {
  // "ko" for the program's own texts in a Korean desktop, "" for them in
  // the C locale (no language chosen), else the translation's language.
  std::string Language;
  // Set when the override names a language there is no translation for;
  // the choice is then made as if there were no override.
  std::optional<std::string> UnknownOverride;
};

// The language part of a locale or language tag, lower-cased: "ko" for
// "ko_KR.UTF-8", "ko-KR" and "KO"; "" for "", "C", "C.UTF-8", "POSIX".
std::string LanguageOf(std::string_view locale);
// The language and region, "pt_BR" for "pt_BR.UTF-8", "pt-BR" and
// "pt-Latn-BR"; "" when the locale names no region.
std::string LanguageAndRegionOf(std::string_view locale);
// True for the C and POSIX locales ("C", "C.UTF-8", "POSIX") and the empty one.
bool IsPosixLocale(std::string_view locale);

TLanguageChoice ChooseLanguage(const TLanguageInputs& inputs);

}  // namespace extscan
