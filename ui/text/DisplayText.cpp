/*
 * Makes names displayable through EscapedName; a QString is first encoded to file-system bytes, so
 * a name reads the same whichever form it came in.
 */
#include "text/DisplayText.h"

#include <QFile>

#include "text/NameEscape.h"

namespace extscan {

QString VisibleName(std::string_view bytes) {
  const std::string visible = EscapedName(bytes);
  return QString::fromUtf8(visible.data(), static_cast<qsizetype>(visible.size()));
}

QString VisibleText(const QString& name) {
  const QByteArray bytes = QFile::encodeName(name);
  return VisibleName(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace extscan
