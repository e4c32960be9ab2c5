// The real launcher over a private desktop: XDG folders of our own whose
// mimeapps.list makes a small recording program the default for text files
// and folders, and a fallback program on PATH for workbooks. What the
// recorder receives is exactly what a real editor or file manager would.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/WriteText.h"
#include "platform/GioLauncher.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using extscan::test::WriteText;

class TestLauncher : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(home_.isValid());
    const QString root = home_.path();
    // Set before GIO reads anything of the desktop's configuration.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    // Of /usr/share only the MIME database: installed applications (a
    // spreadsheet program, say) stay out.
    QVERIFY(QDir().mkpath(root + "/mime-only"));
    QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), root + "/mime-only/mime"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/system:" + root + "/mime-only"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/system-config"));
    qputenv("XDG_CURRENT_DESKTOP", "extscan-test");
    qputenv("PATH", QFile::encodeName(root + "/bin"));
    // The recorder writes each argument followed by a NUL, then renames the
    // file into place so a reader never sees half of it.
    const QByteArray recorder =
        "#!/bin/sh\nout=\"$0.out\"\nprintf '%s\\0' \"$@\" > \"$out.tmp\"\n/bin/mv \"$out.tmp\" "
        "\"$out\"\n";
    WriteText(root + "/bin/recorder", recorder, true);
    WriteText(root + "/bin/gnumeric", recorder, true);
    WriteText(root + "/data/applications/extscan-recorder.desktop",
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + QFile::encodeName(root) +
                  "/bin/recorder %f\n"
                  "MimeType=text/plain;inode/directory;\n");
    WriteText(root + "/config/mimeapps.list",
              "[Default Applications]\ntext/plain=extscan-recorder.desktop\n"
              "inode/directory=extscan-recorder.desktop\n");
  }

  void cleanupTestCase() {
    // Qt cannot remove a name that is not valid UTF-8; the bytes can.
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(home_.path()).toStdString(), error);
  }

  void rolesFindTheirPrograms() {
    TGioProgramLauncher launcher;
    const std::string file = MakeFile("plain.txt");
    QCOMPARE(launcher.FindProgram(TProgramRole::TextEditor, file), QStringLiteral("Recorder"));
    QCOMPARE(launcher.FindProgram(TProgramRole::FileDefault, file), QStringLiteral("Recorder"));
    QCOMPARE(launcher.FindProgram(TProgramRole::FileManager, ""), QStringLiteral("Recorder"));
    // No default for workbooks: the first known program on PATH.
    QCOMPARE(launcher.FindProgram(TProgramRole::Spreadsheet, ""), QStringLiteral("gnumeric"));
  }

  void pathsArriveAsOneUnchangedArgument_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("program");
    QTest::newRow("editor, shell characters")
        << int(TProgramRole::TextEditor) << QByteArray("a b '$(touch x)'; \"q\".txt")
        << QByteArray("recorder");
    QTest::newRow("editor, not UTF-8")
        << int(TProgramRole::TextEditor) << QByteArray("bad\xff\xfe.txt") << QByteArray("recorder");
    QTest::newRow("default program, leading dash")
        << int(TProgramRole::FileDefault) << QByteArray("-rf.txt") << QByteArray("recorder");
    QTest::newRow("file manager, a folder")
        << int(TProgramRole::FileManager) << QByteArray("my folder") << QByteArray("recorder");
    QTest::newRow("spreadsheet from PATH")
        << int(TProgramRole::Spreadsheet) << QByteArray("r $(x).xlsx") << QByteArray("gnumeric");
  }
  void pathsArriveAsOneUnchangedArgument() {
    QFETCH(int, role);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, program);
    const std::string target =
        role == int(TProgramRole::FileManager) ? MakeFolder(name) : MakeFile(name);
    const QString out = home_.path() + "/bin/" + QString::fromLatin1(program) + ".out";
    QFile::remove(out);
    TGioProgramLauncher launcher;
    const TLaunchResult result = launcher.Open(TProgramRole(role), target);
    QVERIFY2(result.Ok(), qPrintable(result.Error));
    // Started detached: wait for what it recorded.
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(out) && clock.elapsed() < 10000) QTest::qWait(20);
    QFile recorded(out);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray::fromStdString(target) + '\0');
    QVERIFY(!QFile::exists(home_.path() + "/x"));
  }

  // Without a desktop entry the program gets the path as its one argument;
  // a relative path that begins with "-" must not read as an option.
  void pathFallbackGuardsALeadingDash() {
    MakeFile("-r.xlsx");
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(home_.path() + "/files"));
    const QString out = home_.path() + "/bin/gnumeric.out";
    QFile::remove(out);
    TGioProgramLauncher launcher;
    const TLaunchResult result = launcher.Open(TProgramRole::Spreadsheet, "-r.xlsx");
    QDir::setCurrent(before);
    QVERIFY2(result.Ok(), qPrintable(result.Error));
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(out) && clock.elapsed() < 10000) QTest::qWait(20);
    QFile recorded(out);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(recorded.readAll(), QByteArray("./-r.xlsx") + '\0');
  }

 private:
  std::string MakeFile(const QByteArray& name) {
    const QByteArray path = QFile::encodeName(home_.path()) + "/files/" + name;
    QDir().mkpath(home_.path() + "/files");
    const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) {
      (void)!::write(fd, "plain text\n", 11);
      ::close(fd);
    }
    return path.toStdString();
  }
  std::string MakeFolder(const QByteArray& name) {
    const QByteArray path = QFile::encodeName(home_.path()) + "/files/" + name;
    QDir().mkpath(QFile::decodeName(path));
    return path.toStdString();
  }

  QTemporaryDir home_;
};

EXTSCAN_TEST_MAIN(TestLauncher)
#include "LauncherTests.moc"
