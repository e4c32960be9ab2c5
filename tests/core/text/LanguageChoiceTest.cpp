// The window's language from the environment, as gettext reads it: the C
// locale chooses nothing, the first language with a translation (or Korean)
// wins, every other desktop gets English, and an override beats them all.
#include <gtest/gtest.h>

#include "text/LanguageChoice.h"

namespace extscan::test {
namespace {

// Checks with tables how locale names are cut down to language tags, and how one tag is then
// picked from an override, a locale, a language list and the translations on offer. The two
// parsers are tested alone first. ChooseLanguage then gets each environment as plain values, so no
// test has to set a variable. A failed row prints its locale or name, and the loop goes on to the
// next.
TEST(LanguageOf, TakesTheLanguagePartOfAnyForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"ko", "ko"}, {"ko_KR", "ko"},      {"ko_KR.UTF-8", "ko"}, {"ko-KR", "ko"},
      {"KO", "ko"}, {"de_DE@euro", "de"}, {"en_US.UTF-8", "en"}, {"", ""},
      {"C", ""},    {"C.UTF-8", ""},      {"C.utf8", ""},        {"POSIX", ""},
  };
  for (const auto& [locale, language] : cases) EXPECT_EQ(LanguageOf(locale), language) << locale;
}

// A script part is passed over: zh-Hant-TW gives zh_TW, while zh-Hant has no region and gives an
// empty string. The result is joined by an underscore with the region's letters in upper case, so
// pt-br becomes pt_BR.
TEST(LanguageAndRegionOf, TakesTheRegionWhereThereIsOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"pt_BR.UTF-8", "pt_BR"},
      {"pt-BR", "pt_BR"},
      {"pt-br", "pt_BR"},
      {"zh-Hant-TW", "zh_TW"},
      {"es-419", "es_419"},
      {"sr_RS@latin", "sr_RS"},
      {"de", ""},
      {"C.UTF-8", ""},
      {"zh-Hant", ""},
  };
  for (const auto& [locale, tag] : cases) EXPECT_EQ(LanguageAndRegionOf(locale), tag) << locale;
}

// Inputs is filled by position: override, locale, languages in order of preference, translations
// on offer. Reordering the fields of TLanguageInputs would change what every row means.
struct TCase {
  const char* Name;
  TLanguageInputs Inputs;
  const char* Language;
  bool UnknownOverride = false;
};

TEST(ChooseLanguage, FollowsTheEnvironmentAndTheOverride) {
  const std::vector<std::string> en = {"en"};
  const std::vector<std::string> enDe = {"de", "en"};
  // For pt_PT with en, pt and pt_BR on offer, pt-PT has no exact match, so plain pt is taken; with
  // only en and pt_BR, the other region does not stand in and the result is en.
  const TCase cases[] = {
      {"Korean locale", {"", "ko_KR.UTF-8", {"ko-KR", "ko"}, en}, "ko"},
      {"bare ko", {"", "ko", {"ko"}, en}, "ko"},
      {"C locale: no language chosen", {"", "C", {"C"}, en}, ""},
      {"C.UTF-8", {"", "C.UTF-8", {"C"}, en}, ""},
      {"POSIX", {"", "POSIX", {"C"}, en}, ""},
      {"nothing set is the C locale", {"", "", {"C"}, en}, ""},
      {"C locale ignores LANGUAGE", {"", "C.UTF-8", {"en-US", "en"}, en}, ""},
      {"English locale", {"", "en_US.UTF-8", {"en-US", "en"}, en}, "en"},
      {"German without a German translation", {"", "de_DE.UTF-8", {"de-DE", "de"}, en}, "en"},
      {"German with one", {"", "de_DE.UTF-8", {"de-DE", "de"}, enDe}, "de"},
      {"LANGUAGE list: first known wins", {"", "fr_FR.UTF-8", {"fr-FR", "ko-KR", "en"}, en}, "ko"},
      {"LANGUAGE list of unknown ones", {"", "fr_FR.UTF-8", {"fr-FR", "it"}, en}, "en"},
      {"override beats the locale", {"en", "ko_KR.UTF-8", {"ko-KR"}, en}, "en"},
      {"override beats the C locale", {"ko", "C", {"C"}, en}, "ko"},
      {"override in locale form", {"en_GB.UTF-8", "ko_KR.UTF-8", {"ko-KR"}, en}, "en"},
      {"unknown override is told and left", {"fr", "ko_KR.UTF-8", {"ko-KR"}, en}, "ko", true},
      {"no English translation built in", {"", "de_DE.UTF-8", {"de-DE"}, {}}, "en"},
      {"a regional translation first",
       {"", "pt_BR.UTF-8", {"pt-BR", "pt"}, {"en", "pt", "pt_BR"}},
       "pt_BR"},
      {"else the language's", {"", "pt_PT.UTF-8", {"pt-PT", "pt"}, {"en", "pt", "pt_BR"}}, "pt"},
      {"a regional one only", {"", "pt_PT.UTF-8", {"pt-PT", "pt"}, {"en", "pt_BR"}}, "en"},
      {"Korean with a region", {"", "ko_KR.UTF-8", {"ko-KR"}, {"en"}}, "ko"},
      {"regional override", {"pt-BR", "C", {"C"}, {"en", "pt_BR"}}, "pt_BR"},
  };
  for (const TCase& c : cases) {
    const TLanguageChoice choice = ChooseLanguage(c.Inputs);
    EXPECT_EQ(choice.Language, c.Language) << c.Name;
    EXPECT_EQ(choice.UnknownOverride.has_value(), c.UnknownOverride) << c.Name;
    if (c.UnknownOverride) {
      // The refused override comes back as it was given: fr is reported while the language is
      // still ko.
      EXPECT_EQ(*choice.UnknownOverride, c.Inputs.Override) << c.Name;
    }
  }
}

}  // namespace
}  // namespace extscan::test
