// "tsln_help.iface": the face of the help center, 785 x 568. The links are
// drawn exactly inside the rectangles the dialog treats as clickable.
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "icons.h"
#include "paint.h"
#include "pictures.h"
#include "scenery.h"

namespace uiart {

namespace {

// Only the canvas, the backdrop and the width of the navigation bar follow these constants.
// Everything else sits at fixed pixel positions, so changing the size moves no link, tab or
// picture.
constexpr int kW = 785, kH = 568;
const QColor kLink(28, 64, 160);
const QColor kText(52, 40, 60);

// Takes the four edges, not a width and height, so hit rectangles can be written as left, top,
// right, bottom: Box(8, 16, 169, 128) becomes a rectangle 161 wide and 112 high.
QRectF Box(int l, int t, int r, int b) { return QRectF(l, t, r - l, b - t); }

// Starts the caption at the left edge of r and centres it vertically, without wrapping, so the
// text has to fit the width of its clickable box. The font and pen stay set afterwards; Body and
// NavTab set their own, which lets the calls be mixed in any order.
void Link(QPainter& p, const QRectF& r, const QString& text, double size, bool bold = true) {
  QFont f = Font(kSans, size, bold ? QFont::Bold : QFont::Normal);
  f.setUnderline(true);
  p.setFont(f);
  p.setPen(kLink);
  p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Wraps at word boundaries and starts at the top of r, so the height of r must allow for the
// number of lines the text breaks into at this size.
void Body(QPainter& p, const QRectF& r, const QString& text, double size = 12) {
  p.setFont(Font(kSans, size));
  p.setPen(kText);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
}

void NavTab(QPainter& p, const QRectF& r, const QString& text) {
  p.setPen(QPen(QColor(120, 70, 10), 1));
  p.setBrush(Vertical(r, {{0, QColor(255, 246, 210)}, {1, QColor(240, 200, 110)}}));
  // The half-unit inset puts the one-unit outline on pixel centres and keeps it within the
  // clickable box: for the box from 176 to 264 the border runs from 176.5 to 263.5.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
  p.setFont(Font(kSans, 13, QFont::Bold));
  p.setPen(QColor(80, 20, 90));
  p.drawText(r, Qt::AlignCenter, text);
}

// One of the three promotion pictures on the left.
void Promo(QPainter& p, const QRectF& r, int kind, const QString& name) {
  // The save and restore pair confines the clip set below to this picture; without it the rest of
  // the page would be cut to the first promotion box.
  p.save();
  p.setPen(QPen(QColor(232, 186, 90), 2));
  // The kind picks both the sky and the motif. Values other than 0 and 1 fall through to the last
  // choice in both places, so the two tests have to stay in step.
  QLinearGradient sky = kind == 0 ? Vertical(r, {{0, QColor(70, 70, 90)}, {1, QColor(20, 20, 30)}})
                      : kind == 1 ? Vertical(r, {{0, QColor(255, 150, 40)}, {1, QColor(150, 20, 60)}})
                                  : Vertical(r, {{0, QColor(90, 170, 240)}, {1, QColor(200, 235, 255)}});
  p.setBrush(sky);
  p.drawRoundedRect(r, 6, 6);
  // The frame is two units wide and centred on the edge of r, so one unit of it lies inside.
  // Clipping one unit in protects that border from motifs larger than the box, such as the light
  // rays, which are 90 long while half the box is only about 65 wide.
  p.setClipRect(r.adjusted(1, 1, -1, -1));
  // Motifs are centred 8 units above the middle because the name plate takes the lowest 22 units.
  const QPointF c = r.center() - QPointF(0, 8);
  if (kind == 0) {
    // Quarrystone: cut gems on stone.
    const QColor gems[3] = {QColor(220, 40, 60), QColor(40, 170, 90), QColor(60, 110, 230)};
    for (int i = 0; i < 3; ++i) {
      const QPointF g = c + QPointF(-32 + 32 * i, (i % 2) * 6);
      QPainterPath gem;
      gem.moveTo(g + QPointF(0, -13)); gem.lineTo(g + QPointF(12, -3)); gem.lineTo(g + QPointF(0, 13));
      gem.lineTo(g + QPointF(-12, -3)); gem.closeSubpath();
      p.setPen(QPen(gems[i].darker(200), 1));
      // The gradient box is the gem's own extent, 12 to each side and 13 up and down, so each gem
      // runs through the full range from light to dark wherever it stands.
      p.setBrush(Vertical(QRectF(g.x() - 12, g.y() - 13, 24, 26), {{0, gems[i].lighter(170)}, {1, gems[i].darker(130)}}));
      p.drawPath(gem);
      p.setPen(QPen(QColor(255, 255, 255, 140), 1));
      p.drawLine(g + QPointF(-12, -3), g + QPointF(12, -3));
    }
  } else if (kind == 1) {
    // Bright Rush: a burst of light.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 16; ++i) {
      QPainterPath ray;
      // Sixteen rays start 22.5 degrees apart and each is 9 degrees wide, leaving gaps of 13.5
      // degrees through which the sky shows.
      const double a = i * M_PI / 8, b = a + M_PI / 20;
      ray.moveTo(c);
      ray.lineTo(c + QPointF(std::cos(a), std::sin(a)) * 90);
      ray.lineTo(c + QPointF(std::cos(b), std::sin(b)) * 90);
      p.setBrush(QColor(255, 240, 160, 70));
      p.drawPath(ray);
    }
    QRadialGradient sun(c, 22);
    sun.setColorAt(0, QColor(255, 255, 230));
    sun.setColorAt(0.5, QColor(255, 220, 90));
    // The outer stop is fully transparent and lies exactly at the ellipse's radius of 22, so the
    // sun fades into the rays without a hard rim.
    sun.setColorAt(1, QColor(255, 160, 40, 0));
    p.setBrush(sun);
    p.drawEllipse(c, 22, 22);
  } else {
    // Kite Play: two kites with tails.
    const QPointF kites[2] = {c + QPointF(-22, -2), c + QPointF(26, -10)};
    const QColor colours[2] = {QColor(230, 50, 60), QColor(250, 190, 30)};
    for (int i = 0; i < 2; ++i) {
      const QPointF k = kites[i];
      QPainterPath kite;
      kite.moveTo(k + QPointF(0, -14)); kite.lineTo(k + QPointF(10, -2)); kite.lineTo(k + QPointF(0, 16));
      kite.lineTo(k + QPointF(-10, -2)); kite.closeSubpath();
      p.setPen(QPen(colours[i].darker(180), 1));
      p.setBrush(colours[i]);
      p.drawPath(kite);
      p.setPen(QPen(QColor(60, 60, 80), 1));
      QPainterPath tail;
      tail.moveTo(k + QPointF(0, 16));
      tail.cubicTo(k + QPointF(8, 24), k + QPointF(-8, 30), k + QPointF(4, 38));
      // The tail is an open curve; with the kite's brush still set, the area between its two ends
      // would be filled.
      p.setBrush(Qt::NoBrush);
      p.drawPath(tail);
    }
  }
  // Name plate along the bottom.
  const QRectF plate(r.left(), r.bottom() - 22, r.width(), 22);
  // Drawn after the motif because the kite tails run below the plate's top edge. In a box 81 high
  // the plate starts 26.5 below c, while the left tail ends 36 below it and shows dimly through
  // the translucent fill.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(20, 4, 30, 170));
  p.drawRect(plate);
  p.setFont(Font(kSans, 13, QFont::Bold));
  ShadowText(p, plate, Qt::AlignCenter, name, Qt::white, QColor(0, 0, 0, 220));
  p.restore();
}

}  // namespace

// Paints from back to front: backdrop, logo, header, bar, left column, page, and then the links on
// the page. A step moved earlier can vanish under a later fill, since the page is opaque and would
// hide any link drawn before it.
QImage HelpCenterPicture() {
  QImage img = NewCanvas(kW, kH);
  QPainter p(&img);
  Prepare(p);
  Backdrop(p, QRectF(0, 0, kW, kH), QPointF(600, 60), 0x4E1Bu);

  // The logo (link "logo").
  const QRectF logo = Box(8, 16, 169, 128);
  p.setPen(QPen(QColor(232, 186, 90, 160), 1));
  p.setBrush(QColor(20, 4, 30, 90));
  p.drawRoundedRect(logo.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
  DrawStack(p, QPointF(46, 26), 26, 34, 4,
            {{0, 0, 0, Face::Bamboo, 5}, {2, 0, 0, Face::Dots, 7}, {4, 0, 0, Face::Character, 2},
             {2, 0, 1, Face::RedDragon, 1}});
  WordMark(p, QPointF(19, 110), 27);

  // Header.
  TitleText(p, QPointF(196, 70), Font(kSerif, 40, QFont::Bold), QStringLiteral("Help Center"),
            GoldFill(QRectF(196, 30, 300, 44)), QColor(70, 30, 0), 2.4);
  p.setFont(Font(kSans, 16, QFont::Normal, true));
  ShadowText(p, QRectF(198, 84, 560, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Rules, tips and news for every game in Tessellan"), QColor(240, 220, 250), QColor(0, 0, 0, 200));

  // Navigation bar with three links.
  const QRectF bar(0, 140, kW, 36);
  p.fillRect(bar, Vertical(bar, {{0, QColor(40, 8, 56, 220)}, {1, QColor(20, 2, 30, 220)}}));
  p.fillRect(QRectF(0, 140, kW, 1.5), GoldFill(QRectF(0, 140, kW, 2)));
  // The lower gold line starts at 174.5 and is 1.5 high, so it ends at 176, flush with the bottom
  // of the bar (140 + 36).
  p.fillRect(QRectF(0, 174.5, kW, 1.5), GoldFill(QRectF(0, 174, kW, 2)));
  NavTab(p, Box(176, 148, 264, 168), QStringLiteral("Home Page"));
  NavTab(p, Box(352, 148, 484, 168), QStringLiteral("More Tile Sets"));
  NavTab(p, Box(668, 148, 748, 168), QStringLiteral("Contact Us"));

  // Left column: other games.
  p.setFont(Font(kSans, 14, QFont::Bold));
  ShadowText(p, QRectF(8, 196, 161, 24), Qt::AlignCenter, QStringLiteral("More Games"), QColor(255, 222, 140),
             QColor(0, 0, 0, 200));
  Promo(p, Box(23, 233, 154, 314), 0, QStringLiteral("Quarrystone"));
  Promo(p, Box(24, 339, 154, 420), 1, QStringLiteral("Bright Rush"));
  Promo(p, Box(23, 445, 154, 526), 2, QStringLiteral("Kite Play"));

  // The parchment page with the help links.
  const QRectF page(176, 182, 600, 378);
  p.setPen(QPen(QColor(150, 110, 40), 1.2));
  p.setBrush(Vertical(page, {{0, QColor(255, 251, 238)}, {1, QColor(244, 234, 210)}}));
  p.drawRoundedRect(page, 10, 10);

  // A tile stack on the right of the page.
  p.save();
  // The fan is anchored at y 600, below both the page, which ends at 560, and the picture itself.
  // The clip keeps its tiles and the glow inside the page's border.
  p.setClipRect(page.adjusted(1, 1, -1, -1));
  QRadialGradient glow(QPointF(612, 330), 180);
  glow.setColorAt(0, QColor(255, 214, 120, 120));
  glow.setColorAt(1, QColor(255, 214, 120, 0));
  // The fill is a plain rectangle although the page has rounded corners. That does no harm because
  // the glow is fully transparent beyond 180 units, and the nearest corner, at (776, 182), is
  // about 221 away from its centre.
  p.fillRect(page, glow);
  DrawFan(p, QPointF(612, 600), 230, 54, 72, 7,
          {{Face::Dots, 1}, {Face::Bamboo, 1}, {Face::RedDragon, 1}, {Face::Character, 1}, {Face::Flower, 1}}, 11);
  p.restore();

  // Links into the help pages and to the web site.
  Link(p, Box(184, 188, 340, 208), QStringLiteral("Help Contents"), 16);
  Link(p, Box(186, 214, 306, 227), QStringLiteral("The Game List"), 12, false);
  Link(p, Box(318, 214, 398, 227), QStringLiteral("Statistics"), 12, false);
  Link(p, Box(184, 248, 396, 268), QStringLiteral("Check for Updates"), 16);
  Body(p, QRectF(184, 272, 260, 32), QStringLiteral("Version 2.80 is installed. See what is new on the web site."));
  Link(p, Box(184, 308, 364, 328), QStringLiteral("Join the Newsletter"), 16);
  Body(p, QRectF(184, 332, 260, 32), QStringLiteral("Hear first about new games, layouts and tile sets."));
  // A tip box.
  const QRectF tip(184, 372, 260, 56);
  p.setPen(QPen(QColor(200, 160, 80), 1));
  p.setBrush(QColor(255, 240, 200));
  p.drawRoundedRect(tip, 6, 6);
  IconStar(p, QPointF(198, 388), 7, QColor(250, 200, 40));
  // The left inset of 22 starts the text at x 206, just clear of the star, whose points reach at
  // most 198 + 7 = 205.
  Body(p, tip.adjusted(22, 6, -6, -4),
       QStringLiteral("Double-click a game in the list to start it. Press F1 in any game to read its rules."), 11.5);
  Link(p, Box(184, 440, 276, 460), QStringLiteral("Feedback"), 16);
  Body(p, QRectF(282, 442, 180, 18), QStringLiteral("Tell us what you think."));
  // This text and the link after it read as one sentence. The plain part may use x 530 to 634 and
  // the link begins at 636, so longer wording here needs both boxes moved, and the link's box must
  // still match the dialog.
  Body(p, QRectF(530, 485, 104, 14), QStringLiteral("Reach the top with"), 11.5);
  Link(p, Box(636, 485, 720, 498), QStringLiteral("Climb Mode"), 12, false);
  // Label of the check box that the dialog places at (184, 520).
  p.setFont(Font(kSans, 12));
  p.setPen(kText);
  // Starts 18 units to the right of the check box's left edge to leave room for the box, and
  // centres the label on y 526.
  p.drawText(QRectF(202, 514, 320, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Show the Help Center when Tessellan starts"));
  // Painting has to end before the image is handed on, since otherwise it would be read while a
  // painter is still active on it.
  p.end();
  return Finish(img);
}

}  // namespace uiart
