// Draws layouts from above as a contact sheet, the way the board stacks
// them: each level shifted up and to the left, tile sides to the right and
// below, places painted in record (drawing) order.
//   layout_preview OUT.png FILE.layout...
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "matching/deal.h"
#include "matching/layout.h"

namespace {

// Pixels: the face of a tile, the shift per level (also the thickness of the sides), the margin
// around a board and the strip for its caption.
constexpr int kW = 18, kH = 24, kDepth = 4, kMargin = 12, kLabel = 34;
constexpr int kPerRow = 4;

QColor LevelColor(int level) {
  static const QColor colors[] = {{250, 243, 224}, {224, 238, 250}, {229, 250, 224},
                                  {250, 228, 236}, {244, 232, 252}, {252, 246, 200}};
  // Colours repeat from the seventh level on. The level must not be negative, or the index would
  // be too.
  return colors[level % 6];
}

void DrawLayout(QPainter& p, const clLayout& board, QPoint origin, int levelsMax) {
  // Raising a tile moves it up and left, so the board starts far enough in for the highest level
  // to stay inside the cell. With levelsMax 3 the shift is 8, and a tile at x 0, z 2 lands at 8 -
  // 8 = 0 from the origin.
  const int shift = kDepth * (levelsMax - 1);
  for (int i = 0; i < board.Count(); ++i) {
    const clTile& t = board.Place(i);
    // The cast cuts off decimals, so a z stored as 1.999 would count as level 1 without the small
    // addition.
    const int level = static_cast<int>(t.z + 0.01);
    const int x = origin.x() + shift + static_cast<int>(t.x * kW) - static_cast<int>(t.z * kDepth);
    const int y = origin.y() + shift + static_cast<int>(t.y * kH) - static_cast<int>(t.z * kDepth);
    const QColor side(150, 130, 95);
    // The right and lower sides as one shape. Its closing edge runs diagonally across the face and
    // vanishes under the rectangle drawn next, so the sides must be painted first.
    QPolygon body;
    body << QPoint(x + kW, y) << QPoint(x + kW + kDepth, y + kDepth) << QPoint(x + kW + kDepth, y + kH + kDepth)
         << QPoint(x + kDepth, y + kH + kDepth) << QPoint(x, y + kH);
    p.setPen(QPen(QColor(80, 65, 40), 1));
    p.setBrush(side);
    p.drawPolygon(body);
    p.setBrush(LevelColor(level));
    p.drawRect(x, y, kW, kH);
    // Free places get a dot, so the opening moves show.
    if (!board.IsBlocked(i)) {
      p.setBrush(QColor(60, 140, 60));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPoint(x + kW / 2, y + kH / 2), 2, 2);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Qt needs the application object before fonts and text can be used.
  QGuiApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: layout_preview OUT.png FILE.layout...\n");
    return 2;
  }
  std::vector<std::unique_ptr<clLayout>> boards;
  int columns = 1, rows = 1, levels = 1;
  for (int a = 2; a < argc; ++a) {
    auto board = std::make_unique<clLayout>();
    if (!board->LoadFile(argv[a])) {
      std::fprintf(stderr, "%s: cannot load\n", argv[a]);
      return 1;
    }
    // Puts the whole board in play before DrawLayout asks which places are blocked, so the dots
    // belong to the opening position.
    for (int i = 0; i < board->Count(); ++i) board->Place(i).inPlay = true;
    columns = std::max(columns, board->Columns());
    rows = std::max(rows, board->Rows());
    levels = std::max(levels, board->Levels());
    boards.push_back(std::move(board));
  }
  // Every cell has the same size, taken from the largest columns, rows and levels found; these may
  // come from different boards.
  const int cellW = columns * kW + kDepth * (levels + 1) + 2 * kMargin;
  const int cellH = rows * kH + kDepth * (levels + 1) + 2 * kMargin + kLabel;
  const int n = static_cast<int>(boards.size());
  const int across = std::min(n, kPerRow);
  // The row count is rounded up: 5 boards give (5 + 3) / 4 = 2 rows.
  QImage image(across * cellW, ((n + kPerRow - 1) / kPerRow) * cellH, QImage::Format_RGB32);
  image.fill(QColor(38, 92, 66));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  QFont font("DejaVu Sans");
  font.setPixelSize(14);
  p.setFont(font);
  for (int k = 0; k < n; ++k) {
    const clLayout& b = *boards[static_cast<std::size_t>(k)];
    const QPoint cell((k % kPerRow) * cellW, (k / kPerRow) * cellH);
    // Centres a smaller board in its cell: 12 columns where the widest has 15 moves it right by 3
    // * 18 / 2 = 27 pixels.
    const int offX = (columns - b.Columns()) * kW / 2, offY = (rows - b.Rows()) * kH / 2;
    DrawLayout(p, b, cell + QPoint(kMargin + offX, kMargin + offY), b.Levels());
    p.setPen(Qt::white);
    p.drawText(QRect(cell.x(), cell.y() + cellH - kLabel, cellW, kLabel), Qt::AlignCenter,
               QString("%1  (%2 tiles, %3x%4x%5)")
                   .arg(QString::fromStdString(b.Name()))
                   .arg(b.Count())
                   .arg(b.Columns())
                   .arg(b.Rows())
                   .arg(b.Levels()));
  }
  // Painting has to be finished before the image is saved.
  p.end();
  return image.save(argv[1]) ? 0 : 1;
}
