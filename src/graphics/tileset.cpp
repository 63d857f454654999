// Loading one size of a tile set into ready-made tile images.
#include "graphics/tileset.h"

#include "graphics/tilesetio.h"
#include "kestlib/context.h"

namespace {

// A set with fewer faces is refused, since the games deal faces 0 to 41; extra faces are kept.
constexpr int32_t kMinimumFaces = 42;
// Upper bounds that no real set comes near (the largest shipped size holds
// about two million pixels for all its tiles, upright and turned); they keep
// a damaged header from asking for more than 64 MB.
constexpr int32_t kMaxTileSide = 4096;
constexpr int64_t kMaxTilePixels = int64_t{1} << 24;

// A new image holding the w x h rectangle of src at (x, y); parts outside
// src stay transparent.
void CutOut(const clImage& src, int32_t x, int32_t y, int32_t w, int32_t h, clImage& out) {
  // Turns a failed allocation into the exception used throughout loading, so callers need no
  // result to test.
  if (!out.CreateImage(w, h)) RaiseContext("clImage::CreateImage");
  const clRect rect = clRect::Sized(x, y, w, h);
  out.Copy(src, 0, 0, &rect);
}

// The factor 2 counts upright and turned images: 42 faces of 100 x 130 come to 1092000 pixels. The
// side limits are tested first, which keeps the product well within 64 bits.
void CheckTileSize(int32_t w, int32_t h, int32_t count) {
  if (w < 1 || h < 1 || w > kMaxTileSide || h > kMaxTileSide || int64_t{w} * h * count * 2 > kMaxTilePixels)
    RaiseContext("clImage::CreateImage");
}

// The blank cell extruded into a body: composited at (depth, depth) down to
// (0, 0), so the sides show to the right and below.
// The cell of face f in a "[custom]" picture, as a view.
void CellOf(const clImage& picture, int32_t face, clImage& out) {
  // Whole-number division: pixels left over at the right and bottom edges belong to no cell.
  const int32_t w = picture.Width() / tileio::kGridColumns, h = picture.Height() / tileio::kGridRows;
  int32_t column = 0, row = 0;
  tileio::GridCell(face, column, row);
  out.View(picture, column * w, row * h, w, h);
}

// A depth of 3 lays down four copies, at 3, 2, 1 and 0; the last one covers the others and forms
// the face. The body must already exist, larger than the cell by depth.
void Extrude(const clImage& cell, int32_t depth, clImage& body) {
  for (int32_t d = depth; d >= 0; --d) body.Compose(cell, d, d);
}

}  // namespace

void clTileSet::Free() {
  Clear();
  spare_.reset();
}

// Leaves the spare and error_ alone, which lets Load empty the current set while it still holds
// the other size.
void clTileSet::Clear() {
  tiles_.clear();
  rotatedTiles_.clear();
  bitmap_.Free();
  pairs_.clear();
  facesPending_ = false;
  front_.Free();
  back_.Free();
  rotatedFront_.Free();
  rotatedBack_.Free();
  header_ = {};
  tileCount_ = 0;
  loadedPath_.clear();
  loadedSize_ = -1;
  loadedCustom_ = false;
}

// The first request for a face of an ordinary set builds the whole set of faces. Null means that f
// is out of range or that building failed.
const clImage* clTileSet::Tile(TileFace f) const {
  if (!MakeFaces()) return nullptr;
  return f >= 0 && f < static_cast<int32_t>(tiles_.size()) ? &tiles_[f] : nullptr;
}

// Custom sets fill no turned faces, so the result is null for them.
const clImage* clTileSet::RotatedTile(TileFace f) const {
  if (!MakeFaces()) return nullptr;
  return f >= 0 && f < static_cast<int32_t>(rotatedTiles_.size()) ? &rotatedTiles_[f] : nullptr;
}

// Finishes the work LoadOrdinary put off. Though const, it fills members without a lock, so the
// first request must not come from two threads at once.
bool clTileSet::MakeFaces() const {
  if (!facesPending_) return true;
  // Cleared before the work, so a failure is not repeated at each request; later calls find empty
  // lists and return null.
  facesPending_ = false;
  const char* failed = nullptr;
  try {
    CreateTileImages(bitmap_, pairs_);
  } catch (const clContextError&) {
    failed = "clTileSet::CreateTileImages";
  }
  if (!failed) {
    try {
      CreateRotatedTiles(bitmap_, pairs_);
    } catch (const clContextError&) {
      failed = "clTileSet::CreateRotatedTiles";
    }
  }
  // The source pixels are needed only for cutting faces, so they go whether or not that worked.
  // The bodies are copies of their own and remain.
  bitmap_.Free();
  pairs_.clear();
  pairs_.shrink_to_fit();
  if (failed) {
    error_ = failed;
    // A failure in either step drops both lists, so upright faces never remain without their
    // turned ones.
    tiles_.clear();
    rotatedTiles_.clear();
    return false;
  }
  return true;
}

void clTileSet::Remember(const std::string& path, int k, bool custom) {
  loadedPath_ = path;
  loadedSize_ = k;
  loadedCustom_ = custom;
}

// tileCount_ must be set beforehand, as it decides how many images are made.
void clTileSet::AllocateTiles(std::vector<clImage>& tiles, int32_t w, int32_t h) const {
  tiles.resize(static_cast<size_t>(tileCount_));
  for (clImage& tile : tiles) {
    if (!tile.CreateImage(w, h)) RaiseContext("clImage::CreateImage");
  }
}

// A custom set never counts, even with the same path and size number, because its faces were made
// differently.
bool clTileSet::Holds(const std::string& path, int k) const {
  return IsLoaded() && !loadedCustom_ && loadedPath_ == path && loadedSize_ == k;
}

// Keeps up to two sizes of one file: the current one and a spare. Asking for the spare's size
// exchanges the two without reading the file.
bool clTileSet::Load(const std::string& path, int k) {
  if (Holds(path, k)) return true;
  // Taken out first, because the moves below shift the whole object and would otherwise carry a
  // spare inside a spare.
  std::unique_ptr<clTileSet> spare = std::move(spare_);
  if (spare && spare->Holds(path, k)) {
    clTileSet current(std::move(*this));
    *this = std::move(*spare);
    *spare = std::move(current);
    spare_ = std::move(spare);
    return true;
  }
  // Only another size of the same ordinary file is worth keeping; changing to a different file
  // drops the spare.
  if (IsLoaded() && !loadedCustom_ && loadedPath_ == path) {
    if (!spare) spare = std::make_unique<clTileSet>();
    *spare = std::move(*this);
  } else {
    spare.reset();
  }
  // A moved-from object is not sure to be empty, so it is reset before loading.
  Clear();
  error_ = nullptr;
  try {
    LoadOrdinary(path, k);
    Remember(path, k, false);
    spare_ = std::move(spare);
    return true;
  } catch (const clContextError& e) {
    error_ = e.text;
    Clear();
    return false;
  }
}

void clTileSet::LoadOrdinary(const std::string& path, int k) {
  clChunk chunk;
  // k counts the tile chunks in the file, one for each size.
  if (!chunk.Open(path) || !chunk.Find(kTagTile, k)) RaiseContext("clChunk::Find");
  std::vector<int32_t> pairs;
  tileio::ReadHeader(chunk, header_, pairs, "clTileSet::ReadHeader");
  if (header_.faceCount < kMinimumFaces) RaiseContext("clTileSet::Load");
  if (!bitmap_.LoadImage(chunk.ReadRest())) RaiseContext("clTileSet::ReadBitmap");
  tileCount_ = header_.faceCount;
  CheckTileSize(header_.width + header_.depthX, header_.height + header_.depthY, tileCount_);
  // Replaces the general image error with the name of this step, which ends up in error_.
  try {
    CutBodies(bitmap_);
  } catch (const clContextError&) {
    RaiseContext("clTileSet::CreateTileImages");
  }
  // From here the faces wait for MakeFaces, which needs both bitmap_ and pairs_, so neither may be
  // released earlier.
  pairs_ = std::move(pairs);
  facesPending_ = true;
}

// The bodies come first: shades and overlays are made from them as soon as
// a set is chosen.
void clTileSet::CutBodies(const clImage& bitmap) {
  const TileSetHeader& h = header_;
  const int32_t w = h.width + h.depthX, ht = h.height + h.depthY;
  CutOut(bitmap, h.bodyX, h.bodyY, w, ht, front_);
  CutOut(bitmap, h.backX, h.backY, w, ht, back_);
  // The turned bodies are separate pictures in the bitmap, with width and height exchanged.
  CutOut(bitmap, h.rotBodyX, h.rotBodyY, ht, w, rotatedFront_);
  CutOut(bitmap, h.rotBackX, h.rotBackY, ht, w, rotatedBack_);
}

void clTileSet::CreateTileImages(const clImage& bitmap, const std::vector<int32_t>& pairs) const {
  const TileSetHeader& h = header_;
  const int32_t w = h.width + h.depthX, ht = h.height + h.depthY;
  AllocateTiles(tiles_, w, ht);
  for (int32_t f = 0; f < tileCount_; ++f) {
    // Each face has two numbers in pairs: face 5 finds its left and top at 10 and 11.
    const clRect picture = clRect::Sized(pairs[2 * f], pairs[2 * f + 1], h.pictureWidth, h.pictureHeight);
    tiles_[f].Copy(front_, 0, 0);
    tiles_[f].AlphaOver(bitmap, h.pictureX, h.pictureY, &picture);
  }
}

void clTileSet::CreateRotatedTiles(const clImage& bitmap, const std::vector<int32_t>& pairs) const {
  const TileSetHeader& h = header_;
  AllocateTiles(rotatedTiles_, h.height + h.depthY, h.width + h.depthX);
  clImage picture, turned;
  for (int32_t f = 0; f < tileCount_; ++f) {
    // Cut into an image of its own first, because RotateLeft turns a whole image.
    CutOut(bitmap, pairs[2 * f], pairs[2 * f + 1], h.pictureWidth, h.pictureHeight, picture);
    if (!turned.RotateLeft(picture)) RaiseContext("clImage::CreateImage");
    rotatedTiles_[f].Copy(rotatedFront_, 0, 0);
    // A left turn sends the top edge to the left, so pictureY becomes the x position, and y comes
    // from the former right margin less one: width 60 with a 48-wide picture at 5 gives 60 - 5 -
    // 48 - 1 = 6.
    rotatedTiles_[f].AlphaOver(turned, h.pictureY, h.width - h.pictureX - h.pictureWidth - 1);
  }
}

// ------------------------------------------------------------ custom sets

bool clTileSet::LoadCustom(const std::string& picturePath, int k, const std::string& blankPath) {
  if (IsLoaded() && loadedCustom_ && loadedPath_ == picturePath && loadedSize_ == k) return true;
  // Free and not Clear: custom sets keep no spare.
  Free();
  error_ = nullptr;
  try {
    LoadPicture(picturePath, k, blankPath);
    Remember(picturePath, k, true);
    return true;
  } catch (const clContextError& e) {
    error_ = e.text;
    Free();
    return false;
  }
}

// Size 0 takes the picture's cells at their own size. A higher k scales them to a tile of the
// blank set, so k = 3 uses its tile chunk 2.
void clTileSet::LoadPicture(const std::string& picturePath, int k, const std::string& blankPath) {
  if (k < 0) RaiseContext("clTileSet::Load");
  clImage picture;
  if (!picture.LoadFile(picturePath)) RaiseContext("clImage::LoadFile");
  const int32_t cellWidth = picture.Width() / tileio::kGridColumns;
  const int32_t cellHeight = picture.Height() / tileio::kGridRows;
  if (cellWidth < 1 || cellHeight < 1) RaiseContext("clTileSet::Load");
  tileCount_ = tileio::kCustomFaces;
  clImage blankCell;
  CellOf(picture, tileio::kBlankFace, blankCell);

  if (k == 0) {
    header_ = {tileCount_, cellWidth, cellHeight, cellWidth, cellHeight, tileio::kCustomDepth, tileio::kCustomDepth};
    const int32_t w = cellWidth + tileio::kCustomDepth, h = cellHeight + tileio::kCustomDepth;
    CheckTileSize(w, h, tileCount_);
    AllocateTiles(tiles_, w, h);
    if (!front_.CreateImage(w, h)) RaiseContext("clImage::CreateImage");
    Extrude(blankCell, tileio::kCustomDepth, front_);
    clImage face;
    for (int32_t f = 0; f < tileCount_; ++f) {
      CellOf(picture, f, face);
      tiles_[f].Copy(front_, 0, 0);
      tiles_[f].AlphaOver(face, 0, 0);
    }
  } else {
    clChunk chunk;
    if (!chunk.Open(blankPath) || !chunk.Find(kTagTile, k - 1)) RaiseContext("clTileSet::ReadBlankHeader");
    TileSetHeader blank;
    std::vector<int32_t> pairs;
    tileio::ReadHeader(chunk, blank, pairs, "clTileSet::ReadBlankHeader");
    clImage bitmap;
    if (!bitmap.LoadImage(chunk.ReadRest())) RaiseContext("clTileSet::ReadBitmap");
    // Sizes and depth come from the blank set, while the face count is the custom one. The picture
    // rectangle becomes the full face, as the cells are scaled to cover it.
    header_ = blank;
    header_.faceCount = tileCount_;
    header_.pictureWidth = blank.width;
    header_.pictureHeight = blank.height;
    header_.pictureX = header_.pictureY = 0;
    try {
      BuildTileImages(picture, bitmap);
    } catch (const clContextError&) {
      RaiseContext("clTileSet::BuildTileImages");
    }
  }
  // Custom sets have no back or turned body of their own: the back repeats the front, and both
  // turned bodies derive from it. front_ must therefore be finished by now.
  if (!back_.Duplicate(front_) || !rotatedFront_.RotateLeft(front_) || !rotatedBack_.Duplicate(rotatedFront_))
    RaiseContext("clImage::CreateImage");
}

// Needs header_ and tileCount_ already set by LoadPicture. The blank set's body serves as a mask
// for the scaled cells, first for the bare body and then for each face.
void clTileSet::BuildTileImages(const clImage& picture, const clImage& blankBitmap) {
  const TileSetHeader& h = header_;
  const int32_t w = h.width + h.depthX, ht = h.height + h.depthY;
  CheckTileSize(w, ht, tileCount_);
  AllocateTiles(tiles_, w, ht);
  clImage source, scaled, mask;
  CutOut(blankBitmap, h.bodyX, h.bodyY, w, ht, mask);
  CellOf(picture, tileio::kBlankFace, source);
  if (!scaled.ScaleArea(source, h.width, h.height)) RaiseContext("clImage::CreateImage");
  if (!front_.CreateImage(w, ht)) RaiseContext("clImage::CreateImage");
  Extrude(scaled, h.depthX, front_);
  front_.Modulate(mask);
  for (int32_t f = 0; f < tileCount_; ++f) {
    CellOf(picture, f, source);
    if (!scaled.ScaleArea(source, h.width, h.height)) RaiseContext("clImage::CreateImage");
    // Each face goes through the mask by itself, because it is laid over a front_ that has already
    // been modulated.
    scaled.Modulate(mask);
    tiles_[f].Copy(front_, 0, 0);
    tiles_[f].AlphaOver(scaled, 0, 0);
  }
}
