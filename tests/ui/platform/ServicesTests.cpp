// The real desktop services: the boxes and the folder dialog the user gets.
#include <QAccessible>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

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

// Each dialog test arms OnNextModal first and then makes the blocking call. The lambda can capture
// locals by reference because the call returns only after the dialog has closed. The lambda must
// end the dialog itself, or the call would not come back.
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
