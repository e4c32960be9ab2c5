/*
 * Derives the application title and the settings path from the executable's path by string work
 * alone.
 */
#include "AppInfo.h"

namespace extscan {

QString ApplicationTitleFor(const QString& executablePath) {
  QString name = executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
  // Cuts at the first dot, so extScan.2.bin gives extscan.
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

QString SettingsPathFor(const QString& executablePath) {
  const qsizetype slash = executablePath.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = executablePath.lastIndexOf(QLatin1Char('.'));
  // A dot before the last slash belongs to a folder: /opt/v1.2/extscan becomes
  // /opt/v1.2/extscan.ini.
  if (dot > slash) return executablePath.left(dot) + QStringLiteral(".ini");
  return executablePath + QStringLiteral(".ini");
}

QString WithFullStop(const QString& text) {
  if (!text.isEmpty() && text.back() > QLatin1Char('.')) return text + QLatin1Char('.');
  return text;
}

}  // namespace extscan
