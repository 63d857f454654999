/*
 * Builds package files and 32-bit bitmaps as byte vectors in memory. TileChunk and SymbolChunk lay
 * out a chunk's data as numbers, places and bitmap; the writer puts a tag and length before such
 * data and collects the chunks in call order. Bytes adds the package header, and Save writes that
 * result to disk.
 */
#include "graphics/packagewriter.h"

#include <cstring>

#include "kestlib/file.h"

// Writes the lowest byte first on any machine: -2 becomes FE FF FF FF.
void AppendInt32(clBytes& bytes, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void AppendInt16(clBytes& bytes, int16_t value) {
  const auto u = static_cast<uint16_t>(value);
  bytes.push_back(static_cast<uint8_t>(u));
  bytes.push_back(static_cast<uint8_t>(u >> 8));
}

clBytes EncodeBmp32(const clImage& image) {
  const int32_t w = image.Width(), h = image.Height();
  const int32_t pixelBytes = w * h * 4;
  clBytes out;
  out.reserve(54 + static_cast<size_t>(pixelBytes));
  out.push_back('B');
  out.push_back('M');
  // The whole file's length, counting the 14 + 40 header bytes; the 54 two fields later is where
  // the pixels start.
  AppendInt32(out, 54 + pixelBytes);
  AppendInt32(out, 0);
  AppendInt32(out, 54);
  AppendInt32(out, 40);
  AppendInt32(out, w);
  AppendInt32(out, h);
  AppendInt16(out, 1);
  AppendInt16(out, 32);
  AppendInt32(out, 0);  // no compression
  AppendInt32(out, pixelBytes);
  AppendInt32(out, 2835);
  AppendInt32(out, 2835);
  AppendInt32(out, 0);
  AppendInt32(out, 0);
  // Row counts from the top, so going down from h - 1 stores the bottom row first. Four-byte
  // pixels need no row padding.
  for (int32_t y = h - 1; y >= 0; --y) {
    const uint8_t* row = image.Row(y);
    out.insert(out.end(), row, row + static_cast<size_t>(w) * 4);
  }
  return out;
}

namespace {

clBytes Chunk(const int32_t* numbers, int count, const clPoints& points, const clBytes& bitmap) {
  clBytes out;
  for (int i = 0; i < count; ++i) AppendInt32(out, numbers[i]);
  for (const auto& [x, y] : points) {
    AppendInt32(out, x);
    AppendInt32(out, y);
  }
  out.insert(out.end(), bitmap.begin(), bitmap.end());
  return out;
}

}  // namespace

clBytes TileChunk(const TileSetHeader& header, const clPoints& pictures, const clBytes& bitmap) {
  int32_t numbers[17];
  // Relies on TileSetHeader starting with seventeen packed int32_t values in file order; a field
  // inserted among them would change the format.
  std::memcpy(numbers, &header, sizeof numbers);
  return Chunk(numbers, 17, pictures, bitmap);
}

clBytes SymbolChunk(const SymbolHeader& header, const clPoints& glyphs, const clBytes& bitmap) {
  const int32_t numbers[3] = {header.count, header.width, header.height};
  return Chunk(numbers, 3, glyphs, bitmap);
}

void clPackageWriter::AddChunk(int32_t tag, const clBytes& data) {
  AppendInt32(area_, tag);
  AppendInt32(area_, static_cast<int32_t>(data.size()));
  area_.insert(area_.end(), data.begin(), data.end());
}

// The length includes the final zero: "abc" is stored with length 4.
void clPackageWriter::AddText(int32_t tag, const std::string& text) {
  clBytes data(text.begin(), text.end());
  data.push_back(0);
  AddChunk(tag, data);
}

void clPackageWriter::AddNumber(int32_t tag, int32_t value) {
  clBytes data;
  AppendInt32(data, value);
  AddChunk(tag, data);
}

// The length leaves out the eight header bytes: a single AddNumber gives an area of 12 and 20
// bytes in total.
clBytes clPackageWriter::Bytes() const {
  clBytes out;
  AppendInt32(out, kTagPackage);
  AppendInt32(out, static_cast<int32_t>(area_.size()));
  out.insert(out.end(), area_.begin(), area_.end());
  return out;
}

bool clPackageWriter::Save(const std::string& path) const {
  const clBytes bytes = Bytes();
  return kest::ReplaceFile(path, bytes.data(), bytes.size());
}
