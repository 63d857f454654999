/*
 * Composes backgrounds and tile arrangements on a caller's painter and keeps no state between
 * calls. TitlePicture layers Backdrop, WordMark and the subtitle; Backdrop itself finishes with
 * Lattice, and WordMark colours its letters through GoldFill. DrawStack and DrawFan turn grid or
 * fan positions into face rectangles and hand them to the tile painters. Painting order stands in
 * for depth, so whatever lies nearer has to be drawn later.
 */
#include "scenery.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "paint.h"

namespace uiart {

void Backdrop(QPainter& p, const QRectF& r, QPointF glow, uint32_t seed) {
  p.save();
  p.setClipRect(r);
  p.fillRect(r, Vertical(r, {{0.0, QColor(46, 12, 70)}, {0.55, QColor(74, 20, 100)}, {1.0, QColor(22, 6, 38)}}));
  const double reach = std::max(r.width(), r.height()) * 0.75;
  QRadialGradient warm(glow, reach);
  warm.setColorAt(0.0, QColor(214, 120, 200, 120));
  warm.setColorAt(0.35, QColor(150, 60, 170, 70));
  warm.setColorAt(1.0, QColor(40, 10, 60, 0));
  p.fillRect(r, warm);
  // Silk: soft periodic clouds of light.
  PeriodicNoise clouds(8, 6, seed);
  QImage silk(static_cast<int>(r.width()), static_cast<int>(r.height()), QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < silk.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(silk.scanLine(y));
    for (int x = 0; x < silk.width(); ++x) {
      const double n = clouds.At(x * 8.0 / silk.width(), y * 6.0 / silk.height());
      // Only noise above 0.45 shows: 0.8 gives 0.35 * 70 = 24.5, cut to alpha 24. Noise stays
      // below 1, so alpha never passes 38.
      const int a = static_cast<int>(std::max(0.0, n - 0.45) * 70);
      row[x] = qPremultiply(qRgba(255, 200, 255, a));
    }
  }
  p.drawImage(r.topLeft(), silk);
  Lattice(p, r, 48, 48, QColor(255, 215, 140, 16));
  p.restore();
}

void Lattice(QPainter& p, const QRectF& r, double cellW, double cellH, QColor ink) {
  p.save();
  p.setClipRect(r);
  p.setPen(QPen(ink, 1.0));
  p.setBrush(Qt::NoBrush);
  const double rad = std::min(cellW, cellH) * 0.5;
  // Starting a cell early and ending a cell late lets motifs cut by the border show in part; the
  // clip trims the rest.
  for (double y = r.top() - cellH; y <= r.bottom() + cellH; y += cellH) {
    for (double x = r.left() - cellW; x <= r.right() + cellW; x += cellW) {
      // Interlocking circles with a square "coin hole" at each centre.
      p.drawEllipse(QPointF(x, y), rad, rad);
      const double h = rad * 0.22;
      p.drawRect(QRectF(x + cellW / 2 - h, y + cellH / 2 - h, 2 * h, 2 * h));
    }
  }
  p.restore();
}

QLinearGradient GoldFill(const QRectF& r) {
  return Vertical(r, {{0.0, QColor(255, 246, 196)}, {0.45, QColor(248, 200, 76)}, {0.55, QColor(226, 160, 36)},
                      {1.0, QColor(255, 222, 120)}});
}

void WordMark(QPainter& p, QPointF baseline, double pixelSize) {
  const QFont f = Font(kSerif, pixelSize, QFont::Bold);
  // The gradient box approximates the letters' height: size 50 on baseline 56 spans y 16 to 66.
  const QRectF box(baseline.x(), baseline.y() - pixelSize * 0.8, TextWidth(f, "Tessellan"), pixelSize);
  TitleText(p, baseline, f, QStringLiteral("Tessellan"), GoldFill(box), QColor(70, 30, 0), pixelSize / 16.0);
}

void TitlePicture(QPainter& p, QPointF glow, uint32_t seed, const QString& subtitle) {
  Backdrop(p, QRectF(0, 0, 400, 300), glow, seed);
  WordMark(p, QPointF(16, 56), 50);
  p.setFont(Font(kSerif, 15, QFont::Normal, true));
  ShadowText(p, QRectF(22, 100, 220, 22), Qt::AlignLeft | Qt::AlignVCenter, subtitle, QColor(240, 214, 250),
             QColor(10, 0, 20, 200));
}

void DrawStack(QPainter& p, QPointF origin, double faceW, double faceH, double depth,
               std::vector<PlacedTile> tiles, const TileStyle& style) {
  // Within a level, a later tile's face must cover the body that its left or upper neighbour
  // extrudes toward it. The vector is taken by value, so the caller's order is untouched.
  std::stable_sort(tiles.begin(), tiles.end(), [](const PlacedTile& a, const PlacedTile& b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.row != b.row) return a.row < b.row;
    return a.col < b.col;
  });
  // Shadows of the lowest level first, so that they fall on the backdrop only.
  for (const PlacedTile& t : tiles) {
    if (t.level != 0) continue;
    const QRectF face(origin.x() + t.col * faceW / 2, origin.y() + t.row * faceH / 2, faceW, faceH);
    DrawTileShadow(p, face, depth, depth * 1.6);
  }
  for (const PlacedTile& t : tiles) {
    // Each level moves up and left by one depth, so a level 1 tile's body ends where a level 0
    // face in the same cell would lie.
    const QRectF face(origin.x() + t.col * faceW / 2 - t.level * depth, origin.y() + t.row * faceH / 2 - t.level * depth,
                      faceW, faceH);
    DrawTile(p, face, depth, t.face, t.rank, style);
  }
}

void DrawFan(QPainter& p, QPointF pivot, double radius, double faceW, double faceH, double depth,
             const std::vector<FanTile>& tiles, double spread) {
  // Centres the angles on zero: five tiles at spread 10 get -20, -10, 0, 10 and 20 degrees, four
  // get -15, -5, 5 and 15.
  const double middle = (static_cast<double>(tiles.size()) - 1) / 2;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    p.save();
    p.translate(pivot);
    p.rotate((static_cast<double>(i) - middle) * spread);
    const QRectF face(-faceW / 2, -radius - faceH, faceW, faceH);
    DrawTileShadow(p, face, depth, depth * 1.4);
    DrawTile(p, face, depth, tiles[i].face, tiles[i].rank);
    p.restore();
  }
}

}  // namespace uiart
