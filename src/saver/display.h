#pragma once
// What the screen saver draws: the surface, the background behind it and the
// tile set, plus the rules of one dropped tile. Drawing happens in memory;
// the window copies rectangles of the surface to the screen.
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/device.h"
#include "graphics/image.h"
#include "graphics/tileface.h"
#include "graphics/tileset.h"
#include "saver/settings.h"

class QFont;

// Arial, bold, 20 pixels from the top of its tallest letter to the bottom
// of its lowest, so that a line fits the 20-pixel boxes of the titles and
// the splash text.
QFont SaverFont();

// The picture one drop uses, from three random values.
struct clDropChoice {
  bool back = false;     // the set's back instead of a face
  TileFace face = 0;     // faces dealt as a full set of 144 tiles deals them
  bool rotated = false;  // the turned picture
};
clDropChoice ChooseDrop(uint32_t pictureRandom, uint32_t faceRandom, uint32_t turnRandom);
// x or y of a drop: random mod (client - picture), 0 when the picture
// fills or exceeds the client in that direction.
int32_t DropCoordinate(uint32_t random, int32_t client, int32_t picture);
// The size index with the largest tile image area (the first of equal areas).
int LargestSize(const clTileSetInfo& info);
int LargestSize(const clSaverSettings& settings, const std::string& file);

class clSaverDisplay {
 public:
  using Random = std::function<uint32_t()>;

  // Surface and background of w x h, background drawn, tile set loaded
  // (the setting's, else the fallbacks, whose name then replaces the
  // setting). False when the surface or the background cannot be had.
  bool Initialize(int32_t w, int32_t h, clSaverSettings& settings);
  void Free();

  // Draws the background kind; a picture that does not load gives the colour.
  void ChangeBackground(const clSaverSettings& settings);
  // The setting's set, "tsln.tiles", "tilesets/tessel.tiles", then every
  // listed set in turn: the first that loads is used and named in the
  // setting. False when none loads; the screen then says so (Message).
  bool ChangeTileSet(clSaverSettings& settings);
  // What the screen says instead of dropping tiles; empty while a set is loaded.
  const std::string& Message() const { return message_; }

  // Background onto the surface, then the titles.
  void Wipe();
  void DrawTitles();
  // Drops one tile; the rectangle that changed (empty without a tile set).
  clRect Drop(const Random& random);

  clDevice& Device() { return device_; }
  const clImage& Surface() const { return surface_; }
  const clImage& Background() const { return background_; }
  const clTileSet& TileSet() const { return tiles_; }
  bool BackgroundPictureUsed() const { return pictureUsed_; }
  void SetWebAddress(const std::string& address) { web_ = address; }
  int32_t Width() const { return surface_.Width(); }
  int32_t Height() const { return surface_.Height(); }

 private:
  clDevice device_;
  clImage surface_;
  clImage background_;
  clTileSet tiles_;
  std::string web_;
  std::string message_;
  bool pictureUsed_ = false;
};
