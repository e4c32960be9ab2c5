// The settings file as the window reads it at start and writes it when a box
// changes or a run ends.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "common/StderrCapture.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

void MakeReadOnly(const QString& path) {
  // No write bit at all: the settings writer refuses it, also for root.
  QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
}

}  // namespace

class TestSettings : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void firstStartWritesBothOptions() {
    TWindowFixture fx;
    QVERIFY(!fx.SettingsExist());
    auto w = fx.MakeWindow();
    QVERIFY(w->cbxlibAutoLoad->isChecked());
    QVERIFY(w->cbxLibAutoSave->isChecked());
    QCOMPARE(w->txtFolder->text(), QString());
    QCOMPARE(fx.ReadSettings(), QByteArray("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n"));
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  // What a start makes of a settings file: the boxes, the folder field and
  // the file afterwards. "%DIR%" stands for an existing folder, "%FILE%" for
  // an existing file.
  void start_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("autoLoad");
    QTest::addColumn<bool>("autoSave");
    QTest::addColumn<QString>("folder");    // "" or "%DIR%"
    QTest::addColumn<QByteArray>("after");  // empty: unchanged, byte for byte
    QTest::newRow("both 0, with lines of others: nothing written")
        << QByteArray(
               "; my notes\r\n\r\n[OTHER]\r\nkey = value \r\nno equals sign\r\n"
               "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n.txt=ASCII\r\n")
        << false << false << "" << QByteArray();
    QTest::newRow("0 as hex and with blanks")
        << QByteArray("[GENERAL]\r\nAUTOLOADLIB = 0x0 \r\nAUTOSAVELIB=$0\r\n") << false << false
        << "" << QByteArray();
    QTest::newRow("empty and a word read as true, rewritten as 1")
        << QByteArray("[GENERAL]\r\nAUTOLOADLIB=yes\r\nAUTOSAVELIB=\r\n") << true << true << ""
        << QByteArray("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n");
    QTest::newRow("a stored 5 becomes 1, in place")
        << QByteArray("[GENERAL]\r\nAUTOSAVELIB=0\r\nAUTOLOADLIB=5\r\n; end\r\n") << true << false
        << "" << QByteArray("[GENERAL]\r\nAUTOSAVELIB=0\r\nAUTOLOADLIB=1\r\n; end\r\n");
    QTest::newRow("other letter case is found")
        << QByteArray("[general]\r\nlastfind=%DIR%\r\nautoloadlib=0\r\nAutoSaveLib=0\r\n") << false
        << false << "%DIR%" << QByteArray();
    QTest::newRow("missing keys are added at the end of the section")
        << QByteArray("[GENERAL]\r\nLASTFIND=%DIR%\r\n[EXTLIB]\r\n.c=ASCII\r\n") << true << true
        << "%DIR%"
        << QByteArray(
               "[GENERAL]\r\nLASTFIND=%DIR%\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n"
               "[EXTLIB]\r\n.c=ASCII\r\n");
    QTest::newRow("LF-only file read")
        << QByteArray("[GENERAL]\nLASTFIND=%DIR%\nAUTOLOADLIB=0\nAUTOSAVELIB=0\n") << false << false
        << "%DIR%" << QByteArray();
    QTest::newRow("folder that no longer exists is ignored")
        << QByteArray("[GENERAL]\r\nLASTFIND=%DIR%/gone\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n")
        << false << false << "" << QByteArray();
    QTest::newRow("a file is not a folder")
        << QByteArray("[GENERAL]\r\nLASTFIND=%FILE%\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n") << false
        << false << "" << QByteArray();
  }
  void start() {
    QFETCH(QByteArray, before);
    QFETCH(bool, autoLoad);
    QFETCH(bool, autoSave);
    QFETCH(QString, folder);
    QFETCH(QByteArray, after);
    TWindowFixture fx;
    const QString dir = fx.MakeDir(QStringLiteral("last folder"));
    fx.MakeFile(QStringLiteral("plain.txt"), 1);
    const auto fill = [&](QByteArray text) {
      return text.replace("%DIR%", QFile::encodeName(dir))
          .replace("%FILE%", QFile::encodeName(fx.Root() + "/plain.txt"));
    };
    before = fill(before);
    fx.WriteSettings(before);
    auto w = fx.MakeWindow();
    QCOMPARE(w->cbxlibAutoLoad->isChecked(), autoLoad);
    QCOMPARE(w->cbxLibAutoSave->isChecked(), autoSave);
    QCOMPARE(w->txtFolder->text(), folder.isEmpty() ? QString() : dir);
    QCOMPARE(fx.ReadSettings(), after.isEmpty() ? before : fill(after));
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void clickingWritesEveryChange() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    QVERIFY(w->cbxlibAutoLoad->isChecked());
    QTest::mouseClick(w->cbxlibAutoLoad, Qt::LeftButton);
    QVERIFY(!w->cbxlibAutoLoad->isChecked());
    QCOMPARE(fx.ReadSettings(), QByteArray("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=1\r\n"));
    QTest::mouseClick(w->cbxlibAutoLoad, Qt::LeftButton);
    QCOMPARE(fx.ReadSettings(), QByteArray("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\n"));
    // The keyboard works as well.
    w->cbxLibAutoSave->setFocus();
    QTest::keyClick(w->cbxLibAutoSave, Qt::Key_Space);
    QCOMPARE(fx.ReadSettings(), QByteArray("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=0\r\n"));
    // A hand edit in between is kept: nothing is cached.
    fx.WriteSettings("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=0\r\nNOTE=by hand\r\n");
    QTest::mouseClick(w->cbxLibAutoSave, Qt::LeftButton);
    QCOMPARE(fx.ReadSettings(),
             QByteArray("[GENERAL]\r\nAUTOLOADLIB=1\r\nAUTOSAVELIB=1\r\nNOTE=by hand\r\n"));
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void pathIsAskedForEveryAccess() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    const int reads = fx.SettingsPathReads;
    QVERIFY(reads >= 3);  // LoadSettings and the two writes of the first start
    const QString moved = fx.Root() + "/moved.ini";
    fx.SetSettingsPath(moved);
    QTest::mouseClick(w->cbxlibAutoLoad, Qt::LeftButton);
    QCOMPARE(fx.SettingsPathReads, reads + 1);
    QCOMPARE(fx.ReadSettings(), QByteArray("[GENERAL]\r\nAUTOLOADLIB=0\r\n"));
    QCOMPARE(w->SettingsFileName(), moved);
  }

  void readOnlyFileAtStart() {
    TWindowFixture fx;
    const QByteArray before("; keep me\r\n");
    fx.WriteSettings(before);
    MakeReadOnly(fx.SettingsPath());
    auto w = fx.MakeWindow();
    // The failed write of AUTOLOADLIB is shown and ends LoadSettings: the box
    // keeps its new state, AutoSave is never set, the window still opens.
    QCOMPARE(fx.Messages.Shown.size(), 1);
    const TMessage& shown = fx.Messages.Shown[0].Message;
    QCOMPARE(shown.Kind, TMessageKind::Error);
    QCOMPARE(shown.Title, QStringLiteral("extscan"));
    QCOMPARE(shown.Text, WriteFailureText(fx.SettingsPath(), EACCES));
    QVERIFY(w->cbxlibAutoLoad->isChecked());
    QVERIFY(!w->cbxLibAutoSave->isChecked());
    QCOMPARE(w->windowTitle(), QStringLiteral("Tovarin 확장자 분석기"));
    QCOMPARE(fx.ReadSettings(), before);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
  }

  void readOnlyFileOnClick() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    const QByteArray before = fx.ReadSettings();
    MakeReadOnly(fx.SettingsPath());
    TStderrCapture log;
    QTest::mouseClick(w->cbxLibAutoSave, Qt::LeftButton);
    // The reason in the box's second line and in the program's log.
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text, WriteFailureText(fx.SettingsPath(), EACCES));
    QCOMPARE(QString::fromStdString(log.Text()),
             "extscan: Unable to write to " + fx.SettingsPath() + ". (" +
                 QString::fromLocal8Bit(std::strerror(EACCES)) + ")\n");
    QVERIFY(!w->cbxLibAutoSave->isChecked());  // the box keeps its new state
    QCOMPARE(fx.ReadSettings(), before);       // the file its old value
  }

  void readOnlyFolderAtFirstStart() {
    TWindowFixture fx;
    const QString dir = fx.MakeDir(QStringLiteral("locked"));
    fx.SetSettingsPath(dir + "/extscan.ini");
    QVERIFY(::chmod(QFile::encodeName(dir).constData(), 0555) == 0);
    if (::geteuid() == 0) {
      // Root may write into a folder without write bits; this case needs a
      // folder that cannot hold a file at all.
      fx.SetSettingsPath(fx.Root() + "/plain.txt/extscan.ini");
      fx.MakeFile(QStringLiteral("plain.txt"), 1);
    }
    auto w = fx.MakeWindow();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Text,
             WriteFailureText(fx.SettingsPath(), ::geteuid() == 0 ? ENOTDIR : EACCES));
    QVERIFY(w->cbxlibAutoLoad->isChecked());
    QVERIFY(!w->cbxLibAutoSave->isChecked());
    QVERIFY(!fx.SettingsExist());
    ::chmod(QFile::encodeName(dir).constData(), 0755);
  }
};

EXTSCAN_TEST_MAIN(TestSettings)
#include "SettingsTests.moc"
