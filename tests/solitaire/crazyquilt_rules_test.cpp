// The Crazy Quilt family: the deals, free quilt tiles, the foundation and
// waste rules of each variant, deals and the one redeal, undo, saved
// records, the mouse on upright and sideways tiles, and won games found by
// hint play.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "family_boards.h"
#include "family_search.h"
#include "solitaire/crazyquiltrules.h"
#include "solitaire/solitairefactory.h"

namespace {

using namespace family_boards;

// Builds the rules object for a game key. The factory hands over the base type, and release()
// followed by static_cast passes the ownership on without any check, so the key has to name a game
// of the Crazy Quilt family.
std::unique_ptr<clCrazyQuiltRules> Make(const std::string& key, clRandom& random) {
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(key, random);
  return std::unique_ptr<clCrazyQuiltRules>(static_cast<clCrazyQuiltRules*>(rules.release()));
}

// Base faces in pile order, four piles to a suit: two that start on a 1, then two that start on a
// 9. Tile id p lies at the bottom of pile p, so the same index serves for tile, pile and face.
const TileFace kBaseFaces[12] = {Circle(1),    Circle(1),    Circle(9),    Circle(9),
                                 Bamboo(1),    Bamboo(1),    Bamboo(9),    Bamboo(9),
                                 Character(1), Character(1), Character(9), Character(9)};

// ------------------------------------------------------------------ deal

TEST(CrazyQuiltDeal, BasesOnTheFoundationsAndTheRestShuffled) {
  clRandom random;
  for (const char* key : {"crazyquilt", "indiancarpet", "japaneserug"}) {
    for (int32_t number : {1, 5, 123456, 2147483647}) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(number));
      auto rules = Make(key, random);
      rules->Deal(number);
      // The items without the bases in ascending order, then the swaps of
      // Next(12, i) for i = 108 down to 13.
      std::vector<TileFace> faces(kBaseFaces, kBaseFaces + 12);
      // Walks the 108 tiles as four copies of each of 27 faces, j / 4 being the face. The twelve
      // skipped items are two copies each of faces 0, 8, 9, 17, 18 and 26, the 1s and 9s already
      // listed as bases. That leaves 96 to append, 108 in all.
      for (int j = 0; j < 108; ++j) {
        if (j != 0 && j != 1 && j != 32 && j != 33 && j != 36 && j != 37 && j != 68 && j != 69 && j != 72 &&
            j != 73 && j != 104 && j != 105) {
          faces.push_back(j / 4);
        }
      }
      // A second generator with the same seed repeats the draws of Deal, so the expected order
      // depends on the number and order of the draws as well as on their ranges.
      clRandom check;
      check.Seed(number);
      // The lower bound of 12 keeps the bases in place. The upper bound is exclusive: at i = 108
      // the highest index drawn is 107, and at i = 13 only index 12 is left, a swap with itself.
      for (int i = 108; i >= 13; --i) std::swap(faces[i - 1], faces[check.Next(12, i)]);
      for (int i = 0; i < 108; ++i) ASSERT_EQ(rules->Tile(i).face, faces[i]) << i;

      for (int p = 0; p < 12; ++p) {
        EXPECT_EQ(rules->Foundation(p, 0), p);
        EXPECT_EQ(rules->Tile(p).face, kBaseFaces[p]);
        EXPECT_EQ(rules->FoundationHeight(p), 1);
      }
      // The score counts the tiles on the foundations, so the twelve bases already give 12 and a
      // won game gives 108.
      EXPECT_EQ(rules->Score(), 12);
      for (int c = 0; c < 8; ++c) {
        for (int r = 0; r < 8; ++r) {
          const clTile& t = rules->Tile(rules->Quilt(c, r));
          // The quilt is dealt column by column after the bases: cell (3, 5) holds tile 12 + 24 +
          // 5 = 41, and the last cell holds tile 75.
          EXPECT_EQ(t.id, 12 + c * 8 + r);
          EXPECT_EQ(t.rotated, (c + r) % 2 == 1);
          EXPECT_FALSE(t.faceDown);
          // Places are in tile widths and heights, with a tile taken as 3 by 4 units and cells 3.5
          // units apart. The half unit centres an upright tile across its cell and a sideways one
          // down it. Cell (0, 0) lies at x = 0.5 / 3 + 3.5 = 3.667, y = 2.5; cell (1, 0) at x =
          // 4.667, y = 0.5 / 4 + 2.5 = 2.625.
          const double e = (c + r) % 2 == 0 ? 0.5 : 0.0, o = 0.5 - e;
          EXPECT_DOUBLE_EQ(t.x, (3.5 * c + e) / 3 + 3.5);
          EXPECT_DOUBLE_EQ(t.y, (3.5 * r + o) / 4 + 2.5);
        }
      }
      // 108 tiles less 12 bases and 64 quilt tiles leave 32, ids 76 to 107. The back of the vector
      // is the top of the stock, the next tile to be dealt.
      ASSERT_EQ(rules->Stock().size(), 32u);
      EXPECT_EQ(rules->Stock().back(), 107);
      for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(rules->Stock()[k], 76 + k);
        EXPECT_TRUE(rules->Tile(76 + k).faceDown);
        EXPECT_DOUBLE_EQ(rules->Tile(76 + k).x, 0.5);
      }
      EXPECT_TRUE(rules->Waste().empty());
    }
  }
}

TEST(CrazyQuiltDeal, CarParkShufflesAllTilesAndStartsWithEmptyFoundations) {
  clRandom random;
  // The second number is the largest an int32_t holds, so the seeding is checked at the end of its
  // range too.
  for (int32_t number : {3, 2147483647}) {
    auto rules = Make("carpark", random);
    rules->Deal(number);
    std::vector<TileFace> faces;
    for (int i = 0; i < 108; ++i) faces.push_back(i / 4);
    clRandom check;
    check.Seed(number);
    // The same kind of shuffle from the top down, but with a lower bound of 0: the 1s and 9s are
    // mixed in with the rest. For i = 0, tile 107 swaps with any of 0 to 107; for i = 107, tile 0
    // swaps with itself.
    for (int i = 0; i < 108; ++i) std::swap(faces[107 - i], faces[check.Next(0, 108 - i)]);
    for (int i = 0; i < 108; ++i) ASSERT_EQ(rules->Tile(i).face, faces[i]) << i;
    for (int p = 0; p < 12; ++p) EXPECT_EQ(rules->FoundationHeight(p), 0);
    EXPECT_EQ(rules->Score(), 0);
    // Without bases the quilt starts at tile 0, so this cell holds tile 29. The quilt takes ids 0
    // to 63, and the other 44 tiles form the stock.
    EXPECT_EQ(rules->Quilt(3, 5), 3 * 8 + 5);
    ASSERT_EQ(rules->Stock().size(), 44u);
    EXPECT_EQ(rules->Stock().front(), 64);
    EXPECT_EQ(rules->Stock().back(), 107);
  }
}

// ------------------------------------------------------------------ rules

// Upright tiles (column + row even) leave by their top or bottom end,
// sideways tiles by their left or right end.
TEST(CrazyQuiltRules, FreeTilesHaveAnOpenShortEnd) {
  // One position: a full quilt without the cells in empty, the cell asked about and whether its
  // tile should be free.
  struct Case {
    std::vector<std::pair<int, int>> empty;
    int column, row;
    bool free;
  };
  // The first rows use a full quilt, where only the border opens an end. (2, 0) is upright and
  // open at the top, while (1, 0) is sideways in the same row and blocked on both sides. The later
  // rows take out one cell: a gap at (3, 2) frees the upright tiles above and below it, but not
  // those to its left and right; a gap at (3, 3) does the reverse for sideways tiles.
  const Case cases[] = {
      {{}, 0, 0, true},       {{}, 7, 7, true},       {{}, 7, 0, true},       {{}, 0, 7, true},
      {{}, 3, 3, false},      {{}, 4, 3, false},      {{}, 1, 0, false},      {{}, 2, 0, true},
      {{}, 0, 3, true},       {{}, 0, 2, false},      {{}, 7, 4, true},       {{}, 4, 7, false},      {{}, 5, 7, true},
      // An upright tile in row 3 with tiles above and below stays fixed
      // whatever lies left and right of it.
      {{{2, 3}, {4, 3}}, 3, 3, false},
      {{{3, 2}}, 3, 3, true}, {{{3, 2}}, 3, 1, true}, {{{3, 2}}, 2, 2, false}, {{{3, 2}}, 4, 2, false},
      {{{3, 3}}, 2, 3, true}, {{{3, 3}}, 4, 3, true}, {{{3, 3}}, 3, 2, false}, {{{3, 3}}, 3, 4, false},
  };
  clRandom random;
  for (const Case& c : cases) {
    SCOPED_TRACE("(" + std::to_string(c.column) + ", " + std::to_string(c.row) + ") with " +
                 std::to_string(c.empty.size()) + " empty");
    QuiltBoard<clCrazyQuiltRules> board(random);
    for (int col = 0; col < 8; ++col) {
      for (int r = 0; r < 8; ++r) {
        // The face plays no part in being free, so one face fills the whole quilt. The 5 is chosen
        // for the move check below, since it can start neither kind of pile.
        if (std::find(c.empty.begin(), c.empty.end(), std::make_pair(col, r)) == c.empty.end()) {
          board.Cell(col, r, Circle(5));
        }
      }
    }
    EXPECT_EQ(board.IsFree(c.column, c.row), c.free);
    EXPECT_EQ(board.IsLegalMove(Move(board.Quilt(c.column, c.row), clLocation::Tableau(c.column, c.row),
                                     clLocation::Foundation(0, 1))),
              false);  // a 5 never goes onto an empty pile
  }
}

TEST(CrazyQuiltRules, FoundationsOfEachSuitAndDirection) {
  struct Case {
    // The pile's tiles are listed from the bottom up, and accepted tells whether the tile may go
    // on top of them.
    int pile;
    std::vector<TileFace> below;
    TileFace tile;
    bool accepted;
  };
  // Piles 0 to 3 are Circle, 4 to 7 Bamboo and 8 to 11 Character. In each group the first two
  // climb from 1 and the last two descend from 9, so pile 6 starts with Bamboo 9 and then wants
  // the 8 and the 7.
  const Case cases[] = {
      {0, {}, Circle(1), true},          {0, {}, Circle(9), false},         {2, {}, Circle(9), true},
      {3, {}, Circle(1), false},         {4, {}, Bamboo(1), true},          {4, {}, Circle(1), false},
      {7, {}, Bamboo(9), true},          {8, {}, Character(1), true},       {11, {}, Character(9), true},
      {10, {}, Bamboo(9), false},        {1, {Circle(1)}, Circle(2), true}, {1, {Circle(1)}, Circle(3), false},
      {1, {Circle(1)}, Bamboo(2), false}, {2, {Circle(9)}, Circle(8), true}, {2, {Circle(9)}, Circle(7), false},
      {6, {Bamboo(9), Bamboo(8)}, Bamboo(7), true},                          {9, {Character(1)}, Character(2), true},
  };
  clRandom random;
  for (const Case& c : cases) {
    SCOPED_TRACE("pile " + std::to_string(c.pile) + " tile " + std::to_string(c.tile));
    QuiltBoard<clCarParkRules> board(random);
    for (TileFace f : c.below) board.Foundation(c.pile, f);
    const int32_t id = board.Cell(0, 0, c.tile);
    // Levels count from 0, so the pile's height is also the level of the next tile: 0 on an empty
    // pile, 2 on the pile holding Bamboo 9 and 8.
    const int level = static_cast<int>(c.below.size());
    // The pile rule and the full move check have to agree. The tile lies alone in the quilt and is
    // free, so only the foundation decides.
    EXPECT_EQ(board.CanPlayToFoundation(board.Tile(id), c.pile, level), c.accepted);
    EXPECT_EQ(board.IsLegalMove(Move(id, clLocation::Tableau(0, 0), clLocation::Foundation(c.pile, level))),
              c.accepted);
    // Never above the pile's top or into a filled cell.
    EXPECT_FALSE(board.IsLegalMove(Move(id, clLocation::Tableau(0, 0), clLocation::Foundation(c.pile, level + 1))));
  }
}

TEST(CrazyQuiltRules, TheWasteIsBuiltUpAndDownInSuit) {
  clRandom random;
  QuiltBoard<clCrazyQuiltRules> board(random);
  // The four tiles lie in the corners, which are free from the start, so only suit and rank decide
  // the moves below.
  const int32_t five = board.Cell(0, 0, Circle(5));
  const int32_t six = board.Cell(7, 0, Circle(6));
  const int32_t seven = board.Cell(0, 7, Circle(7));
  const int32_t bamboo = board.Cell(7, 7, Bamboo(5));
  // Reads the waste's size at each call, because the target has to be the next open slot. A move
  // built before another one was applied would name a filled slot.
  auto toWaste = [&](int32_t id, int c, int r) {
    return Move(id, clLocation::Tableau(c, r), clLocation::Waste(static_cast<int32_t>(board.Waste().size())));
  };
  // No quilt tile goes onto an empty waste.
  EXPECT_FALSE(board.IsLegalMove(toWaste(five, 0, 0)));
  board.WasteTile(Circle(4));
  EXPECT_TRUE(board.IsLegalMove(toWaste(five, 0, 0)));
  // The rank would fit on the 4 but the suit does not; the 6 in the next check has the suit but is
  // two ranks away.
  EXPECT_FALSE(board.IsLegalMove(toWaste(bamboo, 7, 7)));
  EXPECT_FALSE(board.IsLegalMove(toWaste(six, 7, 0)));
  ASSERT_TRUE(board.ApplyMove(toWaste(five, 0, 0)));
  EXPECT_FALSE(board.Tile(five).rotated);
  ASSERT_TRUE(board.ApplyMove(toWaste(six, 7, 0)));
  // On the 6 a 7 (or a 5) may follow.
  EXPECT_TRUE(board.IsLegalMove(toWaste(seven, 0, 7)));
  // The waste now holds the 4, 5 and 6, so slot 3 is next. Slot 5 would leave a gap and is refused
  // although the rank fits.
  EXPECT_FALSE(board.IsLegalMove(Move(seven, clLocation::Tableau(0, 7), clLocation::Waste(5))));

  QuiltBoard<clJapaneseRugRules> rug(random);
  const int32_t five2 = rug.Cell(0, 0, Circle(5));
  rug.WasteTile(Circle(4));
  // The same 5 on the same 4 that Crazy Quilt accepts above: Japanese Rug takes no quilt tile onto
  // its waste.
  EXPECT_FALSE(rug.IsLegalMove(Move(five2, clLocation::Tableau(0, 0), clLocation::Waste(1))));
}

// A right-click tries the foundations, then the waste; in Japanese Rug only
// the foundations.
TEST(CrazyQuiltRules, RightClickFallsBackOnTheWasteExceptInJapaneseRug) {
  clRandom random;
  const clHitMetrics metrics{0.1, 0.1, 0.05, 0.05, 1.3};
  QuiltBoard<clCrazyQuiltRules> quilt(random);
  QuiltBoard<clJapaneseRugRules> rug(random);
  quilt.Cell(0, 0, Bamboo(4));
  rug.Cell(0, 0, Bamboo(4));
  quilt.WasteTile(Bamboo(5));
  rug.WasteTile(Bamboo(5));
  double x = 0, y = 0;
  // Gives the cell's top left corner. Half a tile further right and down is a point inside the
  // upright tile at (0, 0).
  clCrazyQuiltRules::QuiltPlace(0, 0, x, y);
  clMove move;
  ASSERT_TRUE(quilt.TargetMove({x + 0.5, y + 0.5}, metrics, move));
  EXPECT_EQ(move.to, clLocation::Waste(1));
  EXPECT_FALSE(rug.TargetMove({x + 0.5, y + 0.5}, metrics, move));
  // A double click does not fall back on the waste: the tile that a right click would send there
  // is refused.
  EXPECT_EQ(quilt.DoubleClickMove({x + 0.5, y + 0.5}, metrics, move), clClick::kRefused);
}

TEST(CrazyQuiltRules, CarParkOpensWithOnesAndNinesOnPilesOfTheirOwn) {
  clRandom random;
  for (int32_t number = 1; number <= 10; ++number) {
    auto rules = Make("carpark", random);
    rules->Deal(number);
    for (int c = 0; c < 8; ++c) {
      for (int r = 0; r < 8; ++r) {
        if (!rules->IsFree(c, r)) continue;
        const clTile& t = rules->Tile(rules->Quilt(c, r));
        for (int p = 0; p < 12; ++p) {
          // Suit() counts from 1 while p / 4 counts from 0. A free Bamboo 9, for example, fits
          // piles 6 and 7 only, and a tile of rank 2 to 8 fits none.
          const bool own = t.Suit() == p / 4 + 1 && t.Rank() == (clCrazyQuiltRules::Descends(p) ? 9 : 1);
          EXPECT_EQ(rules->IsLegalMove(Move(t.id, clLocation::Tableau(c, r), clLocation::Foundation(p, 0))), own);
        }
      }
    }
  }
}

// ------------------------------------------------------------ stock, redeal

TEST(CrazyQuiltStock, OneRedealBringsTheFirstDealtTileBackAndUndoRestoresTheWaste) {
  clRandom random;
  auto rules = Make("crazyquilt", random);
  rules->Deal(40);
  clMoveList history;
  // Checks, applies and records a move, so that the history stays in step with the board for the
  // undo below. A failed ASSERT in here leaves only the lambda, not the test.
  auto play = [&](const clMove& m) {
    ASSERT_TRUE(rules->IsLegalMove(m));
    ASSERT_TRUE(rules->ApplyMove(m));
    history.AppendMove(m.moveId, m.from, m.to);
  };
  clMove move;
  while (!rules->Stock().empty()) {
    ASSERT_TRUE(rules->DealMove(move));
    EXPECT_FALSE(rules->IsRedeal(move));
    play(move);
  }
  // The stock is dealt from its back, so the waste runs from tile 107 at the bottom to tile 76 on
  // top.
  EXPECT_EQ(rules->Waste().front(), 107);
  // A copy, not a reference: the redeal empties the waste, and the undo is compared with this
  // order.
  const std::vector<int32_t> waste = rules->Waste();
  EXPECT_TRUE(rules->CanDeal());
  EXPECT_EQ(rules->StatusTexts()[2], " redeals: 1 ");
  ASSERT_TRUE(rules->DealMove(move));
  EXPECT_TRUE(rules->IsRedeal(move));
  // A redeal moves the whole waste: its origin is the waste's count, 32, where a single tile on
  // top would be in slot 31.
  EXPECT_EQ(move.from, clLocation::Waste(32));
  EXPECT_EQ(move.to, clLocation::Stock(0));
  play(move);
  EXPECT_EQ(rules->Stock().back(), 107);  // the first tile dealt is on top again
  // The waste's top tile, 76, ends at the bottom of the stock. The waste is turned over, not
  // shuffled, so the second pass deals the same order.
  EXPECT_EQ(rules->Stock().front(), waste.back());
  EXPECT_TRUE(rules->Tile(107).faceDown);
  EXPECT_EQ(rules->Passes(), 1);
  EXPECT_EQ(rules->StatusTexts()[2], " redeals: 0 ");
  // The stock's empty place shows image 14 while a redeal is left and 15 when none is.
  EXPECT_EQ(rules->Placeholders()[0].image, 15);
  // Undone: the waste in its old order, one redeal left again.
  history.StepBack();
  // The history steps back before the undo, here as in the step-by-step test below. The move
  // variable still holds the redeal.
  ASSERT_TRUE(rules->UndoMove(move, history));
  EXPECT_EQ(rules->Waste(), waste);
  EXPECT_EQ(rules->StatusTexts()[2], " redeals: 1 ");
  EXPECT_EQ(rules->Placeholders()[0].image, 14);
  // The redeal is applied again directly, so the history has to step forward with it; otherwise
  // the moves played next would be recorded from the wrong position.
  history.StepForward();
  ASSERT_TRUE(rules->ApplyMove(move));
  // The second time the stock runs out, Deal is disabled.
  while (!rules->Stock().empty()) {
    ASSERT_TRUE(rules->DealMove(move));
    play(move);
  }
  // With the stock empty and the redeal used, all three ways of asking for a deal have to say no.
  EXPECT_FALSE(rules->CanDeal());
  EXPECT_FALSE(rules->DealMove(move));
  EXPECT_FALSE(rules->FindStockMove(move));
  const clHitMetrics metrics{0.1, 0.1, 0.05, 0.05, 1.3};
  EXPECT_EQ(rules->PickUp({1.0, 1.0}, metrics).kind, clPickUp::kDeal);  // the screen then finds no deal
}

// A redeal record is legal only as the real redeal: with the stock empty,
// from the waste's count, once (never in Indian Carpet). A saved file with a
// second redeal, or one over a stock still holding tiles, is refused
// instead of overwriting stock tiles.
TEST(CrazyQuiltStock, RedealRecordsThatDoNotFitAreRefused) {
  clRandom random;
  auto rules = Make("crazyquilt", random);
  rules->Deal(8);
  clMove deal;
  ASSERT_TRUE(rules->DealMove(deal));
  ASSERT_TRUE(rules->ApplyMove(deal));
  const std::vector<TileState> before = State(*rules);
  // The count fits the one tile on the waste, so the 31 tiles still in the stock are the only
  // reason to refuse.
  EXPECT_FALSE(rules->IsLegalMove(Move(deal.moveId, clLocation::Waste(1), clLocation::Stock(0))));
  EXPECT_FALSE(rules->ApplyMove(Move(deal.moveId, clLocation::Waste(1), clLocation::Stock(0))));
  EXPECT_EQ(State(*rules), before);

  for (const char* key : {"crazyquilt", "indiancarpet"}) {
    SCOPED_TRACE(key);
    auto r = Make(key, random);
    // This board is never played; it only supplies the tile ids for a history written by hand.
    r->Deal(8);
    clMoveList history;
    for (int round = 0; round < 2; ++round) {
      for (int k = 0; k < 32; ++k) {
        // Deal k takes the tile from stock slot 31 - k to waste slot k: tile 107 first, tile 76
        // last. A redeal restores this order, so the same ids are right in the second round.
        const int32_t top = r->Stock()[31 - k];
        history.AppendMove(top, clLocation::Stock(31 - k), clLocation::Waste(k));
      }
      // The redeal names the tile on top of the waste, which was the stock's front tile, and the
      // full count of 32.
      history.AppendMove(r->Stock().front(), clLocation::Waste(32), clLocation::Stock(0));
      if (round == 0) {
        // Crazy Quilt: the first redeal brings the same order back.
        auto copy = Make(key, random);
        copy->Deal(8);
        // Replayed after the first round only, when the history holds 32 deals and one redeal.
        // Indian Carpet already has to refuse that redeal.
        EXPECT_EQ(copy->Replay(history, history.End(), true), std::string(key) == "crazyquilt");
      }
    }
    auto loaded = Make(key, random);
    loaded->Deal(8);
    // Now the history holds 66 records. Crazy Quilt gets through the first redeal and has to stop
    // at the second.
    EXPECT_FALSE(loaded->Replay(history, history.End(), true));
  }
}

TEST(CrazyQuiltStock, IndianCarpetNeverRedeals) {
  clRandom random;
  auto rules = Make("indiancarpet", random);
  rules->Deal(2);
  // The loop below ends by itself when the stock is empty, since no redeal follows.
  clMove move;
  while (rules->DealMove(move)) ASSERT_TRUE(rules->ApplyMove(move));
  EXPECT_TRUE(rules->Stock().empty());
  EXPECT_EQ(rules->Waste().size(), 32u);
  EXPECT_FALSE(rules->FindStockMove(move));
  EXPECT_EQ(rules->StatusTexts()[2], " no redeals");
  EXPECT_EQ(rules->Placeholders()[0].image, 15);
}

// ------------------------------------------------------------------ moves

TEST(CrazyQuiltMoves, HintPlayUndoesStepByStep) {
  clRandom random;
  for (const char* key : {"crazyquilt", "indiancarpet", "japaneserug", "carpark"}) {
    SCOPED_TRACE(key);
    auto rules = Make(key, random);
    rules->Deal(14);
    clMoveList history;
    // Entry n is the board after n moves, entry 0 the fresh deal, so the history's position can
    // index it directly.
    std::vector<std::vector<TileState>> states{State(*rules)};
    clMove move;
    // Deals only when there is no hint. The limit of 150 moves ends the loop even if hints keep
    // coming.
    for (int i = 0; i < 150 && (rules->FindHint(move) || rules->DealMove(move)); ++i) {
      ASSERT_TRUE(rules->IsLegalMove(move));
      ASSERT_TRUE(rules->ApplyMove(move));
      history.AppendMove(move.moveId, move.from, move.to);
      states.push_back(State(*rules));
    }
    ASSERT_GE(history.End(), 40u);
    // StepBack gives null at the start of the history. After it, Position() is the number of moves
    // still in force: going back from 40 moves, the first undo is compared with entry 39.
    while (const clMove* back = history.StepBack()) {
      ASSERT_TRUE(rules->UndoMove(*back, history));
      ASSERT_EQ(State(*rules), states[history.Position()]) << history.Position();
    }
  }
}

TEST(CrazyQuiltMoves, TilesThatAreNotFreeOrNotThereDoNotMove) {
  clRandom random;
  auto rules = Make("crazyquilt", random);
  rules->Deal(9);
  const std::vector<TileState> before = State(*rules);
  const int32_t inner = rules->Quilt(3, 3);
  // In order: a tile that is not free, a tile named with the wrong cell, a base moved to another
  // pile, a stock tile sent straight to a foundation, the stock's top tile with slot 30 instead of
  // 31, and a quilt tile moved into a filled cell.
  const clMove bad[] = {
      Move(inner, clLocation::Tableau(3, 3), clLocation::Foundation(0, 1)),
      Move(rules->Quilt(0, 0), clLocation::Tableau(0, 1), clLocation::Foundation(0, 1)),
      Move(0, clLocation::Foundation(0, 0), clLocation::Foundation(1, 1)),
      Move(rules->Stock().back(), clLocation::Stock(31), clLocation::Foundation(0, 1)),
      Move(rules->Stock().back(), clLocation::Stock(30), clLocation::Waste(0)),
      Move(rules->Quilt(0, 0), clLocation::Tableau(0, 0), clLocation::Tableau(3, 3)),
  };
  for (const clMove& m : bad) {
    EXPECT_FALSE(rules->IsLegalMove(m));
    EXPECT_FALSE(rules->ApplyMove(m));
  }
  EXPECT_EQ(State(*rules), before);
}

// ---------------------------------------------------------------- records

TEST(CrazyQuiltRecords, RoundTripAndStrangeKindsAreRefused) {
  clRandom random;
  auto rules = Make("crazyquilt", random);
  // One move of each kind that the game records. No game is dealt, since encoding and decoding
  // look at the form of a move and not at whether the board allows it.
  const clMove moves[] = {Move(40, clLocation::Tableau(7, 6), clLocation::Foundation(11, 8)),
                          Move(41, clLocation::Tableau(0, 1), clLocation::Waste(17)),
                          Move(42, clLocation::Waste(3), clLocation::Foundation(4, 2)),
                          Move(43, clLocation::Stock(31), clLocation::Waste(0)),
                          Move(44, clLocation::Waste(32), clLocation::Stock(0))};
  for (const clMove& m : moves) {
    clMoveRecord record{};
    ASSERT_TRUE(rules->EncodeRecord(record, m));
    clMove back;
    ASSERT_TRUE(rules->DecodeRecord(record, back));
    EXPECT_EQ(back.moveId, m.moveId);
    EXPECT_EQ(back.from, m.from);
    EXPECT_EQ(back.to, m.to);
  }
  clMoveRecord record{};
  ASSERT_TRUE(rules->EncodeRecord(record, moves[0]));
  EXPECT_EQ(record[20], 1);   // to kind: foundation
  EXPECT_EQ(record[24], 11);  // pile
  EXPECT_EQ(record[28], 0);
  EXPECT_EQ(record[32], 8);   // level
  // The eight values of a record: four for the origin, then four for the target, each led by its
  // kind. The first three rows have kinds that do not fit. The others go one past a limit: column
  // 8 where 7 is the last, pile 12 where 11 is the last, and level 9 where a full pile ends at 8.
  const int bad[][8] = {{3, 0, 0, 0, 1, 0, 0, 1}, {2, 0, 0, 0, 6, 0, 0, 0}, {0, 0, 0, 0, 5, 0, 0, 0},
                        {2, 8, 0, 0, 1, 0, 0, 1}, {2, 0, 0, 0, 1, 12, 0, 1}, {2, 0, 0, 0, 1, 0, 0, 9}};
  for (const auto& ints : bad) {
    clMoveRecord r{};
    // Each value takes four bytes, starting at byte 4 with the low byte first. The record is
    // zeroed, so setting the low byte is enough for these small numbers.
    for (int k = 0; k < 8; ++k) r[4 + 4 * k] = static_cast<uint8_t>(ints[k]);
    clMove m;
    EXPECT_FALSE(rules->DecodeRecord(r, m));
  }
}

// ------------------------------------------------------------------ mouse

TEST(CrazyQuiltPointer, SidewaysTilesAreHitOnTheirWideFace) {
  clRandom random;
  QuiltBoard<clCrazyQuiltRules> board(random);
  const clHitMetrics metrics{0.1, 0.1, 0.02, 0.02, 1.3};
  const int32_t sideways = board.Cell(1, 0, Circle(1));  // column + row odd
  const int32_t upright = board.Cell(2, 0, Bamboo(3));
  double x = 0, y = 0;
  // A sideways tile is 4/3 of a tile width wide and 3/4 of a tile height high. The point at 1.15
  // is therefore inside it, though past an upright tile's edge at 1, and the point at 0.9 is below
  // it.
  clCrazyQuiltRules::QuiltPlace(1, 0, x, y);
  // 1.15 tile widths to the right: only a sideways face reaches there.
  clPickUp pick = board.PickUp({x + 1.15, y + 0.3}, metrics);
  ASSERT_EQ(pick.kind, clPickUp::kDrag);
  EXPECT_EQ(pick.tiles, std::vector<int32_t>{sideways});
  // 0.9 tile heights down is below its face.
  EXPECT_EQ(board.PickUp({x + 0.5, y + 0.9}, metrics).kind, clPickUp::kNothing);
  clCrazyQuiltRules::QuiltPlace(2, 0, x, y);
  // The same 0.9 is inside an upright tile, which is a full tile height high.
  EXPECT_EQ(board.PickUp({x + 0.5, y + 0.9}, metrics).tiles, std::vector<int32_t>{upright});
  // Dropped anywhere on the foundations: the first pile that takes it.
  clMove move;
  ASSERT_TRUE(board.DropMove(pick, {14.5, 9.0}, metrics, move));
  EXPECT_EQ(move.to, clLocation::Foundation(0, 0));
  // This point lies beside the foundations, so the same Circle 1 finds no target.
  EXPECT_FALSE(board.DropMove(pick, {12.0, 9.0}, metrics, move));
  // The stock place deals; so does the empty waste place.
  EXPECT_EQ(board.PickUp({1.0, 1.0}, metrics).kind, clPickUp::kDeal);
  EXPECT_EQ(board.PickUp({2.5, 1.0}, metrics).kind, clPickUp::kDeal);
  board.WasteTile(Circle(2));
  // The point that dealt while the waste was empty now picks up its top tile.
  pick = board.PickUp({2.5, 1.0}, metrics);
  EXPECT_EQ(pick.kind, clPickUp::kDrag);
  EXPECT_EQ(pick.origin, clLocation::Waste(0));
}

TEST(CrazyQuiltPointer, TilesThatAreNotFreeAreRefused) {
  clRandom random;
  auto rules = Make("crazyquilt", random);
  rules->Deal(1);
  const clHitMetrics metrics{0.1, 0.1, 0.02, 0.02, 1.3};
  double x = 0, y = 0;
  clCrazyQuiltRules::QuiltPlace(3, 3, x, y);
  // Refused differs from nothing: there is a tile under the point, but it may not be taken.
  EXPECT_EQ(rules->PickUp({x + 0.5, y + 0.5}, metrics).kind, clPickUp::kRefused);
  // From here the point is on the base of pile 5: foundation tiles are not picked up again, and
  // the double click below gets the same answer.
  clCrazyQuiltRules::PilePlace(5, x, y);
  EXPECT_EQ(rules->PickUp({x + 0.5, y + 0.5}, metrics).kind, clPickUp::kRefused);
  clMove move;
  EXPECT_EQ(rules->DoubleClickMove({x + 0.5, y + 0.5}, metrics, move), clClick::kRefused);
}

// -------------------------------------------------------------- whole games

TEST(CrazyQuiltGames, HintPlayWinsAGameOfEachVariantThatCanBeWon) {
  for (const char* key : {"crazyquilt", "japaneserug", "carpark"}) {
    SCOPED_TRACE(key);
    std::vector<clMove> path;
    // The search has to give a game number above 0 and the moves that win it; the replay below
    // starts from that number alone.
    const int32_t number = family_search::FirstWonGame(key, 1, 80, path);
    ASSERT_GT(number, 0);
    clRandom random;
    auto rules = Make(key, random);
    rules->Deal(number);
    // Every move is checked and applied on a fresh board, so the win is proved by the rules and
    // not by the search's word.
    for (const clMove& m : path) ASSERT_TRUE(rules->IsLegalMove(m) && rules->ApplyMove(m));
    // A full win is twelve piles of nine tiles, 12 * 9 = 108.
    EXPECT_EQ(rules->Score(), 108);
    for (int p = 0; p < 12; ++p) EXPECT_EQ(rules->FoundationHeight(p), 9);
  }
}

TEST(CrazyQuiltGames, TheLastGameNumberDealsAndPlays) {
  clRandom random;
  auto rules = Make("indiancarpet", random);
  rules->Deal(2147483647);
  EXPECT_GE(family_search::PlayHints(*rules, 400).size(), 32u);
}

}  // namespace
