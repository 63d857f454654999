#pragma once
// A small best-first search for a won game of the FreeCell family, built
// only on the rules' public operations: the tests and the benchmark use it
// to find real move sequences instead of hard-coding them. A tile that a
// foundation takes is always sent up at once (no branching there); the
// other steps are runs onto columns, then single tiles into a cell. Every
// step is undone directly, as the rules do it.
#include <algorithm>
#include <cstdint>
#include <queue>
#include <utility>
#include <string>
#include <unordered_set>
#include <vector>

#include "solitaire/freecellrules.h"

namespace freecell_search {

inline clMove Move(int32_t id, const clLocation& from, const clLocation& to) { return clMove::Of(id, from, to); }

// Everything that identifies a position; the order of the cells does not
// matter.
inline std::string Key(const clFreeCellRules& r) {
  std::string key;
  auto put = [&](int32_t v) {
    key.push_back(static_cast<char>(v & 0xff));
    key.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  for (int c = 0; c < clFreeCellRules::kColumns; ++c) {
    for (int layer = 0; layer < clFreeCellRules::kLayers; ++layer) {
      const int n = r.LayerCount(c, layer);
      if (n == 0) break;
      for (int row = 0; row < n; ++row) put(r.Tile(r.TableauTile(c, row, layer)).face);
      put(-2);
    }
    put(-3);
  }
  std::vector<int32_t> cells;
  for (int i = 0; i < r.Cells(); ++i) cells.push_back(r.CellTile(i) < 0 ? -1 : r.Tile(r.CellTile(i)).face);
  std::sort(cells.begin(), cells.end());
  for (int32_t f : cells) put(f);
  for (int p = 0; p < clFreeCellRules::kPiles; ++p) put(r.FoundationHeight(p));
  return key;
}

// The tiles that may be picked up: cell tiles and, for every row, the top
// tile when the tiles after it in its layer follow it.
inline std::vector<clLocation> Sources(const clFreeCellRules& r) {
  std::vector<clLocation> sources;
  for (int i = 0; i < r.Cells(); ++i) {
    if (r.CellTile(i) >= 0) sources.push_back(clLocation::FreeCell(i));
  }
  for (int c = 0; c < clFreeCellRules::kColumns; ++c) {
    for (int row = 0; row < r.Rows(); ++row) {
      const int layer = r.TopLayer(c, row);
      if (layer >= 0 && r.CanPickUp(clLocation::Tableau(c, row, layer))) {
        sources.push_back(clLocation::Tableau(c, row, layer));
      }
    }
  }
  return sources;
}

inline int32_t TileAt(const clFreeCellRules& r, const clLocation& at) {
  return at.kind == clLocation::kFreeCell ? r.CellTile(at.Index()) : r.TableauTile(at.Column(), at.Row(), at.Extra());
}

// Steps worth trying, best first.
inline std::vector<clMove> Steps(const clFreeCellRules& r) {
  clMove up;
  if (r.FindAutoMove(up)) return {up};
  std::vector<clMove> onto, empty, cells;
  for (const clLocation& from : Sources(r)) {
    const int32_t id = TileAt(r, from);
    const bool whole = from.kind == clLocation::kTableau && from.Row() == 0 && from.Extra() == 0;
    for (int c = 0; c < clFreeCellRules::kColumns; ++c) {
      clMove m;
      if (!r.ColumnMove(m, id, from, c)) continue;
      // A whole column into an empty one gains nothing.
      const bool toEmpty = m.to.Row() == 0 && m.to.Extra() == 0;
      if (toEmpty && whole) continue;
      (toEmpty ? empty : onto).push_back(m);
    }
    if (from.kind == clLocation::kTableau && r.RunLength(from) == 1) {
      clMove m;
      if (r.CellMove(m, id, from)) cells.push_back(m);
    }
  }
  onto.insert(onto.end(), empty.begin(), empty.end());
  onto.insert(onto.end(), cells.begin(), cells.end());
  return onto;
}

// The foundation level a tile goes to.
inline int Level(const clTile& t) {
  if (t.IsDragon()) return 0;
  if (t.IsSuit()) return t.Rank();
  return t.IsWind() ? 10 : 11;
}

// How promising a position looks: tiles sent up count most, then tiles
// lying in order, free cells and empty columns; tiles lying on a tile that
// must go up before them count against it.
inline int Promise(const clFreeCellRules& r) {
  int score = 12 * r.Score() + 2 * r.EmptyCells() + 4 * r.EmptyColumns();
  for (int c = 0; c < clFreeCellRules::kColumns; ++c) {
    std::vector<int> levels;
    for (int layer = 0; layer < clFreeCellRules::kLayers; ++layer) {
      const int n = r.LayerCount(c, layer);
      if (n == 0) break;
      int row = n - 1;
      while (row > 0 && r.Follows(r.Tile(r.TableauTile(c, row - 1, layer)), r.Tile(r.TableauTile(c, row, layer)))) --row;
      score += n - row;
      for (int k = 0; k < n; ++k) levels.push_back(Level(r.Tile(r.TableauTile(c, k, layer))));
    }
    for (std::size_t a = 0; a < levels.size(); ++a) {
      for (std::size_t b = a + 1; b < levels.size(); ++b) score -= levels[b] > levels[a] ? 1 : 0;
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
  std::priority_queue<std::pair<int, int>> open;  // promise, then the newer node first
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
    clMoveList none;
    for (const clMove& step : Steps(game)) {
      if (!game.IsLegalMove(step) || !game.ApplyMove(step)) continue;
      if (seen.insert(Key(game)).second) {
        nodes.push_back({node, step});
        open.push({Promise(game), static_cast<int>(nodes.size()) - 1});
      }
      game.UndoMove(step, none);
    }
  }
  return {};
}

}  // namespace freecell_search
