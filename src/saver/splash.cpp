/*
 * Makes the splash picture by painting the version text over tessel.jpg, then shows it in a small
 * child widget. Create builds the picture first and makes a widget only if that worked, so a
 * missing picture costs no window. After that, paintEvent just copies the stored picture.
 */
#include "saver/splash.h"

#include <QPainter>

#include "graphics/image.h"
#include "graphics/qimage.h"
#include "saver/display.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr char kVersionText[] = "Screen Saver Version 1.00";

void DrawVersion(QPainter& painter, int x, int y, QColor colour) {
  painter.setPen(colour);
  painter.drawText(QRect(x, y, kWidth, 20), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(kVersionText));
}

}  // namespace

QImage MakeSaverSplashPicture() {
  clImage picture;
  if (!picture.DecodeFile("tessel.jpg")) return {};
  QImage out = QImageFromImage(picture).convertToFormat(QImage::Format_RGB32);
  // Without a mode, scaled() ignores the aspect ratio, so the result is exactly 400 x 300.
  if (out.size() != QSize(kWidth, kHeight)) out = out.scaled(kWidth, kHeight);
  QPainter painter(&out);
  painter.setFont(SaverFont());
  painter.setRenderHint(QPainter::TextAntialiasing);
  // The two black copies form a shadow below and right of the white text, which must be drawn last
  // to stay on top.
  DrawVersion(painter, 22, 70, Qt::black);
  DrawVersion(painter, 21, 69, Qt::black);
  DrawVersion(painter, 20, 68, Qt::white);
  return out;
}

clSaverSplash* clSaverSplash::Create(QWidget* owner) {
  const QImage picture = MakeSaverSplashPicture();
  return picture.isNull() ? nullptr : new clSaverSplash(picture, owner);
}

clSaverSplash::clSaverSplash(const QImage& picture, QWidget* owner)
    : QWidget(owner), picture_(picture) {
  // A child in the middle of the full-screen saver window: on top of it on
  // every desktop, also inside a foreign window.
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kWidth, kHeight);
  // An 800 x 600 owner puts the splash at (200, 150).
  if (owner) move((owner->width() - kWidth) / 2, (owner->height() - kHeight) / 2);
}

void clSaverSplash::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}
