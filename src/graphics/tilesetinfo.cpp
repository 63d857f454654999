// What the listing reads of a tile set, and the listing itself.
#include <algorithm>

#include "graphics/tileset.h"
#include "graphics/tilesetio.h"
#include "kestlib/context.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"

namespace {

// Description and marks are cut together to this capacity, so a long description can lose part or
// all of its mark.
constexpr std::size_t kNameCapacity = 64;
constexpr char kOldKindMark[] = "  [TSLN1]";

// A set is of the new kind when its first TILE bitmap is a 32-bit, 1-plane
// bitmap (with alpha); anything else, unreadable included, is the old kind.
bool IsNewKind(clChunk& chunk) {
  // The face count and the 64 bytes after it make up the 68 bytes of TileSetHeader; the other 16
  // numbers are read just to get past them to the pairs.
  int32_t faceCount = 0;
  uint8_t rest[64];
  if (!chunk.Find(kTagTile, 0) || !chunk.ReadNumber(faceCount) || !chunk.ReadBytes(rest, 64)) return false;
  // The pairs are passed over, never held: their count comes from the file.
  if (faceCount < 0 || int64_t{faceCount} * 8 > chunk.Left() || !chunk.SkipBytes(faceCount * 8)) return false;
  // A BMP opens with a 14-byte file header and an information header of at least 40 bytes. Planes
  // are at bytes 12-13 of the latter and bits per pixel at 14-15, low byte first, so 0x20 0x00
  // gives 32.
  uint8_t fileHeader[14], info[40];
  if (!chunk.ReadBytes(fileHeader, 14) || !chunk.ReadBytes(info, 40)) return false;
  const int planes = info[12] | (info[13] << 8);
  const int bits = info[14] | (info[15] << 8);
  return planes == 1 && bits == 32;
}

// Needs info.path to be set, since the path stands in for a missing DESC chunk. IsNewKind moves
// the chunk to the first TILE, which does no harm because Find starts again from the top of the
// package.
void ReadDescription(clChunk& chunk, clTileSetInfo& info) {
  const bool newKind = IsNewKind(chunk);
  std::string text = info.path;
  if (chunk.Find(kTagDescription, 0)) {
    std::string bytes(static_cast<std::size_t>(std::max(chunk.Left(), 0)), '\0');
    if (!chunk.ReadBytes(bytes.data(), static_cast<int32_t>(bytes.size())))
      RaiseContext("clTileSetInfo::ReadDescription");
    // The text ends at the first zero byte. Without one, find gives npos and the whole chunk is
    // taken.
    text = bytes.substr(0, bytes.find('\0'));
  }
  if (!newKind) text += kOldKindMark;
  info.description = kest::Truncate(text, kNameCapacity);
}

// A missing chunk is no error and leaves value as the caller set it, which is 0 after Clear. A
// chunk that is there but too short for a number raises.
void ReadOptionalNumber(clChunk& chunk, int32_t tag, int32_t& value, const char* context) {
  if (chunk.Find(tag, 0) && !chunk.ReadNumber(value)) RaiseContext(context);
}

// One walk over the file for all sizes: looking each chunk up by its number
// would read the file once per chunk.
void ReadTiles(clChunk& chunk, clTileSetInfo& info) {
  // Next continues from the end of the current chunk, so it doesn't matter that just 28 bytes of
  // each are read. A file without TILE chunks leaves sizes empty and still counts as read.
  for (bool more = chunk.First(kTagTile); more; more = chunk.Next(kTagTile)) {
    int32_t n[7];
    if (!tileio::ReadNumbers(chunk, n, 7)) RaiseContext("clTileSetInfo::ReadTiles");
    // The numbers follow TileSetHeader: n[0] is the face count, n[1] and n[2] the top face, n[3]
    // and n[4] the picture, n[5] and n[6] the depth.
    info.sizes.push_back({n[1], n[2], n[5], n[6]});
  }
}

void ReadSymbols(clChunk& chunk, clTileSetInfo& info) {
  for (bool more = chunk.First(kTagSymbol); more; more = chunk.Next(kTagSymbol)) {
    int32_t n[3];
    if (!tileio::ReadNumbers(chunk, n, 3)) RaiseContext("clTileSetInfo::ReadSymbols");
    // n[0] is the glyph count, which the listing doesn't keep. The index in symbolSizes is the
    // number k of the SYMB chunk.
    info.symbolSizes.push_back({n[1], n[2]});
  }
}

// Cuts at either kind of slash: "tilesets/oak.png" gives "oak.png", and a bare name comes back
// whole.
std::string FileName(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

// ------------------------------------------------------------ clTileSetInfo

void clTileSetInfo::Clear() {
  path.clear();
  description.clear();
  sizes.clear();
  symbolSizes.clear();
  type = level = 0;
  custom = false;
  error = nullptr;
}

bool clTileSetInfo::Read(const std::string& p) {
  Clear();
  try {
    clChunk chunk;
    if (!chunk.Open(p)) RaiseContext("clTileSetInfo::Read");
    // Set before ReadDescription, which falls back on it.
    path = kest::Truncate(p, kest::kPathCapacity);
    ReadDescription(chunk, *this);
    ReadOptionalNumber(chunk, kTagType, type, "clTileSetInfo::ReadType");
    ReadOptionalNumber(chunk, kTagLevel, level, "clTileSetInfo::ReadLevel");
    ReadTiles(chunk, *this);
    ReadSymbols(chunk, *this);
    custom = false;
    return true;
  } catch (const clContextError& e) {
    // Drops whatever was read before the failing step, so a half-filled entry never gets out. The
    // error is stored afterwards because Clear resets it.
    Clear();
    error = e.text;
    return false;
  }
}

bool clTileSetInfo::FromPicture(const std::string& picturePath, const clTileSetInfo& blankInfo) {
  Clear();
  // The blank set's sizes are needed below. Passing this same entry as blankInfo also ends here,
  // since Clear has just emptied it.
  if (blankInfo.sizes.empty()) return false;
  // Only the size is wanted, so only the header is read; a picture without
  // a readable header is skipped quietly, one damaged further on is told
  // when it is chosen.
  int32_t pictureWidth = 0, pictureHeight = 0;
  if (!tileio::PictureSize(picturePath, pictureWidth, pictureHeight)) return false;
  // Whole-number division drops the leftover pixels: a 580 x 403 picture has cells of 580 / 9 = 64
  // by 403 / 5 = 80. A picture under 9 pixels wide or 5 high gives 0 and is refused below.
  const int32_t cellWidth = pictureWidth / tileio::kGridColumns;
  const int32_t cellHeight = pictureHeight / tileio::kGridRows;
  if (cellWidth < 1 || cellHeight < 1) return false;
  path = kest::Truncate(picturePath, kest::kPathCapacity);
  description = kest::Truncate(FileName(picturePath) + " [custom]", kNameCapacity);
  // The picture's own cells must come first: size 0 is the picture's and size k from 1 up is size
  // k - 1 of the blank set, the numbering clTileSet::LoadCustom expects.
  sizes.push_back({cellWidth, cellHeight, tileio::kCustomDepth, tileio::kCustomDepth});
  sizes.insert(sizes.end(), blankInfo.sizes.begin(), blankInfo.sizes.end());
  type = kTileSetCustom;
  level = 0;
  custom = true;
  return true;
}

bool clTileSetInfo::SizeOf(int k, int32_t& width, int32_t& height) const {
  // An index out of range leaves width and height untouched, as the two methods below do with
  // their results.
  if (k < 0 || k >= SizeCount()) return false;
  width = sizes[k].width;
  height = sizes[k].height;
  return true;
}

bool clTileSetInfo::DepthOf(int k, int32_t& depthX, int32_t& depthY) const {
  if (k < 0 || k >= SizeCount()) return false;
  depthX = sizes[k].depthX;
  depthY = sizes[k].depthY;
  return true;
}

bool clTileSetInfo::SymbolSizeOf(int k, int32_t& width, int32_t& height) const {
  if (k < 0 || k >= SymbolSizeCount()) return false;
  width = symbolSizes[k].width;
  height = symbolSizes[k].height;
  return true;
}

// ------------------------------------------------------------------ listing

std::string OlderInstallationFolder() {
  clRegistryKey key;
  std::string folder;
  if (!key.Open("software\\Vantrel\\TSLN\\1.0\\options") || !key.ReadString("path", folder)) return {};
  // An empty value or one starting with '*' counts as no folder. BuildTileSetList makes the same
  // test on a folder handed to it directly.
  if (folder.empty() || folder[0] == '*') return {};
  return folder;
}

bool BuildTileSetList(std::vector<clTileSetInfo>& list, clTileSetInfo& blankInfo) {
  return BuildTileSetList(list, blankInfo, OlderInstallationFolder());
}

namespace {

// Every file of the pattern, as the finder names it.
std::vector<std::string> FilesOf(const std::string& pattern) {
  std::vector<std::string> paths;
  clFileFinder finder;
  // A folder whose name fits the pattern is passed over. No match gives an empty list.
  for (bool more = finder.First(pattern); more; more = finder.Next()) {
    std::string path;
    if (!finder.IsFolder() && finder.Path(path)) paths.push_back(path);
  }
  return paths;
}

bool DescriptionListed(const std::vector<clTileSetInfo>& list, const std::string& description) {
  return std::any_of(list.begin(), list.end(), [&](const clTileSetInfo& e) { return e.description == description; });
}

}  // namespace

bool BuildTileSetList(std::vector<clTileSetInfo>& list, clTileSetInfo& blankInfo, const std::string& olderFolder) {
  const std::vector<std::string> here = FilesOf("*.tiles");
  const std::vector<std::string> below = FilesOf("tilesets/*.tiles");
  // Returns before list or blankInfo is touched. An older installation's sets don't count here, so
  // they can't make up a list by themselves.
  if (here.empty() && below.empty()) return false;
  std::vector<std::string> older;
  if (!olderFolder.empty() && olderFolder[0] != '*') older = FilesOf(olderFolder + kest::kSeparator + "*.tiles");

  std::vector<std::string> pictures;
  // When the blank set can't be read, blankInfo is left cleared and no picture is looked for,
  // since FromPicture would refuse each one without sizes.
  if (blankInfo.Read(kBlankTileSet)) {
    for (const char* pattern : {"tilesets/*.jpg", "tilesets/*.bmp", "tilesets/*.png"}) {
      const std::vector<std::string> found = FilesOf(pattern);
      pictures.insert(pictures.end(), found.begin(), found.end());
    }
  }

  std::vector<clTileSetInfo> entries;
  entries.reserve(here.size() + below.size() + older.size() + pictures.size());
  // One entry serves all the loops, because Read and FromPicture both clear it first. Files that
  // fail to read are left out without a message.
  clTileSetInfo info;
  for (const auto* group : {&here, &below}) {
    for (const std::string& path : *group) {
      if (info.Read(path)) entries.push_back(info);
    }
  }
  for (const std::string& path : older) {
    // An older set is dropped when its description is already listed, whichever group that came
    // from. The sets of the two current folders aren't compared with each other, so equal
    // descriptions there both stay.
    if (info.Read(path) && !DescriptionListed(entries, info.description)) entries.push_back(info);
  }
  for (const std::string& path : pictures) {
    if (info.FromPicture(path, blankInfo)) entries.push_back(info);
  }
  // The list is replaced in one go at the end. It can become empty, with true returned, when files
  // were found but none could be read.
  list = std::move(entries);
  return true;
}
