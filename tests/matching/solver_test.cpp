// The solver: positions whose answer is known, its shortcuts against a plain
// exhaustive search, every winning sequence replayed by the board's own
// rules, and searches that must stop within their budget.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <utility>

#include "layout_builder.h"
#include "matching/deal.h"
#include "matching/solver.h"

using namespace testing_support;

namespace {

constexpr TileFace kX = 0, kY = 1, kZ = 2, kW = 3;
constexpr clSolveOptions kExhaustive{false, false, false, false, false, false, false,
                                      false, false, false, false, false, false};

int IdAt(const clLayout& board, double x, double y, double z) {
  for (int i = 0; i < board.Count(); ++i) {
    const clTile& t = board.Place(i);
    if (std::abs(t.x - x) < 1e-6 && std::abs(t.y - y) < 1e-6 && std::abs(t.z - z) < 1e-6) return i;
  }
  ADD_FAILURE() << "no place at " << x << "," << y << "," << z;
  return 0;
}

struct Tile {
  double x, y, z;
  TileFace face;  // -1: a place not in play
};

// A board of the given places (lowest at 0 on every axis, so positions stay
// as written) dealt with the given faces.
std::unique_ptr<clLayout> Position(const std::vector<Tile>& tiles) {
  std::vector<clPlacePosition> places;
  for (const Tile& t : tiles) places.push_back({t.x, t.y, t.z});
  auto board = BoardOf(places);
  for (const Tile& t : tiles) {
    clTile& p = board->Place(IdAt(*board, t.x, t.y, t.z));
    p.inPlay = t.face >= 0;
    p.face = t.face >= 0 ? t.face : 0;
  }
  return board;
}

// A budget of nodes only, so answers never depend on the machine's speed;
// `progress`, when given, counts the nodes searched.
clSolveBudget NodeBudget(int64_t nodes, std::atomic<int64_t>* progress = nullptr) {
  clSolveBudget budget;
  budget.nodes = nodes;
  budget.milliseconds = 0;
  budget.progress = progress;
  return budget;
}

clSolveResult Solve(const clLayout& board, clSolveOptions options = {}, int64_t nodes = 5'000'000) {
  return clSolver(board, options).Solve(NodeBudget(nodes));
}

// Plays the pairs on a copy of the board with the board's own rules.
void ExpectClears(const clLayout& board, const std::vector<clTilePair>& pairs) {
  auto copy = std::make_unique<clLayout>(board);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    ASSERT_TRUE(copy->CanTakePair(pairs[k].a, pairs[k].b)) << "pair " << k << ": " << pairs[k].a << "," << pairs[k].b;
    ASSERT_TRUE(copy->TakePair(pairs[k].a, pairs[k].b));
  }
  EXPECT_TRUE(copy->IsEmpty());
}

// Positions given as tiles at x, y, z (one level up lies on the tile below).
TEST(Solver, AnswersHandBuiltPositions) {
  struct Case {
    const char* what;
    std::vector<Tile> tiles;
    SolveAnswer answer;
  };
  const std::vector<Case> cases = {
      {"the last two of a class, one on the other",
       {{0, 0, 0, kX}, {0, 0, 1, kX}, {2, 0, 0, kY}, {4, 0, 0, kY}},
       SolveAnswer::kUnwinnable},
      {"the buried tile's mates all on top of it (three of four)",
       {{0, 0, 0, kX}, {0, 0, 1, kX}, {0, 0, 2, kX}, {0, 0, 3, kX}, {2, 0, 0, kY}, {4, 0, 0, kY}},
       SolveAnswer::kUnwinnable},
      {"a row peeled from both ends", {{0, 0, 0, kX}, {1, 0, 0, kY}, {2, 0, 0, kY}, {3, 0, 0, kX}},
       SolveAnswer::kWinnable},
      {"a row whose free ends never match", {{0, 0, 0, kX}, {1, 0, 0, kY}, {2, 0, 0, kX}, {3, 0, 0, kY}},
       SolveAnswer::kUnwinnable},
      {"a class with an odd count in play", {{0, 0, 0, kX}, {2, 0, 0, kX}, {4, 0, 0, kX}, {6, 0, 0, kY}},
       SolveAnswer::kUnwinnable},
      {"an empty board", {{0, 0, 0, -1}, {2, 0, 0, -1}}, SolveAnswer::kWinnable},
      // Each way of pairing the four joins a tile with one lying on it.
      {"three of a class stacked, the fourth loose",
       {{0, 0, 0, kX}, {0, 0, 1, kX}, {0, 0, 2, kX}, {2, 0, 0, kX}, {4, 0, 0, kY}, {6, 0, 0, kY}},
       SolveAnswer::kUnwinnable},
      // The loose pair must not be taken together: each stacked X needs one.
      {"two loose and two stacked of one class",
       {{0, 0, 0, kX}, {0, 0, 1, kX}, {2, 0, 0, kX}, {4, 0, 0, kX}, {6, 0, 0, kY}, {8, 0, 0, kY}},
       SolveAnswer::kWinnable},
      // The X pair waits for the Y under one X, the Y pair for the X under
      // one Y.
      {"two last pairs waiting for each other",
       {{0, 0, 1, kX}, {0, 0, 0, kY}, {2, 0, 1, kY}, {2, 0, 0, kX}},
       SolveAnswer::kUnwinnable},
      // X over Y over X and X over X: each top X goes with the other
      // stack's bottom, and the Y between frees the lower X.
      {"two stacks of a class with a tile of another between",
       {{0, 0, 2, kX}, {0, 0, 1, kY}, {0, 0, 0, kX}, {2, 0, 1, kX}, {2, 0, 0, kX}, {4, 0, 1, kY}, {4, 0, 0, kY},
        {6, 0, 0, kY}},
       SolveAnswer::kWinnable},
      // One X lies over the row of the other, on its left: that X leaves
      // from its right, where nothing is, while the upper X's own row
      // holds a Y whose mate lies under the lower X. Take a Z from the
      // stack first, then X, Y, W and the Zs.
      {"a pair with one tile over the other's row",
       {{2, 0, 0, kY}, {1, 0, 1, kW}, {2, 0, 1, kX}, {0, 0, 2, kY}, {1, 0, 2, kX}, {1, 0, 3, kZ}, {6, 0, 0, kZ},
        {8, 0, 1, kZ}, {8, 0, 0, kZ}, {4, 0, 0, kW}},
       SolveAnswer::kWinnable},
      // The tile over the middle of the row rests on a place out of play:
      // nothing holds the row's middle tile under it any more.
      {"a stack broken by a place out of play",
       {{0, 0, 0, kY}, {1, 0, 0, kX}, {2, 0, 0, kY}, {1.5, 0, 1, -1}, {2, 0, 2, kX}},
       SolveAnswer::kWinnable},
  };
  for (const Case& c : cases) {
    auto board = Position(c.tiles);
    const clSolveResult fast = Solve(*board);
    EXPECT_EQ(fast.answer, c.answer) << c.what;
    EXPECT_EQ(Solve(*board, kExhaustive).answer, c.answer) << c.what << " (exhaustive)";
    if (fast.answer == SolveAnswer::kWinnable) ExpectClears(*board, fast.pairs);
    else EXPECT_TRUE(fast.pairs.empty()) << c.what;
  }
}

// Lost positions with pairs still to take, where the rows show the loss at
// once: the solver tries no pair at all. The Z class is there to offer
// pairs: three free Z and one under another.
TEST(Solver, ProvesRowDeadlocksWithoutTryingAPair) {
  struct Case {
    const char* what;
    std::vector<Tile> tiles;
  };
  const std::vector<Case> cases = {
      // Each pair of the row has a tile beyond the other pair's tiles, so
      // each must wait for the other.
      {"two pairs interleaved in one row",
       {{0, 0, 0, kZ}, {1, 0, 0, kX}, {2, 0, 0, kY}, {3, 0, 0, kX}, {4, 0, 0, kY}, {5, 0, 0, kZ}, {0, 2, 0, kZ},
        {0, 2, 1, kZ}}},
      // The Ys flank one X, so they go first; the other X lies on a Y.
      {"a pair on both sides of a tile whose mate lies on that pair",
       {{0, 0, 0, kY}, {1, 0, 0, kX}, {2, 0, 0, kY}, {0, 0, 1, kX}, {0, 2, 0, kZ}, {2, 2, 0, kZ}, {4, 2, 0, kZ},
        {4, 2, 1, kZ}}},
      // Each class alone could pair up; two of them together cannot, as
      // their tiles hold each other in the row.
      {"two classes of four tangled in one row",
       {{0, 0, 0, kZ}, {1, 0, 0, kY}, {2, 0, 0, kY}, {3, 0, 0, kZ}, {4, 0, 0, kY}, {5, 0, 0, kY}, {6, 0, 0, kZ},
        {7, 0, 0, kX}, {1.5, 0, 1, kX}, {2.5, 0, 1, kX}, {3.5, 0, 1, kX}, {5, 0, 1, kZ}}},
  };
  for (const Case& c : cases) {
    auto board = Position(c.tiles);
    ASSERT_FALSE(board->AllMatches().empty()) << c.what;
    const clSolveResult r = Solve(*board);
    EXPECT_EQ(r.answer, SolveAnswer::kUnwinnable) << c.what;
    EXPECT_EQ(r.nodes, 1) << c.what;
    EXPECT_EQ(Solve(*board, kExhaustive).answer, SolveAnswer::kUnwinnable) << c.what << " (exhaustive)";
  }
}

// Four classes of four on two rows and a few piles: no two classes alone
// are stuck, but three or four together are. The check of wider sets, made
// at the start here, proves it before any pair is tried (a search takes
// more nodes).
TEST(Solver, ProvesALossOfFourClassesAtTheStart) {
  auto board = Position({{0, 0, 0, kY},   {1, 0, 0, kZ}, {2, 0, 0, kZ},   {3, 0, 0, kX}, {4, 0, 0, kX}, {5, 0, 0, kY},
                         {6, 0, 0, kW},   {7, 0, 0, kY}, {0, 1, 0, kW},   {1, 1, 0, kZ}, {4.5, 0, 1, kZ},
                         {6, 0, 1, kX},   {1.5, 1, 1, kX}, {5, 1, 1, kW}, {6, 1, 1, kW}, {6, 0, 2, kY}});
  ASSERT_FALSE(board->AllMatches().empty());
  clSolveOptions options;
  options.wideRun = 0;
  const clSolveResult r = Solve(*board, options);
  EXPECT_EQ(r.answer, SolveAnswer::kUnwinnable);
  EXPECT_LT(r.nodes, 16);  // the sets of tiles the check looked at, and no search
  EXPECT_EQ(Solve(*board).answer, SolveAnswer::kUnwinnable);
  EXPECT_EQ(Solve(*board, kExhaustive).answer, SolveAnswer::kUnwinnable);
}

// X on Y, Y on X, and two loose X: taking the loose pair first buries both
// stacks for good; the winning order digs the stacked X out first.
TEST(Solver, FindsTheOneOrderThatWins) {
  auto board = Position({{0, 0, 1, kX}, {0, 0, 0, kY}, {2, 0, 1, kY}, {2, 0, 0, kX}, {4, 0, 0, kX}, {6, 0, 0, kX}});
  const int looseA = IdAt(*board, 4, 0, 0), looseB = IdAt(*board, 6, 0, 0), stacked = IdAt(*board, 0, 0, 1);
  const clSolveResult result = Solve(*board);
  ASSERT_EQ(result.answer, SolveAnswer::kWinnable);
  ExpectClears(*board, result.pairs);
  ASSERT_FALSE(result.pairs.empty());
  EXPECT_TRUE(result.pairs[0].a == stacked || result.pairs[0].b == stacked);

  auto trapped = std::make_unique<clLayout>(*board);
  ASSERT_TRUE(trapped->TakePair(looseA, looseB));
  EXPECT_EQ(Solve(*trapped).answer, SolveAnswer::kUnwinnable);
  EXPECT_EQ(Solve(*trapped, kExhaustive).answer, SolveAnswer::kUnwinnable);
}

// The smart hint's choice: of the free pairs, those after which the board
// can still be cleared.
TEST(Solver, KeepsOnlyPairsThatKeepTheBoardWinnable) {
  auto board = Position({{0, 0, 1, kX}, {0, 0, 0, kY}, {2, 0, 1, kY}, {2, 0, 0, kX}, {4, 0, 0, kX}, {6, 0, 0, kX}});
  const int looseA = IdAt(*board, 4, 0, 0), looseB = IdAt(*board, 6, 0, 0), stacked = IdAt(*board, 0, 0, 1);
  const std::vector<clTilePair> pairs = board->AllMatches();
  ASSERT_EQ(pairs.size(), 3u);
  clSolveBudget budget;
  budget.milliseconds = 0;
  bool decided = false;
  const std::vector<clTilePair> keep = KeepingWinnable(*board, pairs, budget, decided);
  EXPECT_TRUE(decided);
  ASSERT_EQ(keep.size(), 2u);
  for (const clTilePair& p : keep) EXPECT_TRUE(p.a == stacked || p.b == stacked) << p.a << "," << p.b;

  // Once lost, no pair keeps it winnable, and that is an answer too.
  auto trapped = std::make_unique<clLayout>(*board);
  ASSERT_TRUE(trapped->TakePair(looseA, looseB));
  EXPECT_TRUE(KeepingWinnable(*trapped, trapped->AllMatches(), budget, decided).empty());
  EXPECT_TRUE(decided);
  // No time at all: nothing is proven, and the caller keeps its plain hint.
  budget.nodes = 0;
  EXPECT_TRUE(KeepingWinnable(*board, pairs, budget, decided).empty());
  EXPECT_FALSE(decided);
}

// Places that would overlap on their level go up one level until they rest
// clear of every place before them.
std::vector<clPlacePosition> Stacked(std::vector<clPlacePosition> places) {
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (std::abs(places[i].x - places[j].x) < 1 && places[i].y == places[j].y && places[i].z == places[j].z) {
        places[i].z += 1;
        j = static_cast<std::size_t>(-1);
      }
    }
  }
  return places;
}

// Small random boards: rows of places, places on one spot stacked up.
std::unique_ptr<clLayout> RandomBoard(std::mt19937& rng, int n, int width, int depth) {
  std::vector<clPlacePosition> places;
  for (int i = 0; i < n; ++i) {
    const double x = static_cast<double>(rng() % static_cast<unsigned>(width)) + (rng() % 2 ? 0.5 : 0.0);
    const double y = static_cast<double>(rng() % static_cast<unsigned>(depth));
    places.push_back({x, y, 0});
  }
  return BoardOf(Stacked(std::move(places)));
}

void Deal(std::mt19937& rng, clLayout& board, std::vector<TileFace> faces) {
  std::shuffle(faces.begin(), faces.end(), rng);
  for (int i = 0; i < board.Count(); ++i) {
    board.Place(i).inPlay = true;
    board.Place(i).face = faces[static_cast<std::size_t>(i)];
  }
}

// Every shortcut on, each one off, and all off must agree on a position,
// and every win must replay.
void ExpectShortcutsAgree(const clLayout& board, int round, int& winnable, int& unwinnable) {
  const clSolveResult truth = Solve(board, kExhaustive);
  ASSERT_NE(truth.answer, SolveAnswer::kUndecided) << "round " << round;
  (truth.answer == SolveAnswer::kWinnable ? winnable : unwinnable)++;
  for (int off = -1; off < 14; ++off) {
    clSolveOptions options;
    // Small boards never run long: here the wider sets are checked first
    // thing, runs start short so that restarts and playouts happen, and
    // the helper joins after the first run (its answer or the first
    // search's, whichever comes first, must be the same).
    options.wideRun = 0;
    options.firstRun = 3;
    options.helperRun = 1;
    bool* flags[] = {&options.forcedTakes, &options.deadlocks,  &options.transpositions, &options.ordering,
                     &options.restarts,    &options.lockedPairs, &options.oneClass,      &options.exclusions,
                     &options.rows,        &options.probes,      &options.playouts,      &options.classPairs,
                     &options.widerGroups, &options.helper};
    if (off >= 0) *flags[off] = false;
    const clSolveResult r = Solve(board, options);
    ASSERT_EQ(r.answer, truth.answer) << "round " << round << ", shortcut " << off << " off";
    if (r.answer == SolveAnswer::kWinnable) ExpectClears(board, r.pairs);
  }
  // The helper's own answer, found in a table both searches filled.
  clSolveOptions options;
  options.firstRun = 3;
  options.helperRun = 2;
  options.firstSearch = false;
  const clSolveResult r = Solve(board, options);
  ASSERT_EQ(r.answer, truth.answer) << "round " << round << ", the helper's answer";
  if (r.answer == SolveAnswer::kWinnable) ExpectClears(board, r.pairs);
}

// Few classes, so classes of six and eight tiles come up too.
TEST(Solver, ShortcutsAgreeWithExhaustiveSearch) {
  std::mt19937 rng(20261214);
  int winnable = 0, unwinnable = 0;
  for (int round = 0; round < 300; ++round) {
    const int n = 8 + 2 * static_cast<int>(rng() % 4);  // 8 to 14 tiles
    auto board = RandomBoard(rng, n, 5, 2);
    const int classes = 2 + static_cast<int>(rng() % 3);
    std::vector<TileFace> faces;
    for (int k = 0; k < n / 2; ++k) faces.insert(faces.end(), 2, static_cast<TileFace>(rng() % classes));
    Deal(rng, *board, faces);
    ExpectShortcutsAgree(*board, round, winnable, unwinnable);
  }
  // Both answers were really exercised.
  EXPECT_GT(winnable, 30);
  EXPECT_GT(unwinnable, 30);
}

// Classes of four as in a real deal, on narrow boards with tall stacks:
// the ways of pairing a class and the order they force matter here.
TEST(Solver, ShortcutsAgreeOnClassesOfFour) {
  std::mt19937 rng(4444);
  int winnable = 0, unwinnable = 0;
  for (int round = 0; round < 200; ++round) {
    const int n = 12 + 4 * static_cast<int>(rng() % 2);  // 12 or 16 tiles
    auto board = RandomBoard(rng, n, 4, 2);
    std::vector<TileFace> faces;
    for (int c = 0; c < n / 4; ++c) faces.insert(faces.end(), 4, static_cast<TileFace>(c));
    Deal(rng, *board, faces);
    ExpectShortcutsAgree(*board, round, winnable, unwinnable);
  }
  EXPECT_GT(winnable, 20);
  EXPECT_GT(unwinnable, 20);
}

// Long rows on two levels, the upper row shorter and centred, with a few
// tiles stacked higher: what lies on both sides of a tile and pairs in one
// row matter here.
std::unique_ptr<clLayout> RowBoard(std::mt19937& rng, int n) {
  std::vector<clPlacePosition> places;
  const int lower = n * 2 / 3, upper = n - lower;
  for (int i = 0; i < lower; ++i) places.push_back({static_cast<double>(i % 8), static_cast<double>(i / 8), 0});
  for (int i = 0; i < upper; ++i) {
    const double x = 1 + static_cast<double>(rng() % 6) + (rng() % 2 ? 0.5 : 0.0);
    places.push_back({x, static_cast<double>(rng() % (1 + static_cast<unsigned>(lower - 1) / 8)), 1});
  }
  return BoardOf(Stacked(std::move(places)));
}

TEST(Solver, ShortcutsAgreeOnLongRows) {
  std::mt19937 rng(80812);
  int winnable = 0, unwinnable = 0;
  for (int round = 0; round < 200; ++round) {
    const int n = 12 + 4 * static_cast<int>(rng() % 2);  // 12 or 16 tiles
    auto board = RowBoard(rng, n);
    std::vector<TileFace> faces;
    for (int c = 0; c < n / 4; ++c) faces.insert(faces.end(), 4, static_cast<TileFace>(c));
    if (round % 2) std::fill(faces.begin() + n / 2, faces.end(), static_cast<TileFace>(n / 4));  // a class of more
    Deal(rng, *board, faces);
    ExpectShortcutsAgree(*board, round, winnable, unwinnable);
  }
  EXPECT_GT(winnable, 20);
  EXPECT_GT(unwinnable, 20);
}

// Deals of the shipped Standard layout: a guaranteed deal is never called
// lost, and whatever the solver answers, a win comes with a sequence the
// board accepts.
TEST(Solver, SolvesStandardDeals) {
  auto board = std::make_unique<clLayout>();
  ASSERT_TRUE(board->LoadFile(InstalledLayout("tsln.layout")));
  clRandom random;
  clDeal deal(*board, random);
  int won = 0;
  for (int32_t number = 1; number <= 10; ++number) {
    random.Seed(number);
    ASSERT_TRUE(deal.DealGuaranteed(true));
    const clSolveResult guaranteed = Solve(*board, {}, 100'000);
    EXPECT_NE(guaranteed.answer, SolveAnswer::kUnwinnable) << "game " << number;
    if (guaranteed.answer == SolveAnswer::kWinnable) ExpectClears(*board, guaranteed.pairs), ++won;

    random.Seed(number);
    deal.DealRandom();
    deal.ShuffleUntilPair();
    const clSolveResult r = Solve(*board, {}, 100'000);
    if (r.answer == SolveAnswer::kWinnable) ExpectClears(*board, r.pairs), ++won;
  }
  EXPECT_GT(won, 0) << "some sequence was replayed";
}

// The shipped Standard layout, dealt at random (not guaranteed) with game
// number `number`, as the benchmark deals it; null when it cannot be read.
std::unique_ptr<clLayout> StandardDeal(int32_t number) {
  auto board = std::make_unique<clLayout>();
  if (!board->LoadFile(InstalledLayout("tsln.layout"))) return nullptr;
  clRandom random;
  clDeal deal(*board, random);
  random.Seed(number);
  deal.DealRandom();
  deal.ShuffleUntilPair();
  return board;
}

// 24 rows of 24: each row clears from its ends, but row 0 starts and ends
// with two classes that wait for each other, so the board is lost and the
// search has every other row's order to go through to find out.
std::unique_ptr<clLayout> HostileBoard() {
  std::vector<clPlacePosition> places;
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 24; ++c) places.push_back({static_cast<double>(c), static_cast<double>(r), 0});
  }
  auto board = BoardOf(places);
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 24; ++c) {
      const int mirror = std::min(c, 23 - c);
      TileFace face = static_cast<TileFace>(2 + (r * 12 + mirror) % 32);
      if (r == 0 && (c == 0 || c == 22)) face = kX;
      if (r == 0 && (c == 1 || c == 23)) face = kY;
      clTile& t = board->Place(IdAt(*board, c, r, 0));
      t.inPlay = true;
      t.face = face;
    }
  }
  return board;
}

TEST(Solver, StopsWithinItsNodeBudgetOnAHostileBoard) {
  auto board = HostileBoard();
  ASSERT_EQ(board->Count(), 576);
  for (int64_t nodes : {1, 1000, 50'000}) {
    std::atomic<int64_t> progress{0};
    const clSolveResult r = clSolver(*board).Solve(NodeBudget(nodes, &progress));
    EXPECT_NE(r.answer, SolveAnswer::kWinnable);
    EXPECT_LE(r.nodes, nodes);
    EXPECT_EQ(progress.load(), r.nodes);
  }
}

// The check of wider sets of classes (thousands of sets on a real deal)
// counts against the node budget too.
TEST(Solver, WiderSetsStayWithinTheNodeBudget) {
  const auto board = StandardDeal(153);
  ASSERT_NE(board, nullptr);
  clSolveOptions options;
  options.wideRun = 0;
  for (int64_t nodes : {1, 300, 3000}) {
    const clSolveResult r = clSolver(*board, options).Solve(NodeBudget(nodes));
    EXPECT_LE(r.nodes, nodes);
    if (r.answer == SolveAnswer::kWinnable) ExpectClears(*board, r.pairs);
  }
}

// Every tile of one face: far too many pairs of one class to number, so
// the search goes without its waiting check, and still clears the board.
TEST(Solver, ClearsABoardOfOneClass) {
  std::vector<clPlacePosition> places;
  for (int r = 0; r < 24; ++r) {
    for (int c = 0; c < 24; ++c) places.push_back({static_cast<double>(c), static_cast<double>(r), 0});
  }
  auto board = BoardOf(places);
  for (int i = 0; i < board->Count(); ++i) {
    board->Place(i).inPlay = true;
    board->Place(i).face = kX;
  }
  const clSolveResult r = Solve(*board, {}, 100'000);
  ASSERT_EQ(r.answer, SolveAnswer::kWinnable);
  ExpectClears(*board, r.pairs);
}

// With the helper from the start, both searches draw on one budget: the
// nodes of both together stay within it, and the progress shown counts
// both.
TEST(Solver, TwoSearchesShareTheNodeBudget) {
  const auto board = StandardDeal(259);  // no answer within a few hundred thousand nodes
  ASSERT_NE(board, nullptr);
  clSolveOptions options;
  options.helperRun = 0;
  for (int64_t nodes : {1, 700, 20'000}) {
    std::atomic<int64_t> progress{0};
    const clSolveResult r = clSolver(*board, options).Solve(NodeBudget(nodes, &progress));
    EXPECT_EQ(r.answer, SolveAnswer::kUndecided) << nodes;
    EXPECT_LE(r.nodes, nodes);
    EXPECT_GT(r.nodes, nodes / 2) << "the budget was used, not lost between the two";
    EXPECT_EQ(progress.load(), r.nodes);
  }
}

// A board decided by either search gives the same answer, and every win
// replays, however the two searches share the work.
TEST(Solver, TheHelpersAnswerIsExact) {
  for (int32_t number : {1, 2, 146, 411}) {  // 146 and 411 are lost
    const auto board = StandardDeal(number);
    ASSERT_NE(board, nullptr);
    clSolveOptions alone;
    alone.helper = false;
    const SolveAnswer truth = Solve(*board, alone, 2'000'000).answer;
    ASSERT_NE(truth, SolveAnswer::kUndecided) << "game " << number;
    for (int helperRun : {0, 1}) {
      for (bool firstSearch : {true, false}) {
        clSolveOptions options;
        options.helperRun = helperRun;
        options.firstRun = 50;
        options.firstSearch = firstSearch;
        const clSolveResult r = Solve(*board, options, 2'000'000);
        EXPECT_EQ(r.answer, truth) << "game " << number << ", helper from run " << helperRun;
        if (r.answer == SolveAnswer::kWinnable) ExpectClears(*board, r.pairs);
      }
    }
  }
}

TEST(Solver, ACancelledSearchIsUndecided) {
  auto board = HostileBoard();
  std::atomic<bool> cancel{true};
  clSolveBudget budget;
  budget.cancel = &cancel;
  budget.milliseconds = 0;
  const clSolveResult r = clSolver(*board).Solve(budget);
  EXPECT_EQ(r.answer, SolveAnswer::kUndecided);
  EXPECT_LE(r.nodes, 256);
  // The helper, started at once, sees the same flag.
  clSolveOptions options;
  options.helperRun = 0;
  const clSolveResult both = clSolver(*board, options).Solve(budget);
  EXPECT_EQ(both.answer, SolveAnswer::kUndecided);
  EXPECT_LE(both.nodes, 2 * 256);
}

// What a search keeps between nodes (the classes' checks, the sets known
// free of waiting cycles, the answers of class pairs) is as good as new for
// a second search on the same solver: one search alone gives the same
// answer, the same pairs and the same node count as a new solver, through
// restarts, playouts and the wider check.
TEST(Solver, SolvesTheSamePositionAgain) {
  auto small = Position({{0, 0, 1, kX}, {0, 0, 0, kY}, {2, 0, 1, kY}, {2, 0, 0, kX}, {4, 0, 0, kX}, {6, 0, 0, kX}});
  std::vector<std::unique_ptr<clLayout>> boards;
  boards.push_back(std::move(small));
  for (int32_t number : {86, 146}) {  // won after many runs; lost
    boards.push_back(StandardDeal(number));
    ASSERT_NE(boards.back(), nullptr);
  }
  clSolveOptions alone;
  alone.helper = false;
  for (const auto& board : boards) {
    clSolver solver(*board, alone);
    const clSolveResult first = solver.Solve(NodeBudget(1'000'000));
    const clSolveResult second = solver.Solve(NodeBudget(1'000'000));
    const clSolveResult fresh = clSolver(*board, alone).Solve(NodeBudget(1'000'000));
    ASSERT_NE(first.answer, SolveAnswer::kUndecided);
    EXPECT_EQ(second.answer, first.answer);
    EXPECT_EQ(second.pairs, first.pairs);
    EXPECT_EQ(second.nodes, fresh.nodes);
    EXPECT_EQ(first.nodes, fresh.nodes);
  }
}

}  // namespace
