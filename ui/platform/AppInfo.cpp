/*
 * Works out the program's title, settings path and icon path from the executable's path, and
 * tidies a folder argument and message text. Paths pass between QString and bytes through
 * QFile::encodeName and decodeName, because the path helpers called here take std::string.
 */
#include "platform/AppInfo.h"

#include <QFile>

#include <cstdlib>
#include <filesystem>

#include "program/SettingsLocation.h"
#include "text/Strings.h"

namespace extscan {
namespace {

// The call inside needs its extscan:: prefix: without it, lookup would stop at this function and
// miss the std::string one.
QString WithExtension(const QString& path, const char* extension) {
  return QFile::decodeName(QByteArray::fromStdString(
      extscan::WithExtension(QFile::encodeName(path).toStdString(), extension)));
}

}  // namespace

QString ApplicationTitleFor(const QString& executablePath) {
  // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole string.
  QString name = executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString SettingsPathFor(const QString& executablePath) {
  return WithExtension(executablePath, ".ini");
}

QString ChosenSettingsPathFor(const QString& executablePath) {
  return QFile::decodeName(QByteArray::fromStdString(
      ChooseSettingsPath(QFile::encodeName(executablePath).toStdString(),
                         std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))));
}

QString IconPathFor(const QString& executablePath) { return WithExtension(executablePath, ".ico"); }

std::string AbsoluteFolderArgument(const std::string& argument, const std::string& currentFolder) {
  if (argument.empty()) return argument;
  std::filesystem::path path(argument);
  if (path.is_relative()) path = std::filesystem::path(currentFolder) / path;
  // "../x/" taken from "/home/u" becomes "/home/x/" here, and the loop then leaves "/home/x". The
  // size check keeps the root "/" whole.
  std::string normal = path.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

QIcon ApplicationIcon() {
  EnsureResources();
  QIcon icon;
  for (const char* size : {"16", "32", "48", "64", "128"})
    icon.addFile(QStringLiteral(":/extscan/extscan%1.png").arg(QLatin1String(size)));
  return icon;
}

QString WithFullStop(const QString& text) {
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
  return text;
}

}  // namespace extscan
