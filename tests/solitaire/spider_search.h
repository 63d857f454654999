#pragma once
// A small best-first search for a won game of the Spider family, built only
// on the rules' public operations: the tests and the benchmark use it to
// find real move sequences instead of hard-coding them. A sequence that can
// go up goes up at once; the other steps are runs onto columns and, last,
// the deal.
#include <algorithm>
#include <cstdint>
#include <queue>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "solitaire/spiderrules.h"

namespace spider_search {

inline clMove Move(int32_t id, const clLocation& from, const clLocation& to) { return clMove::Of(id, from, to); }

// Everything that identifies a position: the columns (face-down tiles only
// as such), the reserve's size and the sequences sent up.
inline std::string Key(const clSpiderRules& r) {
  std::string key;
  for (int c = 0; c < clSpiderRules::kColumns; ++c) {
    for (int row = 0; row < r.ColumnCount(c); ++row) {
      const clTile& t = r.Tile(r.ColumnTile(c, row));
      key.push_back(static_cast<char>(t.faceDown ? 100 : t.face));
    }
    key.push_back(static_cast<char>(101));
  }
  key.push_back(static_cast<char>(r.Reserve().size()));
  key.push_back(static_cast<char>(r.Score()));
  return key;
}

// Steps worth trying, best first.
inline std::vector<clMove> Steps(const clSpiderRules& r) {
  clMove up;
  if (r.FindAutoMove(up)) return {up};
  std::vector<clMove> onto, empty;
  for (int c = 0; c < clSpiderRules::kColumns; ++c) {
    const int n = r.ColumnCount(c);
    for (int row = 0; row < n; ++row) {
      if (!r.MovableRun(c, row)) continue;
      const int32_t id = r.ColumnTile(c, row);
      // A run already on its predecessor only moves to free what it covers.
      const bool placed = row > 0 && !r.Tile(r.ColumnTile(c, row - 1)).faceDown &&
                          r.InSequence(r.Tile(r.ColumnTile(c, row - 1)), r.Tile(id));
      for (int target = 0; target < clSpiderRules::kColumns; ++target) {
        const int m = r.ColumnCount(target);
        const clMove step = Move(id, clLocation::Tableau(c, row), clLocation::Tableau(target, m));
        if (placed || (m == 0 && row == 0) || !r.IsLegalMove(step)) continue;
        (m == 0 ? empty : onto).push_back(step);
      }
    }
  }
  onto.insert(onto.end(), empty.begin(), empty.end());
  clMove deal;
  if (r.ReserveDeal(deal) && r.IsLegalMove(deal)) onto.push_back(deal);
  return onto;
}

// How promising a position looks: sequences sent up, tiles in sequence
// order, tiles turned up and empty columns.
inline int Promise(const clSpiderRules& r) {
  int score = 20 * r.Score();
  for (int c = 0; c < clSpiderRules::kColumns; ++c) {
    const int n = r.ColumnCount(c);
    if (n == 0) score += 8;
    for (int row = 0; row < n; ++row) {
      const clTile& t = r.Tile(r.ColumnTile(c, row));
      if (t.faceDown) {
        score -= 4;
        continue;
      }
      if (row == 0) continue;
      const clTile& below = r.Tile(r.ColumnTile(c, row - 1));
      if (!below.faceDown && r.InSequence(below, t)) score += 3;
    }
  }
  return score;
}

// The moves from `start` to a won game, or empty when none was found
// within `budget` positions. Best first: the most promising position seen
// is the next one opened; a position is rebuilt from the start by its moves.
template <typename Rules>
std::vector<clMove> FindWin(const Rules& start, std::size_t budget) {
  struct Node {
    int parent;
    clMove move;
  };
  std::vector<Node> nodes{{-1, clMove{}}};
  std::priority_queue<std::pair<int, int>> open;
  open.push({Promise(start), 0});
  std::unordered_set<std::string> seen{Key(start)};
  auto pathTo = [&](int node) {
    std::vector<clMove> path;
    for (; node > 0; node = nodes[node].parent) path.push_back(nodes[node].move);
    std::reverse(path.begin(), path.end());
    return path;
  };
  while (!open.empty() && nodes.size() < budget) {
    const int node = open.top().second;
    open.pop();
    const std::vector<clMove> path = pathTo(node);
    Rules game = start;
    for (const clMove& m : path) game.ApplyMove(m);
    if (game.IsWon()) return path;
    for (const clMove& step : Steps(game)) {
      Rules child = game;
      if (!child.ApplyMove(step) || !seen.insert(Key(child)).second) continue;
      nodes.push_back({node, step});
      open.push({Promise(child), static_cast<int>(nodes.size()) - 1});
    }
  }
  return {};
}

}  // namespace spider_search
