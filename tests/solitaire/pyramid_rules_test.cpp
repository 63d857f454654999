// The Pyramid family: the deal, the pairing rule of each variant, support of
// upper levels, placement and its undo, closed marks, saved records, the
// mouse, and won games found by hint play.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "family_boards.h"
#include "family_search.h"
#include "solitaire/pyramidrules.h"
#include "solitaire/solitairefactory.h"

namespace {

using namespace family_boards;

// The factory hands back the base type, so ownership is released and taken up again under the
// derived type. The cast is unchecked: a key that names a game outside this family would compile
// and then be undefined behaviour on first use.
std::unique_ptr<clPyramidRules> Make(const std::string& key, clRandom& random) {
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(key, random);
  return std::unique_ptr<clPyramidRules>(static_cast<clPyramidRules*>(rules.release()));
}

// CanPair takes two tiles rather than board places, so the pairing table can be tested with loose
// tiles that carry just a face and the inPlay mark.
clTile TileOf(TileFace face) {
  clTile t;
  t.face = face;
  t.inPlay = true;
  return t;
}

// ------------------------------------------------------------------ deal

TEST(PyramidDeal, HandStockAndShapeOfEveryVariant) {
  // One generator serves every deal in this test. The expected faces below depend on the game
  // number alone, so a deal that let earlier draws leak into it would fail here.
  clRandom random;
  const struct {
    const char* key;
    int cells;
  } cases[] = {{"pyramid", 144}, {"pyramidcomplete", 144}, {"continuouspyramid", 144}, {"easypyramid", 165}};
  for (const auto& c : cases) {
    // The last number is the largest signed 32-bit value, where any plain "number + 1" in the deal
    // would overflow.
    for (int32_t number : {1, 99, 2147483647}) {
      SCOPED_TRACE(std::string(c.key) + " " + std::to_string(number));
      auto rules = Make(c.key, random);
      rules->Deal(number);
      // The faces: the 144-tile set with seasons, shuffled as every deal is.
      std::vector<TileFace> faces;
      // Indices 0 to 119 give four copies each of faces 0 to 29, 120 to 131 three copies each of
      // faces 30 to 33, and 132 to 143 three copies each of faces 38 to 41. For example, i = 121
      // gives 30 + 1 = 31 and i = 133 gives 38 + 1 = 39.
      for (int i = 0; i < 144; ++i) faces.push_back(i < 120 ? i / 4 : i < 132 ? 30 + i % 4 : 38 + i % 4);
      clRandom check;
      check.Seed(number);
      // The shuffle fills places from the last down to the first: step i swaps place 143 - i with
      // a drawn place from 0 to 143 - i. The upper bound of Next must be exclusive, or the first
      // draw could reach index 144. Changing the direction or the number of draws would give every
      // saved game number a different deal.
      for (int i = 0; i < 144; ++i) std::swap(faces[143 - i], faces[check.Next(0, 144 - i)]);
      // ASSERT rather than EXPECT, because one wrong draw shifts the rest and would print up to
      // 144 failures.
      for (int i = 0; i < 144; ++i) ASSERT_EQ(rules->Tile(i).face, faces[i]) << i;

      for (int i = 0; i < 9; ++i) {
        // Hand cell i gets tile i, set out in a zigzag: even cells at x = 3, odd ones at x = 1.5,
        // one row apart. The pointer test relies on these places when it clicks hand cell 1 at
        // (1.5, 1).
        const clTile& t = rules->Tile(rules->Hand(i));
        EXPECT_EQ(t.id, i);
        EXPECT_FALSE(t.faceDown);
        EXPECT_DOUBLE_EQ(t.x, i % 2 == 0 ? 3.0 : 1.5);
        EXPECT_DOUBLE_EQ(t.y, i);
        EXPECT_DOUBLE_EQ(t.z, 0.0);
      }
      ASSERT_EQ(rules->Stock().size(), 135u);
      // The other 144 - 9 = 135 tiles lie in id order, so the back of the stock is tile 143. That
      // is the first tile to refill the hand.
      for (std::size_t k = 0; k < rules->Stock().size(); ++k) {
        const clTile& t = rules->Tile(rules->Stock()[k]);
        EXPECT_EQ(t.id, static_cast<int32_t>(9 + k));
        EXPECT_TRUE(t.inPlay);
        EXPECT_TRUE(t.faceDown);
        EXPECT_DOUBLE_EQ(t.x, 0.0);
        EXPECT_DOUBLE_EQ(t.y, 4.0);
      }
      // Three of the shapes have as many cells as there are tiles. Easy Pyramid has 165, which is
      // 21 more than can be filled.
      EXPECT_EQ(rules->ShapeCells(), c.cells);
      // Counts over all 81 columns, so that together with the check of (4, 4) it proves the centre
      // is the one open column before the first placement.
      int available = 0;
      for (int x = 0; x < 9; ++x) {
        for (int y = 0; y < 9; ++y) available += rules->Available(x, y) ? 1 : 0;
      }
      EXPECT_EQ(available, 1);
      EXPECT_TRUE(rules->Available(4, 4));
      EXPECT_EQ(rules->Score(), 0);
      EXPECT_EQ(rules->StatusTexts(), std::vector<std::string>{" stock: 135"});
    }
  }
}

// In the base shape level 0 is 9 x 9 without its corners, 81 - 4 = 77 cells, and level 3 is down
// to the centre cell. Easy Pyramid keeps the corners, still has a 3 x 3 level 3, and adds a level
// 4.
TEST(PyramidDeal, ShapesLeaveOutTheCornersExceptInEasyPyramid) {
  clRandom random;
  auto base = Make("pyramid", random);
  auto easy = Make("easypyramid", random);
  base->Deal(1);
  easy->Deal(1);
  EXPECT_FALSE(base->InShape(0, 0, 0));
  EXPECT_TRUE(base->InShape(0, 1, 0));
  EXPECT_FALSE(base->InShape(1, 1, 1));
  // Level 2 spans 2 to 6 in both directions, so this is one of its corners.
  EXPECT_FALSE(base->InShape(2, 6, 2));
  EXPECT_TRUE(base->InShape(4, 4, 3));
  EXPECT_FALSE(base->InShape(3, 4, 3));
  EXPECT_FALSE(base->InShape(4, 4, 4));
  EXPECT_TRUE(easy->InShape(0, 0, 0));
  EXPECT_TRUE(easy->InShape(1, 1, 1));
  EXPECT_TRUE(easy->InShape(3, 5, 3));
  EXPECT_TRUE(easy->InShape(4, 4, 4));
  // Level 3 spans 3 to 5 even in Easy Pyramid, so column 2 falls outside it.
  EXPECT_FALSE(easy->InShape(2, 2, 3));
}

// ----------------------------------------------------------------- pairing

TEST(PyramidRules, PairingOfEachVariant) {
  // The order of the two tiles matters: `tile` is the one being placed and `touched` the one
  // already lying there. An east wind goes on a 1 of circles, but in the base rule that 1 does not
  // go on the wind.
  struct Case {
    TileFace tile, touched;
    bool base, continuous;
  };
  // Suit tiles pair when their ranks differ by one and their suits differ: a 3 of circles takes a
  // 4 or a 2 of bamboos, but neither the 4 of circles nor the 5 of bamboos. The rows where the two
  // flags differ are those pairs which the continuous game accepts in the other direction as well,
  // or between a wind and a season.
  const Case cases[] = {
      {kRedDragon, kEast, true, true},          {Flower(1), kGreenDragon, true, true},
      {Circle(3), Bamboo(4), true, true},       {Circle(3), Bamboo(2), true, true},
      {Circle(3), Circle(4), false, false},     {Circle(3), Bamboo(5), false, false},
      {kEast, Circle(1), true, true},           {kEast, Bamboo(2), false, false},
      {Circle(1), kEast, false, true},          {Season(2), Character(9), true, true},
      {Character(9), Season(2), false, true},   {kSouth, Season(3), false, true},
      {Season(3), kSouth, false, true},         {kEast, kSouth, false, false},
      {Flower(1), Season(1), false, false},     {Flower(1), Circle(8), false, false},
  };
  clRandom random;
  auto base = Make("pyramid", random);
  auto complete = Make("pyramidcomplete", random);
  auto easy = Make("easypyramid", random);
  auto continuous = Make("continuouspyramid", random);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tile) + " against " + std::to_string(c.touched));
    EXPECT_EQ(base->CanPair(TileOf(c.tile), TileOf(c.touched)), c.base);
    // Complete and Easy Pyramid share the base pairing. What sets them apart is their shape and
    // the support they ask for, tested further down.
    EXPECT_EQ(complete->CanPair(TileOf(c.tile), TileOf(c.touched)), c.base);
    EXPECT_EQ(easy->CanPair(TileOf(c.tile), TileOf(c.touched)), c.base);
    EXPECT_EQ(continuous->CanPair(TileOf(c.tile), TileOf(c.touched)), c.continuous);
  }
}

// --------------------------------------------------------------- placement

TEST(PyramidRules, TheFirstTileAlwaysGoesToTheCentre) {
  clRandom random;
  for (int32_t number = 1; number <= 6; ++number) {
    auto rules = Make("pyramid", random);
    rules->Deal(number);
    // All nine hand tiles fit the centre whatever their face, as there is nothing to pair with
    // yet. The place beside it and the cell above it are refused even for the same tile.
    for (int i = 0; i < 9; ++i) {
      const int32_t id = rules->Hand(i);
      EXPECT_TRUE(rules->IsLegalMove(Move(id, clLocation::FreeCell(i), clLocation::Tableau(4, 4, 0))));
      EXPECT_FALSE(rules->IsLegalMove(Move(id, clLocation::FreeCell(i), clLocation::Tableau(4, 5, 0))));
      EXPECT_FALSE(rules->IsLegalMove(Move(id, clLocation::FreeCell(i), clLocation::Tableau(4, 4, 1))));
    }
    // The hint search has to know the opening rule too, or a fresh deal would look lost at once.
    clMove hint;
    ASSERT_TRUE(rules->FindHint(hint));
    EXPECT_EQ(hint.to, clLocation::Tableau(4, 4, 0));
  }
}

TEST(PyramidRules, ACoveredNeighbourDoesNotPair) {
  clRandom random;
  for (bool covered : {false, true}) {
    SCOPED_TRACE(covered ? "covered" : "open");
    PyramidBoard<clPyramidRules> board(random);
    // The 5 of circles and the 4 of bamboos pair by rank and suit, so the cover is the one thing
    // that changes between the two rounds.
    board.At(4, 4, 0, Circle(5));
    if (covered) board.At(4, 4, 1, Character(7));
    const int32_t four = board.InHand(0, Bamboo(4));
    // Checked in both rounds to show that the place itself stays open: the refusal comes from the
    // pairing and not from availability.
    EXPECT_TRUE(board.Available(5, 4));
    EXPECT_EQ(board.IsLegalMove(Move(four, clLocation::FreeCell(0), clLocation::Tableau(5, 4, 0))), !covered);
  }
}

TEST(PyramidRules, AnUpperCellNeedsTheCellBelowAndItsFourNeighbours) {
  clRandom random;
  for (int filled = 4; filled <= 5; ++filled) {
    PyramidBoard<clPyramidRules> board(random);
    // The cell below comes first and the neighbour (4, 5) last, so a round with four filled cells
    // lacks exactly one neighbour.
    const int cells[5][2] = {{4, 4}, {3, 4}, {5, 4}, {4, 3}, {4, 5}};
    for (int k = 0; k < filled; ++k) board.At(cells[k][0], cells[k][1], 0, Bamboo(2));
    // A 3 of circles pairs with the 2 of bamboos below it, so support alone decides whether the
    // move is legal.
    const int32_t three = board.InHand(2, Circle(3));
    // CanBuildOn answers for support alone, IsLegalMove for the whole rule. Both are checked so
    // that neither can drift from the other.
    EXPECT_EQ(board.CanBuildOn(4, 4, 1), filled == 5);
    EXPECT_EQ(board.IsLegalMove(Move(three, clLocation::FreeCell(2), clLocation::Tableau(4, 4, 1))), filled == 5);
  }
  // The edge of a level never carries one above it.
  PyramidBoard<clEasyPyramidRules> easy(random);
  easy.FillLevel(0, kRedDragon);
  EXPECT_TRUE(easy.CanBuildOn(1, 1, 1));
  // Level 0 is completely filled here, yet (0, 4) has no neighbour at x = -1 and so cannot carry a
  // tile.
  EXPECT_FALSE(easy.CanBuildOn(0, 4, 1));
}

// Without a pair below, an upper tile may still pair with an open
// neighbour on its own level.
TEST(PyramidRules, AnUpperTilePairsBelowOrBeside) {
  clRandom random;
  PyramidBoard<clPyramidRules> board(random);
  board.FillLevel(0, Circle(7));
  board.At(4, 4, 1, Bamboo(2));
  // The 1 fits the 2 beside it but not the 7 below, and the 6 of bamboos the reverse, so each move
  // is legal for just one of the two reasons.
  const int32_t one = board.InHand(0, Character(1));
  const int32_t six = board.InHand(1, Bamboo(6));
  // (5, 4, 1): below is a 7 of circles; beside it the 2 of bamboos.
  EXPECT_TRUE(board.IsLegalMove(Move(one, clLocation::FreeCell(0), clLocation::Tableau(5, 4, 1))));
  EXPECT_TRUE(board.IsLegalMove(Move(six, clLocation::FreeCell(1), clLocation::Tableau(5, 4, 1))));
  // This one fits neither: it has the same rank as the 7 below and is five ranks away from the 2
  // beside it.
  const int32_t seven = board.InHand(2, Bamboo(7));
  EXPECT_FALSE(board.IsLegalMove(Move(seven, clLocation::FreeCell(2), clLocation::Tableau(5, 4, 1))));
}

TEST(PyramidRules, PyramidCompleteStartsALevelOnlyOnAFullOne) {
  clRandom random;
  for (bool full : {false, true}) {
    PyramidBoard<clPyramidCompleteRules> complete(random);
    PyramidBoard<clPyramidRules> base(random);
    // Without `full`, the edge cell (0, 4) stays empty.
    complete.FillLevel(0, kRedDragon, full ? -1 : 0, 4);
    base.FillLevel(0, kRedDragon, full ? -1 : 0, 4);
    // The score counts the tiles in the pyramid: 77 for a full level 0, 76 with the gap.
    EXPECT_EQ(complete.Score(), full ? 77 : 76);
    const int32_t a = complete.InHand(0, Circle(2));
    const int32_t b = base.InHand(0, Circle(2));
    EXPECT_EQ(complete.IsLegalMove(Move(a, clLocation::FreeCell(0), clLocation::Tableau(4, 4, 1))), full);
    // The base game looks at (4, 4) and its four neighbours and does not mind a gap at the far
    // edge, so the same move is legal in both rounds.
    EXPECT_TRUE(base.IsLegalMove(Move(b, clLocation::FreeCell(0), clLocation::Tableau(4, 4, 1))));
  }
}

TEST(PyramidRules, ContinuousPyramidPutsAWindNextToASeason) {
  clRandom random;
  PyramidBoard<clContinuousPyramidRules> continuous(random);
  PyramidBoard<clPyramidRules> base(random);
  // The season is the lone tile on the board, so the wind at (4, 5) has nothing else to pair with
  // and the two variants must disagree.
  continuous.At(4, 4, 0, Season(2));
  base.At(4, 4, 0, Season(2));
  const int32_t w1 = continuous.InHand(0, kSouth);
  const int32_t w2 = base.InHand(0, kSouth);
  EXPECT_TRUE(continuous.IsLegalMove(Move(w1, clLocation::FreeCell(0), clLocation::Tableau(4, 5, 0))));
  EXPECT_FALSE(base.IsLegalMove(Move(w2, clLocation::FreeCell(0), clLocation::Tableau(4, 5, 0))));
}

// ------------------------------------------------------------------ moves

TEST(PyramidMoves, PlacingRefillsTheHandAndUndoRestoresEverything) {
  clRandom random;
  auto rules = Make("pyramid", random);
  rules->Deal(4);
  // A snapshot taken before the move. The undo has to bring back this whole state, not merely the
  // tile that moved.
  const std::vector<TileState> fresh = State(*rules);
  const int32_t first = rules->Hand(3);
  const clMove move = Move(first, clLocation::FreeCell(3), clLocation::Tableau(4, 4, 0));
  ASSERT_TRUE(rules->ApplyMove(move));
  EXPECT_EQ(rules->Hand(3), 143);  // the stock's top
  EXPECT_FALSE(rules->Tile(143).faceDown);
  EXPECT_EQ(rules->Pyramid(4, 4, 0), first);
  // Column 4 is drawn at x = 9, to the right of the stock and the hand.
  EXPECT_DOUBLE_EQ(rules->Tile(first).x, 9.0);
  // Filling a place closes it and opens its four neighbours, which is how the playable area grows
  // outward from the centre.
  EXPECT_FALSE(rules->Available(4, 4));
  EXPECT_TRUE(rules->Available(3, 4) && rules->Available(5, 4) && rules->Available(4, 3) && rules->Available(4, 5));
  EXPECT_EQ(rules->Score(), 1);
  clMoveList history;
  history.AppendMove(move.moveId, move.from, move.to);
  // UndoMove expects a history already stepped back, so that it describes the position to return
  // to and no longer holds the move being undone.
  history.StepBack();
  ASSERT_TRUE(rules->UndoMove(move, history));
  EXPECT_EQ(State(*rules), fresh);
  EXPECT_TRUE(rules->Available(4, 4));
  // The refill is undone as well: tile 143 is back on top of the stock, so playing the move again
  // would draw the same tile.
  EXPECT_EQ(rules->Stock().back(), 143);
}

TEST(PyramidMoves, HintPlayUndoesStepByStep) {
  clRandom random;
  for (const char* key : {"pyramid", "pyramidcomplete", "continuouspyramid", "easypyramid"}) {
    SCOPED_TRACE(key);
    // A deal where the hints make some progress.
    std::unique_ptr<clPyramidRules> rules;
    // Tries numbers from 17 on until the hints carry a game through 20 moves. If none did, the
    // last deal would stay in `rules` and the length check further down would report it.
    for (int32_t number = 17; number < 60; ++number) {
      rules = Make(key, random);
      rules->Deal(number);
      if (family_search::PlayHints(*rules, 20).size() >= 20) break;
    }
    // Replaying an empty history returns to the opening position, whatever the trial play above
    // left on the board. Without it states[0] would not match a history that starts at zero.
    rules->Replay(clMoveList(), 0, false);
    clMoveList history;
    // states[n] is the position after n moves. The walk back depends on this indexing.
    std::vector<std::vector<TileState>> states{State(*rules)};
    clMove move;
    for (int i = 0; i < 60 && rules->FindHint(move); ++i) {
      ASSERT_TRUE(rules->IsLegalMove(move));
      ASSERT_TRUE(rules->ApplyMove(move));
      history.AppendMove(move.moveId, move.from, move.to);
      states.push_back(State(*rules));
    }
    // Keeps the loop below from passing with next to nothing to undo.
    ASSERT_GE(history.End(), 10u);
    // StepBack returns null at the start of the list, which ends the loop. After a step,
    // Position() is the number of moves still played: undoing the tenth move leaves 9, to be
    // compared with states[9].
    while (const clMove* back = history.StepBack()) {
      ASSERT_TRUE(rules->UndoMove(*back, history));
      ASSERT_EQ(State(*rules), states[history.Position()]) << history.Position();
    }
  }
}

TEST(PyramidMoves, MovesThatDoNotFitAreRefused) {
  clRandom random;
  auto rules = Make("pyramid", random);
  rules->Deal(2);
  // The centre is filled first so that (4, 5, 0) is open. Otherwise the opening rule would refuse
  // these moves before the fault named beside each one came into play.
  ASSERT_TRUE(rules->ApplyMove(Move(rules->Hand(0), clLocation::FreeCell(0), clLocation::Tableau(4, 4, 0))));
  const std::vector<TileState> before = State(*rules);
  const int32_t id = rules->Hand(1);
  const clMove bad[] = {
      Move(id, clLocation::FreeCell(2), clLocation::Tableau(4, 5, 0)),           // not in that hand cell
      Move(id, clLocation::FreeCell(1), clLocation::Tableau(4, 4, 0)),           // occupied
      Move(id, clLocation::FreeCell(1), clLocation::Tableau(0, 0, 0)),           // outside the shape
      Move(id, clLocation::FreeCell(1), clLocation::Tableau(9, 4, 0)),           // outside the grid
      Move(id, clLocation::FreeCell(1), clLocation::Tableau(2, 2, 0)),           // not available
      Move(id, clLocation::FreeCell(9), clLocation::Tableau(4, 5, 0)),           // no such hand cell
      Move(id, clLocation::Stock(0), clLocation::Tableau(4, 5, 0)),              // not from the hand
      Move(id, clLocation::FreeCell(1), clLocation::FreeCell(2)),                // not into the pyramid
  };
  for (const clMove& m : bad) EXPECT_FALSE(rules->IsLegalMove(m));
  // ApplyMove has to refuse by itself as well, for callers that skip IsLegalMove. The snapshot
  // comparison after it shows that a refused move leaves nothing half done.
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(rules->ApplyMove(bad[k]));
  EXPECT_EQ(State(*rules), before);
}

// A tile whose neighbours and the cell above are all filled shows its back;
// undoing the placement that closed it shows its face again.
TEST(PyramidMoves, ClosedTilesOpenAgainOnUndo) {
  clRandom random;
  PyramidBoard<clPyramidRules> board(random);
  // Leaves (5, 4) empty, the one gap that keeps the centre tile from being closed.
  board.FillLevel(0, kRedDragon, 5, 4);
  const int32_t below = board.Pyramid(4, 4, 0);
  board.At(4, 4, 1, Circle(2));
  // The centre tile is covered but still lacks one neighbour, so being covered is not enough to
  // turn it.
  EXPECT_FALSE(board.Tile(below).faceDown);
  const int32_t t = board.InHand(0, Bamboo(5));
  const clMove move = Move(t, clLocation::FreeCell(0), clLocation::Tableau(5, 4, 0));
  ASSERT_TRUE(board.IsLegalMove(move));
  ASSERT_TRUE(board.ApplyMove(move));
  EXPECT_TRUE(board.Tile(below).faceDown);
  clMoveList history;
  // The history is empty because the move being undone was the first one played.
  ASSERT_TRUE(board.UndoMove(move, history));
  EXPECT_FALSE(board.Tile(below).faceDown);
  EXPECT_TRUE(board.Available(5, 4));
}

// ---------------------------------------------------------------- records

TEST(PyramidRecords, RoundTripAndStrangeKindsAreRefused) {
  clRandom random;
  auto rules = Make("pyramid", random);
  const clMove m = Move(77, clLocation::FreeCell(8), clLocation::Tableau(3, 6, 2));
  clMoveRecord record{};
  ASSERT_TRUE(rules->EncodeRecord(record, m));
  // Each field is a four-byte integer with its low byte first, after the four bytes of the tile
  // id. Byte 4 holds the source kind (3, the hand) and byte 8 the hand cell. Byte 20 holds the
  // target kind (2, the tableau), followed by x, y and level.
  EXPECT_EQ(record[4], 3);
  EXPECT_EQ(record[8], 8);
  EXPECT_EQ(record[20], 2);
  EXPECT_EQ(record[24], 3);
  EXPECT_EQ(record[28], 6);
  EXPECT_EQ(record[32], 2);
  clMove back;
  ASSERT_TRUE(rules->DecodeRecord(record, back));
  EXPECT_EQ(back.moveId, 77);
  EXPECT_EQ(back.from, m.from);
  EXPECT_EQ(back.to, m.to);
  // Each row is source kind, three source fields, target kind, three target fields. In turn they
  // break the source kind, the hand cell (9, when cells run 0 to 8), the target kind, x (9), the
  // level (5) and the source kind again.
  const int bad[][8] = {{4, 0, 0, 0, 2, 4, 4, 0}, {3, 9, 0, 0, 2, 4, 4, 0}, {3, 0, 0, 0, 1, 4, 4, 0},
                        {3, 0, 0, 0, 2, 9, 4, 0}, {3, 0, 0, 0, 2, 4, 4, 5}, {5, 0, 0, 0, 2, 4, 4, 0}};
  for (const auto& ints : bad) {
    clMoveRecord r{};
    // Writing the low byte is enough, since the values are small and the rest of the record is
    // zero.
    for (int k = 0; k < 8; ++k) r[4 + 4 * k] = static_cast<uint8_t>(ints[k]);
    EXPECT_FALSE(rules->DecodeRecord(r, back));
  }
}

// ------------------------------------------------------------------ mouse

TEST(PyramidPointer, HandTilesDragAndEverythingElseIsRefused) {
  clRandom random;
  auto rules = Make("pyramid", random);
  rules->Deal(6);
  const clHitMetrics metrics{0.1, 0.1, 0.05, 0.05, 1.3};
  // Hand cell 1 lies at (1.5, 1).
  clPickUp pick = rules->PickUp({2.0, 1.5}, metrics);
  ASSERT_EQ(pick.kind, clPickUp::kDrag);
  EXPECT_EQ(pick.origin, clLocation::FreeCell(1));
  EXPECT_EQ(pick.tiles, std::vector<int32_t>{1});
  EXPECT_EQ(rules->PickUp({0.5, 4.5}, metrics).kind, clPickUp::kRefused);  // the stock
  EXPECT_EQ(rules->PickUp({12.0, 8.5}, metrics).kind, clPickUp::kNothing);
  // Dropped beside the centre: the 3 x 3 columns around are tried.
  clMove move;
  // The centre place covers x 9 to 10 and y 4 to 5, so this point is one column right and one row
  // down of it, just within reach. The next drop is three columns away and finds nothing.
  ASSERT_TRUE(rules->DropMove(pick, {10.5, 5.5}, metrics, move));
  EXPECT_EQ(move.to, clLocation::Tableau(4, 4, 0));
  EXPECT_FALSE(rules->DropMove(pick, {12.5, 7.5}, metrics, move));
  // A double-click picks the target itself, and on an empty pyramid that can only be the centre.
  ASSERT_EQ(rules->DoubleClickMove({2.0, 1.5}, metrics, move), clClick::kMove);
  EXPECT_EQ(move.to, clLocation::Tableau(4, 4, 0));
  ASSERT_TRUE(rules->ApplyMove(move));
  // kRefused means a tile was hit that may not move, kMissed that no tile was hit.
  EXPECT_EQ(rules->DoubleClickMove({9.5, 4.5}, metrics, move), clClick::kRefused);  // a pyramid tile
  EXPECT_EQ(rules->DoubleClickMove({12.5, 8.5}, metrics, move), clClick::kMissed);
}

// -------------------------------------------------------------- whole games

TEST(PyramidGames, HintPlayWinsEveryVariant) {
  for (const char* key : {"pyramid", "pyramidcomplete", "continuouspyramid", "easypyramid"}) {
    SCOPED_TRACE(key);
    std::vector<clMove> path;
    // The search returns the game number together with its winning moves. They are played again on
    // newly made rules, so the win does not rest on any state the search built up.
    const int32_t number = family_search::FirstWonGame(key, 1, 60, path);
    ASSERT_GT(number, 0);
    clRandom random;
    auto rules = Make(key, random);
    rules->Deal(number);
    for (const clMove& m : path) ASSERT_TRUE(rules->IsLegalMove(m) && rules->ApplyMove(m));
    EXPECT_EQ(rules->Score(), 144);
    // A score of 144 and an empty stock together mean that every tile has reached the pyramid.
    EXPECT_TRUE(rules->Stock().empty());
    // Easy Pyramid ends won with 21 cells of its shape still empty.
    EXPECT_EQ(rules->ShapeCells() - rules->Score(), key == std::string("easypyramid") ? 21 : 0);
  }
}

TEST(PyramidGames, TheLastGameNumberDealsAndPlays) {
  clRandom random;
  auto rules = Make("pyramid", random);
  // Dealing without a fault is not enough: the position must also offer at least one hint.
  rules->Deal(2147483647);
  EXPECT_FALSE(family_search::PlayHints(*rules, 100).empty());
}

}  // namespace
