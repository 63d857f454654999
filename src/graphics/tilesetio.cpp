/*
 * Finds out how big a picture is from its header bytes and reads the numbers of TILE and SYMB
 * chunks with their checks. PictureSize picks a header reader by extension and falls back to the
 * BMP one; each reader starts from the top of the file, so a failed try doesn't disturb the next.
 * ReadHeader builds on ReadPairs and ReadNumbers and raises a context text, while those two report
 * failure by returning false. GridCell is plain arithmetic that places a face in the grid of a
 * "[custom]" picture.
 */
#include "graphics/tilesetio.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "kestlib/context.h"

namespace tileio {

namespace {

uint32_t Big32(const uint8_t* b) { return uint32_t{b[0]} << 24 | uint32_t{b[1]} << 16 | uint32_t{b[2]} << 8 | b[3]; }
int32_t Little32(const uint8_t* b) {
  return static_cast<int32_t>(uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24);
}

// Within what the decoders accept.
bool SizeIn(int64_t w, int64_t h, int32_t& width, int32_t& height) {
  // width and height are written just on success, so a refused header leaves the caller's values
  // alone.
  if (w < 1 || h < 1 || w * h > clImage::kMaxPixels) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

// The signature, then the IHDR chunk that must come first.
bool PngSize(clFile& file, int32_t& width, int32_t& height) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t b[24];
  // 24 bytes cover the signature (8), the chunk length (4), "IHDR" (4), then width at 16 and
  // height at 20, both high byte first.
  if (!file.Seek(0) || !file.Read(b, 24) || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0)
    return false;
  return SizeIn(Big32(b + 16), Big32(b + 20), width, height);
}

// Walks the markers up to the first start of frame; a bounded number of
// segments, each skipped by its length.
bool JpegSize(clFile& file, int32_t& width, int32_t& height) {
  uint8_t b[4];
  if (!file.Seek(0) || !file.Read(b, 2) || b[0] != 0xFF || b[1] != 0xD8) return false;
  for (int segment = 0; segment < 1024; ++segment) {
    if (!file.Read(b, 2) || b[0] != 0xFF) return false;
    const uint8_t marker = b[1];
    if (marker == 0xFF) {  // fill byte: the marker follows
      // Goes back one byte so that this 0xFF is read again as the start of the next pair: FF FF C0
      // is taken as FF FF, then FF C0.
      if (file.Skip(-1) < 0) return false;
      continue;
    }
    // These markers stand alone with no length after them; reading one would take the next marker
    // for a length.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) continue;
    if (!file.Read(b, 2)) return false;
    // The length counts its own two bytes, hence the minimum of 2 and the skip of length - 2
    // below: a length of 16 leaves 14 bytes to pass.
    const int length = b[0] << 8 | b[1];
    if (length < 2) return false;
    // C0 to CF are start of frame markers except C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic coding conditioning).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      uint8_t f[5];
      if (length < 7 || !file.Read(f, 5)) return false;
      // The frame holds the precision, then height, then width, high byte first, so width comes
      // from the last two bytes: 02 80 is 640.
      return SizeIn(f[3] << 8 | f[4], f[1] << 8 | f[2], width, height);
    }
    if (file.Skip(length - 2) < 0) return false;
  }
  return false;
}

// The checks the bitmap decoder makes before it reads a pixel: an
// information header of 40 bytes or more, one plane, a known depth, rows
// stored bottom-up and all of them inside the file.
bool BmpSize(clFile& file, int32_t& width, int32_t& height) {
  uint8_t b[30];
  const int64_t size = file.Size();
  if (size < 54 || !file.Seek(0) || !file.Read(b, 30) || b[0] != 'B' || b[1] != 'M') return false;
  const int64_t offset = Little32(b + 10), w = Little32(b + 18), h = Little32(b + 22);
  const int planes = b[26] | b[27] << 8, bits = b[28] | b[29] << 8;
  int64_t row = -1;
  // Rows are padded to a multiple of 4 bytes. At 24 bits a width of 10 takes 30 bytes, and (30 +
  // 3) / 4 * 4 = 32.
  switch (bits) {
    case 1: row = ((w + 7) / 8 + 3) / 4 * 4; break;
    case 4: row = ((w + 1) / 2 + 3) / 4 * 4; break;
    case 8: row = (w + 3) / 4 * 4; break;
    case 16: row = (2 * w + 3) / 4 * 4; break;
    case 24: row = (3 * w + 3) / 4 * 4; break;
    case 32: row = 4 * w; break;
    default: return false;
  }
  // A height below 1 also refuses bitmaps stored top-down, which have a negative one. A negative
  // width can get through here, as its row is negative too, and is refused by SizeIn.
  if (Little32(b + 14) < 40 || planes != 1 || offset < 14 || offset > size || h < 1 || row * h > size - offset) return false;
  return SizeIn(w, h, width, height);
}

std::string LowerExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto cut = path.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "sets.old/oak" has no extension.
  if (dot == std::string::npos || (cut != std::string::npos && dot < cut)) return {};
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

bool PictureSize(const std::string& path, int32_t& width, int32_t& height) {
  clFile file;
  if (!file.Open(path)) return false;
  const std::string ext = LowerExtension(path);
  if (ext == "png" && PngSize(file, width, height)) return true;
  if ((ext == "jpg" || ext == "jpeg") && JpegSize(file, width, height)) return true;
  // Also reached when the PNG or JPEG reader fails, so a BMP under a wrong extension still gives
  // its size.
  return BmpSize(file, width, height);
}

// A failure part of the way leaves the numbers read so far in out.
bool ReadNumbers(clChunk& chunk, int32_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    if (!chunk.ReadNumber(out[i])) return false;
  }
  return true;
}

bool ReadPairs(clChunk& chunk, int32_t count, std::vector<int32_t>& pairs) {
  // Checked before the resize, so a damaged count can't ask for a huge vector. 42 pairs need 336
  // bytes and give 84 numbers.
  if (count < 0 || int64_t{count} * 8 > chunk.Left()) return false;
  pairs.resize(static_cast<size_t>(count) * 2);
  return ReadNumbers(chunk, pairs.data(), count * 2);
}

void ReadHeader(clChunk& chunk, TileSetHeader& header, std::vector<int32_t>& pairs, const char* context) {
  int32_t n[17];
  if (!ReadNumbers(chunk, n, 17)) RaiseContext(context);
  // The order must stay that of the fields in TileSetHeader.
  header = {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[12], n[13], n[14], n[15], n[16]};
  if (header.faceCount <= 0 || header.faceCount > kMaxFaces || header.width <= 0 || header.height <= 0 || header.pictureWidth <= 0 ||
      header.pictureHeight <= 0 || header.pictureWidth > header.width || header.pictureHeight > header.height)
    RaiseContext(context);
  if (!ReadPairs(chunk, header.faceCount, pairs)) RaiseContext("clChunk::ReadNumber");
}

// Faces 0-26 fill the top three rows in order: face 14 is at column 5, row 1. The later groups
// share rows 3 and 4, with dragons and winds placed by table: face 27 is at column 5, row 4, and
// face 31 at column 6, row 3. Any face above 41 gets the blank cell, and no face reaches column 8
// of the last two rows.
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
