// Tile set and symbols files: the listing info, every TILE size and every
// SYMB size.
#include "fuzz_support.h"
#include "graphics/tileset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzPath(FuzzFile(data, size, ".tiles"));
}

int FuzzPath(const std::string& path) {
  clTileSetInfo info;
  info.Read(path);
  for (int k = 0; k < 4; ++k) {
    clTileSet set;
    if (set.Load(path, k)) {
      for (int f = 0; f < set.TileCount(); f += 5) set.Tile(f)->Pixel(0, 0);
    }
    clSymbols symbols;
    if (symbols.Load(path, k)) symbols.Glyph(symbols.Count() - 1)->Pixel(0, 0);
  }
  return 0;
}
