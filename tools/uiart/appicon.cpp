// Resource 100: the program icon, three stacked tiles on a jade disc.
#include <QRadialGradient>

#include "paint.h"
#include "pictures.h"
#include "tiles.h"

namespace uiart {

QImage ProgramIcon(int size) {
  QImage img = NewCanvas(size, size);
  QPainter p(&img);
  Prepare(p);
  p.scale(size / 64.0, size / 64.0);
  // A violet disc gives the icon a shape of its own on any panel.
  QRadialGradient disc(QPointF(24, 20), 44);
  disc.setColorAt(0, QColor(176, 96, 206));
  disc.setColorAt(0.6, QColor(104, 30, 134));
  disc.setColorAt(1, QColor(54, 10, 74));
  p.setPen(QPen(QColor(232, 186, 90), 1.6));
  p.setBrush(disc);
  p.drawEllipse(QPointF(32, 32), 30.5, 30.5);
  DrawTileShadow(p, QRectF(24, 20, 24, 32), 4, 4);
  DrawTile(p, QRectF(9, 9, 22, 29), 4, Face::Bamboo, 3);
  DrawTile(p, QRectF(33, 12, 22, 29), 4, Face::Dots, 5);
  DrawTile(p, QRectF(20, 22, 24, 32), 4.5, Face::RedDragon, 1);
  p.end();
  return Finish(img);
}

}  // namespace uiart
