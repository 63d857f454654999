// Bitmap 103: the twenty 32 x 32 tool bar pictures side by side.
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "icons.h"
#include "paint.h"
#include "pictures.h"

namespace uiart {

namespace {

void Sphere(QPainter& p, QPointF c, double r, QColor colour) {
  QRadialGradient g(c - QPointF(r * 0.35, r * 0.4), r * 1.3);
  g.setColorAt(0, colour.lighter(170));
  g.setColorAt(0.5, colour);
  g.setColorAt(1, colour.darker(170));
  p.setPen(QPen(colour.darker(200), 1.0));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
}

void Help(QPainter& p) {
  Sphere(p, QPointF(16, 16), 13.5, QColor(40, 110, 210));
  p.setFont(Font(kSerif, 22, QFont::Bold));
  ShadowText(p, QRectF(2, 2.5, 28, 28), Qt::AlignCenter, QStringLiteral("?"), Qt::white, QColor(0, 20, 60, 160));
}

void Exit(QPainter& p) {
  // A door frame, the door swung open, and an arrow leaving through it.
  p.setPen(QPen(QColor(70, 40, 20), 1.1));
  p.setBrush(QColor(60, 40, 30));
  p.drawRect(QRectF(5, 4, 15, 24));
  QPainterPath door;
  // The left edge matches the frame's side from y 4 to 28, as if hinged there; the free edge runs
  // from 7 to 30, which makes the door seem to swing toward the viewer.
  door.moveTo(5, 4); door.lineTo(13, 7); door.lineTo(13, 30); door.lineTo(5, 28); door.closeSubpath();
  p.setBrush(Horizontal(QRectF(5, 4, 8, 26), {{0, QColor(200, 130, 60)}, {1, QColor(140, 80, 30)}}));
  p.drawPath(door);
  p.setBrush(QColor(250, 210, 90));
  p.drawEllipse(QPointF(11, 18), 1.1, 1.1);
  QPainterPath arrow;
  // Starts at x 15, inside the frame that ends at 20, and is symmetrical about y 16, so it appears
  // to pass out through the opening.
  arrow.moveTo(15, 13.5); arrow.lineTo(23, 13.5); arrow.lineTo(23, 9); arrow.lineTo(30.5, 16);
  arrow.lineTo(23, 23); arrow.lineTo(23, 18.5); arrow.lineTo(15, 18.5); arrow.closeSubpath();
  p.setPen(QPen(QColor(160, 20, 20), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(QRectF(15, 9, 16, 14), {{0, QColor(255, 120, 110)}, {0.5, QColor(220, 40, 40)}, {1, QColor(170, 20, 20)}}));
  p.drawPath(arrow);
}

// The star goes on after the tile so that it lies over the tile's upper right corner.
void NewGame(QPainter& p) {
  IconTile(p, QRectF(6, 7, 16, 21), 3.5, Face::RedDragon);
  IconStar(p, QPointF(24.5, 7.5), 7, QColor(255, 210, 40));
}

void Restart(QPainter& p) {
  IconTile(p, QRectF(10, 9.5, 11, 14.5), 2.5, Face::Dots, 1);
  QPainterPath ring;
  // An arrow bent into a circle. Qt measures arc angles counterclockwise, so 110 plus a sweep of
  // 300 ends at 410, that is 50 degrees, leaving a gap of 60 degrees at the top. Without
  // arcMoveTo, arcTo would first draw a line from the origin.
  ring.arcMoveTo(QRectF(3, 3, 26, 26), 110);
  ring.arcTo(QRectF(3, 3, 26, 26), 110, 300);
  QPainterPathStroker stroker;
  stroker.setWidth(3.6);
  stroker.setCapStyle(Qt::FlatCap);
  // Turning the line into a filled outline lets it take the gradient and merge with the head.
  QPainterPath band = stroker.createStroke(ring);
  // The end of the arc, about (24.4, 6.0), anchors the arrow head, so changing the angles moves
  // the head along but does not turn it.
  const QPointF end = ring.pointAtPercent(1.0);
  QPainterPath head;
  head.moveTo(end + QPointF(-5.5, -3.5));
  head.lineTo(end + QPointF(5.0, -4.5));
  head.lineTo(end + QPointF(-1.0, 5.5));
  head.closeSubpath();
  // Uniting the shapes gives a single outline; drawn separately, a dark seam would cross the arrow
  // where they meet.
  band = band.united(head);
  p.setPen(QPen(QColor(10, 90, 30), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(QRectF(3, 3, 26, 26), {{0, QColor(130, 230, 120)}, {1, QColor(30, 150, 50)}}));
  p.drawPath(band);
}

void Select(QPainter& p) {
  IconTile(p, QRectF(5, 5, 18, 23), 3.5);
  p.setFont(Font(kSans, 17, QFont::Bold));
  ShadowText(p, QRectF(5, 5, 18, 23), Qt::AlignCenter, QStringLiteral("#"), QColor(30, 70, 170), QColor(255, 255, 255, 200));
  // A small magnifier over the corner.
  p.setPen(QPen(QColor(60, 50, 40), 3, Qt::SolidLine, Qt::RoundCap));
  // The handle comes before the lens, whose rim then covers its rounded inner end. The lens is
  // partly transparent, so the tile stays visible through it.
  p.drawLine(QPointF(26, 26), QPointF(30, 30));
  p.setPen(QPen(QColor(50, 50, 60), 1.6));
  p.setBrush(QColor(190, 225, 255, 170));
  p.drawEllipse(QPointF(22.5, 22.5), 5, 5);
}

void Snapshot(QPainter& p) { IconCamera(p); }

// Shows a smaller camera at the upper left with the arrow over its lower right. Each part has its
// own save and restore, otherwise the arrow's offset and scale would build on the camera's. The
// point (32, 32) lands at about (23.0, 22.0) for the first and (31.8, 32.8) for the second.
void UndoToSnapshot(QPainter& p) {
  p.save();
  p.translate(0, -1);
  p.scale(0.72, 0.72);
  IconCamera(p);
  p.restore();
  p.save();
  p.translate(10, 11);
  p.scale(0.68, 0.68);
  IconArrow(p, true, QColor(50, 120, 230));
  p.restore();
}

void Statistics(QPainter& p) {
  const QColor colours[4] = {QColor(220, 60, 50), QColor(240, 180, 30), QColor(50, 170, 70), QColor(50, 110, 220)};
  const double heights[4] = {10, 17, 13, 22};
  p.setPen(QPen(QColor(60, 60, 70), 1.3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3, 28.5), QPointF(29.5, 28.5));
  p.drawLine(QPointF(3.5, 4), QPointF(3.5, 28.5));
  for (int i = 0; i < 4; ++i) {
    // Bars are 5 wide at a spacing of 6 and share the foot at y 27.5, just above the axis. The
    // third starts at x 18 and, with height 13, has its top at 14.5.
    const QRectF bar(6 + 6 * i, 27.5 - heights[i], 5, heights[i]);
    p.setPen(QPen(colours[i].darker(170), 0.9));
    p.setBrush(Horizontal(bar, {{0, colours[i].lighter(140)}, {1, colours[i].darker(120)}}));
    p.drawRect(bar);
  }
}

void AutoMove(QPainter& p) {
  IconTile(p, QRectF(3, 11, 13, 17), 3, Face::Bamboo, 3);
  // A magic wand with sparkles.
  p.save();
  p.translate(13, 27);
  // After this turn the x axis points up and to the right, so the wand is drawn as a level bar
  // from its grip at (13, 27). Its white end, at x 21, comes out near (27.8, 12.2).
  p.rotate(-45);
  p.setPen(QPen(QColor(20, 20, 20), 0.8));
  p.setBrush(QColor(40, 40, 48));
  p.drawRoundedRect(QRectF(0, -1.8, 20, 3.6), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRoundedRect(QRectF(16, -1.8, 5, 3.6), 1.5, 1.5);
  p.restore();
  // The sparkles follow the restore because their positions are in icon coordinates, not along the
  // wand.
  IconStar(p, QPointF(25, 6.5), 5.5, QColor(255, 220, 40));
  IconStar(p, QPointF(29, 15), 2.8, QColor(255, 240, 120));
  IconStar(p, QPointF(18, 3.5), 2.5, QColor(255, 240, 120));
}

void Options(QPainter& p) {
  QPainterPath gear;
  const QPointF c(16, 16);
  const int teeth = 8;
  // Four points make one tooth: remainders 1 and 2 lie on the outer radius 14, 0 and 3 on the
  // inner 10.5. Points are 11.25 degrees apart, so the first tooth's top runs from 5.65 to 16.9
  // degrees.
  for (int i = 0; i < teeth * 4; ++i) {
    const double a = (i * 360.0 / (teeth * 4) - 5.6) * M_PI / 180.0;
    const double r = (i % 4 == 1 || i % 4 == 2) ? 14 : 10.5;
    const QPointF pt = c + QPointF(std::cos(a) * r, std::sin(a) * r);
    if (i == 0) gear.moveTo(pt); else gear.lineTo(pt);
  }
  gear.closeSubpath();
  QPainterPath hole;
  hole.addEllipse(c, 4.5, 4.5);
  // Cutting the hole out of the path, rather than painting over it, leaves the middle transparent.
  gear = gear.subtracted(hole);
  QRadialGradient metal(QPointF(11, 10), 20);
  metal.setColorAt(0, QColor(235, 240, 248));
  metal.setColorAt(0.5, QColor(150, 165, 185));
  metal.setColorAt(1, QColor(80, 92, 110));
  p.setPen(QPen(QColor(40, 48, 60), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(metal);
  p.drawPath(gear);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 120), 1.0));
  // This faint ring has radius 7.5, halfway between the hole at 4.5 and the foot of the teeth at
  // 10.5.
  p.drawEllipse(c, 7.5, 7.5);
}

// Moves the origin to the die's centre before turning, so the die rotates in place and the pips
// turn with it. pips must be 1 to 6, since it indexes the table unchecked.
void Die(QPainter& p, QPointF c, double size, double angle, int pips, QColor body) {
  p.save();
  p.translate(c);
  p.rotate(angle);
  const QRectF r(-size / 2, -size / 2, size, size);
  p.setPen(QPen(body.darker(220), 1.0));
  p.setBrush(Vertical(r, {{0, body.lighter(115)}, {1, body.darker(118)}}));
  p.drawRoundedRect(r, size * 0.2, size * 0.2);
  static const double spots[6][6][2] = {{{0, 0}}, {{-1, -1}, {1, 1}}, {{-1, -1}, {0, 0}, {1, 1}},
                                        {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}},
                                        {{-1, -1}, {1, -1}, {0, 0}, {-1, 1}, {1, 1}},
                                        {{-1, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}}};
  p.setPen(Qt::NoPen);
  p.setBrush(body.lightness() > 128 ? QColor(200, 20, 30) : Qt::white);
  for (int i = 0; i < pips; ++i) {
    // Table entries are -1, 0 or 1 and scale with the die: at size 14 a corner pip sits 3.78 from
    // the centre lines and has radius 1.4.
    p.drawEllipse(QPointF(spots[pips - 1][i][0] * size * 0.27, spots[pips - 1][i][1] * size * 0.27), size * 0.1, size * 0.1);
  }
  p.restore();
}

void Random(QPainter& p) {
  Die(p, QPointF(11, 12), 14, -14, 5, QColor(250, 250, 245));
  Die(p, QPointF(21, 21), 14, 12, 3, QColor(220, 40, 40));
}

void WebSite(QPainter& p) {
  const QPointF c(16, 16);
  Sphere(p, c, 13.5, QColor(40, 120, 220));
  QPainterPath globe;
  // The clip is half a unit smaller than the sphere, keeping land and grid lines off its dark rim.
  // The restore at the end removes it.
  globe.addEllipse(c, 13, 13);
  p.save();
  p.setClipPath(globe);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 180, 70));
  QPainterPath land;
  land.moveTo(6, 8); land.cubicTo(10, 4, 15, 6, 14, 10); land.cubicTo(13, 13, 16, 15, 13, 19);
  land.cubicTo(10, 22, 8, 16, 5, 15); land.closeSubpath();
  land.moveTo(19, 13); land.cubicTo(24, 11, 29, 14, 28, 19); land.cubicTo(27, 24, 22, 28, 20, 24);
  land.cubicTo(18, 21, 21, 18, 19, 13); land.closeSubpath();
  p.drawPath(land);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(QColor(255, 255, 255, 110), 0.9));
  p.drawEllipse(c, 6, 13);
  p.drawLine(QPointF(3, 16), QPointF(29, 16));
  p.drawLine(QPointF(16, 3), QPointF(16, 29));
  p.drawLine(QPointF(5, 10), QPointF(27, 10));
  p.drawLine(QPointF(5, 22), QPointF(27, 22));
  p.restore();
}

void Legend(QPainter& p) {
  // An open book with a tile on each page.
  QPainterPath cover;
  // The cover's lower edge is below that of the pages drawn over it, so a red border remains
  // visible there.
  cover.moveTo(2, 9); cover.lineTo(16, 11); cover.lineTo(30, 9); cover.lineTo(30, 28); cover.lineTo(16, 30);
  cover.lineTo(2, 28); cover.closeSubpath();
  p.setPen(QPen(QColor(90, 10, 20), 1.0));
  p.setBrush(QColor(170, 30, 40));
  p.drawPath(cover);
  QPainterPath left, right;
  left.moveTo(3.5, 6); left.cubicTo(8, 5, 13, 6, 16, 8); left.lineTo(16, 28); left.cubicTo(13, 26, 8, 25.5, 3.5, 26.5);
  left.closeSubpath();
  right.moveTo(28.5, 6); right.cubicTo(24, 5, 19, 6, 16, 8); right.lineTo(16, 28); right.cubicTo(19, 26, 24, 25.5, 28.5, 26.5);
  right.closeSubpath();
  p.setPen(QPen(QColor(150, 130, 100), 0.8));
  // The two page gradients mirror each other: both darken toward x 16, which suggests the fold.
  p.setBrush(Horizontal(QRectF(3, 5, 13, 22), {{0, QColor(250, 246, 232)}, {1, QColor(222, 212, 190)}}));
  p.drawPath(left);
  p.setBrush(Horizontal(QRectF(16, 5, 13, 22), {{0, QColor(222, 212, 190)}, {1, QColor(250, 246, 232)}}));
  p.drawPath(right);
  IconTile(p, QRectF(6, 10, 6.5, 9), 1.4, Face::Blank);
  IconTile(p, QRectF(19.5, 10, 6.5, 9), 1.4, Face::Blank);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(200, 30, 40));
  // The tiles are blank and these spots serve as their faces, centred by hand; moving a tile means
  // moving its spot as well.
  p.drawEllipse(QPointF(9.2, 14.4), 2, 2);
  p.drawEllipse(QPointF(22.7, 14.4), 2, 2);
  p.setPen(QPen(QColor(140, 120, 100, 160), 0.7));
  p.drawLine(QPointF(5.5, 22.5), QPointF(13.5, 23.2));
  p.drawLine(QPointF(18.5, 23.2), QPointF(26.5, 22.5));
}

// One drawing serves two states: on gives violet rock, white snow and a flag, off gives grey rock
// and a bare pole. The back peak comes first so that the front one overlaps it.
void Mountain(QPainter& p, bool on) {
  const QColor rock = on ? QColor(120, 100, 150) : QColor(130, 130, 134);
  QPainterPath back;
  back.moveTo(13, 29); back.lineTo(22, 12); back.lineTo(31, 29); back.closeSubpath();
  p.setPen(QPen(rock.darker(170), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(QRectF(13, 12, 18, 17), {{0, rock.lighter(120)}, {1, rock.darker(140)}}));
  p.drawPath(back);
  QPainterPath front;
  front.moveTo(1, 29); front.lineTo(13, 8); front.lineTo(25, 29); front.closeSubpath();
  p.setBrush(Vertical(QRectF(1, 8, 24, 21), {{0, rock.lighter(135)}, {1, rock.darker(130)}}));
  p.drawPath(front);
  QPainterPath snow;
  // The outer snow points lie on the front peak's slopes, which fall 1.75 per unit: 4.2 to either
  // side of the summit gives y 15.35, close to the 15.3 used. Changing the peak means changing
  // these too.
  snow.moveTo(13, 8); snow.lineTo(17.2, 15.3); snow.lineTo(15, 14); snow.lineTo(13, 16); snow.lineTo(11, 13.8);
  snow.lineTo(8.8, 15.3); snow.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(on ? Qt::white : QColor(225, 225, 225));
  p.drawPath(snow);
  p.setPen(QPen(QColor(60, 50, 40), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(13, 8.5), QPointF(13, 1.5));
  if (on) {
    QPainterPath flag;
    flag.moveTo(13.5, 1.5); flag.lineTo(21, 3.5); flag.lineTo(13.5, 6); flag.closeSubpath();
    p.setPen(QPen(QColor(130, 0, 0), 0.7));
    p.setBrush(QColor(230, 30, 30));
    p.drawPath(flag);
  }
}

void NextGame(QPainter& p) {
  // Steps with an arrow climbing to the next one.
  const QColor step(60, 140, 210);
  for (int i = 0; i < 3; ++i) {
    // Top and height change by the same 8, so the feet stay at y 30 while the tops climb from 22
    // to 14 to 6.
    const QRectF r(3 + 9 * i, 22 - 8 * i, 9, 8 + 8 * i);
    p.setPen(QPen(step.darker(170), 0.9));
    p.setBrush(Vertical(r, {{0, step.lighter(140)}, {1, step.darker(120)}}));
    p.drawRect(r);
  }
  QPainterPath arrow;
  // The shaft is one closed shape that starts and ends at (4, 15), so it tapers to a point there
  // and widens toward the head.
  arrow.moveTo(4, 15); arrow.cubicTo(8, 6, 14, 3, 21, 3.5); arrow.lineTo(20, 0.5); arrow.lineTo(28, 5.5);
  arrow.lineTo(20.5, 10.5); arrow.lineTo(20.8, 7.5); arrow.cubicTo(15, 7.5, 10, 10, 4, 15);
  arrow.closeSubpath();
  p.setPen(QPen(QColor(10, 90, 30), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Vertical(QRectF(4, 0, 24, 15), {{0, QColor(140, 235, 120)}, {1, QColor(30, 150, 50)}}));
  p.drawPath(arrow);
}

}  // namespace

// The index is the picture's place in the strip, so the case numbers must keep their order. An
// index outside 0..19 also yields an empty canvas instead of failing.
QImage ToolBarImage(int index) {
  switch (index) {
    case 0: return RenderIcon(32, Help);
    case 1: return RenderIcon(32, Exit);
    case 2: return RenderIcon(32, NewGame);
    case 3: return RenderIcon(32, Restart);
    case 4: return RenderIcon(32, Select);
    case 5: return RenderIcon(32, [](QPainter& p) { IconArrow(p, true, QColor(50, 120, 230)); });
    case 6: return RenderIcon(32, [](QPainter& p) { IconArrow(p, false, QColor(50, 120, 230)); });
    case 7: return RenderIcon(32, Snapshot);
    case 8: return RenderIcon(32, UndoToSnapshot);
    case 9: return RenderIcon(32, Statistics);
    case 10: return RenderIcon(32, AutoMove);
    case 11: return RenderIcon(32, Options);
    case 12: return RenderIcon(32, Random);
    case 14: return RenderIcon(32, WebSite);
    case 15: return RenderIcon(32, Legend);
    case 17: return RenderIcon(32, [](QPainter& p) { Mountain(p, true); });
    case 18: return RenderIcon(32, [](QPainter& p) { Mountain(p, false); });
    case 19: return RenderIcon(32, NextGame);
    default: return NewCanvas(32, 32);  // 13 and 16 are not used
  }
}

QImage ToolBarStrip() {
  QImage strip = NewCanvas(20 * 32, 32);
  QPainter p(&strip);
  // Source mode copies pixels with their alpha instead of blending them, so each cell holds
  // exactly what ToolBarImage returned.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (int i = 0; i < 20; ++i) p.drawImage(32 * i, 0, ToolBarImage(i));
  // Closes the painter before Finish reads the strip.
  p.end();
  return Finish(strip);
}

}  // namespace uiart
