// The Exclusions dialog itself: the patterns as lines, a refused line named
// under the editor with OK refused until it is mended, blank lines dropped,
// stored bytes that are not UTF-8 kept, the cache option.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "dialogs/ExclusionsDialog.h"
#include "ui/support/TestMain.h"

using namespace extscan;

// Drives the dialog through its own widgets and reads the outcome back. Text put into edtPatterns
// decides what lblProblem says and whether OK is enabled, and Settings() turns the same text into
// the pattern list. The first test checks that verdict on a dialog that is not shown, the second
// the way from refusal to acceptance on a visible one.
class TestExclusionsDialog : public QObject {
  Q_OBJECT
 private slots:
  void linesArePatternsAndRefusedOnesAreNamed() {
    TExclusionsDialog dialog({{"node_modules", "bad\xff"}, false}, nullptr);
    QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);
    QCOMPARE(dialog.edtPatterns->toPlainText(), QString::fromUtf8("node_modules\nbad\xff"));
    QVERIFY(ok->isEnabled());
    // isHidden() works here although the dialog is never shown; isVisible() would be false for
    // every child and prove nothing.
    QVERIFY(dialog.lblProblem->isHidden());
    QVERIFY(!dialog.lblRules->text().isEmpty());
    // Left as they are, the stored bytes stay (not the replacement character).
    QCOMPARE(dialog.Settings(), (TExcludeSettings{{"node_modules", "bad\xff"}, false}));

    const struct {
      QString Text;
      QString Problem;  // empty: accepted
    } cases[] = {
        {"a\n\n   \n*.o\n", ""},
        {"a\nx[\n", "2번째 줄 \"x[\": [ 가 ] 로 닫히지 않았습니다."},
        {"!keep", "1번째 줄 \"!keep\": !(제외 취소)는 지원하지 않습니다. !로 시작하는 이름은 \\!로 "
                  "쓰십시오."},
        {"\\!keep", ""},
        {"a\\", "1번째 줄 \"a\\\": 끝의 \\ 뒤에 글자가 없습니다."},
        {"/", "1번째 줄 \"/\": 패턴이 비어 있습니다."},
        {"ok\n lead", "2번째 줄 \" lead\": 앞이나 뒤의 공백, 탭은 설정 파일에 저장할 수 없습니다. "
                      "[ ]로 쓰십시오."},
        {"trail\t", "1번째 줄 \"trail\\t\": 앞이나 뒤의 공백, 탭은 설정 파일에 저장할 수 없습니다. "
                    "[ ]로 쓰십시오."},
        {QString(2048, u'x'), "1번째 줄 \"" + QString(2048, u'x') +
                                  "\": 2,047바이트보다 긴 패턴은 설정 파일에 저장할 수 없습니다."},
        {"[[:nope:]]", "1번째 줄 \"[[:nope:]]\": [:이름:]의 이름이 문자 클래스가 아닙니다."},
    };
    // The cases share one dialog, so an accepted text after a refused one, such as "\!keep" after
    // "!keep", also checks that the message goes and OK comes back.
    for (const auto& c : cases) {
      dialog.edtPatterns->setPlainText(c.Text);
      QCOMPARE(dialog.lblProblem->text(), c.Problem);
      QCOMPARE(ok->isEnabled(), c.Problem.isEmpty());
      QCOMPARE(dialog.lblProblem->isHidden(), c.Problem.isEmpty());
    }
    // The empty line and the line of three spaces give no pattern, and the CRLF after "*.o" leaves
    // no carriage return in it.
    dialog.edtPatterns->setPlainText("a\n\n   \n*.o\r\n/build/");
    QCOMPARE(dialog.Settings().Patterns, (std::vector<std::string>{"a", "*.o", "/build/"}));
  }

  void okIsRefusedUntilTheLineIsMended() {
    TExclusionsDialog dialog({{}, false}, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.edtPatterns->setPlainText("node_[modules");
    QPushButton* ok = dialog.Buttons->button(QDialogButtonBox::Ok);
    // Emitting the signal bypasses the disabled button, so the dialog has to check the text itself
    // before it closes.
    emit dialog.Buttons->accepted();  // as Enter would
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    dialog.edtPatterns->setPlainText("node_\\[modules");
    dialog.cbxExcludeCaches->setChecked(true);
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.Settings(), (TExcludeSettings{{"node_\\[modules"}, true}));
  }
};

EXTSCAN_TEST_MAIN(TestExclusionsDialog)
#include "ExclusionsDialogTests.moc"
