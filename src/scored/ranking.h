#pragma once
// The ranks of every standing, kept in memory in order-statistic trees per
// game, category and hash, so a rank costs a tree descent however many
// players there are. Built from the database at start and changed only
// after a submission was committed.
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

namespace scored {

struct clRanks {
  int64_t rank = 0, total = 0, bestRank = 0, bestTotal = 0;
};

// What ranking needs of one standing.
struct clRankedStanding {
  int64_t player = 0;
  int32_t wins = 0, score = 0;
  int64_t timeKey = 0;  // the average winning time; after every winner without a win
  int32_t bestScore = 0, bestTime = 0;
};

class clRanking {
 public:
  using GroupKey = std::tuple<std::string, int32_t, uint32_t>;  // game, category, hash

  // Replaces the player's standing in its group.
  void Put(const GroupKey& group, const clRankedStanding& s);
  // The ranks a standing of that group has now.
  clRanks RanksOf(const GroupKey& group, const clRankedStanding& s) const;
  void Clear() { groups_.clear(); }

 private:
  // Better standings sort first; the player keeps equal standings apart.
  using OverallKey = std::tuple<int64_t, int64_t, int64_t, int64_t>;  // -score, -wins, time, player
  using BestKey = std::tuple<int64_t, int64_t, int64_t>;              // -best score, best time, player
  template <class Key>
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  struct Group {
    Tree<OverallKey> overall;
    Tree<BestKey> best;
    std::unordered_map<int64_t, clRankedStanding> players;
  };
  static OverallKey Overall(const clRankedStanding& s, int64_t player);
  static BestKey Best(const clRankedStanding& s, int64_t player);

  std::map<GroupKey, Group> groups_;
};

}  // namespace scored
