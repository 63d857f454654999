#pragma once
// Writing package files (tile sets, the blank set, symbols) and 32-bit
// memory bitmaps: used by the art generators and by tests.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/image.h"
#include "graphics/tileset.h"

using clBytes = std::vector<uint8_t>;
using clPoints = std::vector<std::pair<int32_t, int32_t>>;

void AppendInt32(clBytes& bytes, int32_t value);
void AppendInt16(clBytes& bytes, int16_t value);

// A complete 32-bit BMP file image (file header, 40-byte information
// header, bottom-up rows) of the image, alpha included.
clBytes EncodeBmp32(const clImage& image);

// Header, picture places and bitmap of one TILE or SYMB chunk.
clBytes TileChunk(const TileSetHeader& header, const clPoints& pictures, const clBytes& bitmap);
clBytes SymbolChunk(const SymbolHeader& header, const clPoints& glyphs, const clBytes& bitmap);

class clPackageWriter {
 public:
  void AddChunk(int32_t tag, const clBytes& data);
  // DESC: the text and its NUL.
  void AddText(int32_t tag, const std::string& text);
  void AddNumber(int32_t tag, int32_t value);
  // "TSPK", the length of the chunk area, then the chunks.
  clBytes Bytes() const;
  bool Save(const std::string& path) const;

 private:
  clBytes area_;
};
