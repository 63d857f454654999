// The FreeCell and Sea Towers games: deals, every variant's own rule, run
// limits, layers, foundations, moves and their undo, records and the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "freecell_board.h"
#include "freecell_search.h"
#include "solitaire/freecellrules.h"
#include "solitaire/solitairefactory.h"

namespace {

using namespace freecell_board;

const char* const kKeys[] = {"freecell", "longfreecell", "seatowers", "seabreeze", "seawinds", "sealevel", "seacell"};

std::vector<TileFace> Faces(const std::vector<clTile>& tiles) {
  std::vector<TileFace> faces;
  for (const clTile& t : tiles) faces.push_back(t.face);
  return faces;
}

clFreeCellRules& AsFreeCell(std::unique_ptr<clSolitaireRules>& rules) {
  return static_cast<clFreeCellRules&>(*rules);
}

TEST(FreeCellFamily, DescriptorsOfTheSevenGames) {
  struct Case {
    const char* name;
    const char* key;
    int32_t tiles, width, height, depth, help;
    int rows, cells;
  };
  const Case cases[] = {
      {"MahJongg FreeCell", "freecell", 132, 18, 11, 12, 1010, 8, 4},
      {"Long FreeCell", "longfreecell", 144, 18, 12, 12, 1011, 9, 4},
      {"Sea Towers", "seatowers", 132, 18, 12, 11, 1012, 10, 6},
      {"Sea Breeze", "seabreeze", 132, 18, 12, 11, 1013, 10, 6},
      {"Sea Winds", "seawinds", 132, 18, 12, 11, 1014, 10, 6},
      {"Sea Level", "sealevel", 132, 18, 12, 11, 1015, 10, 6},
      {"Sea Cell", "seacell", 132, 18, 11, 11, 1016, 9, 4},
  };
  clRandom random;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    for (const char* asked : {c.name, c.key}) {
      auto rules = CreateSolitaireRules(asked, random);
      ASSERT_NE(rules, nullptr);
      const clGameDescriptor& d = rules->Descriptor();
      EXPECT_STREQ(d.name, c.name);
      EXPECT_STREQ(d.key, c.key);
      EXPECT_EQ(d.tileCount, c.tiles);
      EXPECT_EQ(d.boardWidth, c.width);
      EXPECT_EQ(d.boardHeight, c.height);
      EXPECT_EQ(d.boardDepth, c.depth);
      EXPECT_EQ(d.flag, 0);
      EXPECT_EQ(d.helpTopic, c.help);
      EXPECT_EQ(d.menuId, 113);
      EXPECT_EQ(AsFreeCell(rules).Rows(), c.rows);
      EXPECT_EQ(AsFreeCell(rules).Cells(), c.cells);
      EXPECT_FALSE(rules->CanDeal());
      EXPECT_TRUE(rules->StatusTexts().empty());
    }
  }
}

// Tile 16 r + c lies in column c, row r; the rest go to the cells (Sea
// Cell: to row 8 of columns 0, 5, 10, 15). Every tile face up, in play.
TEST(FreeCellFamily, OpeningLayoutOfEveryGame) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    clRandom random, reference;
    auto rules = CreateSolitaireRules(key, random);
    clFreeCellRules& r = AsFreeCell(rules);
    r.Deal(5);
    const int count = r.Descriptor().tileCount;
    const double top = r.TableauTop();
    const bool sea = std::string(key).rfind("sea", 0) == 0;
    const int dealtRows = sea ? 8 : r.Rows();
    for (int row = 0; row < dealtRows; ++row) {
      for (int c = 0; c < 16; ++c) {
        const int32_t id = 16 * row + c;
        ASSERT_EQ(r.TableauTile(c, row, 0), id);
        EXPECT_DOUBLE_EQ(r.Tile(id).x, c + 2.0);
        EXPECT_DOUBLE_EQ(r.Tile(id).y, row + top);
        EXPECT_DOUBLE_EQ(r.Tile(id).z, 0.0);
      }
    }
    if (std::string(key) == "seacell") {
      const int columns[4] = {0, 5, 10, 15};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(r.TableauTile(columns[k], 8, 0), 128 + k);
      EXPECT_EQ(r.EmptyCells(), 4);
    } else if (count == 132) {
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.CellTile(i), 128 + i);
        double x = 0, y = 0;
        r.CellPlace(i, x, y);
        EXPECT_DOUBLE_EQ(r.Tile(128 + i).x, x);
        EXPECT_DOUBLE_EQ(r.Tile(128 + i).y, y);
      }
      EXPECT_EQ(r.EmptyCells(), r.Cells() - 4);
    } else {
      EXPECT_EQ(r.EmptyCells(), 4);
    }
    for (const clTile& t : r.Tiles()) {
      EXPECT_TRUE(t.inPlay) << t.id;
      EXPECT_FALSE(t.faceDown) << t.id;
    }
    EXPECT_EQ(r.Score(), 0);
    // One draw per tile from the seeded generator, faces as the family deals.
    reference.Seed(5);
    for (int i = 0; i < count; ++i) reference.Next(0, count - i);
    EXPECT_EQ(random.State(), reference.State());
    std::map<TileFace, int> n;
    for (TileFace f : Faces(r.Tiles())) ++n[f];
    for (TileFace f = 0; f < 30; ++f) EXPECT_EQ(n[f], 4);
    for (TileFace f = 30; f < 34; ++f) EXPECT_EQ(n[f], 3);
    for (TileFace f = 38; f < 42; ++f) EXPECT_EQ(n[f], count == 144 ? 3 : 0);
  }
}

TEST(FreeCellFamily, PlacesOfCellsAndFoundations) {
  clRandom random;
  clFreeCellRules fc(random);
  clSeaTowersRules sea(random);
  double x = 0, y = 0;
  fc.CellPlace(3, x, y);
  EXPECT_DOUBLE_EQ(x, 0.0);
  EXPECT_DOUBLE_EQ(y, 9.5);
  fc.FoundationPlace(4 * 2 + 3, x, y);  // group 2, member 3
  EXPECT_DOUBLE_EQ(x, 15.5);
  EXPECT_DOUBLE_EQ(y, 0.5);
  fc.FoundationPlace(1, x, y);
  EXPECT_DOUBLE_EQ(x, 4.5);
  EXPECT_DOUBLE_EQ(y, 0.0);
  sea.CellPlace(5, x, y);
  EXPECT_DOUBLE_EQ(y, 10.0);
  sea.FoundationPlace(4 * 1 + 2, x, y);  // group 1, member 2
  EXPECT_DOUBLE_EQ(x, 10.0);
  EXPECT_DOUBLE_EQ(y, 0.5);
}

TEST(FreeCellFamily, LastGameNumberIsDealt) {
  for (const char* key : {"freecell", "longfreecell", "seacell"}) {
    clRandom random;
    auto rules = CreateSolitaireRules(key, random);
    rules->Deal(2147483647);
    const int n = rules->Descriptor().tileCount;
    std::vector<TileFace> expected = StandardFaces(n, 38);
    for (int i = 0; i < n; ++i) std::swap(expected[n - 1 - i], expected[2147483647 % (n - i)]);
    EXPECT_EQ(Faces(rules->Tiles()), expected) << key;
    EXPECT_EQ(random.State(), 2147483647);
    for (const clTile& t : rules->Tiles()) EXPECT_TRUE(t.inPlay);
  }
}

// One tile from a cell onto a column holding one tile (or none), per game.
template <typename Rules>
bool OntoColumn(std::vector<TileFace> column, TileFace tile) {
  clRandom random;
  Board<Rules> b(random);
  if (!column.empty()) b.Column(0, column);
  const int32_t id = b.Cell(0, tile);
  return b.IsLegalMove(Move(id, clLocation::FreeCell(0), clLocation::Tableau(0, static_cast<int>(column.size()), 0)));
}

TEST(FreeCellFamily, EachGamesTableauRule) {
  struct Case {
    const char* what;
    std::vector<TileFace> column;
    TileFace tile;
    bool freecell, longFreecell, towers, breeze, cell;
  };
  const Case cases[] = {
      {"other suit one lower", {Bamboo(6)}, Circle(5), true, true, false, false, true},
      {"same suit one lower", {Circle(6)}, Circle(5), false, false, true, true, false},
      {"two lower", {Bamboo(7)}, Circle(5), false, false, false, false, false},
      {"a 9 on a wind", {kEast}, Character(9), true, true, true, true, true},
      {"an 8 on a wind", {kEast}, Character(8), false, false, false, false, false},
      {"a dragon on a 1", {Bamboo(1)}, kRedDragon, false, false, false, false, false},
      {"anything on a dragon", {kRedDragon}, Circle(9), false, false, false, false, false},
      {"a wind on a season", {Season(2)}, kWest, false, true, false, false, false},
      {"a wind into an empty column", {}, kSouth, true, false, true, true, true},
      {"a season into an empty column", {}, Season(1), false, true, true, false, true},
      {"a suit tile into an empty column", {}, Circle(4), false, false, true, false, true},
      {"a dragon into an empty column", {}, kGreenDragon, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OntoColumn<clFreeCellRules>(c.column, c.tile), c.freecell);
    EXPECT_EQ(OntoColumn<clLongFreeCellRules>(c.column, c.tile), c.longFreecell);
    EXPECT_EQ(OntoColumn<clSeaTowersRules>(c.column, c.tile), c.towers);
    EXPECT_EQ(OntoColumn<clSeaLevelRules>(c.column, c.tile), c.towers);
    EXPECT_EQ(OntoColumn<clSeaBreezeRules>(c.column, c.tile), c.breeze);
    EXPECT_EQ(OntoColumn<clSeaWindsRules>(c.column, c.tile), c.breeze);
    EXPECT_EQ(OntoColumn<clSeaCellRules>(c.column, c.tile), c.cell);
  }
}

// A run of `length` tiles in alternating suits (same suit for the Sea
// games but Sea Cell) from a 9 down, moved from column 0 onto a wind in
// column 1 or into empty column 2, with `freeCells` empty cells and
// `emptyColumns` empty columns (column 2 first).
template <typename Rules>
bool RunMoves(int length, int freeCells, int emptyColumns, bool toEmpty) {
  clRandom random;
  Board<Rules> b(random);
  const bool alternate = std::is_same_v<Rules, clFreeCellRules> || std::is_same_v<Rules, clSeaCellRules>;
  std::vector<TileFace> run{kNorth};
  for (int k = 0; k < length; ++k) run.push_back((alternate ? (k % 2) * 9 : 0) + 9 - 1 - k);
  const std::vector<int32_t> ids = b.Column(0, run);
  b.Column(1, {kEast});
  for (int c = 2 + emptyColumns; c < 16; ++c) b.Column(c, {kSouth});
  for (int i = freeCells; i < b.Cells(); ++i) b.Cell(i, kWest);
  const clLocation to = toEmpty ? clLocation::Tableau(2, 0, 0) : clLocation::Tableau(1, 1, 0);
  return b.IsLegalMove(Move(ids[1], clLocation::Tableau(0, 1, 0), to));
}

TEST(FreeCellFamily, RunLimits) {
  // FreeCell: free cells + 1, empty columns do not count.
  EXPECT_TRUE(RunMoves<clFreeCellRules>(1, 0, 0, false));
  EXPECT_FALSE(RunMoves<clFreeCellRules>(2, 0, 0, false));
  EXPECT_FALSE(RunMoves<clFreeCellRules>(2, 0, 3, false));
  EXPECT_TRUE(RunMoves<clFreeCellRules>(2, 1, 0, false));
  EXPECT_FALSE(RunMoves<clFreeCellRules>(3, 1, 0, false));
  EXPECT_TRUE(RunMoves<clFreeCellRules>(5, 4, 0, false));
  // Sea Towers: (cells + 1) x (columns + 1), the target not counted.
  EXPECT_TRUE(RunMoves<clSeaTowersRules>(4, 1, 1, false));
  EXPECT_FALSE(RunMoves<clSeaTowersRules>(5, 1, 1, false));
  EXPECT_FALSE(RunMoves<clSeaTowersRules>(4, 1, 1, true));
  EXPECT_TRUE(RunMoves<clSeaTowersRules>(2, 1, 1, true));
  EXPECT_TRUE(RunMoves<clSeaTowersRules>(6, 2, 1, false));
  EXPECT_TRUE(RunMoves<clSeaLevelRules>(4, 1, 1, false));
  EXPECT_TRUE(RunMoves<clSeaCellRules>(4, 1, 1, false));
  // Sea Breeze and Sea Winds: free cells + 1 only.
  EXPECT_FALSE(RunMoves<clSeaBreezeRules>(4, 1, 1, false));
  EXPECT_TRUE(RunMoves<clSeaBreezeRules>(2, 1, 1, false));
  EXPECT_FALSE(RunMoves<clSeaWindsRules>(3, 1, 3, false));
}

TEST(FreeCellFamily, OnlyARunInOrderIsPickedUp) {
  clRandom random;
  Board<clFreeCellRules> b(random);
  const auto ids = b.Column(0, {kEast, Circle(9), Circle(8), Bamboo(7)});
  EXPECT_FALSE(b.CanPickUp(clLocation::Tableau(0, 1, 0)));  // 9, 8 same suit
  EXPECT_TRUE(b.CanPickUp(clLocation::Tableau(0, 2, 0)));
  EXPECT_EQ(b.RunLength(clLocation::Tableau(0, 2, 0)), 2);
  b.Column(1, {kSouth});
  EXPECT_FALSE(b.IsLegalMove(Move(ids[1], clLocation::Tableau(0, 1, 0), clLocation::Tableau(1, 1, 0))));
  // A run ending in a dragon after a 1 moves; the dragon alone never lands.
  Board<clFreeCellRules> d(random);
  const auto run = d.Column(0, {kNorth, Circle(2), Bamboo(1), kRedDragon});
  d.Column(1, {Character(3)});
  EXPECT_TRUE(d.IsLegalMove(Move(run[1], clLocation::Tableau(0, 1, 0), clLocation::Tableau(1, 1, 0))));
  EXPECT_FALSE(d.IsLegalMove(Move(run[3], clLocation::Tableau(0, 3, 0), clLocation::Tableau(1, 1, 0))));
}

// A full column takes a run only as a new layer laid over its tiles, never
// beyond its last row.
TEST(FreeCellFamily, AFullColumnTakesARunAsANewLayer) {
  clRandom random;
  Board<clFreeCellRules> b(random);
  const auto full = b.Column(0, {Circle(6), kNorth, kNorth, kNorth, kNorth, kNorth, kNorth, Bamboo(3)});
  const auto run = b.Column(1, {kEast, Bamboo(5), Character(4)});
  const clLocation from = clLocation::Tableau(1, 1, 0);
  EXPECT_FALSE(b.IsLegalMove(Move(run[1], from, clLocation::Tableau(0, 8, 0))));
  EXPECT_TRUE(b.IsLegalMove(Move(run[1], from, clLocation::Tableau(0, 0, 1))));
  const std::vector<clLocation> targets = b.ColumnTargets(0);
  ASSERT_FALSE(targets.empty());
  EXPECT_TRUE(targets.back() == clLocation::Tableau(0, 0, 1));
  clMove m;
  ASSERT_TRUE(b.ColumnMove(m, run[1], from, 0));
  EXPECT_TRUE(m.to == clLocation::Tableau(0, 0, 1));
  ASSERT_TRUE(b.ApplyMove(m));
  EXPECT_EQ(b.TableauTile(0, 1, 1), run[2]);
  EXPECT_DOUBLE_EQ(b.Tile(run[2]).z, 1.0);
  EXPECT_DOUBLE_EQ(b.Tile(run[2]).y, 4.0);
  // The covered tiles stay put; the last row is still free to move.
  EXPECT_FALSE(b.CanPickUp(clLocation::Tableau(0, 0, 0)));
  EXPECT_TRUE(b.CanPickUp(clLocation::Tableau(0, 7, 0)));
  // A layer needs tiles under every tile of the run: three rows over two.
  Board<clFreeCellRules> s(random);
  s.Column(0, {Circle(6), Circle(1)});
  const auto three = s.Column(1, {kEast, Bamboo(5), Character(4), Bamboo(3)});
  EXPECT_FALSE(s.IsLegalMove(Move(three[1], clLocation::Tableau(1, 1, 0), clLocation::Tableau(0, 0, 1))));
  s.Cell(0, kWest);
  s.Cell(1, kWest);
  const auto two = s.Column(2, {kSouth, Bamboo(5), Character(4)});
  EXPECT_TRUE(s.IsLegalMove(Move(two[1], clLocation::Tableau(2, 1, 0), clLocation::Tableau(0, 0, 1))));
  // Undone directly: the layer is gone again.
  const clMove layered = Move(two[1], clLocation::Tableau(2, 1, 0), clLocation::Tableau(0, 0, 1));
  ASSERT_TRUE(s.ApplyMove(layered));
  ASSERT_TRUE(s.UndoMove(layered, clMoveList{}));
  EXPECT_EQ(s.LayerCount(0, 1), 0);
  EXPECT_EQ(s.TableauTile(2, 2, 0), two[2]);
}

// A group's 2s wait for all four of its 1s unless its piles rise alone.
template <typename Rules>
bool TwoBeforeTheGroup() {
  clRandom random;
  Board<Rules> b(random);
  for (int k = 0; k < 4; ++k) b.Foundation(k, kRedDragon);
  b.Foundation(0, Circle(1));
  const int32_t two = b.Cell(0, Circle(2));
  return b.IsLegalMove(Move(two, clLocation::FreeCell(0), clLocation::Foundation(0, 2)));
}

TEST(FreeCellFamily, FoundationsRiseByGroupOrPileByPile) {
  EXPECT_FALSE(TwoBeforeTheGroup<clFreeCellRules>());
  EXPECT_FALSE(TwoBeforeTheGroup<clLongFreeCellRules>());
  EXPECT_FALSE(TwoBeforeTheGroup<clSeaWindsRules>());
  EXPECT_FALSE(TwoBeforeTheGroup<clSeaLevelRules>());
  EXPECT_TRUE(TwoBeforeTheGroup<clSeaTowersRules>());
  EXPECT_TRUE(TwoBeforeTheGroup<clSeaBreezeRules>());
  EXPECT_TRUE(TwoBeforeTheGroup<clSeaCellRules>());
}

TEST(FreeCellFamily, WindsAndSeasonsCloseTheGroups) {
  clRandom random;
  Board<clLongFreeCellRules> b(random);
  b.Group(0, 10, kRedDragon, 0);
  const int32_t east = b.Cell(0, kEast), spring = b.Cell(1, Season(2));
  EXPECT_FALSE(b.IsLegalMove(Move(east, clLocation::FreeCell(0), clLocation::Foundation(0, 10))));
  ASSERT_TRUE(b.IsLegalMove(Move(east, clLocation::FreeCell(0), clLocation::Foundation(1, 10))));
  ASSERT_TRUE(b.ApplyMove(Move(east, clLocation::FreeCell(0), clLocation::Foundation(1, 10))));
  for (int k : {0, 2, 3}) b.Foundation(k, kNorth);
  EXPECT_FALSE(b.IsLegalMove(Move(spring, clLocation::FreeCell(1), clLocation::Foundation(0, 11))));
  EXPECT_TRUE(b.IsLegalMove(Move(spring, clLocation::FreeCell(1), clLocation::Foundation(1, 11))));
  // Plain FreeCell has no twelfth level to fill.
  Board<clFreeCellRules> f(random);
  f.Group(0, 11, kRedDragon, 0);
  const int32_t season = f.Cell(0, Season(2));
  EXPECT_FALSE(f.IsLegalMove(Move(season, clLocation::FreeCell(0), clLocation::Foundation(1, 11))));
}

TEST(FreeCellFamily, SeaTowersFoundationTopsComeBack) {
  clRandom random;
  Board<clSeaTowersRules> b(random);
  b.Foundation(0, kRedDragon);
  const int32_t one = b.Foundation(0, Circle(1));
  const int32_t two = b.Foundation(0, Circle(2));
  b.Column(0, {Circle(3)});
  const clMove back = Move(two, clLocation::Foundation(0, 2), clLocation::Tableau(0, 1, 0));
  EXPECT_FALSE(b.IsLegalMove(Move(one, clLocation::Foundation(0, 1), clLocation::FreeCell(0))));
  EXPECT_TRUE(b.IsLegalMove(Move(two, clLocation::Foundation(0, 2), clLocation::FreeCell(0))));
  ASSERT_TRUE(b.IsLegalMove(back));
  ASSERT_TRUE(b.ApplyMove(back));
  EXPECT_EQ(b.Score(), 2);
  EXPECT_EQ(b.TableauTile(0, 1, 0), two);
  ASSERT_TRUE(b.UndoMove(back, clMoveList{}));
  EXPECT_EQ(b.FoundationTile(0, 2), two);
  EXPECT_EQ(b.Score(), 3);
  // FreeCell's foundation tiles stay.
  Board<clFreeCellRules> f(random);
  f.Foundation(0, kRedDragon);
  EXPECT_FALSE(f.IsLegalMove(Move(0, clLocation::Foundation(0, 0), clLocation::FreeCell(0))));
}

TEST(FreeCellFamily, CellsTakeOneTileEach) {
  clRandom random;
  Board<clFreeCellRules> b(random);
  const auto ids = b.Column(0, {kEast, Circle(9), Bamboo(8)});
  b.Cell(1, kWest);
  EXPECT_FALSE(b.IsLegalMove(Move(ids[1], clLocation::Tableau(0, 1, 0), clLocation::FreeCell(0))));
  EXPECT_TRUE(b.IsLegalMove(Move(ids[2], clLocation::Tableau(0, 2, 0), clLocation::FreeCell(0))));
  EXPECT_FALSE(b.IsLegalMove(Move(ids[2], clLocation::Tableau(0, 2, 0), clLocation::FreeCell(1))));
  EXPECT_FALSE(b.IsLegalMove(Move(ids[2], clLocation::Tableau(0, 2, 0), clLocation::FreeCell(4))));
}

// Legal moves one after another (the search's steps), then all taken back:
// the board is the deal again, and every hint on the way is legal.
TEST(FreeCellFamily, MovesUndoneDirectlyRestoreTheDeal) {
  for (const char* key : kKeys) {
    SCOPED_TRACE(key);
    clRandom random, pick;
    pick.Seed(31);
    auto rules = CreateSolitaireRules(key, random);
    clFreeCellRules& r = AsFreeCell(rules);
    r.Deal(3);
    const std::string fresh = freecell_search::Key(r);
    std::vector<clMove> made;
    for (int i = 0; i < 120; ++i) {
      auto probe = r.Clone();
      clMove hint;
      if (probe->FindHint(hint)) {
        EXPECT_TRUE(r.IsLegalMove(hint)) << i;
      }
      const std::vector<clMove> steps = freecell_search::Steps(r);
      if (steps.empty()) break;
      const clMove m = steps[static_cast<std::size_t>(pick.Next(0, static_cast<int32_t>(steps.size())))];
      ASSERT_TRUE(r.IsLegalMove(m));
      ASSERT_TRUE(r.ApplyMove(m));
      made.push_back(m);
    }
    EXPECT_GT(made.size(), 10u);
    const int score = r.Score();
    while (!made.empty()) {
      ASSERT_TRUE(r.UndoMove(made.back(), clMoveList{})) << made.size();
      made.pop_back();
    }
    EXPECT_EQ(freecell_search::Key(r), fresh);
    EXPECT_GE(score, 0);
  }
}

// A move that is not the last one made is not undone and changes nothing.
TEST(FreeCellFamily, UndoOfAnotherMoveChangesNothing) {
  clRandom random;
  Board<clFreeCellRules> b(random);
  const auto ids = b.Column(0, {kEast, Circle(9)});
  b.Column(1, {kSouth});
  const std::string before = freecell_search::Key(b);
  EXPECT_FALSE(b.UndoMove(Move(ids[1], clLocation::FreeCell(0), clLocation::Tableau(1, 1, 0)), clMoveList{}));
  EXPECT_FALSE(b.ApplyMove(Move(ids[0], clLocation::Tableau(0, 1, 0), clLocation::FreeCell(0))));
  EXPECT_EQ(freecell_search::Key(b), before);
}

TEST(FreeCellFamily, RecordsRoundTripAndDamagedOnesAreRefused) {
  clRandom random;
  clFreeCellRules fc(random);
  clSeaTowersRules sea(random);
  const clMove moves[] = {
      Move(7, clLocation::Tableau(15, 7, 11), clLocation::Foundation(11, 11)),
      Move(9, clLocation::FreeCell(3), clLocation::Tableau(0, 0, 1)),
      Move(12, clLocation::Tableau(3, 2, 0), clLocation::FreeCell(0)),
  };
  for (const clMove& m : moves) {
    clMoveRecord record{};
    ASSERT_TRUE(fc.EncodeRecord(record, m));
    clMove back;
    ASSERT_TRUE(fc.DecodeRecord(record, back));
    EXPECT_EQ(back.moveId, m.moveId);
    EXPECT_TRUE(back.from == m.from);
    EXPECT_TRUE(back.to == m.to);
  }
  // Foundation fields are group, member, level.
  clMoveRecord record{};
  ASSERT_TRUE(fc.EncodeRecord(record, moves[0]));
  EXPECT_EQ(record[4 + 16], 1);       // toKind
  EXPECT_EQ(record[4 + 20], 2);       // group
  EXPECT_EQ(record[4 + 24], 3);       // member
  EXPECT_EQ(record[4 + 28], 11);      // level
  EXPECT_EQ(record[4 + 0], 2);        // fromKind: tableau
  EXPECT_EQ(record[4 + 12], 11);      // layer
  clMove out;
  // Sea Towers has eleven levels, six cells and ten rows.
  EXPECT_FALSE(sea.DecodeRecord(record, out));
  ASSERT_TRUE(sea.EncodeRecord(record, Move(1, clLocation::FreeCell(5), clLocation::Tableau(0, 9, 0))));
  EXPECT_TRUE(sea.DecodeRecord(record, out));
  EXPECT_FALSE(fc.DecodeRecord(record, out));
  // Kinds the family never records.
  EXPECT_FALSE(fc.EncodeRecord(record, Move(1, clLocation::Stock(0), clLocation::FreeCell(0))));
  record.fill(0);
  record[4] = 5;
  EXPECT_FALSE(fc.DecodeRecord(record, out));
  record[4] = 3;
  record[8] = 1;
  record[12] = 1;  // a cell's second field must be 0
  record[20] = 3;
  EXPECT_FALSE(fc.DecodeRecord(record, out));
}

// Pointer positions in tile units, as the screen hands them over.
clBoardPoint Centre(const clTile& t) { return {t.x + 0.5, t.y + 0.5}; }

TEST(FreeCellFamily, TheMouseDragsDropsAndClicks) {
  clRandom random;
  Board<clFreeCellRules> b(random);
  const clHitMetrics metrics{0.1, 0.1, 0.02, 0.02};
  const auto a = b.Column(0, {kEast, Circle(9), Bamboo(8)});
  const auto c = b.Column(2, {kSouth});
  b.Column(3, {Circle(4)});
  b.Foundation(0, kRedDragon);
  // A run is picked up with the tiles after it.
  clPickUp pick = b.PickUp(Centre(b.Tile(a[1])), metrics);
  ASSERT_EQ(pick.kind, clPickUp::kDrag);
  EXPECT_EQ(pick.tiles, (std::vector<int32_t>{a[1], a[2]}));
  // Dropped between columns: column 1 is empty and refuses a 9, the
  // neighbour to the right (column 2, a wind) takes it.
  clMove m;
  ASSERT_TRUE(b.DropMove(pick, {3.5, 4.0}, metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(2, 1, 0));
  // Onto a free cell: the one pointed at refuses a run of two; nothing.
  double x = 0, y = 0;
  b.CellPlace(2, x, y);
  EXPECT_FALSE(b.DropMove(pick, {x + 0.5, y + 0.5}, metrics, m));
  pick = b.PickUp(Centre(b.Tile(a[2])), metrics);
  ASSERT_TRUE(b.DropMove(pick, {x + 0.5, y + 0.5}, metrics, m));
  EXPECT_TRUE(m.to == clLocation::FreeCell(2));
  // Foundation tiles and a tile out of order refuse; an empty spot is nothing.
  EXPECT_EQ(b.PickUp(Centre(b.Tile(b.FoundationTile(0, 0))), metrics).kind, clPickUp::kRefused);
  EXPECT_EQ(b.PickUp({12.5, 9.5}, metrics).kind, clPickUp::kNothing);
  // A double-click sends a tile up, or refuses.
  EXPECT_EQ(b.DoubleClickMove(Centre(b.Tile(c[0])), metrics, m), clClick::kRefused);
  EXPECT_EQ(b.DoubleClickMove({12.5, 9.5}, metrics, m), clClick::kMissed);
  // A right-click finds any place: the 8 onto nothing but a cell.
  ASSERT_TRUE(b.TargetMove(Centre(b.Tile(a[2])), metrics, m));
  EXPECT_EQ(m.to.kind, clLocation::kFreeCell);
  ASSERT_TRUE(b.TargetMove(Centre(b.Tile(a[1])), metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(2, 1, 0));
}

TEST(FreeCellFamily, SeaTowersDropLandsOnlyOnNonEmptyNeighbours) {
  clRandom random;
  Board<clSeaTowersRules> b(random);
  const clHitMetrics metrics{0.1, 0.1, 0.02, 0.02};
  const auto a = b.Column(0, {kEast, Circle(5)});
  b.Column(2, {Circle(6)});
  // An empty column pointed at takes the tile.
  clPickUp pick = b.PickUp(Centre(b.Tile(a[1])), metrics);
  ASSERT_EQ(pick.kind, clPickUp::kDrag);
  clMove m;
  ASSERT_TRUE(b.DropMove(pick, {5.5, 3.0}, metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(3, 0, 0));
  ASSERT_TRUE(b.DropMove(pick, {3.5, 3.0}, metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(1, 0, 0));
  ASSERT_TRUE(b.DropMove(pick, {4.5, 3.0}, metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(2, 1, 0));
  // Column 2 refuses a bamboo; its empty neighbours are not tried.
  const int32_t bamboo = b.Cell(0, Bamboo(5));
  pick = b.PickUp(Centre(b.Tile(bamboo)), metrics);
  ASSERT_EQ(pick.kind, clPickUp::kDrag);
  EXPECT_FALSE(b.DropMove(pick, {4.5, 3.0}, metrics, m));
}

TEST(FreeCellFamily, AutomaticPlayAndHints) {
  clRandom random;
  Board<clSeaTowersRules> b(random);
  b.Foundation(0, kRedDragon);
  const auto col = b.Column(0, {Circle(7), Circle(1)});
  clMove m;
  ASSERT_TRUE(b.FindAutoMove(m));
  EXPECT_EQ(m.moveId, col[1]);
  EXPECT_TRUE(m.to == clLocation::Foundation(0, 1));
  ASSERT_TRUE(b.FindHint(m));
  EXPECT_EQ(m.to.kind, clLocation::kFoundation);
  ASSERT_TRUE(b.ApplyMove(m));
  // Step 2: a cell tile onto a column where it follows.
  const int32_t six = b.Cell(0, Circle(6));
  ASSERT_TRUE(b.FindHint(m));
  EXPECT_EQ(m.moveId, six);
  EXPECT_TRUE(m.to == clLocation::Tableau(0, 1, 0));
  // FreeCell: a tile out of place goes onto a column before into a cell.
  Board<clFreeCellRules> f(random);
  f.Column(0, {kEast, Circle(9)});
  const auto loose = f.Column(1, {kSouth, Bamboo(8)});
  ASSERT_TRUE(f.FindHint(m));
  EXPECT_EQ(m.moveId, loose[1]);
  EXPECT_TRUE(m.to == clLocation::Tableau(0, 2, 0));
}

}  // namespace
