// List view image lists (bitmaps 10002, 10003, 10004): one picture per game
// family, indexed like the families of the game table; 8 and 9 are layouts
// made by players and layouts of more than 144 tiles.
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>

#include "icons.h"
#include "paint.h"
#include "pictures.h"

namespace uiart {

namespace {

// Finish keeps just the low 24 bits of this value, so 0xFFFF00FF is stored as 0x00FF00FF: magenta
// in the colour channels, still fully transparent in the alpha channel.
constexpr QRgb kMagenta = qRgb(255, 0, 255);

// Paints from the bottom level up, since later tiles cover earlier ones. The style goes unchanged
// to IconTile for all six tiles; Family passes 0, PlayerLayout 1 and BigLayout 2, which is how the
// three heaps differ beneath their badges.
void Turtle(QPainter& p, int style) {
  // A small three-level heap, the classic tile matching layout.
  const double w = 9, h = 12, d = 2;
  const Face faces[3] = {Face::Dots, Face::Bamboo, Face::Character};
  // Bottom row at x 3, 12 and 21, with ranks 2, 3 and 4.
  for (int c = 0; c < 3; ++c) IconTile(p, QRectF(3 + c * w, 17, w, h), d, faces[c], c + 2, style);
  // Each level moves half a tile in and then d up and to the left, so that it seems to stand on
  // the one below. Here x is 7.5 - 2 = 5.5 and then 14.5, while the top tile, two levels up, moves
  // by 2 * d to x = 8.
  for (int c = 0; c < 2; ++c) IconTile(p, QRectF(7.5 + c * w - d, 10 - d, w, h), d, faces[2 - c], 5, style);
  IconTile(p, QRectF(12 - 2 * d, 3 - 2 * d + 2, w, h), d, Face::RedDragon, 1, style);
}

void FreeCell(QPainter& p) {
  // Two free cells along the top, one holding a tile; a column below.
  p.setPen(QPen(QColor(214, 160, 40), 1.2));
  p.setBrush(QColor(255, 220, 120, 60));
  p.drawRoundedRect(QRectF(2.5, 2.5, 11, 13), 2, 2);
  p.drawRoundedRect(QRectF(18.5, 2.5, 11, 13), 2, 2);
  // Fits inside the right-hand cell, which spans x 18.5 to 29.5; the left cell stays empty.
  IconTile(p, QRectF(19.5, 3, 8.5, 11), 1.6, Face::Dots, 3);
  const Face faces[3] = {Face::Bamboo, Face::Character, Face::Dots};
  // Steps 3 right and 5 down, so each tile leaves a strip of the one before it visible. Ranks run
  // 4, 5, 6.
  for (int i = 0; i < 3; ++i) IconTile(p, QRectF(5 + 3 * i, 13 + 5 * i, 9, 12), 1.6, faces[i], i + 4);
}

void CrazyQuilt(QPainter& p) {
  // Tiles laid alternately upright and on their side.
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      // Chequerboard parity: cells (0,0) and (1,1) are upright, (0,1) and (1,0) lie on their side.
      const bool upright = (r + c) % 2 == 0;
      // Cells are 14 apart. A tile is 9 by 12 or 12 by 9, and the shift of 2 along its short side
      // roughly centres it in the 12-unit square, so both kinds line up. Cell (0,1) starts at (17,
      // 3) and its tile at (17, 5).
      const QPointF at(3 + 14 * c, 3 + 14 * r);
      if (upright) {
        IconTile(p, QRectF(at.x() + 2, at.y(), 9, 12), 1.6, r == 0 ? Face::Dots : Face::Bamboo, 2);
      } else {
        IconTile(p, QRectF(at.x(), at.y() + 2, 12, 9), 1.6, r == 0 ? Face::RedDragon : Face::Dots, 1, 1);
      }
    }
  }
}

void Klondike(QPainter& p) {
  // Cascading columns of growing length.
  for (int c = 0; c < 3; ++c) {
    // Column c gets c + 1 tiles, each 6 lower than the last and painted over it. Just the final
    // one, r == c, is uncovered, so it alone gets a face and style 0; the covered ones are blank
    // with style 1. In column 2 the tiles start at y 2, 8 and 14.
    for (int r = 0; r <= c; ++r) {
      const bool top = r == c;
      IconTile(p, QRectF(2 + 10 * c, 2 + 6 * r, 8.5, 11), 1.6, top ? (c == 1 ? Face::Bamboo : Face::Dots) : Face::Blank,
               c + 2, top ? 0 : 1);
    }
  }
}

void Spider(QPainter& p) {
  IconTile(p, QRectF(4, 6, 14, 19), 2.5, Face::Blank);
  IconTile(p, QRectF(11, 9, 14, 19), 2.5, Face::Blank);
  // A spider hanging over the tiles.
  p.setPen(QPen(QColor(30, 30, 30), 1.0, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(18, 0), QPointF(18, 14));
  // The two values of side mirror the legs about the thread at x = 18. Each leg is a curve whose
  // control point lies above its start, which gives the bent knee. The first pair starts at y 15
  // and ends at 16, the fourth starts at 19.8 and ends at 24.4, so the legs fan out downwards.
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 4; ++i) {
      const double y = 15 + i * 1.6;
      QPainterPath leg;
      leg.moveTo(18, y);
      leg.quadTo(18 + side * 5, y - 4 + i * 1.5, 18 + side * 7.5, y + 1 + i * 1.2);
      p.drawPath(leg);
    }
  }
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(25, 25, 30));
  // Body and head come after the legs to hide the point where they all meet; the body spans y 14
  // to 22 and the legs start between 15 and 19.8.
  p.drawEllipse(QPointF(18, 18), 3.2, 4);
  p.drawEllipse(QPointF(18, 13.5), 2, 2);
  p.setBrush(QColor(220, 30, 30));
  p.drawEllipse(QPointF(18, 18.8), 1, 1.5);
}

void Gaps(QPainter& p) {
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      const QRectF face(2 + 9.5 * c, 2 + 9.5 * r, 8, 8);
      // The middle cell is the gap: a dashed outline instead of a tile. Around it the style
      // alternates, corners 0 and edges 1.
      if (r == 1 && c == 1) {
        p.setPen(QPen(QColor(30, 90, 60), 0.9, Qt::DashLine));
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawRoundedRect(face, 1.2, 1.2);
      } else {
        IconTile(p, face, 1.5, Face::Blank, 1, (r + c) % 2);
      }
    }
  }
  // The arrow goes from the tile above into the gap. It is drawn after the loop because it
  // overlaps that tile (y 2 to 10) and would otherwise be at the mercy of the painting order.
  p.setPen(QPen(QColor(220, 60, 40), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawLine(QPointF(15.75, 9.5), QPointF(15.75, 14));
  p.drawLine(QPointF(13.8, 12), QPointF(15.75, 14.5));
  p.drawLine(QPointF(17.7, 12), QPointF(15.75, 14.5));
}

void Pyramid(QPainter& p) {
  const double w = 7, h = 9;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c <= r; ++c) {
      // Centres every row on x = 15. Row 0 has one tile at 11.5; row 3 has four at 1, 8, 15 and
      // 22. Rows are 7.5 apart but tiles are 9 high, so each row covers 1.5 of the one above.
      const double x = 15 - (r + 1) * w / 2 + c * w;
      const Face face = r == 0 ? Face::RedDragon : (c + r) % 2 ? Face::Dots : Face::Bamboo;
      IconTile(p, QRectF(x, 2 + r * (h - 1.5), w, h), 1.4, face, r + 1, 2);
    }
  }
}

void Editor(QPainter& p) {
  IconTile(p, QRectF(3, 4, 14, 19), 2.5, Face::Blank);
  // A dashed outline of exactly the tile's size, 14 by 19, shifted down and right. The empty brush
  // keeps the tile visible through it, and the pencil goes on last, over both.
  p.setPen(QPen(QColor(30, 90, 60, 200), 1.0, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(13, 11, 14, 19), 2, 2);
  IconPencil(p, QPointF(17, 23), 17, -50);
}

void PlayerLayout(QPainter& p) {
  Turtle(p, 1);
  // A small person badge: someone made this layout.
  p.setPen(QPen(QColor(20, 40, 90), 0.9));
  p.setBrush(QColor(250, 200, 60));
  p.drawEllipse(QPointF(25, 22), 6.5, 6.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 60, 120));
  p.drawEllipse(QPointF(25, 20), 2, 2);
  // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock, so 180 * 16
  // fills the upper half of the box: the shoulders, from y 22.5 to 26.
  p.drawPie(QRectF(21, 22.5, 8, 7), 0, 180 * 16);
}

void BigLayout(QPainter& p) {
  Turtle(p, 2);
  p.setPen(QPen(QColor(120, 20, 10), 0.9));
  p.setBrush(QColor(220, 40, 30));
  p.drawEllipse(QPointF(25, 23), 6, 6);
  p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap));
  // Both strokes reach 3.2 from the disc's centre at (25, 23), leaving a red margin inside its
  // radius of 6.
  p.drawLine(QPointF(25, 19.8), QPointF(25, 26.2));
  p.drawLine(QPointF(21.8, 23), QPointF(28.2, 23));
}

void Wall(QPainter& p) {
  for (int r = 0; r < 4; ++r) {
    // Odd rows move left by half a tile, as in brickwork.
    const double shift = r % 2 ? -4.5 : 0;
    for (int c = 0; c < 4; ++c) {
      const double x = 2 + shift + c * 9;
      // Even rows would place tiles at 2, 11, 20 and 29, and the last is dropped; odd rows keep
      // all four, from -2.5 to 24.5. The lower limit has to stay below -2.5, or the cut-off tile
      // at the left edge would vanish.
      if (x < -3 || x > 27) continue;
      // The face depends on r + c, so equal faces run along diagonals.
      const Face face = (r + c) % 3 == 0 ? Face::Dots : (r + c) % 3 == 1 ? Face::Blank : Face::Bamboo;
      IconTile(p, QRectF(x, 2 + r * 7, 9, 7), 1.4, face, 1, r == 0 ? 2 : 0);
    }
  }
}

void Memory(QPainter& p) {
  // Face-down tiles, one turned up, one with a question mark.
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 2; ++c) {
      const QRectF face(3 + 13 * c, 2 + 14.5 * r, 11, 13);
      // Numbers the cells row by row: 1 is the upper right tile, shown face up, and 2 the lower
      // left one, which gets the question mark. The others get a blue back inset by 1.5, so that
      // the tile's rim still shows.
      const int k = r * 2 + c;
      if (k == 1) {
        IconTile(p, face, 2, Face::Dots, 1);
      } else {
        IconTile(p, face, 2, Face::Blank, 1, 1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(36, 84, 170, 200));
        p.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -1.5), 1.5, 1.5);
        if (k == 2) {
          p.setFont(Font(kSans, 11, QFont::Bold));
          p.setPen(QColor(255, 230, 120));
          p.drawText(face, Qt::AlignCenter, QStringLiteral("?"));
        }
      }
    }
  }
}

void FourRivers(QPainter& p) {
  IconTile(p, QRectF(2, 3, 10, 13), 1.8, Face::Dots, 2);
  IconTile(p, QRectF(19, 16, 10, 13), 1.8, Face::Dots, 2);
  IconTile(p, QRectF(19, 2, 8, 10), 1.5, Face::Blank, 1, 1);
  IconTile(p, QRectF(3, 19, 8, 10), 1.5, Face::Blank, 1, 1);
  // The connecting path with one turn.
  p.setPen(QPen(QColor(230, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // drawPath also fills an open path with the current brush, so the brush has to be cleared to
  // leave a plain line.
  p.setBrush(Qt::NoBrush);
  QPainterPath path;
  // Leaves the first tile at half its height (y 9.5), goes down the free lane between the columns
  // at x 15.5 and reaches the second tile at half its height (y 22.5). Both ends stop 0.5 short of
  // the tile edges at x 12 and 19. Moving either tile means moving these points too.
  path.moveTo(12.5, 9.5);
  path.lineTo(15.5, 9.5);
  path.lineTo(15.5, 22.5);
  path.lineTo(18.5, 22.5);
  p.drawPath(path);
}

void Stones(QPainter& p) {
  p.setPen(QPen(QColor(80, 60, 40, 160), 0.8));
  p.setBrush(QColor(200, 170, 120, 90));
  p.drawRoundedRect(QRectF(1.5, 13.5, 29, 16), 3, 3);
  const QColor colours[3] = {QColor(120, 130, 140), QColor(170, 150, 120), QColor(100, 110, 95)};
  const QPointF at[3] = {QPointF(8, 21.5), QPointF(16, 20.5), QPointF(24, 22)};
  for (int i = 0; i < 3; ++i) {
    // The gradient's centre sits 2 up and left of the stone's, which puts the highlight there and
    // makes the flat ellipse look round.
    QRadialGradient g(at[i] - QPointF(2, 2), 7);
    g.setColorAt(0, colours[i].lighter(160));
    g.setColorAt(1, colours[i].darker(140));
    p.setPen(QPen(colours[i].darker(200), 0.8));
    p.setBrush(g);
    p.drawEllipse(at[i], 4.6, 3.8);
  }
  // Painted last because its lower edge, at y 14, reaches over the tray's upper edge at 13.5.
  IconTile(p, QRectF(10, 1.5, 10, 12.5), 1.8, Face::Bamboo, 2);
}

// The case numbers are positions in the strip that ListImages builds, and SmallFamily has to give
// each number the same subject. A number outside 0 to 13 paints nothing and leaves its cell
// transparent.
void Family(QPainter& p, int index) {
  switch (index) {
    case 0: Turtle(p, 0); break;
    case 1: FreeCell(p); break;
    case 2: CrazyQuilt(p); break;
    case 3: Klondike(p); break;
    case 4: Spider(p); break;
    case 5: Gaps(p); break;
    case 6: Pyramid(p); break;
    case 7: Editor(p); break;
    case 8: PlayerLayout(p); break;
    case 9: BigLayout(p); break;
    case 10: Wall(p); break;
    case 11: Memory(p); break;
    case 12: FourRivers(p); break;
    case 13: Stones(p); break;
    default: break;
  }
}

// The 17-pixel pictures: the same ideas with two or three large tiles, so
// that they stay readable at a third of the size.
void SmallTile(QPainter& p, QRectF face, Face kind = Face::Blank, int rank = 1, int style = 0) {
  IconTile(p, face, 2.6, kind, rank, style);
}

// Paints a disc of radius 7.5 around c with a white plus, or with a white head and shoulders when
// plus is false. All offsets are relative to c, so the badge can be moved as a whole.
void Badge(QPainter& p, QPointF c, QColor fill, bool plus) {
  p.setPen(QPen(fill.darker(200), 1.2));
  p.setBrush(fill);
  p.drawEllipse(c, 7.5, 7.5);
  p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap));
  if (plus) {
    p.drawLine(c + QPointF(0, -4), c + QPointF(0, 4));
    p.drawLine(c + QPointF(-4, 0), c + QPointF(4, 0));
  } else {
    // The figure is made of filled shapes, so the thick white pen set for the plus has to go; it
    // would swell the head and close the 0.6 gap above the shoulders.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(0, -2.2), 2.4, 2.4);
    p.drawPie(QRectF(c.x() - 4.5, c.y() + 0.8, 9, 8), 0, 180 * 16);
  }
}

// Works on the same kind of coordinates as Family, up to about 30 units, although the result is 17
// pixels wide; the scaling is left to RenderIcon.
void SmallFamily(QPainter& p, int index) {
  switch (index) {
    case 0:
    case 8:
    case 9: {
      // The same styles as in the large heaps: index 8 gives style 1 and the blue figure, index 9
      // style 2 and the red plus, index 0 style 0 and no badge.
      const int style = index == 0 ? 0 : index == 8 ? 1 : 2;
      SmallTile(p, QRectF(2, 13, 13, 17), Face::Dots, 1, style);
      SmallTile(p, QRectF(15, 13, 13, 17), Face::Dots, 1, style);
      SmallTile(p, QRectF(6, 3, 13, 17), Face::RedDragon, 1, style);
      if (index == 8) Badge(p, QPointF(24, 23), QColor(40, 80, 170), false);
      if (index == 9) Badge(p, QPointF(24, 23), QColor(210, 40, 30), true);
      break;
    }
    case 1:
      p.setPen(QPen(QColor(214, 160, 40), 2.2));
      p.setBrush(QColor(255, 220, 120, 70));
      p.drawRoundedRect(QRectF(1.5, 1.5, 17, 21), 3, 3);
      SmallTile(p, QRectF(4, 3.5, 11, 15), Face::Dots, 1);
      SmallTile(p, QRectF(16, 12, 13, 17), Face::Bamboo, 2);
      break;
    case 2:
      SmallTile(p, QRectF(2, 3, 12, 17), Face::Dots, 1);
      SmallTile(p, QRectF(12, 14, 17, 12), Face::Dots, 1, 1);
      break;
    case 3:
      // A single diagonal cascade stands for the three columns; just the last, uncovered tile
      // shows a face.
      for (int i = 0; i < 3; ++i) SmallTile(p, QRectF(2 + 6 * i, 1 + 6 * i, 12, 16), i == 2 ? Face::Dots : Face::Blank, 1, i == 2 ? 0 : 1);
      break;
    case 4:
      SmallTile(p, QRectF(6, 8, 15, 20));
      p.setPen(QPen(QColor(20, 20, 20), 1.8, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(19, 0), QPointF(19, 12));
      for (int side = -1; side <= 1; side += 2) {
        p.drawLine(QPointF(19, 15), QPointF(19 + side * 9, 10));
        p.drawLine(QPointF(19, 17), QPointF(19 + side * 9, 17));
        p.drawLine(QPointF(19, 19), QPointF(19 + side * 9, 25));
      }
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(20, 20, 24));
      p.drawEllipse(QPointF(19, 17), 4.5, 5.5);
      break;
    case 5:
      SmallTile(p, QRectF(2, 2, 12, 12), Face::Blank, 1, 0);
      SmallTile(p, QRectF(16, 2, 12, 12), Face::Blank, 1, 1);
      SmallTile(p, QRectF(2, 16, 12, 12), Face::Blank, 1, 1);
      p.setPen(QPen(QColor(220, 50, 40), 2.2, Qt::DashLine));
      p.setBrush(Qt::NoBrush);
      // The fourth place of the two by two grid, inset by 0.5, stays open as the gap.
      p.drawRoundedRect(QRectF(16.5, 16.5, 11, 11), 2, 2);
      break;
    case 6:
      SmallTile(p, QRectF(9, 2, 12, 15), Face::RedDragon, 1, 2);
      SmallTile(p, QRectF(2, 14, 12, 15), Face::Blank, 1, 2);
      SmallTile(p, QRectF(15, 14, 12, 15), Face::Blank, 1, 2);
      break;
    case 7:
      SmallTile(p, QRectF(3, 3, 15, 20));
      IconPencil(p, QPointF(13, 26), 20, -50);
      break;
    case 10:
      SmallTile(p, QRectF(1, 4, 14, 10), Face::Blank, 1, 2);
      SmallTile(p, QRectF(15, 4, 14, 10), Face::Blank, 1, 0);
      SmallTile(p, QRectF(8, 15, 14, 10), Face::Blank, 1, 0);
      break;
    case 11:
      SmallTile(p, QRectF(2, 6, 13, 18), Face::Dots, 1);
      SmallTile(p, QRectF(16, 6, 13, 18), Face::Blank, 1, 1);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(36, 84, 170));
      // The tile's rectangle from above, inset by 1.5 on each side; the text below uses the full
      // rectangle, so change all three together.
      p.drawRoundedRect(QRectF(17.5, 7.5, 10, 15), 1.5, 1.5);
      p.setFont(Font(kSans, 14, QFont::Bold));
      p.setPen(QColor(255, 230, 120));
      p.drawText(QRectF(16, 6, 13, 18), Qt::AlignCenter, QStringLiteral("?"));
      break;
    case 12:
      SmallTile(p, QRectF(1, 2, 11, 15), Face::Dots, 1);
      SmallTile(p, QRectF(18, 13, 11, 15), Face::Dots, 1);
      p.setPen(QPen(QColor(230, 40, 40), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.setBrush(Qt::NoBrush);
      p.drawPolyline(QPolygonF({QPointF(13, 9), QPointF(16, 9), QPointF(16, 20), QPointF(17.5, 20)}));
      break;
    // The braces end the scope of the array before the default label; C++ does not allow a switch
    // to jump past its initialisation.
    case 13: {
      SmallTile(p, QRectF(9, 1, 12, 15), Face::Bamboo, 2);
      const QPointF at[2] = {QPointF(9, 23), QPointF(22, 23)};
      for (const QPointF& c : at) {
        QRadialGradient g(c - QPointF(2, 2), 8);
        g.setColorAt(0, QColor(200, 205, 215));
        g.setColorAt(1, QColor(80, 88, 100));
        p.setPen(QPen(QColor(40, 44, 50), 1.2));
        p.setBrush(g);
        p.drawEllipse(c, 7, 5.5);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// Lays the pictures side by side in one row, each size pixels wide: at size 17, picture 3 starts
// at x = 51. The order is that of the case numbers in Family and SmallFamily.
QImage ListImages(int size) {
  QImage strip = NewCanvas(kListImageCount * size, size);
  QPainter p(&strip);
  // Source mode copies each picture's pixels, alpha included, instead of blending them with the
  // strip.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (int i = 0; i < kListImageCount; ++i) {
    // Of the sizes main asks for, 17 takes the simplified pictures, 24 and 32 the detailed ones.
    const bool small = size < 24;
    p.drawImage(size * i, 0, RenderIcon(size, [i, small](QPainter& q) { small ? SmallFamily(q, i) : Family(q, i); }, !small));
  }
  // Painting has to be over before Finish reads the strip.
  p.end();
  // Magenta behind the transparent pixels: the image lists' key colour.
  return Finish(strip, kMagenta);
}

}  // namespace uiart
