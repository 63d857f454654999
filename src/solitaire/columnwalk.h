#pragma once
// The column display walk shared by the column families: where each tile of
// a tableau column is shown, as a display row and a level within it.
// Face-down tiles stack until the first face-up one, which starts a row of
// its own; the face-up tiles after it get a row each once the rest of the
// column fits into `rows`, else they stack up to `stack` per row. A focus
// index (negative: none) gets a row of its own when the column still fits.
#include <vector>

struct clColumnCell {
  int row = 0;
  int level = 0;
};

std::vector<clColumnCell> ColumnDisplayWalk(const std::vector<bool>& faceDown, int focus, int stack, int rows);
