/*
 * Gives the rules base its defaults: undo replays the whole history, and taking pairs and
 * shuffling are refused.
 */
#include "puzzle/puzzlerules.h"

clPuzzleRules::clPuzzleRules(const clPuzzleDescriptor& descriptor, int32_t tileCount, clRandom& random)
    : descriptor_(descriptor), random_(random), tiles_(static_cast<std::size_t>(tileCount)) {
  for (int32_t i = 0; i < tileCount; ++i) tiles_[static_cast<std::size_t>(i)].id = i;
}

void clPuzzleRules::UndoMove(const clMove&, const clMoveList& history) { Rebuild(number_, history); }

bool clPuzzleRules::CanTake(int32_t, int32_t) const { return false; }

bool clPuzzleRules::Shuffle(clMoveList&) { return false; }

bool clPuzzleRules::Inside(double x, double y, double left, double top, double margin) {
  // The far edges are excluded: with margin 0, x = 3.0 belongs to column 3, not column 2.
  return x >= left + margin && x < left + 1.0 - margin && y >= top + margin && y < top + 1.0 - margin;
}
