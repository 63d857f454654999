// Whole games of the FreeCell, Sea Towers and Spider families: won deals
// found by the tests' own searches and played through the rules, automatic
// play and hints along them, and replay from the number.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "freecell_search.h"
#include "solitaire/freecellrules.h"
#include "solitaire/solitairefactory.h"
#include "solitaire/spiderrules.h"
#include "spider_search.h"

namespace {

struct Won {
  const char* key;
  int32_t number;
};

// Deals the searches win within their budgets.
constexpr Won kWonDeals[] = {{"freecell", 1}, {"seatowers", 4}, {"seacell", 2}, {"shortspider", 4}};
constexpr std::size_t kBudget = 60000;

std::vector<clMove> Search(const std::string& key, int32_t number) {
  clRandom random;
  if (key == "freecell") {
    clFreeCellRules r(random);
    r.Deal(number);
    return freecell_search::FindWin(r, kBudget);
  }
  if (key == "seatowers") {
    clSeaTowersRules r(random);
    r.Deal(number);
    return freecell_search::FindWin(r, kBudget);
  }
  if (key == "seacell") {
    clSeaCellRules r(random);
    r.Deal(number);
    return freecell_search::FindWin(r, kBudget);
  }
  clShortSpiderRules r(random);
  r.Deal(number);
  return spider_search::FindWin(r, kBudget);
}

class WonDeals : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    paths_ = new std::vector<std::vector<clMove>>;
    for (const Won& w : kWonDeals) paths_->push_back(Search(w.key, w.number));
  }
  static void TearDownTestSuite() {
    delete paths_;
    paths_ = nullptr;
  }
  static const std::vector<clMove>& Path(std::size_t i) { return (*paths_)[i]; }

  static std::vector<std::vector<clMove>>* paths_;
};

std::vector<std::vector<clMove>>* WonDeals::paths_ = nullptr;

TEST_F(WonDeals, PlayThroughTheRulesToVictory) {
  for (std::size_t i = 0; i < std::size(kWonDeals); ++i) {
    const Won& w = kWonDeals[i];
    SCOPED_TRACE(w.key);
    ASSERT_FALSE(Path(i).empty()) << "no win found for game " << w.number;
    clRandom random;
    auto game = CreateSolitaireRules(w.key, random);
    game->Deal(w.number);
    int hints = 0, autoMoves = 0;
    for (std::size_t k = 0; k < Path(i).size(); ++k) {
      const clMove& step = Path(i)[k];
      EXPECT_FALSE(game->IsWon()) << k;
      clMove m;
      if (game->FindAutoMove(m)) {
        ++autoMoves;
        EXPECT_TRUE(game->IsLegalMove(m)) << k;
        EXPECT_EQ(m.to.kind, clLocation::kFoundation) << k;
      }
      auto probe = game->Clone();
      if (probe->FindHint(m)) {
        ++hints;
        EXPECT_TRUE(game->IsLegalMove(m)) << k;
      }
      ASSERT_TRUE(game->IsLegalMove(step)) << k;
      ASSERT_TRUE(game->ApplyMove(step)) << k;
    }
    EXPECT_TRUE(game->IsWon());
    EXPECT_EQ(game->Score(), game->Descriptor().tileCount);
    EXPECT_GT(autoMoves, 8);
    EXPECT_GT(hints, static_cast<int>(Path(i).size()) / 2);
  }
}

// Replay from the number with legality checks reaches the won position;
// a record that breaks a rule stops it at the fresh deal.
TEST_F(WonDeals, ReplayFromTheNumber) {
  for (std::size_t i = 0; i < std::size(kWonDeals); ++i) {
    const Won& w = kWonDeals[i];
    SCOPED_TRACE(w.key);
    ASSERT_FALSE(Path(i).empty());
    clMoveList history;
    for (const clMove& m : Path(i)) history.AppendMove(m.moveId, m.from, m.to);
    clRandom random;
    auto game = CreateSolitaireRules(w.key, random);
    game->Deal(w.number);
    const std::vector<int32_t> fresh = game->DrawOrder();
    ASSERT_TRUE(game->Replay(history, history.End(), true));
    EXPECT_TRUE(game->IsWon());
    ASSERT_TRUE(game->Replay(history, history.End() / 2, true));
    EXPECT_FALSE(game->IsWon());
    // The first move again, once it no longer fits the position.
    clMoveList broken;
    for (std::size_t k = 0; k < 10; ++k) broken.AppendMove(Path(i)[k].moveId, Path(i)[k].from, Path(i)[k].to);
    broken.AppendMove(Path(i)[0].moveId, Path(i)[0].from, Path(i)[0].to);
    EXPECT_FALSE(game->Replay(broken, broken.End(), true));
    EXPECT_EQ(game->DrawOrder(), fresh);
  }
}

// Hint after hint keeps to the rules and sends tiles up.
TEST(FamilyHints, FollowingHintsKeepsToTheRules) {
  for (const char* key : {"freecell", "longfreecell", "seatowers", "seabreeze", "seawinds", "sealevel", "seacell",
                          "spider", "shortspider", "longspider"}) {
    SCOPED_TRACE(key);
    clRandom random;
    auto game = CreateSolitaireRules(key, random);
    game->Deal(12);
    clMove m;
    int made = 0;
    for (; made < 150 && game->FindHint(m); ++made) {
      ASSERT_TRUE(game->IsLegalMove(m)) << made;
      ASSERT_TRUE(game->ApplyMove(m)) << made;
    }
    EXPECT_GT(made, 3);
  }
}

}  // namespace
