// Draws the pictures of the window and the program icon into resources/
// (the icon also as extscan.ico; resources/extscan.svg is its scalable
// drawing, kept by hand to match DrawAppIcon). The files are committed; run
// this again only to change a picture:
//   build-ui/tools/extscan_draw_pictures resources
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QString>
#include <cstdio>

namespace {

QImage NewImage(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// A yellow folder with a tab, drawn on a 16-unit grid.
QImage DrawFolder(int size) {
  QImage image = NewImage(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 16.0, size / 16.0);
  const QColor edge(150, 110, 20);
  QPainterPath back;
  back.moveTo(1.5, 3.5);
  back.lineTo(6.0, 3.5);
  back.lineTo(7.5, 5.0);
  back.lineTo(14.5, 5.0);
  back.lineTo(14.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  p.setPen(QPen(edge, 1.0));
  p.setBrush(QColor(230, 180, 60));
  p.drawPath(back);
  QPolygonF front;
  front << QPointF(1.5, 13.5) << QPointF(3.5, 7.0) << QPointF(15.5, 7.0) << QPointF(13.5, 13.5);
  p.setBrush(QColor(255, 215, 90));
  p.drawPolygon(front);
  return image;
}

// A note pad: white sheet with ruled blue lines and a binding at the top.
QImage DrawNotepad(int size) {
  QImage image = NewImage(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 16.0, size / 16.0);
  p.setPen(QPen(QColor(90, 90, 90), 1.0));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 2.5, 11.0, 12.5));
  p.setPen(QPen(QColor(70, 120, 210), 1.0));
  for (double y = 6.5; y <= 13.5; y += 2.0) p.drawLine(QPointF(4.0, y), QPointF(12.0, y));
  p.setPen(QPen(QColor(60, 60, 60), 1.0));
  p.setBrush(QColor(200, 200, 200));
  for (double x = 4.0; x <= 12.0; x += 2.67) p.drawRect(QRectF(x - 0.5, 1.0, 1.0, 3.0));
  return image;
}

// The program icon: a document with coloured extension bars and a magnifier.
QImage DrawAppIcon(int size) {
  QImage image = NewImage(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 48.0, size / 48.0);
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(29, 3);
  page.lineTo(39, 13);
  page.lineTo(39, 45);
  page.lineTo(7, 45);
  page.closeSubpath();
  p.setPen(QPen(QColor(60, 70, 90), 2.0));
  p.setBrush(QColor(250, 250, 245));
  p.drawPath(page);
  p.setBrush(QColor(210, 215, 225));
  QPolygonF fold;
  fold << QPointF(29, 3) << QPointF(29, 13) << QPointF(39, 13);
  p.drawPolygon(fold);
  const QColor bars[] = {QColor(220, 70, 60), QColor(240, 170, 40), QColor(70, 160, 80),
                         QColor(60, 120, 210)};
  const double widths[] = {22, 15, 18, 10};
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 4; ++i) {
    p.setBrush(bars[i]);
    p.drawRect(QRectF(12, 17 + i * 6.5, widths[i], 4.5));
  }
  p.setPen(QPen(QColor(40, 40, 40), 4.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(36, 36), QPointF(45, 45));
  p.setPen(QPen(QColor(40, 40, 40), 3.0));
  p.setBrush(QColor(170, 210, 250, 170));
  p.drawEllipse(QPointF(30, 30), 9, 9);
  return image;
}

void Put16(QByteArray& data, quint32 v) {
  data.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}
void Put32(QByteArray& data, quint32 v) {
  Put16(data, v & 0xffff);
  Put16(data, v >> 16);
}

// One icon image as a 32-bit bitmap: header, BGRA rows bottom-up, then an
// all-zero AND mask.
QByteArray IcoBitmap(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  QByteArray data;
  Put32(data, 40);
  Put32(data, static_cast<quint32>(image.width()));
  Put32(data, static_cast<quint32>(image.height() * 2));  // colour rows and mask rows
  Put16(data, 1);
  Put16(data, 32);
  for (int i = 0; i < 6; ++i) Put32(data, 0);
  for (int y = image.height() - 1; y >= 0; --y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      data.append(char(qBlue(row[x]))).append(char(qGreen(row[x])));
      data.append(char(qRed(row[x]))).append(char(qAlpha(row[x])));
    }
  }
  const int maskRow = (image.width() + 31) / 32 * 4;
  data.append(QByteArray(maskRow * image.height(), '\0'));
  return data;
}

// A Windows icon file with the images as bitmaps, which every icon reader
// accepts.
bool SaveIco(const QList<QImage>& images, const QString& path) {
  QByteArray data;
  Put16(data, 0);
  Put16(data, 1);  // an icon, not a cursor
  Put16(data, static_cast<quint32>(images.size()));
  QList<QByteArray> bitmaps;
  for (const QImage& image : images) bitmaps.append(IcoBitmap(image));
  quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
  for (int i = 0; i < images.size(); ++i) {
    const int size = images[i].width();
    data.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size));
    data.append(char(0)).append(char(0));
    Put16(data, 1);
    Put16(data, 32);
    Put32(data, static_cast<quint32>(bitmaps[i].size()));
    Put32(data, offset);
    offset += static_cast<quint32>(bitmaps[i].size());
  }
  for (const QByteArray& bitmap : bitmaps) data.append(bitmap);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool Save(const QImage& image, const QString& path) {
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
  bool ok = Save(DrawFolder(16), out.filePath("folder16.png"));
  ok = Save(DrawNotepad(16), out.filePath("notepad16.png")) && ok;
  QList<QImage> icons;
  for (int size : {16, 32, 48, 64, 128}) {
    icons.append(DrawAppIcon(size));
    ok = Save(icons.back(), out.filePath(QStringLiteral("extscan%1.png").arg(size))) && ok;
  }
  // The picture of the About box, installed beside the executable.
  ok = SaveIco(icons.mid(0, 4), out.filePath(QStringLiteral("extscan.ico"))) && ok;
  return ok ? 0 : 1;
}
