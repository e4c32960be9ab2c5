// The report's hand-off through the real GIO launcher: a private XDG data
// and config folder whose mimeapps.list makes a small recording program the
// default application for .xlsx workbooks. The program gets the workbook as
// its one argument and the window does not wait for it.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "common/WriteText.h"
#include "model/HCoreClasses.h"
#include "platform/GioLauncher.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"
#include "ui/support/XlsxRead.h"

using namespace extscan;
using extscan::test::WriteText;
using namespace extscan::test;

namespace {

constexpr char kXlsxType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

}  // namespace

class TestSpreadsheetLaunch : public QObject {
  Q_OBJECT

  QTemporaryDir xdg_;
  QString record_;

 private slots:
  void initTestCase() {
    QVERIFY(xdg_.isValid());
    const QString data = xdg_.filePath("data"), config = xdg_.filePath("config");
    record_ = xdg_.filePath("record.txt");
    // Records how it was called and keeps a copy of what it got, then
    // stays a moment, as a real program would.
    const QString recorder = xdg_.filePath("bin/record-spreadsheet");
    WriteText(recorder,
              "#!/bin/sh\n"
              "exec </dev/null >/dev/null 2>&1\n"
              "cp \"$1\" \"" +
                  QFile::encodeName(record_) +
                  ".xlsx\"\n"
                  "printf '%s\\n' \"$#\" \"$@\" > \"" +
                  QFile::encodeName(record_) +
                  ".part\"\n"
                  "mv \"" +
                  QFile::encodeName(record_) + ".part\" \"" + QFile::encodeName(record_) +
                  "\"\n"
                  "sleep 1\n");
    QVERIFY(
        QFile::setPermissions(recorder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    WriteText(data + "/applications/extscan-test-sheet.desktop",
              "[Desktop Entry]\nType=Application\nName=Recording Sheet\nExec=" +
                  QFile::encodeName(recorder) + " %f\nMimeType=" + kXlsxType + ";\n");
    WriteText(config + "/mimeapps.list",
              QByteArray("[Default Applications]\n") + kXlsxType + "=extscan-test-sheet.desktop\n");
    // Nothing of the machine's own desktop set-up takes part.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(xdg_.filePath("none")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(xdg_.filePath("none")));
    qputenv("TMPDIR", QFile::encodeName(xdg_.path()));
  }

  void theDefaultApplicationGetsTheWorkbook() {
    TGioProgramLauncher launcher;
    QCOMPARE(launcher.FindProgram(TProgramRole::Spreadsheet, ""),
             QStringLiteral("Recording Sheet"));

    TWindowFixture fx;
    fx.MakeFile("a.txt", 1536);
    fx.MakeFile("b.txt", 100);
    fx.MakeFile("c.log", 0);
    TFormEnvironment env = fx.Environment();
    env.Launcher = &launcher;
    TExtViewForm w(env);
    w.txtFolder->setText(fx.Root());
    w.aFindExt->trigger();
    w.aExcelExt->trigger();
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(!QApplication::overrideCursor());

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(record_), 10000);
    QFile record(record_);
    QVERIFY(record.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = record.readAll().split('\n');
    QCOMPARE(lines.size(), 3);  // the count, the argument, the final newline
    QCOMPARE(lines[0], QByteArray("1"));
    const QString workbook = QFile::decodeName(lines[1]);
    QVERIFY2(QRegularExpression(QStringLiteral("/extscan-[^/]+/extscan-ext-\\d{8}-\\d{6}\\.xlsx$"))
                 .match(workbook)
                 .hasMatch(),
             qPrintable(workbook));
    QVERIFY(workbook.startsWith(xdg_.path() + "/"));
    QVERIFY(QFile::exists(workbook));  // the program owns it now; nothing removed it
    const auto book = ReadWorkbook(record_ + ".xlsx");  // complete when the program got it
    QVERIFY(book);
    QCOMPARE(book->Sheets.size(), 1);
    QCOMPARE(book->Sheets[0].Shown(6), (QList<QStringList>{
                                           {"No", "File Extention", "File Count", "All File Size",
                                            "All File Size Unit", "File Type"},
                                           {"#1", ".log", "#1", "0", "Byte", ""},
                                           {"#2", ".txt", "#2", "1.6", "KB", ""},
                                       }));
  }
};

EXTSCAN_TEST_MAIN(TestSpreadsheetLaunch)
#include "SpreadsheetLaunchTests.moc"
