#pragma once
// The one display of the main window: the back buffer every game draws on,
// the background behind the board, the tile set and symbols at the tile size
// the board and window call for, and the translucent shade and overlay images.
//
// Coordinates on the surface are game coordinates: the logical area is at
// least as large as the window and the board is centred in it. Each level up
// shifts a tile DX left and DY up, so the sides of the tiles show to the
// right and below.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "graphics/displayoptions.h"
#include "graphics/tilesprite.h"
#include "graphics/device.h"
#include "graphics/image.h"
#include "graphics/tileset.h"

class QPainter;

class clDisplay {
 public:
  static constexpr int32_t kMinAreaWidth = 640;
  static constexpr int32_t kMinAreaHeight = 480;
  // The area never grows beyond these, whatever a setting, a stored
  // placement or a board asks for: an 8K screen fits, and surface and
  // background together stay within 256 MB. A board larger than that at
  // its smallest tiles is drawn cut at the area's edges.
  static constexpr int32_t kMaxAreaSide = 8192;
  static constexpr int64_t kMaxAreaPixels = int64_t{1} << 25;
  // (w, h) cut to the bounds above: each side at most kMaxAreaSide, then
  // the height lowered until the whole fits kMaxAreaPixels.
  static void BoundArea(int32_t& w, int32_t& h);
  static constexpr int kShades = 8;
  static constexpr int kOverlays = 8;
  static constexpr clColour kFallbackColour = 0x8000;  // green
  static constexpr const char* kDefaultTileSet = "tsln.tiles";

  // Reads and writes the options through `settings` (tile set in use, tile
  // size limits, virtual screen, shade colour, background choice, window
  // placement, the game-list-shown flag).
  explicit clDisplay(clDisplayOptions& settings);
  clDisplay(const clDisplay&) = delete;
  clDisplay& operator=(const clDisplay&) = delete;

  // ---- wiring (before Initialize)
  // The installed tile sets (BuildTileSetList); owned by the caller.
  void SetTileSetList(const std::vector<clTileSetInfo>* list) { tileSets_ = list; }
  // Where changed rectangles (game coordinates) are reported: the
  // interface's InvalidateGameRect.
  void SetChangeSink(std::function<void(const clRect&)> sink) { changeSink_ = std::move(sink); }
  void SetSymbolsPath(std::string path) { symbolsPath_ = std::move(path); }

  // ---- life
  // Builds the surface and settles the tile set at start-up. False when any
  // step fails (the program does not start); everything made is freed.
  // The background picture and the tile pictures are not made yet: the
  // first screen shows neither (see ChangeTiles and RestoreBackground).
  bool Initialize();
  // Loads the set named by "tiles" at the size the board needs; on failure
  // "tiles" becomes "tsln.tiles" and that is tried once. Without a board
  // only the name is checked (an unknown set becomes "tsln.tiles", false
  // when that is not installed either) and the pictures load when a board
  // is set or something reads the tiles.
  bool ChangeTiles();
  // A game announces its board extent; false and no change when any number
  // is below 1. Loads another size when the tile size to use changes.
  bool SetBoard(int32_t columns, int32_t rows, int32_t levels, int32_t flag = 0);
  // No board at all (the game list): the next Resize makes the area just
  // the window, so the last game's extent leaves no scrolling behind.
  void ClearBoard() {
    boardColumns_ = boardRows_ = boardLevels_ = boardFlag_ = 0;
    boardSet_ = false;
  }
  // The window's client area changed (in the window's own, logical pixels):
  // the area becomes at least the window and large enough for the board at
  // the smallest permitted size.
  void Resize(int32_t clientWidth, int32_t clientHeight);
  // Device pixels per logical pixel of the window (a HiDPI screen or a
  // scaled desktop). With a board the surface is drawn in device pixels and
  // the tile size is chosen for them, so tiles stay sharp; the tile size
  // limits and the least area are logical and scaled here. The game list
  // (no board) keeps drawing in logical pixels. Takes effect at the next
  // Resize.
  void SetScale(double scale);
  // The scale SetScale keeps for a device scale (between 1 and 4).
  static double UsableScale(double scale);
  // The scale last set (whether or not a board uses it now).
  double ScaleSetting() const { return scale_; }
  // The scale the surface is drawn at now: 1 without a board.
  double Scale() const { return boardSet_ ? scale_ : 1.0; }
  // Logical pixels to surface pixels and back (outward for sizes).
  int32_t ToSurface(int32_t logical) const;
  int32_t ToLogicalFloor(int32_t surface) const;
  int32_t ToLogicalCeil(int32_t surface) const;
  // The TILE size to load for the current set, board and area.
  int ChooseTileSize() const;
  // Sets the logical area (cut to the bounds); the surface only grows.
  // False when w or h < 1, nothing changes, or a larger surface cannot be
  // had.
  bool GrowArea(int32_t w, int32_t h);

  void SetOverlay(int i, clColour colour, int32_t alpha);
  void RebuildShades();
  void RebuildOverlays();
  // Renders the background image for the current choice (not while the game
  // list is shown).
  void DrawBackground();
  // Copies the background into the surface, inside clip or everywhere;
  // draws it first when it was not drawn since the surface was made, and
  // copies nothing while it cannot be drawn (the game list shows).
  void RestoreBackground(const clRect* clip = nullptr);

  // ---- geometry (surface = game coordinates)
  struct clPoint {
    int32_t x = 0, y = 0;
  };
  clPoint TileToScreen(double x, double y, double z) const;
  // False (and nothing to draw) for a tile out of play.
  bool TileToScreen(const clTileSprite& tile, int32_t& sx, int32_t& sy) const;
  double ScreenToTileX(int32_t sx) const;
  double ScreenToTileY(int32_t sy) const;
  // The whole tile image (face and sides) and the top face alone.
  clRect ImageRect(const clTileSprite& tile) const;
  clRect FaceRect(const clTileSprite& tile) const;

  // ---- drawing into the surface; each reports what changed unless
  // `report` is false.
  void DrawTile(const clTileSprite& tile, const clRect* clip = nullptr, bool report = true);
  void DrawBack(const clTileSprite& tile, const clRect* clip = nullptr, bool report = true);
  void DrawGlyph(int i, double x, double y, const clRect* clip = nullptr);
  void ReportChanged(const clRect& rect) const;

  // Copies `rect` of the surface to the painter at (destX, destY), in the
  // painter's logical pixels at Scale() surface pixels each: the window's
  // paint.
  void Blit(QPainter& painter, int32_t destX, int32_t destY, const clRect& rect);

  // ---- state
  clImage& Surface() { return surface_; }
  const clImage& Background() const { return background_; }
  // Readers of the tiles load a set still waiting (ChangeTiles without a
  // board) first.
  const clTileSet& TileSet() const {
    Settle();
    return tileSet_;
  }
  const clSymbols& Symbols() const {
    Settle();
    return symbols_;
  }
  // The image drawn for a face (rotated when asked and present); null for a
  // face out of range.
  const clImage* FaceImage(TileFace face, bool rotated) const;
  // The blank front or back body, upright or rotated.
  const clImage& Body(bool back, bool rotated) const;
  const clImage& ShadeImage(int k, bool rotated = false) const;
  const clImage& OverlayImage(int i, bool rotated = false) const;
  // The mark over a hinted tile: a frame round the face and a light wash.
  const clImage& HintImage(bool rotated = false) const {
    Settle();
    return rotated ? rotatedHint_ : hint_;
  }
  static constexpr clColour kHintFrame = MakeColour(255, 150, 0, 240);
  static constexpr clColour kHintEdge = MakeColour(110, 30, 0, 255);
  static constexpr clColour kHintWash = MakeColour(255, 200, 40, 60);

  int32_t AreaWidth() const { return areaWidth_; }
  int32_t AreaHeight() const { return areaHeight_; }
  clRect Area() const { return {0, 0, areaWidth_, areaHeight_}; }
  int32_t TileWidth() const { return TileSet().Width(); }
  int32_t TileHeight() const { return TileSet().Height(); }
  int32_t DepthX() const { return TileSet().DepthX(); }
  int32_t DepthY() const { return TileSet().DepthY(); }
  int32_t BoardColumns() const { return boardColumns_; }
  int32_t BoardRows() const { return boardRows_; }
  int32_t BoardLevels() const { return boardLevels_; }
  int32_t BoardFlag() const { return boardFlag_; }
  const std::string& TileSetPath() const {
    Settle();
    return tileSetPath_;
  }
  int SizeIndex() const {
    Settle();
    return sizeIndex_;
  }
  // A board's area is larger than the window: the interface shows scroll
  // bars.
  bool VirtualScreenActive() const;

  // A tile size within the "mintilewidth" ... "maxtileheight" limits, as
  // they apply at the current scale to the set in use.
  bool IsPermitted(int32_t width, int32_t height) const;
  // The installed set named by "tiles", or null.
  const clTileSetInfo* SetInUse() const;

 private:
  struct clNeed {
    int32_t width = 0, height = 0;
  };
  // The tile size limits in surface pixels. At a scale other than 1 they
  // are the logical limits scaled; when the set has no size within them,
  // the largest size not above the scaled maximum (else the smallest) is
  // the one size permitted, so a named size still picks one.
  struct clLimits {
    int32_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    bool None() const { return minWidth == 0 && maxWidth == 0 && minHeight == 0 && maxHeight == 0; }
    bool Permit(int32_t w, int32_t h) const {
      return w >= minWidth && (maxWidth == 0 || w <= maxWidth) && h >= minHeight && (maxHeight == 0 || h <= maxHeight);
    }
  };
  clLimits Limits(const clTileSetInfo* info) const;
  // The first size a set offers for boards: a "[custom]" set's own picture
  // size (size 0) only when it has no other.
  static int FirstSize(const clTileSetInfo& info);
  clNeed Needed(const clTileSetInfo& info, int k) const;
  bool PermittedSize(const clTileSetInfo& info, int k) const;
  int64_t SizeArea(const clTileSetInfo& info, int k) const;
  // The only permitted size, or -1; `candidate` gets the first permitted
  // size (0 when none).
  int SinglePermittedSize(const clTileSetInfo& info, int& candidate) const;
  bool LoadSetInUse();
  // Loads a set ChangeTiles left waiting, falling back to "tsln.tiles" once;
  // the player is told when neither loads.
  bool LoadPendingTiles();
  void Settle() const;
  bool LoadPicture(const std::string& path);
  void BuildTinted(std::array<clImage, 8>& upright, std::array<clImage, 8>& rotated, int i, clColour colour,
                   int32_t alpha);
  void DrawFace(const clImage& image, bool invert, int32_t sx, int32_t sy, const clRect* clip);
  void RebuildHint();

  clDisplayOptions& settings_;
  const std::vector<clTileSetInfo>* tileSets_ = nullptr;
  std::function<void(const clRect&)> changeSink_;
  std::string symbolsPath_ = kSymbolsFile;

  clDevice device_;
  clImage surface_;
  clImage background_;
  clImage picture_;
  std::string picturePath_;  // what picture_ holds
  clTileSet tileSet_;
  clSymbols symbols_;

  int32_t areaWidth_ = 0, areaHeight_ = 0;
  int32_t clientWidth_ = 0, clientHeight_ = 0;  // logical
  bool boardSet_ = false;
  int32_t boardColumns_ = 0, boardRows_ = 0, boardLevels_ = 0, boardFlag_ = 0;
  std::string tileSetPath_;
  int sizeIndex_ = -1;
  bool initialized_ = false;
  bool tilesPending_ = false;     // a set chosen without a board, not loaded
  std::string pendingSet_;        // which one
  bool backgroundDrawn_ = false;  // since the background image was made

  std::array<clImage, kShades> shades_, rotatedShades_;
  std::array<clImage, kOverlays> overlays_, rotatedOverlays_;
  std::array<clColour, kOverlays> overlayColour_{};
  std::array<int32_t, kOverlays> overlayAlpha_{};
  clImage hint_, rotatedHint_;
  double scale_ = 1.0;
};
