// The real desktop services: the boxes and the folder dialog the user gets.
#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "platform/MessageText.h"
#include "platform/QtPlatformServices.h"
#include "ui/support/TestMain.h"

using namespace extscan;

namespace {

// Runs the check on the next modal dialog that opens, then lets it close.
void OnNextModal(std::function<void(QWidget*)> check) {
  // The calls under test block in a modal event loop, so the check has to run from inside that
  // loop. The timer is started before the call and looks every 10 ms for the active modal widget.
  // It has no parent and deletes itself once it has found one.
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, check] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    // Stopped before the check, which may run events and would otherwise be entered again.
    // deleteLater() keeps the timer, and the captured check with it, alive until this handler has
    // returned.
    timer->stop();
    timer->deleteLater();
    check(modal);
  });
  timer->start();
}

}  // namespace

class TestServices : public QObject {
  Q_OBJECT
 private slots:
  void messageBoxes_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("kindWord");
    QTest::newRow("confirmation") << int(TMessageKind::Confirmation) << int(QMessageBox::Question)
                                  << "질문";
    QTest::newRow("warning") << int(TMessageKind::Warning) << int(QMessageBox::Warning) << "경고";
    QTest::newRow("error") << int(TMessageKind::Error) << int(QMessageBox::Critical) << "오류";
  }
  void messageBoxes() {
    QFETCH(int, kind);
    QFETCH(int, icon);
    QFETCH(QString, kindWord);
    TQtMessageBoxes boxes;
    // Set inside the lambda and verified after Show(), so a box that never appeared cannot pass as
    // a success.
    bool checked = false;
    QString description;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      checked = true;
      QCOMPARE(int(box->icon()), icon);
      QCOMPARE(box->windowTitle(), QStringLiteral("Title 제목"));
      QCOMPARE(box->text(), QStringLiteral("<b>not</b> markup"));
      QCOMPARE(box->textFormat(), Qt::PlainText);
      QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
      QCOMPARE(box->button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
      // Read while the box is still open and kept for the comparison after Show(). Without an
      // accessible interface it stays empty, and that comparison fails.
      if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box))
        description = face->text(QAccessible::Description);
      box->button(QMessageBox::Ok)->click();
    });
    boxes.Show(nullptr, {TMessageKind(kind), QStringLiteral("Title 제목"),
                         QStringLiteral("<b>not</b> markup")});
    QVERIFY(checked);
    // The kind in words, for assistive technology, not only as the icon.
    QCOMPARE(description, kindWord);
  }

  // What a box shows of a text: runs without a blank (paths) longer than
  // 120 characters and lines longer than 600 keep their beginning and end
  // (60 and 59 characters around the ellipsis, 300 and 299 for a line).
  void longTextIsElidedInTheMiddle_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString e(QChar(0x2026));
    const QString a120(120, 'a'), path = "/" + QString(200, 'd') + "/name.txt";
    QTest::newRow("short") << "/tmp/a.txt 파일이 없습니다." << "/tmp/a.txt 파일이 없습니다.";
    QTest::newRow("a run of exactly 120") << a120 + " 끝" << a120 + " 끝";
    QTest::newRow("a run of 121") << "x" + a120 + " 끝" << "x" + QString(59, 'a') + e + QString(59, 'a') + " 끝";
    QTest::newRow("a long path and the words after it")
        << path + " 파일이 없습니다."
        << "/" + QString(59, 'd') + e + QString(50, 'd') + "/name.txt 파일이 없습니다.";
    QTest::newRow("each line apart")
        << "first " + path + "\nsecond " + path
        << "first /" + QString(59, 'd') + e + QString(50, 'd') + "/name.txt\nsecond /" +
               QString(59, 'd') + e + QString(50, 'd') + "/name.txt";
    QTest::newRow("many words: the line")
        << QString("word ").repeated(200).trimmed()
        << QString("word ").repeated(60) + e + "word" + QString(" word").repeated(59);
    // A pair (U+1F600) at the cut goes with the ellipsis, never halved.
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::newRow("a pair at the cut")
        << QString(59, 'a') + face + QString(100, 'b')
        << QString(59, 'a') + e + QString(59, 'b');
    QTest::newRow("blanks kept as they are") << "a  \t b" << "a  \t b";
  }
  void longTextIsElidedInTheMiddle() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(ElideLongText(text), shown);
  }

  // The real box over a 6,000-byte path: the size of a box, not of the
  // path (whole, it was 559 x 1344 pixels here, wrapped, or as wide as the
  // path where the style does not wrap it).
  void aBoxOverAVeryLongPathStaysSmall() {
    TQtMessageBoxes boxes;
    const QString path = QString("/dddddddddd").repeated(550) + "/file.txt";
    QSize size;
    QString text;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      size = box->sizeHint();
      text = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    boxes.Show(nullptr, {TMessageKind::Confirmation, QStringLiteral("Confirm"),
                         path + QStringLiteral(" 파일이 없습니다.")});
    QVERIFY2(text.endsWith(QStringLiteral("/file.txt 파일이 없습니다.")), qPrintable(text));
    QVERIFY2(size.width() < 800 && size.height() < 400,
             qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));
  }

  void folderPickerCancel() {
    TQtFolderPicker picker;
    bool checked = false;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      checked = true;
      QCOMPARE(dialog->windowTitle(), QStringLiteral("Folder를 선택하십시오."));
      QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
      QVERIFY(dialog->testOption(QFileDialog::ShowDirsOnly));
      // Nothing was preselected, so the dialog may report either no selection or the folder it
      // stands in. QFileInfo compares the files meant, not the spelling of the paths.
      QVERIFY(dialog->selectedFiles().isEmpty() ||
              QFileInfo(dialog->selectedFiles().first()) == QFileInfo(dialog->directory().path()));
      // The name belongs to Qt's own dialog widget; where no such button exists there is nothing
      // to check.
      if (auto* newFolder = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton")))
        QVERIFY(!newFolder->isVisible());
      dialog->reject();
    });
    const std::optional<QString> result =
        picker.PickFolder(nullptr, {QStringLiteral("Folder를 선택하십시오."), QString()});
    QVERIFY(checked);
    QVERIFY(!result);
  }

  // With nothing preselected the picker opens at the user's home folder,
  // wherever the program was started.
  void folderPickerStartsAtHome() {
    QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // Moves the working folder away from home, so a picker that opened in the current folder would
    // be noticed.
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    TQtFolderPicker picker;
    QString opened;
    OnNextModal([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        opened = dialog->directory().absolutePath();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    picker.PickFolder(nullptr, {QStringLiteral("Folder를 선택하십시오."), QString()});
    // Restored before the comparison, which leaves the function on failure, and before the
    // temporary folder is removed.
    QDir::setCurrent(before);
    QCOMPARE(QFileInfo(opened), QFileInfo(QDir::homePath()));
  }

  void folderPickerConfirm() {
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath("chosen"));
    TQtFolderPicker picker;
    OnNextModal([&](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      QVERIFY(dialog);
      // Entering the folder and confirming chooses it.
      dialog->setDirectory(dir.filePath("chosen"));
      // accept() is protected in QFileDialog, so it is called by name through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> result =
        picker.PickFolder(nullptr, {QStringLiteral("Folder를 선택하십시오."), QString()});
    QVERIFY(result);
    QCOMPARE(QFileInfo(*result), QFileInfo(dir.filePath("chosen")));
  }

  // The open dialog: one existing file, with the caption, start folder and
  // filters asked for; a cancel gives nothing.
  void openDialogCancel() {
    QTemporaryDir dir;
    TQtOpenDialog open;
    const TOpenRequest request{
        QStringLiteral("Compare with Scan"),
        dir.path(),
        {QStringLiteral("Scans (*.json *.gz)"), QStringLiteral("All files (*)")}};
    // What the dialog showed, checked once it is closed (a failed check
    // inside would leave it open).
    bool shown = false;
    QString title, folder;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode accept = QFileDialog::AcceptSave;
    OnNextModal([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        shown = true;
        title = dialog->windowTitle();
        mode = dialog->fileMode();
        accept = dialog->acceptMode();
        filters = dialog->nameFilters();
        folder = dialog->directory().path();
      }
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    const std::optional<QString> chosen = open.GetOpenFileName(nullptr, request);
    QVERIFY(shown);
    QVERIFY(!chosen);
    QCOMPARE(title, request.Caption);
    QCOMPARE(mode, QFileDialog::ExistingFile);
    QCOMPARE(accept, QFileDialog::AcceptOpen);
    QCOMPARE(filters, request.Filters);
    QCOMPARE(QFileInfo(folder), QFileInfo(dir.path()));
  }

  // Both forms reach the desktop's clipboard, the uri-list's bytes as given.
  void clipboardHoldsTextAndUriList() {
    TQtClipboard clipboard;
    const QByteArray uris = "file:///a%5Cb\r\nfile:///c%FF\r\n";
    clipboard.SetData({QStringLiteral("/a\\b"), uris});
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(mime);
    QCOMPARE(mime->text(), QStringLiteral("/a\\b"));
    QCOMPARE(mime->data(QStringLiteral("text/uri-list")), uris);
    // Without a text the clipboard holds none, not the previous one.
    clipboard.SetData({std::nullopt, "file:///x%0Ay\r\n"});
    mime = QGuiApplication::clipboard()->mimeData();
    QVERIFY(!mime->hasFormat(QStringLiteral("text/plain")));
    QCOMPARE(mime->data(QStringLiteral("text/uri-list")), QByteArray("file:///x%0Ay\r\n"));
    clipboard.SetText(QStringLiteral("plain"));
    mime = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(mime->text(), QStringLiteral("plain"));
    QVERIFY(!mime->hasFormat(QStringLiteral("text/uri-list")));
  }

  void steadyClockMoves() {
    TSteadyClock clock;
    const uint32_t a = clock.TickCount();
    QTest::qWait(30);
    // The earlier tick goes first. A wait of 30 ms may read as little as 25, and the upper bound
    // catches a wrong unit: in microseconds the same wait would read about 30000.
    const int32_t elapsed = TickDifference(a, clock.TickCount());
    QVERIFY(elapsed >= 25);
    QVERIFY(elapsed < 5000);
  }
};

EXTSCAN_TEST_MAIN(TestServices)
#include "ServicesTests.moc"
