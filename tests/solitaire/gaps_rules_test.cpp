// The Gaps family: deals, the placement rule of each variant, moves and
// their undo, the three kinds of redeal and their limits, scores, hints,
// saved records, the mouse, and a won game found by hint play.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "family_boards.h"
#include "family_search.h"
#include "solitaire/gapsrules.h"
#include "solitaire/solitairefactory.h"

namespace {

using namespace family_boards;

// These six share the 15 x 6 grid, and the test that loops over them scans with the literal bounds
// 15 and 6. "compulsivegaps" is left out because its grid is 9 columns by 10 rows; a variant of
// another size added here would break those scans.
const char* const kWideGaps[] = {"gaps", "montana", "simplegaps", "valetparking", "freeparking", "slidegaps"};

// Passes ownership from the factory's base pointer to a clGapsRules pointer. The static_cast
// checks nothing at run time, so the key must name a variant whose class derives from clGapsRules;
// any other key gives undefined behaviour rather than a failed test.
std::unique_ptr<clGapsRules> Make(const std::string& key, clRandom& random) {
  std::unique_ptr<clSolitaireRules> rules = CreateSolitaireRules(key, random);
  return std::unique_ptr<clGapsRules>(static_cast<clGapsRules*>(rules.release()));
}

// The faces the deal should give, worked out here from the description: the
// set in its order, then Fisher-Yates with j = Next(0, n - i) swapping the
// faces of n-1-i and j.
std::vector<TileFace> ExpectedFaces(bool compulsive, int32_t number) {
  // Builds the 90 faces independently of the rules, so an error in their deal cannot hide in the
  // expectation. Both sets are topped up to 90 with face 30, the gap mark: 81 tiles leave 9 marks,
  // and 60 + 12 + 12 = 84 tiles leave 6.
  std::vector<TileFace> faces;
  if (compulsive) {
    for (int i = 0; i < 81; ++i) faces.push_back(i / 3);
  } else {
    // i / 2 runs from 0 to 29, two of each, so this loop cannot produce face 30 and confuse a tile
    // with a gap mark. The next two loops give three each of 34..37 and of 38..41.
    for (int i = 0; i < 60; ++i) faces.push_back(i / 2);
    for (int j = 0; j < 12; ++j) faces.push_back(34 + j % 4);
    for (int j = 0; j < 12; ++j) faces.push_back(38 + j % 4);
  }
  while (faces.size() < 90) faces.push_back(30);
  // A generator of its own, seeded with the game number, so the expected faces do not depend on
  // what the rules have drawn from theirs.
  clRandom random;
  random.Seed(number);
  const int n = 90;
  // There is one draw per round, and the order of the draws matters: round 0 swaps faces[89] with
  // faces[Next(0, 90)], round 1 swaps faces[88] with faces[Next(0, 89)], and so on down. Shuffling
  // upwards from the front would be as random but would give other deals for the same number.
  for (int i = 0; i < n; ++i) std::swap(faces[n - 1 - i], faces[random.Next(0, n - i)]);
  return faces;
}

// ------------------------------------------------------------------ deal

TEST(GapsDeal, FacesFollowTheShuffleAndTheGapMarksStayOffTheBoard) {
  clRandom random;
  for (const char* key : {"gaps", "montana", "valetparking", "compulsivegaps"}) {
    // Small numbers, an ordinary one and the largest int32_t value.
    for (int32_t number : {1, 2, 777, 2147483647}) {
      SCOPED_TRACE(std::string(key) + " " + std::to_string(number));
      auto rules = Make(key, random);
      rules->Deal(number);
      const bool compulsive = std::string(key) == "compulsivegaps";
      const std::vector<TileFace> faces = ExpectedFaces(compulsive, number);
      const int columns = compulsive ? 9 : 15;
      int gaps = 0;
      for (int i = 0; i < 90; ++i) {
        const clTile& t = rules->Tile(i);
        ASSERT_EQ(t.face, faces[i]) << i;
        // Records are dealt row by row: with 15 columns record 17 lands in column 2 of row 1, with
        // 9 columns in column 8 of row 1.
        const int c = i % columns, r = i / columns;
        // A gap mark keeps its record and its index among the 90, but it is out of play and its
        // cell reads -1 instead of the record's id.
        if (t.face == 30) {
          ++gaps;
          EXPECT_FALSE(t.inPlay);
          EXPECT_EQ(rules->Cell(c, r), -1);
          continue;
        }
        EXPECT_TRUE(t.inPlay);
        EXPECT_FALSE(t.faceDown);
        EXPECT_EQ(rules->Cell(c, r), i);
        // The ten compulsive rows are drawn as two blocks of five side by side, the second
        // starting at x = 10. Column 3 of row 7 gives x = 10 * (7 / 5) + 3 = 13 and y = 1.5 * (7 %
        // 5) = 3. The division must stay an integer one, or the blocks would shear apart. On the
        // wide grid column 4 of row 2 lies at (6, 3.5).
        const double x = compulsive ? 10 * (r / 5) + c : c + 2;
        const double y = compulsive ? 1.5 * (r % 5) : 1.5 * r + 0.5;
        EXPECT_DOUBLE_EQ(t.x, x);
        EXPECT_DOUBLE_EQ(t.y, y);
        EXPECT_DOUBLE_EQ(t.z, 0.0);
      }
      EXPECT_EQ(gaps, compulsive ? 9 : 6);
      EXPECT_EQ(rules->Passes(), 0);
    }
  }
}

TEST(GapsDeal, EveryWideVariantDealsTheSameGridAndItsOwnRedeals) {
  clRandom random;
  const std::map<std::string, int> redeals = {{"gaps", 2},         {"montana", 2},     {"simplegaps", 5},
                                              {"valetparking", 1}, {"freeparking", 3}, {"slidegaps", 2},
                                              {"compulsivegaps", 2}};
  // The "gaps" deal of number 31 is the reference that the other wide variants are compared with.
  auto gaps = Make("gaps", random);
  gaps->Deal(31);
  for (const auto& [key, count] : redeals) {
    SCOPED_TRACE(key);
    auto rules = Make(key, random);
    rules->Deal(31);
    EXPECT_EQ(rules->Redeals(), count);
    EXPECT_EQ(rules->StatusTexts(), std::vector<std::string>{" redeals: " + std::to_string(count)});
    // Compulsive Gaps has another tile set and grid, so its state cannot match the reference; just
    // its redeal count and status text are checked.
    if (key != "compulsivegaps") {
      EXPECT_EQ(State(*rules), State(*gaps));
    }
  }
}

// ------------------------------------------------------------ placement

struct PlacementCase {
  // One trial: may `tile` go into `column` of row 0 when that row holds `row`? Cells that `row`
  // does not mention stay empty, so {kGap} describes a wholly empty row.
  const char* key;
  std::vector<TileFace> row;  // row 0 from column 0
  TileFace tile;
  int column;
  bool accepted;
};

TEST(GapsRules, PlacementRuleOfEachVariant) {
  const PlacementCase cases[] = {
      // Column 0 takes only a dragon.
      {"gaps", {kGap}, kRedDragon, 0, true},
      {"gaps", {kGap}, Circle(1), 0, false},
      {"valetparking", {kGap, Circle(2)}, Circle(1), 0, false},
      // A 1 follows a dragon; a rank follows its predecessor in its suit.
      {"gaps", {kRedDragon, kGap}, Bamboo(1), 1, true},
      {"gaps", {Circle(9), kGap}, Bamboo(1), 1, false},
      {"gaps", {kRedDragon, Circle(4), kGap}, Circle(5), 2, true},
      {"gaps", {kRedDragon, Circle(4), kGap}, Bamboo(5), 2, false},
      {"gaps", {kRedDragon, Circle(4), kGap}, Circle(6), 2, false},
      {"gaps", {kRedDragon, kGap, kGap}, Circle(2), 2, false},
      {"gaps", {kRedDragon, kGap}, kGreenDragon, 1, false},
      // Flowers and seasons: the first after a 9, then in order, never mixed.
      {"gaps", {kRedDragon, Character(9), kGap}, Flower(1), 2, true},
      {"gaps", {kRedDragon, Character(9), kGap}, Season(1), 2, true},
      {"gaps", {kRedDragon, Character(8), kGap}, Flower(1), 2, false},
      {"gaps", {kRedDragon, Flower(1), kGap}, Flower(2), 2, true},
      {"gaps", {kRedDragon, Flower(1), kGap}, Flower(3), 2, false},
      {"gaps", {kRedDragon, Flower(4), kGap}, Season(1), 2, false},
      {"gaps", {kRedDragon, Season(3), kGap}, Season(4), 2, true},
      {"gaps", {kRedDragon, Character(9), kGap}, Flower(2), 2, false},
      // Valet and Free Parking: also before the tile it precedes.
      {"gaps", {kRedDragon, Bamboo(7), kGap, Circle(6)}, Circle(5), 2, false},
      {"valetparking", {kRedDragon, Bamboo(7), kGap, Circle(6)}, Circle(5), 2, true},
      {"freeparking", {kRedDragon, Bamboo(7), kGap, Circle(6)}, Circle(5), 2, true},
      {"valetparking", {kRedDragon, Bamboo(7), kGap, Circle(6)}, Bamboo(5), 2, false},
      {"valetparking", {kRedDragon, Bamboo(7), kGap, Circle(1)}, kWhiteDragon, 2, true},
      {"valetparking", {kRedDragon, Bamboo(7), kGap, Flower(1)}, Circle(9), 2, true},
      {"valetparking", {kRedDragon, Bamboo(7), kGap, Season(1)}, Flower(4), 2, false},
      {"valetparking", {kRedDragon, Bamboo(7), kGap, Flower(3)}, Flower(2), 2, true},
      {"valetparking", {kRedDragon, Bamboo(7), kGap, kGap}, Circle(5), 2, false},
      // Compulsive Gaps: runs from a 1 in column 0, no dragons.
      {"compulsivegaps", {kGap}, Bamboo(1), 0, true},
      {"compulsivegaps", {kGap}, Bamboo(2), 0, false},
      {"compulsivegaps", {Circle(1), kGap}, Circle(2), 1, true},
      {"compulsivegaps", {Circle(1), kGap}, Bamboo(2), 1, false},
      {"compulsivegaps", {Circle(1), kGap}, Circle(1), 1, false},
      {"compulsivegaps", {Circle(3), Circle(4), kGap}, Circle(5), 2, true},
  };
  clRandom random;
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " column " + std::to_string(c.column) + " tile " + std::to_string(c.tile));
    std::unique_ptr<clGapsRules> rules;
    // The body is a generic lambda because the board's type depends on the variant and must be
    // known at compile time. The branches below pick the type from the key, and this one body then
    // runs on whichever board was made.
    auto build = [&](auto& board) {
      board.Row(0, c.row);
      const int32_t id = board.NewTile(c.tile);
      // The tile waits in the bottom right corner, (14, 5) or (8, 9), where it is no neighbour of
      // a row 0 gap. It has to be on the board because the move is also tested, and a legal move
      // needs its tile in the cell it names as origin.
      board.PutInCell(board.Columns() - 1, board.Rows() - 1, id);
      EXPECT_EQ(board.CanPlaceInGap(board.Tile(id), c.column, 0), c.accepted);
      const clMove move = Move(id, clLocation::Tableau(board.Columns() - 1, board.Rows() - 1),
                               clLocation::Tableau(c.column, 0));
      // The bare placement rule and the complete move check must give the same answer; the cell
      // the tile comes from must not change it.
      EXPECT_EQ(board.IsLegalMove(move), c.accepted);
    };
    const std::string key = c.key;
    if (key == "gaps") {
      GapsBoard<clGapsRules> b(random);
      build(b);
    } else if (key == "valetparking") {
      GapsBoard<clValetParkingRules> b(random);
      build(b);
    } else if (key == "freeparking") {
      GapsBoard<clFreeParkingRules> b(random);
      build(b);
    } else {
      // This branch takes every key not named above, so a case for a further variant needs its own
      // branch, or it would be judged by the Compulsive Gaps rule.
      GapsBoard<clCompulsiveGapsRules> b(random);
      build(b);
    }
  }
}

// Valet Parking parks nothing in the last column: there is no tile right of it.
TEST(GapsRules, ValetParkingNeedsATileToTheRight) {
  clRandom random;
  GapsBoard<clValetParkingRules> board(random);
  std::vector<TileFace> row(15, kGap);
  row[0] = kRedDragon;
  row[1] = Bamboo(3);
  board.Row(0, row);
  const int32_t five = board.NewTile(Circle(5));
  board.PutInCell(3, 2, five);
  // Column 14 has a gap on its left and the edge of the grid on its right. Column 2 has the 3 of
  // bamboos on its left and a gap on its right. Neither offers the 5 of circles a predecessor or a
  // successor, so the look to the right must cope with both an empty cell and no cell.
  EXPECT_FALSE(board.CanPlaceInGap(board.Tile(five), 14, 0));
  EXPECT_FALSE(board.CanPlaceInGap(board.Tile(five), 2, 0));
}

// ----------------------------------------------------------------- moves

TEST(GapsRules, TileMovesUndoExactlyAndIllegalOnesChangeNothing) {
  clRandom random;
  for (const char* key : kWideGaps) {
    SCOPED_TRACE(key);
    auto rules = Make(key, random);
    rules->Deal(5);
    clMoveList history;
    // states[k] is the board after k moves, with the fresh deal at index 0.
    std::vector<std::vector<TileState>> states{State(*rules)};
    clMove move;
    for (int i = 0; i < 12 && rules->FindHint(move); ++i) {
      ASSERT_TRUE(rules->IsLegalMove(move));
      ASSERT_TRUE(rules->ApplyMove(move));
      history.AppendMove(move.moveId, move.from, move.to);
      states.push_back(State(*rules));
    }
    // Guards against a test that passes without undoing anything, should the hints dry up at once.
    ASSERT_GE(history.End(), 2u);
    // StepBack lowers the history position before the move is undone, so that position names the
    // snapshot to return to: after 12 moves the first step back leaves position 11, and the board
    // must equal states[11].
    while (const clMove* back = history.StepBack()) {
      ASSERT_TRUE(rules->UndoMove(*back, history));
      EXPECT_EQ(State(*rules), states[history.Position()]);
    }
    // Out of the grid, from an empty cell, onto a tile, the wrong tile.
    int gc = -1, gr = -1;
    // The undo loop has brought back the fresh deal, so there are six gaps and 84 tiles to choose
    // from, and indexes 0 and 1 exist.
    std::vector<std::pair<int, int>> tiles;
    for (int c = 0; c < 15; ++c) {
      for (int r = 0; r < 6; ++r) {
        if (rules->Cell(c, r) < 0 && gc < 0) gc = c, gr = r;
        if (rules->Cell(c, r) >= 0) tiles.push_back({c, r});
      }
    }
    const auto [tc, tr] = tiles[0];
    const auto [oc, orow] = tiles[1];
    const int32_t id = rules->Cell(tc, tr);
    // Each entry spoils one thing in a move. Column 15 is one past the last; the second names an
    // empty cell as origin; the third aims at an occupied cell; the fourth gives the id of a tile
    // that is not in the origin cell; the last has a destination that is no grid cell.
    const std::vector<clMove> bad = {
        Move(id, clLocation::Tableau(tc, tr), clLocation::Tableau(15, 0)),
        Move(id, clLocation::Tableau(gc, gr), clLocation::Tableau(tc, tr)),
        Move(id, clLocation::Tableau(tc, tr), clLocation::Tableau(oc, orow)),
        Move(rules->Cell(oc, orow), clLocation::Tableau(tc, tr), clLocation::Tableau(gc, gr)),
        Move(id, clLocation::Tableau(tc, tr), clLocation::Stock(0)),
    };
    // ApplyMove must refuse for itself, without a prior IsLegalMove call, and leave no half-done
    // change behind.
    const std::vector<TileState> before = State(*rules);
    for (const clMove& m : bad) {
      EXPECT_FALSE(rules->IsLegalMove(m));
      EXPECT_FALSE(rules->ApplyMove(m));
    }
    EXPECT_EQ(State(*rules), before);
  }
}

// ---------------------------------------------------------------- redeals

// Gaps in every row sit right after the prefix; returns the gap count per row.
std::vector<int> GapsPerRow(const clGapsRules& rules) {
  std::vector<int> gaps;
  for (int r = 0; r < rules.Rows(); ++r) {
    int n = 0;
    // Counts empty cells wherever they lie in the row; where they lie has to be tested separately,
    // as the shuffled redeal test does with the cell at the prefix.
    for (int c = 0; c < rules.Columns(); ++c) n += rules.Cell(c, r) < 0 ? 1 : 0;
    gaps.push_back(n);
  }
  return gaps;
}

// A multiset, because faces repeat: it notices a lost, added or exchanged tile while ignoring
// where the tiles lie. Gap marks are not in play and so are not counted.
std::multiset<TileFace> PlacedFaces(const clGapsRules& rules) {
  std::multiset<TileFace> faces;
  for (const clTile& t : rules.Tiles()) {
    if (t.inPlay) faces.insert(t.face);
  }
  return faces;
}

// Plays hints until none is left, so a redeal has something to do.
void PlayOut(clGapsRules& rules) {
  clMove move;
  // The limit of 500 ends the loop even if the hints keep shifting tiles about without getting
  // stuck.
  for (int i = 0; i < 500 && rules.FindHint(move); ++i) rules.ApplyMove(move);
}

TEST(GapsRedeal, ShuffledRedealsLeaveOneGapRightAfterEachPrefix) {
  clRandom random;
  for (const char* key : {"gaps", "simplegaps", "valetparking", "freeparking"}) {
    SCOPED_TRACE(key);
    auto rules = Make(key, random);
    rules->Deal(12);
    PlayOut(*rules);
    std::vector<int> prefix;
    // The prefixes and the tiles in them must be read before the redeal, since ApplyMove changes
    // the board in place.
    for (int r = 0; r < 6; ++r) prefix.push_back(rules->Prefix(r));
    std::vector<std::vector<int32_t>> kept(6);
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < prefix[r]; ++c) kept[r].push_back(rules->Cell(c, r));
    }
    const std::multiset<TileFace> faces = PlacedFaces(*rules);
    clMove redeal;
    // DealMove just fills in the move; the board changes at ApplyMove. The index in Stock(0) is
    // the number of redeals already used.
    ASSERT_TRUE(rules->DealMove(redeal));
    EXPECT_TRUE(rules->IsRedeal(redeal));
    EXPECT_EQ(redeal.moveId, 0);
    EXPECT_EQ(redeal.from, clLocation::Stock(0));
    EXPECT_EQ(redeal.to, clLocation::Tableau(0, 0, 0));
    ASSERT_TRUE(rules->IsLegalMove(redeal));
    ASSERT_TRUE(rules->ApplyMove(redeal));
    EXPECT_EQ(rules->Passes(), 1);
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < prefix[r]; ++c) EXPECT_EQ(rules->Cell(c, r), kept[r][c]);
      EXPECT_GE(rules->Prefix(r), prefix[r]);
      // A finished row of the wide grid has a prefix of 14 (a dragon, nine ranks, four flowers or
      // seasons) and still keeps column 14 as its gap. One gap in each of six rows accounts for
      // all six gaps.
      EXPECT_EQ(GapsPerRow(*rules)[r], prefix[r] < 15 ? 1 : 0);
      if (prefix[r] < 15) {
        EXPECT_EQ(rules->Cell(prefix[r], r), -1) << "row " << r;
      }
    }
    EXPECT_EQ(PlacedFaces(*rules), faces);
  }
}

TEST(GapsRedeal, RedealsPastTheAllowedCountAreRefused) {
  clRandom random;
  for (const char* key : {"gaps", "valetparking", "simplegaps", "compulsivegaps"}) {
    SCOPED_TRACE(key);
    auto rules = Make(key, random);
    rules->Deal(3);
    // Redeals() has to stay the variant's total while redeals are used up; what remains is shown
    // by StatusTexts(), which reads 0 after the loop.
    for (int k = 0; k < rules->Redeals(); ++k) {
      clMove redeal;
      ASSERT_TRUE(rules->CanDeal());
      ASSERT_TRUE(rules->DealMove(redeal));
      EXPECT_EQ(redeal.from.Index(), k);
      ASSERT_TRUE(rules->ApplyMove(redeal));
      // The placeholder switches image with the last redeal. With two redeals, k = 0 gives 1 < 2
      // and image 14, and k = 1 gives 2 < 2, which is false, and image 15.
      EXPECT_EQ(rules->Placeholders().back().image, k + 1 < rules->Redeals() ? 14 : 15);
    }
    clMove redeal;
    EXPECT_FALSE(rules->CanDeal());
    EXPECT_FALSE(rules->DealMove(redeal));
    // RedealMove() builds a move even when none is left, whereas DealMove() refuses, so the
    // legality check is what must stop it.
    EXPECT_FALSE(rules->IsLegalMove(rules->RedealMove()));
    EXPECT_EQ(rules->StatusTexts(), std::vector<std::string>{" redeals: 0"});
    // A record naming an earlier redeal again does not fit either.
    rules->Deal(3);
    // After a new deal no redeal has been used, so a redeal must carry index 0; index 1 would skip
    // one.
    EXPECT_FALSE(rules->IsLegalMove(Move(0, clLocation::Stock(1), clLocation::Tableau(0, 0, 0))));
    EXPECT_TRUE(rules->IsLegalMove(Move(0, clLocation::Stock(0), clLocation::Tableau(0, 0, 0))));
  }
}

// Montana shuffles the gaps too: gap cells carry the off-board gap-mark
// records, which stay exactly the records holding face 30.
TEST(GapsRedeal, MontanaCanLeaveSeveralGapsInOneRowAndNoneInAnother) {
  clRandom random;
  bool seen = false;
  // Which number shows the uneven spread depends on the shuffle, so up to 60 are tried. The checks
  // inside the loop must hold for each number tried, not just for the one that ends the search.
  for (int32_t number = 1; number <= 60 && !seen; ++number) {
    auto rules = Make("montana", random);
    rules->Deal(number);
    PlayOut(*rules);
    const std::multiset<TileFace> faces = PlacedFaces(*rules);
    ASSERT_TRUE(rules->ApplyMove(rules->RedealMove()));
    int offBoard = 0;
    for (const clTile& t : rules->Tiles()) {
      // Shuffling gaps along with tiles must move faces and the inPlay flag together; otherwise a
      // mark would appear as a tile or a tile would vanish.
      EXPECT_EQ(t.inPlay, t.face != 30);
      offBoard += t.inPlay ? 0 : 1;
    }
    EXPECT_EQ(offBoard, 6);
    EXPECT_EQ(PlacedFaces(*rules), faces);
    // Every placed record sits in the cell its position names.
    for (int c = 0; c < 15; ++c) {
      for (int r = 0; r < 6; ++r) {
        const int32_t id = rules->Cell(c, r);
        if (id < 0) continue;
        EXPECT_DOUBLE_EQ(rules->Tile(id).x, c + 2);
        EXPECT_DOUBLE_EQ(rules->Tile(id).y, 1.5 * r + 0.5);
      }
    }
    const std::vector<int> gaps = GapsPerRow(*rules);
    // Six gaps lie in six rows, so two in one row leave at most four for the other five, and some
    // row has none, as in 2, 1, 1, 1, 1, 0.
    seen = *std::max_element(gaps.begin(), gaps.end()) >= 2 && *std::min_element(gaps.begin(), gaps.end()) == 0;
  }
  EXPECT_TRUE(seen);
}

TEST(GapsRedeal, SlidingGathersTheGapsAfterThePrefixAndKeepsTheOrder) {
  clRandom random;
  for (const char* key : {"slidegaps", "compulsivegaps"}) {
    SCOPED_TRACE(key);
    auto rules = Make(key, random);
    rules->Deal(8);
    PlayOut(*rules);
    // Keeps record ids rather than faces, so two equal tiles changing places would be noticed too.
    std::vector<std::vector<int32_t>> order(rules->Rows());
    std::vector<int> prefix;
    for (int r = 0; r < rules->Rows(); ++r) {
      prefix.push_back(rules->Prefix(r));
      for (int c = prefix[r]; c < rules->Columns(); ++c) {
        if (rules->Cell(c, r) >= 0) order[r].push_back(rules->Cell(c, r));
      }
    }
    ASSERT_TRUE(rules->ApplyMove(rules->RedealMove()));
    for (int r = 0; r < rules->Rows(); ++r) {
      // The tiles after the prefix must end flush with the right edge. In a row of 15 with a
      // prefix of 4 and 8 later tiles, start is 7: columns 4 to 6 are empty and columns 7 to 14
      // hold the tiles in their old order. With no gaps left in the row, start equals the prefix
      // and the first loop does nothing.
      const int start = rules->Columns() - static_cast<int>(order[r].size());
      for (int c = prefix[r]; c < start; ++c) EXPECT_EQ(rules->Cell(c, r), -1);
      for (std::size_t k = 0; k < order[r].size(); ++k) EXPECT_EQ(rules->Cell(start + static_cast<int>(k), r), order[r][k]);
    }
  }
}

// The redeals draw from the game's own generator: the Random button or any
// other draw from the shared generator during play changes nothing, and
// undo and a replay from the number (loading) give the same faces.
TEST(GapsRedeal, RedealsAreReproducibleFromTheNumberAndTheMoves) {
  // The variants here redeal by shuffling, so their result depends on random draws; a sliding
  // redeal follows from the board alone.
  for (const char* key : {"gaps", "montana", "simplegaps"}) {
    SCOPED_TRACE(key);
    clRandom shared;
    auto rules = Make(key, shared);
    rules->Deal(21);
    clMoveList history;
    // Records a move after it has been applied, so the history holds just what really happened. A
    // failed ASSERT leaves this lambda, not the whole test.
    auto play = [&](const clMove& m) {
      ASSERT_TRUE(rules->IsLegalMove(m));
      ASSERT_TRUE(rules->ApplyMove(m));
      history.AppendMove(m.moveId, m.from, m.to);
    };
    clMove move;
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 300 && rules->FindHint(move); ++i) play(move);
      // Disturbs the generator the rules were made with just before each redeal. If a redeal drew
      // from it, the replay below, which has no such disturbance, would end with other faces.
      shared.Seed(0);  // someone else draws from the shared generator
      for (int i = 0; i < 17; ++i) shared.Next(0, 10);
      play(rules->RedealMove());
    }
    // Puts some tile moves after the last redeal where hints allow, so the undo has to pass
    // through them to reach it.
    for (int i = 0; i < 5 && rules->FindHint(move); ++i) play(move);
    const std::vector<TileState> live = State(*rules);

    // Loaded: the number and the moves, checked as they are applied.
    clRandom other;
    auto loaded = Make(key, other);
    loaded->Deal(21);
    ASSERT_TRUE(loaded->Replay(history, history.End(), true));
    EXPECT_EQ(State(*loaded), live);

    // Undone back before the last redeal and redone.
    std::vector<clMove> undone;
    // Collects the undone moves newest first, the redeal last, so taking them from the back below
    // replays them in their original order. The redeal comes first and must repeat its shuffle, or
    // the tile moves after it would no longer fit.
    while (const clMove* back = history.StepBack()) {
      undone.push_back(*back);
      ASSERT_TRUE(rules->UndoMove(*back, history));
      if (rules->IsRedeal(*back)) break;
    }
    while (!undone.empty()) {
      ASSERT_TRUE(rules->ApplyMove(undone.back()));
      // ApplyMove does not touch the history, so its position is moved on by hand to match the
      // board.
      history.StepForward();
      undone.pop_back();
    }
    EXPECT_EQ(State(*rules), live);
  }
}

// ------------------------------------------------------------------ score

TEST(GapsScore, RowsScoreTheirPrefixAndTheGapAfterIt) {
  clRandom random;
  GapsBoard<clGapsRules> board(random);
  // A dragon, nine ranks and four seasons make 14 tiles; the gap that ends the row brings the 15th
  // point. Six such rows make the 90 of a won game.
  std::vector<TileFace> full = {kRedDragon};
  for (int k = 1; k <= 9; ++k) full.push_back(Bamboo(k));
  for (int k = 1; k <= 4; ++k) full.push_back(Season(k));
  full.push_back(kGap);
  board.Row(0, full);                                            // complete: 15
  board.Row(1, {kGap, Circle(1)});                               // starts with a gap: 1
  board.Row(2, {kGreenDragon, Circle(1), Circle(2), kGap});      // 3 + 1
  board.Row(3, {kWhiteDragon, Circle(1), Bamboo(2), kGap});      // 2
  board.Row(4, {Circle(1), kRedDragon});                         // 0
  board.Row(5, {kRedDragon, Circle(1), Circle(2), Circle(3), Circle(4), Circle(5), Circle(6), Circle(7),
                Circle(8), Circle(9), Flower(1), Flower(2), Flower(4), kGap});  // 12
  EXPECT_EQ(board.Prefix(0), 14);
  EXPECT_EQ(board.Prefix(5), 12);
  // A gap adds its point just when it directly follows the prefix. Row 3 stops at the 2 of bamboos
  // and row 5 at the flower that skips 3, so neither gets it. The sum is 34.
  EXPECT_EQ(board.Score(), 15 + 1 + 4 + 2 + 0 + 12);
}

// Compulsive Gaps: a row that begins with a gap counts its empty cells up
// to its first tile.
TEST(GapsScore, CompulsiveRowsCountLeadingGapsOrTheirRun) {
  clRandom random;
  GapsBoard<clCompulsiveGapsRules> board(random);
  // Here the gap after a run scores nothing, so this row gives 3 where the wide rule would give 4.
  // The whole board comes to 69.
  board.Row(0, {Circle(1), Circle(2), Circle(3), kGap, Circle(5)});  // 3
  board.Row(1, {kGap, kGap, kGap, Bamboo(4)});                        // 3
  board.Row(2, {Bamboo(2), Bamboo(3)});                               // 0
  board.Row(3, {Character(1), Character(2), Character(3), Character(4), Character(5), Character(6),
                Character(7), Character(8), Character(9)});  // 9
  // Rows 4..9 are empty: 9 each.
  EXPECT_EQ(board.Score(), 3 + 3 + 0 + 9 + 6 * 9);
}

// ------------------------------------------------------------------ hints

// The hint scans the whole grid of the variant: Compulsive Gaps has ten rows.
TEST(GapsHint, CompulsiveGapsFindsAMoveInItsLastRows) {
  clRandom random;
  GapsBoard<clCompulsiveGapsRules> board(random);
  const std::vector<TileFace> nines(9, Circle(9));
  board.Row(0, {kGap, Circle(9), Circle(9), Circle(9), Circle(9), Circle(9), Circle(9), Circle(9), Circle(9)});
  // Apart from row 8, rows 1 to 9 are full, and a 9 can neither start a row nor follow another 9.
  // Once the 1 is in place, the gaps behind it in row 8 could take at most a 2, which is not on
  // the board, so the expected hint is the sole legal move.
  for (int r = 1; r < 10; ++r) board.Row(r, r == 8 ? std::vector<TileFace>{Circle(9), Circle(9), Circle(9), Circle(9)} : nines);
  // Row 8 holds the only 1: the hint must find it at (4, 8).
  const int32_t one = board.NewTile(Bamboo(1));
  board.PutInCell(4, 8, one);
  clMove hint;
  ASSERT_TRUE(board.FindHint(hint));
  EXPECT_EQ(hint.moveId, one);
  EXPECT_EQ(hint.from, clLocation::Tableau(4, 8));
  EXPECT_EQ(hint.to, clLocation::Tableau(0, 0));
}

TEST(GapsHint, TilesThatAlreadyContinueTheirRowAreLeftAlone) {
  clRandom random;
  // More moves are legal than the expected one: the green dragon could go to an empty column 0,
  // and the 1 of circles could follow that dragon. Expecting the 2 therefore also fixes the scan
  // order, which takes column 1 before column 2.
  GapsBoard<clGapsRules> board(random);
  board.Row(0, {kRedDragon, Circle(1), kGap});
  board.Row(1, {kGap, Circle(2), kGreenDragon});
  clMove hint;
  ASSERT_TRUE(board.FindHint(hint));
  // Column 1 of row 1 (the 2 of circles) goes after the 1; the dragon in
  // row 0 column 0 is already in place.
  EXPECT_EQ(hint.from, clLocation::Tableau(1, 1));
  EXPECT_EQ(hint.to, clLocation::Tableau(2, 0));
}

// ---------------------------------------------------------------- records

TEST(GapsRecords, MovesAndRedealsRoundTripAndStrangeKindsAreRefused) {
  clRandom random;
  auto rules = Make("gaps", random);
  // Nothing has been dealt, so coding a record depends on the locations and the grid size, not on
  // the tiles lying there.
  const clMove moves[] = {Move(17, clLocation::Tableau(14, 5), clLocation::Tableau(3, 2)),
                          Move(0, clLocation::Stock(1), clLocation::Tableau(0, 0, 0))};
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
  ASSERT_TRUE(rules->EncodeRecord(record, moves[1]));
  // The id takes the first four bytes, then come eight four-byte integers, low byte first: kind
  // and three coordinates of the origin from byte 4, the same for the destination from byte 20.
  EXPECT_EQ(record[4], 4);   // from kind: the redeal place
  EXPECT_EQ(record[8], 1);   // its index
  EXPECT_EQ(record[20], 2);  // to kind
  // Columns 0 to 3 are the origin, 4 to 7 the destination. Kind 2 is a grid cell and 4 the redeal
  // place, which is no valid destination. The rest have other origin kinds, or a column of 15, a
  // row of 6 or a column of -1, each just outside the grid.
  const int bad[][8] = {{1, 0, 0, 0, 2, 0, 0, 0}, {5, 0, 0, 0, 2, 0, 0, 0}, {2, 0, 0, 0, 4, 0, 0, 0},
                        {2, 15, 0, 0, 2, 0, 0, 0}, {2, 0, 6, 0, 2, 0, 0, 0}, {2, 0, 0, 0, 2, -1, 0, 0},
                        {3, 0, 0, 0, 2, 0, 0, 0}};
  for (const auto& ints : bad) {
    clMoveRecord r{};
    // Writing the low byte is enough for the small values. For -1 all four bytes must be 0xff, or
    // it would read as 255, so the next line fills bytes 24 to 27, the destination column (4 + 4 *
    // 5 = 24).
    for (int k = 0; k < 8; ++k) r[4 + 4 * k] = static_cast<uint8_t>(ints[k]);
    if (ints[5] < 0) r[24] = r[25] = r[26] = r[27] = 0xff;
    clMove m;
    EXPECT_FALSE(rules->DecodeRecord(r, m));
  }
  // Compulsive Gaps records fit its own 9 x 10 grid.
  auto compulsive = Make("compulsivegaps", random);
  clMoveRecord r{};
  // (8, 9) is the last cell of the compulsive grid, so this tests the upper bounds of both
  // coordinates.
  EXPECT_TRUE(compulsive->EncodeRecord(r, Move(3, clLocation::Tableau(8, 9), clLocation::Tableau(0, 7))));
  clMove m;
  EXPECT_TRUE(compulsive->DecodeRecord(r, m));
  EXPECT_FALSE(rules->DecodeRecord(r, m));  // row 9 is outside the 15 x 6 grid
}

// ------------------------------------------------------------------ mouse

TEST(GapsPointer, DragsDropsAndClicks) {
  clRandom random;
  GapsBoard<clGapsRules> board(random);
  board.Row(0, {kRedDragon, Circle(1), kGap, kGap, Bamboo(5)});
  board.Row(1, {kGap, Circle(2)});
  const clHitMetrics metrics{0.1, 0.1, 0.05, 0.05, 1.3};
  const int32_t two = board.Cell(1, 1);
  // Row 1 column 1 lies at (3, 2); its face centre is (3.5, 2.5).
  clPickUp pick = board.PickUp({3.5, 2.5}, metrics);
  ASSERT_EQ(pick.kind, clPickUp::kDrag);
  EXPECT_EQ(pick.tiles, std::vector<int32_t>{two});
  EXPECT_EQ(pick.origin, clLocation::Tableau(1, 1));
  // Dropped on column 3 of row 0: retried from column 0 of that row.
  clMove move;
  // The point lies over column 3, whose left neighbour is a gap, so the 2 does not fit there. The
  // search along the row then finds column 2, right after the 1 of circles.
  ASSERT_TRUE(board.DropMove(pick, {5.5, 0.9}, metrics, move));
  EXPECT_EQ(move.to, clLocation::Tableau(2, 0));
  // Dropped on a row where it fits nowhere.
  EXPECT_FALSE(board.DropMove(pick, {5.5, 2.2}, metrics, move));
  // Off the grid.
  EXPECT_FALSE(board.DropMove(pick, {16.5, 9.5}, metrics, move));
  // Double-click: the first gap by columns that takes it.
  EXPECT_EQ(board.DoubleClickMove({3.5, 2.5}, metrics, move), clClick::kMove);
  EXPECT_EQ(move.to, clLocation::Tableau(2, 0));
  // A tile that was hit but has nowhere to go is refused; the next point, over the empty column 8,
  // hits no tile and counts as missed.
  EXPECT_EQ(board.DoubleClickMove({6.5, 0.9}, metrics, move), clClick::kRefused);  // the 5 of bamboos
  EXPECT_EQ(board.DoubleClickMove({10.5, 0.9}, metrics, move), clClick::kMissed);
  EXPECT_TRUE(board.TargetMove({3.5, 2.5}, metrics, move));
  // The redeal place.
  EXPECT_EQ(board.PickUp({0.5, 4.75}, metrics).kind, clPickUp::kDeal);
  // An empty grid cell must not be taken for the redeal place, which answers kDeal.
  EXPECT_EQ(board.PickUp({10.5, 0.9}, metrics).kind, clPickUp::kNothing);
}

// --------------------------------------------------------------- whole games

TEST(GapsGames, HintPlayWinsAGameAndEveryRowEndsInPlace) {
  for (const char* key : {"gaps", "compulsivegaps"}) {
    SCOPED_TRACE(key);
    std::vector<clMove> path;
    const int32_t number = family_search::FirstWonGame(key, 1, 60, path);
    // The search must report a positive number; anything else means no win was found and the path
    // is useless.
    ASSERT_GT(number, 0);
    clRandom random;
    auto rules = Make(key, random);
    rules->Deal(number);
    // Replays the path on a fresh deal with another generator, so any redeal in it must come out
    // as it did during the search.
    for (const clMove& m : path) {
      ASSERT_TRUE(rules->IsLegalMove(m));
      ASSERT_TRUE(rules->ApplyMove(m));
    }
    // Both variants reach 90: six rows of 15, or nine runs of 9 plus 9 for the row left empty.
    EXPECT_EQ(rules->Score(), 90);
    EXPECT_TRUE(rules->IsWon());
    int complete = 0;
    for (int r = 0; r < rules->Rows(); ++r) complete += rules->Prefix(r) == (key == std::string("gaps") ? 14 : 9);
    // The 81 compulsive tiles fill nine of the ten rows, so one row has no prefix at all.
    EXPECT_EQ(complete, key == std::string("gaps") ? 6 : 9);
  }
}

TEST(GapsGames, TheLastGameNumberDealsAndPlays) {
  clRandom random;
  for (const char* key : {"gaps", "montana", "slidegaps", "compulsivegaps"}) {
    auto rules = Make(key, random);
    // The largest int32_t value: any arithmetic that adds to the number would overflow here.
    rules->Deal(2147483647);
    const std::vector<clMove> moves = family_search::PlayHints(*rules, 400);
    EXPECT_FALSE(moves.empty()) << key;
    EXPECT_LE(rules->Passes(), rules->Redeals());
  }
}

}  // namespace
