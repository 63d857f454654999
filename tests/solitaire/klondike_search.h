#pragma once
// A small depth-first search for a won Klondike game (unlimited redeals, one
// tile per deal), built only on the rules' public operations: the tests and
// the benchmark use it to find real move sequences instead of hard-coding
// them. A step of the search sends one tile somewhere; a tile of the stock
// or waste is first dealt round to the top of the waste by real deal and
// redeal moves, so the moves found are exactly those a player makes.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "solitaire/klondikerules.h"

namespace klondike_search {

inline clMove Move(int32_t id, const clLocation& from, const clLocation& to) { return clMove::Of(id, from, to); }

// The stock and waste tiles in the order the deals bring them to the top of
// the waste, starting with the waste's top.
inline std::vector<int32_t> TalonOrder(const clKlondikeRules& r) {
  std::vector<int32_t> order;
  if (!r.Waste().empty()) order.push_back(r.Waste().back());
  order.insert(order.end(), r.Stock().rbegin(), r.Stock().rend());
  if (!r.Waste().empty()) order.insert(order.end(), r.Waste().begin(), r.Waste().end() - 1);
  return order;
}

// Everything that identifies a position for the search. The talon counts as
// a cycle, since any of its tiles can be dealt round to the top.
inline std::string Key(const clKlondikeRules& r) {
  std::string key;
  auto put = [&](int32_t v) { key.push_back(static_cast<char>(v + 3)); };
  for (int c = 0; c < clKlondikeRules::kColumns; ++c) {
    for (int row = 0; row < r.ColumnCount(c); ++row) {
      const int32_t id = r.ColumnTile(c, row);
      put(r.Tile(id).faceDown ? -1 : id);
    }
    put(-2);
  }
  for (int p = 0; p < clKlondikeRules::kPiles; ++p) put(r.FoundationHeight(p));
  std::vector<int32_t> talon = TalonOrder(r);
  if (!talon.empty()) std::rotate(talon.begin(), std::min_element(talon.begin(), talon.end()), talon.end());
  for (int32_t id : talon) put(id);
  return key;
}

// One step: a tile to a place.
struct Step {
  int32_t tile;
  clLocation to;
};

inline bool InTalon(const clKlondikeRules& r, int32_t id) {
  const auto has = [id](const std::vector<int32_t>& v) { return std::find(v.begin(), v.end(), id) != v.end(); };
  return has(r.Stock()) || has(r.Waste());
}

// Carries a step out with real moves; appends them to `path`.
inline bool Play(clKlondikeRules& r, const Step& step, std::vector<clMove>& path) {
  clLocation from;
  if (InTalon(r, step.tile)) {
    // At most one full round of deals and one redeal.
    for (std::size_t k = 0; k <= r.Stock().size() + r.Waste().size() + 1; ++k) {
      if (!r.Waste().empty() && r.Waste().back() == step.tile) break;
      clMove deal;
      if (!r.FindStockMove(deal) || !r.ApplyMove(deal)) return false;
      path.push_back(deal);
    }
    from = clLocation::Waste(static_cast<int32_t>(r.Waste().size()) - 1);
  } else {
    for (int c = 0; c < clKlondikeRules::kColumns; ++c) {
      for (int row = 0; row < r.ColumnCount(c); ++row) {
        if (r.ColumnTile(c, row) == step.tile) from = clLocation::Tableau(c, row);
      }
    }
  }
  const clMove move = Move(step.tile, from, step.to);
  if (!r.IsLegalMove(move) || !r.ApplyMove(move)) return false;
  path.push_back(move);
  return true;
}

// Steps worth trying, best first. A tile that can go up is sent up alone:
// in this search nothing is lost by it.
inline std::vector<Step> Steps(const clKlondikeRules& r) {
  std::vector<Step> steps;
  auto foundation = [&](int32_t id) {
    const clTile& t = r.Tile(id);
    for (int p = 0; p < clKlondikeRules::kPiles; ++p) {
      const int h = r.FoundationHeight(p);
      if (h < clKlondikeRules::kLevels && r.CanPlayToFoundation(t, clLocation::Foundation(p, h))) {
        steps.push_back({id, clLocation::Foundation(p, h)});
        return true;
      }
    }
    return false;
  };
  auto columns = [&](int32_t id, int fromColumn, bool emptyToo) {
    for (int c = 0; c < clKlondikeRules::kColumns; ++c) {
      const int n = r.ColumnCount(c);
      if (c == fromColumn || (n == 0 && !emptyToo)) continue;
      if (r.CanPlayToTableau(r.Tile(id), clLocation::Tableau(c, n))) steps.push_back({id, clLocation::Tableau(c, n)});
    }
  };
  const std::vector<int32_t> talon = TalonOrder(r);
  for (int c = 0; c < clKlondikeRules::kColumns; ++c) {
    const int n = r.ColumnCount(c);
    if (n > 0 && foundation(r.ColumnTile(c, n - 1))) return steps;
  }
  for (int32_t id : talon) {
    if (foundation(id)) return steps;
  }
  // Run bases that uncover a tile or empty a column, then talon tiles, then
  // parts of runs (which can free a tile for the foundations).
  for (int c = 0; c < clKlondikeRules::kColumns; ++c) {
    for (int row = 0; row < r.ColumnCount(c); ++row) {
      if (r.Tile(r.ColumnTile(c, row)).faceDown) continue;
      columns(r.ColumnTile(c, row), c, row > 0);
      break;
    }
  }
  for (int32_t id : talon) columns(id, -1, true);
  for (int c = 0; c < clKlondikeRules::kColumns; ++c) {
    bool base = true;
    for (int row = 0; row < r.ColumnCount(c); ++row) {
      if (r.Tile(r.ColumnTile(c, row)).faceDown) continue;
      if (!base) columns(r.ColumnTile(c, row), c, false);
      base = false;
    }
  }
  return steps;
}

// The moves from the position of `start` to a won game, or empty when none
// was found within `budget` positions.
inline std::vector<clMove> FindWin(const clKlondikeRules& start, std::size_t budget) {
  struct Node {
    clKlondikeRules rules;
    std::vector<Step> steps;
    std::size_t next = 0;
    std::size_t pathSize = 0;
  };
  std::unordered_set<std::string> seen{Key(start)};
  std::vector<Node> stack;
  stack.push_back({start, Steps(start), 0, 0});
  std::vector<clMove> path;
  std::size_t visited = 0;
  while (!stack.empty() && visited < budget) {
    Node& top = stack.back();
    path.resize(top.pathSize);
    if (top.rules.IsWon()) return path;
    if (top.next == top.steps.size()) {
      stack.pop_back();
      continue;
    }
    const Step step = top.steps[top.next++];
    clKlondikeRules child = top.rules;
    if (!Play(child, step, path) || !seen.insert(Key(child)).second) continue;
    ++visited;
    std::vector<Step> steps = Steps(child);
    const std::size_t size = path.size();
    stack.push_back({std::move(child), std::move(steps), 0, size});
  }
  return {};
}

}  // namespace klondike_search
