/*
 * Keeps two trees per group, sorted best first, so a rank is the number of keys in front plus one.
 * Put updates the trees together with the players map, whose copy of the old standing is needed to
 * rebuild and erase the old keys.
 */
#include "scored/ranking.h"

#include <limits>

namespace scored {

clRanking::OverallKey clRanking::Overall(const clRankedStanding& s, int64_t player) {
  // Widening comes before the minus, as INT32_MIN has no 32-bit negative.
  return {-static_cast<int64_t>(s.score), -static_cast<int64_t>(s.wins), s.timeKey, player};
}

clRanking::BestKey clRanking::Best(const clRankedStanding& s, int64_t player) {
  return {-static_cast<int64_t>(s.bestScore), s.bestTime, player};
}

void clRanking::Put(const GroupKey& key, const clRankedStanding& s) {
  Group& g = groups_[key];
  const auto old = g.players.find(s.player);
  if (old != g.players.end()) {
    g.overall.erase(Overall(old->second, s.player));
    if (old->second.wins > 0) g.best.erase(Best(old->second, s.player));
  }
  g.players[s.player] = s;
  g.overall.insert(Overall(s, s.player));
  if (s.wins > 0) g.best.insert(Best(s, s.player));
}

clRanks clRanking::RanksOf(const GroupKey& key, const clRankedStanding& s) const {
  clRanks r;
  const auto found = groups_.find(key);
  if (found == groups_.end()) return r;
  const Group& g = found->second;
  constexpr int64_t kFirst = std::numeric_limits<int64_t>::min();
  r.total = static_cast<int64_t>(g.overall.size());
  // kFirst sorts before the players of equal standings, so these share a rank: 90, 80, 80, 70 rank
  // 1, 2, 2, 4 if wins and times match.
  r.rank = static_cast<int64_t>(g.overall.order_of_key(Overall(s, kFirst))) + 1;
  r.bestTotal = static_cast<int64_t>(g.best.size());
  if (s.wins > 0) r.bestRank = static_cast<int64_t>(g.best.order_of_key(Best(s, kFirst))) + 1;
  return r;
}

}  // namespace scored
