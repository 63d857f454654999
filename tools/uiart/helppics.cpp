// Pictures for the help pages (help/images/).
#include <QPainterPath>

#include "icons.h"
#include "paint.h"
#include "pictures.h"
#include "scenery.h"

namespace uiart {

namespace {

QImage FiltersPicture() {
  QImage img = NewCanvas(164, 288);
  QPainter p(&img);
  const QImage pattern = PanelPattern();
  // The pattern is 164 x 128, as wide as this canvas, so one column is enough. Rows start at 0,
  // 128 and 256, and the last one is cut off after 32 lines.
  for (int y = 0; y < img.height(); y += pattern.height())
    for (int x = 0; x < img.width(); x += pattern.width()) p.drawImage(x, y, pattern);
  // Seven buttons of 40 fill y 4 to 284, leaving the same margin of 4 above and below. The first
  // is shown in state 1, the current filter, and the others in state 0.
  for (int b = 0; b < 7; ++b) p.drawImage(0, 4 + 40 * b, FilterButton(b, b == 0 ? 1 : 0));
  p.end();
  return Finish(img);
}

// Here c is the centre of the disc, not of the tile it belongs to; the caller chooses the offset.
void Mark(QPainter& p, QPointF c, bool ok) {
  p.setPen(QPen(Qt::white, 1.5));
  p.setBrush(ok ? QColor(40, 160, 60) : QColor(210, 40, 40));
  p.drawEllipse(c, 11, 11);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  if (ok) {
    QPainterPath tick;
    tick.moveTo(c + QPointF(-5, 0));
    tick.lineTo(c + QPointF(-1.5, 4));
    tick.lineTo(c + QPointF(5.5, -4.5));
    // The tick is an open line, and without clearing the brush the disc's green would also fill
    // the triangle between its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
  } else {
    p.drawLine(c + QPointF(-4.5, -4.5), c + QPointF(4.5, 4.5));
    p.drawLine(c + QPointF(4.5, -4.5), c + QPointF(-4.5, 4.5));
  }
}

QImage FreeTilesPicture() {
  QImage img = NewCanvas(440, 200, QColor(244, 238, 224));
  QPainter p(&img);
  Prepare(p);
  p.fillRect(QRectF(0, 0, 440, 200), Vertical(QRectF(0, 0, 440, 200), {{0, QColor(20, 110, 80)}, {1, QColor(8, 70, 50)}}));
  const double fw = 56, fh = 76, d = 8;
  const QPointF origin(76, 56);
  // The first number of each entry counts half tiles, so the red dragon at 3 on level 1 covers the
  // right half of the second tile and the left half of the third.
  DrawStack(p, origin, fw, fh, d,
            {{0, 0, 0, Face::Dots, 3}, {2, 0, 0, Face::Bamboo, 5}, {4, 0, 0, Face::Character, 2}, {6, 0, 0, Face::Dots, 3},
             {3, 0, 1, Face::RedDragon, 1}});
  // The marks are placed by hand and are not worked out from the stack, so a change to the tiles
  // above means moving them as well.
  Mark(p, origin + QPointF(fw / 2, -12), true);
  Mark(p, origin + QPointF(3 * fw + fw / 2, -12), true);
  // A tile one level up is drawn d further left and up, and its mark follows: 76 + 84 + 28 - 8 =
  // 180 across and 56 - 12 - 8 = 36 down.
  Mark(p, origin + QPointF(1.5 * fw + fw / 2 - d, -12 - d), true);
  // The red marks stand under the halves that stay visible, 12 units in from the outer edge of
  // each covered tile, at x 144 and 232.
  Mark(p, origin + QPointF(fw + 12, fh + 24), false);
  Mark(p, origin + QPointF(2 * fw + fw - 12, fh + 24), false);
  p.setFont(Font(kSans, 12, QFont::Bold));
  ShadowText(p, QRectF(0, 170, 440, 24), Qt::AlignCenter,
             QStringLiteral("Green: free tiles.   Red: covered by the tile on top."), Qt::white, QColor(0, 0, 0, 200));
  p.end();
  return Finish(img);
}

QImage LevelsPicture() {
  QImage img = NewCanvas(440, 220);
  QPainter p(&img);
  Prepare(p);
  p.fillRect(QRectF(0, 0, 440, 220), QColor(250, 247, 238));
  // The editor's grid in half-tile steps.
  const double fw = 48, fh = 64, d = 7;
  const QPointF origin(60, 40);
  p.setPen(QPen(QColor(190, 180, 160), 1, Qt::DotLine));
  // Steps of half a tile, 24 across and 32 down, start from the same origin as the stack, so tile
  // edges fall on grid lines. The row at j = -1 extends the grid above the tiles.
  for (int i = 0; i <= 12; ++i) p.drawLine(QPointF(origin.x() + i * fw / 2, 20), QPointF(origin.x() + i * fw / 2, 200));
  for (int j = -1; j <= 5; ++j) p.drawLine(QPointF(30, origin.y() + j * fh / 2), QPointF(410, origin.y() + j * fh / 2));
  // The raised tile at (1, 1) is offset by half a tile both ways and so rests on a quarter of each
  // of the four below. On the right, tiles at 6 and 9 leave one half step free, as a tile is two
  // steps wide.
  DrawStack(p, origin, fw, fh, d,
            {{0, 0, 0, Face::Blank, 1}, {2, 0, 0, Face::Blank, 1}, {0, 2, 0, Face::Blank, 1}, {2, 2, 0, Face::Blank, 1},
             {1, 1, 1, Face::RedDragon, 1}, {6, 1, 0, Face::Blank, 1}, {9, 1, 0, Face::Blank, 1}});
  p.setFont(Font(kSans, 12, QFont::Bold));
  p.setPen(QColor(40, 30, 50));
  p.drawText(QRectF(20, 180, 200, 30), Qt::AlignCenter, QStringLiteral("A tile on level 1 over four"));
  p.drawText(QRectF(250, 180, 190, 30), Qt::AlignCenter, QStringLiteral("Half-tile steps"));
  // A measure of the half-tile gap between the two tiles on the right.
  p.setPen(QPen(QColor(200, 40, 40), 2, Qt::SolidLine, Qt::RoundCap));
  const double y = origin.y() + fh * 1.5 + d + 10;
  // The tile at 6 ends at step 8 and the next starts at step 9, so the measure runs from x 252 to
  // 276. Its height, 153, is the tiles' bottom edge at 136 plus the depth of 7 and a gap of 10.
  const double x0 = origin.x() + 8 * fw / 2, x1 = origin.x() + 9 * fw / 2;
  p.drawLine(QPointF(x0, y), QPointF(x1, y));
  p.drawLine(QPointF(x0, y - 5), QPointF(x0, y + 5));
  p.drawLine(QPointF(x1, y - 5), QPointF(x1, y + 5));
  p.end();
  return Finish(img);
}

QImage GameToolBarPicture() {
  struct Button { int image; const char* label; };
  // The array order is the order on the bar; the number selects the picture passed to ToolBarImage
  // and is unrelated to the position. The first slot, for example, shows picture 5.
  const Button buttons[] = {{5, "Undo"},     {6, "Redo"},    {7, "Snapshot"},  {8, "UndoSnap"},
                            {2, "New Game"}, {3, "Restart"}, {4, "Select"},    {9, "Statistics"},
                            {15, "Legend"},  {14, "Web Site"}, {0, "Rules"},   {1, "Close"}};
  const int n = static_cast<int>(std::size(buttons));
  // The width follows the array, so an added button widens the picture: twelve slots of 60 and a
  // margin of 4 at each end give 728.
  QImage img = NewCanvas(n * 60 + 8, 62);
  QPainter p(&img);
  Prepare(p);
  const QRectF bar(0, 0, img.width(), img.height());
  p.fillRect(bar, Vertical(bar, {{0, QColor(252, 252, 250)}, {1, QColor(226, 226, 220)}}));
  p.setPen(QColor(180, 180, 170));
  // The half unit puts the line on the centre of the last pixel row; at the full height it would
  // lie half outside the canvas.
  p.drawLine(QPointF(0, img.height() - 0.5), QPointF(img.width(), img.height() - 0.5));
  p.setFont(Font(kSans, 11));
  for (int i = 0; i < n; ++i) {
    const double x = 4 + 60 * i;
    p.drawImage(QPointF(x + 14, 6), ToolBarImage(buttons[i].image));
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRectF(x, 40, 60, 18), Qt::AlignCenter, QString::fromLatin1(buttons[i].label));
  }
  p.end();
  return Finish(img);
}

}  // namespace

// Pairs each file name with its picture. Nothing is cached, so every call paints all four again.
std::vector<HelpPicture> HelpPictures() {
  return {{QStringLiteral("filters.png"), FiltersPicture()},
          {QStringLiteral("free-tiles.png"), FreeTilesPicture()},
          {QStringLiteral("levels.png"), LevelsPicture()},
          {QStringLiteral("game-toolbar.png"), GameToolBarPicture()}};
}

}  // namespace uiart
