#pragma once
// The connection rule of the Four Rivers games on one layer of the grid: two
// cells connect when a path of at most three straight segments (two turns)
// runs between them through empty cells. The path may leave the grid by one
// cell on every side (column -1 and column width, row -1 and row height),
// which is always empty, so tiles on the rim connect around the outside.
#include <cstdint>

struct clGridPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const clGridPoint&) const = default;
};

// The path found, for drawing: segments + 1 corner points from the first
// cell to the second. Points may lie outside the grid by one cell.
struct clRiverPath {
  int32_t segments = 0;  // 1 to 3; 0 when none was found
  clGridPoint points[4];
  int32_t layer = 0;
};

// One layer's occupancy: cell (x, y) is cells[x * height + y], empty when
// negative. The view does not own the cells.
struct clRiverLayer {
  int32_t width = 0;
  int32_t height = 0;
  const int32_t* cells = nullptr;

  bool Empty(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return true;
    return cells[x * height + y] < 0;
  }
};

// Whether cells a and b (inside the grid, a != b) connect; the two cells
// themselves may be occupied. Touching cells in one row or column connect
// straight only when allowsAdjacent (Shisen-Sho); otherwise they need a
// detour. Fills `path` (when given) with the path found.
bool FindRiverPath(const clRiverLayer& layer, clGridPoint a, clGridPoint b, bool allowsAdjacent,
                   clRiverPath* path);
