// "Can I Still Win?" in the real interface offscreen: the answer arrives
// from the solver's thread as a message (the status bar keeps the game's
// number, whose field is too narrow for an answer), a lost board
// names the undo that gets back to a winnable one; and keyboard play on the
// same small board. Screenshots of the answers and of the focus.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QThread>
#include <algorithm>
#include <functional>
#include <set>

#include "match_fixture.h"
#include "kestlib/ui/statusbar.h"
#include "matching/ui/solvejob.h"

namespace matchtest {
namespace {

class SolveGame : public Program {
 public:
  static void SetUpTestSuite() {
    Program::SetUpTestSuite();
    // Y under X, X under Y, two loose X and a row Z W W Z apart: taking the
    // loose pair first buries both stacks for good, while the row still
    // offers moves.
    AddLayout("Test Trap", {{0, 0, 0}, {0, 0, 1}, {2, 0, 0}, {2, 0, 1}, {4, 0, 0}, {6, 0, 0},
                            {0, 2, 0}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}});
  }
  static int PlaceAt(clMatch& game, double x, double y, double z) {
    for (int i = 0; i < game.Board().Count(); ++i) {
      const clTile& t = game.Board().Place(i);
      if (t.x == x && t.y == y && t.z == z) return i;
    }
    return -1;
  }
  void SetTrapFaces(clMatch& game) {
    constexpr int kX = 0, kY = 1, kZ = 2, kW = 3;
    const struct {
      double x, y, z;
      int face;
    } faces[] = {{0, 0, 0, kY}, {0, 0, 1, kX}, {2, 0, 0, kX}, {2, 0, 1, kY}, {4, 0, 0, kX},
                 {6, 0, 0, kX}, {0, 2, 0, kZ}, {1, 2, 0, kW}, {2, 2, 0, kW}, {3, 2, 0, kZ}};
    for (const auto& f : faces) {
      const int id = PlaceAt(game, f.x, f.y, f.z);
      ASSERT_GE(id, 0);
      game.Board().Place(id).face = f.face;
      game.Board().Place(id).inPlay = true;
    }
    game.Refresh();
  }
  // Waits for the answer (the search runs on its own thread); the bound only
  // keeps a broken build from hanging.
  void WaitForAnswer(clMatch& game, std::size_t tells) {
    for (int k = 0; k < 6000 && record.tells.size() <= tells; ++k) {
      QCoreApplication::processEvents();
      if (record.tells.size() <= tells) QThread::msleep(10);
    }
    ASSERT_FALSE(game.SolveRunning());
    ASSERT_GT(record.tells.size(), tells) << "no answer came";
  }
};

TEST_F(SolveGame, AWinnableGameSaysSo) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  Settings().gameNumber = 4711;
  game->RestartGame();
  const std::vector<int32_t> order = PlacementOrder("Standard", 4711);
  for (std::size_t k = order.size(); k > order.size() - 6; k -= 2) {
    Click(*game, order[k - 2]);
    Click(*game, order[k - 1]);
  }
  game->CanIStillWin();
  WaitForAnswer(*game, 0);
  EXPECT_EQ(record.tells.back(), "This game can still be won.");
  EXPECT_EQ(game->History().Position(), 3u) << "asking moves nothing";
  Screenshot(Interface().MainWindow().Handle(), "match_can_i_still_win.png");
}

TEST_F(SolveGame, ALostGameNamesTheUndoThatSavesIt) {
  clMatch* game = Start("Test Trap");
  ASSERT_NE(game, nullptr);
  SetTrapFaces(*game);
  game->CanIStillWin();
  WaitForAnswer(*game, 0);
  EXPECT_EQ(record.tells.back(), "This game can still be won.");

  // The loose pair, then the row's ends: two moves into a dead end.
  Click(*game, PlaceAt(*game, 4, 0, 0));
  Click(*game, PlaceAt(*game, 6, 0, 0));
  Click(*game, PlaceAt(*game, 0, 2, 0));
  Click(*game, PlaceAt(*game, 3, 2, 0));
  ASSERT_EQ(game->History().Position(), 2u);
  game->CanIStillWin();
  WaitForAnswer(*game, 1);
  EXPECT_EQ(record.tells.back(),
            "This game cannot be won any more: undo 2 moves to get back to a winnable position.");
  EXPECT_EQ(Interface().StatusBar()->Text(0).rfind("Game #", 0), 0u) << Interface().StatusBar()->Text(0);
  Screenshot(Interface().MainWindow().Handle(), "match_cannot_be_won.png");

  // Following the advice: two undos, and the game can be won again.
  game->Undo();
  game->Undo();
  game->CanIStillWin();
  WaitForAnswer(*game, 2);
  EXPECT_EQ(record.tells.back(), "This game can still be won.");
}

TEST_F(SolveGame, TheKeyboardPlaysAGame) {
  clMatch* game = Start("Test Trap");
  ASSERT_NE(game, nullptr);
  SetTrapFaces(*game);
  ASSERT_EQ(game->Focus(), -1);
  // The first arrow takes the free tile nearest the board's corner, at any
  // level; the next ones the nearest free tile that way.
  EXPECT_TRUE(game->KeyPress(Qt::Key_Right));
  EXPECT_EQ(game->Focus(), PlaceAt(*game, 0, 0, 1));
  game->KeyPress(Qt::Key_Right);
  EXPECT_EQ(game->Focus(), PlaceAt(*game, 2, 0, 1));
  game->KeyPress(Qt::Key_Right);
  EXPECT_EQ(game->Focus(), PlaceAt(*game, 4, 0, 0));
  EXPECT_TRUE(game->KeyPress(Qt::Key_Space));
  EXPECT_EQ(game->First(), PlaceAt(*game, 4, 0, 0));
  game->KeyPress(Qt::Key_Right);
  EXPECT_EQ(game->Focus(), PlaceAt(*game, 6, 0, 0));
  Screenshot(Interface().MainWindow().Handle(), "match_keyboard_focus.png");
  EXPECT_TRUE(game->KeyPress(Qt::Key_Return));  // takes the pair
  EXPECT_EQ(game->History().Position(), 1u);
  EXPECT_FALSE(game->Board().Place(PlaceAt(*game, 6, 0, 0)).inPlay);
  // Nothing selected: Escape keeps its accelerator; the focus's tile is gone,
  // so an arrow starts from where it was.
  EXPECT_FALSE(game->WantsKey(Qt::Key_Escape));
  EXPECT_FALSE(game->WantsKey(Qt::Key_Space));
  game->KeyPress(Qt::Key_Down);
  EXPECT_EQ(game->Focus(), PlaceAt(*game, 3, 2, 0));
  game->KeyPress(Qt::Key_Space);
  EXPECT_EQ(game->First(), PlaceAt(*game, 3, 2, 0));
  EXPECT_TRUE(game->KeyPress(Qt::Key_Escape));
  EXPECT_EQ(game->First(), -1);
  // A real key press through the program's window reaches the game.
  QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(Interface().MainWindow().Handle(), &left);
  EXPECT_EQ(game->Focus(), PlaceAt(*game, 0, 2, 0));
}

// The pairs FindMatch shows over `times` calls, as sorted id pairs.
std::set<std::pair<int, int>> HintsShown(clMatch& game, int times) {
  std::set<std::pair<int, int>> shown;
  game.KeyPress(Qt::Key_Escape);
  for (int k = 0; k < times; ++k) {
    game.FindMatch();
    shown.insert(std::minmax(game.First(), game.Second()));
  }
  game.KeyPress(Qt::Key_Escape);
  return shown;
}

TEST_F(SolveGame, TheSmartHintLeavesOutThePairThatLoses) {
  clMatch* game = Start("Test Trap");
  ASSERT_NE(game, nullptr);
  SetTrapFaces(*game);
  // Copied out at once: minmax of temporaries gives references to them.
  const std::pair<int, int> losing = std::minmax(PlaceAt(*game, 4, 0, 0), PlaceAt(*game, 6, 0, 0));
  const int stacked = PlaceAt(*game, 0, 0, 1);
  // Four pairs: the stacked X with either loose X, the loose pair, the row's ends.
  Settings().smartHint = false;
  EXPECT_EQ(HintsShown(*game, 8).count(losing), 1u) << "the plain hint offers every pair";

  game->ToggleSmartHint();
  ASSERT_TRUE(Settings().smartHint);
  const std::set<std::pair<int, int>> smart = HintsShown(*game, 8);
  EXPECT_EQ(smart.size(), 3u);
  EXPECT_EQ(smart.count(losing), 0u);
  EXPECT_EQ(smart.count(std::minmax(stacked, losing.first)), 1u);
  // With a tile chosen, its partners are sifted the same way.
  Click(*game, losing.first);
  game->FindMatch();
  EXPECT_EQ(std::minmax(game->First(), game->Second()), std::minmax(stacked, losing.first));
  game->ToggleSmartHint();
  EXPECT_FALSE(Settings().smartHint);
}

class DemoGame : public SolveGame {
 protected:
  void SetUp() override {
    SolveGame::SetUp();
    Settings().animation = true;
  }
  // Lets the program run until `done` holds; the bound only keeps a broken
  // build from hanging.
  static bool RunUntil(const std::function<bool()>& done) {
    for (int k = 0; k < 3000 && !done(); ++k) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    return done();
  }
};

TEST_F(DemoGame, DemoClearsTheBoardAndRecordsNothing) {
  clMatch* game = Start("Test Trap");
  ASSERT_NE(game, nullptr);
  SetTrapFaces(*game);
  game->Demo();
  ASSERT_TRUE(RunUntil([&] { return game->History().Position() >= 2; }));
  EXPECT_TRUE(game->DemoRunning());
  Screenshot(Interface().MainWindow().Handle(), "match_demo.png");
  ASSERT_TRUE(RunUntil([&] { return game->Board().IsEmpty() && !game->DemoRunning(); }));
  EXPECT_TRUE(record.results.empty()) << "no result for a demo";
  EXPECT_EQ(game->History().End(), 0u);
  Screenshot(Interface().MainWindow().Handle(), "match_demo_done.png");
  // Leaving the cleared deal records nothing either, and asks nothing.
  game->NewGame();
  EXPECT_TRUE(record.results.empty());
  EXPECT_TRUE(record.questions.empty());
}

TEST_F(DemoGame, AKeyStopsTheDemoWhereItBegan) {
  clMatch* game = Start("Test Trap");
  ASSERT_NE(game, nullptr);
  SetTrapFaces(*game);
  Click(*game, PlaceAt(*game, 0, 2, 0));
  Click(*game, PlaceAt(*game, 3, 2, 0));
  ASSERT_EQ(game->History().Position(), 1u);
  const std::vector<int> before = Faces(*game);
  game->Demo();
  ASSERT_TRUE(RunUntil([&] { return game->History().Position() >= 2; }));
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
  QCoreApplication::sendEvent(Interface().MainWindow().Handle(), &key);
  ASSERT_TRUE(RunUntil([&] { return !game->DemoRunning(); }));
  EXPECT_EQ(game->History().Position(), 1u);
  EXPECT_EQ(Faces(*game), before);
  EXPECT_EQ(game->Focus(), -1) << "the key only stopped the demo";
  EXPECT_TRUE(record.results.empty());
  // The game goes on from there.
  Click(*game, PlaceAt(*game, 0, 0, 1));
  Click(*game, PlaceAt(*game, 4, 0, 0));
  EXPECT_EQ(game->History().Position(), 2u);
}

TEST_F(DemoGame, ALostGameHasNoDemo) {
  clMatch* game = Start("Test Trap");
  ASSERT_NE(game, nullptr);
  SetTrapFaces(*game);
  Click(*game, PlaceAt(*game, 4, 0, 0));
  Click(*game, PlaceAt(*game, 6, 0, 0));
  game->Demo();
  WaitForAnswer(*game, 0);
  EXPECT_EQ(record.tells.back(), "This game cannot be won any more.");
  EXPECT_FALSE(game->DemoRunning());
  EXPECT_EQ(game->History().Position(), 1u);
}

TEST(SolveJob, AnswersTextsForEveryOutcome) {
  clSolveOutcome o;
  o.answer = SolveAnswer::kUndecided;
  EXPECT_EQ(clMatch::WinAnswerText(o), "Could not decide.");
  o.answer = SolveAnswer::kUnwinnable;
  o.undo = 3;
  EXPECT_EQ(clMatch::WinAnswerText(o),
            "This game cannot be won any more: undo 3 moves to get back to a winnable position.");
  o.undo = -1;
  EXPECT_EQ(clMatch::WinAnswerText(o), "This game cannot be won any more.");
}

}  // namespace
}  // namespace matchtest
