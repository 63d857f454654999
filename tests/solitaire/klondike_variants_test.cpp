// What each variant changes: redeals, the tiles per deal, status texts,
// stock picture and hints.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "klondike_board.h"
#include "solitaire/klondikerules.h"
#include "solitaire/solitairefactory.h"

using namespace klondike_board;

namespace {

clKlondikeRules& AsKlondike(std::unique_ptr<clSolitaireRules>& rules) { return static_cast<clKlondikeRules&>(*rules); }

int StockImage(const clSolitaireRules& rules) {
  for (const clPlaceholder& p : rules.Placeholders()) {
    if (p.x == 0.5 && p.y == 8.5) return p.image;
  }
  return -1;
}

// Deals a real game's stock out completely; the waste then holds it all.
void DealOut(clKlondikeRules& k) {
  clMove m;
  while (!k.Stock().empty() && k.FindStockMove(m)) ASSERT_TRUE(k.ApplyMove(m));
}

TEST(KlondikeVariants, RedealsAndWhatShowsThem) {
  struct Case {
    const char* game;
    bool redeals;
    const char* text;
  };
  const Case cases[] = {
      {"klondike", true, " unlimited"},          {"strictklondike", false, " no redeals"},
      {"looseklondike", false, " no redeals"},   {"freeklondike", false, " no redeals"},
      {"klondikedealthree", true, " unlimited"}, {"klondikegoldrush", true, " redeals: 2 "},
      {"longklondike", true, " unlimited"},
  };
  for (const Case& c : cases) {
    clRandom random;
    auto rules = CreateSolitaireRules(c.game, random);
    clKlondikeRules& k = AsKlondike(rules);
    k.Deal(3);
    EXPECT_TRUE(k.CanDeal()) << c.game;
    EXPECT_EQ(StockImage(k), c.redeals ? 14 : 15) << c.game;
    DealOut(k);
    const std::size_t waste = k.Waste().size();
    clMove redeal;
    EXPECT_EQ(k.CanDeal(), c.redeals) << c.game;
    EXPECT_EQ(k.DealMove(redeal), c.redeals) << c.game;
    EXPECT_EQ(k.RedealMove(redeal), c.redeals) << c.game;
    const clMove turn = {
        false, 0, 0, true, k.Waste().back(), clLocation::Waste(static_cast<int32_t>(waste)), clLocation::Stock(0)};
    EXPECT_EQ(k.IsLegalMove(turn), c.redeals) << c.game;
    const std::vector<std::string> status = k.StatusTexts();
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[0], " stock: 0");
    EXPECT_EQ(status[1], " waste: " + std::to_string(waste));
    EXPECT_EQ(status[2], c.text) << c.game;
    EXPECT_EQ(k.StatusWidths(), (std::vector<std::string>{" stock: 000", " waste: 000", " no redeals"}));
  }
}

TEST(KlondikeVariants, TilesPerDeal) {
  struct Case {
    const char* game;
    std::vector<std::size_t> firstPass;  // waste sizes after each deal of a stock of 54
  };
  const Case cases[] = {
      {"klondike", {1, 2, 3}},
      {"klondikedealthree", {3, 6, 9}},
      {"klondikegoldrush", {3, 6, 9}},
      {"strictklondike", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    clRandom random;
    auto rules = CreateSolitaireRules(c.game, random);
    clKlondikeRules& k = AsKlondike(rules);
    k.Deal(8);
    const std::vector<int32_t> stock = k.Stock();
    for (std::size_t size : c.firstPass) {
      clMove deal;
      ASSERT_TRUE(k.DealMove(deal));
      EXPECT_EQ(deal.moveId, k.Stock().back()) << "the first tile dealt names the move";
      EXPECT_EQ(k.MovedTiles(deal).size(), size - k.Waste().size());
      ASSERT_TRUE(k.ApplyMove(deal));
      EXPECT_EQ(k.Waste().size(), size) << c.game;
    }
    // Dealt one after the other from the top: the stock's order reversed.
    for (std::size_t i = 0; i < k.Waste().size(); ++i) {
      EXPECT_EQ(k.Waste()[i], stock[stock.size() - 1 - i]);
      EXPECT_FALSE(k.Tile(k.Waste()[i]).faceDown);
      EXPECT_DOUBLE_EQ(k.Tile(k.Waste()[i]).x, 2.0);
    }
  }
}

// Gold Rush: three tiles a deal in the first pass, two in the second, one in
// the third; no fourth pass.
TEST(KlondikeVariants, GoldRushDealsThreeTwoOneThenStops) {
  clRandom random;
  clKlondikeGoldRushRules k(random);
  k.Deal(21);
  const std::size_t talon = k.Stock().size();
  for (int pass = 0; pass < 3; ++pass) {
    const std::size_t per = 3 - pass;
    EXPECT_EQ(k.StatusTexts()[2], " redeals: " + std::to_string(2 - pass) + " ");
    EXPECT_EQ(StockImage(k), pass < 2 ? 14 : 15);
    while (!k.Stock().empty()) {
      const std::size_t before = k.Stock().size();
      clMove deal;
      ASSERT_TRUE(k.DealMove(deal));
      ASSERT_TRUE(k.ApplyMove(deal));
      EXPECT_EQ(before - k.Stock().size(), std::min(per, before)) << "pass " << pass;
    }
    EXPECT_EQ(k.Waste().size(), talon);
    clMove redeal;
    if (pass < 2) {
      ASSERT_TRUE(k.DealMove(redeal));
      ASSERT_TRUE(k.ApplyMove(redeal));
      EXPECT_EQ(k.Passes(), pass + 1);
    } else {
      EXPECT_FALSE(k.CanDeal());
      EXPECT_FALSE(k.DealMove(redeal));
      EXPECT_FALSE(k.FindStockMove(redeal));
    }
  }
}

// A deal of several tiles is one record; taking it back replays the game.
TEST(KlondikeVariants, UndoOfADealOfThreeRestoresAllThree) {
  for (const char* game : {"klondikedealthree", "klondikegoldrush"}) {
    clRandom random;
    auto rules = CreateSolitaireRules(game, random);
    clKlondikeRules& k = AsKlondike(rules);
    k.Deal(40);
    clMoveList history;
    clMove deal;
    ASSERT_TRUE(k.DealMove(deal));
    history.AppendMove(deal.moveId, deal.from, deal.to);
    ASSERT_TRUE(k.ApplyMove(deal));
    ASSERT_TRUE(k.DealMove(deal));
    history.AppendMove(deal.moveId, deal.from, deal.to);
    const std::vector<int32_t> stock = k.Stock(), waste = k.Waste();
    ASSERT_TRUE(k.ApplyMove(deal));
    ASSERT_EQ(k.Waste().size(), 6u);
    ASSERT_TRUE(k.UndoMove(*history.StepBack(), history));
    EXPECT_EQ(k.Stock(), stock) << game;
    EXPECT_EQ(k.Waste(), waste) << game;
    for (int32_t id : stock) EXPECT_TRUE(k.Tile(id).faceDown);
  }
}

// Free Klondike hints whole face-up columns onto other columns before it
// looks at the waste, and never into an empty column.
TEST(KlondikeVariants, FreeHintsGatherFaceUpColumns) {
  clRandom random;
  Board<clFreeKlondikeRules> b(random);
  const int32_t seven = b.Column(0, {Circle(7)})[0];
  b.Column(3, {Bamboo(8)});
  b.Column(5, {Character(9), Bamboo(3)}, 1);
  b.WasteTile(Circle(2));
  clMove hint;
  ASSERT_TRUE(b.FindHint(hint));
  EXPECT_EQ(hint.moveId, seven);
  EXPECT_TRUE(hint.to == clLocation::Tableau(3, 1));
  ASSERT_TRUE(b.ApplyMove(hint));
  // Now 7-on-8 is one column: moving it to an empty column gains nothing,
  // so the hint turns to the run base over the face-down tile.
  ASSERT_TRUE(b.FindHint(hint));
  EXPECT_EQ(hint.moveId, b.ColumnTile(5, 1));
  EXPECT_TRUE(b.IsLegalMove(hint));
  EXPECT_EQ(hint.to.kind, clLocation::kTableau);
  EXPECT_EQ(hint.to.Row(), 0);
}

// Klondike's hint order: a move up first, then a run base that uncovers a
// tile, then the waste, then the stock.
TEST(KlondikeVariants, KlondikeHintOrder) {
  clRandom random;
  Board<clKlondikeRules> b(random);
  b.Column(0, {kEast});
  b.Column(1, {Circle(9), Bamboo(9)}, 1);
  const int32_t waste = b.WasteTile(Circle(8));
  const int32_t stock = b.StockTile(kWest);
  const int32_t dragon = b.Column(2, {kRedDragon})[0];
  clMove hint;
  ASSERT_TRUE(b.FindHint(hint));
  EXPECT_EQ(hint.moveId, dragon);
  ASSERT_TRUE(b.ApplyMove(hint));
  ASSERT_TRUE(b.FindHint(hint));
  EXPECT_EQ(hint.moveId, b.ColumnTile(1, 1)) << "9 bamboos onto the east wind";
  ASSERT_TRUE(b.ApplyMove(hint));
  ASSERT_TRUE(b.FindHint(hint));
  EXPECT_EQ(hint.moveId, waste) << "8 circles onto 9 bamboos";
  ASSERT_TRUE(b.ApplyMove(hint));
  ASSERT_TRUE(b.FindHint(hint));
  EXPECT_EQ(hint.moveId, stock);
  EXPECT_EQ(hint.from.kind, clLocation::kStock);
}

}  // namespace
