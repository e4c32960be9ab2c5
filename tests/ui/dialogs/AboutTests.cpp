// The About box: its parts, texts and geometry, the version read from the
// executable it is given, the picture beside it (present, absent, damaged),
// the link's cursor and hand-off, and the About command that creates, shows
// modally and frees a new box every time.
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "dialogs/HAbout.h"
#include "platform/AppInfo.h"
#include "text/Strings.h"
#include "ui/support/Fakes.h"
#include "ui/support/TestMain.h"

using namespace extscan;
using namespace extscan::test;

namespace {

const QString kProgram = QStringLiteral(EXTSCAN_APP);  // built with version 2.0.2.47
const QString kIcon = QStringLiteral(EXTSCAN_ICON);    // the icon installed beside it
const QString kAddress = QStringLiteral("https://www.peltrix.example/");

// A folder with a copy of a program under the name "tool" and, on request,
// a file "tool.ico" beside it.
class TProgramCopy {
 public:
  explicit TProgramCopy(const QString& program = kProgram) { Replace(program); }
  QString Path() const { return dir_.filePath(QStringLiteral("tool")); }
  QString IconPath() const { return dir_.filePath(QStringLiteral("tool.ico")); }
  void Replace(const QString& program) {
    QFile::remove(Path());
    QVERIFY(QFile::copy(program, Path()));
  }
  void PutIcon(const QByteArray& bytes) {
    QFile file(IconPath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  static QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

 private:
  QTemporaryDir dir_;
};

struct TBoxFixture {
  TRecordingLauncher Launcher;
  TRecordingMessages Messages;
  std::unique_ptr<TAboutBox> Make(const QString& executable) {
    return std::make_unique<TAboutBox>(Launcher, Messages, executable);
  }
};

// Runs body on the modal About box once it is up, then closes it with the
// key; a box that never appears fails the test rather than hanging it.
void OnModalBox(const std::function<void(TAboutBox*)>& body, Qt::Key closeKey = Qt::Key_Return) {
  QTimer::singleShot(0, [body, closeKey] {
    auto* box = qobject_cast<TAboutBox*>(QApplication::activeModalWidget());
    if (!box) {
      QWARN("no modal About box");
      return;
    }
    body(box);
    QTest::keyClick(box, closeKey);
  });
  QTimer::singleShot(10000, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
}

}  // namespace

class TestAboutBox : public QObject {
  Q_OBJECT
 private slots:
  void partsTextsAndGeometry() {
    TBoxFixture fx;
    auto box = fx.Make(kProgram);
    QCOMPARE(box->windowTitle(), QStringLiteral("About"));
    QCOMPARE(box->ProductName->text(), QStringLiteral("(주)Peltrix     "));
    QCOMPARE(box->ProductName->text(), LoadStr(res::SMakerName));
    QCOMPARE(box->Version->text(), QStringLiteral("Version 2.0.2 (build 47)"));
    QVERIFY(box->Copyright->text().startsWith(QStringLiteral("Copyright")));
    QCOMPARE(box->Comments->text(), kAddress);
    QVERIFY(box->Comments->wordWrap());
    QCOMPARE(box->Comments->palette().color(box->Comments->foregroundRole()), QColor(Qt::blue));
    QCOMPARE(box->palette().color(box->backgroundRole()), box->palette().color(QPalette::Button));
    QCOMPARE(box->OKButton->text(), QStringLiteral("확인"));
    QVERIFY(box->OKButton->isDefault());
    QVERIFY(!box->parentWidget());  // owned by the application, not a window
    QVERIFY(box->windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(box->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QCOMPARE(box->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(box->font().pixelSize(), 11);
    QVERIFY(!box->windowIcon().isNull());

    // Client area, fixed.
    QCOMPARE(box->size(), QSize(298, 213));
    QCOMPARE(box->minimumSize(), QSize(298, 213));
    QCOMPARE(box->maximumSize(), QSize(298, 213));
    struct TPlace {
      QWidget* Part;
      QWidget* Parent;
      QRect Design;
      bool Exact;  // labels size themselves to their text, never below the design
    } places[] = {
        {box->Panel1, box.get(), {8, 8, 281, 161}, true},
        {box->ProgramIcon, box->Panel1, {8, 8, 65, 57}, true},
        {box->ProductName, box->Panel1, {88, 16, 68, 13}, false},
        {box->Version, box->Panel1, {88, 40, 35, 13}, false},
        {box->Copyright, box->Panel1, {8, 80, 290, 13}, false},
        {box->Comments, box->Panel1, {8, 104, 102, 13}, false},
        {box->OKButton, box.get(), {111, 180, 75, 25}, true},
    };
    for (const TPlace& p : places) {
      QCOMPARE(p.Part->parentWidget(), p.Parent);
      QCOMPARE(p.Part->pos(), p.Design.topLeft());
      if (p.Exact) {
        QCOMPARE(p.Part->size(), p.Design.size());
      } else {
        QVERIFY2(p.Part->width() >= p.Design.width() && p.Part->height() >= p.Design.height(),
                 qPrintable(p.Part->objectName()));
        // The whole text is shown.
        auto* label = static_cast<QLabel*>(p.Part);
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()) ||
                     label->wordWrap(),
                 qPrintable(label->objectName()));
      }
    }
    QVERIFY(box->ProgramIcon->hasScaledContents());
    QCOMPARE(box->ProgramIcon->pixmap().isNull(), !QFile::exists(IconPathFor(kProgram)));
  }

  void versionOfTheExecutableGiven_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the program") << kProgram << "Version 2.0.2 (build 47)";
    QTest::newRow("this test program, without the note")
        << QCoreApplication::applicationFilePath() << "Version 0.0.0 (build 0)";
    QTest::newRow("a text file") << QStringLiteral(EXTSCAN_SOURCE_DIR "/README.md")
                                 << "Version 0.0.0 (build 0)";
    QTest::newRow("missing") << QStringLiteral("/no/such/program") << "Version 0.0.0 (build 0)";
  }
  void versionOfTheExecutableGiven() {
    QFETCH(QString, executable);
    QFETCH(QString, shown);
    TBoxFixture fx;
    auto box = fx.Make(executable);
    QCOMPARE(box->Version->text(), shown);
    uint16_t a = 9, b = 9, c = 9, d = 9;
    const bool found = box->GetFileVersion(executable, a, b, c, d);
    QCOMPARE(found, shown != QStringLiteral("Version 0.0.0 (build 0)"));
    QCOMPARE(QStringLiteral("Version %1.%2.%3 (build %4)").arg(a).arg(b).arg(c).arg(d), shown);
    QVERIFY(fx.Messages.Shown.isEmpty());
  }

  void truncatedExecutableShowsZeros() {
    TProgramCopy copy;
    QByteArray bytes = TProgramCopy::Read(kProgram);
    bytes.chop(bytes.size() / 3);
    QFile file(copy.Path());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    TBoxFixture fx;
    QCOMPARE(fx.Make(copy.Path())->Version->text(), QStringLiteral("Version 0.0.0 (build 0)"));
  }

  // The picture beside the executable: the largest image of a real icon,
  // stretched; nothing for a missing file or one with any image damaged, and
  // no message.
  void pictureBesideTheExecutable_data() {
    QTest::addColumn<QByteArray>("icon");  // empty: no file
    QTest::addColumn<QSize>("picture");    // empty: no picture
    const QByteArray real = TProgramCopy::Read(kIcon);
    QTest::newRow("icon") << real << QSize(64, 64);
    QTest::newRow("absent") << QByteArray() << QSize();
    QTest::newRow("garbage") << QByteArray("not an icon at all\n") << QSize();
    QTest::newRow("header only") << real.left(6) << QSize();
    QTest::newRow("truncated") << real.left(real.size() / 2) << QSize();
    QByteArray farOffset = real;
    farOffset[6 + 3 * 16 + 14] = char(0x7f);  // the last image's offset far beyond the end
    QTest::newRow("an image past the end") << farOffset << QSize();
    QByteArray badHeader = real;
    badHeader[6 + 4 * 16 + 14] = char(0x7f);  // the first image's bits per pixel
    QTest::newRow("an image with a broken header") << badHeader << QSize();
    QTest::newRow("PNG data under the .ico name")
        << TProgramCopy::Read(QStringLiteral(EXTSCAN_SOURCE_DIR "/resources/extscan48.png"))
        << QSize();
  }
  void pictureBesideTheExecutable() {
    QFETCH(QByteArray, icon);
    QFETCH(QSize, picture);
    TProgramCopy copy;
    if (!icon.isEmpty()) copy.PutIcon(icon);
    TBoxFixture fx;
    auto box = fx.Make(copy.Path());
    const QPixmap shown = box->ProgramIcon->pixmap();
    if (picture.isEmpty()) {
      QVERIFY(shown.isNull());
    } else {
      QVERIFY(!shown.isNull());
      QCOMPARE(shown.size(), picture);
    }
    QCOMPARE(box->ProgramIcon->size(), QSize(65, 57));
    QVERIFY(fx.Messages.Shown.isEmpty());
    QCOMPARE(box->Version->text(), QStringLiteral("Version 2.0.2 (build 47)"));
  }

  void handCursorWhileTheMouseIsOnTheLink() {
    TBoxFixture fx;
    auto box = fx.Make(kProgram);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QVERIFY(!QApplication::overrideCursor());
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(box->Comments, &enter);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box->Comments, &leave);
    QVERIFY(!QApplication::overrideCursor());
    // A second leave takes back nothing that is not ours.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::sendEvent(box->Comments, &leave);
    QVERIFY(QApplication::overrideCursor());
    QApplication::restoreOverrideCursor();

    // The box goes while the mouse is on the link: the cursor comes back.
    QApplication::sendEvent(box->Comments, &enter);
    QVERIFY(QApplication::overrideCursor());
    box.reset();
    QVERIFY(!QApplication::overrideCursor());
  }

  void clickingTheLinkOpensTheAddress() {
    TBoxFixture fx;
    auto box = fx.Make(kProgram);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::mouseClick(box->Comments, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fx.Launcher.Calls, (std::vector<TRecordingLauncher::TCall>{
                                    {TProgramRole::WebBrowser, kAddress.toStdString()}}));
    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(box->isVisible());  // the box stays open
    // Other buttons do not follow the link.
    QTest::mouseClick(box->Comments, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(fx.Launcher.Calls.size(), size_t(1));
  }

  void aFailedHandOffIsReported_data() {
    QTest::addColumn<bool>("noProgram");
    QTest::addColumn<QString>("text");
    QTest::newRow("no browser") << true << kAddress + " 주소를 열 웹 브라우저를 찾을 수 없습니다.";
    QTest::newRow("browser does not start")
        << false << kAddress + "\nfake-program 프로그램을 시작할 수 없습니다: no such file";
  }
  void aFailedHandOffIsReported() {
    QFETCH(bool, noProgram);
    QFETCH(QString, text);
    TBoxFixture fx;
    (noProgram ? fx.Launcher.Missing : fx.Launcher.Failing).insert(TProgramRole::WebBrowser);
    auto box = fx.Make(kProgram);
    box->CommentsClick();
    QCOMPARE(fx.Messages.Shown.size(), 1);
    QCOMPARE(fx.Messages.Shown[0].Message.Kind, TMessageKind::Warning);
    QCOMPARE(fx.Messages.Shown[0].Message.Title, QStringLiteral("Warning"));
    QCOMPARE(fx.Messages.Shown[0].Message.Text, text);
  }

  // The About command: a new modal box each time, owned by the application,
  // freed when it closes; Enter presses OK, Escape and the close box end it
  // as well. The version and the picture are read anew every time.
  void aboutCommandShowsANewBoxEveryTime() {
    TProgramCopy copy;
    TWindowFixture fx;
    TFormEnvironment env = fx.Environment();
    env.ExecutablePath = copy.Path();
    TExtViewForm window(env);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    struct TSeen {
      QPointer<TAboutBox> Box;
      QString Version;
      bool Picture = false;
      bool Modal = false;
      bool Owned = true;
    };
    auto showOnce = [&](Qt::Key key, bool viaButton) {
      TSeen seen;
      OnModalBox(
          [&seen](TAboutBox* box) {
            seen.Box = box;
            seen.Version = box->Version->text();
            seen.Picture = !box->ProgramIcon->pixmap().isNull();
            seen.Modal = box->isModal() && box->isVisible();
            seen.Owned = box->parentWidget() != nullptr;
          },
          key);
      if (viaButton)
        QTest::mouseClick(window.btnAbout, Qt::LeftButton);
      else
        window.aAbout->trigger();
      return seen;
    };

    TSeen first = showOnce(Qt::Key_Return, true);
    QVERIFY(first.Modal);
    QVERIFY(!first.Owned);
    QCOMPARE(first.Version, QStringLiteral("Version 2.0.2 (build 47)"));
    QVERIFY(!first.Picture);
    QVERIFY(first.Box.isNull());  // freed once closed

    copy.PutIcon(TProgramCopy::Read(kIcon));
    copy.Replace(QCoreApplication::applicationFilePath());  // a program without the note
    TSeen second = showOnce(Qt::Key_Escape, false);
    QCOMPARE(second.Version, QStringLiteral("Version 0.0.0 (build 0)"));
    QVERIFY(second.Picture);
    QVERIFY(second.Box.isNull());

    TSeen third = showOnce(Qt::Key_Return, false);
    QVERIFY(third.Modal);
    QVERIFY(third.Box.isNull());

    QVERIFY(fx.Messages.Shown.isEmpty());
    QVERIFY(fx.Launcher.Calls.empty());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(!QApplication::activeModalWidget());
  }

  void windowAndBoxShowTheProgramIcon() {
    TWindowFixture fx;
    auto w = fx.MakeWindow();
    const QList<QSize> sizes = w->windowIcon().availableSizes();
    for (int size : {16, 32, 48, 64, 128})
      QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    TBoxFixture box;
    QCOMPARE(box.Make(kProgram)->windowIcon().availableSizes(), sizes);
  }
};

EXTSCAN_TEST_MAIN(TestAboutBox)
#include "AboutTests.moc"
