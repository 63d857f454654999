// Tile solitaire in the real interface, offscreen: a won Klondike deal found
// by the tests' own search and played through the game's operations, the
// history across undo, redo, snapshots and saved files, automatic play, the
// mouse, game numbers, and pictures of every variant's opening position.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "game/commands.h"
#include "game/timer.h"
#include "kestlib/random.h"
#include "kestlib/ui/menu.h"
#include "klondike_search.h"
#include "matching/match_program.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "solitaire/klondikerules.h"
#include "solitaire/ui/solitaire.h"
#include "answering_services.h"
#include "test_support.h"

namespace {

using testing_support::Answering;
using testing_support::Record;

using matchtest::Pump;

// The recorded path holds tile ids and places that fit this deal alone, so a game must be
// restarted with this number before any of its moves is made. A new number also has to meet what
// the tests ask of the path: at least 60 moves, one of them from column to column.
constexpr int32_t kWonGame = 11;

// The defaulted comparison also supplies the != that ASSERT_NE needs. Coordinates are compared
// exactly, with no tolerance, so undo, redo and loading must put a tile back at the very same x, y
// and z.
struct TileState {
  bool inPlay, faceDown;
  double x, y, z;
  bool operator==(const TileState&) const = default;
};

// Copies the values out, so a state taken earlier stays as it was while the game moves on. Two
// states are compared tile by tile in the order of Tiles().
std::vector<TileState> State(clSolitaire& game) {
  std::vector<TileState> state;
  for (const clTile& t : game.Rules().Tiles()) state.push_back({t.inPlay, t.faceDown, t.x, t.y, t.z});
  return state;
}

// The search runs once for the suite and its path is shared through a static pointer, while
// GoogleTest builds a new fixture, and so a new record, for each test.
class Solitaire : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    ASSERT_TRUE(matchtest::StartProgram("Solitaire Tester"));
    clRandom random;
    // The search plays on a rules object of its own, apart from the interface. Dealing the same
    // number in both is what makes its moves valid in the real game.
    clKlondikeRules start(random);
    start.Deal(kWonGame);
    path_ = new std::vector<clMove>(klondike_search::FindWin(start, 5000));
  }
  static void TearDownTestSuite() {
    delete path_;
    path_ = nullptr;
  }

 protected:
  void SetUp() override {
    // Settings outlive a single test, so these are set again before each one. Automatic play is
    // not among them: a test that counts moves has to choose it itself.
    clSettings& s = Settings();
    s.prompt = true;
    s.autoSave = false;
    s.climbMode = false;
    s.animation = false;
    s.sounds = false;
  }
  // Runs before the fixture's members are destroyed, so the record still exists while the game is
  // left for the list.
  void TearDown() override { Interface().InitGameList(); }

  // Returns null when the current game is not a solitaire. The services are replaced after the
  // switch, so the record does not show what the game does while it opens. No number is set here;
  // a test that needs a certain deal sets one and restarts.
  clSolitaire* Start(const std::string& name) {
    clInterface& ui = Interface();
    ui.RequestGame(name, "");
    ui.SwitchGame();
    auto* game = dynamic_cast<clSolitaire*>(ui.Current());
    if (game) game->Services() = Answering(record);
    return game;
  }

  // The won deal, its moves made by a player without automatic play.
  clSolitaire* StartWonDeal() {
    clSolitaire* game = Start("MahJongg Klondike");
    if (!game) return nullptr;
    // With automatic play on, extra foundation moves would enter the history, and record i would
    // no longer be move i of the path.
    Settings().autoPlay = false;
    Settings().gameNumber = kWonGame;
    game->RestartGame();
    return game;
  }

  static const std::vector<clMove>& Path() { return *path_; }

  Record record;
  static std::vector<clMove>* path_;
};

std::vector<clMove>* Solitaire::path_ = nullptr;

TEST_F(Solitaire, AWonDealEndsInVictory) {
  ASSERT_FALSE(Path().empty());
  clSolitaire* game = StartWonDeal();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Settings().gameName, "MahJongg Klondike");
  for (std::size_t i = 0; i < Path().size(); ++i) ASSERT_TRUE(game->MakeMove(Path()[i])) << "move " << i;
  ASSERT_EQ(record.results.size(), 1u);
  EXPECT_EQ(record.results[0].caption, "Victory");
  EXPECT_EQ(record.results[0].key, "klondike");
  EXPECT_EQ(game->LastResult().kind, kResultWin);
  EXPECT_EQ(game->LastResult().score, 132);
  EXPECT_EQ(game->LastResult().guaranteed, 0);
  // The finished game cannot be undone.
  EXPECT_EQ(game->History().End(), 0u);
  // The win has emptied the history, so this undo has nothing to take back and the position must
  // stay won.
  game->Undo();
  EXPECT_TRUE(game->Rules().IsWon());
}

TEST_F(Solitaire, UndoRedoSnapshotsAndSavedGamesReproduceThePosition) {
  // The test makes the first 50 moves of the path and later takes move 40 out of it for the forged
  // record.
  ASSERT_GE(Path().size(), 60u);
  clSolitaire* game = StartWonDeal();
  ASSERT_NE(game, nullptr);
  for (std::size_t i = 0; i < 30; ++i) ASSERT_TRUE(game->MakeMove(Path()[i]));
  game->TakeSnapshot();
  const std::vector<TileState> atSnapshot = State(*game);
  for (std::size_t i = 30; i < 50; ++i) ASSERT_TRUE(game->MakeMove(Path()[i]));
  const std::vector<TileState> at50 = State(*game);
  // 50 moves less 12 leaves position 38; the same number of redos must return to 50.
  for (int i = 0; i < 12; ++i) game->Undo();
  EXPECT_EQ(game->History().Position(), 38u);
  for (int i = 0; i < 12; ++i) game->Redo();
  EXPECT_EQ(State(*game), at50);
  for (int i = 0; i < 5; ++i) game->Undo();  // a redo region to save

  const std::filesystem::path file = testing_support::ScratchFolder("solitaire-save") / "klondike.tsln";
  const std::vector<TileState> at45 = State(*game);
  ASSERT_TRUE(game->Save(file.string()));
  // Another deal is put on the board first, so that the match after loading can only come from the
  // file.
  Settings().gameNumber = 7;
  game->RestartGame();
  ASSERT_NE(State(*game), at45);
  ASSERT_TRUE(game->Load(file.string()));
  EXPECT_EQ(Settings().gameNumber, kWonGame);
  EXPECT_EQ(State(*game), at45);
  EXPECT_EQ(game->History().Position(), 45u);
  // Five undos from 50 left the position at 45 with the end still at 50. Both numbers must come
  // back, and the redo that follows shows that the loaded tail can be played.
  EXPECT_EQ(game->History().End(), 50u);
  game->Redo();
  EXPECT_EQ(game->History().Position(), 46u);
  // The snapshot was taken after 30 moves and travels in the file, so it is still there after the
  // restart with another number.
  ASSERT_TRUE(game->HasSnapshot());
  game->BackToSnapshot();
  EXPECT_EQ(State(*game), atSnapshot);

  // A record that breaks the rules: the file is refused and the deal starts
  // again from its number.
  clGameFile saved = game->SavedFile();
  clMoveList forged;
  // The 41st move of the path becomes the first and only record, to be replayed on a fresh deal.
  forged.AppendMove(Path()[40].moveId, Path()[40].from, Path()[40].to);
  saved.history.CopyFrom(forged);
  // Without a snapshot, the history is the only thing changed that can get the file refused.
  saved.hasSnapshot = false;
  testing_support::WriteBytes(file, gamefile::Serialize(saved, clSolitaireCodec(game->Rules())));
  record.tells.clear();
  EXPECT_FALSE(game->Load(file.string()));
  EXPECT_EQ(game->History().End(), 0u);
  EXPECT_EQ(record.tells.size(), 1u);
}

TEST_F(Solitaire, AutomaticPlaySendsTilesOnlyToTheFoundations) {
  clSolitaire* game = StartWonDeal();
  ASSERT_NE(game, nullptr);
  Settings().autoPlay = true;
  std::size_t made = 0;
  for (std::size_t i = 0; i < Path().size() && made < 40; ++i) {
    if (!game->Rules().IsLegalMove(Path()[i])) continue;  // automatic play made it already
    const std::size_t before = game->History().End();
    ASSERT_TRUE(game->MakeMove(Path()[i]));
    ++made;
    // The record at index before is the player's own move; those after it were added by automatic
    // play. With before at 7 and the end at 10, records 8 and 9 are checked.
    for (std::size_t k = before + 1; k < game->History().End(); ++k)
      EXPECT_EQ(game->History().At(k).to.kind, clLocation::kFoundation) << "record " << k;
  }
  // Holding Ctrl keeps automatic play back for that move.
  clMove hint;
  // The check needs a tile that can still go up; the second argument of MakeMove stands for the
  // held key.
  if (game->Rules().FindAutoMove(hint)) {
    Settings().autoPlay = true;
    const std::size_t before = game->History().End();
    ASSERT_TRUE(game->MakeMove(hint, true));
    EXPECT_EQ(game->History().End(), before + 1);
  }
}

TEST_F(Solitaire, HintMakesTheMoveAndTheMouseDragsTiles) {
  clSolitaire* game = StartWonDeal();
  ASSERT_NE(game, nullptr);
  game->FindMatch();
  ASSERT_EQ(game->History().End(), 1u);
  game->Undo();
  EXPECT_EQ(game->History().Position(), 0u);

  // A drag with the mouse: the first move of the won path that goes from
  // one column to another.
  for (std::size_t i = 0; i < Path().size(); ++i) {
    const clMove& m = Path()[i];
    // Stops before making the move, so that it is left for the mouse.
    if (m.from.kind == clLocation::kTableau && m.to.kind == clLocation::kTableau) break;
    ASSERT_TRUE(game->MakeMove(m));
  }
  const std::size_t i = game->History().End();
  ASSERT_LT(i, Path().size());
  const clMove& move = Path()[i];
  int fx = 0, fy = 0;
  ASSERT_TRUE(game->TilePoint(move.moveId, fx, fy));
  double x = 0, y = 0, z = 0;
  // Destination answers in board units, which BoardPoint turns into the window position where the
  // mouse lets go.
  ASSERT_TRUE(game->Rules().Destination(move, x, y, z));
  int tx = 0, ty = 0;
  game->BoardPoint(x, y, tx, ty);
  game->LeftButtonDown(fx, fy);
  game->MouseMove(fx + 5, fy + 5);
  game->MouseMove(tx, ty);
  game->LeftButtonUp(tx, ty);
  ASSERT_EQ(game->History().End(), i + 1);
  EXPECT_EQ(game->History().At(i).moveId, move.moveId);
  EXPECT_EQ(game->History().At(i).to, move.to);

  // A drop where the tile cannot go changes nothing.
  const std::vector<TileState> before = State(*game);
  int ox = 0, oy = 0;
  game->BoardPoint(0.5, 0.5, ox, oy);
  ASSERT_TRUE(game->TilePoint(move.moveId, fx, fy));
  game->LeftButtonDown(fx, fy);
  game->MouseMove(fx + 5, fy + 5);
  game->LeftButtonUp(ox, oy);
  EXPECT_EQ(State(*game), before);
  EXPECT_EQ(game->History().End(), i + 1);
}

// A player's session: the stock clicked, Hint and AutoMove, then the game
// left for the list with automatic saving on; starting it again from the
// list resumes the same position and history.
TEST_F(Solitaire, AGameLeftAndStartedAgainResumesWhereItWas) {
  clSolitaire* game = Start("Klondike Deal Three");
  ASSERT_NE(game, nullptr);
  Settings().autoSave = true;
  Settings().autoPlay = false;
  Settings().gameNumber = 21;
  game->RestartGame();
  int sx = 0, sy = 0;
  game->BoardPoint(0.5, 8.5, sx, sy);  // the stock
  // Press and release fall on the same point with no movement between, which makes this a click
  // and not a drag.
  game->LeftButtonDown(sx + 3, sy + 3);
  game->LeftButtonUp(sx + 3, sy + 3);
  ASSERT_EQ(game->History().End(), 1u);
  EXPECT_EQ(game->History().At(0).from.kind, clLocation::kStock);
  game->FindMatch();
  game->AutoMove();
  const std::size_t made = game->History().End();
  // One record is the click on the stock, so Hint and AutoMove must have added at least one more
  // between them.
  ASSERT_GE(made, 2u);
  const std::vector<TileState> left = State(*game);

  Interface().InitGameList();
  Pump();
  // The pointer is fetched anew, and the game is not restarted, as that would deal afresh and lose
  // the resumed position.
  game = Start("Klondike Deal Three");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Settings().gameNumber, 21);
  EXPECT_EQ(game->History().End(), made);
  EXPECT_EQ(State(*game), left);
  // Turned off before TearDown goes back to the list, the step that saved the game above.
  Settings().autoSave = false;
  game->NewGame();
}

// Klondike deals by a click on the stock or Enter; its Move menu has no
// Deal item.
TEST_F(Solitaire, EnterDealsTheStockWithoutAMenuItem) {
  clSolitaire* game = StartWonDeal();
  ASSERT_NE(game, nullptr);
  clMenu move;
  move.FromWindow(Interface().MainWindow().Handle(), 1);
  // Finding Undo proves that the right menu was read; otherwise an empty Deal text would prove
  // nothing.
  EXPECT_FALSE(move.Text(cmd::kUndo).empty());
  EXPECT_TRUE(move.Text(cmd::kAccept).empty());
  game->Accept();
  ASSERT_EQ(game->History().End(), 1u);
  EXPECT_EQ(game->History().At(0).from.kind, clLocation::kStock);
}

TEST_F(Solitaire, GameNumbersWrapAndTheLastNumberIsLeft) {
  clSolitaire* game = Start("Strict Klondike");
  ASSERT_NE(game, nullptr);
  Settings().gameNumber = gamenumber::kLast;
  game->RestartGame();
  EXPECT_EQ(Settings().gameNumber, gamenumber::kLast);
  // The numbers form a ring: the one after the last is 1, and the one before 1 is the last.
  game->NextGame();
  EXPECT_EQ(Settings().gameNumber, 1);
  game->PreviousGame();
  EXPECT_EQ(Settings().gameNumber, gamenumber::kLast);
  for (int i = 0; i < 3; ++i) {
    game->NewGame();
    EXPECT_NE(Settings().gameNumber, gamenumber::kLast);
    EXPECT_GT(Settings().gameNumber, 0);
  }
  // Moves made: New asks first, and a resignation is recorded.
  game->FindMatch();
  ASSERT_GT(game->History().End(), 0u);
  // Clears what the earlier calls may have asked, so that exactly one question belongs to this
  // call.
  record.questions.clear();
  game->NewGame();
  ASSERT_EQ(record.questions.size(), 1u);
  EXPECT_EQ(record.questions[0], "Do you want to resign the current game?");
  EXPECT_EQ(game->LastResult().kind, kResultIncomplete);
}

TEST_F(Solitaire, EveryVariantStartsAndShowsItsOpeningPosition) {
  const char* names[] = {"MahJongg Klondike", "Strict Klondike", "Klondike Deal Three", "Klondike Gold Rush",
                         "Long Klondike",     "Loose Klondike",  "Free Klondike"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    clSolitaire* game = Start(name);
    ASSERT_NE(game, nullptr);
    // A fixed number gives the pictures the same deal on each run.
    Settings().gameNumber = 1;
    game->RestartGame();
    Pump();
    const std::string key = game->Rules().Descriptor().key;
    Interface().MainWindow().Handle()->grab().save(QString::fromStdString(testing_support::ScreenshotPath("solitaire-" + key)));
    EXPECT_EQ(Settings().gameName, name);
    Interface().InitGameList();
    Pump();
  }
}

}  // namespace
