#pragma once
// Small tile set and symbols files written by the tests themselves, so the
// display can be tested without the generated data files. The art is plain
// but legible: ivory tiles with a tan side to the right and below, a green
// back, and a distinct picture for each of the 42 faces.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/boardview.h"
#include "graphics/packagewriter.h"
#include "graphics/qimage.h"
#include "graphics/tileset.h"
#include "test_support.h"

namespace fixture {

struct Size {
  int32_t w, h, dx, dy;
};

// The five named sizes with a depth of 6 x 6.
inline std::vector<Size> NamedSizes() {
  return {{72, 96, 6, 6}, {54, 72, 6, 6}, {45, 60, 6, 6}, {36, 48, 6, 6}, {27, 36, 6, 6}};
}

// Text drawing needs an application object; widgets tests need the full one.
inline void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "game_tests";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// A 32-bit BMP file of a drawn picture.
inline clBytes Bmp(const QImage& picture) {
  clImage image;
  ImageFromQImage(picture, image);
  return EncodeBmp32(image);
}

// A tile body: the side in darker shades below and to the right, then the
// top face with a thin rim.
inline void DrawBody(QPainter& p, int x, int y, int w, int h, int dx, int dy, QColor top, QColor side) {
  p.setPen(Qt::NoPen);
  const int depth = std::max(dx, dy);
  for (int d = depth; d >= 1; --d) {
    p.setBrush(side.darker(100 + 8 * d));
    p.drawRoundedRect(QRectF(x + d * dx / double(depth), y + d * dy / double(depth), w, h), 4, 4);
  }
  p.setBrush(top);
  p.setPen(QPen(top.darker(135), 1));
  p.drawRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), 4, 4);
}

inline QColor SuitColour(int face) {
  static const QColor colours[] = {QColor(30, 70, 170), QColor(20, 120, 50), QColor(170, 30, 30)};
  return colours[face / 9];
}

// The picture of one face inside a w x h box (transparent around it).
inline void DrawFace(QPainter& p, int face, int x, int y, int w, int h) {
  p.save();
  p.translate(x, y);
  p.setRenderHint(QPainter::Antialiasing);
  QFont font("DejaVu Sans");
  font.setBold(true);
  font.setPixelSize(std::max(6, h / 3));
  p.setFont(font);
  if (face < 27) {
    const int n = face % 9 + 1;
    const QColor c = SuitColour(face);
    const int cols = n <= 3 ? n : (n <= 6 ? 3 : 3), rows = (n + cols - 1) / cols;
    const double cw = w / double(cols), ch = h / double(rows);
    const double r = std::min(cw, ch) * 0.36;
    for (int i = 0; i < n; ++i) {
      const double cx = (i % cols + 0.5) * cw, cy = (i / cols + 0.5) * ch;
      p.setPen(QPen(c.darker(130), 1));
      p.setBrush(c);
      if (face < 9) {
        p.drawEllipse(QPointF(cx, cy), r, r);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx, cy), r * 0.4, r * 0.4);
      } else if (face < 18) {
        p.drawRoundedRect(QRectF(cx - r * 0.45, cy - r, r * 0.9, r * 2), 2, 2);
      } else {
        p.setPen(c);
        font.setPixelSize(std::max(6, int(r * 2.2)));
        p.setFont(font);
        p.drawText(QRectF(cx - r * 1.4, cy - r * 1.4, r * 2.8, r * 2.8), Qt::AlignCenter, QString::number(n));
      }
    }
  } else {
    static const char* labels[] = {"R", "G", "B", "E", "S", "W", "N"};
    QColor c = face < 30 ? QColor(face == 27 ? 190 : 20, face == 28 ? 140 : 30, face == 29 ? 190 : 30)
                         : QColor(40, 40, 40);
    QString text;
    if (face < 34) {
      text = labels[face - 27];
    } else {
      c = face < 38 ? QColor(200, 60, 140) : QColor(200, 130, 20);
      text = QString(face < 38 ? "F%1" : "S%1").arg(face < 38 ? face - 33 : face - 37);
    }
    if (face < 30) {
      p.setPen(QPen(c, std::max(1, w / 14)));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRectF(w * 0.12, h * 0.12, w * 0.76, h * 0.76), 3, 3);
    }
    p.setPen(c);
    font.setPixelSize(std::max(6, face < 34 ? h / 2 : h / 3));
    p.setFont(font);
    p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, text);
  }
  p.restore();
}

// One TILE chunk: header, picture places and bitmap.
inline clBytes TileChunk(const Size& s, int faces = 42) {
  const int bw = s.w + s.dx, bh = s.h + s.dy;
  const int margin = std::max(2, s.w / 12);
  const int pw = s.w - 2 * margin, ph = s.h - 2 * margin;
  const int top = std::max(bw, bh);
  const int perRow = 14, rows = (faces + perRow - 1) / perRow;
  QImage img(std::max(2 * bw + 2 * bh, perRow * pw), top + rows * ph, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ivory(250, 246, 232), tan(214, 190, 140), green(40, 120, 90);
    DrawBody(p, 0, 0, s.w, s.h, s.dx, s.dy, ivory, tan);
    DrawBody(p, bw, 0, s.w, s.h, s.dx, s.dy, green, tan);
    DrawBody(p, 2 * bw, 0, s.h, s.w, s.dy, s.dx, ivory, tan);
    DrawBody(p, 2 * bw + bh, 0, s.h, s.w, s.dy, s.dx, green, tan);
    for (int f = 0; f < faces; ++f) DrawFace(p, f % 42, (f % perRow) * pw, top + (f / perRow) * ph, pw, ph);
  }
  const TileSetHeader header{faces, s.w, s.h, pw, ph, s.dx, s.dy, margin, margin, 0, 0, bw, 0,
                             2 * bw, 0, 2 * bw + bh, 0};
  clPoints places;
  for (int f = 0; f < faces; ++f) places.push_back({(f % perRow) * pw, top + (f / perRow) * ph});
  return ::TileChunk(header, places, Bmp(img));
}

// Glyphs: a ring (mark) and the numbers 1-19, in dark red.
inline clBytes SymbolChunk(int w, int h, int count = 20) {
  QImage img(count * w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font("DejaVu Sans");
    font.setBold(true);
    font.setPixelSize(std::max(6, h / 3));
    p.setFont(font);
    p.setPen(QPen(QColor(150, 20, 20), 2));
    for (int i = 0; i < count; ++i) {
      const QRectF cell(i * w, 0, w, h);
      if (i == 0) {
        p.drawEllipse(cell.center(), w / 5.0, w / 5.0);
      } else {
        p.drawText(cell, Qt::AlignCenter, QString::number(i));
      }
    }
  }
  clPoints places;
  for (int i = 0; i < count; ++i) places.push_back({i * w, 0});
  return ::SymbolChunk(SymbolHeader{count, w, h}, places, Bmp(img));
}

inline void WriteTileSet(const std::filesystem::path& path, const std::vector<Size>& sizes,
                         const std::string& description = "Test tiles") {
  clPackageWriter writer;
  writer.AddText(kTagDescription, description);
  for (const Size& s : sizes) writer.AddChunk(kTagTile, TileChunk(s));
  writer.Save(path.string());
}

// Symbols at the glyph sizes of the named tile sizes' faces.
inline void WriteSymbols(const std::filesystem::path& path, const std::vector<Size>& sizes) {
  clPackageWriter writer;
  for (const Size& s : sizes) writer.AddChunk(kTagSymbol, SymbolChunk(s.w / 2, s.h / 2));
  writer.Save(path.string());
}

// A window side that draws without a window: no ticks, no capture.
class StillHost : public clBoardHost {
 public:
  StillHost(int32_t width, int32_t height) : width_(width), height_(height) {}
  void PostAnimationTick() override {}
  void CaptureMouse(bool) override {}
  int32_t GameAreaWidth() const override { return width_; }
  int32_t GameAreaHeight() const override { return height_; }
  int32_t GameAreaTop() const override { return 0; }
  bool BlockDrag() const override { return true; }

 private:
  int32_t width_, height_;
};

}  // namespace fixture
