// TAboutBox: its parts in the pixel layout of the original dialog, the
// version from the executable's note, the picture beside the executable,
// and the link with its hand cursor.
#include "dialogs/HAbout.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "platform/AppInfo.h"
#include "platform/LaunchMessage.h"
#include "program/FileVersion.h"
#include "text/Strings.h"

namespace extscan {

const char TAboutBox::kWebAddress[] = "https://www.peltrix.example/";
const char TAboutBox::kCopyright[] = "Copyright (C) Peltrix Co., Ltd.";

namespace {

constexpr int kClientWidth = 298;
constexpr int kClientHeight = 213;

// Labels size themselves to their text, as auto-sized labels do, but never
// below their place in the layout. A word-wrapped label widens up to the
// panel's edge for a text that fits on one line there (a web address has
// no blanks to wrap at) and otherwise grows downwards.
void FitLabel(QLabel* label) {
  if (!label->wordWrap()) {
    label->resize(label->size().expandedTo(label->sizeHint()));
    return;
  }
  label->setWordWrap(false);
  const int oneLine = label->sizeHint().width();
  label->setWordWrap(true);
  const int room = label->parentWidget()->width() - label->x() - 8;
  const int width = std::max(label->width(), std::min(oneLine, room));
  label->resize(width, std::max(label->height(), label->heightForWidth(width)));
}

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent, const QRect& place) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setGeometry(place);
  return label;
}

}  // namespace

TAboutBox::TAboutBox(IProgramLauncher& launcher, IMessageBoxes& messages,
                     const QString& executablePath, QWidget* owner)
    : QDialog(owner), launcher_(launcher), messages_(messages), executablePath_(executablePath) {
  BuildControls();
  FormCreate();
}

TAboutBox::~TAboutBox() {
  // Closed while the mouse was still on the link: no leave event will come.
  CommentsMouseLeave();
}

void TAboutBox::BuildControls() {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setWindowIcon(ApplicationIcon());
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  // The button-face colour behind everything.
  QPalette face = palette();
  face.setColor(QPalette::Window, face.color(QPalette::Button));
  setPalette(face);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(8, 8, 281, 161);
  // Lowered outside, raised inside.
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setMidLineWidth(0);

  ProgramIcon = NewLabel("ProgramIcon", QString(), Panel1, {8, 8, 65, 57});
  ProgramIcon->setScaledContents(true);
  ProductName = NewLabel("ProductName", QStringLiteral("Product Name"), Panel1, {88, 16, 68, 13});
  Version = NewLabel("Version", QStringLiteral("Version"), Panel1, {88, 40, 35, 13});
  Copyright = NewLabel("Copyright", QString::fromUtf8(kCopyright), Panel1, {8, 80, 290, 13});
  Comments = NewLabel("Comments", QString::fromUtf8(kWebAddress), Panel1, {8, 104, 102, 13});
  Comments->setWordWrap(true);
  QPalette link = Comments->palette();
  link.setColor(QPalette::WindowText, Qt::blue);
  Comments->setPalette(link);
  Comments->setAttribute(Qt::WA_Hover);
  Comments->installEventFilter(this);
  for (QLabel* label : {ProductName, Version, Copyright, Comments})
    label->setTextFormat(Qt::PlainText);

  OKButton = new QPushButton(tr("확인", "OKButton"), this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  OKButton->setGeometry(111, 180, 75, 25);
  OKButton->setDefault(true);
  OKButton->setAutoDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void TAboutBox::FormCreate() {
  setWindowTitle(tr("About", "AboutBox"));
  ProductName->setText(LoadStr(res::SMakerName));
  uint16_t major = 0, minor = 0, release = 0, build = 0;
  GetFileVersion(executablePath_, major, minor, release, build);
  Version->setText(
      tr("Version %1.%2.%3 (build %4)", "Version").arg(major).arg(minor).arg(release).arg(build));
  for (QLabel* label : {ProductName, Version, Copyright, Comments}) FitLabel(label);
  const QString icon = IconPathFor(executablePath_);
  if (QFileInfo::exists(icon)) LoadPicture(icon);
}

bool TAboutBox::GetFileVersion(const QString& FileName, uint16_t& Major, uint16_t& Minor,
                               uint16_t& Release, uint16_t& Build) const {
  return extscan::GetFileVersion(QFile::encodeName(FileName).toStdString(), Major, Minor, Release,
                                 Build);
}

void TAboutBox::LoadPicture(const QString& path) {
  // The kind of picture follows from the extension; of the images in the
  // file (an icon holds several sizes) the largest is shown. A file with an
  // image that cannot be read is damaged and leaves the image empty,
  // silently.
  QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
  reader.setDecideFormatFromContent(false);
  QImage best;
  const int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) return;
    const QImage image = reader.read();
    if (image.isNull()) return;
    if (image.width() * image.height() > best.width() * best.height()) best = image;
  }
  ProgramIcon->setPixmap(QPixmap::fromImage(best));
}

void TAboutBox::showEvent(QShowEvent* event) {
  // At the centre of the screen, not of the main window.
  if (QScreen* shown = screen())
    move(shown->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  QDialog::showEvent(event);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Comments) {
    switch (event->type()) {
      case QEvent::Enter:
        CommentsMouseEnter();
        break;
      case QEvent::Leave:
        CommentsMouseLeave();
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            Comments->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
          CommentsClick();
        break;
      default:
        break;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TAboutBox::CommentsClick() {
  const TLaunchResult result = launcher_.Open(TProgramRole::WebBrowser, kWebAddress);
  if (result.Ok()) return;
  const QString text =
      LaunchFailureText(QString::fromUtf8(kWebAddress), result, res::SNoWebBrowser);
  messages_.Show(this, {TMessageKind::Warning, LoadStr(res::SWarningTitle), text});
}

void TAboutBox::CommentsMouseEnter() {
  if (handCursor_) return;
  QApplication::setOverrideCursor(Qt::PointingHandCursor);
  handCursor_ = true;
}

void TAboutBox::CommentsMouseLeave() {
  if (!handCursor_) return;
  QApplication::restoreOverrideCursor();
  handCursor_ = false;
}

}  // namespace extscan
