#pragma once
// What the display draws of a tile: its face, how it looks and where it
// lies in board units (x tile widths to the right, y tile heights down, z
// the stacking level). The games' tile records add what the rules need.
#include <cstdint>

#include "graphics/tileface.h"

struct clTileSprite {
  bool inPlay = false;    // on the board: drawn
  TileFace face = 0;
  bool faceDown = false;  // shows its back
  bool selected = false;  // drawn inverted
  bool hinted = false;    // drawn with the hint mark (a pair the game suggests)
  bool rotated = false;   // drawn turned a quarter (landscape)
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int32_t shade = 0;    // depth shade image 0-7
  int32_t overlay = 0;  // overlay image, 0 none
};
