// Glyphs of the symbols file, and the choice of glyph size for a tile size.
#include "graphics/tileset.h"
#include "graphics/tilesetio.h"
#include "kestlib/context.h"

// Drops the remembered sizes and the spare as well, whereas Clear empties only the loaded glyphs;
// LoadFor depends on that difference.
void clSymbols::Free() {
  Clear();
  sizes_.Clear();
  spare_.reset();
}

void clSymbols::Clear() {
  // The glyphs are views into bitmap_, so they go before it.
  glyphs_.clear();
  bitmap_.Free();
  header_ = {};
  loadedPath_.clear();
  loadedSize_ = -1;
}

const clImage* clSymbols::Glyph(int i) const {
  return i >= 0 && i < static_cast<int>(glyphs_.size()) ? &glyphs_[i] : nullptr;
}

// Loads exactly size k and, unlike LoadFor, keeps neither the sizes nor a spare.
bool clSymbols::Load(const std::string& path, int k) {
  if (!glyphs_.empty() && loadedPath_ == path && loadedSize_ == k) return true;
  Free();
  error_ = nullptr;
  try {
    clChunk chunk;
    if (!chunk.Open(path)) RaiseContext("clChunk::Find");
    LoadChunk(chunk, path, k);
    return true;
  } catch (const clContextError& e) {
    error_ = e.text;
    Free();
    return false;
  }
}

bool clSymbols::ReadSizes(clChunk& chunk, const std::string& path) {
  sizes_.Clear();
  for (bool more = chunk.First(kTagSymbol); more; more = chunk.Next(kTagSymbol)) {
    int32_t n[3];
    if (!tileio::ReadNumbers(chunk, n, 3)) {
      sizes_.Clear();
      return false;
    }
    // The position in the list is the chunk index that LoadChunk later looks up; n[0], the glyph
    // count, is not needed here.
    sizes_.symbolSizes.push_back({n[1], n[2]});
  }
  // Set only after the last chunk has been read, so a matching path means a complete list.
  sizes_.path = path;
  return true;
}

// Picks the glyph size for a tile size and makes it current, keeping the previous size of the same
// file as a spare. Switching back and forth between two sizes then needs no reading.
bool clSymbols::LoadFor(const std::string& path, int32_t width, int32_t height) {
  clChunk chunk;
  bool open = false;
  if (path.empty() || sizes_.path != path) {
    open = chunk.Open(path);
    // Sizes that do not read leave the first size to be tried.
    if (!open || !ReadSizes(chunk, path)) sizes_.Clear();
  }
  const int k = !path.empty() && sizes_.path == path ? ChooseSymbolSize(sizes_, width, height) : 0;
  if (Holds(path, k)) return true;
  // Held locally while loading; if the load fails, the spare is dropped along with the rest.
  std::unique_ptr<clSymbols> spare = std::move(spare_);
  if (spare && spare->Holds(path, k)) {
    // Only the glyphs change places; the sizes stay with this object.
    std::swap(glyphs_, spare->glyphs_);
    // loadedPath_ needs no swap, because a spare is kept only for the file this object has loaded.
    std::swap(bitmap_, spare->bitmap_);
    std::swap(header_, spare->header_);
    std::swap(loadedSize_, spare->loadedSize_);
    spare_ = std::move(spare);
    return true;
  }
  if (!glyphs_.empty() && loadedPath_ == path) {
    if (!spare) spare = std::make_unique<clSymbols>();
    // Glyphs and bitmap move together, since the glyphs point into that bitmap's pixels.
    spare->glyphs_ = std::move(glyphs_);
    spare->bitmap_ = std::move(bitmap_);
    spare->header_ = header_;
    spare->loadedPath_ = loadedPath_;
    spare->loadedSize_ = loadedSize_;
  } else {
    spare.reset();
  }
  // Clear and not Free, because the sizes just read must outlast the change of glyphs.
  Clear();
  error_ = nullptr;
  try {
    if (!open && !chunk.Open(path)) RaiseContext("clChunk::Find");
    LoadChunk(chunk, path, k);
    spare_ = std::move(spare);
    return true;
  } catch (const clContextError& e) {
    error_ = e.text;
    Free();
    return false;
  }
}

// Reads in the chunk's order: three numbers, the glyph places, then the bitmap. A failure throws
// with members half filled, and both callers answer with Free.
void clSymbols::LoadChunk(clChunk& chunk, const std::string& path, int k) {
  if (!chunk.Find(kTagSymbol, k)) RaiseContext("clChunk::Find");
  int32_t n[3];
  if (!tileio::ReadNumbers(chunk, n, 3)) RaiseContext("clSymbols::ReadHeader");
  header_ = {n[0], n[1], n[2]};
  // The count is limited before it decides how many pairs are read and how many glyphs are
  // allocated.
  if (header_.count <= 0 || header_.count > tileio::kMaxGlyphs || header_.width <= 0 || header_.height <= 0)
    RaiseContext("clSymbols::ReadHeader");
  std::vector<int32_t> pairs;
  if (!tileio::ReadPairs(chunk, header_.count, pairs)) RaiseContext("clChunk::ReadNumber");
  if (!bitmap_.LoadImage(chunk.ReadRest())) RaiseContext("clSymbols::ReadBitmap");
  // Glyphs are views into the bitmap, each wholly inside it.
  glyphs_.resize(static_cast<size_t>(header_.count));
  for (int32_t i = 0; i < header_.count; ++i) {
    const clRect rect = clRect::Sized(pairs[2 * i], pairs[2 * i + 1], header_.width, header_.height);
    if (rect.left < 0 || rect.top < 0 || rect.right > bitmap_.Width() || rect.bottom > bitmap_.Height() ||
        rect.right < rect.left || rect.bottom < rect.top)
      RaiseContext("clSymbols::CreateSymbols");
    glyphs_[i].View(bitmap_, rect);
  }
  // Recorded last, so a path and size are remembered only for a complete set of glyphs.
  loadedPath_ = path;
  loadedSize_ = k;
}

// An exact match wins, otherwise the largest size that fits, otherwise the smallest. With 10x10,
// 20x20 and 40x40, a 30x30 tile gets index 1; with 20x20 and 10x10, a 5x5 tile also gets index 1.
int ChooseSymbolSize(const clTileSetInfo& info, int32_t width, int32_t height) {
  const int n = info.SymbolSizeCount();
  if (n < 2) return 0;
  const auto fits = [&](const clSymbolSize& s) { return s.width <= width && s.height <= height; };
  const auto exact = [&](const clSymbolSize& s) { return s.width == width && s.height == height; };
  int best = 0;
  if (exact(info.symbolSizes[0])) return 0;
  for (int s = 1; s < n; ++s) {
    const clSymbolSize& size = info.symbolSizes[s];
    const clSymbolSize& b = info.symbolSizes[best];
    if (exact(size)) return s;
    // While the best so far is too big, any size no larger in both directions replaces it; once
    // one fits, only larger sizes that also fit do.
    if (!fits(b)) {
      if (size.width <= b.width && size.height <= b.height) best = s;
    } else if (size.width >= b.width && size.height >= b.height && fits(size)) {
      best = s;
    }
  }
  return best;
}

bool LoadSymbolsFor(clSymbols& symbols, int32_t width, int32_t height, const std::string& path) {
  return symbols.LoadFor(path, width, height);
}
