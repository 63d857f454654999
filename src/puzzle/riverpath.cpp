#include "puzzle/riverpath.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Every cell strictly between p and q (one row or one column) is empty;
// touching cells have none between them.
bool ClearBetween(const clRiverLayer& g, clGridPoint p, clGridPoint q) {
  if (p.x == q.x) {
    for (int32_t y = std::min(p.y, q.y) + 1; y < std::max(p.y, q.y); ++y) {
      if (!g.Empty(p.x, y)) return false;
    }
    return true;
  }
  for (int32_t x = std::min(p.x, q.x) + 1; x < std::max(p.x, q.x); ++x) {
    if (!g.Empty(x, p.y)) return false;
  }
  return true;
}

bool Found(clRiverPath* path, std::initializer_list<clGridPoint> points) {
  if (path) {
    path->segments = static_cast<int32_t>(points.size()) - 1;
    int i = 0;
    for (const clGridPoint& p : points) path->points[i++] = p;
  }
  return true;
}

// a -> p1 -> p2 -> b with both inner corners empty and every segment clear.
bool ThreeSegments(const clRiverLayer& g, clGridPoint a, clGridPoint p1, clGridPoint p2, clGridPoint b,
                   clRiverPath* path) {
  if (!g.Empty(p1.x, p1.y) || !g.Empty(p2.x, p2.y)) return false;
  if (!ClearBetween(g, a, p1) || !ClearBetween(g, p1, p2) || !ClearBetween(g, p2, b)) return false;
  return Found(path, {a, p1, p2, b});
}

// a and b in one column: straight, else a U through the nearest open column
// on either side, tried alternately outward. A side ends at the first column
// that blocks a's or b's row; the outside column always connects.
bool SameColumn(const clRiverLayer& g, clGridPoint a, clGridPoint b, bool allowsAdjacent, clRiverPath* path) {
  const bool touching = std::abs(a.y - b.y) == 1;
  if (touching ? allowsAdjacent : ClearBetween(g, a, b)) return Found(path, {a, b});
  bool open[2] = {true, true};
  for (int32_t d = 1; open[0] || open[1]; ++d) {
    for (int side = 0; side < 2; ++side) {
      if (!open[side]) continue;
      const int32_t x = side == 0 ? a.x - d : a.x + d;
      const clGridPoint p1{x, a.y}, p2{x, b.y};
      if (!g.Empty(x, a.y) || !g.Empty(x, b.y)) {
        open[side] = false;
        continue;
      }
      if (ClearBetween(g, p1, p2)) return Found(path, {a, p1, p2, b});
      if (x <= -1 || x >= g.width) open[side] = false;
    }
  }
  return false;
}

// The same along a row, with U paths through rows.
bool SameRow(const clRiverLayer& g, clGridPoint a, clGridPoint b, bool allowsAdjacent, clRiverPath* path) {
  const bool touching = std::abs(a.x - b.x) == 1;
  if (touching ? allowsAdjacent : ClearBetween(g, a, b)) return Found(path, {a, b});
  bool open[2] = {true, true};
  for (int32_t d = 1; open[0] || open[1]; ++d) {
    for (int side = 0; side < 2; ++side) {
      if (!open[side]) continue;
      const int32_t y = side == 0 ? a.y - d : a.y + d;
      const clGridPoint p1{a.x, y}, p2{b.x, y};
      if (!g.Empty(a.x, y) || !g.Empty(b.x, y)) {
        open[side] = false;
        continue;
      }
      if (ClearBetween(g, p1, p2)) return Found(path, {a, p1, p2, b});
      if (y <= -1 || y >= g.height) open[side] = false;
    }
  }
  return false;
}

// a and b in different rows and columns: one corner, then two corners
// through the columns and rows between them, then outward.
bool Diagonal(const clRiverLayer& g, clGridPoint a, clGridPoint b, clRiverPath* path) {
  for (const clGridPoint c : {clGridPoint{a.x, b.y}, clGridPoint{b.x, a.y}}) {
    if (g.Empty(c.x, c.y) && ClearBetween(g, a, c) && ClearBetween(g, c, b)) return Found(path, {a, c, b});
  }
  auto viaColumn = [&](int32_t x) { return ThreeSegments(g, a, {x, a.y}, {x, b.y}, b, path); };
  auto viaRow = [&](int32_t y) { return ThreeSegments(g, a, {a.x, y}, {b.x, y}, b, path); };
  const int32_t stepX = b.x > a.x ? 1 : -1;
  for (int32_t x = a.x + stepX; x != b.x; x += stepX) {
    if (viaColumn(x)) return true;
  }
  const int32_t stepY = b.y > a.y ? 1 : -1;
  for (int32_t y = a.y + stepY; y != b.y; y += stepY) {
    if (viaRow(y)) return true;
  }
  const int32_t left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const int32_t top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  for (int32_t d = 1;; ++d) {
    bool any = false;
    if (left - d >= -1) {
      any = true;
      if (viaColumn(left - d)) return true;
    }
    if (right + d <= g.width) {
      any = true;
      if (viaColumn(right + d)) return true;
    }
    if (top - d >= -1) {
      any = true;
      if (viaRow(top - d)) return true;
    }
    if (bottom + d <= g.height) {
      any = true;
      if (viaRow(bottom + d)) return true;
    }
    if (!any) return false;
  }
}

}  // namespace

bool FindRiverPath(const clRiverLayer& layer, clGridPoint a, clGridPoint b, bool allowsAdjacent,
                   clRiverPath* path) {
  if (path) path->segments = 0;
  if (a == b) return false;
  if (a.x == b.x) return SameColumn(layer, a, b, allowsAdjacent, path);
  if (a.y == b.y) return SameRow(layer, a, b, allowsAdjacent, path);
  return Diagonal(layer, a, b, path);
}
