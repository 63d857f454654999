// The foundation and tableau rules of Klondike and of each variant, and the
// column display walk.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "klondike_board.h"
#include "solitaire/klondikerules.h"

using namespace klondike_board;

namespace {

// The order is a contract: the values index kNames and the characters of RuleCase::expected, and
// RunCases loops up to kVariants. A new variant goes before kVariants and needs a name, a case in
// MakeBoard and one more character in each expected string.
enum Variant { kKlondike, kStrict, kLoose, kFree, kDealThree, kGoldRush, kLong, kVariants };
const char* const kNames[kVariants] = {"Klondike", "Strict", "Loose", "Free", "DealThree", "GoldRush", "Long"};

// One board-editing interface over every variant.
struct AnyBoard {
  // MakeBoard hands boards out as unique_ptr<AnyBoard>, so deleting through the base must reach
  // BoardOf and its board.
  virtual ~AnyBoard() = default;
  virtual clKlondikeRules& Rules() = 0;
  // The default of 0 face-down tiles applies to calls through AnyBoard, as in the setUp functions.
  // Default arguments follow the static type, and the override in BoardOf has none.
  virtual std::vector<int32_t> Column(int column, std::vector<TileFace> faces, int faceDown = 0) = 0;
  virtual int32_t Foundation(int pile, TileFace face) = 0;
  virtual void Group(int group, int levels, TileFace dragon, int suit) = 0;
  virtual int32_t NewTile(TileFace face) = 0;
  virtual int32_t WasteTile(TileFace face) = 0;
  virtual int32_t StockTile(TileFace face) = 0;
  virtual void SetPasses(int32_t passes) = 0;
};

// Bridges the compile-time variant R to the runtime interface: the calls forward to a Board<R>, so
// one table of cases can run over unrelated template instances.
template <typename R>
struct BoardOf : AnyBoard {
  explicit BoardOf(clRandom& random) : b(random) {}
  // The reference points into this object, so it is good only while the BoardOf lives.
  clKlondikeRules& Rules() override { return b; }
  std::vector<int32_t> Column(int column, std::vector<TileFace> faces, int faceDown) override {
    return b.Column(column, std::move(faces), faceDown);
  }
  int32_t Foundation(int pile, TileFace face) override { return b.Foundation(pile, face); }
  void Group(int group, int levels, TileFace dragon, int suit) override { b.Group(group, levels, dragon, suit); }
  int32_t NewTile(TileFace face) override { return b.NewTile(face); }
  int32_t WasteTile(TileFace face) override { return b.WasteTile(face); }
  int32_t StockTile(TileFace face) override { return b.StockTile(face); }
  void SetPasses(int32_t passes) override { b.SetPasses(passes); }
  Board<R> b;
};

// Turns the runtime enum value into a template instance. The default branch builds the Long board
// for kLong and for any value without a case of its own.
std::unique_ptr<AnyBoard> MakeBoard(Variant v, clRandom& random) {
  switch (v) {
    case kKlondike:
      return std::make_unique<BoardOf<clKlondikeRules>>(random);
    case kStrict:
      return std::make_unique<BoardOf<clStrictKlondikeRules>>(random);
    case kLoose:
      return std::make_unique<BoardOf<clLooseKlondikeRules>>(random);
    case kFree:
      return std::make_unique<BoardOf<clFreeKlondikeRules>>(random);
    case kDealThree:
      return std::make_unique<BoardOf<clKlondikeDealThreeRules>>(random);
    case kGoldRush:
      return std::make_unique<BoardOf<clKlondikeGoldRushRules>>(random);
    default:
      return std::make_unique<BoardOf<clLongKlondikeRules>>(random);
  }
}

// A rule case: a position, a tile and where it goes, and the answer of
// every variant (K S L F D G Long).
struct RuleCase {
  const char* what;
  // Runs once per variant on a new board, so it must not count on anything left from an earlier
  // run.
  std::function<void(AnyBoard&)> setUp;
  TileFace face;
  // Both the pile or column and the exact level or row are given, so a case can also ask about a
  // place that is filled or out of reach.
  clLocation at;
  // Indexed by Variant, so it needs kVariants characters. For example "nnynnnn" has its 'y' at
  // index 2, kLoose: Loose alone allows the play.
  std::string expected;  // one 'y' or 'n' per variant
};

// Asks the rule predicates directly, without building or applying a move, so where the tile comes
// from plays no part in the answer.
void RunCases(const std::vector<RuleCase>& cases, bool foundation) {
  for (const RuleCase& c : cases) {
    for (int v = 0; v < kVariants; ++v) {
      // Declared before the board, which is built with a reference to it, so it is destroyed after
      // the board.
      clRandom random;
      std::unique_ptr<AnyBoard> board = MakeBoard(static_cast<Variant>(v), random);
      c.setUp(*board);
      const int32_t id = board->NewTile(c.face);
      // Fetched after the last tile has been added, so no later addition can disturb the
      // reference.
      const clTile& tile = board->Rules().Tile(id);
      const bool got =
          foundation ? board->Rules().CanPlayToFoundation(tile, c.at) : board->Rules().CanPlayToTableau(tile, c.at);
      // EXPECT rather than ASSERT, so one wrong variant does not hide the answers of the others.
      EXPECT_EQ(got, c.expected[v] == 'y') << c.what << " in " << kNames[v];
    }
  }
}

auto Nothing = [](AnyBoard&) {};

// Piles are numbered group * 4 + member, so pile 5 is member 1 of group 1. Levels run from the
// dragon at 0 through ranks 1 to 9 and the wind at 10 to Long's flower at 11. Group(g, n, ...)
// fills levels 0 to n - 1 of the group's four piles.
TEST(KlondikeRules, FoundationRuleOfEveryVariant) {
  const std::vector<RuleCase> cases = {
      {"a dragon starts any pile", Nothing, kRedDragon, clLocation::Foundation(5, 0), "yyyyyyy"},
      {"a group collects one dragon", [](AnyBoard& b) { b.Foundation(0, kGreenDragon); }, kRedDragon,
       clLocation::Foundation(1, 0), "nnnnnnn"},
      {"two groups never collect the same dragon", [](AnyBoard& b) { b.Foundation(0, kRedDragon); }, kRedDragon,
       clLocation::Foundation(4, 0), "nnnnnnn"},
      {"the same dragon joins its group", [](AnyBoard& b) { b.Foundation(0, kRedDragon); }, kRedDragon,
       clLocation::Foundation(3, 0), "yyyyyyy"},
      {"a dragon only at level 0", [](AnyBoard& b) { b.Group(0, 1, kRedDragon, 0); }, kRedDragon,
       clLocation::Foundation(0, 1), "nnnnnnn"},
      {"a suit tile never at level 0", Nothing, Circle(1), clLocation::Foundation(0, 0), "nnnnnnn"},
      {"a 1 on a full row of dragons", [](AnyBoard& b) { b.Group(0, 1, kRedDragon, 0); }, Circle(1),
       clLocation::Foundation(2, 1), "yyyyyyy"},
      {"a 1 waits for the group's dragons except in Loose", [](AnyBoard& b) { b.Foundation(0, kRedDragon); }, Circle(1),
       clLocation::Foundation(0, 1), "nnynnnn"},
      {"a group takes one suit",
       [](AnyBoard& b) {
         // The dragon row is full and pile 1 is free at level 1, so the bamboo on pile 0 is what
         // rules the circle out.
         b.Group(0, 1, kRedDragon, 0);
         b.Foundation(0, Bamboo(1));
       },
       Circle(1), clLocation::Foundation(1, 1), "nnnnnnn"},
      {"two groups never take the same suit",
       [](AnyBoard& b) {
         // Two levels give group 0 its circles, while group 1 has just its dragons. Rank and
         // dragon row both suit pile 4, which leaves the suit taken by group 0 as the reason to
         // refuse.
         b.Group(0, 2, kRedDragon, 0);
         b.Group(1, 1, kGreenDragon, 1);
       },
       Circle(1), clLocation::Foundation(4, 1), "nnnnnnn"},
      {"a 2 waits for all four 1s except in Loose",
       [](AnyBoard& b) {
         // Pile 1 itself is ready for the 2, but piles 0, 2 and 3 still lack their 1s. Loose looks
         // past the unfinished row.
         b.Group(0, 1, kRedDragon, 0);
         b.Foundation(1, Circle(1));
       },
       Circle(2), clLocation::Foundation(1, 2), "nnynnnn"},
      {"a 2 on a full row of 1s", [](AnyBoard& b) { b.Group(0, 2, kRedDragon, 0); }, Circle(2),
       clLocation::Foundation(1, 2), "yyyyyyy"},
      {"a 2 of another suit", [](AnyBoard& b) { b.Group(0, 2, kRedDragon, 0); }, Bamboo(2),
       clLocation::Foundation(1, 2), "nnnnnnn"},
      {"a rank must equal its level", [](AnyBoard& b) { b.Group(0, 2, kRedDragon, 0); }, Circle(3),
       clLocation::Foundation(1, 2), "nnnnnnn"},
      {"a 9 tops the suit", [](AnyBoard& b) { b.Group(2, 9, kWhiteDragon, 2); }, Character(9),
       clLocation::Foundation(8, 9), "yyyyyyy"},
      {"east closes member 1", [](AnyBoard& b) { b.Group(1, 10, kRedDragon, 1); }, kEast, clLocation::Foundation(5, 10),
       "yyyyyyy"},
      {"east never in member 0", [](AnyBoard& b) { b.Group(1, 10, kRedDragon, 1); }, kEast,
       clLocation::Foundation(4, 10), "nnnnnnn"},
      {"south closes member 3, west member 2, north member 0",
       [](AnyBoard& b) {
         // South and west are put in place by the setup; the rule is asked about north alone, with
         // the other winds partly filled in.
         b.Group(0, 10, kRedDragon, 0);
         b.Foundation(3, kSouth);
         b.Foundation(2, kWest);
       },
       kNorth, clLocation::Foundation(0, 10), "yyyyyyy"},
      {"a wind never below level 10", [](AnyBoard& b) { b.Group(0, 9, kRedDragon, 0); }, kNorth,
       clLocation::Foundation(0, 9), "nnnnnnn"},
      {"flower n closes member n-1 in Long", [](AnyBoard& b) { b.Group(0, 11, kRedDragon, 0); }, Flower(3),
       clLocation::Foundation(2, 11), "nnnnnny"},
      {"flower n never in another member", [](AnyBoard& b) { b.Group(0, 11, kRedDragon, 0); }, Flower(3),
       clLocation::Foundation(1, 11), "nnnnnnn"},
      {"a filled place", [](AnyBoard& b) { b.Foundation(0, kRedDragon); }, kRedDragon, clLocation::Foundation(0, 0),
       "nnnnnnn"},
      {"not a foundation", Nothing, kRedDragon, clLocation::Tableau(0, 0), "nnnnnnn"},
  };
  RunCases(cases, true);
}

// Locations are column and row, and a playable row equals the column's tile count: 0 for an empty
// column, 1 for a column of one tile.
TEST(KlondikeRules, TableauRuleOfEveryVariant) {
  const std::vector<RuleCase> cases = {
      {"a wind heads an empty column", Nothing, kWest, clLocation::Tableau(3, 0), "yyyyyyn"},
      {"a flower heads an empty column in Long", Nothing, Flower(1), clLocation::Tableau(3, 0), "nnnynny"},
      {"any suit tile heads an empty column in Free", Nothing, Circle(5), clLocation::Tableau(3, 0), "nnnynnn"},
      {"a dragon never enters the tableau", Nothing, kRedDragon, clLocation::Tableau(3, 0), "nnnnnnn"},
      {"a 9 on a wind", [](AnyBoard& b) { b.Column(2, {kEast}); }, Bamboo(9), clLocation::Tableau(2, 1), "yyyyyyy"},
      {"an 8 on a wind", [](AnyBoard& b) { b.Column(2, {kEast}); }, Bamboo(8), clLocation::Tableau(2, 1), "nnnnnnn"},
      {"one lower in another suit", [](AnyBoard& b) { b.Column(2, {Bamboo(5)}); }, Circle(4), clLocation::Tableau(2, 1),
       "yyyyyyy"},
      {"one lower in the same suit", [](AnyBoard& b) { b.Column(2, {Bamboo(5)}); }, Bamboo(4),
       clLocation::Tableau(2, 1), "nnnnnnn"},
      {"two lower", [](AnyBoard& b) { b.Column(2, {Bamboo(5)}); }, Circle(3), clLocation::Tableau(2, 1), "nnnnnnn"},
      {"one higher", [](AnyBoard& b) { b.Column(2, {Bamboo(5)}); }, Circle(6), clLocation::Tableau(2, 1), "nnnnnnn"},
      {"nothing on a dragon", [](AnyBoard& b) { b.Column(2, {kRedDragon}); }, Circle(9), clLocation::Tableau(2, 1),
       "nnnnnnn"},
      {"a wind on a 1", [](AnyBoard& b) { b.Column(2, {Circle(1)}); }, kEast, clLocation::Tableau(2, 1), "nnnnnnn"},
      {"a wind on a flower in Long", [](AnyBoard& b) { b.Column(2, {Flower(2)}); }, kEast, clLocation::Tableau(2, 1),
       "nnnnnny"},
      {"only a wind on a flower", [](AnyBoard& b) { b.Column(2, {Flower(2)}); }, Circle(9), clLocation::Tableau(2, 1),
       "nnnnnnn"},
      {"not past the column's end", [](AnyBoard& b) { b.Column(2, {Bamboo(5)}); }, Circle(4), clLocation::Tableau(2, 2),
       "nnnnnnn"},
      {"not on a filled place",
       [](AnyBoard& b) {
         // Circle 9 would fit on the east wind at row 0, so the refusal comes from row 1 being
         // occupied; the free place is row 2.
         b.Column(2, {kEast, Bamboo(9)});
       },
       Circle(9), clLocation::Tableau(2, 1), "nnnnnnn"},
  };
  RunCases(cases, false);
}

// ---------------------------------------------------------------- display

using Cells = std::vector<std::pair<int, int>>;

// Builds a column with its face-down tiles first and returns display row and level per tile, so
// cells[j] belongs to the tile at column row j.
Cells Walk(int faceDown, int faceUp, int focus = clKlondikeRules::kNoFocus) {
  std::vector<bool> down(static_cast<std::size_t>(faceDown + faceUp), false);
  for (int j = 0; j < faceDown; ++j) down[j] = true;
  Cells cells;
  for (const auto& c : clKlondikeRules::DisplayWalk(down, focus)) cells.push_back({c.row, c.level});
  return cells;
}

// Face-down tiles share a display row, up to four levels deep. With five of them, four fill row 0,
// the fifth starts row 1, and the face-up tile moves on to row 2.
TEST(KlondikeDisplay, ShortColumnsShowEveryFaceUpTileOnARow) {
  EXPECT_EQ(Walk(2, 3), (Cells{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(Walk(0, 1), (Cells{{0, 0}}));
  EXPECT_EQ(Walk(5, 1), (Cells{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {2, 0}}));
}

// Eleven face-down and eleven face-up tiles: the face-up ones stack until
// the rest fit one to a row into the nine rows.
TEST(KlondikeDisplay, LongColumnsStackFaceUpTilesToFitNineRows) {
  // The face-down tiles take rows 0 to 2 as 4 + 4 + 3, leaving six rows for eleven face-up tiles.
  // These go 1, 4, 3, 1, 1, 1: the first stands alone, then tiles stack until three are left for
  // the last three rows.
  const Cells expected = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 0}, {2, 1}, {2, 2},
                          {3, 0}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {5, 0}, {5, 1}, {5, 2}, {6, 0}, {7, 0}, {8, 0}};
  EXPECT_EQ(Walk(11, 11), expected);
}

TEST(KlondikeDisplay, FocusGetsADisplayRowOfItsOwn) {
  // Tile 13 is the third face-up one. Without a focus it sits at row 4, level 1, in a stack of
  // four, so this focus really changes the layout.
  const Cells cells = Walk(11, 11, 13);
  EXPECT_EQ(cells[13].second, 0);
  for (std::size_t j = 0; j < cells.size(); ++j) {
    if (j != 13) {
      EXPECT_NE(cells[j].first, cells[13].first) << j;
    }
  }
}

// Every column a game can hold, with and without a focus: inside the grid,
// one tile per cell, face-down and face-up tiles never on one display row,
// a face-up focus alone on its row.
TEST(KlondikeDisplay, EveryColumnFitsTheGrid) {
  for (int down = 0; down <= 11; ++down) {
    // At least one tile is face up, so index down always names a real tile in the checks below.
    for (int up = 1; down + up <= clKlondikeRules::kRows; ++up) {
      // The loop runs one step past the last tile; that extra value stands for no focus.
      for (int focus = 0; focus <= down + up; ++focus) {
        const Cells cells = Walk(down, up, focus == down + up ? clKlondikeRules::kNoFocus : focus);
        std::set<std::pair<int, int>> used;
        for (int j = 0; j < down + up; ++j) {
          const auto [row, level] = cells[j];
          ASSERT_TRUE(row >= 0 && row < 9 && level >= 0 && level < 4) << down << " " << up << " " << focus;
          // insert reports false for a cell already taken, which catches two tiles drawn in one
          // place.
          ASSERT_TRUE(used.insert(cells[j]).second);
          // The bounds come first because cells[focus] does not exist in the no-focus round. A
          // face-down focus is exempt and may share its row.
          if (focus >= down && focus < down + up && j != focus) {
            ASSERT_NE(row, cells[focus].first) << "the focus shares its row";
          }
          if (j > 0) {
            // Rows never step back along the column. Together with the strict step at the first
            // face-up tile, this keeps all later face-up tiles off the face-down rows without
            // comparing every pair.
            ASSERT_GE(row, cells[j - 1].first);
            if (j == down) {
              ASSERT_GT(row, cells[j - 1].first);
            }
          }
        }
      }
    }
  }
}

}  // namespace
