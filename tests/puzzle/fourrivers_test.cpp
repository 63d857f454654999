// The Four Rivers family through its rules: deals, the pair test on the
// board, selection, hints, shuffles, the end of a game and saved records.
#include "puzzle/fourrivers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "puzzle/puzzletypes.h"

namespace {

// The keys CreatePuzzleRules knows the family by. Tests of rules that hold for every board loop
// over this list, so a key added here gets those checks too.
const char* const kRiverKeys[] = {"fourrivers", "shisensho", "tworivers", "foursquare",
                                  "riverdeep",  "threedeep", "fourdeep"};

// Makes the rules by key and hands them over as their real type. The result is null if the key
// names another game.
std::unique_ptr<clFourRivers> Rivers(const char* key, clRandom& random) {
  std::unique_ptr<clPuzzleRules> rules = CreatePuzzleRules(key, random);
  auto* rivers = dynamic_cast<clFourRivers*>(rules.get());
  if (!rivers) return nullptr;
  // Ownership moves only after the cast has succeeded: before that, rules still frees the object,
  // and without the release both pointers would free it. Callers declare the generator before the
  // rules, so it outlives them.
  rules.release();
  return std::unique_ptr<clFourRivers>(rivers);
}

// Rebuild with an empty move list is a fresh deal. The key must name a Four Rivers game, as the
// result of Rivers is used unchecked.
std::unique_ptr<clFourRivers> Dealt(const char* key, int32_t number, clRandom& random) {
  auto rules = Rivers(key, random);
  rules->Rebuild(number, clMoveList());
  return rules;
}

clMove Pair(int32_t a, int32_t b) {
  clMove m;
  m.isPair = true;
  m.tileA = a;
  m.tileB = b;
  return m;
}

// The player's way of making a move: record it, then carry it out.
void Take(clFourRivers& rules, clMoveList& history, int32_t a, int32_t b) {
  // ApplyMove changes only the board, so the record must be added here for a later replay to
  // follow the same steps. Whether the pair can be taken is up to the caller.
  history.AppendPair(a, b);
  rules.ApplyMove(Pair(a, b));
}

// What a player sees of every tile: face and whether it is on the board.
std::vector<std::pair<int32_t, bool>> Faces(const clPuzzleRules& rules) {
  // Faces stand in tile id order, so two snapshots compare tile by tile. Places and selection are
  // left out.
  std::vector<std::pair<int32_t, bool>> faces;
  for (const clTile& t : rules.Tiles()) faces.emplace_back(t.face, t.inPlay);
  return faces;
}

// Takes the first (or last) pair offered until the game is won or stuck;
// stuck games shuffle when `shuffle` is set.
clPuzzleCheck::State PlayGreedy(clFourRivers& rules, clMoveList& history, bool last, bool shuffle) {
  // The state is asked for afresh after each pair or shuffle. With shuffle set, a lost game is
  // returned only when Shuffle itself refuses.
  for (;;) {
    const clPuzzleCheck check = rules.CheckState();
    if (check.state == clPuzzleCheck::kLost && shuffle) {
      if (!rules.Shuffle(history)) return check.state;
      continue;
    }
    if (check.state != clPuzzleCheck::kPlaying) return check.state;
    // While the game is in play at least one pair is offered, so front and back exist. The move is
    // copied because taking it changes the list it came from.
    const clMove m = last ? rules.Available().back() : rules.Available().front();
    Take(rules, history, m.tileA, m.tileB);
  }
}

TEST(FourRiversDealTest, EveryCellHoldsOneTileAndPairsMatch) {
  for (const char* key : kRiverKeys) {
    for (const int32_t number : {1, 2, 777, 123456789}) {
      SCOPED_TRACE(std::string(key) + " game " + std::to_string(number));
      clRandom random;
      auto rules = Dealt(key, number, random);
      const clRiverShape shape = rules->Shape();
      ASSERT_EQ(rules->TileCount(), shape.Cells());
      EXPECT_TRUE(rules->IsWinnableDeal());
      std::vector<int> seen(static_cast<std::size_t>(shape.Cells()), 0);
      std::map<int, int> perClass;
      for (const clTile& t : rules->Tiles()) {
        EXPECT_TRUE(t.inPlay);
        EXPECT_FALSE(t.faceDown);
        EXPECT_FALSE(t.selected);
        // Tiles stand one step in from the rim, so x and y count from 1 while layers count from 0:
        // a tile at 1, 1, 0 lies in cell 0, 0 of the bottom layer.
        const int x = static_cast<int>(t.x) - 1, y = static_cast<int>(t.y) - 1, l = static_cast<int>(t.z);
        // ASSERT, because the next lines use these numbers as indexes.
        ASSERT_TRUE(x >= 0 && x < shape.width && y >= 0 && y < shape.height && l >= 0 && l < shape.layers);
        EXPECT_EQ(rules->TileOn(l, x, y), t.id);
        // Cells are numbered by layer, then column, then row. With layers of 6 by 6, layer 1,
        // column 2, row 3 is (6 + 2) * 6 + 3 = 51.
        ++seen[static_cast<std::size_t>((l * shape.width + x) * shape.height + y)];
        // Counts by match class and not by face, since tiles with different faces can still match.
        ++perClass[tileface::MatchClass(t.face)];
      }
      // As many ones as cells means that no cell was left empty and none was used twice.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), shape.Cells());
      // Each kind dealt is dealt four times; the board takes the first
      // tileCount / 4 kinds.
      EXPECT_EQ(static_cast<int>(perClass.size()), rules->TileCount() / 4);
      for (const auto& [kind, count] : perClass) EXPECT_EQ(count, 4) << "kind " << kind;
      // Tiles 2k and 2k + 1 are dealt as a pair. Other tests rely on this to clear a board without
      // searching.
      for (int32_t k = 0; k < rules->TileCount(); k += 2) {
        EXPECT_TRUE(tileface::Matches(rules->Tiles()[static_cast<std::size_t>(k)].face,
                                      rules->Tiles()[static_cast<std::size_t>(k + 1)].face));
      }
    }
  }
}

TEST(FourRiversDealTest, FullBoardsDealEveryFlowerAndSeasonOnce) {
  clRandom random;
  auto rules = Dealt("fourrivers", 31, random);
  std::vector<int> perFace(tileface::kFaces, 0);
  for (const clTile& t : rules->Tiles()) ++perFace[static_cast<std::size_t>(t.face)];
  // 34 faces four times each make 136 tiles, and the 8 single ones below bring the board to 144.
  for (int f = 0; f < 34; ++f) EXPECT_EQ(perFace[static_cast<std::size_t>(f)], 4) << "face " << f;
  // These faces occur once, so their pairs match without being equal, as 41 and 38 do on tiles 2
  // and 3 of Four Square game 1.
  for (int f = 34; f < 42; ++f) EXPECT_EQ(perFace[static_cast<std::size_t>(f)], 1) << "face " << f;
}

TEST(FourRiversDealTest, TheSameNumberDealsTheSameBoard) {
  // Each deal has its own generator, so no board can depend on what an earlier deal left behind.
  clRandom r1, r2, r3;
  auto a = Dealt("threedeep", 4242, r1);
  auto b = Dealt("threedeep", 4242, r2);
  auto c = Dealt("threedeep", 4243, r3);
  auto place = [](const clPuzzleRules& rules) {
    std::vector<std::tuple<int32_t, double, double, double>> v;
    for (const clTile& t : rules.Tiles()) v.emplace_back(t.face, t.x, t.y, t.z);
    return v;
  };
  EXPECT_EQ(place(*a), place(*b));
  // A neighbouring number must give another board; otherwise the comparison above would prove
  // little.
  EXPECT_NE(place(*a), place(*c));
}

// Four Square game 1 and Shisen-Sho game 5, worked out apart from this
// code: the first tiles' faces and cells.
TEST(FourRiversDealTest, KnownDeals) {
  // The id is the index in Tiles(), and x and y count from 1: {0, 25, 1, 4} puts face 25 on tile 0
  // in column 0, row 3.
  struct Row {
    int32_t id, face;
    double x, y;
  };
  struct Case {
    const char* key;
    int32_t number;
    std::vector<Row> rows;
  } cases[] = {
      {"foursquare", 1, {{0, 25, 1, 4}, {1, 25, 4, 3}, {2, 41, 1, 5}, {3, 38, 3, 3}, {46, 14, 8, 2}, {47, 14, 8, 4}}},
      // The last pair touches: Shisen-Sho deals may start with such pairs.
      {"shisensho", 5, {{0, 19, 1, 5}, {1, 19, 11, 2}, {2, 16, 4, 3}, {142, 6, 3, 4}, {143, 6, 4, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    clRandom random;
    auto rules = Dealt(c.key, c.number, random);
    // Only the listed tiles are compared. The rows reach the last pair too, so a deal that drifts
    // part of the way through is noticed.
    for (const Row& r : c.rows) {
      const clTile& t = rules->Tiles()[static_cast<std::size_t>(r.id)];
      EXPECT_EQ(t.face, r.face) << "tile " << r.id;
      EXPECT_DOUBLE_EQ(t.x, r.x) << "tile " << r.id;
      EXPECT_DOUBLE_EQ(t.y, r.y) << "tile " << r.id;
    }
  }
}

// Rebuilding the same number again reuses the layout; the generator must
// end where a fresh deal leaves it, or shuffles and the next game number
// would differ.
TEST(FourRiversDealTest, RebuildLeavesTheGeneratorWhereTheDealDid) {
  clRandom fresh, again;
  auto a = Dealt("fourrivers", 99, fresh);
  auto b = Dealt("fourrivers", 99, again);
  b->Rebuild(99, clMoveList());
  // Equal faces alone would not reveal a generator left in the wrong state, so its state is
  // compared as well.
  EXPECT_EQ(fresh.State(), again.State());
  EXPECT_EQ(Faces(*a), Faces(*b));
}

TEST(FourRiversGameTest, EveryDealClearsByItsOwnPairs) {
  for (const char* key : kRiverKeys) {
    for (const int32_t number : {3, 2024, 2147483647}) {
      SCOPED_TRACE(std::string(key) + " game " + std::to_string(number));
      clRandom random;
      auto rules = Dealt(key, number, random);
      clMoveList history;
      // Pairs are taken from the highest number down, the order in which the deal guarantees that
      // each one is free when its turn comes. Upwards, a pair could still be blocked or covered.
      for (int32_t k = rules->TileCount() / 2 - 1; k >= 0; --k) {
        ASSERT_EQ(rules->CheckState().state, clPuzzleCheck::kPlaying);
        ASSERT_TRUE(rules->CanTake(2 * k, 2 * k + 1)) << "pair " << k;
        Take(*rules, history, 2 * k, 2 * k + 1);
      }
      EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kWon);
      // Starts at -1 so that the 0 expected below must have been written by GetScore.
      int32_t count = -1;
      // The score is the number of tiles taken, which on a cleared board is all of them; count
      // receives the number of shuffles.
      EXPECT_EQ(rules->GetScore(count), rules->TileCount());
      EXPECT_EQ(count, 0);
      EXPECT_EQ(rules->StatusFields(),
                (std::vector<std::string>{" score: " + std::to_string(rules->TileCount()), " matches: 0"}));
    }
  }
}

// A game played into a corner is lost, Shuffle is offered as the way out,
// and a game finished after shuffles counts them.
TEST(FourRiversGameTest, StuckGameIsLostAndShufflesMakeItComplete) {
  int lost = 0;
  // Stops after three stuck games, or after 60 deals if fewer turn up.
  for (int32_t number = 1; number <= 60 && lost < 3; ++number) {
    clRandom random;
    auto rules = Dealt("foursquare", number, random);
    clMoveList history;
    // A game that was won without getting stuck has nothing to check here.
    if (PlayGreedy(*rules, history, true, false) != clPuzzleCheck::kLost) continue;
    ++lost;
    SCOPED_TRACE("game " + std::to_string(number));
    const clPuzzleCheck check = rules->CheckState();
    EXPECT_TRUE(check.shuffleAllowed);
    EXPECT_FALSE(check.positionDependent);
    EXPECT_TRUE(rules->Available().empty());
    // The bounds show that the game stopped in the middle, neither at the deal nor on an empty
    // board.
    EXPECT_GT(rules->Removed(), 0);
    EXPECT_LT(rules->Removed(), rules->TileCount());
    EXPECT_EQ(rules->StatusFields()[1], " matches: 0");

    ASSERT_TRUE(rules->Shuffle(history));
    EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kPlaying);
    // A shuffle is kept as a mark, the last record before the current position.
    EXPECT_TRUE(history.At(history.Position() - 1).IsMark());
    // The same greedy play goes on from the shuffled board and may get stuck again, so count can
    // be above 1.
    EXPECT_EQ(PlayGreedy(*rules, history, true, true), clPuzzleCheck::kWon);
    int32_t count = 0;
    EXPECT_EQ(rules->GetScore(count), rules->TileCount());
    EXPECT_EQ(count, rules->Shuffles());
    EXPECT_GE(count, 1);
  }
  // Without this the test would pass even if no game had reached the checks in the loop.
  EXPECT_GE(lost, 1) << "no game among the first 60 got stuck";
}

TEST(FourRiversGameTest, CoveredTilesCannotBeTaken) {
  clRandom random;
  auto rules = Dealt("riverdeep", 8, random);
  std::vector<int32_t> lower, upper;
  // The board has two layers; z is 0 for the bottom one.
  for (const clTile& t : rules->Tiles()) (t.z == 0 ? lower : upper).push_back(t.id);
  for (const int32_t id : lower) EXPECT_FALSE(rules->IsFree(id));
  for (const int32_t id : upper) EXPECT_TRUE(rules->IsFree(id));
  // Tiles of one kind, both showing, one covered or in the other layer.
  int tried = 0;
  for (const int32_t a : lower) {
    for (const int32_t b : lower) {
      if (a != b && rules->Tiles()[static_cast<std::size_t>(a)].Matches(rules->Tiles()[static_cast<std::size_t>(b)])) {
        // Two covered tiles cannot be taken, even if they match and lie side by side.
        EXPECT_FALSE(rules->CanTake(a, b));
        ++tried;
      }
    }
    for (const int32_t b : upper) {
      if (rules->Tiles()[static_cast<std::size_t>(a)].Matches(rules->Tiles()[static_cast<std::size_t>(b)])) {
        // Nor can a covered tile go with a free one in the layer above.
        EXPECT_FALSE(rules->CanTake(a, b));
        ++tried;
      }
    }
  }
  // Guards against loops that found no matching tiles and so checked nothing.
  EXPECT_GT(tried, 0);
  for (const clMove& m : rules->Available()) EXPECT_EQ(rules->LayerOf(m.tileA), 1);
  // The top layer's pairs are found first and lie at the end; taking them
  // uncovers the bottom layer.
  clMoveList history;
  // The upper half of the pair numbers is the top layer: with 144 tiles these are pairs 71 down to
  // 36, tiles 72 to 143.
  for (int32_t k = rules->TileCount() / 2 - 1; k >= rules->TileCount() / 4; --k) Take(*rules, history, 2 * k, 2 * k + 1);
  for (const int32_t id : lower) EXPECT_TRUE(rules->IsFree(id));
}

TEST(FourRiversHintTest, AvailablePairsAreEveryPairInCellOrder) {
  for (const char* key : {"fourrivers", "shisensho", "fourdeep"}) {
    SCOPED_TRACE(key);
    clRandom random;
    auto rules = Dealt(key, 515, random);
    clMoveList history;
    for (int step = 0; step < 12 && !rules->Available().empty(); ++step) {
      // A reference into the rules, valid only until the next move, so it is fetched again at each
      // step.
      const std::vector<clMove>& available = rules->Available();
      int expected = 0;
      for (int32_t a = 0; a < rules->TileCount(); ++a) {
        // Works out the number of pairs the slow way, by asking about every two tiles. An equal
        // count, together with the checks that each entry can be taken and that none repeats,
        // proves the list complete.
        for (int32_t b = a + 1; b < rules->TileCount(); ++b) expected += rules->CanTake(a, b) ? 1 : 0;
      }
      ASSERT_EQ(static_cast<int>(available.size()), expected);
      // Sorts by layer, then by column and row of the first tile, then by those of the second.
      auto order = [&](const clMove& m) {
        const clGridPoint a = rules->CellOf(m.tileA), b = rules->CellOf(m.tileB);
        return std::make_tuple(rules->LayerOf(m.tileA), a.x, a.y, b.x, b.y);
      };
      for (std::size_t i = 0; i < available.size(); ++i) {
        EXPECT_TRUE(rules->CanTake(available[i].tileA, available[i].tileB));
        if (i > 0) {
          // Strictly less, so the same pair cannot be listed twice.
          EXPECT_LT(order(available[i - 1]), order(available[i]));
        }
        // Within a pair the tile with the lower column comes first, then the lower row: cell 2, 5
        // counts 205 and precedes cell 3, 0 with 300. So no pair is listed both ways round.
        EXPECT_LT(rules->CellOf(available[i].tileA).x * 100 + rules->CellOf(available[i].tileA).y,
                  rules->CellOf(available[i].tileB).x * 100 + rules->CellOf(available[i].tileB).y);
      }
      EXPECT_EQ(rules->StatusFields()[1], " matches: " + std::to_string(available.size()));
      // A copy, since the list changes once the pair is taken.
      const clMove m = available[available.size() / 2];
      Take(*rules, history, m.tileA, m.tileB);
    }
  }
}

TEST(FourRiversHintTest, RightClickSearchWrapsAndSelectedPairsCarryTheirPath) {
  clRandom random;
  auto rules = Dealt("fourrivers", 64, random);
  const std::vector<clMove>& available = rules->Available();
  ASSERT_GE(available.size(), 2u);
  const int32_t tile = available.front().tileA;
  // FindPairWith returns an index into Available, searching from the given index on. The tile
  // belongs to the first pair, so the answer is 0.
  EXPECT_EQ(rules->FindPairWith(tile, 0), 0);
  // Looking on from after its only pair comes round to it again.
  int32_t later = -1;
  for (std::size_t i = 1; i < available.size(); ++i) {
    if (available[i].tileA == tile || available[i].tileB == tile) later = static_cast<int32_t>(i);
  }
  // From index 1 the search either meets another pair with this tile or runs past the end and
  // comes back to 0.
  EXPECT_EQ(rules->FindPairWith(tile, 1), later >= 0 ? later : 0);
  EXPECT_EQ(rules->FindPairWith(-1, 0), -1);

  const clMove m = available.back();
  ASSERT_TRUE(rules->SelectPair(m.tileA, m.tileB));
  const clRiverPath& path = rules->LastPath();
  ASSERT_GE(path.segments, 1);
  // A path of n segments has n + 1 points, from the first tile's cell at 0 to the second tile's
  // cell at n.
  EXPECT_EQ(path.points[0], rules->CellOf(m.tileA));
  EXPECT_EQ(path.points[path.segments], rules->CellOf(m.tileB));
  EXPECT_EQ(path.layer, rules->LayerOf(m.tileA));
  EXPECT_TRUE(rules->Tiles()[static_cast<std::size_t>(m.tileA)].selected);
  EXPECT_TRUE(rules->CanAccept());
  // A pair that cannot be taken selects nothing.
  EXPECT_FALSE(rules->SelectPair(m.tileA, m.tileA));
  EXPECT_EQ(rules->First(), -1);
  EXPECT_FALSE(rules->Tiles()[static_cast<std::size_t>(m.tileA)].selected);
}

TEST(FourRiversPlayTest, ClicksSelectReplaceAndAccept) {
  clRandom random;
  auto rules = Dealt("shisensho", 11, random);
  const clMove pair = rules->Available().front();
  const int32_t a = pair.tileA, b = pair.tileB;
  int32_t other = -1;  // a tile that cannot go with a
  for (const clTile& t : rules->Tiles()) {
    if (!t.Matches(rules->Tiles()[static_cast<std::size_t>(a)])) {
      other = t.id;
      break;
    }
  }
  ASSERT_GE(other, 0);
  auto selected = [&](int32_t id) { return rules->Tiles()[static_cast<std::size_t>(id)].selected; };

  // -1 stands for a click beside the tiles. It counts as a deselection even when nothing is
  // selected.
  EXPECT_EQ(rules->Click(-1), clRiverClick::kDeselected);
  EXPECT_EQ(rules->Click(a), clRiverClick::kSelected);
  EXPECT_TRUE(selected(a));
  EXPECT_FALSE(rules->CanAccept());
  EXPECT_EQ(rules->Click(other), clRiverClick::kSelected);  // replaces a
  EXPECT_EQ(rules->First(), other);
  EXPECT_FALSE(selected(a));
  // A second click on the only selected tile takes the selection back.
  EXPECT_EQ(rules->Click(other), clRiverClick::kDeselected);
  EXPECT_FALSE(selected(other));
  EXPECT_EQ(rules->First(), -1);

  EXPECT_EQ(rules->Click(a), clRiverClick::kSelected);
  // The second tile completes a pair but leaves it on the board; only Accept takes it.
  EXPECT_EQ(rules->Click(b), clRiverClick::kPairReady);
  EXPECT_TRUE(selected(a) && selected(b));
  EXPECT_TRUE(rules->CanAccept());
  EXPECT_EQ(rules->Click(a), clRiverClick::kPairReady);  // a selected tile of the pair
  // With a pair ready, a tile outside it drops both and starts a new selection.
  EXPECT_EQ(rules->Click(other), clRiverClick::kSelected);
  EXPECT_FALSE(selected(a) || selected(b));
  EXPECT_EQ(rules->Click(-1), clRiverClick::kDeselected);

  EXPECT_EQ(rules->Click(a), clRiverClick::kSelected);
  EXPECT_EQ(rules->Click(b), clRiverClick::kPairReady);
  clMoveList history;
  // Unlike ApplyMove, Accept writes the record itself, with the tiles in the order they were
  // clicked.
  ASSERT_TRUE(rules->Accept(history));
  ASSERT_EQ(history.End(), 1u);
  EXPECT_TRUE(history.At(0).isPair);
  EXPECT_EQ(history.At(0).tileA, a);
  EXPECT_EQ(history.At(0).tileB, b);
  EXPECT_FALSE(rules->Tiles()[static_cast<std::size_t>(a)].inPlay);
  EXPECT_FALSE(selected(a) || selected(b));
  EXPECT_EQ(rules->Removed(), 2);
  EXPECT_FALSE(rules->CanAccept());
  // The selection went with the pair, so there is nothing left to accept.
  EXPECT_FALSE(rules->Accept(history));
  EXPECT_EQ(rules->Click(a), clRiverClick::kDeselected);  // no longer on the board
}

TEST(FourRiversPlayTest, TileUnderAPointLooksFromTheTopLayerDown) {
  clRandom random;
  auto rules = Dealt("fourdeep", 21, random);
  // Layer 3 is the top one of this board.
  const int32_t top = rules->TileOn(3, 0, 0);
  // Without a shift every layer covers the same square; the top one is hit.
  EXPECT_EQ(rules->TileAt(1.5, 1.5, {}), top);
  EXPECT_EQ(rules->TileAt(0.5, 0.5, {}), -1);  // the rim
  // Column 5 covers x from 6 up to 7, so 6.99 still falls in the last cell.
  EXPECT_EQ(rules->TileAt(6.99, 6.99, {}), rules->TileOn(3, 5, 5));
  // Each level up is drawn a tenth of a tile up and left: the top layer
  // covers the others but for a strip along the right and the bottom.
  const clHitGeometry shifted{0.1, 0.1, 0.0};
  EXPECT_EQ(rules->TileAt(1.0, 1.0, shifted), top);
  // The top layer is drawn 0.3 up and left, which amounts to adding 0.3 to the point: 1.95 becomes
  // 2.25, in cell 1.
  EXPECT_EQ(rules->TileAt(1.95, 1.95, shifted), rules->TileOn(3, 1, 1));
  // On layers 3, 2 and 1 the point becomes 7.25, 7.15 and 7.05, all past the last cell, so the
  // search falls through to the bottom layer.
  EXPECT_EQ(rules->TileAt(6.95, 6.95, shifted), rules->TileOn(0, 5, 5));
  // One tenth less lets layer 1 catch it at 6.95, while layers 3 and 2 still miss at 7.15 and
  // 7.05.
  EXPECT_EQ(rules->TileAt(6.85, 6.85, shifted), rules->TileOn(1, 5, 5));
  EXPECT_EQ(rules->TileAt(0.75, 0.75, shifted), top);
  // 0.65 + 0.3 = 0.95 lies just short of the first cell, and the lower layers start even further
  // right.
  EXPECT_EQ(rules->TileAt(0.65, 0.75, shifted), -1);
  // A margin trims the edges.
  EXPECT_EQ(rules->TileAt(1.02, 1.5, {0, 0, 0.05}), -1);

  clRandom random2;
  auto flat = Dealt("foursquare", 21, random2);
  const int32_t id = flat->TileOn(0, 2, 3);
  EXPECT_EQ(flat->TileAt(3.5, 4.5, {}), id);
  clMoveList history;
  for (const clMove& m : flat->Available()) {
    if (m.tileA == id || m.tileB == id) {
      Take(*flat, history, m.tileA, m.tileB);
      // A tile that was taken no longer catches clicks, and this board has no layer below it to
      // show through.
      EXPECT_EQ(flat->TileAt(3.5, 4.5, {}), -1);
      // Taking the pair changes the list being walked, so the loop must end here.
      break;
    }
  }
}

TEST(FourRiversShuffleTest, ShufflesKeepTilesInPlaceAndLeaveAPair) {
  for (const char* key : kRiverKeys) {
    for (const int32_t number : {5, 6, 2147483647}) {
      SCOPED_TRACE(std::string(key) + " game " + std::to_string(number));
      clRandom random;
      auto rules = Dealt(key, number, random);
      clMoveList history;
      // Eight pairs go first, so the shuffles work on a board with gaps.
      for (int step = 0; step < 8; ++step) {
        const clMove m = rules->Available().front();
        Take(*rules, history, m.tileA, m.tileB);
      }
      // A copy, because shuffling changes the faces that Tiles() refers to.
      const std::vector<clTile> before = rules->Tiles();
      // A multiset, since most faces occur more than once and their number must stay the same.
      std::multiset<int32_t> facesBefore;
      for (const clTile& t : before) if (t.inPlay) facesBefore.insert(t.face);

      // The game is not stuck here: Shuffle also works while pairs can still be taken, and several
      // times in a row.
      for (int shuffle = 1; shuffle <= 3; ++shuffle) {
        ASSERT_TRUE(rules->Shuffle(history));
        EXPECT_EQ(rules->Shuffles(), shuffle);
        EXPECT_TRUE(history.At(history.Position() - 1).IsMark());
        EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kPlaying);
        EXPECT_FALSE(rules->Available().empty());
      }
      std::multiset<int32_t> facesAfter;
      for (const clTile& t : rules->Tiles()) {
        const clTile& old = before[static_cast<std::size_t>(t.id)];
        EXPECT_EQ(t.inPlay, old.inPlay);
        EXPECT_EQ(t.x, old.x);
        EXPECT_EQ(t.y, old.y);
        EXPECT_EQ(t.z, old.z);
        if (t.inPlay) {
          facesAfter.insert(t.face);
        } else {
          // Tiles already taken keep their face and stay out of the exchange, which undoing relies
          // on to put them back as they were.
          EXPECT_EQ(t.face, old.face);
        }
      }
      EXPECT_EQ(facesAfter, facesBefore);
      // Eight pairs and three shuffle marks make 11 records.
      EXPECT_EQ(history.End(), 11u);
    }
  }
}

// Game 2147483647 draws one value over and over, so its shuffle repeats one
// permutation; it still ends with a pair, also when only few tiles are left.
TEST(FourRiversShuffleTest, AStuckGeneratorStillShufflesToAPair) {
  for (const char* key : kRiverKeys) {
    SCOPED_TRACE(key);
    clRandom random;
    auto rules = Dealt(key, 2147483647, random);
    clMoveList history;
    // Each round either takes two tiles or shuffles, and a shuffle must leave a pair, so the count
    // falls by twos to 4.
    while (rules->TileCount() - rules->Removed() > 4) {
      // The empty move is only a filler for the shuffle branch; back() on an empty list would be
      // undefined.
      const clMove m = rules->Available().empty() ? clMove{} : rules->Available().back();
      if (rules->Available().empty()) {
        ASSERT_TRUE(rules->Shuffle(history));
      } else {
        Take(*rules, history, m.tileA, m.tileB);
      }
    }
    // Four tiles are the hard case, with few arrangements left to find a pair in.
    ASSERT_TRUE(rules->Shuffle(history));
    EXPECT_FALSE(rules->Available().empty());
    EXPECT_EQ(PlayGreedy(*rules, history, false, true), clPuzzleCheck::kWon);
    // With nothing left there is nothing to shuffle.
    EXPECT_FALSE(rules->Shuffle(history));
  }
}

// A River Deep game 2147483647 played into a position where the stuck
// generator's shuffle comes back round without ever making a pair: the
// shuffle then makes one itself instead of running on for ever.
TEST(FourRiversShuffleTest, ShuffleThatCannotFindAPairMakesOne) {
  // "a,b" takes those two tiles and S shuffles. Neither the order nor any S may change, as each
  // shuffle works on the tiles then left. The 70 pairs take 140 of the 144 tiles.
  const std::string moves =
      "108,109 89,93 72,73 0,1 78,96 36,37 120,121 118,119 116,117 138,139 134,135 62,63 48,49 46,47 44,45 66,67 "
      "132,133 S S 130,142 24,21 82,104 107,140 80,76 74,92 110,123 S 106,85 98,112 S 17,51 91,127 40,19 88,143 S S "
      "115,97 84,126 141,113 S S 136,131 58,8 87,94 125,122 124,86 100,129 61,2 S 102,111 S 68,70 69,71 32,26 S "
      "81,77 S 35,54 S 30,22 105,90 6,41 S 60,33 57,13 28,55 S S 5,50 S S 103,101 53,31 S S 114,99 38,9 S 34,43 "
      "10,14 52,59 S 42,12 20,16 18,29 S 75,95 79,137 S 4,65 3,7 25,23 S 15,39 64,27";
  clRandom random;
  auto rules = Dealt("riverdeep", 2147483647, random);
  clMoveList history;
  std::istringstream in(moves);
  for (std::string move; in >> move;) {
    if (move == "S") {
      ASSERT_TRUE(rules->Shuffle(history));
      continue;
    }
    const auto comma = move.find(',');
    const int32_t a = std::stoi(move.substr(0, comma)), b = std::stoi(move.substr(comma + 1));
    // Stops at the first pair that does not fit and names it; from there on the position would be
    // a different one.
    ASSERT_TRUE(rules->CanTake(a, b)) << move;
    Take(*rules, history, a, b);
  }
  ASSERT_EQ(rules->TileCount() - rules->Removed(), 4);
  // The four tiles left form the position where the shuffle has to make the pair itself.
  ASSERT_TRUE(rules->Shuffle(history));
  EXPECT_FALSE(rules->Available().empty());
  EXPECT_EQ(PlayGreedy(*rules, history, false, true), clPuzzleCheck::kWon);
  // The game replays to the same end.
  clRandom again;
  // Not dealt first: CheckLoaded deals the number itself and then replays the records.
  auto replayed = Rivers("riverdeep", again);
  // A shuffle record holds no faces, so this passes only if the replay repeats every shuffle
  // exactly, the one that made its own pair included.
  EXPECT_TRUE(replayed->CheckLoaded(2147483647, history));
  EXPECT_EQ(replayed->CheckState().state, clPuzzleCheck::kWon);
}

// Saving writes each record; loading reads them back and re-applies them
// with the generator in the state Rebuild uses, so a game with shuffles
// loads to the faces it was saved with, and undoes through the same faces.
TEST(FourRiversSaveTest, GameWithShufflesSavesReloadsAndUndoesToTheSameFaces) {
  for (const char* key : {"fourrivers", "shisensho", "threedeep"}) {
    SCOPED_TRACE(key);
    const int32_t number = 12345;
    clRandom random;
    auto rules = Dealt(key, number, random);
    clMoveList history;
    // seen[n] holds the faces after n records, with the deal at 0, so a position in the history is
    // also an index here.
    std::vector<std::vector<std::pair<int32_t, bool>>> seen{Faces(*rules)};
    for (int step = 0; step < 40 && rules->CheckState().state != clPuzzleCheck::kWon; ++step) {
      // Steps 4, 13, 22 and 31 shuffle in any case, which gives at least the four asked for below.
      if (step % 9 == 4 || rules->Available().empty()) {
        ASSERT_TRUE(rules->Shuffle(history));
      } else {
        const clMove m = rules->Available()[rules->Available().size() / 3];
        Take(*rules, history, m.tileA, m.tileB);
      }
      seen.push_back(Faces(*rules));
    }
    ASSERT_GE(rules->Shuffles(), 4);

    std::vector<uint8_t> bytes;
    for (std::size_t i = 0; i < history.End(); ++i) ASSERT_TRUE(rules->WriteMove(bytes, history.At(i)));
    // Each record takes 8 bytes, two 32-bit numbers.
    ASSERT_EQ(bytes.size(), 8 * history.End());

    // Another run: its generator has been used for other things meanwhile.
    clRandom other;
    // A generator in another state must make no difference: loading has to set it from the game
    // number.
    other.Seed(777);
    other.Next(0, 0);
    auto loaded = Rivers(key, other);
    clMoveList records;
    clByteReader in(bytes.data(), bytes.size());
    while (in.Left() > 0) ASSERT_TRUE(loaded->ReadMove(in, records));
    ASSERT_EQ(records.End(), history.End());
    // Only records before the position are replayed, so it is moved behind the last one.
    records.SetPosition(records.End());
    ASSERT_TRUE(loaded->CheckLoaded(number, records));
    EXPECT_EQ(Faces(*loaded), seen.back());
    EXPECT_EQ(loaded->Shuffles(), rules->Shuffles());
    // CheckLoaded has already left the board in its final state; a Rebuild on top of it must come
    // to the same faces and not shuffle further.
    loaded->Rebuild(number, records);
    EXPECT_EQ(Faces(*loaded), seen.back());

    // StepBack lowers the position first and then returns the record passed over, or null at the
    // start. So seen[Position()] is the board as it was before that record.
    while (const clMove* m = records.StepBack()) {
      // The records go along because a shuffle's mark does not say which faces it replaced.
      loaded->UndoMove(*m, records);
      ASSERT_EQ(Faces(*loaded), seen[records.Position()]) << "after undoing to " << records.Position();
    }
    while (const clMove* m = records.StepForward()) {
      // Redoing a shuffle gives the same faces only if undoing also left the generator in the
      // right state.
      loaded->ApplyMove(*m);
      ASSERT_EQ(Faces(*loaded), seen[records.Position()]) << "after redoing to " << records.Position();
    }
  }
}

TEST(FourRiversSaveTest, RecordsReadAsPairsShufflesOrNothing) {
  clRandom random;
  // Neither board is dealt: reading a record needs only the number of tiles, 144 here and 72
  // below.
  auto big = Rivers("fourrivers", random);
  auto small = Rivers("tworivers", random);
  // The values are the two numbers of a record, and read is the outcome expected. Tile numbers
  // must lie below the tile count; -1 in front means a shuffle, but the second number still has
  // its limits, as 7 passes and 2000 does not.
  struct Case {
    clFourRivers* rules;
    std::vector<int32_t> values;
    enum { kPair, kShuffle, kRefused } read;
  } cases[] = {
      {big.get(), {3, 5}, Case::kPair},
      {big.get(), {143, 0}, Case::kPair},
      {big.get(), {-1, -1}, Case::kShuffle},
      {big.get(), {-1, 7}, Case::kShuffle},
      {big.get(), {144, 0}, Case::kRefused},
      {big.get(), {0, 144}, Case::kRefused},
      {big.get(), {-1, 2000}, Case::kRefused},
      {small.get(), {71, 70}, Case::kPair},
      {small.get(), {72, 1}, Case::kRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.values[0]) + ", " + std::to_string(c.values[1]));
    std::vector<uint8_t> bytes;
    for (const int32_t v : c.values) gamefile::PutInt(bytes, v);
    clByteReader in(bytes.data(), bytes.size());
    clMoveList history;
    const bool read = c.rules->ReadMove(in, history);
    EXPECT_EQ(read, c.read != Case::kRefused);
    // A refused record leaves nothing to write back.
    if (!read) continue;
    ASSERT_EQ(history.End(), 1u);
    EXPECT_EQ(history.At(0).isPair, c.read == Case::kPair);
    EXPECT_EQ(history.At(0).IsMark(), c.read == Case::kShuffle);
    std::vector<uint8_t> again;
    ASSERT_TRUE(c.rules->WriteMove(again, history.At(0)));
    if (c.read == Case::kPair) {
      // Pairs come back byte for byte, with their tiles in the same order.
      EXPECT_EQ(again, bytes);
    }
    if (c.read == Case::kShuffle) {
      // A shuffle is always written as -1, -1, even when it was read with another second number
      // such as 7.
      EXPECT_EQ(again, (std::vector<uint8_t>(8, 0xff)));
    }
  }
  // A record cut short.
  const uint8_t four[4] = {1, 0, 0, 0};
  clByteReader in(four, sizeof four);
  clMoveList history;
  // Four bytes hold only the first of the two numbers; the read fails and adds no half record.
  EXPECT_FALSE(big->ReadMove(in, history));
  EXPECT_EQ(history.End(), 0u);
  // Moves of other games are not written.
  clMove move;
  move.isMove = true;
  std::vector<uint8_t> out;
  EXPECT_FALSE(big->WriteMove(out, move));
  EXPECT_TRUE(out.empty());
}

TEST(FourRiversSaveTest, CheckLoadedRefusesRecordsThatCouldNotHaveBeenPlayed) {
  const int32_t number = 4711;
  clRandom random;
  auto rules = Dealt("fourrivers", number, random);
  const clMove first = rules->Available().front();
  // Two tiles of one kind that cannot be taken at the start.
  int32_t blockedA = -1, blockedB = -1;
  // Looks for the first such pair; setting blockedA ends the outer loop as the break ends the
  // inner one.
  for (int32_t a = 0; a < rules->TileCount() && blockedA < 0; ++a) {
    for (int32_t b = a + 1; b < rules->TileCount(); ++b) {
      if (rules->Tiles()[static_cast<std::size_t>(a)].Matches(rules->Tiles()[static_cast<std::size_t>(b)]) &&
          !rules->CanTake(a, b)) {
        blockedA = a;
        blockedB = b;
        break;
      }
    }
  }
  ASSERT_GE(blockedA, 0);
  int32_t unlike = -1;  // a tile of another kind than first.tileA
  for (const clTile& t : rules->Tiles()) {
    if (!t.Matches(rules->Tiles()[static_cast<std::size_t>(first.tileA)])) {
      unlike = t.id;
      break;
    }
  }
  // Each case states in words what its records do, and whether CheckLoaded should take them.
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, int32_t>> records;  // -1, -1: a shuffle
    bool accepted;
  } cases[] = {
      {"a pair that can be taken", {{first.tileA, first.tileB}}, true},
      {"a pair and a shuffle", {{first.tileA, first.tileB}, {-1, -1}}, true},
      {"the same pair twice", {{first.tileA, first.tileB}, {first.tileB, first.tileA}}, false},
      {"one tile twice", {{first.tileA, first.tileA}}, false},
      {"tiles of two kinds", {{first.tileA, unlike}}, false},
      {"a pair not free to connect yet", {{blockedA, blockedB}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clMoveList history;
    for (const auto& [a, b] : c.records) {
      if (a < 0) history.AppendMark();
      else history.AppendPair(a, b);
    }
    // Every case gets new rules and a new generator, so a refused history cannot influence the
    // next one.
    clRandom loading;
    auto loaded = Rivers("fourrivers", loading);
    EXPECT_EQ(loaded->CheckLoaded(number, history), c.accepted);
  }
  // A record of another kind of game.
  clMoveList history;
  // A move between card columns means nothing on this board.
  history.AppendMove(1, clLocation::Tableau(0, 0), clLocation::Tableau(1, 0));
  EXPECT_FALSE(rules->CheckLoaded(number, history));
  // Only the records before the position count.
  history.Empty();
  history.AppendPair(first.tileA, first.tileB);
  // This record would be refused. Stepping back leaves the position at 1, so it is never looked
  // at.
  history.AppendPair(first.tileA, first.tileA);
  history.StepBack();
  EXPECT_TRUE(rules->CheckLoaded(number, history));
  // On success the rules are left in the replayed position, here with one pair taken.
  EXPECT_EQ(rules->Removed(), 2);
}

}  // namespace
