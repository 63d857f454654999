// Draws the tile sets, the blank set, the symbols file and the sample picture
// for a "[custom]" set, and writes them below the folder given.
//   tileart OUTPUT_FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "body.h"
#include "faces.h"
#include "graphics/packagewriter.h"
#include "graphics/qimage.h"
#include "graphics/tileset.h"

namespace {

struct TileSize {
  // Width and height of the upright face and the depth of the body, in pixels. Depth adds to both
  // directions: a 72 x 96 tile of depth 9 takes 81 x 105.
  int32_t w, h, d;
};

// The five named sizes first, then the larger ones for big screens.
const TileSize kSizes[] = {{72, 96, 9}, {54, 72, 7}, {45, 60, 6}, {36, 48, 5}, {27, 36, 4}, {90, 120, 11}, {108, 144, 13}};
constexpr int kFaceCount = 42;
// Shared by the TILE bitmaps and the custom picture, whose lower rows are laid out for nine
// columns.
constexpr int kColumns = 9;

using FacePainter = std::function<void(QPainter&, int face, const QRectF& area)>;

struct Look {
  BodyStyle front;
  BodyStyle back;
};

// The place of a face picture on the body: an inset with one pixel more on
// the right and below, so upright and turned tiles keep even margins.
struct PictureArea {
  int32_t margin, w, h;
};
PictureArea AreaFor(const TileSize& s) {
  // A width of 72 gives 4.68, rounded to a margin of 5 and a picture of 61 x 85. A width of 27
  // gives 1.755, so 2 and 22 x 31.
  const int32_t m = std::max(2, static_cast<int32_t>(std::lround(s.w * 0.065)));
  return {m, s.w - 2 * m - 1, s.h - 2 * m - 1};
}

QImage Canvas(int w, int h) {
  QImage canvas(w, h, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds undefined pixels, so it must be cleared before anything translucent is
  // painted on it.
  canvas.fill(Qt::transparent);
  return canvas;
}

clImage ToImage(const QImage& picture) {
  clImage image;
  ImageFromQImage(picture, image);
  return image;
}

// One TILE chunk: pictures in rows of nine, the four bodies below them.
clBytes TileSizeChunk(const TileSize& s, const Look& look, const FacePainter& paint, int faces) {
  const PictureArea area = AreaFor(s);
  const int rows = (faces + kColumns - 1) / kColumns;
  const int32_t bodyW = s.w + s.d, bodyH = s.h + s.d;
  // Wide enough for nine pictures or for the four bodies side by side. For 72 x 96 x 9 that is 9 *
  // 61 = 549 against 2 * 81 + 2 * 105 = 372.
  const int32_t width = std::max(kColumns * area.w, 2 * bodyW + 2 * bodyH);
  const int32_t top = rows * area.h;
  clImage bitmap;
  bitmap.CreateImage(width, top + std::max(bodyW, bodyH));

  clPoints pairs;
  for (int f = 0; f < faces; ++f) {
    QImage picture = Canvas(area.w, area.h);
    {
      // The inner block ends the painter before the picture is read for the copy.
      QPainter p(&picture);
      paint(p, f, QRectF(0, 0, area.w, area.h));
    }
    const int32_t x = f % kColumns * area.w, y = f / kColumns * area.h;
    bitmap.Copy(ToImage(picture), x, y);
    // Pushed in face order, so the place in the list is the face number. Face 13 lies in column 4
    // of row 1.
    pairs.emplace_back(x, y);
  }
  clImage body;
  TileSetHeader h;
  h.faceCount = faces;
  h.width = s.w, h.height = s.h;
  h.pictureWidth = area.w, h.pictureHeight = area.h;
  h.depthX = h.depthY = s.d;
  h.pictureX = h.pictureY = area.margin;
  // The bodies stand side by side below the pictures: front, back, turned front, turned back. With
  // the sizes above they start at x = 0, 81, 162 and 267. The copies below read these same fields,
  // so header and bitmap cannot drift apart.
  h.bodyX = 0, h.bodyY = top;
  h.backX = bodyW, h.backY = top;
  h.rotBodyX = 2 * bodyW, h.rotBodyY = top;
  h.rotBackX = 2 * bodyW + bodyH, h.rotBackY = top;
  RenderBody(body, s.w, s.h, s.d, look.front);
  bitmap.Copy(body, h.bodyX, h.bodyY);
  RenderBody(body, s.w, s.h, s.d, look.back);
  bitmap.Copy(body, h.backX, h.backY);
  // Turned bodies are rendered with width and height swapped, not rotated from the upright ones.
  // The shared image is copied out before the next body is rendered into it.
  RenderBody(body, s.h, s.w, s.d, look.front);
  bitmap.Copy(body, h.rotBodyX, h.rotBodyY);
  RenderBody(body, s.h, s.w, s.d, look.back);
  bitmap.Copy(body, h.rotBackX, h.rotBackY);
  return TileChunk(h, pairs, EncodeBmp32(bitmap));
}

bool WriteTileSet(const std::string& path, const std::string& description, int32_t type, int32_t level,
                  const Look& look, const FacePainter& paint, int faces = kFaceCount) {
  clPackageWriter writer;
  writer.AddChunk(kTagVersion, {2, 0, 80, 0});
  writer.AddText(kTagDescription, description);
  writer.AddNumber(kTagType, type);
  writer.AddNumber(kTagLevel, level);
  for (const TileSize& s : kSizes) writer.AddChunk(kTagTile, TileSizeChunk(s, look, paint, faces));
  return writer.Save(path);
}

bool WriteSymbols(const std::string& path) {
  clPackageWriter writer;
  writer.AddChunk(kTagVersion, {2, 0, 80, 0});
  writer.AddText(kTagDescription, "Tessellan symbols");
  constexpr int kPerRow = 10;
  for (const TileSize& s : kSizes) {
    // Rounds up to whole rows before multiplying by the height: 20 glyphs make 2 rows, a sheet of
    // 720 x 192 for the first size.
    QImage sheet = Canvas(kPerRow * s.w, (kGlyphCount + kPerRow - 1) / kPerRow * s.h);
    clPoints pairs;
    {
      QPainter p(&sheet);
      for (int g = 0; g < kGlyphCount; ++g) {
        const int x = g % kPerRow * s.w, y = g / kPerRow * s.h;
        PaintGlyph(p, g, QRectF(x, y, s.w, s.h));
        pairs.emplace_back(x, y);
      }
    }
    writer.AddChunk(kTagSymbol, SymbolChunk({kGlyphCount, s.w, s.h}, pairs, EncodeBmp32(ToImage(sheet))));
  }
  return writer.Save(path);
}

// The blank set: bodies only (one empty picture), the mask and size source
// of "[custom]" sets.
bool WriteBlank(const std::string& path, const Look& look) {
  clPackageWriter writer;
  writer.AddChunk(kTagVersion, {2, 0, 80, 0});
  writer.AddText(kTagDescription, "Blank tile bodies");
  // The painter does nothing, so the single picture stays transparent. It still takes up one row
  // above the bodies.
  for (const TileSize& s : kSizes) writer.AddChunk(kTagTile, TileSizeChunk(s, look, [](QPainter&, int, const QRectF&) {}, 1));
  return writer.Save(path);
}

// The sample picture for a "[custom]" set: 9 x 5 cells, faces on midnight
// blue with a bronze rim; cell (7, 4) is the blank tile.
bool WriteCustomPicture(const std::string& path) {
  constexpr int kCellW = 64, kCellH = 84;
  QImage picture = Canvas(kColumns * kCellW, 5 * kCellH);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const Palette night = NightPalette();
  auto cellAt = [&](int column, int row, int face) {
    const QRectF cell(column * kCellW, row * kCellH, kCellW, kCellH);
    QLinearGradient g(cell.topLeft(), cell.bottomRight());
    g.setColorAt(0, QColor(40, 58, 104));
    g.setColorAt(1, QColor(14, 22, 48));
    QPainterPath shape;
    shape.addRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    p.fillPath(shape, g);
    p.strokePath(shape, QPen(QColor(176, 132, 62), 2.5));
    // Face -1 leaves the cell bare. The insets leave a picture of 48 x 66 inside the rim.
    if (face >= 0) PaintClassicFace(p, face, cell.adjusted(8, 9, -8, -9), night);
  };
  // Goes one past the last face: 42 stands for the blank cell.
  for (int face = 0; face <= 42; ++face) {
    int column, row;
    // Columns by dragon and by wind, since the picture orders them differently from the face
    // numbers: green comes before red, and west before south. Flowers and seasons fill columns 0
    // to 3 of the same rows.
    static const int kDragons[] = {5, 4, 6}, kWinds[] = {4, 6, 5, 7};
    if (face <= 26) column = face % 9, row = face / 9;
    else if (face <= 29) column = kDragons[face - 27], row = 4;
    else if (face <= 33) column = kWinds[face - 30], row = 3;
    else if (face <= 37) column = face - 34, row = 4;
    else if (face <= 41) column = face - 38, row = 3;
    else column = 7, row = 4;
    cellAt(column, row, face < 42 ? face : -1);
  }
  // The painter is still in scope here, so it is ended by hand before the image is saved.
  p.end();
  return picture.save(QString::fromStdString(path), "PNG");
}

}  // namespace

int main(int argc, char** argv) {
  // Qt needs a GUI application object before fonts can be used, and the faces draw text.
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tileart OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];
  // Creates missing parents too, so the output folder itself need not exist.
  QDir().mkpath(QString::fromStdString(out + "/tilesets"));

  const Look classic{{{246, 240, 222}, {234, 224, 196}, {34, 118, 84}, 0.5f, 0.14f, 1.0f},
                     {{44, 128, 92}, {40, 120, 86}, {234, 224, 196}, 0.5f, 0.14f, 0.8f}};
  const Look tessel{{{252, 252, 249}, {232, 233, 236}, {46, 82, 152}, 0.45f, 0.17f, 0.9f},
                    {{56, 96, 170}, {50, 88, 160}, {232, 233, 236}, 0.45f, 0.17f, 0.8f}};
  const Look shapes{{{250, 248, 242}, {232, 228, 218}, {208, 116, 50}, 0.45f, 0.2f, 0.9f},
                    {{214, 124, 58}, {206, 116, 50}, {232, 228, 218}, 0.45f, 0.2f, 0.8f}};
  const Look blank{{{255, 255, 255}, {226, 226, 226}, {176, 176, 176}, 0.5f, 0.14f, 0.6f},
                   {{226, 226, 226}, {210, 210, 210}, {176, 176, 176}, 0.5f, 0.14f, 0.6f}};

  const Palette palette = ClassicPalette();
  bool ok = WriteTileSet(out + "/tsln.tiles", "Tessellan Classic", 0, 0, classic,
                         [&](QPainter& p, int f, const QRectF& a) { PaintClassicFace(p, f, a, palette); });
  // After a failed write the remaining ones are skipped, and files already written stay in place.
  ok = ok && WriteTileSet(out + "/tilesets/tessel.tiles", "Tessel Clear", 0, 0, tessel, PaintTesselFace);
  ok = ok && WriteTileSet(out + "/tilesets/shapes.tiles", "Shapes", kTileSetAbstract, 1, shapes, PaintShapeFace);
  ok = ok && WriteSymbols(out + "/" + kSymbolsFile);
  ok = ok && WriteBlank(out + "/" + kBlankTileSet, blank);
  ok = ok && WriteCustomPicture(out + "/tilesets/midnight.png");
  if (!ok) {
    std::fprintf(stderr, "tileart: cannot write the tile art below %s\n", out.c_str());
    return 1;
  }
  return 0;
}
