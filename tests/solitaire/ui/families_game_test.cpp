// The Gaps, Pyramid and Crazy Quilt families in the real interface,
// offscreen: every game type started from the game list, played a little,
// undone, saved and reopened; a won game of each family found by hint play
// and played through the game to its result; redeals across undo and saved
// files; the mouse; and pictures of every opening position.
#include <gtest/gtest.h>

#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "family_boards.h"
#include "family_search.h"
#include "game/boardgame.h"
#include "matching/match_program.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "solitaire/crazyquiltrules.h"
#include "solitaire/gapsrules.h"
#include "solitaire/pyramidrules.h"
#include "solitaire/ui/solitaire.h"
#include "answering_services.h"
#include "test_support.h"

namespace {

using testing_support::Answering;
using testing_support::Record;

using family_boards::State;
using family_boards::TileState;
using matchtest::Pump;

const char* const kGameTypes[] = {
    "MahJongg Gaps", "MahJongg Montana",        "Simple Gaps",      "Valet Parking",      "Free Parking",
    "Slide Gaps",    "Compulsive Gaps",         "Pyramid of Wild Dragons", "Pyramid Complete", "Continuous Pyramid",
    "Easy Pyramid",  "Crazy Quilt",             "Indian Carpet",    "Japanese Rug",       "Car Park"};

class Families : public ::testing::Test {
 public:
  static void SetUpTestSuite() { ASSERT_TRUE(matchtest::StartProgram("Families Tester")); }

 protected:
  void SetUp() override {
    clSettings& s = Settings();
    s.prompt = true;
    s.autoSave = false;
    s.climbMode = false;
    s.animation = false;
    s.sounds = false;
  }
  void TearDown() override { Interface().InitGameList(); }

  clSolitaire* Start(const std::string& name, int32_t number) {
    clInterface& ui = Interface();
    ui.RequestGame(name, "");
    ui.SwitchGame();
    auto* game = dynamic_cast<clSolitaire*>(ui.Current());
    if (!game) return nullptr;
    game->Services() = Answering(record);
    Settings().gameNumber = number;
    game->RestartGame();
    return game;
  }

  // Plays a whole won path through the game's own operations.
  void PlayToVictory(const char* name, const char* key, int32_t score) {
    SCOPED_TRACE(name);
    std::vector<clMove> path;
    const int32_t number = family_search::FirstWonGame(key, 1, 80, path);
    ASSERT_GT(number, 0);
    clSolitaire* game = Start(name, number);
    ASSERT_NE(game, nullptr);
    for (std::size_t i = 0; i < path.size(); ++i) ASSERT_TRUE(game->MakeMove(path[i])) << "move " << i;
    ASSERT_EQ(record.results.size(), 1u);
    EXPECT_EQ(record.results[0].caption, "Victory");
    EXPECT_EQ(record.results[0].key, key);
    EXPECT_EQ(game->LastResult().kind, kResultWin);
    EXPECT_EQ(game->LastResult().score, score);
    EXPECT_EQ(game->History().End(), 0u);
    game->Undo();
    EXPECT_TRUE(game->Rules().IsWon());
  }

  Record record;
};

// As a new player would: each game type from the game list, a few moves
// made with Hint and Deal, undone and redone, saved and opened again.
TEST_F(Families, EveryGameTypeStartsPlaysUndoesSavesAndReopens) {
  for (const char* name : kGameTypes) {
    SCOPED_TRACE(name);
    clSolitaire* game = Start(name, 1);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Settings().gameName, name);
    const std::vector<TileState> opening = State(game->Rules());
    for (int i = 0; i < 6; ++i) {
      const std::size_t before = game->History().End();
      game->FindMatch();
      if (game->History().End() == before) game->Accept();
    }
    ASSERT_GE(game->History().End(), 3u) << name;
    const std::vector<TileState> played = State(game->Rules());
    game->Undo();
    game->Undo();
    game->Redo();
    const std::vector<TileState> oneBack = State(game->Rules());
    const std::size_t position = game->History().Position();

    const std::string key = game->Rules().Descriptor().key;
    const std::filesystem::path file = testing_support::ScratchFolder("families-save") / (key + ".tsln");
    ASSERT_TRUE(game->Save(file.string()));
    Settings().gameNumber = 2;
    game->RestartGame();
    ASSERT_NE(State(game->Rules()), oneBack);
    ASSERT_TRUE(game->Load(file.string()));
    EXPECT_EQ(Settings().gameNumber, 1);
    EXPECT_EQ(State(game->Rules()), oneBack);
    EXPECT_EQ(game->History().Position(), position);
    game->Redo();
    EXPECT_EQ(State(game->Rules()), played);
    while (game->History().Position() > 0) game->Undo();
    EXPECT_EQ(State(game->Rules()), opening);
  }
}

TEST_F(Families, AWonGapsGameEndsInVictory) { PlayToVictory("MahJongg Gaps", "gaps", 90); }
TEST_F(Families, AWonCompulsiveGapsGameEndsInVictory) { PlayToVictory("Compulsive Gaps", "compulsivegaps", 90); }
TEST_F(Families, AWonPyramidEndsInVictory) { PlayToVictory("Pyramid of Wild Dragons", "pyramid", 144); }
TEST_F(Families, AWonEasyPyramidEndsInVictory) { PlayToVictory("Easy Pyramid", "easypyramid", 144); }
TEST_F(Families, AWonCrazyQuiltEndsInVictory) { PlayToVictory("Crazy Quilt", "crazyquilt", 108); }
TEST_F(Families, AWonCarParkEndsInVictory) { PlayToVictory("Car Park", "carpark", 108); }

// Redeals survive undo and saved files: the faces they deal come from the
// game number and the moves alone.
TEST_F(Families, GapsRedealsSurviveUndoAndReopening) {
  for (const char* name : {"MahJongg Gaps", "MahJongg Montana"}) {
    SCOPED_TRACE(name);
    clSolitaire* game = Start(name, 6);
    ASSERT_NE(game, nullptr);
    auto& rules = static_cast<clGapsRules&>(game->Rules());
    for (int round = 0; round < 2; ++round) {
      for (int i = 0; i < 300; ++i) {
        const std::size_t before = game->History().End();
        game->FindMatch();
        if (game->History().End() == before) break;
      }
      // The redeal place: a click redeals, with the block sound.
      record.sounds.clear();
      int x = 0, y = 0;
      game->BoardPoint(0.0, 4.25, x, y);
      const int32_t passes = rules.Passes();
      game->LeftButtonDown(x, y);
      game->LeftButtonUp(x, y);
      ASSERT_EQ(rules.Passes(), passes + 1);
      EXPECT_NE(std::find(record.sounds.begin(), record.sounds.end(), gamesound::kBlock), record.sounds.end());
    }
    game->FindMatch();
    const std::vector<TileState> live = State(rules);
    const std::size_t end = game->History().End();

    const std::filesystem::path file = testing_support::ScratchFolder("families-redeal") / "gaps.tsln";
    ASSERT_TRUE(game->Save(file.string()));
    Settings().gameNumber = 9;
    game->RestartGame();
    ASSERT_TRUE(game->Load(file.string()));
    EXPECT_EQ(State(rules), live);
    EXPECT_EQ(game->History().End(), end);

    // Undo past the last redeal and redo it.
    std::size_t undone = 0;
    while (rules.Passes() == 2) {
      game->Undo();
      ++undone;
    }
    for (std::size_t i = 0; i < undone; ++i) game->Redo();
    EXPECT_EQ(State(rules), live);

    // No redeal is left: the Deal plays the error sound.
    record.sounds.clear();
    game->Accept();
    EXPECT_EQ(rules.Passes(), 2);
    EXPECT_EQ(record.sounds, std::vector<int>{gamesound::kError});
  }
}

// Dragging with the mouse: a hand tile to the pyramid's centre, a free
// sideways quilt tile to a foundation.
TEST_F(Families, TilesAreDraggedWithTheMouse) {
  {
    clSolitaire* game = Start("Pyramid of Wild Dragons", 3);
    ASSERT_NE(game, nullptr);
    const int32_t id = static_cast<clPyramidRules&>(game->Rules()).Hand(4);
    int fx = 0, fy = 0, tx = 0, ty = 0;
    ASSERT_TRUE(game->TilePoint(id, fx, fy));
    game->BoardPoint(9.0, 4.0, tx, ty);
    game->LeftButtonDown(fx, fy);
    game->MouseMove(fx + 5, fy + 5);
    game->MouseMove(tx, ty);
    game->LeftButtonUp(tx, ty);
    ASSERT_EQ(game->History().End(), 1u);
    EXPECT_EQ(game->History().At(0).to, clLocation::Tableau(4, 4, 0));
  }
  {
    // A deal whose first hint sends a sideways tile to a foundation.
    clSolitaire* game = nullptr;
    clMove hint;
    for (int32_t number = 1; number < 200; ++number) {
      game = Start("Crazy Quilt", number);
      ASSERT_NE(game, nullptr);
      const auto& q = static_cast<clCrazyQuiltRules&>(game->Rules());
      if (game->Rules().FindHint(hint) && hint.to.kind == clLocation::kFoundation &&
          hint.from.kind == clLocation::kTableau && q.Tile(hint.moveId).rotated) {
        break;
      }
      hint = clMove{};
    }
    ASSERT_TRUE(hint.isMove);
    int fx = 0, fy = 0, tx = 0, ty = 0;
    ASSERT_TRUE(game->TilePoint(hint.moveId, fx, fy));
    double x = 0, y = 0;
    clCrazyQuiltRules::PilePlace(hint.to.Pile(), x, y);
    game->BoardPoint(x, y, tx, ty);
    game->LeftButtonDown(fx, fy);
    game->MouseMove(fx + 5, fy + 5);
    game->MouseMove(tx, ty);
    game->LeftButtonUp(tx, ty);
    ASSERT_EQ(game->History().End(), 1u);
    EXPECT_EQ(game->History().At(0).moveId, hint.moveId);
    EXPECT_EQ(game->History().At(0).to.kind, clLocation::kFoundation);
    EXPECT_FALSE(game->Rules().Tile(hint.moveId).rotated);
  }
}

TEST_F(Families, EveryGameTypeShowsItsOpeningPosition) {
  for (const char* name : kGameTypes) {
    SCOPED_TRACE(name);
    clSolitaire* game = Start(name, 1);
    ASSERT_NE(game, nullptr);
    Pump();
    const std::string key = game->Rules().Descriptor().key;
    const QString path = QString::fromStdString(testing_support::ScreenshotPath("solitaire-" + key));
    EXPECT_TRUE(Interface().MainWindow().Handle()->grab().save(path));
    Interface().InitGameList();
    Pump();
  }
}

}  // namespace
