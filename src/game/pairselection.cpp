/*
 * Keeps the selected tiles and a hint list; Show copies the pair at the cursor into the selection.
 */
#include "game/pairselection.h"

void clPairSelection::Clear() {
  first_ = second_ = -1;
  hints_.clear();
  cursor_ = 0;
}

void clPairSelection::SelectFirst(int id) {
  Clear();
  first_ = id;
}

const clTilePair& clPairSelection::StartHints(std::vector<clTilePair> pairs, std::size_t start) {
  hints_ = std::move(pairs);
  // Start 7 with 5 pairs shows entry 2.
  cursor_ = start % hints_.size();
  return Show();
}

const clTilePair& clPairSelection::NextHint() {
  cursor_ = (cursor_ + 1) % hints_.size();
  return Show();
}

const clTilePair& clPairSelection::Show() {
  const clTilePair& pair = hints_[cursor_];
  first_ = pair.a;
  second_ = pair.b;
  return pair;
}
