/*
 * Serves texts by number from a JSON resource. LoadStr and HasStr share one table, which is read
 * on the first lookup, after the resources are registered. A failed read leaves that table empty
 * for the rest of the run, so LoadStr then warns and returns an empty text for any id.
 */
#include "text/Strings.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

// The resources live in a static library: register them explicitly, since
// nothing else would make the linker keep their initialiser.
static void InitExtscanResources() { Q_INIT_RESOURCE(extscan); }

namespace extscan {
namespace {

QHash<int, QString> ReadTable() {
  // The ":/" path below resolves only once the resources are registered.
  EnsureResources();
  QHash<int, QString> table;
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
    // Keys that are not integers and values that are not strings are dropped silently; LoadStr
    // warns when such an id is asked for.
    bool ok = false;
    const int id = it.key().toInt(&ok);
    if (ok && it.value().isString()) table.insert(id, it.value().toString());
  }
  return table;
}

const QHash<int, QString>& Table() {
  static const QHash<int, QString> table = ReadTable();
  return table;
}

}  // namespace

QString LoadStr(int id) {
  const auto it = Table().constFind(id);
  if (it == Table().constEnd()) {
    qWarning("string %d missing from the string table", id);
    return QString();
  }
  return *it;
}

bool HasStr(int id) { return Table().contains(id); }

void EnsureResources() {
  static const bool done = (InitExtscanResources(), true);
  (void)done;
}

}  // namespace extscan
