// The connection rule of the Four Rivers games, on small drawn boards and
// against a plain search of every path on random boards.
#include "puzzle/riverpath.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A drawn layer: '#' a tile, '.' empty, 'A' and 'B' the two tiles to join.
struct Board {
  int32_t width = 0, height = 0;
  std::vector<int32_t> cells;  // x * height + y, -1 empty
  clGridPoint a, b;
  clRiverLayer Layer() const { return {width, height, cells.data()}; }
};

Board Draw(const std::vector<std::string>& rows) {
  Board board;
  board.height = static_cast<int32_t>(rows.size());
  board.width = static_cast<int32_t>(rows[0].size());
  board.cells.assign(static_cast<std::size_t>(board.width * board.height), -1);
  for (int32_t y = 0; y < board.height; ++y) {
    for (int32_t x = 0; x < board.width; ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (c == '.') continue;
      board.cells[static_cast<std::size_t>(x * board.height + y)] = 0;
      if (c == 'A') board.a = {x, y};
      if (c == 'B') board.b = {x, y};
    }
  }
  return board;
}

// Every segment runs along a row or a column through empty cells (the two
// tiles excepted), the corners are empty, and the path joins a to b.
void ExpectValidPath(const Board& board, const clRiverPath& path) {
  ASSERT_GE(path.segments, 1);
  ASSERT_LE(path.segments, 3);
  EXPECT_EQ(path.points[0], board.a);
  EXPECT_EQ(path.points[path.segments], board.b);
  const clRiverLayer layer = board.Layer();
  for (int s = 0; s < path.segments; ++s) {
    const clGridPoint p = path.points[s], q = path.points[s + 1];
    ASSERT_TRUE(p.x == q.x || p.y == q.y) << "segment " << s << " is not straight";
    const int dx = (q.x > p.x) - (q.x < p.x), dy = (q.y > p.y) - (q.y < p.y);
    for (clGridPoint c{p.x + dx, p.y + dy}; !(c == q); c = {c.x + dx, c.y + dy}) {
      EXPECT_TRUE(layer.Empty(c.x, c.y)) << "cell " << c.x << "," << c.y << " on segment " << s;
    }
    if (s > 0) {
      EXPECT_TRUE(layer.Empty(p.x, p.y)) << "corner " << s;
    }
    EXPECT_GE(p.x, -1);
    EXPECT_LE(p.x, board.width);
    EXPECT_GE(p.y, -1);
    EXPECT_LE(p.y, board.height);
  }
}

TEST(RiverPathTest, DrawnCases) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool allowsAdjacent;
    int segments;  // 0: refused
  } cases[] = {
      {"straight along a row", {"#####", "A...B", "#####"}, false, 1},
      {"straight along a column", {"#A#", "#.#", "#B#"}, false, 1},
      {"straight line blocked, rows above and below blocked", {"#####", "#A#B#", "#####"}, false, 0},
      {"touching tiles need a detour", {"####", "#AB#", "####"}, false, 0},
      {"touching tiles connect directly in Shisen-Sho", {"####", "#AB#", "####"}, true, 1},
      {"touching tiles on the rim go round the outside", {"AB#", "###"}, false, 3},
      {"touching tiles detour through an open row", {"#..#", "#AB#", "####"}, false, 3},
      {"touching in a column, detour round the outside", {"A#", "B#", "##"}, false, 3},
      {"one turn", {"A..", "##.", "##B"}, false, 2},
      {"one turn, the other corner", {"A##", ".##", "..B"}, false, 2},
      {"two turns through a middle column", {"A.#", "#.#", "#.B"}, false, 3},
      {"two turns through a middle row", {"A##", "...", "##B"}, false, 3},
      {"two turns along the top border", {"A#B", "###"}, false, 3},
      {"two turns along the left border", {"A#", "##", "B#"}, false, 3},
      {"two turns round the outside from inside", {".##B", "A###", "####"}, false, 3},
      {"a third turn is refused", {"#####", "#A###", "#..##", "##.B#", "#####"}, false, 0},
      {"walled in", {"#####", "#A#B#", "#####"}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Board board = Draw(c.rows);
    clRiverPath path;
    const bool found = FindRiverPath(board.Layer(), board.a, board.b, c.allowsAdjacent, &path);
    EXPECT_EQ(found, c.segments > 0);
    EXPECT_EQ(path.segments, c.segments);
    if (found) ExpectValidPath(board, path);
    // The rule does not depend on which tile comes first.
    EXPECT_EQ(FindRiverPath(board.Layer(), board.b, board.a, c.allowsAdjacent, nullptr), found);
  }
}

TEST(RiverPathTest, PathsPreferTheNearestDetour) {
  // Both the middle column and the outside would do; the middle comes first.
  const Board board = Draw({"A.#", "#.#", "#.B"});
  clRiverPath path;
  ASSERT_TRUE(FindRiverPath(board.Layer(), board.a, board.b, false, &path));
  EXPECT_EQ(path.points[1], (clGridPoint{1, 0}));
  EXPECT_EQ(path.points[2], (clGridPoint{1, 2}));
  // A U-turn tries the nearer columns first, left before right.
  const Board u = Draw({"..A..", "..#..", "..B.."});
  ASSERT_TRUE(FindRiverPath(u.Layer(), u.a, u.b, false, &path));
  EXPECT_EQ(path.points[1], (clGridPoint{1, 0}));
}

// Whether b is reached from a in at most three straight runs through empty
// cells of the grid and its one-cell rim; the direct step between touching
// tiles counts only when allowed.
bool Reaches(const Board& board, clGridPoint from, int runsLeft, bool first, bool allowsAdjacent) {
  const clRiverLayer layer = board.Layer();
  const int dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const auto& d : dirs) {
    for (int k = 1;; ++k) {
      const clGridPoint c{from.x + d[0] * k, from.y + d[1] * k};
      if (c.x < -1 || c.y < -1 || c.x > board.width || c.y > board.height) break;
      if (c == board.b) {
        if (!(first && k == 1 && !allowsAdjacent)) return true;
        break;
      }
      if (!layer.Empty(c.x, c.y)) break;
      if (runsLeft > 1 && Reaches(board, c, runsLeft - 1, false, allowsAdjacent)) return true;
    }
  }
  return false;
}

TEST(RiverPathTest, AgreesWithASearchOfEveryPathOnRandomBoards) {
  std::mt19937 gen(20240611);
  int connected = 0, refused = 0;
  for (int trial = 0; trial < 4000; ++trial) {
    Board board;
    board.width = 2 + static_cast<int32_t>(gen() % 7);
    board.height = 2 + static_cast<int32_t>(gen() % 5);
    const int density = 30 + static_cast<int>(gen() % 60);
    board.cells.assign(static_cast<std::size_t>(board.width * board.height), -1);
    for (int32_t& cell : board.cells) cell = static_cast<int>(gen() % 100) < density ? 0 : -1;
    const auto pick = [&] { return clGridPoint{static_cast<int32_t>(gen() % static_cast<unsigned>(board.width)),
                                               static_cast<int32_t>(gen() % static_cast<unsigned>(board.height))}; };
    board.a = pick();
    do board.b = pick();
    while (board.b == board.a);
    board.cells[static_cast<std::size_t>(board.a.x * board.height + board.a.y)] = 0;
    board.cells[static_cast<std::size_t>(board.b.x * board.height + board.b.y)] = 0;
    const bool adjacent = trial % 2 == 1;
    clRiverPath path;
    const bool found = FindRiverPath(board.Layer(), board.a, board.b, adjacent, &path);
    ASSERT_EQ(found, Reaches(board, board.a, 3, true, adjacent))
        << "trial " << trial << " a " << board.a.x << "," << board.a.y << " b " << board.b.x << "," << board.b.y;
    if (found) {
      ExpectValidPath(board, path);
      ++connected;
    } else {
      ++refused;
    }
  }
  // Both answers were exercised.
  EXPECT_GT(connected, 500);
  EXPECT_GT(refused, 500);
}

}  // namespace
