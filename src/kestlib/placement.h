#pragma once
// The placement of a top-level window as the settings keep it: a 44-byte
// record whose length field reads 44 when it holds a real placement.
#include <cstdint>

struct clWindowPlacement {
  uint32_t length = 0;
  uint32_t flags = 0;
  uint32_t showCommand = 0;
  int32_t minX = 0, minY = 0;
  int32_t maxX = 0, maxY = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // the normal (restored) rectangle
};
static_assert(sizeof(clWindowPlacement) == 44, "the stored placement is 44 bytes");
