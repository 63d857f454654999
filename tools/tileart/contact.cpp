// Contact sheets: one PNG per installed tile set showing every face at every
// size, upright and turned, with the bodies; and one for the symbols. The
// sets are read back through the game's own loaders.
//   tileart-sheets DATA_FOLDER OUTPUT_FOLDER
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "graphics/qimage.h"
#include "graphics/tileset.h"
#include "kestlib/file.h"

namespace {

constexpr int kPerRow = 14;
constexpr int kGap = 4;
constexpr clColour kFelt = MakeColour(38, 84, 56, 255);

// Rounds up to whole rows: 15 tiles take (15 + 13) / 14 = 2 rows.
int32_t RowsHeight(int count, int32_t h) { return (count + kPerRow - 1) / kPerRow * (h + kGap); }

// Draws one loaded size at y; returns the height used.
int32_t DrawSize(clImage* sheet, const clTileSet& set, int32_t y) {
  // With a null sheet nothing is drawn and the height is still added up. Callers use this to size
  // the image first, so measuring and drawing cannot drift apart. The cell includes the sides of
  // the tile, not just its face.
  const int32_t w = set.Width() + set.DepthX(), h = set.Height() + set.DepthY();
  int32_t used = 0;
  auto grid = [&](auto tileOf, int count, int32_t cw, int32_t ch) {
    for (int f = 0; f < count; ++f) {
      const clImage* tile = tileOf(f);
      // A face without an image leaves its cell empty, so later faces keep their positions. Face
      // 15 goes to column 1 of row 1.
      if (tile && sheet) sheet->AlphaOver(*tile, kGap + f % kPerRow * (cw + kGap), y + used + f / kPerRow * (ch + kGap));
    }
    used += RowsHeight(count, ch);
  };
  grid([&](int f) { return set.Tile(f); }, set.TileCount(), w, h);
  // Turned tiles swap width and height. The first one decides whether the set has a turned grid at
  // all.
  if (set.RotatedTile(0)) grid([&](int f) { return set.RotatedTile(f); }, set.TileCount(), h, w);
  const clImage* bodies[] = {&set.Front(), &set.Back(), &set.RotatedFront(), &set.RotatedBack()};
  int32_t x = kGap, tallest = 0;
  // The four bodies stand side by side below the grids. Turned and upright ones differ in height,
  // so the tallest sets the space used.
  for (const clImage* body : bodies) {
    if (sheet) sheet->AlphaOver(*body, x, y + used);
    x += body->Width() + kGap;
    tallest = std::max(tallest, body->Height());
  }
  return used + tallest + 3 * kGap;
}

bool LoadSize(clTileSet& set, const clTileSetInfo& info, int k) {
  return info.custom ? set.LoadCustom(info.path, k) : set.Load(info.path, k);
}

// One size alone, at full scale, for a close look.
bool WriteSizeSheet(const clTileSet& set, const std::string& file) {
  // Wide enough for turned tiles too, whose width is the upright height, hence the larger of the
  // two.
  const int32_t width = kGap + kPerRow * (std::max(set.Width() + set.DepthX(), set.Height() + set.DepthY()) + kGap);
  clImage sheet;
  // The first call measures, the one below draws. The extra gap makes up for drawing starting at
  // kGap instead of 0.
  sheet.CreateImage(width, DrawSize(nullptr, set, 0) + kGap);
  sheet.Fill(kFelt);
  DrawSize(&sheet, set, kGap);
  return QImageFromImage(sheet).save(QString::fromStdString(file));
}

bool WriteSheet(const clTileSetInfo& info, const std::string& file) {
  clTileSet set;
  int32_t width = 0, height = 0;
  // First pass: loads each size in turn, writes its own sheet and adds up the room the combined
  // sheet needs. The set object is reused, so the second pass has to load the sizes again.
  for (int k = 0; k < info.SizeCount(); ++k) {
    if (!LoadSize(set, info, k)) return false;
    // Cuts the last four characters, so the name must end in ".png". For "sheet-a.png" and a 40 x
    // 56 face the result is "sheet-a-40x56.png".
    const std::string sizeFile = file.substr(0, file.size() - 4) + "-" + std::to_string(set.Width()) + "x" +
                                 std::to_string(set.Height()) + ".png";
    if (!WriteSizeSheet(set, sizeFile)) return false;
    width = std::max(width, kGap + kPerRow * (std::max(set.Width() + set.DepthX(), set.Height() + set.DepthY()) + kGap));
    height += DrawSize(nullptr, set, 0);
  }
  clImage sheet;
  sheet.CreateImage(width, height + kGap);
  sheet.Fill(kFelt);
  int32_t y = kGap;
  for (int k = 0; k < info.SizeCount(); ++k) {
    LoadSize(set, info, k);
    // Moves down by the same heights the first pass added up, which is why the sheet is exactly
    // tall enough.
    y += DrawSize(&sheet, set, y);
  }
  return QImageFromImage(sheet).save(QString::fromStdString(file));
}

bool WriteSymbolSheet(const std::string& file) {
  clTileSetInfo info;
  if (!info.Read(kSymbolsFile)) return false;
  int32_t width = 0, height = kGap;
  for (const clSymbolSize& s : info.symbolSizes) {
    // Leaves room for 20 glyphs of the widest size in a row; heights are summed because each size
    // gets a row of its own.
    width = std::max(width, kGap + 20 * (s.width + kGap));
    height += s.height + kGap;
  }
  clImage sheet;
  sheet.CreateImage(width, height);
  sheet.Fill(MakeColour(64, 64, 64, 255));
  clSymbols symbols;
  int32_t y = kGap;
  for (int k = 0; k < info.SymbolSizeCount(); ++k) {
    if (!symbols.Load(kSymbolsFile, k)) return false;
    for (int g = 0; g < symbols.Count(); ++g) sheet.AlphaOver(*symbols.Glyph(g), kGap + g * (symbols.GlyphWidth() + kGap), y);
    y += symbols.GlyphHeight() + kGap;
  }
  return QImageFromImage(sheet).save(QString::fromStdString(file));
}

std::string SheetName(const clTileSetInfo& info) {
  std::string name = info.path;
  // Replaces the separators so that a path such as "a/b c.x" becomes the single file name part
  // "a-b-c-x" and does not point into a subfolder.
  for (char& c : name) {
    if (c == '/' || c == '.' || c == ' ') c = '-';
  }
  return "sheet-" + name + ".png";
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: tileart-sheets DATA_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  // Made absolute before the data folder is set, so the output path does not depend on the working
  // folder from here on.
  const std::string out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath().toStdString();
  QDir().mkpath(QString::fromStdString(out));
  if (!kest::SetFolder(argv[1])) return 1;
  std::vector<clTileSetInfo> list;
  clTileSetInfo blank;
  // Nothing can be drawn without a list, so this stops the run, unlike a single set that fails
  // below.
  if (!BuildTileSetList(list, blank, "")) {
    std::fprintf(stderr, "tileart-sheets: no tile sets in %s\n", argv[1]);
    return 1;
  }
  int failures = 0;
  for (const clTileSetInfo& info : list) {
    const std::string file = out + "/" + SheetName(info);
    const bool ok = WriteSheet(info, file);
    std::printf("%s  %s: %s\n", ok ? "wrote" : "FAILED", info.description.c_str(), file.c_str());
    // Adds 1 for a failed sheet and goes on, so the remaining sets and the symbols still get
    // theirs. The exit code reports the failure at the end.
    failures += !ok;
  }
  const bool symbols = WriteSymbolSheet(out + "/sheet-symbols.png");
  std::printf("%s  symbols\n", symbols ? "wrote" : "FAILED");
  return failures || !symbols ? 1 : 0;
}
