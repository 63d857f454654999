// The Spider games: deals, the column display, each variant's building
// rule, movable runs, sequences sent up, the deal from the reserve, undo by
// replay, records and the mouse.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "freecell_board.h"
#include "spider_search.h"
#include "solitaire/solitairefactory.h"
#include "solitaire/spiderrules.h"

namespace {

using namespace freecell_board;

// Drops everything but the faces and keeps the order, so that a deal can be compared with a plain
// list.
std::vector<TileFace> Faces(const std::vector<clTile>& tiles) {
  std::vector<TileFace> faces;
  for (const clTile& t : tiles) faces.push_back(t.face);
  return faces;
}

TEST(SpiderFamily, DescriptorsAndOpeningLayout) {
  struct Case {
    const char* name;
    const char* key;
    int32_t tiles, help;
    std::size_t reserve;
  };
  // Twelve columns of six take 72 tiles and the reserve gets the rest: 132 - 72 = 60, 108 - 72 =
  // 36 and 144 - 72 = 72.
  const Case cases[] = {
      {"MahJongg Spider", "spider", 132, 1040, 60},
      {"Short Spider", "shortspider", 108, 1041, 36},
      {"Long Spider", "longspider", 144, 1042, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    clRandom random, reference;
    // Created by the display name, while the other tests use the key or the class. The descriptor
    // check below shows that the name leads to the right game.
    auto rules = CreateSolitaireRules(c.name, random);
    ASSERT_NE(rules, nullptr);
    const clGameDescriptor& d = rules->Descriptor();
    EXPECT_STREQ(d.key, c.key);
    EXPECT_EQ(d.tileCount, c.tiles);
    EXPECT_EQ(d.helpTopic, c.help);
    EXPECT_EQ(d.boardWidth, 16);
    EXPECT_EQ(d.boardHeight, 10);
    EXPECT_EQ(d.boardDepth, 15);
    EXPECT_EQ(d.menuId, 113);
    auto& s = static_cast<clSpiderRules&>(*rules);
    s.Deal(8);
    // Column c holds tiles 6c .. 6c+5: five face down piled in row 0, the
    // sixth face up alone in row 1.
    for (int col = 0; col < 12; ++col) {
      ASSERT_EQ(s.ColumnCount(col), 6);
      for (int r = 0; r < 6; ++r) {
        const clTile& t = s.Tile(s.ColumnTile(col, r));
        EXPECT_EQ(t.id, 6 * col + r);
        EXPECT_EQ(t.faceDown, r < 5);
        EXPECT_DOUBLE_EQ(t.x, col + 4.0);
        EXPECT_DOUBLE_EQ(t.y, r < 5 ? 0.5 : 1.5);
        EXPECT_DOUBLE_EQ(t.z, r < 5 ? r : 0.0);
        // DisplayTile takes level, column and row. The cast drops the half-row offset, so y = 0.5
        // is row 0 and y = 1.5 is row 1.
        EXPECT_EQ(s.DisplayTile(static_cast<int>(t.z), col, static_cast<int>(t.y)), t.id);
      }
    }
    ASSERT_EQ(s.Reserve().size(), c.reserve);
    for (std::size_t k = 0; k < s.Reserve().size(); ++k) {
      const clTile& t = s.Tile(s.Reserve()[k]);
      // The reserve continues the numbering where the columns stop, at 72.
      EXPECT_EQ(t.id, 72 + static_cast<int32_t>(k));
      EXPECT_TRUE(t.faceDown);
      EXPECT_TRUE(t.inPlay);
      EXPECT_DOUBLE_EQ(t.x, 1.0);
      EXPECT_DOUBLE_EQ(t.y, 8.5);
    }
    EXPECT_EQ(s.Score(), 0);
    EXPECT_TRUE(s.CanDeal());
    EXPECT_EQ(s.StatusTexts(), std::vector<std::string>{" reserve: " + std::to_string(c.reserve)});
    reference.Seed(8);
    // Makes the draws one shuffle needs, one per tile with a shrinking range. Equal generator
    // states afterwards show that the deal drew exactly as often, with nothing drawn on the side.
    for (int i = 0; i < c.tiles; ++i) reference.Next(0, c.tiles - i);
    EXPECT_EQ(random.State(), reference.State());
    // The counts must add up to the set: 27 x 4 = 108 for Short Spider, 30 x 4 + 4 x 3 = 132 for
    // Spider, and another 4 x 3 = 144 for Long Spider.
    std::map<TileFace, int> n;
    for (TileFace f : Faces(s.Tiles())) ++n[f];
    for (TileFace f = 0; f < 27; ++f) EXPECT_EQ(n[f], 4);
    for (TileFace f = 27; f < 30; ++f) EXPECT_EQ(n[f], c.tiles == 108 ? 0 : 4);
    for (TileFace f = 30; f < 34; ++f) EXPECT_EQ(n[f], c.tiles == 108 ? 0 : 3);
    for (TileFace f = 34; f < 38; ++f) EXPECT_EQ(n[f], c.tiles == 144 ? 3 : 0);
  }
}

TEST(SpiderFamily, LastGameNumberIsDealt) {
  clRandom random;
  clShortSpiderRules s(random);
  s.Deal(2147483647);
  std::vector<TileFace> expected;
  for (int i = 0; i < 108; ++i) expected.push_back(i / 4);
  // With this seed the generator stays at 2147483647, as the last check confirms, so each draw is
  // that number reduced to the range. The first step swaps place 107 with 2147483647 % 108 = 91.
  for (int i = 0; i < 108; ++i) std::swap(expected[107 - i], expected[2147483647 % (108 - i)]);
  EXPECT_EQ(Faces(s.Tiles()), expected);
  EXPECT_EQ(random.State(), 2147483647);
}

// A column stacks at most max(5, (n + 3) / 6) tiles in a display row; face-up
// tiles get rows of their own while the column fits into nine rows.
TEST(SpiderFamily, ColumnDisplay) {
  using W = clSpiderRules;
  // True means face down. With six tiles the limit is max(5, 9 / 6) = 5, so the five face-down
  // tiles just fill row 0 and the face-up one starts row 1.
  std::vector<bool> dealt(6, true);
  dealt[5] = false;
  auto walk = W::DisplayWalk(dealt, W::kNoFocus);
  EXPECT_EQ(walk[4].row, 0);
  EXPECT_EQ(walk[4].level, 4);
  EXPECT_EQ(walk[5].row, 1);
  // 5 face down and 40 face up: rows of up to eight stacked tiles.
  std::vector<bool> tall(45, false);
  for (int i = 0; i < 5; ++i) tall[i] = true;
  walk = W::DisplayWalk(tall, W::kNoFocus);
  int deepest = 0;
  for (const auto& cell : walk) deepest = std::max(deepest, cell.level);
  EXPECT_EQ(deepest, 8 - 1);
  EXPECT_LT(walk.back().row, W::kDisplayRows);
  // Eighty tiles still fit the grid.
  walk = W::DisplayWalk(std::vector<bool>(80, false), W::kNoFocus);
  EXPECT_LT(walk.back().row, W::kDisplayRows);
  for (const auto& cell : walk) EXPECT_LT(cell.level, W::kDisplayLevels);
  // Few face-up tiles: one to a row.
  walk = W::DisplayWalk({true, false, false, false}, W::kNoFocus);
  EXPECT_EQ(walk[3].row, 3);
}

// Asks whether one tile may go onto a given column. The tile lies on a face-down north wind in
// column 1, so it moves alone from row 1. The target row must be the first free one, which is the
// column's size: 0 for an empty column.
template <typename Rules>
bool Onto(std::vector<TileFace> column, TileFace tile) {
  clRandom random;
  SpiderBoard<Rules> b(random);
  if (!column.empty()) b.Column(0, column);
  const auto moved = b.Column(1, {kNorth, tile}, 1);
  return b.IsLegalMove(Move(moved[1], clLocation::Tableau(1, 1), clLocation::Tableau(0, static_cast<int>(column.size()))));
}

TEST(SpiderFamily, EachGamesTableauRule) {
  struct Case {
    const char* what;
    std::vector<TileFace> column;
    TileFace tile;
    bool spider, shortSpider, longSpider;
  };
  // Read as a whole, the table gives the building order from the top down: flower, wind, 9 to 1,
  // dragon. Short Spider stops at the suits, Spider adds winds and dragons, and Long Spider adds
  // the flower. An empty column takes any tile in all three.
  const Case cases[] = {
      {"one lower, other suit", {Bamboo(6)}, Circle(5), true, true, true},
      {"one lower, same suit", {Circle(6)}, Circle(5), true, true, true},
      {"two lower", {Circle(7)}, Circle(5), false, false, false},
      {"a 9 on a wind", {kEast}, Circle(9), true, false, true},
      {"a dragon on a 1", {Circle(1)}, kRedDragon, true, false, true},
      {"a suit tile on a 1", {Circle(1)}, Bamboo(1), false, false, false},
      {"anything on a dragon", {kRedDragon}, Circle(9), false, false, false},
      {"a wind on a flower", {Flower(1)}, kEast, false, false, true},
      {"a 9 on a flower", {Flower(1)}, Circle(9), false, false, false},
      {"any tile into an empty column", {}, Circle(4), true, true, true},
      {"a dragon into an empty column", {}, kRedDragon, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Onto<clSpiderRules>(c.column, c.tile), c.spider);
    EXPECT_EQ(Onto<clShortSpiderRules>(c.column, c.tile), c.shortSpider);
    EXPECT_EQ(Onto<clLongSpiderRules>(c.column, c.tile), c.longSpider);
  }
}

// Ranks in order but mixed suits can be built, yet move only in parts.
TEST(SpiderFamily, MixedSuitsDoNotMoveAsOneRun) {
  clRandom random;
  SpiderBoard<clSpiderRules> b(random);
  const auto col = b.Column(0, {kNorth, Circle(6), Bamboo(5), Bamboo(4)}, 1);
  // The 6 would fit on this 7 by rank, so the refusal of the first move can come only from the
  // mixed run behind it.
  b.Column(1, {Character(7)});
  EXPECT_FALSE(b.MovableRun(0, 1));
  // The 5 and 4 share a suit, so the lower part of the column moves without the 6.
  EXPECT_TRUE(b.MovableRun(0, 2));
  EXPECT_FALSE(b.MovableRun(0, 0));  // face down
  EXPECT_FALSE(b.IsLegalMove(Move(col[1], clLocation::Tableau(0, 1), clLocation::Tableau(1, 1))));
  const clMove part = Move(col[2], clLocation::Tableau(0, 2), clLocation::Tableau(1, 1));
  EXPECT_FALSE(b.IsLegalMove(part));  // a 5 on a 7
  b.Column(2, {Circle(6)});
  // Building ignores the suit, so a run of bamboos may land on a circle.
  EXPECT_TRUE(b.IsLegalMove(Move(col[2], clLocation::Tableau(0, 2), clLocation::Tableau(2, 1))));
  // Never within one column.
  EXPECT_FALSE(b.IsLegalMove(Move(col[2], clLocation::Tableau(0, 2), clLocation::Tableau(0, 4))));
}

// Lists one complete sequence from top to bottom. Faces are suit * 9 + rank - 1, so suit 1 runs
// from 17 for the 9 down to 9 for the 1. The length is 9, 11 with honours, or 12 with the flower
// as well.
std::vector<TileFace> Sequence(int suit, bool honours, bool flower) {
  std::vector<TileFace> faces;
  if (flower) faces.push_back(Flower(1));
  if (honours) faces.push_back(kEast);
  for (int rank = 9; rank >= 1; --rank) faces.push_back(suit * 9 + rank - 1);
  if (honours) faces.push_back(kWhiteDragon);
  return faces;
}

template <typename Rules>
void SequenceGoesUp(bool honours, bool flower, int32_t score) {
  clRandom random;
  SpiderBoard<Rules> s(random);
  std::vector<TileFace> faces = Sequence(1, honours, flower);
  // A face-down tile under the sequence, so that the test can see it turned up once the sequence
  // has gone.
  faces.insert(faces.begin(), kNorth);
  const std::vector<int32_t> col = s.Column(0, faces, 1);
  // A player may choose any empty foundation, here pile 5, whereas the automatic move below takes
  // the first, pile 0.
  const clMove up = Move(col[1], clLocation::Tableau(0, 1), clLocation::Foundation(5, 0));
  ASSERT_TRUE(s.IsLegalMove(up));
  clMove automatic;
  ASSERT_TRUE(s.FindAutoMove(automatic));
  EXPECT_TRUE(automatic.to == clLocation::Foundation(0, 0));
  ASSERT_TRUE(s.ApplyMove(up));
  EXPECT_EQ(s.Score(), score);
  // The sequence's last tile stays in play as the one shown on the foundation, while the others
  // leave play. The score still counts the whole sequence.
  EXPECT_EQ(s.FoundationTile(5), col.back());
  for (std::size_t k = 1; k + 1 < col.size(); ++k) EXPECT_FALSE(s.Tile(col[k]).inPlay) << k;
  EXPECT_TRUE(s.Tile(col.back()).inPlay);
  // The tile left behind turns up.
  EXPECT_FALSE(s.Tile(col[0]).faceDown);
  // The run has left column 0, so the same tile id at its old place must no longer be accepted.
  EXPECT_FALSE(s.IsLegalMove(Move(col[1], clLocation::Tableau(0, 1), clLocation::Foundation(6, 0))));
}

TEST(SpiderFamily, ACompleteSequenceGoesUp) {
  SequenceGoesUp<clSpiderRules>(true, false, 11);
  SequenceGoesUp<clShortSpiderRules>(false, false, 9);
  SequenceGoesUp<clLongSpiderRules>(true, true, 12);
}

TEST(SpiderFamily, ASequenceWithATileAfterItStays) {
  clRandom random;
  SpiderBoard<clSpiderRules> b(random);
  std::vector<TileFace> faces = Sequence(0, true, false);
  // The sequence itself is complete. One tile lying on its end is enough to hold it back, since a
  // run moves with everything below it.
  faces.push_back(Circle(5));
  const auto col = b.Column(0, faces);
  EXPECT_FALSE(b.IsLegalMove(Move(col[0], clLocation::Tableau(0, 0), clLocation::Foundation(0, 0))));
  // Nine to one alone is no complete sequence in Spider.
  SpiderBoard<clSpiderRules> n(random);
  const auto nine = n.Column(0, Sequence(2, false, false));
  EXPECT_FALSE(n.IsLegalMove(Move(nine[0], clLocation::Tableau(0, 0), clLocation::Foundation(0, 0))));
  clMove m;
  // The automatic move must apply the same test of completeness, or it would send up what the
  // player may not.
  EXPECT_FALSE(n.FindAutoMove(m));
}

TEST(SpiderFamily, TheDealNeedsEveryColumnFilled) {
  clRandom random;
  SpiderBoard<clSpiderRules> b(random);
  // Column 11 stays empty while the others hold two tiles each, which is exactly what the rule
  // forbids.
  for (int c = 0; c < 11; ++c) b.Column(c, {Circle(5), Circle(4)}, 1);
  std::vector<int32_t> reserve;
  for (int k = 0; k < 12; ++k) reserve.push_back(b.ReserveTile(Bamboo(1 + k % 9)));
  clMove deal;
  // ReserveDeal only describes the deal and does not judge it, so it succeeds here although the
  // move is illegal. Tableau(0, 0) stands for the deal as a whole: column 0 already holds two
  // tiles, so it is no real landing place.
  ASSERT_TRUE(b.ReserveDeal(deal));
  EXPECT_EQ(deal.moveId, reserve.back());
  EXPECT_TRUE(deal.from == clLocation::Stock(11));
  EXPECT_TRUE(deal.to == clLocation::Tableau(0, 0));
  EXPECT_FALSE(b.IsLegalMove(deal));
  EXPECT_FALSE(b.CanDeal());
  EXPECT_FALSE(b.DealMove(deal));
  clRefusal why;
  // A click on the stock must explain itself, so the refusal carries both a status line and a
  // message for the player.
  EXPECT_FALSE(b.StockClickMove(deal, why));
  EXPECT_EQ(why.status, " cannot deal from reserve when columns are empty");
  EXPECT_EQ(why.message, "All tableau piles must be filled prior to a deal.");
  // Filled: dealt one to each column, the reserve's top onto column 0.
  b.Column(11, {kNorth});
  ASSERT_TRUE(b.CanDeal());
  ASSERT_TRUE(b.StockClickMove(deal, why));
  EXPECT_TRUE(b.PlaysBlock(deal));
  ASSERT_TRUE(b.ApplyMove(deal));
  EXPECT_TRUE(b.Reserve().empty());
  for (int c = 0; c < 12; ++c) {
    const int32_t id = b.ColumnTile(c, b.ColumnCount(c) - 1);
    // The reserve is dealt from its end: column 0 gets reserve[11] and column 11 gets reserve[0].
    EXPECT_EQ(id, reserve[11 - c]);
    EXPECT_FALSE(b.Tile(id).faceDown);
  }
  // An empty reserve: nothing to say, just no deal.
  EXPECT_FALSE(b.StockClickMove(deal, why = clRefusal{}));
  EXPECT_TRUE(why.message.empty());

  // With an empty column the deal is still allowed when no column holds
  // more than one tile.
  SpiderBoard<clShortSpiderRules> few(random);
  for (int c = 1; c < 12; ++c) few.Column(c, {Circle(5)});
  // A single reserve tile is enough: a deal is legal even when it cannot reach every column.
  few.ReserveTile(Circle(1));
  ASSERT_TRUE(few.ReserveDeal(deal));
  EXPECT_TRUE(few.IsLegalMove(deal));
  // CanDeal is the stricter question, whether all columns are filled. It may say no to a deal that
  // IsLegalMove and the stock click both allow.
  EXPECT_FALSE(few.CanDeal());
  EXPECT_TRUE(few.StockClickMove(deal, why));
}

// Moves, a deal among them, taken back by replay one at a time: each
// position is the one before the move.
TEST(SpiderFamily, UndoReplaysToThePositionBefore) {
  clRandom random;
  clSpiderRules s(random);
  s.Deal(21);
  clMoveList history;
  std::vector<std::string> keys{spider_search::Key(s)};
  clMove m;
  bool dealt = false;
  for (int i = 0; i < 40; ++i) {
    clMove deal;
    const bool hint = s.FindHint(m);
    // Puts one deal into the game, at the fourth move or as soon as the hints run out, whichever
    // comes first. The deal overwrites the hint in m, and later moves follow the hints again.
    if (!dealt && (i == 3 || !hint) && s.DealMove(deal)) {
      m = deal;
      dealt = true;
    } else if (!hint) {
      break;
    }
    ASSERT_TRUE(s.IsLegalMove(m)) << i;
    ASSERT_TRUE(s.ApplyMove(m));
    history.AppendMove(m.moveId, m.from, m.to);
    keys.push_back(spider_search::Key(s));
  }
  // Without a deal in the history, the test would miss the move that changes all columns at once.
  ASSERT_TRUE(dealt);
  ASSERT_GT(history.End(), 5u);
  while (const clMove* back = history.StepBack()) {
    ASSERT_TRUE(s.UndoMove(*back, history));
    // keys[n] was stored after n moves, and Position() is the number of moves left after stepping
    // back, so the two line up.
    EXPECT_EQ(spider_search::Key(s), keys[history.Position()]) << history.Position();
  }
  EXPECT_EQ(s.Reserve().size(), 60u);
}

TEST(SpiderFamily, RecordsRoundTripAndDamagedOnesAreRefused) {
  clRandom random;
  clSpiderRules s(random);
  // The first two moves use the far ends of the ranges: column 11, row 79, foundation 11 and the
  // last of the 60 reserve places.
  const clMove moves[] = {
      Move(3, clLocation::Tableau(11, 79), clLocation::Foundation(11, 0)),
      Move(140, clLocation::Stock(59), clLocation::Tableau(0, 0)),
      Move(9, clLocation::Tableau(4, 7), clLocation::Tableau(5, 6)),
  };
  for (const clMove& m : moves) {
    clMoveRecord record{};
    ASSERT_TRUE(s.EncodeRecord(record, m));
    clMove back;
    ASSERT_TRUE(s.DecodeRecord(record, back));
    EXPECT_EQ(back.moveId, m.moveId);
    EXPECT_TRUE(back.from == m.from);
    EXPECT_TRUE(back.to == m.to);
  }
  clMoveRecord record{};
  ASSERT_TRUE(s.EncodeRecord(record, moves[0]));
  // Pile 11 is stored as group 11 / 4 = 2 and member 11 % 4 = 3.
  EXPECT_EQ(record[24], 2);  // group
  EXPECT_EQ(record[28], 3);  // member
  clMove out;
  record[32] = 1;  // a foundation place has level 0 only
  EXPECT_FALSE(s.DecodeRecord(record, out));
  EXPECT_FALSE(s.EncodeRecord(record, Move(1, clLocation::FreeCell(0), clLocation::Tableau(0, 0))));
  record.fill(0);
  // Kind 2 on both sides is valid and the remaining fields are zero, so column 12 is the one thing
  // wrong with this record.
  record[4] = 2;
  record[8] = 12;  // column 12
  record[20] = 2;
  EXPECT_FALSE(s.DecodeRecord(record, out));
}

// Gives the middle of a tile as drawn: each level shifts it left and up by the depth. A tile at x
// = 4, y = 0.5, z = 1 with a depth of 0.1 has its centre at (4.4, 0.9).
clBoardPoint Centre(const clTile& t, const clHitMetrics& m) {
  return {t.x - t.z * m.depthX + 0.5, t.y - t.z * m.depthY + 0.5};
}

TEST(SpiderFamily, TheMouse) {
  clRandom random;
  SpiderBoard<clSpiderRules> b(random);
  const clHitMetrics metrics{0.1, 0.1, 0.02, 0.02};
  const auto a = b.Column(0, {kNorth, kNorth, Circle(7), Circle(6)}, 2);
  b.Column(1, {Bamboo(8)});
  b.Column(2, {Bamboo(9)});
  b.ReserveTile(Circle(2));
  EXPECT_EQ(b.PickUp(Centre(b.Tile(a[0]), metrics), metrics).kind, clPickUp::kRefused);
  clPickUp pick = b.PickUp(Centre(b.Tile(a[2]), metrics), metrics);
  ASSERT_EQ(pick.kind, clPickUp::kDrag);
  // Picking up a tile takes along everything below it, here the 7 and the 6 of one suit.
  EXPECT_EQ(pick.tiles, (std::vector<int32_t>{a[2], a[3]}));
  clMove m;
  // Dropped on column 2 (a 9 refuses a 7): its left neighbour takes it.
  ASSERT_TRUE(b.DropMove(pick, {6.5, 3.0}, metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(1, 1));
  // Here 14.5 points at column 10, which is empty and takes the run at row 0.
  ASSERT_TRUE(b.DropMove(pick, {14.5, 3.0}, metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(10, 0));
  EXPECT_FALSE(b.DropMove(pick, {2.5, 9.9}, metrics, m));
  // The reserve place deals.
  EXPECT_EQ(b.PickUp({1.5, 9.0}, metrics).kind, clPickUp::kDeal);
  EXPECT_EQ(b.PickUp({13.5, 9.0}, metrics).kind, clPickUp::kNothing);
  // A right-click: any column that takes the run.
  ASSERT_TRUE(b.TargetMove(Centre(b.Tile(a[2]), metrics), metrics, m));
  EXPECT_TRUE(m.to == clLocation::Tableau(1, 1));
  // Empty columns would take the 6, but a double-click does not look for such a move. That is left
  // to the right-click above.
  EXPECT_EQ(b.DoubleClickMove(Centre(b.Tile(a[3]), metrics), metrics, m), clClick::kRefused);
}

}  // namespace
