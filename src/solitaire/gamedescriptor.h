#pragma once
// What sets one solitaire variant apart before any rule runs: its names, how
// many tiles it deals and the board the display must make room for.
#include <cstdint>

struct clGameDescriptor {
  const char* name;    // display name, registry subkey, saved-game header name
  const char* key;     // lower-case: statistics log name and auto-save file stem
  int32_t tileCount;   // tiles dealt; the score that wins
  int32_t boardWidth;  // board extents in tile units for the display
  int32_t boardHeight;
  int32_t boardDepth;
  uint8_t flag;       // handed to the display with the extents
  int32_t helpTopic;  // opened by Rules
  int16_t menuId;     // menu resource of the game
};
