#include "graphics/tilesetio.h"

#include "kestlib/context.h"

namespace tileio {

bool ReadNumbers(clChunk& chunk, int32_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    if (!chunk.ReadNumber(out[i])) return false;
  }
  return true;
}

bool ReadPairs(clChunk& chunk, int32_t count, std::vector<int32_t>& pairs) {
  if (count < 0 || int64_t{count} * 8 > chunk.Left()) return false;
  pairs.resize(static_cast<size_t>(count) * 2);
  return ReadNumbers(chunk, pairs.data(), count * 2);
}

void ReadHeader(clChunk& chunk, TileSetHeader& header, std::vector<int32_t>& pairs, const char* context) {
  int32_t n[17];
  if (!ReadNumbers(chunk, n, 17)) RaiseContext(context);
  header = {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12], n[13], n[14], n[15], n[16]};
  if (header.faceCount <= 0 || header.faceCount > kMaxFaces || header.width <= 0 || header.height <= 0 || header.pictureWidth <= 0 ||
      header.pictureHeight <= 0 || header.pictureWidth > header.width || header.pictureHeight > header.height)
    RaiseContext(context);
  if (!ReadPairs(chunk, header.faceCount, pairs)) RaiseContext("clChunk::ReadNumber");
}

void GridCell(int32_t face, int32_t& column, int32_t& row) {
  static constexpr int8_t kDragons[3] = {5, 4, 6};
  static constexpr int8_t kWinds[4] = {4, 6, 5, 7};
  if (face <= 26) {
    column = face % 9, row = face / 9;
  } else if (face <= 29) {
    column = kDragons[face - 27], row = 4;
  } else if (face <= 33) {
    column = kWinds[face - 30], row = 3;
  } else if (face <= 37) {
    column = face - 34, row = 4;
  } else if (face <= 41) {
    column = face - 38, row = 3;
  } else {
    column = 7, row = 4;
  }
}

}  // namespace tileio
