#pragma once
// The placement of a top-level window as the settings keep it: a 44-byte
// record whose length field reads 44 when it holds a real placement.
#include <cstdint>
#include <vector>

struct clWindowPlacement {
  uint32_t length = 0;
  uint32_t flags = 0;
  uint32_t showCommand = 0;
  int32_t minX = 0, minY = 0;
  int32_t maxX = 0, maxY = 0;
  int32_t left = 0, top = 0, right = 0, bottom = 0;  // the normal (restored) rectangle
};
static_assert(sizeof(clWindowPlacement) == 44, "the stored placement is 44 bytes");

// A rectangle of the screen: left, top, right and bottom (exclusive).
struct clScreenRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const clScreenRect&) const = default;
};

// The normal rectangle of a stored placement made to fit the screens
// (their usable areas, the main one first): one larger than the screen it
// overlaps most is cut to that screen's size and put on it; one that
// overlaps no screen is centred on the main screen. A rectangle that fits
// stays where it is, even partly off its screen; one without area, or no
// screens, is left as it is.
clScreenRect FitToScreens(const clScreenRect& rect, const std::vector<clScreenRect>& screens);
