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
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

// Fills a TListRequest, opens a TListDialog on it and checks what the user would see, copy or read
// through assistive technology. Most tests build the dialog directly; one goes through
// TQtListDialog, where a timer has to look at the dialog and close it from inside the modal call.
// Copies go to a recording clipboard given in the request, so the desktop's own is not consulted.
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
    // With automatic format detection the label would take the tags as markup and show bold text
    // instead of the characters.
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
    // Rejected is 0, which is also the result of a dialog that has not ended, so it takes the
    // visibility check below to show that Close worked.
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
    // cursorWhileShown starts as true so that the check at the end fails unless the timer really
    // saw the dialog without the cursor.
    bool shown = false, cursorWhileShown = true;
    int rows = 0;
    QTimer closer;
    closer.setInterval(10);
    // ShowList returns only after the dialog closes, so this runs in the dialog's own event loop.
    // It looks every 10 ms, does nothing until a TListDialog is the active modal widget, then
    // stops the timer, notes the state and ends the dialog.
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

  // Ctrl+A then Ctrl+C copies every selected row, one a line, in the list's
  // order: the real paths where the request gives them (a backslash stays
  // one, a name that is no text goes as a uri-list only), else the first
  // cells as shown.
  void copyPutsEverySelectedRow() {
    TRecordingClipboard clipboard;
    TListRequest request;
    request.Columns = {QStringLiteral("Folder"), QStringLiteral("Reason")};
    request.Rows = {{QStringLiteral("/a\\\\b"), QStringLiteral("r1")},
                    {QStringLiteral("/c"), QStringLiteral("r2")},
                    {QStringLiteral("/d\\xFF"), QStringLiteral("r3")}};
    // The bytes behind the displayed rows: the first cell shows a doubled backslash where the path
    // has one, and the third shows the four characters \xFF where the path has the single byte
    // 0xFF.
    request.Paths = {"/a\\b", "/c", "/d\xff"};
    request.Clipboard = &clipboard;
    {
      TListDialog dialog(request, nullptr);
      dialog.show();
      QVERIFY(QTest::qWaitForWindowExposed(&dialog));
      dialog.lstRows->setFocus();
      QTest::keyClick(dialog.lstRows, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(dialog.lstRows, Qt::Key_C, Qt::ControlModifier);
      QCOMPARE(clipboard.Copies.size(), size_t(1));
      // One selected path that is not text is enough to leave out the text form for the whole
      // copy, the two readable paths included.
      QVERIFY(!clipboard.Copies[0].Text);  // /d\xFF is no text
      // Bytes are percent-encoded, so the backslash becomes %5C and the byte 0xFF becomes %FF;
      // each entry, the last included, ends in CRLF.
      QCOMPARE(clipboard.UriLists[0], QByteArray("file:///a%5Cb\r\nfile:///c\r\nfile:///d%FF\r\n"));
      // Two of them, selected out of order.
      dialog.lstRows->clearSelection();
      // Row 1 is selected before row 0, yet the copy must start with row 0.
      dialog.lstRows->topLevelItem(1)->setSelected(true);
      dialog.lstRows->topLevelItem(0)->setSelected(true);
      QTest::keyClick(dialog.lstRows, Qt::Key_C, Qt::ControlModifier);
      // Comparing the whole list also shows that the first copy added no text.
      QCOMPARE(clipboard.Texts, QStringList({"/a\\b\n/c"}));
    }
    // Without paths the copy falls back to the cells as displayed, so the doubled backslash and
    // the written-out \xFF stay, and no uri-list is offered.
    request.Paths.clear();
    TListDialog dialog(request, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.lstRows->setFocus();
    dialog.lstRows->selectAll();
    QTest::keyClick(dialog.lstRows, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard.Texts.last(), QStringLiteral("/a\\\\b\n/c\n/d\\xFF"));
    QCOMPARE(clipboard.UriLists.last(), QByteArray());
  }

  // A long path is elided in its middle so that the reason stays in view;
  // its tooltip holds it whole.
  void longPathsKeepTheReasonInView() {
    TListRequest request;
    request.Columns = {QStringLiteral("Folder"), QStringLiteral("Reason")};
    // 310 characters in all: 6 at the start, 300 in the middle and 4 at the end.
    const QString path = QStringLiteral("/start") + QString(300, QChar(u'x')) + QStringLiteral("/end");
    request.Rows = {{path, QStringLiteral("Permission denied")}};
    TListDialog dialog(request, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QHeaderView* header = dialog.lstRows->header();
    const int viewport = dialog.lstRows->viewport()->width();
    // The right edge of the reason column must lie within the viewport, so that no sideways
    // scrolling is needed to read it.
    QVERIFY2(header->sectionViewportPosition(1) + header->sectionSize(1) <= viewport,
             qPrintable(QStringLiteral("reason at %1+%2 in %3")
                            .arg(header->sectionViewportPosition(1))
                            .arg(header->sectionSize(1))
                            .arg(viewport)));
    // Being in view is not enough: a column squeezed to fit would pass the check above with its
    // text cut.
    QVERIFY(header->sectionSize(1) >=
            dialog.lstRows->fontMetrics().horizontalAdvance(QStringLiteral("Permission denied")));
    QCOMPARE(dialog.lstRows->textElideMode(), Qt::ElideMiddle);
    QCOMPARE(dialog.lstRows->topLevelItem(0)->toolTip(0), path);
    // Wider, the path gets the room.
    const int before = header->sectionSize(0);
    dialog.resize(dialog.width() + 200, dialog.height());
    // Retried because the new column width may only be set once the resize has passed through the
    // event loop.
    QTRY_VERIFY(header->sectionSize(0) > before);
  }
};

EXTSCAN_TEST_MAIN(TestListDialog)
#include "ListDialogTests.moc"
