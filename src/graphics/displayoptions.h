#pragma once
// The options the display reads and keeps up to date: the tile set in use,
// tile size limits, the virtual screen, the shade colour, the background
// choice and the window placement. The program's settings record extends
// this, so the display works on the player's values without knowing the
// rest of them (tests hand it a plain clDisplayOptions).
#include <cstdint>
#include <string>

#include "kestlib/placement.h"

// Colours are kept as COLORREF values: red in the low byte, then green, blue.
constexpr uint32_t Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint32_t>(red) | (static_cast<uint32_t>(green) << 8) | (static_cast<uint32_t>(blue) << 16);
}

enum BackgroundKind : int32_t {
  kBackgroundGlobal = 0,  // a game type uses the player's global background
  kBackgroundColour = 1,
  kBackgroundStretched = 2,
  kBackgroundTiled = 3,
  kBackgroundFaded = 4,
};

struct clDisplayOptions {
  clWindowPlacement windowPlacement;
  bool HasPlacement() const { return windowPlacement.length == sizeof(clWindowPlacement); }

  std::string tileSetFile = "tsln.tiles";  // "tiles": the set in use

  bool forceVirtual = false;
  uint32_t virtualWidth = 640;
  uint32_t virtualHeight = 480;

  // The effective background of the screen shown and the player's global one.
  // A new player gets the shipped picture tiled; a stored choice wins.
  int32_t background = kBackgroundColour;
  int32_t globalBackground = kBackgroundTiled;
  uint32_t colour = Rgb(0, 128, 0);
  uint32_t globalColour = Rgb(0, 128, 0);
  std::string image = "tsln.jpg";
  std::string globalImage = "tsln.jpg";

  int32_t minTileWidth = 0, maxTileWidth = 0, minTileHeight = 0, maxTileHeight = 0;
  uint32_t shadeColour = Rgb(64, 64, 64);

  // Run-time: the game list is shown (no background is drawn), and the
  // area is larger than the window (set by the display).
  bool gameListShown = false;
  bool needsScrolling = false;
};
