#pragma once
// Tile set files: a package of TILE chunks (one per tile size), each a header,
// the places of the face pictures and a BMP holding pictures and tile bodies.
// Relative paths are taken in the current folder (the program's data folder).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "graphics/tileface.h"
#include "kestlib/file.h"

constexpr int32_t kTagDescription = MakeTag("DESC");
constexpr int32_t kTagType = MakeTag("TYPE");
constexpr int32_t kTagLevel = MakeTag("LEVL");
constexpr int32_t kTagTile = MakeTag("TILE");
constexpr int32_t kTagSymbol = MakeTag("SYMB");

// The 17 numbers at the start of a TILE chunk. Coordinates are pixels in the
// chunk's bitmap from its top-left corner.
struct TileSetHeader {
  int32_t faceCount = 0;                  // (x, y) pairs that follow
  int32_t width = 0, height = 0;          // top face of a tile, W x H
  int32_t pictureWidth = 0, pictureHeight = 0;
  int32_t depthX = 0, depthY = 0;         // side thickness DX, DY
  int32_t pictureX = 0, pictureY = 0;     // where pictures sit on a body
  int32_t bodyX = 0, bodyY = 0;           // upright front, (W+DX) x (H+DY)
  int32_t backX = 0, backY = 0;           // upright back
  int32_t rotBodyX = 0, rotBodyY = 0;     // rotated front, (H+DY) x (W+DX)
  int32_t rotBackX = 0, rotBackY = 0;     // rotated back
};
static_assert(sizeof(TileSetHeader) == 68);

// The 3 numbers at the start of a SYMB chunk.
struct SymbolHeader {
  int32_t count = 0, width = 0, height = 0;
};

// Set types: 0 and 1 ordinary, 2 a "[custom]" set made from a picture, 3 an
// abstract set for the puzzles; above 1 only for "abstract" choices.
constexpr int32_t kTileSetCustom = 2;
constexpr int32_t kTileSetAbstract = 3;

// Names of files the listing and custom sets use.
inline constexpr char kBlankTileSet[] = "tilesets/tileset.blank";
inline constexpr char kSymbolsFile[] = "tsln.symbol";

struct clTileSize {
  int32_t width = 0, height = 0, depthX = 0, depthY = 0;
};
struct clSymbolSize {
  int32_t width = 0, height = 0;
};

// What the listing knows of one set, without its pictures.
class clTileSetInfo {
 public:
  // Reads description, type, level, tile and symbol sizes. Clears the entry
  // and returns false on any failure.
  bool Read(const std::string& path);
  // A "[custom]" entry for a picture, with the blank set's sizes after the
  // picture's own.
  bool FromPicture(const std::string& picturePath, const clTileSetInfo& blankInfo);
  void Clear();

  bool SizeOf(int k, int32_t& width, int32_t& height) const;
  bool DepthOf(int k, int32_t& depthX, int32_t& depthY) const;
  bool SymbolSizeOf(int k, int32_t& width, int32_t& height) const;
  int SizeCount() const { return static_cast<int>(sizes.size()); }
  int SymbolSizeCount() const { return static_cast<int>(symbolSizes.size()); }

  std::string path;
  std::string description;
  std::vector<clTileSize> sizes;
  std::vector<clSymbolSize> symbolSizes;
  int32_t type = 0;
  int32_t level = 0;
  bool custom = false;
  // Why the last Read failed (a context text), for diagnosis only.
  const char* error = nullptr;
};

// One size of one set, loaded into ready-made tile images.
class clTileSet {
 public:
  clTileSet() = default;
  clTileSet(const clTileSet&) = delete;
  clTileSet& operator=(const clTileSet&) = delete;
  clTileSet(clTileSet&&) = default;
  clTileSet& operator=(clTileSet&&) = default;

  // TILE chunk k of an ordinary set. A repeat of the last successful load
  // returns true without reading anything, and so does going back to the
  // size of the same set held before it (a window being laid out swings
  // between two sizes). A failure lets both go. The header and the bitmap are
  // read and checked here; the face tiles are composited at the first call
  // of Tile or RotatedTile, since a screen without a board never draws them.
  bool Load(const std::string& path, int k);
  // Size k of a "[custom]" set made from a picture: 0 the picture's own
  // cells, 1 and up the sizes of the blank set (blankPath).
  bool LoadCustom(const std::string& picturePath, int k, const std::string& blankPath = kBlankTileSet);
  // Lets the set and the size held beside it go.
  void Free();

  // The upright tile of face f (W+DX) x (H+DY), or null when f is out of
  // range or the faces could not be made (Error says why).
  const clImage* Tile(TileFace f) const;
  // The rotated tile (H+DY) x (W+DX); null for "[custom]" sets.
  const clImage* RotatedTile(TileFace f) const;
  const clImage& Front() const { return front_; }
  const clImage& Back() const { return back_; }
  const clImage& RotatedFront() const { return rotatedFront_; }
  const clImage& RotatedBack() const { return rotatedBack_; }

  bool IsLoaded() const { return tileCount_ > 0; }
  int32_t TileCount() const { return tileCount_; }
  int32_t Width() const { return header_.width; }
  int32_t Height() const { return header_.height; }
  int32_t DepthX() const { return header_.depthX; }
  int32_t DepthY() const { return header_.depthY; }
  const TileSetHeader& Header() const { return header_; }
  const std::string& LoadedPath() const { return loadedPath_; }
  int LoadedSize() const { return loadedSize_; }
  bool IsCustom() const { return loadedCustom_; }
  // The context text of the last failure, for diagnosis only.
  const char* Error() const { return error_; }

 private:
  void LoadOrdinary(const std::string& path, int k);
  void LoadPicture(const std::string& picturePath, int k, const std::string& blankPath);
  void CutBodies(const clImage& bitmap);
  // Composites the faces of an ordinary set from the kept bitmap, once.
  bool MakeFaces() const;
  void CreateTileImages(const clImage& bitmap, const std::vector<int32_t>& pairs) const;
  void CreateRotatedTiles(const clImage& bitmap, const std::vector<int32_t>& pairs) const;
  void BuildTileImages(const clImage& picture, const clImage& blankBitmap);
  void AllocateTiles(std::vector<clImage>& tiles, int32_t w, int32_t h) const;
  void Remember(const std::string& path, int k, bool custom);
  void Clear();
  bool Holds(const std::string& path, int k) const;

  TileSetHeader header_;
  int32_t tileCount_ = 0;
  // Made on first use (see MakeFaces); the bitmap and the picture places
  // are held until then.
  mutable std::vector<clImage> tiles_;
  mutable std::vector<clImage> rotatedTiles_;
  mutable clImage bitmap_;
  mutable std::vector<int32_t> pairs_;
  mutable bool facesPending_ = false;
  clImage front_, back_, rotatedFront_, rotatedBack_;
  std::string loadedPath_;
  int loadedSize_ = -1;
  bool loadedCustom_ = false;
  mutable const char* error_ = nullptr;
  // The size of the same set loaded before this one.
  std::unique_ptr<clTileSet> spare_;
};

// Glyphs of one size from a SYMB chunk: views into one decoded bitmap.
class clSymbols {
 public:
  clSymbols() = default;
  clSymbols(const clSymbols&) = delete;
  clSymbols& operator=(const clSymbols&) = delete;
  clSymbols(clSymbols&&) = default;
  clSymbols& operator=(clSymbols&&) = default;

  bool Load(const std::string& path, int k);
  // The size ChooseSymbolSize picks for tiles of W x H. The file's sizes are
  // read once per path and the file is opened only when that size is
  // neither the one loaded nor the one loaded before it.
  bool LoadFor(const std::string& path, int32_t width, int32_t height);
  void Free();
  const clImage* Glyph(int i) const;
  int32_t Count() const { return static_cast<int32_t>(glyphs_.size()); }
  int32_t GlyphWidth() const { return header_.width; }
  int32_t GlyphHeight() const { return header_.height; }
  const std::string& LoadedPath() const { return loadedPath_; }
  int LoadedSize() const { return loadedSize_; }
  const char* Error() const { return error_; }

 private:
  void LoadChunk(clChunk& chunk, const std::string& path, int k);
  bool ReadSizes(clChunk& chunk, const std::string& path);
  void Clear();
  bool Holds(const std::string& path, int k) const { return !glyphs_.empty() && loadedPath_ == path && loadedSize_ == k; }

  SymbolHeader header_;
  clImage bitmap_;
  clTileSetInfo sizes_;  // the symbol sizes of sizes_.path
  std::unique_ptr<clSymbols> spare_;  // the size of the same file loaded before
  std::vector<clImage> glyphs_;
  std::string loadedPath_;
  int loadedSize_ = -1;
  const char* error_ = nullptr;
};

// Glyph numbers the games use.
namespace glyph {
constexpr int kMark = 0;                  // plain mark
constexpr int Number(int n) { return n; } // 1-9, the suit numbers
constexpr int kWindFirst = 10;            // 10-13: winds 30-33
constexpr int kMarkA = 14;
constexpr int kMarkB = 15;
// Dragons 27, 28, 29 use glyphs 17, 19, 18.
constexpr int Dragon(TileFace f) { return f == 27 ? 17 : (f == 28 ? 19 : 18); }
constexpr int Wind(TileFace f) { return kWindFirst + (f - 30); }
}  // namespace glyph

// The symbol size for tiles of W x H: an exact match, else the largest size
// that fits, else the smallest one. 0 with fewer than 2 sizes.
int ChooseSymbolSize(const clTileSetInfo& symbolsInfo, int32_t width, int32_t height);
// Reads the symbols file's sizes and loads the size chosen for W x H.
bool LoadSymbolsFor(clSymbols& symbols, int32_t width, int32_t height, const std::string& path = kSymbolsFile);

// Lists the installed sets: "*.tiles" here, "tilesets/*.tiles", the older
// installation's folder (registry), then pictures in "tilesets" as
// "[custom]" sets when the blank set reads. Leaves `list` as it was when no
// "*.tiles" file is found. blankInfo receives the blank set's info.
bool BuildTileSetList(std::vector<clTileSetInfo>& list, clTileSetInfo& blankInfo);
// The same with the older installation's folder given (empty: none).
bool BuildTileSetList(std::vector<clTileSetInfo>& list, clTileSetInfo& blankInfo, const std::string& olderFolder);
// The folder of an older installation from the registry, or empty.
std::string OlderInstallationFolder();
