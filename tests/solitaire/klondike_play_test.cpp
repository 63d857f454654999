// Whole games: a won deal found by the test's own search and played through
// the rules, automatic play and hints along it, and replay from the number.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "klondike_search.h"
#include "solitaire/klondikerules.h"

namespace {

constexpr int32_t kGame = 11;

class WonGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    clRandom random;
    clKlondikeRules start(random);
    start.Deal(kGame);
    path_ = new std::vector<clMove>(klondike_search::FindWin(start, 5000));
  }
  static void TearDownTestSuite() {
    delete path_;
    path_ = nullptr;
  }
  static const std::vector<clMove>& Path() { return *path_; }

  clMoveList History(std::size_t count) const {
    clMoveList history;
    for (std::size_t i = 0; i < count; ++i) history.AppendMove(Path()[i].moveId, Path()[i].from, Path()[i].to);
    return history;
  }

  static std::vector<clMove>* path_;
};

std::vector<clMove>* WonGame::path_ = nullptr;

TEST_F(WonGame, PlaysThroughTheRulesToVictory) {
  ASSERT_FALSE(Path().empty()) << "the search found no win for game " << kGame;
  clRandom random;
  clKlondikeRules game(random);
  game.Deal(kGame);
  for (std::size_t i = 0; i < Path().size(); ++i) {
    EXPECT_FALSE(game.IsWon()) << i;
    ASSERT_TRUE(game.IsLegalMove(Path()[i])) << i;
    ASSERT_TRUE(game.ApplyMove(Path()[i])) << i;
  }
  EXPECT_TRUE(game.IsWon());
  EXPECT_EQ(game.Score(), 132);
  for (const clTile& t : game.Tiles()) EXPECT_FALSE(t.faceDown);
}

// Automatic play only sends a column's last tile or the waste's top up, and
// every hint is a legal move.
TEST_F(WonGame, AutomaticPlayAndHintsAlongTheGame) {
  ASSERT_FALSE(Path().empty());
  clRandom random;
  clKlondikeRules game(random);
  game.Deal(kGame);
  int autoMoves = 0, hints = 0;
  for (const clMove& step : Path()) {
    clMove m;
    if (game.FindAutoMove(m)) {
      ++autoMoves;
      EXPECT_TRUE(game.IsLegalMove(m));
      EXPECT_EQ(m.to.kind, clLocation::kFoundation);
      if (m.from.kind == clLocation::kTableau) {
        EXPECT_EQ(m.from.Row(), game.ColumnCount(m.from.Column()) - 1);
      } else {
        EXPECT_TRUE(m.from == clLocation::Waste(static_cast<int32_t>(game.Waste().size()) - 1));
      }
    }
    clKlondikeRules probe = game;
    if (probe.FindHint(m)) {
      ++hints;
      EXPECT_TRUE(game.IsLegalMove(m));
    }
    ASSERT_TRUE(game.ApplyMove(step));
  }
  EXPECT_GT(autoMoves, 50);
  EXPECT_GT(hints, 100);
}

// Hint after hint: each is made, the game never breaks a rule, and the
// foundations grow.
TEST(KlondikeHints, FollowingHintsKeepsToTheRules) {
  clRandom random;
  clKlondikeRules game(random);
  game.Deal(kGame);
  clMove m;
  for (int i = 0; i < 400 && game.FindHint(m); ++i) {
    ASSERT_TRUE(game.IsLegalMove(m)) << i;
    ASSERT_TRUE(game.ApplyMove(m)) << i;
  }
  EXPECT_GT(game.Score(), 0);
}

TEST_F(WonGame, ReplayReachesEveryPointOfTheHistory) {
  ASSERT_FALSE(Path().empty());
  const clMoveList history = History(Path().size());
  clRandom random;
  clKlondikeRules direct(random), replayed(random);
  direct.Deal(kGame);
  replayed.Deal(kGame);
  for (std::size_t upTo = 0; upTo <= Path().size(); upTo += 37) {
    clKlondikeRules expected = direct;
    ASSERT_TRUE(replayed.Replay(history, upTo, true)) << upTo;
    EXPECT_EQ(klondike_search::Key(replayed), klondike_search::Key(expected)) << upTo;
    EXPECT_EQ(replayed.Passes(), expected.Passes()) << upTo;
    for (std::size_t k = upTo; k < std::min(upTo + 37, Path().size()); ++k) ASSERT_TRUE(direct.ApplyMove(Path()[k]));
  }
  ASSERT_TRUE(replayed.Replay(history, history.End(), true));
  EXPECT_TRUE(replayed.IsWon());
}

// A record that breaks a rule: refused with legality checks (the board is
// the fresh deal), carried out without them; a record that does not fit the
// position at all is refused either way.
TEST_F(WonGame, ReplayRefusesAnIllegalRecord) {
  ASSERT_FALSE(Path().empty());
  clRandom random;
  clKlondikeRules game(random), fresh(random);
  fresh.Deal(kGame);
  game.Deal(kGame);
  const std::size_t prefix = 20;
  for (std::size_t i = 0; i < prefix; ++i) ASSERT_TRUE(game.ApplyMove(Path()[i]));
  // Some column's last tile onto some other column's end, against the rules.
  clMove wrong;
  bool found = false;
  for (int a = 0; a < 12 && !found; ++a) {
    for (int b = 0; b < 12 && !found; ++b) {
      const int na = game.ColumnCount(a), nb = game.ColumnCount(b);
      if (a == b || na == 0) continue;
      wrong =
          klondike_search::Move(game.ColumnTile(a, na - 1), clLocation::Tableau(a, na - 1), clLocation::Tableau(b, nb));
      found = !game.IsLegalMove(wrong);
    }
  }
  ASSERT_TRUE(found);
  clMoveList history = History(prefix);
  history.AppendMove(wrong.moveId, wrong.from, wrong.to);
  EXPECT_FALSE(game.Replay(history, history.End(), true));
  EXPECT_EQ(klondike_search::Key(game), klondike_search::Key(fresh));
  EXPECT_TRUE(game.Replay(history, history.End(), false));
  EXPECT_EQ(game.ColumnTile(wrong.to.Column(), wrong.to.Row()), wrong.moveId);

  clMoveList broken = History(prefix);
  broken.AppendMove(wrong.moveId, clLocation::Foundation(0, 0), wrong.to);
  EXPECT_FALSE(game.Replay(broken, broken.End(), false));
  EXPECT_EQ(klondike_search::Key(game), klondike_search::Key(fresh));
  clMoveList marked = History(prefix);
  marked.AppendMark();
  EXPECT_FALSE(game.Replay(marked, marked.End(), false));
}

}  // namespace
