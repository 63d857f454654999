// The puzzles in the real interface, offscreen: whole games of the Four
// Rivers and Pelmanism families through the game's own operations, the "No
// Moves" flow, saved games with shuffles, and a picture of every game type.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "matching/match_program.h"
#include "graphics/display.h"
#include "kestlib/registry.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "puzzle/fourrivers.h"
#include "puzzle/pelmanism.h"
#include "puzzle/ui/memoryscreen.h"
#include "puzzle/ui/riverscreen.h"
#include "answering_services.h"
#include "test_support.h"

namespace {

using testing_support::Answering;
using testing_support::Record;

using matchtest::Pump;

std::vector<int> Faces(clPuzzle& game) {
  std::vector<int> faces;
  for (const clTile& t : game.Rules().Tiles()) faces.push_back(t.inPlay ? t.face : -1);
  return faces;
}

class Puzzle : public ::testing::Test {
 public:
  static void SetUpTestSuite() { ASSERT_TRUE(matchtest::StartProgram("Puzzle Tester")); }

 protected:
  void SetUp() override {
    clSettings& s = Settings();
    s.prompt = true;
    s.autoSave = false;
    s.climbMode = false;
    s.sounds = false;
  }
  void TearDown() override { Interface().InitGameList(); }

  template <typename Screen>
  Screen* Start(const std::string& name, int32_t number) {
    clInterface& ui = Interface();
    ui.RequestGame(name, "");
    ui.SwitchGame();
    auto* game = dynamic_cast<Screen*>(ui.Current());
    if (!game) return nullptr;
    game->Services() = Answering(record);
    Settings().gameNumber = number;
    game->RestartGame();
    return game;
  }

  static void Click(clPuzzle& game, int id) {
    int x = 0, y = 0;
    ASSERT_TRUE(game.TilePoint(id, x, y)) << "tile " << id;
    game.LeftButtonDown(x, y);
  }

  Record record;
};

// Taking the first pair offered each time either clears the board or ends
// in the "No Moves" dialog; both end in a recorded result.
TEST_F(Puzzle, AFourRiversGamePlayedByClicksEnds) {
  clRiverScreen* game = Start<clRiverScreen>("Four Rivers", 5);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->LastResult().kind, 0);
  int guard = 0;
  while (record.results.empty() && guard++ < 200) {
    const std::vector<clMove>& pairs = game->River().Available();
    ASSERT_FALSE(pairs.empty());
    const clMove pair = pairs.back();
    Click(*game, pair.tileA);
    Click(*game, pair.tileB);
  }
  ASSERT_EQ(record.results.size(), 1u);
  const std::string caption = record.results[0].caption;
  if (caption == "Loss") {
    ASSERT_EQ(record.offers.size(), 1u);
  } else {
    EXPECT_EQ(caption, "Victory");
    EXPECT_EQ(game->LastResult().score, 144);
  }
  EXPECT_EQ(game->LastResult().guaranteed, 1) << "every Four Rivers deal is winnable";
}

// The Hint shows its pair with the connecting path drawn in red over the
// board; a double click on a tile shows a pair holding it.
TEST_F(Puzzle, TheHintDrawsTheConnectingPath) {
  clRiverScreen* game = Start<clRiverScreen>("Four Rivers", 5);
  ASSERT_NE(game, nullptr);
  game->FindMatch();
  const clRiverPath& path = game->River().LastPath();
  ASSERT_GE(path.segments, 1);
  const clDisplay& display = GameDisplay();
  for (int i = 0; i < path.segments; ++i) {
    const clDisplay::clPoint a = display.TileToScreen(path.points[i].x + 1.0, path.points[i].y + 1.0, path.layer);
    const clDisplay::clPoint b =
        display.TileToScreen(path.points[i + 1].x + 1.0, path.points[i + 1].y + 1.0, path.layer);
    const int x = (a.x + b.x) / 2 + display.TileWidth() / 2, y = (a.y + b.y) / 2 + display.TileHeight() / 2;
    EXPECT_EQ(GameDisplay().Surface().Pixel(x, y) & 0xFFFFFFu, 0xFF0000u) << "segment " << i;  // red
  }
  Interface().MainWindow().Handle()->grab().save(QString::fromStdString(testing_support::ScreenshotPath("fourrivers-hint")));

  const int32_t tile = game->River().Available().back().tileB;
  int x = 0, y = 0;
  game->River().ClearSelection();
  ASSERT_TRUE(game->TilePoint(tile, x, y));
  game->DoubleClick(x, y);
  EXPECT_TRUE(game->River().First() == tile || game->River().Second() == tile);
  EXPECT_TRUE(game->River().CanAccept());
}

// Hint, Enter and Shuffle through the game; saved with a shuffle in its
// history, the game loads, undoes and redoes to the same faces.
TEST_F(Puzzle, ShufflesSaveReloadAndUndoToTheSameFaces) {
  clRiverScreen* game = Start<clRiverScreen>("Shisen-Sho", 77);
  ASSERT_NE(game, nullptr);
  game->FindMatch();
  game->Accept();
  ASSERT_EQ(game->History().End(), 1u);
  game->Shuffle();
  const std::vector<int> shuffled = Faces(*game);
  game->FindMatch();
  game->Accept();
  ASSERT_EQ(game->History().End(), 3u);
  EXPECT_TRUE(game->History().At(1).IsMark());
  const std::vector<int> after = Faces(*game);

  const std::filesystem::path file = testing_support::ScratchFolder("puzzle-save") / "shisen.tsln";
  ASSERT_TRUE(game->Save(file.string()));
  Settings().gameNumber = 8;
  game->RestartGame();
  ASSERT_TRUE(game->Load(file.string()));
  EXPECT_EQ(Faces(*game), after);
  game->Undo();
  EXPECT_EQ(Faces(*game), shuffled);
  game->Redo();
  EXPECT_EQ(Faces(*game), after);

  // A forged record: CheckLoaded refuses it, the game starts from its number.
  clGameFile saved = game->SavedFile();
  clMoveList forged;
  forged.AppendPair(0, 0);
  saved.history.CopyFrom(forged);
  testing_support::WriteBytes(file, gamefile::Serialize(saved, clPuzzleCodec(game->Rules())));
  EXPECT_FALSE(game->Load(file.string()));
  EXPECT_EQ(game->History().End(), 0u);
  EXPECT_EQ(record.tells.size(), 1u);
}

// The Memory page writes "Quick" and "Shading" to the game's key and asks
// for a redraw: the game in play takes both at once, either way.
TEST_F(Puzzle, MemoryOptionsApplyToTheGameInPlay) {
  clMemoryScreen* game = Start<clMemoryScreen>("Pelmanism", 3);
  ASSERT_NE(game, nullptr);
  for (bool on : {true, false}) {
    clRegistryKey key;
    ASSERT_TRUE(Settings().CreateGameKey("Pelmanism", key));
    key.WriteBool("Quick", on);
    key.WriteBool("Shading", on);
    game->Refresh();
    EXPECT_EQ(game->Memory().QuickPlay(), on);
    EXPECT_EQ(game->Memory().ShowRemoved(), on);
  }
}

// Pelmanism: turning every pair over (the faces are known to the test)
// wins; a mismatch turns back.
TEST_F(Puzzle, APelmanismGameIsWonPairByPair) {
  clMemoryScreen* game = Start<clMemoryScreen>("Small Pelmanism", 3);
  ASSERT_NE(game, nullptr);
  std::map<int, std::vector<int>> byKind;
  for (const clTile& t : game->Rules().Tiles()) byKind[tileface::MatchClass(t.face)].push_back(t.id);
  // Without Quick Play a click beside the tiles settles two turned tiles.
  auto settle = [&] { game->LeftButtonDown(-50, -50); };
  // A mismatch first: both turn back.
  auto first = byKind.begin(), second = std::next(first);
  Click(*game, first->second[0]);
  Click(*game, second->second[0]);
  settle();
  EXPECT_TRUE(game->Rules().Tiles()[static_cast<std::size_t>(first->second[0])].faceDown);
  EXPECT_EQ(game->History().End(), 0u);
  for (auto& [kind, ids] : byKind) {
    for (std::size_t i = 0; i + 1 < ids.size(); i += 2) {
      Click(*game, ids[i]);
      Click(*game, ids[i + 1]);
      settle();
    }
  }
  ASSERT_EQ(record.results.size(), 1u);
  EXPECT_EQ(record.results[0].caption, "Victory");
}

TEST_F(Puzzle, EveryGameTypeStartsAndIsDrawn) {
  const char* names[] = {"Four Rivers", "Shisen-Sho",      "Two Rivers",      "Four Square",
                         "River Deep",  "Three Deep",      "Four Deep",       "Pelmanism",
                         "Big Pelmanism", "Small Pelmanism", "Pelmanism Pairs"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    clPuzzle* game = Start<clPuzzle>(name, 2147483647);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Settings().gameName, name);
    EXPECT_EQ(Settings().gameNumber, 2147483647);
    Pump();
    Interface().MainWindow().Handle()->grab().save(
        QString::fromStdString(testing_support::ScreenshotPath(std::string("puzzle-") + game->Rules().Descriptor().key)));
    Interface().InitGameList();
    Pump();
  }
}

}  // namespace
