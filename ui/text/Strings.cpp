#include "text/Strings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include <algorithm>

// The resources live in a static library: register them explicitly, since
// nothing else would make the linker keep their initialiser.
static void InitExtscanResources() { Q_INIT_RESOURCE(extscan); }

namespace extscan {
namespace {

// The Korean texts as UTF-8, the form the translations look them up by.
QHash<int, QByteArray> ReadTable() {
  EnsureResources();
  QHash<int, QByteArray> table;
  QFile file(QStringLiteral(":/extscan/strings.json"));
  if (!file.open(QIODevice::ReadOnly)) {
    qWarning("string table missing from the resources");
    return table;
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) {
    qWarning("string table unreadable: %s", qPrintable(error.errorString()));
    return table;
  }
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    bool ok = false;
    const int id = it.key().toInt(&ok);
    if (ok && it.value().isString()) table.insert(id, it.value().toString().toUtf8());
  }
  return table;
}

const QHash<int, QByteArray>& Table() {
  static const QHash<int, QByteArray> table = ReadTable();
  return table;
}

}  // namespace

QString LoadStr(int id) {
  const auto it = Table().constFind(id);
  if (it == Table().constEnd()) {
    qWarning("string %d missing from the string table", id);
    return QString();
  }
  // The text in the window's language: the installed translation's, found
  // by the Korean text and the id, else the Korean text itself.
  return QCoreApplication::translate(kStringsContext, it->constData(),
                                     QByteArray::number(id).constData());
}

QString SourceStr(int id) {
  const auto it = Table().constFind(id);
  return it == Table().constEnd() ? QString() : QString::fromUtf8(*it);
}

std::vector<int> StringIds() {
  std::vector<int> ids(Table().keyBegin(), Table().keyEnd());
  std::sort(ids.begin(), ids.end());
  return ids;
}

bool HasStr(int id) { return Table().contains(id); }

void EnsureResources() {
  static const bool done = (InitExtscanResources(), true);
  (void)done;
}

}  // namespace extscan
