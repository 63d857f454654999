#include "graphics/display.h"

#include <algorithm>
#include <climits>
#include <cmath>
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
    backgroundDrawn_ = false;
    picture_.Free();
    picturePath_.clear();
    // The first screen (the game list) shows neither background nor tiles:
    // they are made when a board or a reader first needs them.
    if (!ChangeTiles()) RaiseContext("clDisplay::ChangeTiles");
    initialized_ = true;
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
  if (!boardSet_) {
    // Nothing shows tiles yet: only the choice is settled now (an unknown
    // set becomes the default), the pictures load on first use.
    if (!SetInUse()) settings_.tileSetFile = kDefaultTileSet;
    tilesPending_ = SetInUse() != nullptr;
    pendingSet_ = settings_.tileSetFile;
    return tilesPending_;
  }
  tilesPending_ = false;
  if (LoadSetInUse()) return true;
  settings_.tileSetFile = kDefaultTileSet;
  return LoadSetInUse();
}

bool clDisplay::LoadPendingTiles() {
  if (!tilesPending_) return true;
  tilesPending_ = false;
  if (LoadSetInUse()) return true;
  // A set named since without ChangeTiles is only tried, as SetBoard does.
  if (!SamePath(settings_.tileSetFile, pendingSet_)) return false;
  const bool wasDefault = SamePath(settings_.tileSetFile, kDefaultTileSet);
  settings_.tileSetFile = kDefaultTileSet;
  if (!wasDefault && LoadSetInUse()) return true;
  // At start-up this ended the program; now that the load comes later the
  // player is told instead of seeing a board without tiles.
  ShowImageMessage("Unable to load default tileset (tsln.tiles).\n");
  return false;
}

void clDisplay::Settle() const {
  // The tiles are loaded on their first reader. Every display is a
  // modifiable object (the program's one, a test's own), so the load may
  // change it behind a const reader.
  if (tilesPending_) const_cast<clDisplay*>(this)->LoadPendingTiles();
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
  RebuildHint();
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
  const bool rescaled = !boardSet_ && scale_ != 1.0;
  boardColumns_ = columns;
  boardRows_ = rows;
  boardLevels_ = levels;
  boardFlag_ = flag;
  boardSet_ = true;
  // The area was sized in logical pixels without a board: device pixels now.
  if (rescaled && clientWidth_ > 0) Resize(clientWidth_, clientHeight_);
  // A set chosen while no board showed loads now, at the board's size.
  if (tilesPending_) return LoadPendingTiles();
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
  // Before Initialize only the window's size is noted: Initialize makes the
  // area, and the first layout after it sizes it to the window.
  if (!initialized_) return;
  clNeed minimum{ToSurface(kMinAreaWidth), ToSurface(kMinAreaHeight)};
  const clTileSetInfo* info = SetInUse();
  if (boardColumns_ > 0 && boardRows_ > 0 && info && info->SizeCount() > 0) {
    int candidate = 0;
    const int single = SinglePermittedSize(*info, candidate);
    int k = single >= 0 ? single : FirstSize(*info);
    if (single < 0) {
      for (int i = FirstSize(*info) + 1; i < info->SizeCount(); ++i) {
        if (PermittedSize(*info, i) && SizeArea(*info, i) < SizeArea(*info, k)) k = i;
      }
    }
    minimum = Needed(*info, k);
  }
  if (settings_.forceVirtual) {
    minimum.width = std::max(minimum.width, ToSurface(static_cast<int32_t>(settings_.virtualWidth)));
    minimum.height = std::max(minimum.height, ToSurface(static_cast<int32_t>(settings_.virtualHeight)));
  }
  const int32_t width = ToSurface(clientWidth), height = ToSurface(clientHeight);
  if (GrowArea(std::max(width, minimum.width), std::max(height, minimum.height))) {
    DrawBackground();
    if (!tilesPending_) ChangeTiles();
    RestoreBackground();
  }
  settings_.needsScrolling = VirtualScreenActive();
}

// Only a board scrolls. Without one (the game list) the least area of
// 640 x 480 may exceed a window that small, and scroll bars there would
// narrow the window further and never go away.
bool clDisplay::VirtualScreenActive() const {
  return boardSet_ && clientWidth_ > 0 &&
         (areaWidth_ > ToSurface(clientWidth_) || areaHeight_ > ToSurface(clientHeight_));
}

double clDisplay::UsableScale(double scale) {
  // A scale below one would draw less than the window has; absurd values
  // are cut so that the area stays within its bounds.
  return std::isfinite(scale) ? std::clamp(scale, 1.0, 4.0) : 1.0;
}

void clDisplay::SetScale(double scale) { scale_ = UsableScale(scale); }

int32_t clDisplay::ToSurface(int32_t logical) const {
  const double s = Scale();
  return s == 1.0 ? logical : static_cast<int32_t>(std::lround(logical * s));
}

int32_t clDisplay::ToLogicalFloor(int32_t surface) const {
  const double s = Scale();
  return s == 1.0 ? surface : static_cast<int32_t>(std::floor(surface / s));
}

int32_t clDisplay::ToLogicalCeil(int32_t surface) const {
  const double s = Scale();
  return s == 1.0 ? surface : static_cast<int32_t>(std::ceil(surface / s));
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
    backgroundDrawn_ = false;
  }
  areaWidth_ = w;
  areaHeight_ = h;
  return true;
}

// ------------------------------------------------------------ tile sizes

int clDisplay::FirstSize(const clTileSetInfo& info) { return info.custom && info.SizeCount() > 1 ? 1 : 0; }

clDisplay::clLimits clDisplay::Limits(const clTileSetInfo* info) const {
  const clDisplayOptions& s = settings_;
  clLimits limits{s.minTileWidth, s.maxTileWidth, s.minTileHeight, s.maxTileHeight};
  if (Scale() == 1.0 || limits.None()) return limits;
  limits = {ToSurface(limits.minWidth), ToSurface(limits.maxWidth), ToSurface(limits.minHeight),
            ToSurface(limits.maxHeight)};
  if (!info) return limits;
  const int first = FirstSize(*info);
  int below = -1, smallest = -1;
  for (int k = first; k < info->SizeCount(); ++k) {
    int32_t w = 0, h = 0;
    info->SizeOf(k, w, h);
    if (limits.Permit(w, h)) return limits;
    const int64_t area = int64_t{w} * h;
    const bool under =
        (limits.maxWidth == 0 || w <= limits.maxWidth) && (limits.maxHeight == 0 || h <= limits.maxHeight);
    if (under && (below < 0 || area > SizeArea(*info, below))) below = k;
    if (smallest < 0 || area < SizeArea(*info, smallest)) smallest = k;
  }
  const int k = below >= 0 ? below : smallest;
  int32_t w = 0, h = 0;
  if (k < 0 || !info->SizeOf(k, w, h)) return limits;
  return {w, w, h, h};
}

bool clDisplay::IsPermitted(int32_t width, int32_t height) const { return Limits(SetInUse()).Permit(width, height); }

bool clDisplay::PermittedSize(const clTileSetInfo& info, int k) const {
  int32_t w = 0, h = 0;
  return info.SizeOf(k, w, h) && Limits(&info).Permit(w, h);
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
  candidate = FirstSize(info);
  if (Limits(&info).None()) return -1;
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
  // A "[custom]" set picks among the sizes made from its picture like any
  // other set; its picture's own cell size is only for a set without them.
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

namespace {

// The hint mark for a body whose top face is the faceW x faceH rectangle at
// its top-left: a frame along the face's edge, following the body's own
// outline (so rounded corners stay round), dark outside, bright inside, and
// a light wash over the rest of the face. It reads on light and dark faces
// alike and leaves the face itself visible.
void BuildHintMark(const clImage& body, int32_t faceW, int32_t faceH, clImage& mark) {
  mark.Free();
  if (body.IsEmpty() || !mark.CreateImage(body.Width(), body.Height())) return;
  faceW = std::min(faceW, body.Width());
  faceH = std::min(faceH, body.Height());
  const int32_t frame = std::max(4, (std::min(faceW, faceH) + 7) / 14);
  const auto solid = [&](int32_t x, int32_t y) {
    return x >= 0 && y >= 0 && x < faceW && y < faceH && (body.Pixel(x, y) >> 24) > 0;
  };
  // Distance (in rings) from a pixel of the face to the nearest pixel that
  // is not face, up to the frame's width.
  const auto ring = [&](int32_t x, int32_t y) {
    for (int32_t d = 1; d <= frame; ++d) {
      for (int32_t i = -d; i <= d; ++i) {
        if (!solid(x + i, y - d) || !solid(x + i, y + d) || !solid(x - d, y + i) || !solid(x + d, y + i)) return d;
      }
    }
    return frame + 1;
  };
  const auto argb = [](clColour c) {
    return (static_cast<uint32_t>(ColourAlpha(c)) << 24) | (static_cast<uint32_t>(ColourRed(c)) << 16) |
           (static_cast<uint32_t>(ColourGreen(c)) << 8) | static_cast<uint32_t>(ColourBlue(c));
  };
  for (int32_t y = 0; y < faceH; ++y) {
    for (int32_t x = 0; x < faceW; ++x) {
      if (!solid(x, y)) continue;
      // A body is see-through only along its outline: deep inside the face
      // there is nothing to look for.
      const bool inside = x > frame && y > frame && x < faceW - 1 - frame && y < faceH - 1 - frame;
      const int32_t d = inside ? frame + 1 : ring(x, y);
      const clColour c = d == 1 || d == frame ? clDisplay::kHintEdge
                         : d < frame          ? clDisplay::kHintFrame
                                              : clDisplay::kHintWash;
      mark.SetPixel(x, y, argb(c));
    }
  }
}

}  // namespace

void clDisplay::RebuildHint() {
  hint_.Free();
  rotatedHint_.Free();
  if (!tileSet_.IsLoaded()) return;
  const int32_t w = tileSet_.Width(), h = tileSet_.Height();
  BuildHintMark(tileSet_.Front(), w, h, hint_);
  if (!tileSet_.RotatedFront().IsEmpty()) BuildHintMark(tileSet_.RotatedFront(), h, w, rotatedHint_);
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
  backgroundDrawn_ = true;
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
  if (!backgroundDrawn_) DrawBackground();
  // Still not drawn: the game list shows, which paints its whole area
  // itself; an empty background has nothing to give it.
  if (!backgroundDrawn_) return;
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
  Settle();
  if (rotated) {
    if (const clImage* image = tileSet_.RotatedTile(face)) return image;
  }
  return tileSet_.Tile(face);
}

const clImage& clDisplay::Body(bool back, bool rotated) const {
  Settle();
  if (rotated) return back ? tileSet_.RotatedBack() : tileSet_.RotatedFront();
  return back ? tileSet_.Back() : tileSet_.Front();
}

const clImage& clDisplay::ShadeImage(int k, bool rotated) const {
  Settle();
  k = std::clamp(k, 0, kShades - 1);
  return rotated ? rotatedShades_[k] : shades_[k];
}

const clImage& clDisplay::OverlayImage(int i, bool rotated) const {
  Settle();
  if (i < 0 || i >= kOverlays) i = 0;
  return rotated ? rotatedOverlays_[i] : overlays_[i];
}

void clDisplay::ReportChanged(const clRect& rect) const {
  if (changeSink_ && !rect.IsEmpty()) changeSink_(rect);
}

void clDisplay::DrawTile(const clTileSprite& tile, const clRect* clip, bool report) {
  Settle();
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
      if (tile.hinted) surface_.AlphaOver(HintImage(tile.rotated), sx, sy, nullptr, clip);
    }
  }
  if (report) ReportChanged(ImageRect(tile));
}

void clDisplay::DrawBack(const clTileSprite& tile, const clRect* clip, bool report) {
  Settle();
  int32_t sx = 0, sy = 0;
  if (!TileToScreen(tile, sx, sy) || !tileSet_.IsLoaded()) return;
  surface_.AlphaOver(Body(true, tile.rotated), sx, sy, nullptr, clip);
  if (report) ReportChanged(ImageRect(tile));
}

void clDisplay::DrawGlyph(int i, double x, double y, const clRect* clip) {
  Settle();
  const clImage* glyph = symbols_.Glyph(i);
  if (!glyph) return;
  const clPoint p = TileToScreen(x, y, 0.0);
  const int32_t gx = p.x + DepthX(), gy = p.y + DepthY();
  surface_.AlphaOver(*glyph, gx, gy, nullptr, clip);
  ReportChanged({std::max(gx, 0), std::max(gy, 0), gx + TileWidth(), gy + TileHeight()});
}

void clDisplay::Blit(QPainter& painter, int32_t destX, int32_t destY, const clRect& rect) {
  device_.Blit(painter, destX, destY, rect, Scale());
}
