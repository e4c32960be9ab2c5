// Writes a small file for a test (a desktop entry, a mimeapps.list, a
// script), making its folder first; executable gives it mode 0755.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTest>

#include <sys/stat.h>

namespace extscan::test {

inline void WriteText(const QString& path, const QByteArray& text, bool executable = false) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text);
  file.close();
  if (executable) QVERIFY(::chmod(QFile::encodeName(path).constData(), 0755) == 0);
}

}  // namespace extscan::test
