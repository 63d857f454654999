// The FreeCell, Sea Towers and Spider games in the real interface,
// offscreen: each started from the game list, a move dragged with the
// mouse, undone, saved and reopened; won deals found by the tests' own
// searches played to Victory; the Spider reserve refusing a deal; pictures
// of every opening position.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "freecell_search.h"
#include "game/boardgame.h"
#include "game/commands.h"
#include "kestlib/ui/menu.h"
#include "matching/match_program.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "solitaire/freecellrules.h"
#include "solitaire/spiderrules.h"
#include "solitaire/ui/solitaire.h"
#include "spider_search.h"
#include "answering_services.h"
#include "test_support.h"

namespace {

using testing_support::Answering;
using testing_support::Record;

using matchtest::Pump;

// A FreeCell deal the search wins.
constexpr int32_t kFreeCellWon = 1;

struct TileState {
  bool inPlay, faceDown;
  double x, y, z;
  bool operator==(const TileState&) const = default;
};

std::vector<TileState> State(clSolitaire& game) {
  std::vector<TileState> state;
  for (const clTile& t : game.Rules().Tiles()) state.push_back({t.inPlay, t.faceDown, t.x, t.y, t.z});
  return state;
}

struct Game {
  const char* name;
  const char* key;
};

constexpr Game kGames[] = {
    {"MahJongg FreeCell", "freecell"}, {"Long FreeCell", "longfreecell"}, {"Sea Towers", "seatowers"},
    {"Sea Breeze", "seabreeze"},       {"Sea Winds", "seawinds"},         {"Sea Level", "sealevel"},
    {"Sea Cell", "seacell"},           {"MahJongg Spider", "spider"},     {"Short Spider", "shortspider"},
    {"Long Spider", "longspider"},
};

class FamilyScreens : public ::testing::Test {
 public:
  static void SetUpTestSuite() { ASSERT_TRUE(matchtest::StartProgram("Solitaire Tester")); }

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
    Settings().autoPlay = false;
    Settings().gameNumber = number;
    game->RestartGame();
    return game;
  }

  // Drags the move's first tile to where the move sends it.
  static void Drag(clSolitaire& game, const clMove& move) {
    int fx = 0, fy = 0, tx = 0, ty = 0;
    ASSERT_TRUE(game.TilePoint(move.moveId, fx, fy));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(game.Rules().Destination(move, x, y, z));
    game.BoardPoint(x, y, tx, ty);
    game.LeftButtonDown(fx, fy);
    game.MouseMove(fx + 5, fy + 5);
    game.MouseMove(tx, ty);
    game.LeftButtonUp(tx, ty);
  }

  void PlayToVictory(const char* name, int32_t number, const std::vector<clMove>& path) {
    ASSERT_FALSE(path.empty()) << name << " " << number;
    clSolitaire* game = Start(name, number);
    ASSERT_NE(game, nullptr);
    for (std::size_t i = 0; i < path.size(); ++i) ASSERT_TRUE(game->MakeMove(path[i])) << name << " move " << i;
    ASSERT_EQ(record.results.size(), 1u) << name;
    EXPECT_EQ(record.results[0].caption, "Victory");
    EXPECT_EQ(game->LastResult().kind, kResultWin);
    EXPECT_EQ(game->LastResult().score, game->Rules().Descriptor().tileCount);
    EXPECT_EQ(game->History().End(), 0u);
    record.results.clear();
  }

  Record record;
};

// As a new player would: the game from the list, its opening position
// looked at, a move dragged, taken back, made again, saved and reopened.
TEST_F(FamilyScreens, EveryGameStartsDragsUndoesSavesAndReopens) {
  const std::filesystem::path folder = testing_support::ScratchFolder("family-save");
  for (const Game& g : kGames) {
    SCOPED_TRACE(g.key);
    clSolitaire* game = Start(g.name, 1);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Settings().gameName, g.name);
    Pump();
    Interface().MainWindow().Handle()->grab().save(
        QString::fromStdString(testing_support::ScreenshotPath(std::string("solitaire-") + g.key)));
    const std::vector<TileState> opening = State(*game);
    // Hints up to the first move that lands on a column or in a cell.
    clMove move;
    for (int i = 0; i < 40; ++i) {
      auto probe = game->Rules().Clone();
      ASSERT_TRUE(probe->FindHint(move)) << i;
      if (move.to.kind == clLocation::kTableau || move.to.kind == clLocation::kFreeCell) break;
      game->FindMatch();
    }
    ASSERT_TRUE(move.to.kind == clLocation::kTableau || move.to.kind == clLocation::kFreeCell);
    const std::size_t before = game->History().End();
    const std::vector<TileState> beforeDrag = State(*game);
    Drag(*game, move);
    ASSERT_EQ(game->History().End(), before + 1);
    EXPECT_EQ(game->History().At(before).moveId, move.moveId);
    EXPECT_TRUE(game->History().At(before).to == move.to);
    const std::vector<TileState> afterDrag = State(*game);
    ASSERT_NE(afterDrag, beforeDrag);
    game->Undo();
    EXPECT_EQ(State(*game), beforeDrag);
    game->Redo();
    EXPECT_EQ(State(*game), afterDrag);
    for (std::size_t i = 0; i < before + 1; ++i) game->Undo();
    EXPECT_EQ(State(*game), opening);
    for (std::size_t i = 0; i < before + 1; ++i) game->Redo();
    EXPECT_EQ(State(*game), afterDrag);

    const std::filesystem::path file = folder / (std::string(g.key) + ".tsln");
    ASSERT_TRUE(game->Save(file.string()));
    Settings().gameNumber = 2;
    game->RestartGame();
    ASSERT_NE(State(*game), afterDrag);
    ASSERT_TRUE(game->Load(file.string()));
    EXPECT_EQ(Settings().gameNumber, 1);
    EXPECT_EQ(State(*game), afterDrag);
    EXPECT_EQ(game->History().End(), before + 1);
    Interface().InitGameList();
    Pump();
  }
}

TEST_F(FamilyScreens, WonDealsEndInVictory) {
  clRandom random;
  clSeaTowersRules towers(random);
  towers.Deal(4);
  PlayToVictory("Sea Towers", 4, freecell_search::FindWin(towers, 20000));
  clFreeCellRules freecell(random);
  freecell.Deal(kFreeCellWon);
  PlayToVictory("MahJongg FreeCell", kFreeCellWon, freecell_search::FindWin(freecell, 60000));
  clShortSpiderRules spider(random);
  spider.Deal(4);
  PlayToVictory("Short Spider", 4, spider_search::FindWin(spider, 20000));
}

// Automatic play sends tiles only up, and Ctrl holds it back.
TEST_F(FamilyScreens, AutomaticPlayGoesToTheFoundations) {
  clRandom random;
  clSeaTowersRules towers(random);
  towers.Deal(4);
  const std::vector<clMove> path = freecell_search::FindWin(towers, 20000);
  ASSERT_FALSE(path.empty());
  clSolitaire* game = Start("Sea Towers", 4);
  ASSERT_NE(game, nullptr);
  Settings().autoPlay = true;
  int made = 0;
  for (std::size_t i = 0; i < path.size() && made < 40; ++i) {
    if (!game->Rules().IsLegalMove(path[i])) continue;  // automatic play made it already
    const std::size_t before = game->History().End();
    ASSERT_TRUE(game->MakeMove(path[i]));
    ++made;
    for (std::size_t k = before + 1; k < game->History().End(); ++k)
      EXPECT_EQ(game->History().At(k).to.kind, clLocation::kFoundation) << k;
  }
  EXPECT_GT(game->Rules().Score(), 0);
  // A tile the player takes back from a foundation stays where it was put:
  // automatic play does not send it straight up again.
  auto& rules = static_cast<clFreeCellRules&>(game->Rules());
  bool takenBack = false;
  for (std::size_t k = game->History().End(); k-- > 0 && !takenBack;) {
    const clMove up = game->History().At(k);
    clMove back;
    if (up.to.kind != clLocation::kFoundation || !rules.CellMove(back, up.moveId, up.to)) continue;
    const std::size_t before = game->History().End();
    const int32_t score = rules.Score();
    ASSERT_TRUE(game->MakeMove(back));
    EXPECT_EQ(game->History().End(), before + 1);
    EXPECT_EQ(rules.Score(), score - 1);
    takenBack = true;
  }
  EXPECT_TRUE(takenBack);
}

// The FreeCell and Sea Towers families have no stock to deal from: their
// Action menu has no Deal item. Spider keeps it.
TEST_F(FamilyScreens, DealItemOnlyWhereThereIsAStockToDeal) {
  for (const Game& g : kGames) {
    clSolitaire* game = Start(g.name, 4);
    ASSERT_NE(game, nullptr) << g.name;
    clMenu action;
    action.FromWindow(Interface().MainWindow().Handle(), 1);
    EXPECT_FALSE(action.Text(cmd::kUndo).empty()) << g.name;
    const bool spider = std::string(g.key).find("spider") != std::string::npos;
    EXPECT_EQ(action.Text(cmd::kAccept).empty(), !spider) << g.name;
  }
}

// A click on the reserve with an empty column and a column of several
// tiles: no deal, the error sound and the message; the Deal command only
// sounds the error.
TEST_F(FamilyScreens, SpiderReserveRefusesWithEmptyColumns) {
  clRandom random;
  clShortSpiderRules search(random);
  search.Deal(4);
  const std::vector<clMove> path = spider_search::FindWin(search, 20000);
  ASSERT_FALSE(path.empty());
  clSolitaire* game = Start("Short Spider", 4);
  ASSERT_NE(game, nullptr);
  auto& rules = static_cast<clSpiderRules&>(game->Rules());
  bool refused = false;
  for (const clMove& m : path) {
    ASSERT_TRUE(game->MakeMove(m));
    clMove deal;
    if (rules.Reserve().empty() || !rules.ReserveDeal(deal) || rules.IsLegalMove(deal)) continue;
    const std::size_t end = game->History().End();
    record.warnings.clear();
    record.sounds.clear();
    int x = 0, y = 0;
    game->BoardPoint(clSpiderRules::kReserveX, clSpiderRules::kReserveY, x, y);
    game->LeftButtonDown(x, y);
    game->LeftButtonUp(x, y);
    EXPECT_EQ(game->History().End(), end);
    EXPECT_EQ(record.warnings,
              (std::vector<std::string>{"Invalid move", "All tableau piles must be filled prior to a deal."}));
    EXPECT_TRUE(record.tells.empty());
    EXPECT_EQ(record.sounds, std::vector<int>{gamesound::kError});
    record.sounds.clear();
    game->Accept();
    EXPECT_EQ(game->History().End(), end);
    EXPECT_EQ(record.sounds, std::vector<int>{gamesound::kError});
    refused = true;
    break;
  }
  EXPECT_TRUE(refused);
  // With every column filled the click deals, with the block sound first.
  Settings().gameNumber = 4;
  game->RestartGame();
  record.sounds.clear();
  int x = 0, y = 0;
  game->BoardPoint(clSpiderRules::kReserveX, clSpiderRules::kReserveY, x, y);
  game->LeftButtonDown(x, y);
  ASSERT_EQ(game->History().End(), 1u);
  EXPECT_EQ(rules.Reserve().size(), 24u);
  ASSERT_FALSE(record.sounds.empty());
  EXPECT_EQ(record.sounds[0], gamesound::kBlock);
}

}  // namespace
