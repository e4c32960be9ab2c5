// Export INI: the classification as a filter file at a place the user
// chooses. Entries whose word is none of the three are named, one message
// each, before the dialog, and left out; extensions that cannot be written
// as a pattern are left out and named in one message after the file.
#include "window/analysis.h"

#include <QFile>

#include "ini/IniFile.h"
#include "model/HCoreClasses.h"
#include "rules/FilterExport.h"
#include "text/DisplayText.h"
#include "text/NameList.h"
#include "text/Strings.h"
#include "text/TextFormat.h"

namespace extscan {

void TExtViewForm::aExportINIExecute() {
  Guarded([this] {
    if (IsBusy()) return;
    if (!DsInfo) {
      ShowMessage(TMessageKind::Confirmation, LoadStr(res::SRunAnalysisFirst));
      return;
    }
    const TFilterLists lists = BuildFilterLists(*DsInfo);
    for (const TUndefinedWord& undefined : lists.Undefined) {
      // The message breaks its line with a lone CR; a Qt message box needs a
      // line feed for that.
      ShowMessage(TMessageKind::Confirmation,
                  FormatText(LoadStr(res::STypeOf),
                             {VisibleName(undefined.Ext), VisibleName(undefined.Word)}) +
                      QLatin1Char('\n') + LoadStr(res::SIgnored));
    }
    const std::optional<QString> target =
        env_.SaveDialog->GetSaveFileName(this, QStringLiteral("*.ini"));
    if (!target || target->isEmpty()) return;
    TIniFile file(QFile::encodeName(*target).toStdString());
    WriteFilterFile(file, lists);
    // Patterns that cannot be written were left out of the lists.
    if (!lists.Skipped.empty())
      ShowMessage(TMessageKind::Confirmation,
                  FormatText(LoadStr(res::SNotExported), {ListedNames(lists.Skipped)}));
  });
}

}  // namespace extscan
