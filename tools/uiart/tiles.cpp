/*
 * Paints single tiles from plain shapes and font glyphs, scaling sizes from the face rectangle so
 * that one routine serves small icons and large pictures. DrawTile builds the body from back to
 * front, then passes an inset rectangle to DrawFace, which picks a helper by kind and limits the
 * rank first. Those helpers change pen, brush and font freely because DrawFace saves and restores
 * the painter around them. DrawTile adds no shadow: callers paint DrawTileShadow beforehand, so
 * that it ends up underneath.
 */
#include "tiles.h"

#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <array>
#include <algorithm>
#include <cmath>

#include "paint.h"

namespace uiart {

TileStyle JadeTiles() { return {}; }

// Only the back layer differs between the styles; face, bone and edge colours keep the defaults of
// TileStyle.
TileStyle BlueTiles() {
  TileStyle s;
  s.body = QColor(36, 84, 170);
  return s;
}

TileStyle GoldTiles() {
  TileStyle s;
  s.body = QColor(196, 132, 20);
  return s;
}

void DrawTileShadow(QPainter& p, const QRectF& face, double depth, double blur) {
  p.save();
  p.setPen(Qt::NoPen);
  const QRectF base = face.translated(depth + blur * 0.5, depth + blur * 0.5);
  // Fakes a blur with five stacked shapes: the first is widest at alpha 18, the last grows by only
  // a fifth of blur at alpha 42. Their overlap makes the middle darkest and the border faint.
  for (int i = 0; i < 5; ++i) {
    const double grow = blur * (1.0 - i / 5.0);
    p.setBrush(QColor(0, 0, 0, 18 + 6 * i));
    p.drawPath(RoundRect(base.adjusted(-grow * 0.5, -grow * 0.5, grow, grow), face.width() * 0.12 + grow));
  }
  p.restore();
}

void DrawTile(QPainter& p, const QRectF& face, double depth, Face kind, int rank, const TileStyle& s) {
  p.save();
  const double radius = std::max(1.0, face.width() * 0.12);
  const double edgeWidth = std::max(0.6, face.width() / 40.0);
  p.setPen(Qt::NoPen);
  // The body: a coloured back layer under an ivory layer, extruded toward
  // the lower right.
  const int steps = std::max(2, static_cast<int>(std::ceil(depth * 2)));
  // Goes from the farthest copy to the nearest, so each covers all but a sliver of the one before.
  // Depth 3.5 gives 7 steps of half a pixel: d from 3.5 down to 2.0 uses the body colour, and 1.5
  // down to 0.5, below 0.45 * 3.5 = 1.575, uses bone.
  for (int i = steps; i >= 1; --i) {
    const double d = depth * i / steps;
    const bool back = d > depth * 0.45;
    QColor c = back ? s.body : s.bone;
    // Shades up to darker(130) at full depth; the lower bound of 0.01 avoids dividing by zero when
    // depth is 0.
    c = c.darker(100 + static_cast<int>(30.0 * d / std::max(depth, 0.01)));
    p.setBrush(c);
    p.drawPath(RoundRect(face.translated(d, d), radius));
  }
  // A darker rim around the whole body keeps small tiles crisp.
  p.setBrush(Qt::NoBrush);
  // Drawn before the face, which then hides the part of this outline that crosses it.
  p.setPen(QPen(s.body.darker(190), edgeWidth));
  p.drawPath(RoundRect(face.translated(depth, depth), radius));
  // The face.
  p.setPen(QPen(s.edge, edgeWidth));
  p.setBrush(Vertical(face, {{0.0, s.faceLight}, {1.0, s.faceDark}}));
  p.drawPath(RoundRect(face, radius));
  // A thin highlight along the top and left edges.
  p.setPen(QPen(QColor(255, 255, 255, 170), edgeWidth));
  p.setBrush(Qt::NoBrush);
  const QRectF inner = face.adjusted(edgeWidth * 1.5, edgeWidth * 1.5, -edgeWidth * 1.5, -edgeWidth * 1.5);
  // The line stops one radius short of the lower left and upper right corners, so it never runs
  // into their curves.
  QPainterPath hl;
  hl.moveTo(inner.left(), inner.bottom() - radius);
  hl.lineTo(inner.left(), inner.top() + radius * 0.6);
  hl.quadTo(inner.topLeft(), QPointF(inner.left() + radius * 0.6, inner.top()));
  hl.lineTo(inner.right() - radius, inner.top());
  p.drawPath(hl);
  p.restore();
  // The painter is already restored here, so the face picture starts from the caller's state. For
  // a face 40 wide the margins are 5.2 at the sides and 5.72 above and below.
  if (kind != Face::Blank) {
    const double m = face.width() * 0.13;
    DrawFace(p, face.adjusted(m, m * 1.1, -m, -m * 1.1), kind, rank);
  }
}

namespace {

const QColor kInkBlue(24, 52, 128);
const QColor kInkRed(190, 28, 32);
const QColor kInkGreen(18, 118, 60);

// Positions of the dots for ranks 1..9, in a 0..1 square.
void DotCentres(int rank, std::array<QPointF, 9>& at, int& n) {
  // Row rank - 1 holds that rank's centres and the rest of the row is zero-filled, so just the
  // first rank entries may be read. A rank outside 1..9 would index past the table; DrawFace
  // clamps it.
  static const double c[9][9][2] = {
      {{0.5, 0.5}},
      {{0.5, 0.22}, {0.5, 0.78}},
      {{0.2, 0.18}, {0.5, 0.5}, {0.8, 0.82}},
      {{0.25, 0.22}, {0.75, 0.22}, {0.25, 0.78}, {0.75, 0.78}},
      {{0.22, 0.2}, {0.78, 0.2}, {0.5, 0.5}, {0.22, 0.8}, {0.78, 0.8}},
      {{0.27, 0.16}, {0.73, 0.16}, {0.27, 0.5}, {0.73, 0.5}, {0.27, 0.84}, {0.73, 0.84}},
      {{0.18, 0.12}, {0.5, 0.22}, {0.82, 0.32}, {0.27, 0.6}, {0.73, 0.6}, {0.27, 0.88}, {0.73, 0.88}},
      {{0.27, 0.1}, {0.73, 0.1}, {0.27, 0.37}, {0.73, 0.37}, {0.27, 0.63}, {0.73, 0.63}, {0.27, 0.9}, {0.73, 0.9}},
      {{0.18, 0.16}, {0.5, 0.16}, {0.82, 0.16}, {0.18, 0.5}, {0.5, 0.5}, {0.82, 0.5}, {0.18, 0.84}, {0.5, 0.84}, {0.82, 0.84}},
  };
  n = rank;
  for (int i = 0; i < n; ++i) at[static_cast<std::size_t>(i)] = QPointF(c[rank - 1][i][0], c[rank - 1][i][1]);
}

void DrawDots(QPainter& p, const QRectF& r, int rank) {
  std::array<QPointF, 9> at;
  int n = 0;
  DotCentres(rank, at, n);
  const double cell = std::min(r.width(), r.height());
  // Dots shrink as they get more crowded: at rank 9 the columns stand 0.32 of the width apart,
  // while a dot is at most 0.29 of it across.
  const double radius = rank == 1 ? cell * 0.42 : (rank <= 4 ? cell * 0.19 : cell * 0.145);
  static const QColor ring[3] = {kInkBlue, kInkGreen, kInkRed};
  for (int i = 0; i < n; ++i) {
    const QPointF c(r.left() + at[static_cast<std::size_t>(i)].x() * r.width(),
                    r.top() + at[static_cast<std::size_t>(i)].y() * r.height());
    // Adding rank shifts the colour cycle. Rank 3 runs blue, green, red; rank 9 gives each column
    // one colour, because its rows hold three dots.
    const QColor col = rank == 1 ? kInkRed : ring[(i + rank) % 3];
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(255, 250, 236));
    p.drawEllipse(c, radius * 0.62, radius * 0.62);
    p.setBrush(col);
    p.drawEllipse(c, radius * 0.38, radius * 0.38);
    if (rank == 1) {
      p.setBrush(kInkGreen);
      p.drawEllipse(c, radius * 0.18, radius * 0.18);
    }
  }
}

// The point is the middle of the stick's upper end, not its left corner. A dark band at half
// height marks the joint.
void DrawStick(QPainter& p, const QPointF& top, double len, double w, QColor c) {
  const QRectF body(top.x() - w / 2, top.y(), w, len);
  p.setPen(Qt::NoPen);
  p.setBrush(Horizontal(body, {{0.0, c.darker(130)}, {0.45, c.lighter(135)}, {1.0, c.darker(140)}}));
  p.drawRoundedRect(body, w / 2, w / 2);
  p.setBrush(c.darker(170));
  p.drawRect(QRectF(body.left(), body.center().y() - w * 0.18, w, w * 0.36));
}

void DrawBamboo(QPainter& p, const QRectF& r, int rank) {
  if (rank == 1) {
    // The bird of the one of bamboos, simplified to a round green bird.
    const QPointF c = r.center();
    const double s = std::min(r.width(), r.height());
    p.setPen(Qt::NoPen);
    p.setBrush(kInkGreen);
    p.drawEllipse(c + QPointF(0, s * 0.08), s * 0.34, s * 0.3);
    p.setBrush(kInkRed);
    p.drawEllipse(c + QPointF(-s * 0.16, -s * 0.22), s * 0.16, s * 0.16);
    p.setBrush(kInkBlue);
    QPainterPath tail;
    tail.moveTo(c + QPointF(s * 0.22, s * 0.02));
    tail.lineTo(c + QPointF(s * 0.5, -s * 0.3));
    tail.lineTo(c + QPointF(s * 0.38, s * 0.2));
    p.drawPath(tail);
    return;
  }
  // Ranks 2 and 3 fill one row, 4 to 6 split into two or three columns, and larger ranks use
  // three. Rounding up gives the rows: rank 5 has 2 columns and (5 + 1) / 2 = 3 rows.
  const int cols = rank <= 3 ? rank : (rank <= 6 ? rank / 2 : 3);
  const int rows = (rank + cols - 1) / cols;
  const double w = r.width() / (cols * 1.6);
  const double len = r.height() / rows * 0.84;
  int drawn = 0;
  for (int row = 0; row < rows; ++row) {
    // The drawn count leaves the last row short: rank 7 comes out as 3, 3 and 1, the single stick
    // standing in the left column.
    for (int col = 0; col < cols && drawn < rank; ++col, ++drawn) {
      const double x = r.left() + r.width() * (col + 0.5) / cols;
      const double y = r.top() + r.height() * row / rows + (r.height() / rows - len) / 2;
      // One red stick marks the middle cell. For rank 5 that is row 1, column 1, the fourth stick
      // drawn; for rank 9 it is the exact centre.
      const QColor c = (rank >= 5 && row == rows / 2 && col == cols / 2) ? kInkRed : kInkGreen;
      DrawStick(p, QPointF(x, y), len, w, c);
    }
  }
}

void Glyph(QPainter& p, const QRectF& r, const QString& text, QColor c, double scale = 0.9) {
  const double size = std::min(r.width(), r.height()) * scale;
  p.setFont(Font(kCjkSerif, size, QFont::Bold));
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

void DrawFace(QPainter& p, const QRectF& r, Face kind, int rank) {
  p.save();
  static const QString kNumerals[9] = {QString::fromUtf8("一"), QString::fromUtf8("二"), QString::fromUtf8("三"), QString::fromUtf8("四"), QString::fromUtf8("五"),
                                       QString::fromUtf8("六"), QString::fromUtf8("七"), QString::fromUtf8("八"), QString::fromUtf8("九")};
  static const QString kWinds[4] = {QString::fromUtf8("東"), QString::fromUtf8("南"), QString::fromUtf8("西"), QString::fromUtf8("北")};
  switch (kind) {
    case Face::Dots:
      DrawDots(p, r, std::clamp(rank, 1, 9));
      break;
    case Face::Bamboo:
      DrawBamboo(p, r, std::clamp(rank, 1, 9));
      break;
    case Face::Character: {
      // The two boxes overlap by 4 percent of the height, which leaves the characters larger than
      // a strict split would. Glyph sizes come from the shorter side, usually the box height here.
      const QRectF top(r.left(), r.top(), r.width(), r.height() * 0.46);
      const QRectF bottom(r.left(), r.top() + r.height() * 0.42, r.width(), r.height() * 0.58);
      Glyph(p, top, kNumerals[std::clamp(rank, 1, 9) - 1], kInkBlue, 0.95);
      Glyph(p, bottom, QString::fromUtf8("萬"), kInkRed, 0.95);
      break;
    }
    case Face::RedDragon:
      Glyph(p, r, QString::fromUtf8("中"), kInkRed);
      break;
    case Face::GreenDragon:
      Glyph(p, r, QString::fromUtf8("發"), kInkGreen);
      break;
    case Face::WhiteDragon: {
      // Both frames are inset in proportion to the width, the outer by 0.12 and the inner by 2.2
      // times that, 0.264, so a gap remains between the lines.
      const double m = r.width() * 0.12;
      p.setPen(QPen(kInkBlue, std::max(1.0, r.width() * 0.09)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r.adjusted(m, m, -m, -m));
      p.setPen(QPen(kInkBlue, std::max(0.6, r.width() * 0.04)));
      p.drawRect(r.adjusted(m * 2.2, m * 2.2, -m * 2.2, -m * 2.2));
      break;
    }
    case Face::Wind:
      // Winds count from 0, unlike the suits, so rank is used as the index without subtracting
      // one.
      Glyph(p, r, kWinds[std::clamp(rank, 0, 3)], QColor(30, 30, 40));
      break;
    case Face::Flower: {
      const QPointF c = r.center();
      const double s = std::min(r.width(), r.height()) * 0.5;
      p.setPen(Qt::NoPen);
      for (int i = 0; i < 5; ++i) {
        // The -90 puts the first petal straight up, as y grows downward; the others follow every
        // 72 degrees.
        const double a = (i * 72.0 - 90.0) * M_PI / 180.0;
        p.setBrush(i % 2 ? QColor(226, 70, 120) : QColor(240, 110, 150));
        p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * s * 0.45, s * 0.38, s * 0.38);
      }
      // Painted last to hide the inner ends of the petals, which reach to within 0.07 * s of the
      // centre.
      p.setBrush(QColor(250, 196, 40));
      p.drawEllipse(c, s * 0.26, s * 0.26);
      break;
    }
    // Neither kind has a picture, so a Back tile looks the same as a Blank one.
    case Face::Back:
    case Face::Blank:
      break;
  }
  p.restore();
}

}  // namespace uiart
