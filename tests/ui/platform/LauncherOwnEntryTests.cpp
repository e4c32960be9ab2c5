// The real launcher never hands a folder (or anything else) back to extscan
// itself: its desktop entry takes folders for "Open With", and on a desktop
// where no default is set for folders (or the user made extscan the
// default) it would otherwise open itself in place of the file manager.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include "common/WriteText.h"
#include "platform/GioLauncher.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using extscan::test::WriteText;

class TestLauncherOwnEntry : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QVERIFY(home_.isValid());
    const QString root = home_.path();
    // A private desktop, set before GIO reads anything of it. Of /usr/share
    // only the MIME database: its applications (an installed extscan, a
    // file manager) stay out.
    QVERIFY(QDir().mkpath(root + "/mime-only"));
    QVERIFY(QFile::link(QStringLiteral("/usr/share/mime"), root + "/mime-only/mime"));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/data"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root + "/config"));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root + "/system:" + root + "/mime-only"));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(root + "/system-config"));
    qputenv("XDG_CURRENT_DESKTOP", "extscan-test");
    qputenv("PATH", QFile::encodeName(root + "/bin"));
    // extscan as installed: folders (and, here, text files too).
    WriteText(root + "/system/applications/extscan.desktop",
              "[Desktop Entry]\nType=Application\nName=Tovarin Extension Analyser\n"
              "Exec=/bin/true %f\nMimeType=inode/directory;text/plain;\n");
    // A file manager that sorts after it.
    WriteText(root + "/system/applications/zfiles.desktop",
              "[Desktop Entry]\nType=Application\nName=Files\nExec=/bin/true %f\n"
              "MimeType=inode/directory;\n");
    // As update-desktop-database writes it when the package is installed.
    // No default is set anywhere, so GIO takes the first: extscan.
    WriteText(root + "/system/applications/mimeinfo.cache",
              "[MIME Cache]\ninode/directory=extscan.desktop;zfiles.desktop;\n"
              "text/plain=extscan.desktop;\n");
  }

  void cleanupTestCase() {
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(home_.path()).toStdString(), error);
  }

  void folderGoesToTheFileManagerNotToExtscan() {
    TGioProgramLauncher launcher;
    QCOMPARE(launcher.FindProgram(TProgramRole::FileManager, ""), QStringLiteral("Files"));
  }

  // With nothing but extscan for the type (and no fallback on PATH) there is
  // no program, which the commands report as such.
  void onlyExtscanMeansNoProgram() {
    TGioProgramLauncher launcher;
    const QString file = home_.filePath(QStringLiteral("plain.txt"));
    WriteText(file, "text\n");
    QCOMPARE(launcher.FindProgram(TProgramRole::TextEditor, QFile::encodeName(file).toStdString()),
             QString());
    const TLaunchResult result =
        launcher.Open(TProgramRole::TextEditor, QFile::encodeName(file).toStdString());
    QCOMPARE(result.Status, TLaunchResult::TStatus::NoProgram);
  }

 private:
  QTemporaryDir home_;
};

EXTSCAN_TEST_MAIN(TestLauncherOwnEntry)
#include "LauncherOwnEntryTests.moc"
