#include "graphics/display.h"

#include <algorithm>
#include <climits>
#include <strings.h>

#include "kestlib/context.h"

namespace {

// The integer part of v + 0.5.
int32_t Round(double v) { return static_cast<int32_t>(v + 0.5); }

// depth x levels + size x count in pixels, held within int32 whatever the
// numbers of a set or a board (the area is bounded far below).
int32_t Span(int32_t depth, int32_t levels, int32_t size, int32_t count) {
  const int64_t span = int64_t{depth} * levels + int64_t{size} * count;
  return static_cast<int32_t>(std::clamp<int64_t>(span, 0, INT32_MAX));
}

bool SamePath(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

}  // namespace

clDisplay::clDisplay(clDisplayOptions& settings) : settings_(settings) {}

// ------------------------------------------------------------------ life

void clDisplay::BoundArea(int32_t& w, int32_t& h) {
  w = std::min(w, kMaxAreaSide);
  h = std::min(h, kMaxAreaSide);
  if (w > 0 && int64_t{w} * h > kMaxAreaPixels) h = static_cast<int32_t>(kMaxAreaPixels / w);
}

bool clDisplay::Initialize() {
  // Stored sizes are cut to what the area allows (a setting never stops the
  // start), and the settings keep what is used.
  const auto stored = [](uint32_t value, int32_t minimum) {
    return static_cast<int32_t>(std::clamp<uint32_t>(value, static_cast<uint32_t>(minimum), kMaxAreaSide));
  };
  areaWidth_ = stored(settings_.virtualWidth, kMinAreaWidth);
  areaHeight_ = stored(settings_.virtualHeight, kMinAreaHeight);
  BoundArea(areaWidth_, areaHeight_);
  settings_.virtualWidth = static_cast<uint32_t>(areaWidth_);
  settings_.virtualHeight = static_cast<uint32_t>(areaHeight_);
  if (settings_.HasPlacement()) {
    const clWindowPlacement& p = settings_.windowPlacement;
    const int64_t w = int64_t{p.right} - p.left, h = int64_t{p.bottom} - p.top;
    areaWidth_ = static_cast<int32_t>(std::clamp<int64_t>(w, areaWidth_, kMaxAreaSide));
    areaHeight_ = static_cast<int32_t>(std::clamp<int64_t>(h, areaHeight_, kMaxAreaSide));
    BoundArea(areaWidth_, areaHeight_);
  }
  try {
    if (!device_.CreateSurface(areaWidth_, areaHeight_, surface_)) RaiseContext("clDevice::CreateSurface");
    if (!background_.CreateImage(areaWidth_, areaHeight_)) RaiseContext("clImage::CreateBitmap");
    picture_.Free();
    picturePath_.clear();
    DrawBackground();
    if (!ChangeTiles()) RaiseContext("clDisplay::ChangeTiles");
    RestoreBackground();
    return true;
  } catch (const clContextError&) {
    tileSet_.Free();
    symbols_.Free();
    background_.Free();
    surface_.Free();
    device_.Free();
    return false;
  }
}

const clTileSetInfo* clDisplay::SetInUse() const {
  if (!tileSets_) return nullptr;
  for (const clTileSetInfo& info : *tileSets_) {
    if (SamePath(info.path, settings_.tileSetFile)) return &info;
  }
  return nullptr;
}

bool clDisplay::ChangeTiles() {
  if (LoadSetInUse()) return true;
  settings_.tileSetFile = kDefaultTileSet;
  return LoadSetInUse();
}

bool clDisplay::LoadSetInUse() {
  const clTileSetInfo* info = SetInUse();
  if (!info) return false;
  const int k = ChooseTileSize();
  // A failed load empties the set, so the shortcut also asks for pictures.
  if (tileSet_.IsLoaded() && settings_.tileSetFile == tileSetPath_ && k == sizeIndex_) return true;
  const bool loaded = info->custom ? tileSet_.LoadCustom(info->path, k) : tileSet_.Load(info->path, k);
  if (!loaded) return false;
  tileSetPath_ = settings_.tileSetFile;
  sizeIndex_ = k;
  const int32_t w = tileSet_.Width(), h = tileSet_.Height();
  if (!LoadSymbolsFor(symbols_, w, h, symbolsPath_)) {
    ShowImageMessage("Unable to load symbols file (tsln.symbol).\n");
    return false;
  }
  if (boardColumns_ == 0) boardColumns_ = areaWidth_ / w;
  if (boardRows_ == 0) boardRows_ = areaHeight_ / h;
  RebuildShades();
  RebuildOverlays();
  int32_t neededW = Span(tileSet_.DepthX(), boardLevels_, w, boardColumns_);
  int32_t neededH = Span(tileSet_.DepthY(), boardLevels_, h, boardRows_);
  BoundArea(neededW, neededH);
  if (areaWidth_ < neededW || areaHeight_ < neededH) {
    if (!GrowArea(std::max(areaWidth_, neededW), std::max(areaHeight_, neededH))) return false;
    // A grown surface comes with a new, empty background.
    DrawBackground();
  }
  return true;
}

bool clDisplay::SetBoard(int32_t columns, int32_t rows, int32_t levels, int32_t flag) {
  if (columns < 1 || rows < 1 || levels < 1) return false;
  boardColumns_ = columns;
  boardRows_ = rows;
  boardLevels_ = levels;
  boardFlag_ = flag;
  const clTileSetInfo* info = SetInUse();
  int32_t w = 0, h = 0;
  if (info && tileSet_.IsLoaded() && info->SizeOf(ChooseTileSize(), w, h) && w == tileSet_.Width() &&
      h == tileSet_.Height()) {
    return true;
  }
  return LoadSetInUse();
}

void clDisplay::Resize(int32_t clientWidth, int32_t clientHeight) {
  if (clientWidth <= 0 || clientHeight <= 0) return;
  clientWidth_ = clientWidth;
  clientHeight_ = clientHeight;
  clNeed minimum{kMinAreaWidth, kMinAreaHeight};
  const clTileSetInfo* info = SetInUse();
  if (boardColumns_ > 0 && boardRows_ > 0 && info && info->SizeCount() > 0) {
    int candidate = 0;
    const int single = SinglePermittedSize(*info, candidate);
    int k = single >= 0 ? single : 0;
    if (!info->custom && single < 0) {
      for (int i = 1; i < info->SizeCount(); ++i) {
        if (PermittedSize(*info, i) && SizeArea(*info, i) < SizeArea(*info, k)) k = i;
      }
    }
    minimum = Needed(*info, k);
  }
  if (settings_.forceVirtual) {
    minimum.width = std::max(minimum.width, static_cast<int32_t>(settings_.virtualWidth));
    minimum.height = std::max(minimum.height, static_cast<int32_t>(settings_.virtualHeight));
  }
  if (GrowArea(std::max(clientWidth, minimum.width), std::max(clientHeight, minimum.height))) {
    DrawBackground();
    ChangeTiles();
    RestoreBackground();
  }
  settings_.needsScrolling = VirtualScreenActive();
}

bool clDisplay::VirtualScreenActive() const {
  return clientWidth_ > 0 && (areaWidth_ > clientWidth_ || areaHeight_ > clientHeight_);
}

bool clDisplay::GrowArea(int32_t w, int32_t h) {
  if (w < 1 || h < 1) return false;
  BoundArea(w, h);
  if (w == areaWidth_ && h == areaHeight_) return false;
  if (surface_.Width() < w || surface_.Height() < h) {
    const int32_t sw = std::max(surface_.Width(), w), sh = std::max(surface_.Height(), h);
    clImage grown;
    try {
      if (!grown.CreateImage(sw, sh)) return false;
    } catch (const clContextError&) {
      return false;
    }
    if (!device_.CreateSurface(sw, sh, surface_)) return false;
    background_ = std::move(grown);
  }
  areaWidth_ = w;
  areaHeight_ = h;
  return true;
}

// ------------------------------------------------------------ tile sizes

bool clDisplay::IsPermitted(int32_t width, int32_t height) const {
  const clDisplayOptions& s = settings_;
  return width >= s.minTileWidth && (s.maxTileWidth == 0 || width <= s.maxTileWidth) &&
         height >= s.minTileHeight && (s.maxTileHeight == 0 || height <= s.maxTileHeight);
}

bool clDisplay::PermittedSize(const clTileSetInfo& info, int k) const {
  int32_t w = 0, h = 0;
  return info.SizeOf(k, w, h) && IsPermitted(w, h);
}

int64_t clDisplay::SizeArea(const clTileSetInfo& info, int k) const {
  int32_t w = 0, h = 0;
  info.SizeOf(k, w, h);
  return int64_t{w} * h;
}

clDisplay::clNeed clDisplay::Needed(const clTileSetInfo& info, int k) const {
  int32_t w = 0, h = 0, dx = 0, dy = 0;
  info.SizeOf(k, w, h);
  info.DepthOf(k, dx, dy);
  return {Span(dx, boardLevels_, w, boardColumns_), Span(dy, boardLevels_, h, boardRows_)};
}

int clDisplay::SinglePermittedSize(const clTileSetInfo& info, int& candidate) const {
  candidate = 0;
  const clDisplayOptions& s = settings_;
  if (s.minTileWidth == 0 && s.maxTileWidth == 0 && s.minTileHeight == 0 && s.maxTileHeight == 0) return -1;
  if (info.SizeCount() < 2) return 0;
  int first = -1, only = -1, count = 0;
  for (int k = info.custom ? 1 : 0; k < info.SizeCount(); ++k) {
    if (!PermittedSize(info, k)) continue;
    ++count;
    only = k;
    if (first < 0) first = k;
  }
  if (count == 1) return only;
  candidate = first < 0 ? 0 : first;
  return -1;
}

int clDisplay::ChooseTileSize() const {
  const clTileSetInfo* info = SetInUse();
  if (!info || info->SizeCount() == 0) return 0;
  const clDisplayOptions& s = settings_;
  const bool noLimits = s.minTileWidth == 0 && s.maxTileWidth == 0 && s.minTileHeight == 0 && s.maxTileHeight == 0;
  if (info->custom && noLimits) return 0;  // the picture's own cell size
  if (boardColumns_ == 0 || boardRows_ == 0) return 0;
  int best = 0;
  const int single = SinglePermittedSize(*info, best);
  if (single >= 0) return single;
  const clNeed first = Needed(*info, best);
  bool bestFits = PermittedSize(*info, best) && first.width <= areaWidth_ && first.height <= areaHeight_;
  int64_t bestArea = SizeArea(*info, best);
  for (int i = 1; i < info->SizeCount(); ++i) {
    if (!PermittedSize(*info, i)) continue;
    const clNeed need = Needed(*info, i);
    const int64_t area = SizeArea(*info, i);
    const bool fits = need.width < areaWidth_ && need.height < areaHeight_;
    if (fits && (!bestFits || area > bestArea)) {
      best = i;
      bestArea = area;
      bestFits = true;
    } else if (!fits && !bestFits && area < bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best;
}

// ------------------------------------------------ shades, overlays, background

void clDisplay::BuildTinted(std::array<clImage, 8>& upright, std::array<clImage, 8>& rotated, int i,
                            clColour colour, int32_t alpha) {
  const uint8_t a = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
  upright[i].Free();
  rotated[i].Free();
  if (!tileSet_.IsLoaded()) return;
  if (upright[i].Duplicate(tileSet_.Front())) upright[i].Tint(colour, a);
  if (rotated[i].Duplicate(tileSet_.RotatedFront())) rotated[i].Tint(colour, a);
}

void clDisplay::RebuildShades() {
  for (int k = 0; k < kShades; ++k) BuildTinted(shades_, rotatedShades_, k, settings_.shadeColour, 16 * k);
}

void clDisplay::RebuildOverlays() {
  for (int i = 0; i < kOverlays; ++i) BuildTinted(overlays_, rotatedOverlays_, i, overlayColour_[i], overlayAlpha_[i]);
}

void clDisplay::SetOverlay(int i, clColour colour, int32_t alpha) {
  if (i < 0 || i >= kOverlays) return;
  overlayColour_[i] = colour;
  overlayAlpha_[i] = alpha;
  RebuildOverlays();
}

bool clDisplay::LoadPicture(const std::string& path) {
  if (path.empty()) return false;
  if (path == picturePath_ && !picture_.IsEmpty()) return true;
  picturePath_.clear();
  if (!picture_.LoadFile(path)) return false;
  picturePath_ = path;
  return true;
}

void clDisplay::DrawBackground() {
  if (settings_.gameListShown || background_.IsEmpty()) return;
  const bool perGame = settings_.background != kBackgroundGlobal;
  int32_t& kind = perGame ? settings_.background : settings_.globalBackground;
  uint32_t& colour = perGame ? settings_.colour : settings_.globalColour;
  switch (kind) {
    case kBackgroundFaded:
      background_.Fade(colour, areaHeight_);
      return;
    case kBackgroundStretched:
    case kBackgroundTiled: {
      bool loaded = LoadPicture(perGame ? settings_.image : settings_.globalImage);
      if (!loaded && perGame) loaded = LoadPicture(settings_.globalImage);
      if (loaded) {
        if (kind == kBackgroundStretched) {
          background_.Stretch(picture_, areaWidth_, areaHeight_);
        } else {
          background_.TileFill(picture_, areaWidth_, areaHeight_);
        }
        return;
      }
      // No picture to be had: the choice turns into a plain green.
      kind = kBackgroundColour;
      colour = kFallbackColour;
      background_.Fill(kFallbackColour);
      return;
    }
    default:  // a solid colour, also for kinds this program does not know
      background_.Fill(colour);
      return;
  }
}

void clDisplay::RestoreBackground(const clRect* clip) {
  const clRect area = Area();
  surface_.Copy(background_, 0, 0, &area, clip);
}

// -------------------------------------------------------------- geometry

clDisplay::clPoint clDisplay::TileToScreen(double x, double y, double z) const {
  const int32_t w = TileWidth(), h = TileHeight(), dx = DepthX(), dy = DepthY();
  const int32_t l = boardLevels_;
  return {(areaWidth_ - dx * l - w * boardColumns_) / 2 + Round(w * x) + dx * (l - 1) - Round(dx * z),
          (areaHeight_ - dy * l - h * boardRows_) / 2 + Round(h * y) + dy * (l - 1) - Round(dy * z)};
}

bool clDisplay::TileToScreen(const clTileSprite& tile, int32_t& sx, int32_t& sy) const {
  const clPoint p = TileToScreen(tile.x, tile.y, tile.z);
  sx = p.x;
  sy = p.y;
  return tile.inPlay;
}

double clDisplay::ScreenToTileX(int32_t sx) const {
  const int32_t w = TileWidth(), dx = DepthX(), l = boardLevels_;
  if (w == 0) return 0.0;
  return static_cast<double>(sx - (dx * (l - 1) + (areaWidth_ - l * dx - w * boardColumns_) / 2)) / w;
}

double clDisplay::ScreenToTileY(int32_t sy) const {
  const int32_t h = TileHeight(), dy = DepthY(), l = boardLevels_;
  if (h == 0) return 0.0;
  return static_cast<double>(sy - (dy * (l - 1) + (areaHeight_ - l * dy - h * boardRows_) / 2)) / h;
}

clRect clDisplay::ImageRect(const clTileSprite& tile) const {
  const clPoint p = TileToScreen(tile.x, tile.y, tile.z);
  const int32_t w = TileWidth() + DepthX(), h = TileHeight() + DepthY();
  const int32_t iw = tile.rotated ? TileHeight() + DepthY() : w;
  const int32_t ih = tile.rotated ? TileWidth() + DepthX() : h;
  return {std::max(p.x, 0), std::max(p.y, 0), p.x + iw, p.y + ih};
}

clRect clDisplay::FaceRect(const clTileSprite& tile) const {
  const clPoint p = TileToScreen(tile.x, tile.y, tile.z);
  const int32_t fw = tile.rotated ? TileHeight() : TileWidth();
  const int32_t fh = tile.rotated ? TileWidth() : TileHeight();
  return {std::max(p.x, 0), std::max(p.y, 0), p.x + fw, p.y + fh};
}

// --------------------------------------------------------------- drawing

const clImage* clDisplay::FaceImage(TileFace face, bool rotated) const {
  if (rotated) {
    if (const clImage* image = tileSet_.RotatedTile(face)) return image;
  }
  return tileSet_.Tile(face);
}

const clImage& clDisplay::Body(bool back, bool rotated) const {
  if (rotated) return back ? tileSet_.RotatedBack() : tileSet_.RotatedFront();
  return back ? tileSet_.Back() : tileSet_.Front();
}

const clImage& clDisplay::ShadeImage(int k, bool rotated) const {
  k = std::clamp(k, 0, kShades - 1);
  return rotated ? rotatedShades_[k] : shades_[k];
}

const clImage& clDisplay::OverlayImage(int i, bool rotated) const {
  if (i < 0 || i >= kOverlays) i = 0;
  return rotated ? rotatedOverlays_[i] : overlays_[i];
}

void clDisplay::ReportChanged(const clRect& rect) const {
  if (changeSink_ && !rect.IsEmpty()) changeSink_(rect);
}

void clDisplay::DrawTile(const clTileSprite& tile, const clRect* clip, bool report) {
  int32_t sx = 0, sy = 0;
  if (!TileToScreen(tile, sx, sy) || !tileSet_.IsLoaded()) return;
  if (tile.faceDown) {
    surface_.AlphaOver(Body(true, tile.rotated), sx, sy, nullptr, clip);
  } else {
    const clImage* face = FaceImage(tile.face, tile.rotated);
    // A face the set does not have still shows as a blank tile.
    const clImage& image = face ? *face : Body(false, tile.rotated);
    if (tile.selected) {
      surface_.InvertOver(image, sx, sy, nullptr, clip);
    } else {
      surface_.AlphaOver(image, sx, sy, nullptr, clip);
      if (tile.shade != 0) surface_.AlphaOver(ShadeImage(tile.shade, tile.rotated), sx, sy, nullptr, clip);
      if (tile.overlay != 0) surface_.AlphaOver(OverlayImage(tile.overlay, tile.rotated), sx, sy, nullptr, clip);
    }
  }
  if (report) ReportChanged(ImageRect(tile));
}

void clDisplay::DrawBack(const clTileSprite& tile, const clRect* clip, bool report) {
  int32_t sx = 0, sy = 0;
  if (!TileToScreen(tile, sx, sy) || !tileSet_.IsLoaded()) return;
  surface_.AlphaOver(Body(true, tile.rotated), sx, sy, nullptr, clip);
  if (report) ReportChanged(ImageRect(tile));
}

void clDisplay::DrawGlyph(int i, double x, double y, const clRect* clip) {
  const clImage* glyph = symbols_.Glyph(i);
  if (!glyph) return;
  const clPoint p = TileToScreen(x, y, 0.0);
  const int32_t gx = p.x + DepthX(), gy = p.y + DepthY();
  surface_.AlphaOver(*glyph, gx, gy, nullptr, clip);
  ReportChanged({std::max(gx, 0), std::max(gy, 0), gx + TileWidth(), gy + TileHeight()});
}

void clDisplay::Blit(QPainter& painter, int32_t destX, int32_t destY, const clRect& rect) {
  device_.Blit(painter, destX, destY, rect);
}
