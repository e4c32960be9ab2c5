// Prints the language the window would choose in this environment, as
// extscan's start chooses it, and on a second line the system's reason for
// ENOENT once its messages follow that language: `language_probe [--lang=LANGUAGE]`.
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "text/Translations.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::string language;
  constexpr std::string_view kLangOption = "--lang=";
  if (argc > 1 && std::string_view(argv[1]).starts_with(kLangOption))
    language = std::string(std::string_view(argv[1]).substr(kLangOption.size()));
  const std::string chosen = extscan::LanguageFromEnvironment(language).Language;
  extscan::UseLanguageForSystemMessages(chosen);
  std::printf("%s\n%s\n", chosen.c_str(), std::strerror(ENOENT));
  return 0;
}
