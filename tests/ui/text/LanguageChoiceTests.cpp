// The choice of language at start, in a program of its own run under each
// variable (QLocale's system locale and UI languages read them once), the
// system's messages following it, and extscan's refusal of a --lang it has
// no translation for.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ui/support/TestMain.h"

namespace {

// What the probe program prints under exactly these variables: the chosen
// language, then the system's reason for ENOENT.
QStringList Probe(const QStringList& variables, const QStringList& arguments = {}) {
  QProcess probe;
  QProcessEnvironment env;
  for (const QString& variable : variables)
    env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
  probe.setProcessEnvironment(env);
  probe.start(QStringLiteral(EXTSCAN_LANGUAGE_PROBE), arguments);
  if (!probe.waitForFinished(30000)) return {QStringLiteral("(probe did not end)")};
  return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
}

QString ProbeLanguage(const QStringList& variables, const QStringList& arguments = {}) {
  return Probe(variables, arguments).value(0);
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

  // The system's reasons (strerror) follow the window's language where it
  // differs from the locale's: English under a Korean locale with
  // EXTSCAN_LANG=en, Korean without it (where the C library has Korean).
  void systemMessagesFollowTheWindow() {
    QTemporaryDir locales;
    QVERIFY(locales.isValid());
    QProcess localedef;
    localedef.start(QStringLiteral("localedef"), {"-i", "ko_KR", "-f", "UTF-8",
                                                  locales.filePath(QStringLiteral("ko_KR.UTF-8"))});
    if (!localedef.waitForFinished(60000) ||
        !QFile::exists(locales.filePath(QStringLiteral("ko_KR.UTF-8/LC_CTYPE"))))
      QSKIP("localedef cannot build ko_KR.UTF-8 (the locales package)");
    const QString path = QStringLiteral("LOCPATH=") + locales.path();
    const QStringList korean = Probe({path, QStringLiteral("LANG=ko_KR.UTF-8")});
    const QStringList english =
        Probe({path, QStringLiteral("LANG=ko_KR.UTF-8"), QStringLiteral("EXTSCAN_LANG=en")});
    QCOMPARE(english.value(0), QStringLiteral("en"));
    QCOMPARE(english.value(1), QStringLiteral("No such file or directory"));
    QCOMPARE(korean.value(0), QStringLiteral("ko"));
    if (korean.value(1) == english.value(1))
      QSKIP("the C library has no Korean messages (libc-l10n)");
    QVERIFY2(korean.value(1).contains(QChar(0xC5C6)) || korean.value(1).contains(QChar(0xD30C)),
             qPrintable(korean.value(1)));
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
