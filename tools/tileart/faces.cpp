/*
 * Draws tile faces and table symbols from vector shapes placed by fractions of the given
 * rectangle, so one routine serves tiles of different sizes. The four public painters pick a motif
 * from the face or glyph number and hand it to the helpers. Text is not drawn at a font size: it
 * becomes an outline that is fitted to a box. The painters set pen and brush on the caller's
 * QPainter and may leave them changed, so code that runs after a call must set its own.
 */
#include "faces.h"

#include <QFont>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QString>
#include <QStringList>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// ------------------------------------------------------------ helpers

QPointF At(const QRectF& a, double fx, double fy) { return {a.left() + a.width() * fx, a.top() + a.height() * fy}; }
// Takes two corners as fractions of the area: Box(a, 0.04, 0.0, 0.96, 0.5) is the upper half with
// 4% of the width cut off at each side.
QRectF Box(const QRectF& a, double fx0, double fy0, double fx1, double fy1) { return QRectF(At(a, fx0, fy0), At(a, fx1, fy1)); }

QFont Font(const char* family, int weight) {
  QFont font(family);
  // The size of 100 is only nominal, because TextPath and LetterPath measure the outline and
  // rescale it. Hinting is off since it would fit the strokes to a pixel grid at this size, not at
  // the size finally drawn.
  font.setPixelSize(100);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}
// Below a height of 50 the sans face replaces the serif one, whose thin strokes fade at so few
// pixels. Callers pass the whole picture, not the text box: a 36 x 48 tile has a picture 43 high
// and gets the sans face.
QFont CjkFont(const QRectF& area) { return Font(area.height() >= 50 ? "Noto Serif CJK SC" : "Noto Sans CJK SC", QFont::Black); }
QFont LatinFont() { return Font("DejaVu Sans", QFont::Bold); }

// The outline of text, scaled so that `reference` would fill the box, then
// centred by the text's own extent. A common reference keeps sets of
// characters at one size.
QPainterPath TextPath(const QString& text, const QFont& font, const QRectF& box, const QString& reference = {}) {
  QPainterPath path;
  path.addText(0, 0, font, text);
  QPainterPath ref;
  ref.addText(0, 0, font, reference.isEmpty() ? text : reference);
  const QRectF rb = ref.boundingRect();
  // A reference without width or height, such as a space, would lead to a division by zero below,
  // so an empty path is returned and nothing is drawn.
  if (rb.isEmpty()) return {};
  const QRectF tb = path.boundingRect();
  // The reference sets the size unless the text itself would overflow.
  double scale = std::min(box.width() / rb.width(), box.height() / rb.height());
  // For a 60 x 40 box and an 80 x 80 reference the scale is 40/80 = 0.5. A text 150 wide would
  // then overflow, so it gets 60/150 = 0.4 instead.
  if (!tb.isEmpty()) scale = std::min({scale, box.width() / tb.width(), box.height() / tb.height()});
  // QTransform applies the last call first: the text centre moves to the origin, is scaled there
  // and then goes to the centre of the box. In another order the scaling would also shift the
  // text.
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(scale, scale);
  t.translate(-tb.center().x(), -tb.center().y());
  return t.map(path);
}

// A capital letter as tall as an "E" fitted to the box: a letter too wide
// for the box (a "W") is narrowed instead of drawn smaller, so the four
// winds read as one set.
QPainterPath LetterPath(const QString& letter, const QFont& font, const QRectF& box) {
  QPainterPath path, ref;
  path.addText(0, 0, font, letter);
  ref.addText(0, 0, font, QStringLiteral("E"));
  const QRectF rb = ref.boundingRect(), tb = path.boundingRect();
  if (rb.isEmpty() || tb.isEmpty()) return {};
  // If "E" measures 60 x 70 and "W" 100 x 70, a 50 x 50 box gives 50/70 = 0.714 downwards but
  // 50/100 = 0.5 across, so the "W" fills the box at full height.
  const double scale = std::min(box.width() / rb.width(), box.height() / rb.height());
  const double across = std::min(scale, box.width() / tb.width());
  QTransform t;
  t.translate(box.center().x(), box.center().y());
  t.scale(across, scale);
  t.translate(-tb.center().x(), -tb.center().y());
  return t.map(path);
}

void DrawText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QColor& colour,
              const QString& reference = {}) {
  p.fillPath(TextPath(text, font, box, reference), colour);
}

// Text with a light halo, for marks that must read on any background.
void DrawHaloText(QPainter& p, const QString& text, const QFont& font, const QRectF& box, const QColor& colour,
                  const QColor& halo, double haloWidth) {
  const QPainterPath path = TextPath(text, font, box);
  // The stroke is centred on the outline and goes first, so the fill covers its inner half and
  // about haloWidth / 2 shows around the text. The other order would eat into the letters.
  p.strokePath(path, QPen(halo, haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.fillPath(path, colour);
}

QColor Lighter(const QColor& c, int f) { return c.lighter(f); }

// ------------------------------------------------------------ circles

// A ring-dot: coloured disc, light ring, coloured centre; simpler when small.
void Coin(QPainter& p, QPointF c, double r, const QColor& colour) {
  p.setPen(Qt::NoPen);
  // The gradient centre lies up and to the left of the coin, which makes the light seem to come
  // from there; the radius of 1.4 r lets the dark end fall near the opposite edge.
  QRadialGradient g(c - QPointF(r * 0.35, r * 0.35), r * 1.4);
  g.setColorAt(0, Lighter(colour, 135));
  g.setColorAt(1, colour.darker(115));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
  // At this size the coloured centre would be about one pixel in radius (2.6 * 0.40 = 1.04) and
  // blur with the ring, so the plain disc stands alone.
  if (r < 2.6) return;
  p.setBrush(QColor(250, 246, 232));
  p.drawEllipse(c, r * 0.62, r * 0.62);
  p.setBrush(colour);
  p.drawEllipse(c, r * 0.40, r * 0.40);
  // The innermost dot is worth drawing only from here on, where it reaches 6 * 0.13 = 0.78 pixels
  // in radius.
  if (r >= 6) {
    p.setBrush(QColor(250, 246, 232));
    p.drawEllipse(c, r * 0.13, r * 0.13);
  }
}

// The single big circle: rings of all three colours.
void BigCoin(QPainter& p, QPointF c, double r, const Palette& pal) {
  p.setPen(Qt::NoPen);
  const QColor cream(250, 246, 232);
  // Radii as fractions of r, largest first: each disc covers the middle of the one before it, so
  // only a band of that remains. Sorting them the other way would leave just the outermost disc.
  const std::array<std::pair<double, QColor>, 7> rings = {{{1.0, pal.green},
                                                           {0.86, cream},
                                                           {0.78, pal.blue},
                                                           {0.58, cream},
                                                           {0.50, pal.red},
                                                           {0.30, cream},
                                                           {0.20, pal.green}}};
  for (const auto& [k, colour] : rings) {
    p.setBrush(colour);
    p.drawEllipse(c, r * k, r * k);
  }
  // Petals between the blue and the outer green ring at larger sizes.
  if (r >= 12) {
    // A distance of 0.68 is the middle of the blue band, which runs from 0.58 to 0.78, and the
    // radius of 0.06 keeps the dots inside it.
    p.setBrush(pal.red);
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * r * 0.68, r * 0.06, r * 0.06);
    }
  }
}

void PaintCircles(QPainter& p, int n, const QRectF& a, const Palette& pal) {
  // n is the count from 1 to 9, with nine handled by the default case. Spot centres are fractions
  // of width and height, but r is a fraction of the width alone, so coins stay round in a tall
  // area.
  const QColor B = pal.blue, R = pal.red, G = pal.green;
  struct Spot {
    double x, y;
    QColor c;
  };
  std::vector<Spot> spots;
  double r = 0.16;
  switch (n) {
    // Returns at once because this face has no spots for the loop at the end. The radius leaves 4%
    // of the width free at each side.
    case 1: BigCoin(p, At(a, 0.5, 0.5), a.width() * 0.46, pal); return;
    case 2: spots = {{0.5, 0.26, G}, {0.5, 0.74, B}}, r = 0.24; break;
    case 3: spots = {{0.24, 0.18, B}, {0.5, 0.5, R}, {0.76, 0.82, G}}, r = 0.2; break;
    case 4: spots = {{0.27, 0.27, B}, {0.73, 0.27, G}, {0.27, 0.73, G}, {0.73, 0.73, B}}, r = 0.21; break;
    case 5:
      spots = {{0.24, 0.2, B}, {0.76, 0.2, G}, {0.5, 0.5, R}, {0.24, 0.8, G}, {0.76, 0.8, B}}, r = 0.19;
      break;
    case 6:
      spots = {{0.28, 0.17, G}, {0.72, 0.17, G}, {0.28, 0.5, R}, {0.72, 0.5, R}, {0.28, 0.83, R}, {0.72, 0.83, R}};
      r = 0.18;
      break;
    case 7:
      // Three coins on a falling diagonal above a block of four. In a 61 x 85 picture the first
      // two centres are 18.3 across and 9.35 down from each other, about 20.5 pixels, which clears
      // the diameter of 17.7.
      spots = {{0.2, 0.12, G}, {0.5, 0.23, G}, {0.8, 0.34, G}, {0.29, 0.6, R}, {0.71, 0.6, R},
               {0.29, 0.86, R}, {0.71, 0.86, R}};
      r = 0.145;
      break;
    case 8:
      for (double y : {0.125, 0.375, 0.625, 0.875})
        for (double x : {0.29, 0.71}) spots.push_back({x, y, B});
      r = 0.145;
      break;
    default:
      // Columns are 0.32 of the width apart and coins 0.29 wide, so only 0.03 of the width
      // separates them; a larger radius would soon make them touch.
      for (int row = 0; row < 3; ++row)
        for (double x : {0.18, 0.5, 0.82}) spots.push_back({x, 0.17 + row * 0.33, row == 0 ? B : (row == 1 ? R : G)});
      r = 0.145;
      break;
  }
  for (const Spot& s : spots) Coin(p, At(a, s.x, s.y), a.width() * r, s.c);
}

// ------------------------------------------------------------ bamboos

// One bamboo stick centred at c: a rounded stalk with joints.
void Stick(QPainter& p, QPointF c, double w, double h, const QColor& colour, double angle = 0) {
  // Moving the origin to c before rotating makes the stick turn about its own centre. The angle is
  // in degrees, clockwise when positive. Without the restore the next stick would start from this
  // one's position.
  p.save();
  p.translate(c);
  p.rotate(angle);
  // Set in the stick's own coordinates, so the highlight runs along the stalk even when it leans.
  QLinearGradient g(-w / 2, 0, w / 2, 0);
  g.setColorAt(0, colour.darker(125));
  g.setColorAt(0.4, Lighter(colour, 140));
  g.setColorAt(1, colour.darker(135));
  p.setPen(Qt::NoPen);
  p.setBrush(g);
  const QRectF body(-w / 2, -h / 2, w, h);
  p.drawRoundedRect(body, w * 0.45, w * 0.45);
  // Joints: darker bands with light rims at the ends and the middle.
  const double band = std::max(0.8, h * 0.07);
  for (double fy : {-0.5, 0.0, 0.5}) {
    // The end bands are pulled in so that a little stalk shows beyond them. With h = 40 the band
    // is 2.8, its centre lies at 17.9 and it covers 16.5 to 19.3, while the stalk ends at 20.
    const double y = fy * (h - band * 1.5);
    p.setBrush(colour.darker(170));
    p.drawRoundedRect(QRectF(-w * 0.62, y - band / 2, w * 1.24, band), band / 2, band / 2);
  }
  p.restore();
}

// The bird of the one of bamboos.
void Bird(QPainter& p, const QRectF& a, const Palette& pal) {
  p.save();
  p.setPen(Qt::NoPen);
  // Sizes come from the width while positions follow both sides, so a taller area spreads the
  // parts without distorting the round ones. Parts are painted back to front.
  const double u = a.width();
  // Tail: a fan of feathers with eye spots.
  for (int i = 0; i < 5; ++i) {
    // Angles run from -155 to -67 degrees in steps of 22; with y pointing down, -90 is straight
    // up. The pivot lies under the body, which is painted later and hides the feather roots.
    const double ang = -155 + i * 22.0;
    p.save();
    p.translate(At(a, 0.42, 0.6));
    p.rotate(ang);
    p.setBrush(i % 2 ? pal.green : pal.blue.lighter(120));
    p.drawEllipse(QPointF(u * 0.3, 0), u * 0.24, u * 0.085);
    p.setBrush(pal.red);
    p.drawEllipse(QPointF(u * 0.44, 0), u * 0.05, u * 0.05);
    p.restore();
  }
  // Body and wing.
  QLinearGradient g(At(a, 0.4, 0.45), At(a, 0.75, 0.8));
  g.setColorAt(0, pal.green.lighter(130));
  g.setColorAt(1, pal.green.darker(130));
  p.setBrush(g);
  p.drawEllipse(At(a, 0.58, 0.62), u * 0.24, u * 0.18);
  p.setBrush(pal.blue);
  QPainterPath wing;
  wing.moveTo(At(a, 0.48, 0.58));
  wing.quadTo(At(a, 0.7, 0.48), At(a, 0.8, 0.66));
  wing.quadTo(At(a, 0.62, 0.7), At(a, 0.48, 0.58));
  p.drawPath(wing);
  // Neck, head, crest, eye and beak.
  p.setBrush(pal.green);
  p.drawEllipse(At(a, 0.7, 0.42), u * 0.09, u * 0.15);
  p.setBrush(pal.blue);
  p.drawEllipse(At(a, 0.72, 0.27), u * 0.11, u * 0.1);
  p.setBrush(pal.red);
  // The comparison counts as 1 for the middle feather only, which raises it by 0.03 of the height.
  for (int i = 0; i < 3; ++i) p.drawEllipse(At(a, 0.64 + i * 0.07, 0.15 - (i == 1) * 0.03), u * 0.035, u * 0.06);
  p.setBrush(QColor(255, 255, 240));
  p.drawEllipse(At(a, 0.75, 0.26), u * 0.035, u * 0.035);
  p.setBrush(QColor(20, 20, 20));
  p.drawEllipse(At(a, 0.755, 0.26), u * 0.017, u * 0.017);
  p.setBrush(QColor(230, 150, 30));
  p.drawPolygon(QPolygonF({At(a, 0.81, 0.25), At(a, 0.95, 0.3), At(a, 0.81, 0.32)}));
  // Legs.
  p.setPen(QPen(pal.red.darker(120), std::max(0.8, u * 0.035), Qt::SolidLine, Qt::RoundCap));
  // The lines use the pen set just above. It comes last because the filled parts before it must
  // have no outline.
  p.drawLine(At(a, 0.55, 0.78), At(a, 0.5, 0.93));
  p.drawLine(At(a, 0.64, 0.78), At(a, 0.66, 0.93));
  p.restore();
}

void PaintBamboos(QPainter& p, int n, const QRectF& a, const Palette& pal) {
  // The one is a picture of its own; counts from 2 to 9 go through the stick table, with nine in
  // the default case.
  if (n == 1) {
    Bird(p, a, pal);
    return;
  }
  const QColor G = pal.stick, R = pal.red, B = pal.blue;
  struct S {
    double x, y;
    QColor c;
    double angle = 0;
  };
  std::vector<S> sticks;
  // Suits two rows: centres at 0.26 and 0.74 with a length of 0.4 cover 0.06 to 0.46 and 0.54 to
  // 0.94 of the height. Cases with three rows must shorten h.
  double w = 0.16, h = 0.4;
  switch (n) {
    case 2: sticks = {{0.5, 0.26, B}, {0.5, 0.74, G}}; break;
    case 3: sticks = {{0.5, 0.26, B}, {0.29, 0.74, G}, {0.71, 0.74, G}}; break;
    case 4: sticks = {{0.29, 0.26, B}, {0.71, 0.26, G}, {0.29, 0.74, G}, {0.71, 0.74, B}}; break;
    case 5: sticks = {{0.2, 0.26, G}, {0.8, 0.26, B}, {0.5, 0.5, R}, {0.2, 0.74, B}, {0.8, 0.74, G}}, w = 0.15; break;
    case 6:
      sticks = {{0.2, 0.26, G}, {0.5, 0.26, G}, {0.8, 0.26, G}, {0.2, 0.74, B}, {0.5, 0.74, B}, {0.8, 0.74, B}};
      w = 0.15;
      break;
    case 7:
      sticks = {{0.5, 0.17, R}, {0.2, 0.5, G}, {0.5, 0.5, B}, {0.8, 0.5, G}, {0.2, 0.83, G}, {0.5, 0.83, B}, {0.8, 0.83, G}};
      // Three rows are 0.33 of the height apart, so a length of 0.29 leaves a gap of 0.04 between
      // them.
      w = 0.14, h = 0.29;
      break;
    case 8:
      // The inner pairs lean by 22 degrees: the upper two meet at their tops, the lower two at
      // their feet, which mirrors one half in the other. Swapping a sign would break that pattern.
      sticks = {{0.14, 0.26, G}, {0.38, 0.26, R, 22}, {0.62, 0.26, R, -22}, {0.86, 0.26, G},
                {0.14, 0.74, G}, {0.38, 0.74, B, -22}, {0.62, 0.74, B, 22}, {0.86, 0.74, G}};
      w = 0.13;
      break;
    default:
      for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
          sticks.push_back({0.2 + col * 0.3, 0.17 + row * 0.33, col == 0 ? R : (col == 1 ? B : G)});
      w = 0.14, h = 0.29;
      break;
  }
  for (const S& s : sticks) Stick(p, At(a, s.x, s.y), a.width() * w, a.height() * h, s.c, s.angle);
}

// ------------------------------------------------------------ honours

const QString kNumerals = QString::fromUtf8("一二三四五六七八九");
// East, south, west, north, the order of faces 30 to 33. The first one also serves as the size
// reference for all four.
const QString kWinds = QString::fromUtf8("東南西北");
const QString kWan = QString::fromUtf8("萬");

void WhiteDragon(QPainter& p, const QRectF& a, const QColor& colour) {
  // Limits the frame by the tighter side. It is 1.16 u high, so with u at most 0.75 of the height
  // it takes at most 0.87 of it.
  const double u = std::min(a.width(), a.height() * 0.75);
  const QRectF outer(a.center().x() - u * 0.42, a.center().y() - u * 0.58, u * 0.84, u * 1.16);
  const double t = std::max(1.2, u * 0.09);
  p.setPen(QPen(colour, t, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  // A pen paints half its width on either side of the line, so moving the line in by t / 2 keeps
  // the whole stroke inside the outer rectangle.
  p.drawRect(outer.adjusted(t / 2, t / 2, -t / 2, -t / 2));
  // The thin second frame needs room: a 22 x 31 picture gives u = 22 and a single frame, a 31 x 43
  // picture gives u = 31 and both. Its line lies 1.9 t in, clear of the thick one.
  if (u >= 24) {
    p.setPen(QPen(colour, std::max(1.0, t * 0.4)));
    p.drawRect(outer.adjusted(t * 1.9, t * 1.9, -t * 1.9, -t * 1.9));
  }
}

void PaintDragon(QPainter& p, int which, const QRectF& a, const Palette& pal) {
  // which is 0 for red, 1 for green and 2 for white; any other value draws nothing.
  const QFont font = CjkFont(a);
  if (which == 0) DrawText(p, QString::fromUtf8("中"), font, a.adjusted(a.width() * 0.04, 0, -a.width() * 0.04, 0), pal.red);
  if (which == 1) DrawText(p, QString::fromUtf8("發"), font, a.adjusted(a.width() * 0.02, 0, -a.width() * 0.02, 0), pal.green);
  if (which == 2) WhiteDragon(p, a, pal.blue);
}

// ------------------------------------------------------------ flowers, seasons

void Petals(QPainter& p, QPointF c, double r, int count, double length, double width, const QColor& colour,
            double turn = 0) {
  // A petal is an ellipse from c out to r * length, and width is half its thickness as a fraction
  // of r. Five petals with a turn of -90 point to -90, -18, 54, 126 and 198 degrees, so one stands
  // upright. The caller must have switched the pen off.
  for (int i = 0; i < count; ++i) {
    p.save();
    p.translate(c);
    p.rotate(turn + i * 360.0 / count);
    p.setBrush(colour);
    p.drawEllipse(QPointF(r * length * 0.5, 0), r * length * 0.5, r * width);
    p.restore();
  }
}

void Leaf(QPainter& p, QPointF base, double length, double width, double angle, const QColor& colour) {
  p.save();
  p.translate(base);
  p.rotate(angle);
  QPainterPath leaf;
  leaf.moveTo(0, 0);
  // A quadratic curve reaches only halfway to its control point, so the two sides bulge by width /
  // 2 each and the leaf is width thick in the middle.
  leaf.quadTo(length * 0.5, -width, length, 0);
  leaf.quadTo(length * 0.5, width, 0, 0);
  p.setBrush(colour);
  p.drawPath(leaf);
  p.restore();
}

void Flower(QPainter& p, int which, const QRectF& a, const Palette& pal) {
  p.save();
  // The helpers for petals and leaves set a brush but no pen, so the pen must be off whenever they
  // run. Cases that draw stems set one and switch it off again.
  p.setPen(Qt::NoPen);
  const double u = a.width();
  const QColor leafGreen = pal.green;
  switch (which) {
    case 0: {  // plum: a branch with pink blossoms
      p.setPen(QPen(QColor(110, 70, 40), std::max(1.0, u * 0.06), Qt::SolidLine, Qt::RoundCap));
      p.drawLine(At(a, 0.15, 0.92), At(a, 0.55, 0.5));
      p.drawLine(At(a, 0.55, 0.5), At(a, 0.85, 0.3));
      p.drawLine(At(a, 0.4, 0.65), At(a, 0.3, 0.38));
      p.setPen(Qt::NoPen);
      // The third value scales the blossom. Only the first entry spells out its type; the others
      // take it from there.
      for (auto [x, y, s] : {std::array<double, 3>{0.68, 0.32, 1.0}, {0.3, 0.36, 0.85}, {0.55, 0.62, 0.75}}) {
        Petals(p, At(a, x, y), u * 0.2 * s, 5, 1.0, 0.33, QColor(236, 112, 150), -90);
        p.setBrush(QColor(250, 210, 60));
        p.drawEllipse(At(a, x, y), u * 0.05 * s, u * 0.05 * s);
      }
      break;
    }
    case 1: {  // orchid: long leaves and a purple bloom
      Leaf(p, At(a, 0.5, 0.95), u * 0.8, u * 0.1, -120, leafGreen);
      Leaf(p, At(a, 0.5, 0.95), u * 0.75, u * 0.1, -60, leafGreen.darker(115));
      Leaf(p, At(a, 0.5, 0.95), u * 0.6, u * 0.08, -95, leafGreen.lighter(115));
      // These three petals point up, lower right and lower left (-90, 30 and 150 degrees). They
      // come after the leaves so that the bloom covers the leaf tips.
      Petals(p, At(a, 0.5, 0.38), u * 0.3, 3, 1.0, 0.3, QColor(150, 80, 180), -90);
      Petals(p, At(a, 0.5, 0.38), u * 0.2, 2, 1.0, 0.3, QColor(190, 120, 210), 30);
      p.setBrush(QColor(250, 220, 90));
      p.drawEllipse(At(a, 0.5, 0.4), u * 0.05, u * 0.05);
      break;
    }
    case 2: {  // chrysanthemum: many golden petals
      Leaf(p, At(a, 0.5, 0.92), u * 0.35, u * 0.12, -140, leafGreen);
      Leaf(p, At(a, 0.5, 0.92), u * 0.35, u * 0.12, -40, leafGreen);
      Petals(p, At(a, 0.5, 0.45), u * 0.38, 16, 1.0, 0.12, QColor(235, 150, 20));
      // The inner ring has a petal every 30 degrees, and the turn of 15 starts it halfway between
      // two steps, so its first petal does not lie on the first outer one.
      Petals(p, At(a, 0.5, 0.45), u * 0.26, 12, 1.0, 0.14, QColor(250, 200, 40), 15);
      p.setBrush(QColor(200, 100, 20));
      p.drawEllipse(At(a, 0.5, 0.45), u * 0.08, u * 0.08);
      break;
    }
    default: {  // bamboo: a spray of leaves
      p.setPen(QPen(leafGreen.darker(130), std::max(1.0, u * 0.05), Qt::SolidLine, Qt::RoundCap));
      p.drawLine(At(a, 0.45, 0.95), At(a, 0.55, 0.2));
      p.setPen(Qt::NoPen);
      // Here the third value is the leaf's angle in degrees, negative ones pointing upwards.
      // Leaves that share a base grow from the same joint on the stalk.
      for (auto [x, y, ang] : {std::array<double, 3>{0.53, 0.35, -150}, {0.53, 0.35, -20}, {0.5, 0.55, -160},
                              {0.5, 0.55, 10}, {0.48, 0.75, -135}, {0.55, 0.25, -80}})
        Leaf(p, At(a, x, y), u * 0.42, u * 0.09, ang, leafGreen);
      break;
    }
  }
  p.restore();
}

void Season(QPainter& p, int which, const QRectF& a, const Palette& pal) {
  p.save();
  p.setPen(Qt::NoPen);
  const double u = a.width();
  // Common centre of the sun, maple leaf and snowflake, a little below the middle of the area.
  const QPointF c = At(a, 0.5, 0.52);
  switch (which) {
    case 0: {  // spring: a sprout with a blossom
      p.setPen(QPen(pal.green.darker(120), std::max(1.0, u * 0.06), Qt::SolidLine, Qt::RoundCap));
      p.drawLine(At(a, 0.5, 0.92), At(a, 0.5, 0.42));
      p.setPen(Qt::NoPen);
      Leaf(p, At(a, 0.5, 0.72), u * 0.38, u * 0.14, -30, pal.green);
      Leaf(p, At(a, 0.5, 0.62), u * 0.38, u * 0.14, -150, pal.green.lighter(115));
      Petals(p, At(a, 0.5, 0.32), u * 0.2, 5, 1.0, 0.36, QColor(250, 150, 180), -90);
      p.setBrush(QColor(255, 230, 120));
      p.drawEllipse(At(a, 0.5, 0.32), u * 0.06, u * 0.06);
      break;
    }
    case 1: {  // summer: the sun
      p.setBrush(QColor(245, 160, 20));
      for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 30);
        // Rays start at 0.26 of the width, just outside the disc of 0.24 painted below, and end at
        // 0.44. The rotation turns each one about c.
        p.drawPolygon(QPolygonF({QPointF(u * 0.26, -u * 0.06), QPointF(u * 0.44, 0), QPointF(u * 0.26, u * 0.06)}));
        p.restore();
      }
      QRadialGradient g(c - QPointF(u * 0.07, u * 0.07), u * 0.3);
      g.setColorAt(0, QColor(255, 235, 110));
      g.setColorAt(1, QColor(240, 120, 20));
      p.setBrush(g);
      p.drawEllipse(c, u * 0.24, u * 0.24);
      break;
    }
    case 2: {  // autumn: a maple leaf
      QPolygonF leaf;
      // The right half of the outline from the tip down to the stalk, in units of 0.45 of the
      // width across and 0.5 of the width down.
      const double pts[][2] = {{0, -1},     {0.16, -0.55}, {0.42, -0.7},  {0.34, -0.3}, {0.85, -0.38},
                               {0.62, -0.1}, {0.78, 0.12},  {0.3, 0.12},   {0.08, 0.42}, {0.05, 0.42}};
      for (const auto& q : pts) leaf << c + QPointF(q[0] * u * 0.45, q[1] * u * 0.5);
      // Mirrors the points in reverse, from the stalk back up to the tip. Taken in the same order
      // as above, the outline would jump back to the tip and cross itself.
      for (int i = std::size(pts) - 1; i >= 0; --i) leaf << c + QPointF(-pts[i][0] * u * 0.45, pts[i][1] * u * 0.5);
      QLinearGradient g(At(a, 0.3, 0.2), At(a, 0.7, 0.8));
      g.setColorAt(0, QColor(240, 130, 30));
      g.setColorAt(1, QColor(195, 40, 30));
      p.setBrush(g);
      p.drawPolygon(leaf);
      p.setPen(QPen(QColor(120, 40, 20), std::max(0.8, u * 0.04), Qt::SolidLine, Qt::RoundCap));
      // Begins at 0.2 of the width below c, just inside the lower edge of the leaf at 0.42 * 0.5 =
      // 0.21, so no gap opens between leaf and stalk.
      p.drawLine(c + QPointF(0, u * 0.2), c + QPointF(0, u * 0.48));
      break;
    }
    default: {  // winter: a snowflake
      const QColor ice(40, 110, 190);
      p.setPen(QPen(ice, std::max(1.0, u * 0.06), Qt::SolidLine, Qt::RoundCap));
      const double r = u * 0.4;
      for (int i = 0; i < 6; ++i) {
        // Radians for std::cos and std::sin, unlike the degrees that p.rotate takes elsewhere. The
        // six arms are 60 degrees apart.
        const double ang = i * M_PI / 3;
        const QPointF dir(std::cos(ang), std::sin(ang));
        p.drawLine(c, c + dir * r);
        for (double k : {0.55}) {
          const QPointF base = c + dir * r * k;
          for (double side : {-1.0, 1.0}) {
            // Two barbs leave the arm at 45 degrees to either side, from a point 55% of the way
            // out.
            const double b = ang + side * M_PI / 4;
            p.drawLine(base, base + QPointF(std::cos(b), std::sin(b)) * r * 0.35);
          }
        }
      }
      break;
    }
  }
  p.restore();
}

// A small number in a corner of flower and season faces.
void CornerNumber(QPainter& p, int n, const QRectF& a, const QColor& colour) {
  // The floor of 6 pixels takes over below a height of 25. The "8" as reference gives all digits
  // the same height, so a narrow "1" is not blown up.
  const double s = std::max(6.0, a.height() * 0.24);
  DrawText(p, QString::number(n), LatinFont(), QRectF(a.left(), a.top(), s * 0.75, s), colour, "8");
}

void CornerCharacter(QPainter& p, const QString& ch, const QRectF& a, const QColor& colour) {
  // At a height of 50 the box would be just 10 pixels, too few for a dense character, so smaller
  // pictures carry the number alone.
  if (a.height() < 50) return;
  const double s = a.height() * 0.2;
  DrawText(p, ch, CjkFont(a), QRectF(a.right() - s, a.top(), s, s), colour, kWan);
}

}  // namespace

// ------------------------------------------------------------ palettes

Palette ClassicPalette() {
  // Values go by position and must follow the field order in Palette: ink, red, green, blue,
  // stick, accent.
  return {QColor(28, 32, 80), QColor(196, 32, 38), QColor(22, 122, 60), QColor(28, 78, 160), QColor(34, 130, 70),
          QColor(196, 32, 38)};
}

Palette NightPalette() {
  // Same order as above, in bright tones that stand out on a dark ground.
  return {QColor(245, 214, 120), QColor(255, 110, 110), QColor(110, 220, 140), QColor(120, 180, 255),
          QColor(110, 220, 140), QColor(255, 190, 90)};
}

// ------------------------------------------------------------ faces

void PaintClassicFace(QPainter& p, int face, const QRectF& a, const Palette& pal) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The tests rely on running upwards, each one taking what the earlier ones left. The offsets
  // turn a face into a count from 1: face 13 is 13 - 8 = 5 bamboos.
  if (face <= 8) return PaintCircles(p, face + 1, a, pal);
  if (face <= 17) return PaintBamboos(p, face - 8, a, pal);
  if (face <= 26) {
    const QFont font = CjkFont(a);
    const double mx = a.width() * 0.06;
    // Sized by the dense character below it. Fitted alone, the flat numeral for one would be
    // limited only by the width and come out larger than the others.
    DrawText(p, kNumerals.mid(face - 18, 1), font, QRectF(a.left() + mx, a.top() + a.height() * 0.02, a.width() - 2 * mx, a.height() * 0.42), pal.ink, kWan);
    DrawText(p, kWan, font, QRectF(a.left() + mx, a.top() + a.height() * 0.5, a.width() - 2 * mx, a.height() * 0.48), pal.red);
    return;
  }
  if (face <= 29) return PaintDragon(p, face - 27, a, pal);
  if (face <= 33) {
    DrawText(p, kWinds.mid(face - 30, 1), CjkFont(a), a.adjusted(a.width() * 0.03, a.height() * 0.08, -a.width() * 0.03, -a.height() * 0.08), pal.ink, kWinds.mid(0, 1));
    return;
  }
  const bool flower = face <= 37;
  // Both groups count from 1 to 4: face 36 is flower 3 and face 40 is season 3.
  const int n = flower ? face - 33 : face - 37;
  // The top 16% is left to the number and the character. Their boxes reach lower than that, so
  // they are painted after the picture and stay on top of it.
  const QRectF art = a.adjusted(a.width() * 0.04, a.height() * 0.16, -a.width() * 0.04, -a.height() * 0.02);
  if (flower) {
    Flower(p, n - 1, art, pal);
    CornerCharacter(p, QString::fromUtf8("梅蘭菊竹").mid(n - 1, 1), a, pal.green);
  } else {
    Season(p, n - 1, art, pal);
    CornerCharacter(p, QString::fromUtf8("春夏秋冬").mid(n - 1, 1), a, pal.blue);
  }
  CornerNumber(p, n, a, flower ? pal.accent : pal.blue);
}

void PaintTesselFace(QPainter& p, int face, const QRectF& a) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const Palette pal = ClassicPalette();
  const QFont latin = LatinFont();
  // The index fills the upper part; the emblem sits below it.
  const QRectF index = Box(a, 0.04, 0.0, 0.96, 0.5);
  const QRectF emblem = Box(a, 0.06, 0.54, 0.94, 1.0);
  // With "8" as the common reference, digits and single letters come out at one size, while the
  // wider "Wh" is reduced by TextPath until it fits.
  auto bigIndex = [&](const QString& text, const QColor& colour) { DrawText(p, text, latin, index, colour, "8"); };
  if (face <= 26) {
    // Face 13 gives suit 13 / 9 = 1 and rank 13 % 9 + 1 = 5. The rank appears only as the digit;
    // the emblem tells just the suit.
    const int suit = face / 9, rank = face % 9 + 1;
    const QColor colour = suit == 0 ? pal.blue : (suit == 1 ? pal.green : pal.red);
    bigIndex(QString::number(rank), colour);
    if (suit == 0) {
      Coin(p, emblem.center(), std::min(emblem.width(), emblem.height()) * 0.5, colour);
    } else if (suit == 1) {
      const double w = emblem.width() * 0.24;
      // The centres lie 1.5 w apart, which leaves half a stick width between the stalks and still
      // clears the joints, which are 1.24 w wide.
      Stick(p, emblem.center() - QPointF(w * 0.75, 0), w, emblem.height() * 0.96, pal.stick);
      Stick(p, emblem.center() + QPointF(w * 0.75, 0), w, emblem.height() * 0.96, pal.stick);
    } else {
      DrawText(p, kWan, CjkFont(a), emblem, colour);
    }
    return;
  }
  if (face <= 29) {
    static const char* kMarks[] = {"R", "G", "Wh"};
    const QColor colours[] = {pal.red, pal.green, pal.blue};
    bigIndex(kMarks[face - 27], colours[face - 27]);
    if (face == 29) {
      WhiteDragon(p, emblem, pal.blue);
    } else {
      DrawText(p, QString::fromUtf8(face == 27 ? "中" : "發"), CjkFont(a), emblem, colours[face - 27]);
    }
    return;
  }
  if (face <= 33) {
    static const char* kLetters[] = {"E", "S", "W", "N"};
    bigIndex(kLetters[face - 30], pal.ink);
    // Lighter than the letter, so the index stays the stronger mark.
    DrawText(p, kWinds.mid(face - 30, 1), CjkFont(a), emblem, pal.ink.lighter(160));
    return;
  }
  const bool flower = face <= 37;
  const int n = flower ? face - 33 : face - 37;
  bigIndex(QString::number(n), flower ? QColor(190, 50, 120) : QColor(20, 120, 140));
  const QRectF art = Box(a, 0.08, 0.5, 0.92, 1.0);
  if (flower) {
    Flower(p, n - 1, art, pal);
  } else {
    Season(p, n - 1, art, pal);
  }
}

// ------------------------------------------------------------ shapes

namespace {

QPainterPath ShapePath(int shape, QPointF c, double r) {
  QPainterPath path;
  // Corners lie on a circle of radius r, starting at turn in radians. An inner above 0 makes a
  // star by doubling the steps: five corners give ten points 36 degrees apart, the odd ones at r *
  // inner.
  auto polygon = [&](int corners, double turn, double inner) {
    QPolygonF poly;
    const int steps = inner > 0 ? corners * 2 : corners;
    for (int i = 0; i < steps; ++i) {
      const double ang = turn + i * 2 * M_PI / steps;
      const double rr = (inner > 0 && i % 2) ? r * inner : r;
      poly << c + QPointF(std::cos(ang), std::sin(ang)) * rr;
    }
    path.addPolygon(poly);
    // Joins the last corner to the first, so the outline has a proper join there when it is
    // stroked.
    path.closeSubpath();
  };
  switch (shape) {
    case 0: path.addEllipse(c, r * 0.92, r * 0.92); break;
    case 1: path.addRoundedRect(QRectF(c.x() - r * 0.8, c.y() - r * 0.8, r * 1.6, r * 1.6), r * 0.15, r * 0.15); break;
    // The triangle reaches r above c but only r / 2 below it, so it is moved down to look centred.
    case 2: polygon(3, -M_PI / 2, 0), path.translate(0, r * 0.15); break;
    case 3: polygon(4, -M_PI / 2, 0); break;
    case 4: polygon(5, -M_PI / 2, 0.45); break;
    case 5: polygon(6, 0, 0); break;
    case 6: {  // flower: four round petals
      for (int i = 0; i < 4; ++i) {
        const double ang = i * M_PI / 2;
        path.addEllipse(c + QPointF(std::cos(ang), std::sin(ang)) * r * 0.45, r * 0.5, r * 0.5);
      }
      // The petals overlap in the middle. Winding fill counts the overlap as inside, and
      // simplified() merges the circles into one outline, so the later stroke draws no lines
      // across the flower.
      path.setFillRule(Qt::WindingFill);
      path = path.simplified();
      break;
    }
    default: {  // ring
      path.addEllipse(c, r * 0.95, r * 0.95);
      path.addEllipse(c, r * 0.45, r * 0.45);
      // Odd-even fill makes the inner circle a hole, and the tile body shows through it.
      path.setFillRule(Qt::OddEvenFill);
      break;
    }
  }
  return path;
}

const QColor kShapeColours[] = {QColor(222, 45, 45), QColor(245, 130, 10), QColor(250, 205, 20),
                                QColor(40, 160, 60), QColor(30, 110, 220), QColor(140, 50, 180)};

}  // namespace

void PaintShapeFace(QPainter& p, int face, const QRectF& a) {
  p.setRenderHint(QPainter::Antialiasing);
  int shape, colour;
  if (face < 34) {
    // Six colours to a shape: face 33 is shape 5 in colour 3, so the last shape uses only four of
    // them.
    shape = face / 6, colour = face % 6;
  } else if (face < 38) {
    // Steps of two give 0, 2 and 4; the fourth would wrap round to 0 again, so 1 is added to keep
    // the four flowers apart.
    shape = 6, colour = (face - 34) * 2 % 6 + (face >= 37);  // flowers: red, yellow, blue, orange
  } else {
    shape = 7, colour = (face - 38) + 2;                    // rings
  }
  const QColor c = kShapeColours[colour % 6];
  // Together with half the outline, 0.04 r, this comes to about 0.48 of the shorter side and stays
  // inside the area.
  const double r = std::min(a.width(), a.height()) * 0.46;
  const QPainterPath path = ShapePath(shape, a.center(), r);
  QLinearGradient g(a.topLeft(), a.bottomRight());
  g.setColorAt(0, c.lighter(125));
  g.setColorAt(1, c.darker(115));
  p.fillPath(path, g);
  p.strokePath(path, QPen(c.darker(170), std::max(0.8, r * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

// ------------------------------------------------------------ glyphs

void PaintGlyph(QPainter& p, int glyph, const QRectF& a) {
  p.setRenderHint(QPainter::Antialiasing);
  const double u = a.width();
  const QColor mark(255, 255, 255, 210), halo(0, 0, 0, 140);
  // Every glyph sits in a faint outline of a tile face: a place on the table.
  const QRectF place = a.adjusted(u * 0.06, u * 0.06, -u * 0.06, -u * 0.06);
  p.setPen(QPen(QColor(255, 255, 255, 90), std::max(1.0, u * 0.03)));
  p.setBrush(QColor(255, 255, 255, 28));
  p.drawRoundedRect(place, u * 0.12, u * 0.12);
  // The place needed an outline, but the dot below must not have one.
  p.setPen(Qt::NoPen);
  const QRectF inner = place.adjusted(u * 0.12, u * 0.14, -u * 0.12, -u * 0.14);
  const double haloWidth = std::max(1.5, u * 0.08);
  const Palette pal = ClassicPalette();
  if (glyph == 0) {
    p.setBrush(mark);
    p.drawEllipse(a.center(), u * 0.09, u * 0.09);
  } else if (glyph <= 9) {
    DrawHaloText(p, QString::number(glyph), LatinFont(), inner, mark, halo, haloWidth);
  } else if (glyph <= 13) {
    static const char* kLetters[] = {"E", "S", "W", "N"};
    // Uses LetterPath instead of DrawHaloText, so a wide "W" keeps the height of the other winds;
    // the halo is therefore stroked here.
    const QPainterPath path = LetterPath(kLetters[glyph - 10], LatinFont(), inner);
    p.strokePath(path, QPen(halo, haloWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, mark);
  } else if (glyph == 14) {
    p.setPen(QPen(mark, std::max(1.5, u * 0.08)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(a.center(), u * 0.24, u * 0.24);
  } else if (glyph == 15) {
    p.setPen(QPen(mark, std::max(1.5, u * 0.08), Qt::SolidLine, Qt::RoundCap));
    const QPointF c = a.center();
    const double r = u * 0.22;
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
  } else if (glyph == 17) {
    // Glyphs 17 to 19 run red, white, green, while faces 27 to 29 run red, green, white, so one
    // numbering cannot be derived from the other by an offset.
    DrawHaloText(p, QString::fromUtf8("中"), CjkFont(a), inner, pal.red.lighter(150), QColor(255, 255, 255, 150), haloWidth);
  } else if (glyph == 19) {
    DrawHaloText(p, QString::fromUtf8("發"), CjkFont(a), inner, pal.green.lighter(170), QColor(0, 0, 0, 120), haloWidth);
  } else if (glyph == 18) {
    WhiteDragon(p, inner, QColor(150, 190, 255));
  }
  // Glyph 16 is the bare place.
}
