// The choice of language at start, in a program of its own run under each
// variable (QLocale's system locale and UI languages read them once), and
// extscan's refusal of a --lang it has no translation for.
#include <QProcess>
#include <QTest>

#include "ui/support/TestMain.h"

namespace {

// The language the probe program chooses under exactly these variables.
QString ProbeLanguage(const QStringList& variables, const QStringList& arguments = {}) {
  QProcess probe;
  QProcessEnvironment env;
  for (const QString& variable : variables)
    env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
  probe.setProcessEnvironment(env);
  probe.start(QStringLiteral(EXTSCAN_LANGUAGE_PROBE), arguments);
  if (!probe.waitForFinished(30000)) return QStringLiteral("(probe did not end)");
  return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

}  // namespace

class TestLanguageChoice : public QObject {
  Q_OBJECT
 private slots:
  // The choice under each variable, read by a program of its own as the
  // window reads it at start (QLocale's system locale and UI languages).
  void choiceFollowsTheEnvironment_data() {
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    const QStringList none;
    QTest::newRow("nothing set") << QStringList{} << none << "";
    QTest::newRow("LANG Korean") << QStringList{"LANG=ko_KR.UTF-8"} << none << "ko";
    QTest::newRow("LANG English") << QStringList{"LANG=en_US.UTF-8"} << none << "en";
    QTest::newRow("LANG German") << QStringList{"LANG=de_DE.UTF-8"} << none << "en";
    QTest::newRow("LANG C") << QStringList{"LANG=C.UTF-8"} << none << "";
    QTest::newRow("LC_MESSAGES beats LANG")
        << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=ko_KR.UTF-8"} << none << "ko";
    QTest::newRow("LC_ALL beats LC_MESSAGES")
        << QStringList{"LC_MESSAGES=ko_KR.UTF-8", "LC_ALL=en_US.UTF-8"} << none << "en";
    QTest::newRow("LC_ALL=C is no language")
        << QStringList{"LANG=en_US.UTF-8", "LC_ALL=C"} << none << "";
    QTest::newRow("LANGUAGE list")
        << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=fr:ko:en"} << none << "ko";
    QTest::newRow("LANGUAGE ignored in the C locale")
        << QStringList{"LANG=C", "LANGUAGE=en"} << none << "";
    QTest::newRow("EXTSCAN_LANG") << QStringList{"LANG=ko_KR.UTF-8", "EXTSCAN_LANG=en"} << none
                                  << "en";
    QTest::newRow("EXTSCAN_LANG in the C locale")
        << QStringList{"LC_ALL=C", "EXTSCAN_LANG=ko"} << none << "ko";
    QTest::newRow("unknown EXTSCAN_LANG is left")
        << QStringList{"LANG=ko_KR.UTF-8", "EXTSCAN_LANG=xx"} << none << "ko";
    QTest::newRow("--lang beats EXTSCAN_LANG")
        << QStringList{"LANG=ko_KR.UTF-8", "EXTSCAN_LANG=en"} << QStringList{"--lang=ko"} << "ko";
  }
  void choiceFollowsTheEnvironment() {
    QFETCH(QStringList, variables);
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QCOMPARE(ProbeLanguage(variables, arguments), language);
  }

  // extscan --lang with a language it has no translation for is a usage error.
  void unknownLangOptionIsRefused() {
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    for (const QStringList& arguments :
         {QStringList{"--lang=xx"}, QStringList{"--lang", "xx"}, QStringList{"--lang=xx", "/"}}) {
      program.start(QStringLiteral(EXTSCAN_APP), arguments);
      QVERIFY(program.waitForFinished(30000));
      QCOMPARE(program.exitCode(), 2);
      const QByteArray error = program.readAllStandardError();
      QVERIFY2(error.contains("'xx'") && error.contains("known: ko, en"), error.constData());
    }
    // An option without its language, or a second folder, is bad usage.
    for (const QStringList& arguments :
         {QStringList{"--lang="}, QStringList{"--lang"}, QStringList{"--lang=en", "/", "/"}}) {
      program.start(QStringLiteral(EXTSCAN_APP), arguments);
      QVERIFY(program.waitForFinished(30000));
      QCOMPARE(program.exitCode(), 2);
      QVERIFY(program.readAllStandardError().contains("usage:"));
    }
  }
};

EXTSCAN_TEST_MAIN(TestLanguageChoice)
#include "LanguageChoiceTests.moc"
