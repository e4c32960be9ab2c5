// The list dialog: title, heading, columns and rows as asked, the list named
// for assistive technology, Close ends it.
#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "dialogs/ListDialog.h"
#include "platform/QtPlatformServices.h"
#include "ui/support/TestMain.h"

using namespace extscan;

class TestListDialog : public QObject {
  Q_OBJECT
 private slots:
  void showsTheRequest() {
    TListRequest request;
    request.Title = QStringLiteral("Unreadable Folders");
    request.Heading = QStringLiteral("heading <b>as text</b>");
    request.Columns = {QStringLiteral("Folder"), QStringLiteral("Reason")};
    request.Rows = {{QStringLiteral("/a/b"), QStringLiteral("Permission denied")},
                    {QStringLiteral("/a/\\xFF"), QStringLiteral("Input/output error")}};
    request.ListName = QStringLiteral("list name");
    request.ListDescription = QStringLiteral("list description");
    TListDialog dialog(request, nullptr);
    QCOMPARE(dialog.windowTitle(), request.Title);
    QCOMPARE(dialog.lblHeading->text(), request.Heading);
    QCOMPARE(dialog.lblHeading->textFormat(), Qt::PlainText);
    QCOMPARE(dialog.lstRows->columnCount(), 2);
    QCOMPARE(dialog.lstRows->headerItem()->text(0), QStringLiteral("Folder"));
    QCOMPARE(dialog.lstRows->headerItem()->text(1), QStringLiteral("Reason"));
    QCOMPARE(dialog.lstRows->topLevelItemCount(), 2);
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 2; ++column)
        QCOMPARE(dialog.lstRows->topLevelItem(row)->text(column), request.Rows[row][column]);
    QCOMPARE(dialog.lstRows->accessibleName(), request.ListName);
    QCOMPARE(dialog.lstRows->accessibleDescription(), request.ListDescription);

    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QPushButton* close = dialog.Buttons->button(QDialogButtonBox::Close);
    QVERIFY(close);
    QVERIFY(!close->text().isEmpty());
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(dialog.result(), static_cast<int>(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
  }

  // Through the service: the dialog is filled behind the wait cursor, which
  // is gone once it shows (and after it).
  void theServiceShowsItWithoutTheWaitCursor() {
    TListRequest request;
    request.Title = QStringLiteral("Changed Files");
    for (int i = 0; i < 2000; ++i) request.Rows.append({QString::number(i), QStringLiteral("x")});
    request.Columns = {QStringLiteral("A"), QStringLiteral("B")};
    bool shown = false, cursorWhileShown = true;
    int rows = 0;
    QTimer closer;
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<TListDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      closer.stop();
      shown = true;
      cursorWhileShown = QApplication::overrideCursor() != nullptr;
      rows = dialog->lstRows->topLevelItemCount();
      dialog->reject();
    });
    closer.start();
    TQtListDialog().ShowList(nullptr, request);
    QVERIFY(shown);
    QCOMPARE(rows, 2000);
    QVERIFY(!cursorWhileShown);
    QVERIFY(!QApplication::overrideCursor());
  }
};

EXTSCAN_TEST_MAIN(TestListDialog)
#include "ListDialogTests.moc"
