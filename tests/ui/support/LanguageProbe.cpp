// Prints the language the window would choose in this environment, as
// extscan's start chooses it: `language_probe [--lang=LANGUAGE]`.
#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <string_view>

#include "text/Translations.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string language;
  constexpr std::string_view kLangOption = "--lang=";
  if (argc > 1 && std::string_view(argv[1]).starts_with(kLangOption))
    language = std::string(std::string_view(argv[1]).substr(kLangOption.size()));
  std::printf("%s\n", extscan::LanguageFromEnvironment(language).Language.c_str());
  return 0;
}
