// The interface image "tsln.iface" and its parts.
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "paint.h"
#include "pictures.h"
#include "scenery.h"

namespace uiart {

namespace {

// Where the game cuts each part from the interface image.
constexpr int kButtonW = 160, kButtonH = 40;
// The three rows of buttons take y 0 to 120, so the larger parts start there. Splash and about
// picture are 400 x 300 each, which sets the neighbouring x positions and the total height of 420.
// The pattern ends at y 248, clear of the previews below it.
constexpr QPoint kSplashAt(0, 120), kAboutAt(400, 120), kPatternAt(800, 120);
// These positions follow from the preview widths of 16, 12 and 8: the second starts where the
// first ends, and the third after a gap of 4. The code that recolours their transparent pixels
// relies on all three sharing one y.
constexpr QPoint kPreviewLarge(800, 362), kPreviewMedium(816, 362), kPreviewSmall(832, 362);
constexpr int kImageW = 7 * kButtonW, kImageH = 420;

const QColor kPanel(84, 18, 104);  // the panel's base colour, also behind transparent pixels

// Indexed by button number, in the same order as the cases in FilterIcon. Reordering one without
// the other puts a caption beside the wrong emblem.
const char* const kCaptions[7] = {"All Games",   "Standard Games",      "Favorites",  "Tile Matching",
                                  "Solitaire & Puzzles", "Most Played", "Most Recent"};

void MiniTile(QPainter& p, QRectF face, double depth, QColor body = QColor(28, 120, 92)) {
  TileStyle s;
  s.body = body;
  DrawTile(p, face, depth, Face::Blank, 1, s);
}

void Star(QPainter& p, QPointF c, double outer, double inner, QColor fill, QColor edge) {
  QPainterPath star;
  for (int i = 0; i < 10; ++i) {
    const double a = (-90.0 + 36.0 * i) * M_PI / 180.0;
    const double rr = i % 2 ? inner : outer;
    const QPointF pt = c + QPointF(std::cos(a) * rr, std::sin(a) * rr);
    if (i == 0) star.moveTo(pt); else star.lineTo(pt);
  }
  star.closeSubpath();
  p.setPen(QPen(edge, 1.0));
  p.setBrush(fill);
  p.drawPath(star);
}

// The emblem of each filter, inside a 24 x 24 box at `at`.
void FilterIcon(QPainter& p, int button, QPointF at) {
  // Each case draws in its own 0 to 24 coordinates thanks to the translation, and the restore at
  // the end undoes that. A number without a case draws nothing but still leaves the painter
  // balanced.
  p.save();
  p.translate(at);
  switch (button) {
    case 0:  // all games: a block of four tiles
      MiniTile(p, QRectF(2, 2, 9, 11), 1.5);
      MiniTile(p, QRectF(12, 2, 9, 11), 1.5);
      MiniTile(p, QRectF(2, 12.5, 9, 11), 1.5);
      MiniTile(p, QRectF(12, 12.5, 9, 11), 1.5);
      break;
    case 1: {  // standard games: a rosette
      p.setPen(Qt::NoPen);
      QPainterPath ribbon;
      ribbon.moveTo(7, 12); ribbon.lineTo(4, 23); ribbon.lineTo(8, 20.5); ribbon.lineTo(10.5, 24); ribbon.lineTo(12, 14);
      // The second half mirrors the first about x 12. Neither half is closed explicitly; filling
      // joins the last point to the first.
      ribbon.moveTo(17, 12); ribbon.lineTo(20, 23); ribbon.lineTo(16, 20.5); ribbon.lineTo(13.5, 24); ribbon.lineTo(12, 14);
      p.setBrush(QColor(200, 40, 48));
      p.drawPath(ribbon);
      QRadialGradient medal(QPointF(10, 7), 11);
      medal.setColorAt(0, QColor(255, 246, 190));
      medal.setColorAt(1, QColor(214, 150, 30));
      p.setPen(QPen(QColor(120, 70, 0), 1));
      p.setBrush(medal);
      p.drawEllipse(QPointF(12, 10), 8, 8);
      Star(p, QPointF(12, 10.3), 5, 2.1, QColor(255, 255, 240), QColor(150, 90, 0));
      break;
    }
    case 2: {  // favourites: a heart
      QPainterPath heart;
      heart.moveTo(12, 22);
      heart.cubicTo(3, 15, 1, 10, 3.5, 6);
      heart.cubicTo(6, 2, 11, 3, 12, 7.5);
      heart.cubicTo(13, 3, 18, 2, 20.5, 6);
      heart.cubicTo(23, 10, 21, 15, 12, 22);
      QRadialGradient red(QPointF(8, 7), 16);
      red.setColorAt(0, QColor(255, 140, 150));
      red.setColorAt(0.5, QColor(224, 30, 60));
      red.setColorAt(1, QColor(150, 0, 30));
      p.setPen(QPen(QColor(110, 0, 20), 1));
      p.setBrush(red);
      p.drawPath(heart);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(255, 255, 255, 150));
      p.drawEllipse(QPointF(7.5, 8), 2, 1.4);
      break;
    }
    case 3:  // tile matching: a little pyramid
      MiniTile(p, QRectF(1, 10, 10, 13), 1.8);
      MiniTile(p, QRectF(11, 10, 10, 13), 1.8);
      // The upper tile comes last so that it overlaps the two below it.
      MiniTile(p, QRectF(4.5, 3, 10, 13), 1.8);
      break;
    case 4: {  // solitaire and puzzles: a fan of tiles
      for (int i = 0; i < 3; ++i) {
        // Each tile needs its own save and restore, or the rotations would add up. The angles are
        // -28, 0 and 28 degrees about (12, 22), with the tile reaching from 5 to 19 units above
        // that pivot.
        p.save();
        p.translate(12, 22);
        p.rotate(-28 + 28 * i);
        TileStyle s;
        s.body = i == 1 ? QColor(36, 84, 170) : QColor(28, 120, 92);
        DrawTile(p, QRectF(-5, -19, 10, 14), 1.6, i == 1 ? Face::RedDragon : Face::Blank, 1, s);
        p.restore();
      }
      break;
    }
    case 5: {  // most played: a trophy
      const QColor gold(236, 176, 40);
      p.setPen(QPen(QColor(120, 70, 0), 1));
      p.setBrush(Qt::NoBrush);
      // Arc angles are in sixteenths of a degree and run anticlockwise. Starting at the top and
      // spanning 180 gives the left half for this handle; the other starts at the bottom and gives
      // the right half. The cup is painted afterwards and covers their inner ends.
      p.drawArc(QRectF(2, 4, 8, 9), 90 * 16, 180 * 16);
      p.drawArc(QRectF(14, 4, 8, 9), -90 * 16, 180 * 16);
      QPainterPath cup;
      cup.moveTo(5, 3); cup.lineTo(19, 3); cup.cubicTo(19, 12, 15, 15, 12, 15); cup.cubicTo(9, 15, 5, 12, 5, 3);
      p.setBrush(Horizontal(QRectF(5, 3, 14, 12), {{0, QColor(255, 240, 170)}, {0.5, gold}, {1, QColor(170, 110, 10)}}));
      p.drawPath(cup);
      p.drawRect(QRectF(10.5, 15, 3, 3));
      p.setBrush(QColor(120, 70, 20));
      p.drawRoundedRect(QRectF(6.5, 18, 11, 4), 1, 1);
      break;
    }
    case 6: {  // most recent: a clock
      QRadialGradient face(QPointF(9, 8), 14);
      face.setColorAt(0, QColor(255, 255, 255));
      face.setColorAt(1, QColor(210, 220, 235));
      p.setPen(QPen(QColor(30, 60, 120), 2));
      p.setBrush(face);
      p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
      p.setPen(QPen(QColor(40, 40, 50), 1.6, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(12, 12), QPointF(12, 6));
      p.drawLine(QPointF(12, 12), QPointF(16, 14));
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(200, 30, 40));
      p.drawEllipse(QPointF(12, 12), 1.4, 1.4);
      break;
    }
  }
  p.restore();
}

}  // namespace

// State 1 is the current filter and 2 is pressed in; other values give the normal look. The button
// must be 0 to 6, because it indexes the captions without a check. Transparent pixels are kept, so
// that the result can be laid over the panel pattern or be packed into the interface image, which
// calls Finish once for all its parts.
QImage FilterButton(int button, int state) {
  QImage img = NewCanvas(kButtonW, kButtonH);
  QPainter p(&img);
  Prepare(p);
  const bool current = state == 1, pressed = state == 2;
  // Leaves room inside the 160 x 40 cell for whatever moves: the body ends at 156.5 and 37.5, its
  // shadow at 158 and 39, and the pressed body at 157.5 and 38.5. A larger body would be cut off
  // at the cell's edge.
  const QRectF body(3.5, 2.5, 153, 35);
  // Applied to the body, the socket with its emblem, and the caption, so that the whole button
  // moves as one when pressed.
  const QPointF shift = pressed ? QPointF(1, 1) : QPointF(0, 0);
  // Drop shadow (not while pressed in).
  if (!pressed) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(RoundRect(body.translated(1.5, 1.5), 9));
  }
  // The two middle stops lie only 0.04 apart, which makes the colour jump just at half height and
  // gives the look of a glass edge. The pressed state has a plain gradient, dark at the top.
  QLinearGradient fill = current
      ? Vertical(body, {{0.0, QColor(255, 236, 160)}, {0.48, QColor(246, 190, 64)}, {0.52, QColor(230, 160, 30)}, {1.0, QColor(250, 206, 90)}})
      : pressed ? Vertical(body, {{0.0, QColor(40, 8, 58)}, {1.0, QColor(100, 36, 126)}})
                : Vertical(body, {{0.0, QColor(150, 70, 180)}, {0.48, QColor(108, 34, 138)}, {0.52, QColor(92, 22, 120)}, {1.0, QColor(120, 44, 150)}});
  p.setPen(QPen(current ? QColor(255, 250, 220) : QColor(222, 178, 96), current ? 1.6 : 1.2));
  p.setBrush(fill);
  p.drawPath(RoundRect(body.translated(shift), 9));
  if (!pressed) {
    // Glass highlight over the upper half.
    const QRectF gloss = body.adjusted(3, 2, -3, -body.height() / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(gloss, {{0.0, QColor(255, 255, 255, current ? 150 : 90)}, {1.0, QColor(255, 255, 255, 10)}}));
    p.drawPath(RoundRect(gloss, 7));
  } else {
    // Inner shadow along the top edge.
    p.setPen(QPen(QColor(0, 0, 0, 110), 2));
    p.setBrush(Qt::NoBrush);
    // With the clip on the body, only the top and left of the shifted outline remain visible. On
    // the right, the line two units wide is centred one unit outside the body, so it falls wholly
    // beyond the clip.
    p.setClipPath(RoundRect(body.translated(shift), 9));
    p.drawPath(RoundRect(body.translated(shift + QPointF(1, 1.5)), 9));
    p.setClipping(false);
  }
  // Emblem on a round socket.
  const QPointF socket = QPointF(21, 20) + shift;
  p.setPen(QPen(current ? QColor(150, 90, 10, 160) : QColor(255, 220, 150, 120), 1));
  p.setBrush(current ? QColor(255, 248, 220, 180) : QColor(30, 4, 44, 120));
  p.drawEllipse(socket, 15, 15);
  // Half of the 24-unit emblem box is taken off so that the box is centred on the socket: (21, 20)
  // gives a corner at (9, 8).
  FilterIcon(p, button, socket - QPointF(12, 12));
  // Caption: one line when it fits, else two.
  const QString caption = QString::fromLatin1(kCaptions[button]);
  QFont f = Font(kSans, 14, QFont::Bold);
  int flags = Qt::AlignVCenter | Qt::AlignLeft;
  // The limit equals the width of the label box below, and the two must change together. The test
  // uses size 14; a wider caption drops to 13 and may wrap between words, so one that only just
  // missed may still stay on a single line.
  if (TextWidth(f, caption) > 112) {
    f = Font(kSans, 13, QFont::Bold);
    flags |= Qt::TextWordWrap;
  }
  p.setFont(f);
  // Begins 5 units to the right of the socket, whose edge is at 21 + 15 = 36, and ends at 153,
  // inside the body.
  const QRectF label = QRectF(41, 3, 112, 34).translated(shift);
  if (current) {
    ShadowText(p, label, flags, caption, QColor(70, 30, 0), QColor(255, 250, 220, 200));
  } else {
    ShadowText(p, label, flags, caption, pressed ? QColor(235, 220, 240) : Qt::white, QColor(20, 0, 30, 220));
  }
  p.end();
  return img;
}

QImage PanelPattern() {
  constexpr int w = 164, h = 128;
  QImage img = NewCanvas(w, h, kPanel);
  // Silk: periodic noise whose period divides the picture, so it tiles.
  PeriodicNoise silk(8, 4, 0x51C0u), fine(41, 32, 0xF1BEu);
  // Pixels are written directly as QRgb, which needs a canvas with 32 bits per pixel. This pass
  // sets every pixel, so it has to run before the lattice is painted.
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      // The sample position runs over one whole period across the picture, 8 by 4 for the broad
      // noise and 41 by 32 for the fine one. These factors must match the constructor arguments,
      // or the opposite edges would no longer meet. A fine cell is 4 x 4 pixels.
      const double n = silk.At(x * 8.0 / w, y * 4.0 / h) * 0.7 + fine.At(x * 41.0 / w, y * 32.0 / h) * 0.3;
      // At n = 0.5 the factor is 1.0, so larger values brighten the panel colour and smaller ones
      // darken it. The caps below keep each channel within a byte.
      const double k = 0.86 + 0.28 * n;
      const QColor c = kPanel;
      row[x] = qRgb(std::min(255, static_cast<int>(c.red() * k)), std::min(255, static_cast<int>(c.green() * k)),
                    std::min(255, static_cast<int>(c.blue() * k)));
    }
  }
  QPainter p(&img);
  Prepare(p);
  // Coin lattice, drawn with every copy that can reach the picture so that
  // the edges meet.
  const double cw = w / 4.0, ch = h / 4.0;
  p.setBrush(Qt::NoBrush);
  for (int pass = 0; pass < 2; ++pass) {
    p.setPen(QPen(pass == 0 ? QColor(20, 0, 30, 90) : QColor(255, 200, 120, 44), pass == 0 ? 2.2 : 1.0));
    for (int j = -1; j <= 4; ++j) {
      for (int i = -1; i <= 4; ++i) {
        const QPointF c(i * cw, j * ch);
        p.drawEllipse(c, cw * 0.5, ch * 0.5);
        const double s = 3.2;
        p.drawRect(QRectF(c.x() + cw / 2 - s, c.y() + ch / 2 - s, 2 * s, 2 * s));
      }
    }
  }
  p.end();
  return img;
}

QImage SplashPicture() {
  QImage img = NewCanvas(400, 300);
  QPainter p(&img);
  Prepare(p);
  TitlePicture(p, QPointF(290, 190), 0x5A1A5u, QStringLiteral("MahJongg Tile Games"));
  // The fan is anchored at y 446, well below the 300-high canvas, so its lower part is meant to
  // lie outside the picture. It is painted before the texts so that they stay readable on top.
  DrawFan(p, QPointF(256, 446), 170, 50, 66, 6,
          {{Face::Dots, 1}, {Face::Bamboo, 1}, {Face::RedDragon, 1}, {Face::Character, 1}, {Face::Flower, 1}}, 12);
  p.setFont(Font(kSans, 11, QFont::Bold));
  ShadowText(p, QRectF(22, 260, 260, 16), Qt::AlignLeft, QStringLiteral("56 game types, 31 layouts"), QColor(255, 226, 150),
             QColor(0, 0, 0, 200));
  p.setFont(Font(kSans, 11));
  ShadowText(p, QRectF(22, 276, 200, 16), Qt::AlignLeft, QStringLiteral("\u00A9 2022 Vantrel"), QColor(220, 200, 230),
             QColor(0, 0, 0, 200));
  p.end();
  return img;
}

QImage AboutPicture() {
  QImage img = NewCanvas(400, 300);
  QPainter p(&img);
  Prepare(p);
  Backdrop(p, QRectF(0, 0, 400, 300), QPointF(90, 150), 0xAB0u);
  // Title band behind the two lines the window writes at the top.
  const QRectF band(0, 0, 400, 50);
  p.fillRect(band, Vertical(band, {{0.0, QColor(30, 6, 44, 230)}, {1.0, QColor(60, 16, 84, 200)}}));
  p.fillRect(QRectF(0, 50, 400, 1.5), GoldFill(QRectF(0, 50, 400, 2)));
  // Three tiles fanned on the left.
  DrawFan(p, QPointF(86, 214), 64, 44, 60, 6, {{Face::Dots, 1}, {Face::RedDragon, 1}, {Face::Bamboo, 7}}, 24);
  // Credits.
  const QColor ink(246, 236, 250), shadow(10, 0, 20, 220);
  p.setFont(Font(kSans, 14, QFont::Bold));
  ShadowText(p, QRectF(168, 70, 220, 20), Qt::AlignLeft, QStringLiteral("MahJongg tile games"), QColor(255, 222, 140), shadow);
  p.setFont(Font(kSans, 12));
  const char* const lines[] = {"Tile matching on any layout,", "solitaire and puzzles with tiles,",
                               "a layout editor, statistics", "and a climb mode for every player."};
  for (int i = 0; i < 4; ++i) {
    ShadowText(p, QRectF(168, 96 + 18 * i, 224, 18), Qt::AlignLeft, QString::fromLatin1(lines[i]), ink, shadow);
  }
  p.setFont(Font(kSans, 12, QFont::Bold));
  ShadowText(p, QRectF(168, 184, 224, 18), Qt::AlignLeft, QStringLiteral("Copyright \u00A9 2022 Vantrel"), ink, shadow);
  p.setFont(Font(kSans, 11));
  ShadowText(p, QRectF(168, 202, 224, 18), Qt::AlignLeft, QStringLiteral("All rights reserved."), QColor(214, 196, 226), shadow);
  // Footer where the OK button sits.
  const QRectF foot(0, 250, 400, 50);
  p.fillRect(QRectF(0, 250, 400, 1), QColor(255, 215, 140, 90));
  // Starts one unit lower than the footer so that the two translucent fills don't overlap and
  // darken the divider.
  p.fillRect(foot.adjusted(0, 1, 0, 0), QColor(20, 4, 30, 110));
  p.end();
  return img;
}

QImage PreviewTile(int w, int h, int depth) {
  QImage img = NewCanvas(w, h);
  QPainter p(&img);
  Prepare(p);
  // Takes off the depth and one more unit so that the tile and its outline fit. For 16 x 20 with
  // depth 3 the face is 12 x 16; from 0.5 it reaches 12.5, and the depth takes it to 15.5.
  const double fw = w - depth - 1, fh = h - depth - 1;
  DrawTile(p, QRectF(0.5, 0.5, fw, fh), depth, Face::Blank);
  p.end();
  return img;
}

QImage InterfaceImage() {
  QImage img = NewCanvas(kImageW, kImageH);
  QPainter p(&img);
  // Source mode copies colour and alpha as they are instead of blending, so the soft button edges
  // arrive unchanged.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  for (int b = 0; b < 7; ++b) {
    // Columns are filters and rows are states: the pressed button for Favorites, filter 2 in state
    // 2, lies at (320, 80).
    for (int s = 0; s < 3; ++s) p.drawImage(QPoint(kButtonW * b, kButtonH * s), FilterButton(b, s));
  }
  p.drawImage(kSplashAt, SplashPicture());
  p.drawImage(kAboutAt, AboutPicture());
  p.drawImage(kPatternAt, PanelPattern());
  p.drawImage(kPreviewLarge, PreviewTile(16, 20, 3));
  p.drawImage(kPreviewMedium, PreviewTile(12, 16, 2));
  p.drawImage(kPreviewSmall, PreviewTile(8, 12, 1));
  p.end();
  // Transparent corners of the buttons carry the panel colour, and those of
  // the preview tiles the preview's green, so a plain copy looks right too.
  QImage out = Finish(img, kPanel.rgb());
  // Runs after Finish, which has already given transparent pixels the panel colour. It covers x
  // 800 to 839 and y 362 to 381, including the gap and the space under the two smaller previews.
  // Alpha stays 0, so only the hidden colour changes.
  for (int y = kPreviewLarge.y(); y < kPreviewLarge.y() + 20; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = kPreviewLarge.x(); x < kPreviewSmall.x() + 8; ++x) {
      if (qAlpha(row[x]) == 0) row[x] = qRgba(0, 128, 0, 0);
    }
  }
  return out;
}

}  // namespace uiart
