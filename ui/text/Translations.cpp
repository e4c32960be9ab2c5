/*
 * Finds which languages have an embedded translation, gathers what the command line and
 * environment ask for, and installs the matching Qt translators. LanguageFromEnvironment only
 * collects inputs and leaves the decision to ChooseLanguage; UseLanguage then acts on a language,
 * and UseLanguageForSystemMessages adjusts the C library's message locale separately. The
 * installed translators and the current language live in one process-wide record, which
 * CurrentLanguage reads back.
 */
#include "text/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <memory>

#include "text/Strings.h"

namespace extscan {
namespace {

constexpr char kOwnFolder[] = ":/extscan/i18n";
constexpr char kOwnPrefix[] = "extscan_";

struct TInstalled {
  std::unique_ptr<QTranslator> Own;
  std::unique_ptr<QTranslator> Qt;
  std::string Language;
};

TInstalled& Installed() {
  static TInstalled installed;
  return installed;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

// Uninstalls before deleting; a null pointer, as left by a failed Load, is skipped.
void Remove(std::unique_ptr<QTranslator>& translator) {
  if (!translator) return;
  QCoreApplication::removeTranslator(translator.get());
  translator.reset();
}

// Loads and also installs. The application keeps only a plain pointer, so the caller must hold the
// result for as long as the texts are needed; null means that either step failed.
std::unique_ptr<QTranslator> Load(const QString& name, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(name, folder) || !QCoreApplication::installTranslator(translator.get()))
    return nullptr;
  return translator;
}

}  // namespace

std::vector<std::string> TranslationLanguages() {
  EnsureResources();
  std::vector<std::string> languages;
  const QStringList files =
      QDir(QLatin1String(kOwnFolder))
          .entryList({QLatin1String(kOwnPrefix) + QStringLiteral("*.qm")}, QDir::Files);
  for (const QString& file : files) {
    // sizeof counts the closing zero, hence the - 1: "extscan_en.qm" loses 8 characters in front
    // and ".qm" behind, leaving "en".
    const QString language = file.mid(qsizetype(sizeof kOwnPrefix) - 1).chopped(3);
    if (!language.isEmpty()) languages.push_back(language.toStdString());
  }
  std::sort(languages.begin(), languages.end());
  return languages;
}

TLanguageChoice LanguageFromEnvironment(const std::string& commandLine) {
  TLanguageInputs inputs;
  inputs.Override = commandLine.empty() ? Variable(kLanguageVariable) : commandLine;
  // The first variable with a value wins, so LC_ALL hides LANG; a variable set to nothing counts
  // as unset.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    inputs.MessagesLocale = Variable(name);
    if (!inputs.MessagesLocale.empty()) break;
  }
  for (const QString& language : QLocale::system().uiLanguages())
    inputs.UiLanguages.push_back(language.toStdString());
  inputs.Translations = TranslationLanguages();
  return ChooseLanguage(inputs);
}

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

void UseLanguage(const std::string& language) {
  TInstalled& installed = Installed();
  Remove(installed.Own);
  Remove(installed.Qt);
  installed.Language = language;
  if (language.empty()) return;
  const QString name = QString::fromStdString(language);
  // The source language needs no translator of its own, but still gets Qt's below.
  if (language != kSourceLanguage)
    installed.Own = Load(QLatin1String(kOwnPrefix) + name, QLatin1String(kOwnFolder));
  installed.Qt = Load(QStringLiteral("qtbase_") + name, QtTranslationsFolder());
}

void UseLanguageForSystemMessages(const std::string& language) {
  if (language.empty()) return;
  // A null locale argument only asks for the current setting.
  const char* current = std::setlocale(LC_MESSAGES, nullptr);
  if (LanguageOf(current ? current : "") == LanguageOf(language)) return;
  if (language == kFallbackLanguage) {
    // "C" rather than "C.UTF-8": the C library then ignores LANGUAGE too.
    std::setlocale(LC_MESSAGES, "C");
    return;
  }
  // QLocale adds the territory, so "ko" becomes "ko_KR.UTF-8".
  const std::string full =
      QLocale(QString::fromStdString(language)).name().toStdString() + ".UTF-8";
  // setlocale returns null and changes nothing when the system lacks the locale.
  if (!std::setlocale(LC_MESSAGES, full.c_str())) std::setlocale(LC_MESSAGES, "C");
}

std::string CurrentLanguage() { return Installed().Language; }

}  // namespace extscan
