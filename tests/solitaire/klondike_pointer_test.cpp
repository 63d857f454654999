// What the mouse means: presses, drops with their retries, double and right
// clicks, the stock click; and what the screen is told to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "klondike_board.h"
#include "solitaire/klondikerules.h"

using namespace klondike_board;

namespace {

const clHitMetrics kMetrics{0.1, 0.1, 0.05, 0.05};

// The middle of a tile's face as drawn.
clBoardPoint On(const clSolitaireRules& r, int32_t id) {
  const clTile& t = r.Tile(id);
  return {t.x - t.z * kMetrics.depthX + 0.5, t.y - t.z * kMetrics.depthY + 0.5};
}

// The lower right corner of a tile's face, which the tiles stacked on it
// leave showing.
clBoardPoint Corner(const clSolitaireRules& r, int32_t id) {
  const clTile& t = r.Tile(id);
  return {t.x - t.z * kMetrics.depthX + 0.9, t.y - t.z * kMetrics.depthY + 0.9};
}

clBoardPoint OnColumn(int column, double y = 2.0) { return {column + 4.5, y}; }

TEST(KlondikePointer, PressesOnTilesAndPlaces) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  const std::vector<int32_t> col = b.Column(0, {Circle(9), Bamboo(8), kEast}, 2);
  const int32_t up = b.Foundation(4, kGreenDragon);
  b.StockTile(kWest);

  clPickUp p = b.PickUp(On(b, col[2]), kMetrics);
  EXPECT_EQ(p.kind, clPickUp::kDrag);
  EXPECT_TRUE(p.origin == clLocation::Tableau(0, 2));
  EXPECT_EQ(p.tiles, std::vector<int32_t>{col[2]});
  EXPECT_EQ(b.PickUp(On(b, col[1]), kMetrics).kind, clPickUp::kRefused) << "face down";
  EXPECT_EQ(b.PickUp(On(b, up), kMetrics).kind, clPickUp::kRefused) << "on a foundation";
  // The shrunk edge of a tile is no hit.
  const clTile& east = b.Tile(col[2]);
  EXPECT_EQ(b.PickUp({east.x + 0.02, east.y + 0.9}, kMetrics).kind, clPickUp::kNothing);
  EXPECT_EQ(b.PickUp({0.8, 8.8}, kMetrics).kind, clPickUp::kDeal) << "the stock";
  EXPECT_EQ(b.PickUp({2.5, 8.8}, kMetrics).kind, clPickUp::kDeal) << "the empty waste";
  const int32_t w = b.WasteTile(Circle(3));
  p = b.PickUp({2.5, 8.8}, kMetrics);
  EXPECT_EQ(p.kind, clPickUp::kDrag);
  EXPECT_TRUE(p.origin == clLocation::Waste(0));
  EXPECT_EQ(p.tiles, std::vector<int32_t>{w});
}

// A stacked face-up tile is spread first; then it starts a drag that carries
// every tile above it.
TEST(KlondikePointer, StackedTilesSpreadThenDrag) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  std::vector<TileFace> faces(22, Circle(2));
  const std::vector<int32_t> col = b.Column(11, faces, 11);
  ASSERT_EQ(b.Tile(col[13]).z, 1.0);
  EXPECT_EQ(b.PickUp(On(b, col[13]), kMetrics).origin.Row(), 15) << "the top of the stack covers its middle";
  clPickUp p = b.PickUp(Corner(b, col[13]), kMetrics);
  ASSERT_EQ(p.kind, clPickUp::kSpread);
  EXPECT_TRUE(p.origin == clLocation::Tableau(11, 13));
  b.Spread(p.origin);
  EXPECT_EQ(b.Tile(col[13]).z, 0.0);
  p = b.PickUp(On(b, col[13]), kMetrics);
  ASSERT_EQ(p.kind, clPickUp::kDrag);
  EXPECT_EQ(p.tiles, std::vector<int32_t>(col.begin() + 13, col.end()));
}

TEST(KlondikePointer, ColumnDropsTryTheLeftThenTheRightNeighbour) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  b.Column(3, {Bamboo(5)});
  b.Column(4, {Circle(5)});
  b.Column(5, {Bamboo(5)});
  b.Column(6, {Circle(5)});
  b.Column(7, {Circle(5)});
  b.WasteTile(Circle(4));
  const clPickUp drag = b.PickUp({2.5, 8.8}, kMetrics);
  ASSERT_EQ(drag.kind, clPickUp::kDrag);
  struct Case {
    int dropOn;
    int landsOn;  // -1: no move
  };
  for (const Case c : {Case{3, 3}, Case{4, 3}, Case{5, 5}, Case{6, 5}, Case{7, -1}, Case{0, -1}}) {
    clMove m;
    const bool moved = b.DropMove(drag, OnColumn(c.dropOn), kMetrics, m);
    EXPECT_EQ(moved, c.landsOn >= 0) << c.dropOn;
    if (moved) {
      EXPECT_TRUE(m.to == clLocation::Tableau(c.landsOn, 1)) << c.dropOn;
      EXPECT_TRUE(m.from == clLocation::Waste(0));
      EXPECT_TRUE(b.IsLegalMove(m));
    }
  }
  clMove m;
  EXPECT_TRUE(b.DropMove(drag, OnColumn(4, 10.4), kMetrics, m)) << "row 9 of the column still counts";
  EXPECT_FALSE(b.DropMove(drag, OnColumn(4, 10.6), kMetrics, m));
  EXPECT_FALSE(b.DropMove(drag, {2.5, 5.0}, kMetrics, m)) << "beside every pile";
}

TEST(KlondikePointer, FoundationDropsFindThePileThatFits) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  b.Group(0, 1, kRedDragon, 0);
  b.Foundation(0, Circle(1));
  b.WasteTile(Circle(1));
  const clPickUp drag = b.PickUp({2.5, 8.8}, kMetrics);
  clMove m;
  // Member 3 (right) is free at level 1.
  ASSERT_TRUE(b.DropMove(drag, {2.5, 1.5}, kMetrics, m));
  EXPECT_TRUE(m.to == clLocation::Foundation(3, 1));
  // Member 0 (left) already holds its 1: the tile goes to the first pile
  // that takes it.
  ASSERT_TRUE(b.DropMove(drag, {0.4, 1.4}, kMetrics, m));
  EXPECT_TRUE(m.to == clLocation::Foundation(1, 1));
  // Group 1 has no dragons: still the first pile that takes it.
  ASSERT_TRUE(b.DropMove(drag, {1.5, 3.2}, kMetrics, m));
  EXPECT_TRUE(m.to == clLocation::Foundation(1, 1));
}

TEST(KlondikePointer, DoubleClickSendsATileUp) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  const int32_t dragon = b.Column(2, {kWhiteDragon})[0];
  const int32_t east = b.Column(3, {kEast})[0];
  clMove m;
  EXPECT_EQ(b.DoubleClickMove(On(b, dragon), kMetrics, m), clClick::kMove);
  EXPECT_TRUE(m.to == clLocation::Foundation(0, 0));
  EXPECT_EQ(b.DoubleClickMove(On(b, east), kMetrics, m), clClick::kRefused);
  EXPECT_EQ(b.DoubleClickMove({10.5, 5.0}, kMetrics, m), clClick::kMissed);
}

// A right click sends the tile to a place that takes it; clicked again, it
// goes on to the next such column.
TEST(KlondikePointer, RightClicksCycleThroughTheColumnsThatTakeATile) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  b.Column(1, {Bamboo(9)});
  b.Column(9, {Character(9)});
  const int32_t eight = b.Column(6, {kWest, Circle(8)})[1];
  std::vector<int> columns;
  for (int k = 0; k < 3; ++k) {
    clMove m;
    ASSERT_TRUE(b.TargetMove(On(b, eight), kMetrics, m));
    ASSERT_TRUE(b.ApplyMove(m));
    columns.push_back(m.to.Column());
  }
  EXPECT_EQ(columns, (std::vector<int>{1, 9, 1}));
  clMove m;
  EXPECT_FALSE(b.TargetMove({10.5, 5.0}, kMetrics, m));
}

TEST(KlondikePointer, StockClickDealsThenRedeals) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  const int32_t s = b.StockTile(kNorth);
  clMove m;
  ASSERT_TRUE(b.DealMove(m));
  EXPECT_EQ(m.moveId, s);
  EXPECT_TRUE(m.from == clLocation::Stock(0));
  EXPECT_TRUE(m.to == clLocation::Waste(0));
  ASSERT_TRUE(b.ApplyMove(m));
  ASSERT_TRUE(b.DealMove(m));
  EXPECT_TRUE(m.from == clLocation::Waste(1));
  EXPECT_TRUE(m.to == clLocation::Stock(0));
  ASSERT_TRUE(b.ApplyMove(m));
  Board<clKlondikeRules> empty(random);
  EXPECT_FALSE(empty.DealMove(m)) << "nothing to deal or turn";
}

TEST(KlondikeShow, DrawOrderPlaceholdersAndDestinations) {
  clRandom random;
  clKlondikeRules k(random);
  k.Deal(12);
  clMove m;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(k.DealMove(m));
    ASSERT_TRUE(k.ApplyMove(m));
  }
  const std::vector<int32_t> order = k.DrawOrder();
  ASSERT_EQ(order.size(), 78u + 1 + 2);
  EXPECT_EQ(order[0], k.Stock().back());
  EXPECT_EQ(order[1], k.Waste()[1]);
  EXPECT_EQ(order[2], k.Waste()[2]);
  EXPECT_EQ(std::set<int32_t>(order.begin(), order.end()).size(), order.size());
  // Lower display levels first, so stacked tiles cover the ones below.
  for (std::size_t i = 4; i < order.size(); ++i) EXPECT_LE(k.Tile(order[i - 1]).z, k.Tile(order[i]).z);

  const std::vector<clPlaceholder> marks = k.Placeholders();
  ASSERT_EQ(marks.size(), 26u);
  EXPECT_EQ(marks[0].image, 16);
  EXPECT_DOUBLE_EQ(marks[5].x, 1.0);  // group 1, member 1 (top)
  EXPECT_DOUBLE_EQ(marks[5].y, 3.0);
  EXPECT_DOUBLE_EQ(marks[12].x, 4.0);
  EXPECT_DOUBLE_EQ(marks[12].y, 0.5);

  // A column of three: the next free display row is the fourth... as laid out.
  const clMove toColumn = {false, 0, 0, true, k.Waste().back(), clLocation::Waste(2), clLocation::Tableau(2, 3)};
  double x = 0, y = 0, z = 0;
  ASSERT_TRUE(k.Destination(toColumn, x, y, z));
  EXPECT_DOUBLE_EQ(x, 6.0);
  EXPECT_DOUBLE_EQ(y, k.Tile(k.ColumnTile(2, 2)).y + 1.0);
  const clMove up = {false, 0, 0, true, k.Waste().back(), clLocation::Waste(2), clLocation::Foundation(10, 0)};
  ASSERT_TRUE(k.Destination(up, x, y, z));
  EXPECT_DOUBLE_EQ(x, 1.0);
  EXPECT_DOUBLE_EQ(y, 6.5);
  EXPECT_DOUBLE_EQ(z, 0.0);
}

TEST(KlondikeShow, AGroupMarkShowsItsDragon) {
  struct Case {
    TileFace dragon;
    int image;
  };
  for (const Case c : {Case{kRedDragon, 17}, Case{kWhiteDragon, 18}, Case{kGreenDragon, 19}}) {
    clRandom random;
    Board<clKlondikeRules> b(random);
    b.Foundation(6, c.dragon);
    const std::vector<clPlaceholder> marks = b.Placeholders();
    for (int i = 0; i < 12; ++i) EXPECT_EQ(marks[i].image, i / 4 == 1 ? c.image : 16) << i;
  }
}

}  // namespace
