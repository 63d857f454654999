#pragma once
// The selection of the games that take tiles away in pairs (tile matching,
// the river puzzles, the memory games, wall pairs): a first tile, a second
// one, and the hint list that Hint steps through. Which tiles may pair is
// the family's rule; this only keeps the state and the cycling.
#include <cstddef>
#include <vector>

#include "game/tile.h"

class clPairSelection {
 public:
  int First() const { return first_; }
  int Second() const { return second_; }
  bool HasPair() const { return first_ >= 0 && second_ >= 0; }
  // A hint pair is shown and Hint steps on to the next of its list.
  bool Cycling() const { return HasPair() && !hints_.empty(); }

  // Nothing selected and no hint list.
  void Clear();
  // A first tile alone; the hint list is dropped.
  void SelectFirst(int id);
  // A new hint list, shown from `start` (wrapped into the list); the list
  // must not be empty.
  const clTilePair& StartHints(std::vector<clTilePair> pairs, std::size_t start);
  // The next pair of the current list, after the last the first.
  const clTilePair& NextHint();
  // Forgets the shown pair but keeps the list (before NextHint redraws).
  void DropPair() { first_ = second_ = -1; }

 private:
  const clTilePair& Show();

  int first_ = -1;
  int second_ = -1;
  std::vector<clTilePair> hints_;
  std::size_t cursor_ = 0;
};
