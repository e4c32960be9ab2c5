// The names derived from the executable, the error-text full stop, the
// format directives of the string table and the table itself.
#include <QTest>

#include "platform/AppInfo.h"
#include "platform/PlatformServices.h"
#include "text/NumberFormat.h"
#include "text/Strings.h"
#include "text/TextFormat.h"
#include "ui/support/TestMain.h"

using namespace extscan;

// Checks how text is built for the window: names taken from the executable's path, closing full
// stops, format directives and the string table. Qt Test runs each slot that has a _data partner
// once per row, and QFETCH reads the row's columns by name, so names and types must agree in both.
// The slots share one piece of state, the current number format. RunTestClass sets it to "," and
// "." before the first slot, and a slot that changes it must put it back, since later rows expect
// "1,234" or "56,789".
class TestTexts : public QObject {
  Q_OBJECT
 private slots:
  // The title is the file name up to its first dot, with the first character kept as it is and the
  // rest in lower case. So "EXTSCAN.EXE" gives "Extscan", while "extscan" keeps its small "e".
  void applicationTitle_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/local/bin/extscan"
                           << "extscan";
    QTest::newRow("upper case, extension") << "/opt/EXTSCAN.EXE"
                                           << "Extscan";
    QTest::newRow("mixed case") << "/opt/ExtScan"
                                << "Extscan";
    QTest::newRow("up to the first dot") << "/opt/my.tool.bin"
                                         << "my";
    // The cut looks at the file name only; at the first dot of the whole path it would fall inside
    // "v1.2".
    QTest::newRow("dot in a folder name") << "/opt/v1.2/Scanner"
                                          << "Scanner";
    // Lower-casing has to work on Unicode letters: "ÖÜ" becomes "öü", which an ASCII-only
    // conversion would leave alone.
    QTest::newRow("non-ASCII letters") << "/opt/ÄÖÜ-Tool"
                                       << "Äöü-tool";
  }
  void applicationTitle() {
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitleFor(executable), title);
  }

  // Unlike the title, the settings path is cut at the last dot of the file name and keeps folder
  // and case: "ext.scan.bin" becomes "ext.scan.ini". Without a dot in the file name, ".ini" is
  // simply added.
  void settingsPath_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("settings");
    QTest::newRow("no extension") << "/opt/app/extscan"
                                  << "/opt/app/extscan.ini";
    QTest::newRow("extension replaced") << "/opt/app/extscan.exe"
                                        << "/opt/app/extscan.ini";
    QTest::newRow("last dot only") << "/opt/app/ext.scan.bin"
                                   << "/opt/app/ext.scan.ini";
    QTest::newRow("dot in a folder only") << "/opt/v1.2/extscan"
                                          << "/opt/v1.2/extscan.ini";
  }
  void settingsPath() {
    QFETCH(QString, executable);
    QFETCH(QString, settings);
    QCOMPARE(SettingsPathFor(executable), settings);
  }

  // The rule is a comparison of character codes: a stop is added when the last character sorts
  // after "." (0x2E). Hence ")" (0x29) and a blank (0x20) get none, "/" (0x2F) and Hangul get one,
  // and a final "." is not doubled. Empty text has no last character and stays empty.
  void fullStop_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Unable to write to /x/extscan.ini"
                            << "Unable to write to /x/extscan.ini.";
    QTest::newRow("full stop already") << "Done."
                                       << "Done.";
    QTest::newRow("bracket sorts before the stop") << "bad value (3)"
                                                   << "bad value (3)";
    QTest::newRow("blank sorts before the stop") << "trailing "
                                                 << "trailing ";
    QTest::newRow("slash sorts after the stop") << "/tmp/"
                                                << "/tmp/.";
    QTest::newRow("Korean") << "오류"
                            << "오류.";
    QTest::newRow("empty") << ""
                           << "";
  }
  void fullStop() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(WithFullStop(text), shown);
  }

  // The directive under test is %8.0n, where 8 is a minimum width. "1,234" has five characters and
  // gets three blanks in front; "1,234,567" has nine and "12,345,678" ten, so both run past the
  // field uncut.
  void summaryFields_data() {
    QTest::addColumn<double>("count");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("field");
    QTest::newRow("zero") << 0.0 << ","
                          << "       0";
    QTest::newRow("one digit") << 3.0 << ","
                               << "       3";
    QTest::newRow("grouped") << 1234.0 << ","
                             << "   1,234";
    QTest::newRow("fills the field") << 1234567.0 << ","
                                     << "1,234,567";
    QTest::newRow("longer than the field") << 12345678.0 << ","
                                           << "12,345,678";
    QTest::newRow("other separator") << 1234.0 << "."
                                     << "   1.234";
  }
  void summaryFields() {
    QFETCH(double, count);
    QFETCH(QString, separator);
    QFETCH(QString, field);
    // The decimal sign is swapped along with the grouping sign, so the two never coincide.
    SetCurrentNumberFormat(TNumberFormat{separator.toStdString(), separator == "." ? "," : "."});
    const QString line = FormatText(QStringLiteral("n: %8.0n개"), {count});
    // Restored before the comparison, because a failing QCOMPARE returns from the slot at once and
    // would leave the row's separators in force for the tests that follow.
    SetCurrentNumberFormat(TNumberFormat{",", "."});
    QCOMPARE(line, "n: " + field + "개");
  }

  void directives_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");  // the argument; empty: the integer 47
    QTest::addColumn<QString>("result");
    QTest::newRow("%D") << "t %D ms"
                        << ""
                        << "t 47 ms";
    QTest::newRow("%d, percent") << "%d%%"
                                 << ""
                                 << "47%";
    QTest::newRow("%4d right-aligned") << "[%4d]"
                                       << ""
                                       << "[  47]";
    // The argument itself contains "%s": inserted text must not be scanned for directives again.
    QTest::newRow("%s unchanged, no directive inside") << "[%s]"
                                                       << "C:\\Data %s"
                                                       << "[C:\\Data %s]";
    // The argument has ten characters, so width 12 adds two blanks, in front here and behind with
    // the "-" flag.
    QTest::newRow("%12s right-aligned") << "[%12s]"
                                        << "C:\\Data %s"
                                        << "[  C:\\Data %s]";
    QTest::newRow("%-12s left-justified") << "[%-12s]"
                                          << "C:\\Data %s"
                                          << "[C:\\Data %s  ]";
    QTest::newRow("%.3s cut") << "[%.3s]"
                              << "abcdef"
                              << "[abc]";
  }
  void directives() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(QString, result);
    std::vector<TFormatArg> args;
    // An empty text column selects the integer, so no row here can test an empty string argument.
    if (!text.isEmpty())
      args.emplace_back(text);
    else
      args.emplace_back(int64_t{47});
    QCOMPARE(FormatText(pattern, args), result);
  }

  // Numbered places let a sentence put its arguments in any order; an
  // unnumbered directive after one takes the argument after it.
  void numberedPlaces_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("result");
    QTest::newRow("in order") << "%1$s, %2$s"
                              << "one, 1,234";
    QTest::newRow("reversed") << "%2$s, %1$s"
                              << "1,234, one";
    QTest::newRow("twice") << "%1$s %1$s"
                           << "one one";
    QTest::newRow("number with width") << "[%3$8.0n]"
                                       << "[  56,789]";
    QTest::newRow("left-justified") << "[%1$-5s]"
                                    << "[one  ]";
    // After %2$s the next unnumbered directive takes argument 3, the number, and not argument 1.
    QTest::newRow("unnumbered continues") << "%2$s %.0n"
                                          << "1,234 56,789";
    QTest::newRow("%% stays") << "%1$s%%"
                              << "one%";
  }
  void numberedPlaces() {
    QFETCH(QString, pattern);
    QFETCH(QString, result);
    QCOMPARE(FormatText(pattern, {QStringLiteral("one"), QStringLiteral("1,234"), 56789.0}),
             result);
  }
  // Places count from 1, and two text arguments are passed, so 0 and 3 both fall outside. The last
  // row names a valid place but asks for an integer where the argument is text.
  void badNumberedPlacesThrow_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("place 0") << "%0$s";
    QTest::newRow("beyond the arguments") << "%3$s";
    QTest::newRow("nothing after $") << "%1$";
    QTest::newRow("wrong kind") << "%1$d";
  }
  void badNumberedPlacesThrow() {
    QFETCH(QString, pattern);
    QVERIFY_THROWS_EXCEPTION(EFormatError,
                             FormatText(pattern, {QStringLiteral("a"), QStringLiteral("b")}));
  }
  // The places a translation must fill: each argument once, with its kind.
  void formatPlaces() {
    using P = TFormatPlace;
    // The result is ordered by place, not by appearance in the pattern, and a repeated place is
    // listed once. That makes a translation with reordered arguments comparable with its source.
    QCOMPARE(FormatPlaces(QStringLiteral("%s: %8.0n, %s")),
             (std::vector<P>{{1, 's'}, {2, 'n'}, {3, 's'}}));
    QCOMPARE(FormatPlaces(QStringLiteral("%2$s of %1$s, %2$s")),
             (std::vector<P>{{1, 's'}, {2, 's'}}));
    // %% takes no argument, and %D is reported with the same kind as %d.
    QCOMPARE(FormatPlaces(QStringLiteral("100%% %D ms")), (std::vector<P>{{1, 'd'}}));
    QVERIFY(FormatPlaces(QStringLiteral("none")).empty());
    QVERIFY_THROWS_EXCEPTION(EFormatError, FormatPlaces(QStringLiteral("%q")));
  }

  void elapsedIsSigned32() {
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit an
    // int.
    QCOMPARE(FormatText(LoadStr(res::SElapsed), {int64_t{-2147483647 - 1}}),
             QStringLiteral("소요시간은 -2147483648 ms 입니다"));
    QCOMPARE(TickDifference(10, 5), -5);
    // The difference is second minus first, modulo 2^32 and read as signed. From 0xFFFFFFF0 there
    // are 16 ticks to the wrap and 16 more to 0x10, giving 32; a distance of 0x80000000 turns
    // negative.
    QCOMPARE(TickDifference(0xFFFFFFF0u, 0x10u), 32);
    QCOMPARE(TickDifference(0, 0x80000000u), INT32_MIN);
  }

  void badDirectivesThrow_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind");  // 0 text, 1 integer, 2 number, -1 no argument
    QTest::newRow("missing argument") << "%s" << -1;
    QTest::newRow("text for %d") << "%d" << 0;
    QTest::newRow("integer for %s") << "%s" << 1;
    QTest::newRow("number for %s") << "%s" << 2;
    QTest::newRow("unknown directive") << "%x" << 1;
    QTest::newRow("lone percent") << "50%" << 1;
    // The argument has the right kind here, so only the precision can cause the exception.
    QTest::newRow("precision other than 0 for %n") << "%8.2n" << 2;
  }
  void badDirectivesThrow() {
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    std::vector<TFormatArg> args;
    // Kind -1 matches none of these lines and leaves the list empty, which is the missing argument
    // case.
    if (kind == 0) args.emplace_back(QStringLiteral("x"));
    if (kind == 1) args.emplace_back(int64_t{1});
    if (kind == 2) args.emplace_back(1.0);
    QVERIFY_THROWS_EXCEPTION(EFormatError, FormatText(pattern, args));
  }

  void stringTable() {
    // 65290 was the second half of the undefined type's sentence, now whole in 65289.
    const int ids[] = {65280, 65281, 65282, 65283, 65284, 65285, 65286, 65287, 65288,
                       65289, 65291, 65309, 65310, 65311, 65312, 65313, 65314, 65315,
                       65316, 65317, 65318, 65319, 65320, 65321, 65322};
    // The id serves as the failure message, since the loop has no row name to tell which string is
    // absent or empty.
    for (int id : ids)
      QVERIFY2(HasStr(id) && !LoadStr(id).isEmpty(), qPrintable(QString::number(id)));
    // A gap in the numbering must be reported as absent.
    QVERIFY(!HasStr(65292));
    QCOMPARE(LoadStr(65280), QStringLiteral("Folder를 선택하십시오."));
    QCOMPARE(LoadStr(65283), QStringLiteral("분석할 Folder를 선택하십시오."));
    QCOMPARE(LoadStr(65309), QStringLiteral("(주)Peltrix     "));  // five trailing blanks
    QCOMPARE(LoadStr(65310), QStringLiteral("Tovarin 확장자 분석기"));
    // The table holds the raw pattern; %D is filled in only by FormatText, as elapsedIsSigned32
    // does.
    QCOMPARE(LoadStr(65311), QStringLiteral("소요시간은 %D ms 입니다"));
  }
};

EXTSCAN_TEST_MAIN(TestTexts)
#include "TextTests.moc"
