#pragma once
// Reading the numbers of TILE and SYMB chunks (inside the graphics library).
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/tileset.h"
#include "kestlib/file.h"

namespace tileio {

// A "[custom]" picture: 9 columns and 5 rows of cells; its own size has
// sides 8 pixels thick.
constexpr int32_t kGridColumns = 9;
constexpr int32_t kGridRows = 5;
constexpr int32_t kCustomDepth = 8;
constexpr int32_t kCustomFaces = 42;
constexpr int32_t kBlankFace = 42;
// Sets have 42 faces and may carry a few more that no game deals; symbols
// files about twenty glyphs. Counts beyond these are damage, refused before
// anything is held for them.
constexpr int32_t kMaxFaces = 1024;
constexpr int32_t kMaxGlyphs = 1024;

bool ReadNumbers(clChunk& chunk, int32_t* out, int count);
// count (x, y) pairs; false for a negative count or one the chunk cannot hold.
bool ReadPairs(clChunk& chunk, int32_t count, std::vector<int32_t>& pairs);
// The 17 header numbers with their checks (faceCount at most kMaxFaces),
// then the pairs; raises `context` for a bad header and "clChunk::ReadNumber"
// for short pairs.
void ReadHeader(clChunk& chunk, TileSetHeader& header, std::vector<int32_t>& pairs, const char* context);
// Column and row of face f in a "[custom]" picture (42: the blank tile).
void GridCell(int32_t face, int32_t& column, int32_t& row);
// The width and height a picture file declares, from its first bytes only:
// PNG and JPEG by the extension (as the decoder picks them), else or when
// those fail a BMP. False when no header of those kinds reads.
bool PictureSize(const std::string& path, int32_t& width, int32_t& height);

}  // namespace tileio
