// Background and splash pictures written as JPEG: "tsln.jpg" (the players'
// default background picture) and "tessel.jpg" (the screen saver's splash).
#include <QPainterPath>
#include <cmath>

#include "paint.h"
#include "pictures.h"
#include "scenery.h"

namespace uiart {

namespace {

// A cloud-scroll motif centred at c: three curls on a base line.
void CloudMotif(QPainter& p, QPointF c, double s) {
  QPainterPath cloud;
  cloud.moveTo(c + QPointF(-1.6 * s, 0.5 * s));
  cloud.cubicTo(c + QPointF(-2.2 * s, -0.4 * s), c + QPointF(-1.0 * s, -1.0 * s), c + QPointF(-0.6 * s, -0.3 * s));
  cloud.cubicTo(c + QPointF(-0.5 * s, -1.4 * s), c + QPointF(0.9 * s, -1.4 * s), c + QPointF(0.7 * s, -0.2 * s));
  cloud.cubicTo(c + QPointF(1.4 * s, -0.8 * s), c + QPointF(2.3 * s, 0.0 * s), c + QPointF(1.6 * s, 0.5 * s));
  cloud.lineTo(c + QPointF(-1.6 * s, 0.5 * s));
  p.drawPath(cloud);
  p.drawEllipse(c + QPointF(-0.75 * s, -0.05 * s), 0.3 * s, 0.3 * s);
  p.drawEllipse(c + QPointF(0.25 * s, -0.55 * s), 0.35 * s, 0.35 * s);
}

}  // namespace

QImage BackgroundPicture() {
  constexpr int w = 1024, h = 768;
  QImage img = NewCanvas(w, h, Qt::black);
  // Jade silk: two scales of periodic noise; their periods divide the
  // picture so that a tiled background shows no seams.
  PeriodicNoise broad(8, 6, 0xBEEFu), fine(64, 48, 0xC0FFEEu);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double n = broad.At(x * 8.0 / w, y * 6.0 / h) * 0.75 + fine.At(x * 64.0 / w, y * 48.0 / h) * 0.25;
      const double k = 0.78 + 0.4 * n;
      row[x] = qRgb(static_cast<int>(8 * k), static_cast<int>(104 * k), static_cast<int>(72 * k));
    }
  }
  QPainter p(&img);
  Prepare(p);
  // Damask: cloud scrolls on a staggered grid, every copy that reaches the
  // picture drawn, so edges meet when tiled.
  const double cw = 128, ch = 128;
  for (int pass = 0; pass < 2; ++pass) {
    p.setPen(QPen(pass == 0 ? QColor(0, 40, 24, 60) : QColor(170, 240, 200, 34), pass == 0 ? 3.0 : 1.4));
    p.setBrush(pass == 0 ? QColor(0, 0, 0, 0) : QColor(160, 240, 200, 10));
    for (int j = -1; j <= h / ch; ++j) {
      for (int i = -1; i <= w / cw; ++i) {
        const QPointF c(i * cw + (j % 2 ? cw / 2 : 0), j * ch + ch / 2);
        CloudMotif(p, c + (pass == 0 ? QPointF(1, 1.5) : QPointF()), 16);
      }
    }
  }
  p.end();
  AddGrain(img, 3, 0x6A1Bu);
  return img;
}

QImage SaverSplashPicture() {
  QImage img = NewCanvas(400, 300);
  QPainter p(&img);
  Prepare(p);
  TitlePicture(p, QPointF(260, 230), 0x7E55u, QStringLiteral("Screen Saver"));
  // Tiles tumbling down the right side, as the screen saver drops them.
  Sequence s(0x5A7Eu);
  const Face faces[] = {Face::Dots, Face::Bamboo, Face::Character, Face::RedDragon, Face::GreenDragon,
                        Face::Wind, Face::Flower, Face::WhiteDragon};
  struct Drop { double x, y, angle, scale; };
  const Drop drops[] = {{300, 40, -18, 0.8}, {352, 110, 14, 0.9}, {250, 128, -8, 1.0}, {318, 190, 24, 1.1},
                        {200, 214, -22, 1.0}, {372, 232, -6, 0.85}, {120, 236, 10, 0.9}, {270, 262, -30, 1.05},
                        {44, 262, -12, 0.8}};
  int k = 0;
  for (const Drop& d : drops) {
    p.save();
    p.translate(d.x, d.y);
    p.rotate(d.angle);
    p.scale(d.scale, d.scale);
    const QRectF face(-17, -23, 34, 46);
    DrawTileShadow(p, face, 5, 7);
    DrawTile(p, face, 5, faces[k % 8], static_cast<int>(s.Next() % 9) + 1);
    p.restore();
    ++k;
  }
  p.end();
  return img;
}

}  // namespace uiart
