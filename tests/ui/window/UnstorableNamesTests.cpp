// Extensions that the settings file or a filter file cannot hold, over a
// scanned tree whose file names hold "=", ";", a line feed and a trailing
// blank: Save Ext Lib, the auto-save, Load Ext Lib and Export INI skip them,
// write everything else as before (checked byte for byte), and name them in
// one message after the command.
#include <QCheckBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "model/HCoreClasses.h"
#include "text/NameList.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

const QByteArray kGeneral = "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n";
// What follows the listed names in each message, byte for byte.
const QString kNotStored = QStringLiteral(
    " 확장자는 이름에 =, 줄바꿈 또는 앞뒤 공백이 있어 라이브러리에 저장하지 않았습니다.");
const QString kNotLoaded = QStringLiteral(
    " 확장자는 이름에 =, 줄바꿈 또는 앞뒤 공백이 있어 라이브러리에서 읽지 않았습니다.");
const QString kNotExported = QStringLiteral(
    " 확장자는 이름에 =, ;, 줄바꿈 또는 앞뒤 공백이 있어 필터 파일에 쓰지 않았습니다.");

void MakeRawFile(const QByteArray& path) {
  const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
  QVERIFY2(fd >= 0, path.constData());
  ::close(fd);
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

struct TWindow {
  TWindowFixture fx;
  std::unique_ptr<TExtViewForm> w;

  // Six extensions: .a=b, "ab ", .ab, .a<LF>b, .a;b and .txt.
  explicit TWindow(const QByteArray& settings) {
    const QByteArray root = QFile::encodeName(fx.Root());
    for (const char* name : {"/x.a=b", "/x.ab ", "/x.ab", "/x.a\nb", "/x.a;b", "/y.txt"})
      MakeRawFile(root + name);
    fx.WriteSettings(settings);
    w = fx.MakeWindow();
    w->txtFolder->setText(fx.Root());
    w->aFindExt->trigger();
  }
  // The extension of each row, in row (catalogue) order.
  std::vector<std::string> Exts() const {
    std::vector<std::string> exts;
    for (int32_t i = 0; i < w->DsInfo->Count(); ++i) exts.push_back(w->DsInfo->Items(i)->Ext);
    return exts;
  }
  // The extensions among `names`, in row order.
  std::vector<std::string> InRowOrder(std::vector<std::string> names) const {
    std::vector<std::string> ordered;
    for (const std::string& ext : Exts())
      if (std::find(names.begin(), names.end(), ext) != names.end()) ordered.push_back(ext);
    return ordered;
  }
  QStringList Words() const {
    QStringList words;
    for (int32_t i = 0; i < w->DsInfo->Count(); ++i)
      words << QString::fromStdString(w->DsInfo->Items(i)->Ext + "=" +
                                      w->DsInfo->Items(i)->FileType);
    words.sort();
    return words;
  }
  int Row(const std::string& ext) const {
    const std::vector<std::string> exts = Exts();
    return int(std::find(exts.begin(), exts.end(), ext) - exts.begin());
  }
  void SelectAll() { w->lstExt->selectAll(); }
  QString Shown(int i) const { return fx.Messages.Shown.value(i).Message.Text; }
};

// The three kinds of extension no INI key can be.
const std::vector<std::string> kNoKeys = {".a=b", ".a\nb", ".ab "};
// ... and ".a;b", which a pattern list cannot hold either.
const std::vector<std::string> kNoPatterns = {".a;b", ".a=b", ".a\nb", ".ab "};

}  // namespace

class TestUnstorableNames : public QObject {
  Q_OBJECT
 private slots:
  void init() { ResetKeyboardModifiers(); }

  void theTreeGivesSixExtensions() {
    TWindow t(kGeneral);
    std::vector<std::string> exts = t.Exts();
    std::sort(exts.begin(), exts.end());
    QCOMPARE(exts, (std::vector<std::string>{".a\nb", ".a;b", ".a=b", ".ab", ".ab ", ".txt"}));
    QVERIFY(t.fx.Messages.Shown.isEmpty());
  }

  void saveSkipsWhatNoKeyCanHoldAndNamesIt() {
    TWindow t(kGeneral + "[EXTLIB]\r\n; kept\r\n.ab=Binary\r\n");
    const QByteArray root = QFile::encodeName(t.fx.Root());
    t.SelectAll();
    t.w->aSetASCII->trigger();
    QCOMPARE(ReadFile(t.fx.SettingsPath()),
             kGeneral + "LASTFIND=" + root + "\r\n[EXTLIB]\r\n; kept\r\n.ab=Binary\r\n");
    QVERIFY(t.fx.Messages.Shown.isEmpty());  // no auto-save: nothing skipped yet

    // The keys that can be stored, in row order, after the line already there.
    QByteArray added;
    for (const std::string& ext : t.InRowOrder({".a;b", ".txt"}))
      added += QByteArray::fromStdString(ext) + "=ASCII\r\n";
    const QByteArray expected =
        kGeneral + "LASTFIND=" + root + "\r\n[EXTLIB]\r\n; kept\r\n.ab=ASCII\r\n" + added;
    const QString message = ListedNames(t.InRowOrder(kNoKeys)) + kNotStored;
    // Saving again adds no line: each key is found where it was written.
    for (int round = 1; round <= 3; ++round) {
      t.w->aExtLibSave->trigger();
      QCOMPARE(ReadFile(t.fx.SettingsPath()), expected);
      QCOMPARE(t.fx.Messages.Shown.size(), round);
      QCOMPARE(t.fx.Messages.Shown.last().Message.Kind, TMessageKind::Confirmation);
      QCOMPARE(t.Shown(round - 1), message);
    }
    // Every name shows in its visible form, the line feed escaped.
    QVERIFY(message.contains(QStringLiteral("\".a\\nb\"")));
    QVERIFY(message.contains(QStringLiteral("\".ab \"")));
    QVERIFY(message.contains(QStringLiteral("\".a=b\"")));
    QVERIFY(!message.contains(QStringLiteral("\".ab\"")));
  }

  void autoSaveSkipsWhatNoKeyCanHoldAndNamesItOnce() {
    TWindow t("[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=1\r\n");
    const QByteArray root = QFile::encodeName(t.fx.Root());
    t.SelectAll();
    t.w->aSetBinary->trigger();
    QByteArray lines;
    for (const std::string& ext : t.InRowOrder({".a;b", ".ab", ".txt"}))
      lines += QByteArray::fromStdString(ext) + "=Binary\r\n";
    const QByteArray head = "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=1\r\nLASTFIND=" + root;
    QCOMPARE(ReadFile(t.fx.SettingsPath()), head + "\r\n[EXTLIB]\r\n" + lines);
    // Every row has its word in the list, stored or not.
    QCOMPARE(t.Words(), QStringList({".a\nb=Binary", ".a;b=Binary", ".a=b=Binary", ".ab =Binary",
                                     ".ab=Binary", ".txt=Binary"}));
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.Shown(0), ListedNames(t.InRowOrder(kNoKeys)) + kNotStored);

    // Exclusion on every row: the stored keys get an empty value, in place.
    t.w->aSetExclusion->trigger();
    lines.clear();
    for (const std::string& ext : t.InRowOrder({".a;b", ".ab", ".txt"}))
      lines += QByteArray::fromStdString(ext) + "=\r\n";
    QCOMPARE(ReadFile(t.fx.SettingsPath()), head + "\r\n[EXTLIB]\r\n" + lines);
    QCOMPARE(t.fx.Messages.Shown.size(), 2);

    // A row that can be stored alone: no message.
    t.w->lstExt->clearSelection();
    t.w->lstExt->selectRow(t.Row(".txt"));
    t.w->aSetIGNORE->trigger();
    QCOMPARE(t.fx.Messages.Shown.size(), 2);
  }

  void loadSkipsWhatNoKeyCanHoldAndNamesIt() {
    // Lines an older version wrote for these names: ".a=b=Ignore" reads as
    // the key ".a", ".ab =ASCII" as ".ab".
    const QByteArray settings =
        "[GENERAL]\r\nAUTOLOADLIB=0\r\nAUTOSAVELIB=0\r\n[EXTLIB]\r\n.a=b=Ignore\r\n"
        ".ab =ASCII\r\n.a;b=Binary\r\n";
    TWindow t(settings);
    const QByteArray before = ReadFile(t.fx.SettingsPath());
    t.w->aExtLibLoad->trigger();
    QCOMPARE(t.Words(),
             QStringList({".a\nb=", ".a;b=Binary", ".a=b=", ".ab =", ".ab=ASCII", ".txt="}));
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.Shown(0), ListedNames(t.InRowOrder(kNoKeys)) + kNotLoaded);
    QCOMPARE(ReadFile(t.fx.SettingsPath()), before);  // loading writes nothing

    // The auto-load at the end of a run says the same, once.
    t.w->cbxlibAutoLoad->setChecked(true);
    t.fx.Messages.Shown.clear();
    t.w->aFindExt->trigger();
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.Shown(0), ListedNames(t.InRowOrder(kNoKeys)) + kNotLoaded);
  }

  void exportLeavesOutWhatNoPatternCanHoldAndNamesIt() {
    TWindow t(kGeneral);
    t.SelectAll();
    t.w->aSetIGNORE->trigger();
    const QString target = t.fx.MakeDir("out") + "/filter.ini";
    const QByteArray other = "[FILEEXT]\r\nASCII=*.old;\r\nOther=1\r\n[MORE]\r\nk=v\r\n";
    {
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(other);
    }
    t.fx.SaveDialog.Answer = target;
    t.w->aExportINI->trigger();
    QByteArray patterns;
    for (const std::string& ext : t.InRowOrder({".ab", ".txt"}))
      patterns += "*" + QByteArray::fromStdString(ext) + ";";
    QCOMPARE(ReadFile(target), "[FILEEXT]\r\nASCII=\r\nOther=1\r\nBinary=\r\nIgnore=" + patterns +
                                   "\r\n[MORE]\r\nk=v\r\n");
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
    QCOMPARE(t.Shown(0), ListedNames(t.InRowOrder(kNoPatterns)) + kNotExported);

    // Cancelled: nothing written, nothing named.
    t.fx.SaveDialog.Answer.reset();
    t.w->aExportINI->trigger();
    QCOMPARE(t.fx.Messages.Shown.size(), 1);
  }

  void listedNames_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QString twenty;
    for (int i = 0; i < 20; ++i) twenty += QStringLiteral("%1\".e%2\"").arg(i ? ", " : "").arg(i);
    QTest::newRow("one") << 1 << "\".e0\"";
    QTest::newRow("two") << 2 << "\".e0\", \".e1\"";
    QTest::newRow("twenty: all listed") << 20 << twenty;
    QTest::newRow("twenty-one") << 21 << twenty + " 외 1개";
    QTest::newRow("1,025") << 1025 << twenty + " 외 1,005개";
  }
  void listedNames() {
    QFETCH(int, count);
    QFETCH(QString, shown);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(".e" + std::to_string(i));
    QCOMPARE(ListedNames(names), shown);
    // Visible forms: a tab, a line feed and bytes that are not UTF-8.
    QCOMPARE(ListedNames({".a\tb", ".a\nb", ".\xFF", ".ab "}),
             QStringLiteral("\".a\\tb\", \".a\\nb\", \".\\xFF\", \".ab \""));
  }
};

EXTSCAN_TEST_MAIN(TestUnstorableNames)
#include "UnstorableNamesTests.moc"
