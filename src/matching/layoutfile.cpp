/*
 * Reads and writes the binary layout file: a header, then one fixed-size record per place, with
 * numbers stored low byte first. Read fetches the header and as many record bytes as it announces,
 * and Parse turns them into layout data while checking version, count, lists and coordinates.
 * Serialize builds the same bytes for Write. The offsets in ParseHeader and Parse must agree with
 * those in Serialize, as each side spells them out for itself.
 */
#include "matching/layoutfile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "kestlib/file.h"
#include "kestlib/text.h"

namespace layoutfile {
namespace {

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters: 01 02 00
// 00 gives 1 + 2 * 256 = 513.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
double GetDouble(const uint8_t* p) {
  const uint64_t bits = static_cast<uint64_t>(Get32(p)) | (static_cast<uint64_t>(Get32(p + 4)) << 32);
  return std::bit_cast<double>(bits);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void PutDouble(uint8_t* p, double v) {
  const uint64_t bits = std::bit_cast<uint64_t>(v);
  Put32(p, static_cast<uint32_t>(bits));
  Put32(p + 4, static_cast<uint32_t>(bits >> 32));
}

// Needs kHeaderSize readable bytes, and leaves `header` untouched when it fails.
bool ParseHeader(const uint8_t* h, clLayoutHeader& header) {
  const uint16_t version = Get16(h + 64);
  const uint32_t count = Get32(h + 68);
  // The count is compared unsigned, so a stored negative number looks huge and is refused before
  // the cast below.
  if (version != kVersion || count > static_cast<uint32_t>(kMaxPlaces)) return false;
  const char* text = reinterpret_cast<const char*>(h);
  // strnlen stops at the capacity, so a name that has no closing zero is still bounded.
  header.name = kest::Truncate(std::string_view(text, strnlen(text, kNameCapacity)), kNameCapacity);
  header.flags = Get16(h + 66);
  header.count = static_cast<int32_t>(count);
  header.kind = (header.flags & kWriteProtected) ? kKindProtected : kKindPlayer;
  // Size outranks protection: above 144 places the kind is large whatever the flag says.
  if (header.count > 144) header.kind = kKindLarge;
  return true;
}

// Copies one list up to its first negative entry, keeping only entries that
// name another place of the layout.
void ReadList(const uint8_t* p, int32_t self, int32_t count, int32_t* out) {
  int kept = 0;
  for (int k = 0; k < kListSize; ++k) {
    const auto v = static_cast<int32_t>(Get32(p + 4 * k));
    if (v < 0) break;
    if (v < count && v != self) out[kept++] = v;
  }
  // Fills the whole rest of the list, so that no slot of `out` is left unset.
  std::fill(out + kept, out + kListSize, -1);
}

bool CoordinatesUsable(const std::vector<clLayoutRecord>& records) {
  if (records.empty()) return true;
  double lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    // Starting each bound at the opposite limit lets the first record replace both.
    lo[a] = kMaxCoordinate;
    hi[a] = -kMaxCoordinate;
  }
  for (const clLayoutRecord& r : records) {
    const double v[3] = {r.x, r.y, r.z};
    for (int a = 0; a < 3; ++a) {
      // Written so that NaN fails too.
      if (!(std::fabs(v[a]) <= kMaxCoordinate)) return false;
      lo[a] = std::min(lo[a], v[a]);
      hi[a] = std::max(hi[a], v[a]);
    }
  }
  // Only the spread matters here, so a small board may lie away from 0; clLayout::Normalise shifts
  // it later.
  for (int a = 0; a < 3; ++a) {
    if (ExtentOf(hi[a] - lo[a]) > kMaxExtent) return false;
  }
  return true;
}

}  // namespace

// The number of whole tiles for places spread over `span`: 0 gives 1, 2 gives 3, 2.5 gives 4.
// Callers must bound the span first, since converting NaN or a huge value to int is undefined.
int ExtentOf(double span) { return static_cast<int>(std::ceil(span) + 1.01); }

// Success says nothing about the records behind the header, which are not read.
bool ReadHeader(const std::string& path, clLayoutHeader& header) {
  clFile file;
  uint8_t h[kHeaderSize];
  if (!file.Open(path) || !file.Read(h, kHeaderSize)) return false;
  return ParseHeader(h, header);
}

// Looks at the flag alone, without the version check; a file that cannot be read counts as not
// writable.
bool IsWritable(const std::string& path) {
  clFile file;
  uint8_t h[kHeaderSize];
  if (!file.Open(path) || !file.Read(h, kHeaderSize)) return false;
  return (Get16(h + 66) & kWriteProtected) == 0;
}

bool Parse(const uint8_t* bytes, std::size_t size, clLayoutData& data) {
  clLayoutHeader header;
  if (size < static_cast<std::size_t>(kHeaderSize) || !ParseHeader(bytes, header)) return false;
  const auto n = static_cast<std::size_t>(header.count);
  // The size was found to be at least kHeaderSize, so the subtraction cannot wrap. Bytes beyond
  // the last record are ignored.
  if (size - kHeaderSize < n * kRecordSize) return false;
  std::vector<clLayoutRecord> records(n);
  for (std::size_t i = 0; i < n; ++i) {
    const uint8_t* p = bytes + kHeaderSize + i * kRecordSize;
    clLayoutRecord& r = records[i];
    r.x = GetDouble(p);
    r.y = GetDouble(p + 8);
    r.z = GetDouble(p + 16);
    // x, y and z take the first 24 bytes, the cover list the next 32, and the support list starts
    // at 56.
    ReadList(p + 24, static_cast<int32_t>(i), header.count, r.cover);
    ReadList(p + 56, static_cast<int32_t>(i), header.count, r.support);
  }
  // `data` is assigned only after this last check, so a failed call leaves it as it was.
  if (!CoordinatesUsable(records)) return false;
  data.name = header.name;
  data.flags = header.flags;
  data.records = std::move(records);
  return true;
}

bool Read(const std::string& path, clLayoutData& data) {
  clFile file;
  uint8_t h[kHeaderSize];
  if (!file.Open(path) || !file.Read(h, kHeaderSize)) return false;
  clLayoutHeader header;
  // Checked before the buffer is made, so the count that sizes it is at most kMaxPlaces.
  if (!ParseHeader(h, header)) return false;
  std::vector<uint8_t> bytes(kHeaderSize + static_cast<std::size_t>(header.count) * kRecordSize);
  std::memcpy(bytes.data(), h, kHeaderSize);
  if (header.count > 0 && !file.Read(bytes.data() + kHeaderSize, header.count * kRecordSize)) return false;
  return Parse(bytes.data(), bytes.size(), data);
}

std::vector<uint8_t> Serialize(const clLayoutData& data) {
  // Extra records are cut off here, while Write refuses such data beforehand and so never stores a
  // shortened layout.
  const std::size_t n = std::min<std::size_t>(data.records.size(), kMaxPlaces);
  // The zero fill also pads a short name, which is how ParseHeader finds its end.
  std::vector<uint8_t> bytes(kHeaderSize + n * kRecordSize, 0);
  const std::string name = kest::Truncate(data.name, kNameCapacity);
  std::memcpy(bytes.data(), name.data(), name.size());
  Put16(bytes.data() + 64, kVersion);
  Put16(bytes.data() + 66, data.flags);
  Put32(bytes.data() + 68, static_cast<uint32_t>(n));
  for (std::size_t i = 0; i < n; ++i) {
    uint8_t* p = bytes.data() + kHeaderSize + i * kRecordSize;
    const clLayoutRecord& r = data.records[i];
    PutDouble(p, r.x);
    PutDouble(p + 8, r.y);
    PutDouble(p + 16, r.z);
    for (int k = 0; k < kListSize; ++k) {
      // An entry of -1 is stored as four 0xFF bytes, which ReadList reads back as negative, the
      // end of the list.
      Put32(p + 24 + 4 * k, static_cast<uint32_t>(r.cover[k]));
      Put32(p + 56 + 4 * k, static_cast<uint32_t>(r.support[k]));
    }
  }
  return bytes;
}

bool Write(const std::string& path, const clLayoutData& data) {
  if (data.records.size() > static_cast<std::size_t>(kMaxPlaces)) return false;
  const std::vector<uint8_t> bytes = Serialize(data);
  // The old file stays whole unless the new one reached the disk.
  return kest::ReplaceFile(path, bytes.data(), bytes.size());
}

}  // namespace layoutfile
