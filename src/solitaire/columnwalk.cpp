#include "solitaire/columnwalk.h"

std::vector<clColumnCell> ColumnDisplayWalk(const std::vector<bool>& faceDown, int focus, int stack, int rows) {
  const int n = static_cast<int>(faceDown.size());
  std::vector<clColumnCell> cells(faceDown.size());
  int row = 0, level = 0;
  bool firstUp = true;
  for (int j = 0; j < n; ++j) {
    cells[j] = {row, level};
    bool newRow;
    if (level == stack - 1) {
      newRow = true;
    } else if (faceDown[j]) {
      newRow = j + 1 < n && !faceDown[j + 1];
    } else if (firstUp) {
      newRow = true;
    } else {
      // Spread the rest one to a row once they fit into the rows.
      newRow = row + n - j < rows + 1 || j == focus || j + 1 == focus;
    }
    if (!faceDown[j]) firstUp = false;
    if (newRow) {
      ++row;
      level = 0;
    } else {
      ++level;
    }
  }
  // A focus can cost the rows a long column needs; it then shows as usual.
  const bool fits = n == 0 || cells[n - 1].row < rows;
  if (!fits && focus >= 0) return ColumnDisplayWalk(faceDown, -1, stack, rows);
  return cells;
}
