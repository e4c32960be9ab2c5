// Export INI in the window: the messages for undefined words before the
// dialog, the dialog's preset name, the filter file byte for byte (new, and
// an existing file that keeps its other content), cancel and a failed write.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <sys/stat.h>

#include "model/HCoreClasses.h"
#include "models/ListModels.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

// Reads raw bytes, so the comparisons see each CR LF. A file that cannot be opened reads as
// "(missing)", which a failed comparison tells apart from an empty file.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// .exe, .log, .tmp, .txt and the row of files without an extension.
std::unique_ptr<TExtViewForm> Run(TWindowFixture& fx, const QByteArray& library) {
  // cancelWritesNothing counts on these five names being all the files directly in the root.
  for (const char* name : {"Makefile", "a.exe", "b.log", "c.tmp", "d.txt"}) fx.MakeFile(name, 1);
  // The library text goes straight under its section header, so each of its lines has to bring its
  // own CR LF.
  fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n" + library);
  auto w = fx.MakeWindow();
  w->txtFolder->setText(fx.Root());
  w->aFindExt->trigger();
  return w;
}

}  // namespace

// The class has Q_OBJECT inside a .cpp file, so the .moc include at the end is needed to link.
class TestExport : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }
  void beforeTheFirstRunOnlyAsks() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    // A click on a disabled button does nothing, so the message below also shows that the button
    // stays enabled before the first run.
    QTest::mouseClick(w->btnExportINI, Qt::LeftButton);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text, QStringLiteral("확장자 분석을 실행 하십시오."));
    QVERIFY(fx.SaveDialog.Requests.isEmpty());
  }

  void writesTheThreeListsInCatalogueOrder() {
    TWindowFixture fx;
    // The library names .txt before .log, but the filter expects *.log first: the order comes from
    // the rows, not from the library. .tmp and the row without an extension have no type and
    // appear in no list.
    auto w = Run(fx, ".txt=ASCII\r\n.log=ASCII\r\n.exe=Binary\r\n");
    const QString target = fx.MakeDir("out") + "/filter";  // typed without an extension
    fx.SaveDialog.Answer = target;
    w->aExportINI->trigger();
    QCOMPARE(fx.SaveDialog.Requests, QStringList({"*.ini"}));
    QVERIFY(fx.Messages.Shown.isEmpty());
    // The file is read under the very name the dialog gave: no .ini is added to it. A list with no
    // entries still keeps its key, as Ignore does here.
    QCOMPARE(ReadFile(target),
             QByteArray("[FILEEXT]\r\nASCII=*.log;*.txt;\r\nBinary=*.exe;\r\nIgnore=\r\n"));
  }

  void nothingClassifiedGivesThreeEmptyKeys() {
    TWindowFixture fx;
    auto w = Run(fx, "=ASCII\r\n");  // the empty extension is never loaded nor exported
    const QString target = fx.MakeDir("out") + "/f.ini";
    fx.SaveDialog.Answer = target;
    // The type command works on the selected row, so the selection comes first. The row then has a
    // type, and Binary must still come out empty.
    w->lstExt->selectRow(0);
    w->aSetBinary->trigger();  // the row of files without an extension
    w->aExportINI->trigger();
    QCOMPARE(ReadFile(target), QByteArray("[FILEEXT]\r\nASCII=\r\nBinary=\r\nIgnore=\r\n"));
  }

  void undefinedWordsAreNamedBeforeTheDialogAndLeftOut() {
    TWindowFixture fx;
    // Type words match by exact case: ascii and Text are undefined, while Ignore is known and
    // reaches the filter.
    auto w = Run(fx, ".log=ascii\r\n.tmp=Ignore\r\n.txt=Text\r\n");
    // Stays -1 if the dialog never opens; 2 means both messages came before it.
    int messagesBeforeDialog = -1;
    fx.SaveDialog.OnShow = [&] { messagesBeforeDialog = int(fx.Messages.Shown.size()); };
    const QString target = fx.MakeDir("out") + "/f.ini";
    fx.SaveDialog.Answer = target;
    w->aExportINI->trigger();
    QCOMPARE(messagesBeforeDialog, 2);
    QCOMPARE(fx.Messages.Shown.size(), 2);
    QCOMPARE(fx.Messages.Shown[0].Message.Text,
             QStringLiteral(".log의 유형 ascii는 정의되지 않았습니다.\n무시합니다."));
    QCOMPARE(fx.Messages.Shown[1].Message.Text,
             QStringLiteral(".txt의 유형 Text는 정의되지 않았습니다.\n무시합니다."));
    // Not an error: the export goes on without the two extensions.
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Confirmation);
    QCOMPARE(ReadFile(target), QByteArray("[FILEEXT]\r\nASCII=\r\nBinary=\r\nIgnore=*.tmp;\r\n"));
  }

  void cancelWritesNothing() {
    TWindowFixture fx;
    auto w = Run(fx, ".log=odd\r\n");
    // Taken after the run, because the run itself may change the settings, such as the LASTFIND
    // line.
    const QByteArray settings = fx.ReadSettings();
    w->aExportINI->trigger();  // the fake dialog is cancelled
    QCOMPARE(fx.SaveDialog.Requests.size(), 1);
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.ReadSettings(), settings);
    // Hidden files are counted too, so a leftover with a leading dot would show.
    QCOMPARE(QDir(fx.Root()).entryList(QDir::Files | QDir::Hidden).size(), 5);
  }

  void theSettingsFileAsTargetKeepsEverythingElse() {
    TWindowFixture fx;
    auto w = Run(fx, ".exe=Binary\r\n");
    fx.SaveDialog.Answer = fx.SettingsPath();
    w->aExportINI->trigger();
    // Only the [FILEEXT] section is new, added at the end; the other sections keep their place and
    // lines.
    QCOMPARE(
        fx.ReadSettings(),
        "[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=0\r\nLASTFIND=" + QFile::encodeName(fx.Root()) +
            "\r\n[EXTLIB]\r\n.exe=Binary\r\n[FILEEXT]\r\nASCII=\r\nBinary=*.exe;\r\nIgnore=\r\n");
  }

  // Extensions that differ from .txt beyond letter case (full-width letters,
  // a control character, a soft hyphen) are rows of their own: the library's
  // .txt reaches the .txt row only, and the filter lists *.txt once.
  void lookAlikeExtensionsAreRowsOfTheirOwn() {
    TWindowFixture fx;
    const QStringList names = {QString::fromUtf8("c.\xef\xbd\x94\xef\xbd\x98\xef\xbd\x94"),
                               QString::fromUtf8("b.t\x01xt"), QString::fromUtf8("d.txt\xc2\xad"),
                               "a.txt", "e.TXT"};
    for (const QString& name : names) fx.MakeFile(name, 1);
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n.txt=ASCII\r\n");
    auto w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
    const QAbstractItemModel* m = w->ExtModel();
    // Five files make four rows: a.txt and e.TXT share one, and the three look-alikes get one
    // each.
    QCOMPARE(m->rowCount(), 4);
    int ascii = 0;
    for (int row = 0; row < m->rowCount(); ++row) {
      // Column 3 holds the type, column 0 the extension and column 1 the number of files, 2 for
      // the shared row.
      const QString type = m->index(row, 3).data().toString();
      if (type.isEmpty()) continue;
      ++ascii;
      QCOMPARE(type, QStringLiteral("ASCII"));
      QVERIFY(QStringList({".txt", ".TXT"}).contains(m->index(row, 0).data().toString()));
      QCOMPARE(m->index(row, 1).data().toString().trimmed(), QStringLiteral("2"));
    }
    QCOMPARE(ascii, 1);
    const QString target = fx.MakeDir("out") + "/f.ini";
    fx.SaveDialog.Answer = target;
    w->aExportINI->trigger();
    const QByteArray filter = ReadFile(target);
    // Either spelling may stand for the shared row, but it must be listed once.
    QVERIFY2(filter == "[FILEEXT]\r\nASCII=*.txt;\r\nBinary=\r\nIgnore=\r\n" ||
                 filter == "[FILEEXT]\r\nASCII=*.TXT;\r\nBinary=\r\nIgnore=\r\n",
             filter.constData());
  }

  void aReadOnlyTargetIsReported() {
    TWindowFixture fx;
    // With an empty library no undefined word is reported, so the one message expected below is
    // the failed write.
    auto w = Run(fx, "");
    const QString target = fx.MakeDir("out") + "/locked.ini";
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[X]\r\n");
    file.close();
    // Mode 0444 still lets ReadFile check the content afterwards. Root is not bound by it, so the
    // test needs an ordinary user.
    QVERIFY(::chmod(QFile::encodeName(target).constData(), 0444) == 0);
    fx.SaveDialog.Answer = target;
    w->aExportINI->trigger();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Error);
    QCOMPARE(fx.Messages.Shown[0].Message.Text, WriteFailureText(target, EACCES));
    QCOMPARE(ReadFile(target), QByteArray("[X]\r\n"));
  }
};

EXTSCAN_TEST_MAIN(TestExport)
#include "ExportTests.moc"
