#pragma once
// The foundations the Klondike and FreeCell families share: twelve piles in
// three groups of four. Level 0 takes one dragon per group (a different one
// in each), level 1 one suit per group (a different one in each), suit
// tiles then rise by rank in their pile's suit, and the wind of the pile's
// member closes it at level 10. Tiles of no such kind follow the family's
// own rule.
#include <cstdint>

#include "game/tile.h"

namespace groupfoundation {

constexpr int kWindLevel = 10;

// The member of a group whose wind a face is.
inline int WindMember(TileFace face) {
  switch (face) {
    case 30: return 1;
    case 31: return 3;
    case 32: return 2;
    default: return 0;
  }
}

// Whether `tile` may lie at (pile, level) of an empty place whose lower
// levels are ready. `rules` gives FoundationTile(pile, level) (-1 when
// empty) and Tile(id); `bonus` answers for tiles of no kind above.
template <class Rules, class Bonus>
bool Takes(const Rules& rules, const clTile& tile, int pile, int level, Bonus bonus) {
  constexpr int kPiles = Rules::kPiles, kMembers = Rules::kMembers;
  const int group = pile / kMembers;
  // Whether the tiles already at `lvl` are alike (by `same`) exactly in this group.
  auto sameInGroup = [&](int lvl, auto same) {
    for (int p = 0; p < kPiles; ++p) {
      const int32_t id = rules.FoundationTile(p, lvl);
      if (id >= 0 && same(rules.Tile(id)) != (p / kMembers == group)) return false;
    }
    return true;
  };
  if (tile.IsDragon()) {
    return level == 0 && sameInGroup(0, [&](const clTile& t) { return t.face == tile.face; });
  }
  if (tile.IsWind()) return level == kWindLevel && pile % kMembers == WindMember(tile.face);
  if (tile.IsSuit()) {
    if (tile.Rank() != level) return false;
    if (level == 1) return sameInGroup(1, [&](const clTile& t) { return t.Suit() == tile.Suit(); });
    const int32_t below = rules.FoundationTile(pile, level - 1);
    return below >= 0 && rules.Tile(below).Suit() == tile.Suit();
  }
  return bonus();
}

}  // namespace groupfoundation
