#pragma once
// The binary ".layout" file: a 72-byte header and one 96-byte record per
// tile place, in drawing order. All numbers little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace layoutfile {

constexpr int kMaxPlaces = 576;
constexpr int kListSize = 8;  // entries of a coverList or supportList
constexpr int kHeaderSize = 72;
constexpr int kRecordSize = 96;
constexpr int kNameCapacity = 64;  // at most 63 bytes used
constexpr uint16_t kVersion = 256;
constexpr uint16_t kWriteProtected = 1;  // flags bit 0: delivered with the program

// Index kinds: shipped, made by a player, more than 144 places.
constexpr int32_t kKindProtected = 1;
constexpr int32_t kKindPlayer = 2;
constexpr int32_t kKindLarge = 3;

// Limits a layout must keep to be loaded: coordinates are finite and small,
// and the board extent (whole tiles per axis) stays one the display can
// draw. Real layouts need a few dozen at most.
constexpr double kMaxCoordinate = 1.0e6;
constexpr int kMaxExtent = 256;

}  // namespace layoutfile

struct clLayoutRecord {
  double x = 0.0, y = 0.0, z = 0.0;
  // Record numbers of other places, ended by -1 when fewer than 8.
  int32_t cover[layoutfile::kListSize] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int32_t support[layoutfile::kListSize] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

struct clLayoutData {
  std::string name;
  uint16_t flags = 0;
  std::vector<clLayoutRecord> records;
};

struct clLayoutHeader {
  std::string name;
  uint16_t flags = 0;
  int32_t count = 0;
  int32_t kind = 0;
};

namespace layoutfile {

// The header alone (for the layout index): version 256 and N <= 576.
bool ReadHeader(const std::string& path, clLayoutHeader& header);
// False when the file cannot be read or its write-protected flag is set.
bool IsWritable(const std::string& path);

// The whole file. Refuses another version, N above 576, a short read,
// coordinates that are not finite or beyond the limits above, and boards
// wider than kMaxExtent in any direction. List entries after the first
// negative one are ignored; entries naming the place itself or no place
// of the layout are dropped, so every remaining entry is a valid index.
bool Read(const std::string& path, clLayoutData& data);
bool Parse(const uint8_t* bytes, std::size_t size, clLayoutData& data);
bool Write(const std::string& path, const clLayoutData& data);
std::vector<uint8_t> Serialize(const clLayoutData& data);

// The extent rule shared by the board and the checks: whole tiles covering
// a span, int(ceil(span) + 1.01).
int ExtentOf(double span);

}  // namespace layoutfile
