#pragma once
// Whole games found by playing the rules' own hints, with the Deal command
// (a deal or a redeal) whenever no hint is left: the tests and the benchmark
// use it to find real move sequences instead of hard-coding them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestlib/random.h"
#include "solitaire/solitairefactory.h"

namespace family_search {

// The moves hint play makes from the rules' position, until the game is won,
// nothing moves or `limit` moves are made; each one is applied.
inline std::vector<clMove> PlayHints(clSolitaireRules& rules, std::size_t limit = 5000) {
  std::vector<clMove> moves;
  clMove move;
  while (moves.size() < limit && !rules.IsWon()) {
    const bool found = rules.FindHint(move) || rules.DealMove(move);
    if (!found || !rules.IsLegalMove(move) || !rules.ApplyMove(move)) break;
    moves.push_back(move);
  }
  return moves;
}

// The first game number from `first` up to `last` that hint play wins, with
// its moves in `path`; 0 when none does.
inline int32_t FirstWonGame(const std::string& game, int32_t first, int32_t last, std::vector<clMove>& path) {
  clRandom random;
  for (int32_t number = first; number <= last; ++number) {
    std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(game, random);
    if (!rules) return 0;
    rules->Deal(number);
    path = PlayHints(*rules);
    if (rules->IsWon()) return number;
  }
  path.clear();
  return 0;
}

}  // namespace family_search
