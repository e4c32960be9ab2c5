/*
 * Quotes and joins the leading names, then wraps that text in a translatable pattern only when
 * some were left out.
 */
#include "text/NameList.h"

#include <algorithm>

#include "text/DisplayText.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

QString ListedNames(const std::vector<std::string>& names) {
  QString out;
  const size_t listed = std::min(names.size(), kMaxListedNames);
  for (size_t i = 0; i < listed; ++i) {
    if (i > 0) out += QStringLiteral(", ");
    out += QLatin1Char('"') + VisibleName(names[i]) + QLatin1Char('"');
  }
  // With 25 names, the pattern gets the 20 joined ones and 5.
  if (names.size() > listed)
    out =
        FormatText(LoadStr(res::SAndMoreNames), {out, static_cast<double>(names.size() - listed)});
  return out;
}

}  // namespace extscan
