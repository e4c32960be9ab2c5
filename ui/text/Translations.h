// The window's language: which one the environment asks for, and the
// translators that make Qt show it (the program's own from the embedded .qm
// files, Qt's own from the system's Qt translations).
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "text/LanguageChoice.h"

namespace extscan {

// The environment variable that chooses the language for a run ("ko", "en").
inline constexpr char kLanguageVariable[] = "EXTSCAN_LANG";

// The languages the program carries a translation for, from the embedded
// files :/extscan/i18n/extscan_<language>.qm ("en", ...), sorted.
std::vector<std::string> TranslationLanguages();

// The choice for this process: the command line's override (empty: none),
// else EXTSCAN_LANG, else LC_ALL / LC_MESSAGES / LANG and QLocale's system
// UI languages (which follow LANGUAGE).
TLanguageChoice LanguageFromEnvironment(const std::string& commandLine);

// Makes the application speak the language: "ko" the program's own texts
// with Qt's Korean; "" (the C locale) the program's own texts with Qt's own
// untranslated; any other the program's translation and Qt's for it where
// the system has it. Replaces what an earlier call installed.
void UseLanguage(const std::string& language);

// Makes the system's own messages (the reasons strerror and GLib give) speak
// the window's language where it differs from the messages locale's, as
// with --lang=en under a Korean locale: the C locale's English for English,
// else the language's UTF-8 locale where the system has it. Process-wide
// (LC_MESSAGES); the program's start calls it once.
void UseLanguageForSystemMessages(const std::string& language);

// The language UseLanguage last made current ("" before any call).
std::string CurrentLanguage();

// Where Qt's own translations are looked for (qtbase_<language>.qm).
QString QtTranslationsFolder();

}  // namespace extscan
