// The Stones family through its rules: deals, the placement rule of each
// variant, clicks beside a cell, a game played to a win and one to a loss,
// the last game number, and saved records.
#include "puzzle/stones.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/puzzletypes.h"

namespace {

// The cast borrows the raw pointer and rules keeps ownership until the cast has succeeded. A null
// or differently typed puzzle therefore gives nullptr with nothing leaked, and on success
// release() comes before the new unique_ptr, so the object has one owner throughout.
std::unique_ptr<clStones> Stones(const char* key, clRandom& random) {
  std::unique_ptr<clPuzzleRules> rules = CreatePuzzleRules(key, random);
  auto* stones = dynamic_cast<clStones*>(rules.get());
  if (!stones) return nullptr;
  rules.release();
  return std::unique_ptr<clStones>(stones);
}

// A tile's id is its index in Tiles(). The index is not range-checked, so id must lie between 0
// and TileCount() - 1.
const clTile& TileOf(const clStones& rules, int32_t id) { return rules.Tiles()[static_cast<std::size_t>(id)]; }

// Places the current tile on its first legal cell until the game ends.
clPuzzleCheck PlayFirstCells(clStones& rules, clMoveList& history) {
  while (rules.CheckState().state == clPuzzleCheck::kPlaying) {
    const std::vector<clGridPoint> cells = rules.LegalCells();
    // The emptiness test has to come first, since front() of an empty vector is undefined. A
    // refused Place also ends the loop; the position would not change and the same cell would be
    // tried forever.
    if (cells.empty() || !rules.Place(cells.front(), history)) break;
  }
  // The state is read afresh, so a caller still sees kPlaying if the loop broke off before the
  // game ended.
  return rules.CheckState();
}

// Depth-first search over the legal cells, for a deal that can be won.
bool Solve(clStones& rules, clMoveList& history, int& budget) {
  if (rules.CheckState().state == clPuzzleCheck::kWon) return true;
  // The list of cells is taken once, before the loop. Each failed try must therefore put the
  // position back exactly, or the remaining cells would be tried on a different board.
  for (const clGridPoint& cell : rules.LegalCells()) {
    // The budget is shared by reference through the whole recursion and counts placements tried,
    // not depth. Once it runs out, each level above still undoes its own move before it returns,
    // so false means either no win or no budget left.
    if (--budget < 0) return false;
    rules.Place(cell, history);
    // A win returns without undoing, which leaves the winning moves in history and the rules
    // standing at the won position for the caller to inspect.
    if (Solve(rules, history, budget)) return true;
    // StepBack comes first, so that Position() then indexes the move being taken back and UndoMove
    // receives a history that already stops before it.
    history.StepBack();
    rules.UndoMove(history.At(history.Position()), history);
  }
  return false;
}

// Width and height are those of the grid of cells, which is less high than the display board:
// stones has 8 rows here and a board height of 10. The value kinds is the number of faces and also
// the number of colours, so a set holds 2 * kinds * kinds tiles: 72, 50 or 32.
struct Shape {
  const char* key;
  int32_t width, height, kinds;
};
const Shape kShapes[] = {
    {"stones", 12, 8, 6},      {"loosestones", 12, 8, 6}, {"freestones", 12, 8, 6},
    {"throwingstones", 12, 8, 6}, {"smallstones", 10, 7, 5}, {"tinypebbles", 8, 6, 4},
};

TEST(StonesDealTest, EveryFaceAndColourTwiceStartTilesApartStockOnTop) {
  for (const Shape& s : kShapes) {
    for (const int32_t number : {1, 4242, 2147483647}) {
      SCOPED_TRACE(std::string(s.key) + " game " + std::to_string(number));
      clRandom random;
      auto rules = Stones(s.key, random);
      ASSERT_NE(rules, nullptr);
      rules->Rebuild(number, clMoveList());
      const int32_t n = s.kinds;
      ASSERT_EQ(rules->TileCount(), 2 * n * n);
      std::map<std::pair<int, int>, int> looks;
      std::set<int> faces;
      for (const clTile& t : rules->Tiles()) {
        EXPECT_TRUE(t.inPlay);
        EXPECT_GE(t.overlay, 1);
        EXPECT_LE(t.overlay, n);
        // The overlay serves as the tile's colour, numbered from 1, so a look is a face and colour
        // together.
        ++looks[{t.face, t.overlay}];
        faces.insert(t.face);
      }
      EXPECT_EQ(static_cast<int>(faces.size()), n);
      // With 2 * n * n tiles and two of each look there are n * n looks. As there are n faces and
      // n colours, that is every combination.
      for (const auto& [look, count] : looks) EXPECT_EQ(count, 2);
      // The start tiles: corners (and the centre), n faces, n colours.
      std::set<int> startFaces, startColours;
      // The start tiles have the ids 0 to n - 1. Sets of size n mean that no two of them share a
      // face or a colour.
      for (int32_t k = 0; k < n; ++k) {
        startFaces.insert(TileOf(*rules, k).face);
        startColours.insert(TileOf(*rules, k).overlay);
        EXPECT_FALSE(TileOf(*rules, k).faceDown);
      }
      EXPECT_EQ(static_cast<int>(startFaces.size()), n);
      EXPECT_EQ(static_cast<int>(startColours.size()), n);
      EXPECT_EQ(rules->GridTile(0, 0), 0);
      EXPECT_EQ(rules->GridTile(s.width - 1, 0), 1);
      EXPECT_EQ(rules->GridTile(0, s.height - 1), 2);
      EXPECT_EQ(rules->GridTile(s.width - 1, s.height - 1), 3);
      // The score of a fresh deal is the number of tiles already on the grid.
      EXPECT_EQ(rules->Score(), n);
      // The stock: piles of n along the top, the last entry face up and current.
      const auto& stock = rules->Stock();
      ASSERT_EQ(static_cast<int32_t>(stock.size()), 2 * n * n - n);
      for (std::size_t e = 0; e < stock.size(); ++e) {
        const clTile& t = TileOf(*rules, stock[e]);
        // The division is done in integers before the cast, so n entries in a row share a pile.
        // With n = 6 the last of 66 entries is e = 65: pile 10, x = 10.5, and z = 65 % 6 = 5, the
        // top of that pile.
        EXPECT_DOUBLE_EQ(t.x, static_cast<double>(e / n) + 0.5);
        EXPECT_DOUBLE_EQ(t.y, 0.0);
        EXPECT_DOUBLE_EQ(t.z, static_cast<double>(e % n));
        EXPECT_EQ(t.faceDown, e + 1 != stock.size());
      }
      // TopIndex() is a position in the stock, while Current() is the id of the tile found there.
      EXPECT_EQ(rules->TopIndex(), static_cast<int32_t>(stock.size()) - 1);
      EXPECT_EQ(rules->Current(), stock.back());
    }
  }
}

TEST(StonesDealTest, SameNumberSameDealAndTheShortSetShows38For35) {
  for (const int32_t number : {7, 2147483647}) {
    // Both games share one generator, and b is dealt after a has drawn from it. Equal deals show
    // that the game number alone decides the deal, not what was drawn before.
    clRandom random;
    auto a = Stones("stones", random);
    auto b = Stones("stones", random);
    a->Rebuild(number, clMoveList());
    b->Rebuild(number, clMoveList());
    for (int32_t id = 0; id < a->TileCount(); ++id) {
      EXPECT_EQ(TileOf(*a, id).face, TileOf(*b, id).face);
      EXPECT_EQ(TileOf(*a, id).overlay, TileOf(*b, id).overlay);
    }
  }
  // Over many deals a short set never shows 35, and does show 38 (a drawn
  // 35 becomes 38); a full set may show any of the 42 faces.
  clRandom random;
  auto rules = Stones("stones", random);
  // The set is chosen before the deals, as it decides which faces Rebuild may draw.
  rules->SetShortSet(true);
  bool saw38 = false;
  for (int32_t number = 1; number <= 200; ++number) {
    rules->Rebuild(number, clMoveList());
    for (const clTile& t : rules->Tiles()) {
      EXPECT_NE(t.face, 35);
      // This also rules out 36, 37 and everything above 38.
      EXPECT_TRUE(t.face < 35 || t.face == 38) << t.face;
      saw38 = saw38 || t.face == 38;
    }
  }
  // Without this check the loop would also pass if no deal had ever drawn the replaced face.
  EXPECT_TRUE(saw38);
}

// A position set up by hand around cell (2, 3), clear of the start tiles.
template <typename Rules>
struct Open : Rules {
  // Built directly by type and not by key, because the tests need the using declaration below to
  // call PutOnGrid and set up positions without playing moves.
  explicit Open(clRandom& random) : Rules(random) {}
  using Rules::PutOnGrid;
};

// What a tile shares with a reference tile. The four values exclude each other, so a tile has
// exactly one Look against a given reference.
enum Look { kFace, kColour, kBoth, kNeither };

// A tile that looks like `look` against tile t, not yet used.
int32_t Find(const clStones& rules, int32_t t, Look look, std::set<int32_t>& used) {
  const clTile& ref = TileOf(rules, t);
  for (int32_t id = 0; id < rules.TileCount(); ++id) {
    // Skipping used tiles keeps one tile from standing on two cells. Each look exists twice and t
    // is one of the pair, so kBoth can be found once per position.
    if (used.count(id) || id == t) continue;
    const clTile& c = TileOf(rules, id);
    const bool face = c.face == ref.face, colour = c.overlay == ref.overlay;
    if ((look == kFace && face && !colour) || (look == kColour && colour && !face) || (look == kBoth && face && colour) ||
        (look == kNeither && !face && !colour)) {
      used.insert(id);
      return id;
    }
  }
  return -1;
}

// Whether the current tile of deal 11 may go on cell (2, 3) when its neighbours have the given
// looks. Looks are relative to that current tile, so the same row of the table works for every
// variant, whatever faces its deal has drawn.
template <typename Rules>
bool Fits(const std::vector<Look>& around) {
  clRandom random;
  Open<Rules> rules(random);
  rules.Rebuild(11, clMoveList());
  const int32_t t = rules.Current();
  std::set<int32_t> used = {t};
  // Left, above, right and below, filled in that order. A shorter list leaves the remaining sides
  // empty, and a list may have at most four entries.
  const clGridPoint cells[] = {{1, 3}, {2, 2}, {3, 3}, {2, 4}};
  for (std::size_t i = 0; i < around.size(); ++i) {
    const int32_t id = Find(rules, t, around[i], used);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and so cannot be
    // used in a function that returns bool.
    EXPECT_GE(id, 0);
    rules.PutOnGrid(id, cells[i].x, cells[i].y);
  }
  return rules.CanPlaceStone(t, 2, 3);
}

// Strict needs a neighbour, and each must match in face or colour: two or three need at least one
// of each kind, four need two of each. A kBoth neighbour counts as either, so {kBoth, kFace,
// kColour, kColour} fits, while {kBoth, kColour, kColour, kColour} has one face match at best and
// fails. Loose asks just that every neighbour matches somehow. Free and throwing are strict and
// loose with an empty surrounding allowed as well.
TEST(StonesRuleTest, EachVariantsRuleAsATable) {
  struct Case {
    std::vector<Look> around;
    bool strict, loose, free, throwing;
  } cases[] = {
      {{}, false, false, true, true},
      {{kFace}, true, true, true, true},
      {{kColour}, true, true, true, true},
      {{kNeither}, false, false, false, false},
      {{kFace, kColour}, true, true, true, true},
      {{kColour, kColour}, false, true, false, true},
      {{kFace, kFace}, false, true, false, true},
      {{kBoth, kFace}, true, true, true, true},
      {{kFace, kNeither}, false, false, false, false},
      {{kFace, kFace, kColour}, true, true, true, true},
      {{kFace, kFace, kFace}, false, true, false, true},
      {{kFace, kFace, kColour, kColour}, true, true, true, true},
      {{kBoth, kFace, kColour, kColour}, true, true, true, true},
      {{kBoth, kColour, kColour, kColour}, false, true, false, true},
      {{kFace, kFace, kFace, kColour}, false, true, false, true},
      {{kFace, kColour, kColour, kNeither}, false, false, false, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    const Case& c = cases[i];
    // The first three classes differ in grid and set size but share one placement rule, hence one
    // column for all of them.
    EXPECT_EQ(Fits<clStones>(c.around), c.strict);
    EXPECT_EQ(Fits<clSmallStones>(c.around), c.strict);
    EXPECT_EQ(Fits<clTinyPebbles>(c.around), c.strict);
    EXPECT_EQ(Fits<clLooseStones>(c.around), c.loose);
    EXPECT_EQ(Fits<clFreeStones>(c.around), c.free);
    EXPECT_EQ(Fits<clThrowingStones>(c.around), c.throwing);
  }
}

TEST(StonesRuleTest, NoTileOnATakenCellOrOffTheGrid) {
  clRandom random;
  // This variant accepts a cell with no neighbours, so the refusals below come from the cell
  // itself and not from a missing match.
  auto rules = Stones("throwingstones", random);
  rules->Rebuild(3, clMoveList());
  const int32_t t = rules->Current();
  EXPECT_FALSE(rules->CanPlaceStone(t, 0, 0));  // a start tile's cell
  EXPECT_FALSE(rules->CanPlaceStone(t, -1, 3));
  // The grid is 12 by 8, so x = 12 and y = 8 are the first values past its edges.
  EXPECT_FALSE(rules->CanPlaceStone(t, 12, 3));
  EXPECT_FALSE(rules->CanPlaceStone(t, 3, 8));
  EXPECT_TRUE(rules->CanPlaceStone(t, 3, 1));  // nothing around: allowed here
}

// A click where the tile does not fit, beside a cell where it does, places
// it there; with nothing that fits around, nothing.
TEST(StonesRuleTest, AClickBesideAFittingCellPlacesItThere) {
  clRandom random;
  Open<clStones> rules(random);
  rules.Rebuild(11, clMoveList());
  const int32_t t = rules.Current();
  std::set<int32_t> used = {t};
  rules.PutOnGrid(Find(rules, t, kFace, used), 3, 3);
  // (4, 4) touches nothing; the first of its neighbours that fits is the
  // one on its left, under the tile at (3, 3). A cell that fits is its
  // own destination.
  clGridPoint to;
  ASSERT_TRUE(rules.Destination(4, 4, to));
  EXPECT_EQ(to, (clGridPoint{3, 4}));
  ASSERT_TRUE(rules.Destination(3, 4, to));
  EXPECT_EQ(to, (clGridPoint{3, 4}));
  EXPECT_FALSE(rules.Destination(9, 2, to));
  clMoveList history;
  ASSERT_TRUE(rules.Place({3, 4}, history));
  EXPECT_EQ(rules.GridTile(3, 4), t);
  ASSERT_EQ(history.End(), 1u);
  // The stock list keeps its length when a tile is placed; just the top index moves down. The size
  // minus one is therefore still the entry the tile came from, 65 here.
  EXPECT_EQ(history.At(0).from, clLocation::Stock(static_cast<int32_t>(rules.Stock().size()) - 1));
  EXPECT_EQ(history.At(0).to, clLocation::Tableau(3, 4, 0));
  // A refused placement must leave the history as it was, which the next line checks.
  EXPECT_FALSE(rules.Place({9, 2}, history));
  EXPECT_EQ(history.End(), 1u);
}

// Placing the last tile of the stock wins: the tile stays current.
TEST(StonesPlayTest, AGamePlayedToTheLastTileIsWon) {
  clRandom random;
  int won = 0;
  for (const char* key : {"tinypebbles", "stones"}) {
    for (int32_t number = 1; number <= 40 && won < 2; ++number) {
      auto rules = Stones(key, random);
      clMoveList history;
      rules->Rebuild(number, history);
      // Each deal gets a fresh budget. A deal that is not solved within it is passed over, not
      // counted as a failure.
      int budget = 20000;
      if (!Solve(*rules, history, budget)) continue;
      SCOPED_TRACE(std::string(key) + " game " + std::to_string(number));
      EXPECT_EQ(rules->TopIndex(), -1);
      EXPECT_GE(rules->Current(), 0);
      EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kWon);
      // Starting from -1 shows that GetScore really writes the 0 expected below.
      int32_t count = -1;
      EXPECT_EQ(rules->GetScore(count), rules->TileCount());
      EXPECT_EQ(count, 0);
      // The same history replays, checked, to the same win.
      clMoveList replay;
      // The replay works on a copy, separate from the history that the search filled.
      replay.CopyFrom(history);
      ASSERT_TRUE(rules->CheckLoaded(number, replay));
      EXPECT_EQ(rules->CheckState().state, clPuzzleCheck::kWon);
      ++won;
      break;
    }
  }
  // The break leaves at most one win per key, so a total of 2 means that both keys had one.
  EXPECT_EQ(won, 2) << "a won game of Tiny Pebbles and of MahJongg Stones";
}

TEST(StonesPlayTest, NoCellForTheCurrentTileIsALossWithoutShuffle) {
  clRandom random;
  auto rules = Stones("stones", random);
  clMoveList history;
  bool lost = false;
  for (int32_t number = 1; number <= 20 && !lost; ++number) {
    // Cleared before the deal, so that the moves of the previous number are not carried into the
    // new game.
    history.Empty();
    rules->Rebuild(number, history);
    const clPuzzleCheck end = PlayFirstCells(*rules, history);
    // Deals that do not end in a loss are skipped; the check after the loop makes sure that at
    // least one was lost and examined.
    if (end.state != clPuzzleCheck::kLost) continue;
    lost = true;
    EXPECT_TRUE(rules->LegalCells().empty());
    EXPECT_FALSE(end.shuffleAllowed);
    EXPECT_FALSE(end.positionDependent);
    EXPECT_EQ(rules->StatusFields()[1], " moves: 0");
    int32_t count = 0;
    EXPECT_EQ(rules->GetScore(count), rules->Score());
    EXPECT_LT(rules->Score(), rules->TileCount());
  }
  EXPECT_TRUE(lost);
}

// Undo rebuilds: back one step is the position one move earlier.
TEST(StonesPlayTest, UndoGivesThePositionBefore) {
  clRandom random;
  auto rules = Stones("loosestones", random);
  clMoveList history;
  rules->Rebuild(21, history);
  // A copy of all tiles per position: seen[0] is the deal and seen[i] the position after i moves.
  std::vector<std::vector<clTile>> seen = {rules->Tiles()};
  for (int i = 0; i < 10; ++i) {
    const auto cells = rules->LegalCells();
    ASSERT_FALSE(cells.empty());
    rules->Place(cells.back(), history);
    seen.push_back(rules->Tiles());
  }
  // Ten moves were made, so the first step back leaves nine and must match seen[9]; the last one
  // must match the deal in seen[0].
  for (int i = 9; i >= 0; --i) {
    const clMove* m = history.StepBack();
    ASSERT_NE(m, nullptr);
    // UndoMove is called after StepBack, when the history already ends before the move m.
    rules->UndoMove(*m, history);
    const auto& before = seen[static_cast<std::size_t>(i)];
    for (std::size_t id = 0; id < before.size(); ++id) {
      EXPECT_EQ(rules->Tiles()[id].x, before[id].x);
      EXPECT_EQ(rules->Tiles()[id].y, before[id].y);
      // Compared as well, so that a tile turned up by the undone move has to be face down again.
      EXPECT_EQ(rules->Tiles()[id].faceDown, before[id].faceDown);
    }
  }
}

TEST(StonesPlayTest, TheLastNumberEndsTheSameEveryTime) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.key);
    clRandom random;
    std::vector<std::string> ends;
    for (int run = 0; run < 2; ++run) {
      auto rules = Stones(s.key, random);
      clMoveList history;
      rules->Rebuild(2147483647, history);
      const clPuzzleCheck end = PlayFirstCells(*rules, history);
      // Also shows that PlayFirstCells did not break off with the game still open.
      EXPECT_NE(end.state, clPuzzleCheck::kPlaying);
      // The number of moves joined to the first status field stands for the whole outcome, so two
      // runs can be compared as strings.
      ends.push_back(std::to_string(history.End()) + rules->StatusFields()[0]);
    }
    EXPECT_EQ(ends[0], ends[1]);
  }
}

TEST(StonesRecordsTest, TwelveBytesRoundTripAndForgedRecordsAreRefused) {
  clRandom random;
  auto rules = Stones("stones", random);
  clMoveList history;
  rules->Rebuild(5, history);
  for (int i = 0; i < 6; ++i) rules->Place(rules->LegalCells().front(), history);
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i < history.End(); ++i) ASSERT_TRUE(rules->WriteMove(bytes, history.At(i)));
  ASSERT_EQ(bytes.size(), 6u * 12u);
  clByteReader in(bytes.data(), bytes.size());
  clMoveList read;
  // ReadMove returns false at the end of the bytes, which ends the loop. A record refused midway
  // would end it too, so the count is compared next.
  while (rules->ReadMove(in, read)) {
  }
  ASSERT_EQ(read.End(), history.End());
  for (std::size_t i = 0; i < read.End(); ++i) {
    EXPECT_EQ(read.At(i).from, history.At(i).from);
    EXPECT_EQ(read.At(i).to, history.At(i).to);
  }
  EXPECT_TRUE(rules->CheckLoaded(5, read));
  // Six start tiles and the six placed.
  EXPECT_EQ(rules->Score(), 12);
  // A short record is not read.
  clByteReader shortIn(bytes.data(), 11);
  clMoveList none;
  EXPECT_FALSE(rules->ReadMove(shortIn, none));
  EXPECT_EQ(none.End(), 0u);
  // Forged: another stock entry, a taken cell, a cell off the grid, one
  // where the tile does not fit.
  rules->Rebuild(5, clMoveList());
  // Read after the fresh deal, where it is 65. With the six moves still played it would be 59, and
  // every record below would be refused for its stock entry alone.
  const int32_t first = rules->TopIndex();
  // Each record has a single wrong part: the first pairs a wrong stock entry with a cell known to
  // be legal, and the others pair the right entry with a bad cell.
  for (const auto& [from, to] : std::vector<std::pair<clLocation, clLocation>>{
           {clLocation::Stock(first - 1), history.At(0).to},
           {clLocation::Stock(first), clLocation::Tableau(0, 0, 0)},
           {clLocation::Stock(first), clLocation::Tableau(12, 0, 0)},
           {clLocation::Stock(first), clLocation::Tableau(5, 1, 0)},
       }) {
    clMoveList forged;
    forged.AppendMove(0, from, to);
    EXPECT_FALSE(rules->CheckLoaded(5, forged));
  }
}

}  // namespace
