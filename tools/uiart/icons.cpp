/*
 * Draws small icons as vector shapes that RenderIcon turns into finished pictures. RenderIcon sets
 * up an enlarged canvas, scales its painter to 32 x 32 units and hands it to the caller's
 * function, which composes the icon from the shapes here. It then lays a shadow under the result
 * and shrinks it. The shapes can also be used on an ordinary painter, where their numbers are
 * plain units. Some of them leave their pen and brush set, so a caller should set its own before
 * drawing more.
 */
#include "icons.h"

#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "paint.h"
#include "tiles.h"

namespace uiart {

QImage RenderIcon(int size, const std::function<void(QPainter&)>& draw, bool shadow) {
  constexpr int kOver = 4;
  const int big = size * kOver;
  QImage layer = NewCanvas(big, big);
  {
    // The inner block ends this painter before the layer is copied and drawn below.
    QPainter p(&layer);
    Prepare(p);
    p.scale(big / 32.0, big / 32.0);
    draw(p);
  }
  QImage out = NewCanvas(big, big);
  {
    QPainter p(&out);
    if (shadow) {
      // The shape's own silhouette, darkened, offset and softened.
      QImage sil = layer;
      QPainter s(&sil);
      // SourceIn keeps the layer's coverage but replaces its colour: opaque pixels become black at
      // alpha 80, and empty ones stay empty.
      s.setCompositionMode(QPainter::CompositionMode_SourceIn);
      s.fillRect(sil.rect(), QColor(0, 0, 0, 80));
      s.end();
      // Whole-number division: size 32 gives 4 and size 17 gives 68 / 32 = 2. Below size 8 it is
      // 0, and the shadow hides behind the shape.
      const int d = big / 32;
      // Three shifted copies stand in for a blur. Where all overlap, the shadow reaches about 68
      // percent black, and it thins out at the edges.
      for (int i = 0; i < 3; ++i) p.drawImage(QPointF(d * (0.6 + 0.4 * i), d * (0.8 + 0.4 * i)), sil);
    }
    p.drawImage(0, 0, layer);
  }
  return Shrink(out, size, size);
}

void IconTile(QPainter& p, QRectF face, double depth, Face kind, int rank, int style) {
  // Any style other than 1 and 2 gives jade tiles.
  const TileStyle s = style == 1 ? BlueTiles() : style == 2 ? GoldTiles() : JadeTiles();
  DrawTile(p, face, depth, kind, rank, s);
}

void IconArrow(QPainter& p, bool left, QColor colour) {
  p.save();
  if (!left) {
    // Maps x to 32 - x, so the head at 3 lands at 29. The mirroring therefore relies on the
    // 32-unit space.
    p.translate(32, 0);
    p.scale(-1, 1);
  }
  QPainterPath arrow;
  // A hook-shaped arrow: a thick arc that ends in a head pointing left.
  arrow.moveTo(25, 26);
  arrow.cubicTo(29, 16, 24, 8, 14, 8.5);
  arrow.lineTo(14, 3);
  arrow.lineTo(3, 12);
  arrow.lineTo(14, 21);
  arrow.lineTo(14, 15.5);
  arrow.cubicTo(21, 15, 23, 19, 25, 26);
  arrow.closeSubpath();
  p.setPen(QPen(colour.darker(170), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(QRectF(3, 3, 26, 23), {{0, colour.lighter(150)}, {0.5, colour}, {1, colour.darker(130)}}));
  p.drawPath(arrow);
  p.restore();
}

void IconCamera(QPainter& p) {
  p.setPen(QPen(QColor(30, 30, 36), 1.1));
  p.setBrush(Vertical(QRectF(3, 9, 26, 18), {{0, QColor(120, 124, 136)}, {1, QColor(50, 52, 60)}}));
  p.drawRoundedRect(QRectF(10, 5.5, 10, 5), 1.5, 1.5);
  p.drawRoundedRect(QRectF(3, 9, 26, 18), 3, 3);
  QRadialGradient glass(QPointF(14, 15), 8);
  glass.setColorAt(0, QColor(170, 220, 255));
  glass.setColorAt(0.6, QColor(40, 90, 170));
  glass.setColorAt(1, QColor(10, 20, 50));
  p.setBrush(QColor(210, 214, 222));
  p.drawEllipse(QPointF(16, 18), 7.2, 7.2);
  p.setBrush(glass);
  p.drawEllipse(QPointF(16, 18), 5, 5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  p.drawEllipse(QPointF(14.3, 16.2), 1.5, 1.2);
  p.setBrush(QColor(255, 210, 80));
  p.drawRect(QRectF(23.5, 11.5, 3.5, 2.5));
}

void IconStar(QPainter& p, QPointF c, double outer, QColor fill) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    // Starts at -90 degrees, straight up because y grows downwards, and alternates outer points
    // with inner ones at 0.45 of the radius.
    const double a = (-90.0 + 36.0 * i) * M_PI / 180.0;
    const double r = i % 2 ? outer * 0.45 : outer;
    const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
    if (i == 0) star.moveTo(pt); else star.lineTo(pt);
  }
  star.closeSubpath();
  p.setPen(QPen(fill.darker(180), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer),
                      {{0, fill.lighter(140)}, {1, fill.darker(115)}}));
  p.drawPath(star);
}

void IconPencil(QPainter& p, QPointF tip, double length, double angleDegrees) {
  p.save();
  // Puts the origin at the tip with the pencil lying along the positive x axis, so turning it
  // leaves the tip in place. The wood, shaft, band and eraser meet at 0.22, 0.84 and 0.9 of the
  // length.
  p.translate(tip);
  p.rotate(angleDegrees);
  const double w = length * 0.22;
  QPainterPath point;
  point.moveTo(0, 0);
  point.lineTo(length * 0.22, -w / 2);
  point.lineTo(length * 0.22, w / 2);
  point.closeSubpath();
  p.setPen(QPen(QColor(60, 40, 20), 0.9));
  p.setBrush(QColor(240, 210, 160));
  p.drawPath(point);
  p.setBrush(QColor(40, 40, 40));
  p.drawEllipse(QPointF(length * 0.05, 0), w * 0.14, w * 0.14);
  p.setBrush(Vertical(QRectF(length * 0.22, -w / 2, length * 0.62, w),
                      {{0, QColor(255, 220, 90)}, {0.5, QColor(240, 170, 20)}, {1, QColor(190, 120, 10)}}));
  p.drawRect(QRectF(length * 0.22, -w / 2, length * 0.62, w));
  p.setBrush(QColor(200, 200, 210));
  p.drawRect(QRectF(length * 0.84, -w / 2, length * 0.06, w));
  p.setBrush(QColor(230, 120, 140));
  p.drawRoundedRect(QRectF(length * 0.9, -w / 2, length * 0.1, w), 1, 1);
  p.restore();
}

}  // namespace uiart
