#pragma once
// Tile bodies: a rounded top face W x H with its sides DX, DY thick to the
// right and below, shaded as if lit from the top-left, antialiased.
#include <cstdint>

#include "graphics/image.h"

struct Rgb {
  float r, g, b;
};

struct BodyStyle {
  Rgb face;        // top face
  Rgb upperSide;   // the layer just under the face
  Rgb lowerSide;   // the bottom layer
  float upperShare;  // part of the side depth in the upper layer (0..1)
  float radius;      // corner radius as a part of the face width
  float gloss;       // strength of the top-left highlight and the bevel
};

// Draws a body of face width w and height h (upright or, with w and h
// swapped, rotated) with side depth d into a new (w+d) x (h+d) image.
void RenderBody(clImage& out, int32_t w, int32_t h, int32_t d, const BodyStyle& style);
