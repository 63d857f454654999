// Which moves are legal, what carrying them out does, and taking them back:
// directly, or by replaying the game from its number.
#include <gtest/gtest.h>

#include <vector>

#include "klondike_board.h"
#include "klondike_search.h"
#include "solitaire/klondikerules.h"

using namespace klondike_board;

namespace {

// Compares two boards tile by tile, id by id, over each field that affects play or drawing.
// Coordinates are compared with ==, so an undo has to restore positions exactly, not nearly. The
// size check comes first because the loop indexes both lists by a's size; a failed ASSERT leaves
// only this helper, and the calling test goes on.
void ExpectSameTiles(const clSolitaireRules& a, const clSolitaireRules& b, const char* what) {
  ASSERT_EQ(a.Tiles().size(), b.Tiles().size());
  for (std::size_t i = 0; i < a.Tiles().size(); ++i) {
    const clTile& s = a.Tiles()[i];
    const clTile& t = b.Tiles()[i];
    EXPECT_TRUE(s.inPlay == t.inPlay && s.id == t.id && s.face == t.face && s.faceDown == t.faceDown &&
                s.selected == t.selected && s.rotated == t.rotated && s.x == t.x && s.y == t.y && s.z == t.z &&
                s.shade == t.shade && s.overlay == t.overlay)
        << what << ": tile " << i;
  }
}

// Complements the tile comparison with the order of the piles: stock and waste must match element
// by element, and the pass count must match as well. The loops then check 4 × 12 × 9 = 432 display
// slots, so a stale display entry shows up even when the piles agree.
void ExpectSamePiles(const clKlondikeRules& a, const clKlondikeRules& b, const char* what) {
  EXPECT_EQ(klondike_search::Key(a), klondike_search::Key(b)) << what;
  EXPECT_EQ(a.Stock(), b.Stock()) << what;
  EXPECT_EQ(a.Waste(), b.Waste()) << what;
  EXPECT_EQ(a.Passes(), b.Passes()) << what;
  for (int z = 0; z < 4; ++z) {
    for (int c = 0; c < 12; ++c) {
      for (int d = 0; d < 9; ++d) EXPECT_EQ(a.DisplayTile(z, c, d), b.DisplayTile(z, c, d)) << what;
    }
  }
}

// gtest builds a new fixture for each test, so a test may change the board freely. `random` has to
// stay declared before `b`, whose constructor takes it by reference.
struct LegalityFixture : ::testing::Test {
  clRandom random;
  Board<clKlondikeRules> b{random};
  std::vector<int32_t> run, holder, waste;
  int32_t lone = -1;

  // Column 0: two face-down tiles under 6 bamboos, 5 circles, 4 bamboos.
  // Column 1: 7 circles. Column 2: the red dragon alone. Waste: 5 chars
  // under 6 chars. Stock: east under west.
  void SetUp() override {
    // Ids come back bottom first, so run[k] lies at row k: rows 0 and 1 are face down and the
    // movable run starts at run[2].
    run = b.Column(0, {Circle(9), Circle(8), Bamboo(6), Circle(5), Bamboo(4)}, 2);
    holder = b.Column(1, {Circle(7)});
    lone = b.Column(2, {kGreenDragon})[0];
    // The last tile put down is the top, so waste[1] is the playable one, at index 1.
    waste = {b.WasteTile(Character(5)), b.WasteTile(Character(6))};
    b.StockTile(kEast);
    b.StockTile(kWest);
  }
};

TEST_F(LegalityFixture, RunsMoveFromAnyFaceUpTile) {
  // The record names only the lowest tile of the run. The 7 circles fills row 0 of column 1, so
  // the run has to land at row 1.
  EXPECT_TRUE(b.IsLegalMove(Move(run[2], clLocation::Tableau(0, 2), clLocation::Tableau(1, 1))));
  EXPECT_FALSE(b.IsLegalMove(Move(run[3], clLocation::Tableau(0, 3), clLocation::Tableau(1, 1))))
      << "5 circles on 7 circles";
  EXPECT_FALSE(b.IsLegalMove(Move(run[1], clLocation::Tableau(0, 1), clLocation::Tableau(3, 0))))
      << "a face-down tile never moves";
  EXPECT_FALSE(b.IsLegalMove(Move(run[3], clLocation::Tableau(0, 2), clLocation::Tableau(1, 1))))
      << "the tile named must lie at the place named";
  EXPECT_FALSE(b.IsLegalMove(Move(run[2], clLocation::Tableau(0, 2), clLocation::Tableau(1, 2))))
      << "only onto the next free row";
  EXPECT_FALSE(b.IsLegalMove(Move(run[2], clLocation::Tableau(0, 2, 1), clLocation::Tableau(1, 1))))
      << "a display level is not a tableau row";
}

TEST_F(LegalityFixture, OnlyLastTilesAndTheWasteTopGoUp) {
  EXPECT_TRUE(b.IsLegalMove(Move(lone, clLocation::Tableau(2, 0), clLocation::Foundation(0, 0))));
  EXPECT_FALSE(b.IsLegalMove(Move(lone, clLocation::Tableau(2, 0), clLocation::Foundation(0, 1))))
      << "foundations fill from level 0";
  // Red dragons on piles 8 to 11 make level 1 of pile 8 the next free one, so the 1 circles has
  // its place and the 9 bamboos above it is what blocks it.
  b.Group(2, 1, kRedDragon, 0);
  const int32_t one = b.Column(3, {Circle(1), Bamboo(9)})[0];
  EXPECT_FALSE(b.IsLegalMove(Move(one, clLocation::Tableau(3, 0), clLocation::Foundation(8, 1))))
      << "a tile with another above it";
  EXPECT_FALSE(b.IsLegalMove(Move(waste[0], clLocation::Waste(0), clLocation::Tableau(1, 1))))
      << "a tile under the waste's top";
  EXPECT_TRUE(b.IsLegalMove(Move(waste[1], clLocation::Waste(1), clLocation::Tableau(1, 1))));
}

TEST_F(LegalityFixture, StockDealsItsTopToTheWasteOnly) {
  const int32_t top = b.Stock().back();
  // West is at stock index 1 and the waste holds two tiles, so the dealt tile belongs at waste
  // index 2; index 3 would leave a gap.
  EXPECT_TRUE(b.IsLegalMove(Move(top, clLocation::Stock(1), clLocation::Waste(2))));
  EXPECT_FALSE(b.IsLegalMove(Move(top, clLocation::Stock(1), clLocation::Waste(3))));
  EXPECT_FALSE(b.IsLegalMove(Move(b.Stock()[0], clLocation::Stock(0), clLocation::Waste(2))));
  EXPECT_FALSE(b.IsLegalMove(Move(top, clLocation::Stock(1), clLocation::Tableau(3, 0))));
  EXPECT_FALSE(b.IsLegalMove(Move(top, clLocation::Stock(1), clLocation::Foundation(0, 0))));
  // A redeal is written as the waste's top tile going from Waste(count), here 2, to Stock(0).
  EXPECT_FALSE(b.IsLegalMove(Move(waste[1], clLocation::Waste(2), clLocation::Stock(0))))
      << "no redeal while the stock has tiles";
}

TEST_F(LegalityFixture, FoundationTilesStayAndRecordsMustBeMoves) {
  const int32_t up = b.Foundation(0, kRedDragon);
  EXPECT_FALSE(b.IsLegalMove(Move(up, clLocation::Foundation(0, 0), clLocation::Foundation(4, 0))));
  EXPECT_FALSE(b.IsLegalMove(Move(up, clLocation::Foundation(0, 0), clLocation::Tableau(3, 0))));
  clMove mark;
  EXPECT_FALSE(b.IsLegalMove(mark));
  // The fixture and this test laid out twelve tiles, ids 0 to 11, so 500 is none of them.
  // ApplyMove has to refuse it by itself, without a prior IsLegalMove.
  clMove alien = Move(500, clLocation::Tableau(2, 0), clLocation::Foundation(0, 0));
  EXPECT_FALSE(b.IsLegalMove(alien));
  EXPECT_FALSE(b.ApplyMove(alien));
}

TEST_F(LegalityFixture, MovingTheRunOffTheLastFaceUpTileTurnsTheNextUp) {
  // Move 6-5-4 onto 7 circles: 8 circles below turns face up.
  ASSERT_TRUE(b.ApplyMove(Move(run[2], clLocation::Tableau(0, 2), clLocation::Tableau(1, 1))));
  // Three of the five tiles leave, and they join the one already in column 1.
  EXPECT_EQ(b.ColumnCount(0), 2);
  EXPECT_EQ(b.ColumnCount(1), 4);
  EXPECT_FALSE(b.Tile(run[1]).faceDown);
  EXPECT_TRUE(b.Tile(run[0]).faceDown);
  // Row r of column 1 now holds run[r + 1]: the 6 at row 1, the 5 at row 2, the 4 at row 3. The
  // whole run moved in its old order and was laid out again.
  for (int r = 1; r < 4; ++r) {
    EXPECT_EQ(b.ColumnTile(1, r), run[r + 1]);
    EXPECT_DOUBLE_EQ(b.Tile(run[r + 1]).x, 5.0);
    EXPECT_DOUBLE_EQ(b.Tile(run[r + 1]).y, r + 0.5);
  }
  // The column below a face-down tile and the uncovered one: a row each.
  EXPECT_DOUBLE_EQ(b.Tile(run[1]).y, 1.5);
}

// Every move of a won game, in a history: each one is taken back to the very
// same tiles, piles and display, and then made again.
TEST(KlondikeUndo, EveryMoveOfAWholeGameTakenBackExactly) {
  clRandom random;
  clKlondikeRules game(random);
  game.Deal(11);
  const std::vector<clMove> path = klondike_search::FindWin(game, 5000);
  ASSERT_FALSE(path.empty());
  clMoveList history;
  int kinds[6][6] = {};
  for (const clMove& move : path) {
    // A full copy taken before the move is what the undone board is measured against.
    const clKlondikeRules before = game;
    history.AppendMove(move.moveId, move.from, move.to);
    ASSERT_TRUE(game.IsLegalMove(move));
    ASSERT_TRUE(game.ApplyMove(move));
    // The record was appended just before, so stepping back yields this very move and leaves the
    // history standing in front of it, which is the state UndoMove is given. StepForward below
    // returns the same record.
    const clMove* back = history.StepBack();
    ASSERT_TRUE(game.UndoMove(*back, history));
    ExpectSameTiles(before, game, "undo");
    ExpectSamePiles(before, game, "undo");
    // The move has to be made again, since the next one in the path assumes its result.
    ASSERT_TRUE(game.ApplyMove(*history.StepForward()));
    ++kinds[move.from.kind][move.to.kind];
  }
  EXPECT_TRUE(game.IsWon());
  // The game took back every kind of move there is.
  EXPECT_GT(kinds[clLocation::kTableau][clLocation::kTableau], 0);
  EXPECT_GT(kinds[clLocation::kTableau][clLocation::kFoundation], 0);
  EXPECT_GT(kinds[clLocation::kWaste][clLocation::kTableau], 0);
  EXPECT_GT(kinds[clLocation::kWaste][clLocation::kFoundation], 0);
  EXPECT_GT(kinds[clLocation::kStock][clLocation::kWaste], 0);
  // Waste to stock is the redeal, so the winning path must contain at least one for undo to have
  // been tried on it.
  EXPECT_GT(kinds[clLocation::kWaste][clLocation::kStock], 0);
}

TEST(KlondikeUndo, ARedealIsTurnedBack) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  const std::vector<int32_t> waste = {b.WasteTile(Circle(1)), b.WasteTile(Circle(2)), b.WasteTile(Circle(3))};
  // Copies just the rules part of the board, which is all that the comparisons need.
  const clKlondikeRules before = b;
  clMove redeal;
  ASSERT_TRUE(b.DealMove(redeal));
  EXPECT_EQ(redeal.moveId, waste[2]);
  // With three tiles in the waste the record starts at index 3, one past the top tile it names at
  // index 2.
  EXPECT_TRUE(redeal.from == clLocation::Waste(3));
  EXPECT_TRUE(redeal.to == clLocation::Stock(0));
  ASSERT_TRUE(b.ApplyMove(redeal));
  // Turning the waste over reverses it: waste[0], dealt first, ends at the back of the stock,
  // which is its top and so is dealt first again.
  EXPECT_EQ(b.Stock(), (std::vector<int32_t>{waste[2], waste[1], waste[0]})) << "first dealt on top";
  EXPECT_EQ(b.Passes(), 1);
  clMoveList history;
  // The history is empty here, so the redeal must be reversible from its own record and the board.
  // The comparison below includes the pass count, which has to go back too.
  ASSERT_TRUE(b.UndoMove(redeal, history));
  ExpectSameTiles(before, b, "redeal");
  ExpectSamePiles(before, b, "redeal");
}

TEST(KlondikeUndo, AMoveThatIsNotTheLastOneMadeIsRefused) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  const int32_t w = b.WasteTile(Circle(4));
  b.WasteTile(Circle(5));
  clMoveList history;
  // This record says the tile went to column 0, but that column is empty and the tile still lies
  // in the waste.
  EXPECT_FALSE(b.UndoMove(Move(w, clLocation::Waste(0), clLocation::Tableau(0, 0)), history));
  // This one names the right place for the tile, but the 5 circles now covers it, so dealing it
  // cannot have been the latest move.
  EXPECT_FALSE(b.UndoMove(Move(w, clLocation::Stock(0), clLocation::Waste(0)), history));
  // Both refusals must leave the waste with its two tiles.
  EXPECT_EQ(b.Waste().size(), 2u);
}

}  // namespace
