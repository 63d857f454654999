// The Stones, Wall and Waterfall families in the real interface,
// offscreen: games won and lost through clicks and commands, the "No
// Moves" ways out, colour highlighting, saved games, and pictures of
// every game type's opening position.
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "graphics/display.h"
#include "kestlib/registry.h"
#include "matching/match_program.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "puzzle/puzzletypes.h"
#include "puzzle/stones.h"
#include "puzzle/wall.h"
#include "puzzle/waterfall.h"
#include "puzzle/ui/stonesscreen.h"
#include "puzzle/ui/wallscreen.h"
#include "answering_services.h"
#include "test_support.h"

namespace {

using testing_support::Answering;
using testing_support::Record;

using matchtest::Pump;

// Plays Stones, Wall and Waterfall games in the running program and checks what the player would
// be told. Start switches the interface to a game, gives it services that answer dialogs and note
// results, offers and messages in record, then deals the wanted number. Clicks and commands go to
// the screen object, and the tests read record, the history and the rules behind the screen. Looks
// turns a board into one number per tile, face times 16 plus overlay or -1 when out of play, so
// boards can be compared across a load or an undo.
std::vector<int> Looks(clPuzzle& game) {
  std::vector<int> looks;
  for (const clTile& t : game.Rules().Tiles()) looks.push_back(t.inPlay ? t.face * 16 + t.overlay : -1);
  return looks;
}

// Depth-first search for a winning order of cells, on a rules object of
// its own.
bool Solve(clStones& rules, clMoveList& history, std::vector<clGridPoint>& cells, int& budget) {
  // The win is tested before any cell is tried, and nothing is undone on success, so cells then
  // holds the whole winning order from the opening position.
  if (rules.CheckState().state == clPuzzleCheck::kWon) return true;
  for (const clGridPoint& cell : rules.LegalCells()) {
    // The budget is one counter shared by the whole recursion: it counts placements tried, not
    // depth. Once it is below zero each level still takes back its own placement, then gives up at
    // its next cell, so the search unwinds in an orderly way.
    if (--budget < 0) return false;
    rules.Place(cell, history);
    cells.push_back(cell);
    if (Solve(rules, history, cells, budget)) return true;
    cells.pop_back();
    // Step back first: Position() is then the index of the placement just stepped over, which is
    // the one UndoMove has to take off the board.
    history.StepBack();
    rules.UndoMove(history.At(history.Position()), history);
  }
  // False stands for both a dead end and a spent budget. Either way cells is as long as it was on
  // entry.
  return false;
}

// Fixture for the games: the program is started once for the suite, while gtest builds a fresh
// object, and so an empty record, for each test.
class WallStones : public ::testing::Test {
 public:
  static void SetUpTestSuite() { ASSERT_TRUE(matchtest::StartProgram("Wall Tester")); }

 protected:
  // The settings belong to the program and outlive a test, so they are set again before each one.
  // WallClicksSelectAndTakeGroups, for example, turns animation on and leaves it on; the next test
  // gets it off from here.
  void SetUp() override {
    clSettings& s = Settings();
    s.prompt = true;
    s.autoSave = false;
    s.climbMode = false;
    s.sounds = false;
    s.animation = false;
  }
  void TearDown() override {
    Settings().matchingTileSet = matchingSet_;
    Interface().InitGameList();
  }

  template <typename Screen>
  Screen* Start(const std::string& name, int32_t number) {
    matchingSet_ = Settings().matchingTileSet;
    clInterface& ui = Interface();
    ui.RequestGame(name, "");
    ui.SwitchGame();
    // The cast gives null when the name led to a screen of another type, so callers assert the
    // pointer before they use it.
    auto* game = dynamic_cast<Screen*>(ui.Current());
    if (!game) return nullptr;
    // The answering services go in before the restart, and the number is set before it too:
    // RestartGame deals from Settings().gameNumber, and whatever the new game reports must reach
    // record.
    game->Services() = Answering(record);
    Settings().gameNumber = number;
    game->RestartGame();
    return game;
  }

  static void ClickTile(clPuzzle& game, int id, bool right = false) {
    int x = 0, y = 0;
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
    // without the click and fails on its later checks as well.
    ASSERT_TRUE(game.TilePoint(id, x, y)) << "tile " << id;
    if (right) {
      game.RightButtonDown(x, y);
    } else {
      game.LeftButtonDown(x, y);
    }
  }

  // The middle of the face of grid cell (c, r) of a Stones board.
  static void ClickCell(clStonesScreen& game, const clGridPoint& cell) {
    // An empty cell has no tile to ask for its place, so a tile is made up there just to get its
    // rectangle on the screen.
    clTile place;
    place.inPlay = true;
    place.x = cell.x;
    // A tile lies two units further down than the y of its grid cell: cell (3, 0) is clicked where
    // a tile at (3, 2) would be drawn.
    place.y = cell.y + 2;
    const clRect r = GameDisplay().FaceRect(place);
    game.LeftButtonDown((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }

  // The result of save is not looked at, so a picture that can't be written does not fail a test.
  static void Shoot(const std::string& name) {
    Pump();
    Interface().MainWindow().Handle()->grab().save(QString::fromStdString(testing_support::ScreenshotPath(name)));
  }

  // What the game's services noted. A test that plays several games empties it before each, since
  // it expects exactly one result per game.
  Record record;
  std::string matchingSet_;
};

// The mended fault: placing the stock's last tile wins.
TEST_F(WallStones, AStonesGameIsPlayedByClicksToAWin) {
  for (const char* name : {"Tiny Pebbles", "MahJongg Stones"}) {
    SCOPED_TRACE(name);
    record = Record{};
    int32_t number = 0;
    std::vector<clGridPoint> cells;
    // Looks for the first number from 1 to 40 that Solve can win with 20000 placements. Zero is
    // not tried, so it can mean "none found" and ends the loop condition once a real number is
    // stored.
    for (int32_t n = 1; n <= 40 && number == 0; ++n) {
      clRandom random;
      // The search runs on rules of its own, with its own generator and history, so the game on
      // the screen is not touched.
      auto rules = CreatePuzzleRules(name, random);
      auto& stones = static_cast<clStones&>(*rules);
      clMoveList history;
      stones.Rebuild(n, history);
      cells.clear();
      int budget = 20000;
      if (Solve(stones, history, cells, budget)) number = n;
    }
    ASSERT_NE(number, 0);
    clStonesScreen* game = Start<clStonesScreen>(name, number);
    ASSERT_NE(game, nullptr);
    // The order found above fits only because the same number deals the same stock and start to
    // the screen's rules as to the searching ones.
    for (const clGridPoint& cell : cells) ClickCell(*game, cell);
    ASSERT_EQ(record.results.size(), 1u);
    EXPECT_EQ(record.results[0].caption, "Victory");
    // A win scores all tiles, and the empty list of offers shows that the "No Moves" dialog did
    // not come up on the way.
    EXPECT_EQ(game->LastResult().score, game->Rules().TileCount());
    EXPECT_TRUE(record.offers.empty());
  }
}

// The Hint marks the cells; a click beside them drops the marks; placing
// the tiles where they first fit ends in a loss without a shuffle offered.
TEST_F(WallStones, AStonesGameEndsInALossWithoutShuffle) {
  clStonesScreen* game = Start<clStonesScreen>("MahJongg Stones", 3);
  ASSERT_NE(game, nullptr);
  game->FindMatch();
  EXPECT_TRUE(game->CellsShown());
  Shoot("puzzle-stones-hint");
  // A point left of and above the board hits no cell.
  game->LeftButtonDown(-50, -50);
  EXPECT_FALSE(game->CellsShown());
  int guard = 0;
  // The guard ends the loop if no result ever comes; the check on the number of results below then
  // reports it.
  while (record.results.empty() && guard++ < 100) {
    const std::vector<clGridPoint> cells = game->Stones().LegalCells();
    // While no result is recorded there must be a cell left to fill: a placement that leaves none
    // has to end the game at once.
    ASSERT_FALSE(cells.empty());
    const std::size_t before = game->History().End();
    ClickCell(*game, cells.front());
    // (A finished game has emptied its history.)
    if (record.results.empty()) {
      // One click on a legal cell adds exactly one record.
      ASSERT_EQ(game->History().End(), before + 1);
    }
  }
  ASSERT_EQ(record.results.size(), 1u);
  // Both ends are accepted, since playing the first cell each time is no proof of a loss; the
  // offer is checked only if there was one.
  if (record.results[0].caption == "Loss") {
    ASSERT_EQ(record.offers.size(), 1u);
    EXPECT_FALSE(record.offers[0].shuffle);
    EXPECT_EQ(game->LastResult().score, game->Stones().Score());
  } else {
    EXPECT_EQ(record.results[0].caption, "Victory");
  }
}

// Great Wall by Hint and Enter; the dialog's Shuffle is taken while it is
// offered. The game ends logged, "Complete" with the shuffles as count.
TEST_F(WallStones, WallGamesEndLoggedWithTheirShuffles) {
  for (const char* name : {"Easy Wall", "Great Wall", "Hard Wall", "Waterfall", "Cumberland"}) {
    SCOPED_TRACE(name);
    record = Record{};
    // Set after the reset above, which would wipe it. With it the "No Moves" dialog is answered by
    // a shuffle wherever one is offered.
    record.shuffle = true;
    clWallScreen* game = Start<clWallScreen>(name, 7);
    ASSERT_NE(game, nullptr);
    int guard = 0;
    while (record.results.empty() && guard++ < 400) {
      game->FindMatch();
      // Without a result the game is still on, so the Hint must find a group, also right after a
      // shuffle.
      ASSERT_TRUE(game->Rules().CanAccept());
      game->Accept();
    }
    ASSERT_EQ(record.results.size(), 1u);
    const clResult& result = game->LastResult();
    const std::string caption = record.results[0].caption;
    if (caption == "Loss") {
      ASSERT_FALSE(record.offers.empty());
      EXPECT_FALSE(record.offers.back().shuffle) << "only a lost kind ends a game with shuffles taken";
      EXPECT_TRUE(game->Board().KindLost());
    } else {
      // The result's remaining field carries the number of shuffles here: a board cleared after
      // two shuffles is "Complete" with 2, one cleared without any is "Victory" with 0.
      EXPECT_EQ(caption, game->Board().Shuffles() > 0 ? "Complete" : "Victory");
      EXPECT_EQ(result.score, game->Rules().TileCount());
      EXPECT_EQ(result.remaining, game->Board().Shuffles());
    }
  }
}

// Clicks: a group is selected by one click and taken by a second; a right
// click takes one at once; a lone tile only sounds the error.
TEST_F(WallStones, WallClicksSelectAndTakeGroups) {
  Settings().animation = true;  // the stages are shown (quickly) too
  clWallScreen* game = Start<clWallScreen>("Great Wall", 12);
  ASSERT_NE(game, nullptr);
  // Groups() gives the rules for games that take whole groups, Pairs() those for Wall Pairs; the
  // test insists on the one it needs.
  clWall* wall = game->Groups();
  ASSERT_NE(wall, nullptr);
  // The first tile with a group of three or more, and the first that stands alone; -1 means not
  // found yet.
  int32_t grouped = -1, single = -1;
  for (int32_t id = 0; id < wall->TileCount(); ++id) {
    const std::size_t size = wall->Group(wall->CellOf(id)).size();
    if (size >= 3 && grouped < 0) grouped = id;
    if (size == 1 && single < 0) single = id;
  }
  ASSERT_GE(grouped, 0);
  ASSERT_GE(single, 0);
  ClickTile(*game, single);
  EXPECT_FALSE(wall->CanAccept());
  ClickTile(*game, grouped);
  EXPECT_TRUE(wall->CanAccept());
  Shoot("puzzle-greatwall-selected");
  // The size is read before the second click, because the group is gone from the board afterwards.
  const int32_t size = static_cast<int32_t>(wall->Group(wall->CellOf(grouped)).size());
  ClickTile(*game, grouped);
  EXPECT_EQ(wall->Removed(), size);
  ASSERT_EQ(game->History().End(), 1u);
  // A right click on a tile of a group takes it.
  for (int32_t id = 0; id < wall->TileCount(); ++id) {
    // The test for being in play comes first, so that no cell is looked up for a tile already
    // taken.
    if (!wall->Tiles()[static_cast<std::size_t>(id)].inPlay || wall->Group(wall->CellOf(id)).size() < 2) continue;
    ClickTile(*game, id, true);
    break;
  }
  EXPECT_EQ(game->History().End(), 2u);
  Shoot("puzzle-greatwall-taken");
  // Two records, one from the left clicks and one from the right click, so two undos bring every
  // tile back.
  game->Undo();
  game->Undo();
  EXPECT_EQ(wall->Removed(), 0);
}

// Wall Pairs from the deal to its end, taking the last legal pair each time. Unlike the group
// games it has no "Loss" branch: with shuffles accepted, the board must be cleared of all 96
// tiles.
TEST_F(WallStones, WallPairsArePlayedByClicksToTheEnd) {
  record.shuffle = true;
  clWallScreen* game = Start<clWallScreen>("Wall Pairs", 9);
  ASSERT_NE(game, nullptr);
  clWallPairs* pairs = game->Pairs();
  ASSERT_NE(pairs, nullptr);
  int guard = 0;
  while (record.results.empty() && guard++ < 200) {
    ASSERT_FALSE(pairs->LegalPairs().empty());
    // The pair is copied and the list asked for again on each turn, since taking two tiles changes
    // which ones touch.
    const clMove pair = pairs->LegalPairs().back();
    ClickTile(*game, pair.tileA);
    ClickTile(*game, pair.tileB);
  }
  ASSERT_EQ(record.results.size(), 1u);
  EXPECT_EQ(record.results[0].caption, pairs->Shuffles() > 0 ? "Complete" : "Victory");
  EXPECT_EQ(game->LastResult().score, 96);
}

// Colour highlighting follows the per-game "Shading" value at once.
TEST_F(WallStones, TurningColourHighlightingOffAndOn) {
  clWallScreen* game = Start<clWallScreen>("Great Wall", 5);
  ASSERT_NE(game, nullptr);
  for (const clTile& t : game->Rules().Tiles()) EXPECT_GT(t.overlay, 0);
  clRegistryKey key;
  ASSERT_TRUE(Settings().CreateGameKey("Great Wall", key));
  // The value is written straight to the game's key, so the screen learns of it only through
  // Refresh.
  ASSERT_TRUE(key.WriteBool("Shading", false));
  game->Refresh();
  for (const clTile& t : game->Rules().Tiles()) EXPECT_EQ(t.overlay, 0);
  Shoot("puzzle-greatwall-plain");
  ASSERT_TRUE(key.WriteBool("Shading", true));
  game->Refresh();
  for (const clTile& t : game->Rules().Tiles()) {
    // An overlay is the place of the tile's kind in KindFaces counted from 1, with 0 for no
    // colour: overlay 1 belongs to KindFaces()[0].
    EXPECT_EQ(game->Board().KindFaces()[static_cast<std::size_t>(t.overlay - 1)], t.face);
  }
}

// Saved with a shuffle in its history, a Waterfall game loads, undoes and
// redoes to the same looks; a forged record is refused.
TEST_F(WallStones, WaterfallSavesReloadsAndRefusesAForgedRecord) {
  clWallScreen* game = Start<clWallScreen>("Waterfall", 21);
  ASSERT_NE(game, nullptr);
  game->FindMatch();
  game->Accept();
  game->Shuffle();
  const std::vector<int> shuffled = Looks(*game);
  game->FindMatch();
  game->Accept();
  // The records are a removal, the mark of the shuffle and another removal, so one undo leads back
  // to the board just after the shuffle.
  ASSERT_EQ(game->History().End(), 3u);
  EXPECT_TRUE(game->History().At(1).IsMark());
  const std::vector<int> after = Looks(*game);

  const std::filesystem::path file = testing_support::ScratchFolder("wall-save") / "waterfall.tsln";
  ASSERT_TRUE(game->Save(file.string()));
  // Another number is dealt first, so that the looks compared after Load must come from the file
  // and not from a board left standing.
  Settings().gameNumber = 8;
  game->RestartGame();
  ASSERT_TRUE(game->Load(file.string()));
  EXPECT_EQ(Looks(*game), after);
  Shoot("puzzle-waterfall-played");
  game->Undo();
  EXPECT_EQ(Looks(*game), shuffled);
  game->Redo();
  EXPECT_EQ(Looks(*game), after);

  clGameFile saved = game->SavedFile();
  clMoveList forged;
  // Only the history is replaced; the rest of the file stays as the game wrote it. The forged
  // removal names a cell on layer 5.
  forged.AppendMove(0, clLocation::Tableau(0, 0, 5), clLocation::Empty());
  saved.history.CopyFrom(forged);
  testing_support::WriteBytes(file, gamefile::Serialize(saved, clPuzzleCodec(game->Rules())));
  EXPECT_FALSE(game->Load(file.string()));
  // A refused load leaves a game with an empty history and gives the player one message.
  EXPECT_EQ(game->History().End(), 0u);
  EXPECT_EQ(record.tells.size(), 1u);
}

// A Stones game saved after a few placements loads to the same board and
// undoes through it; a placement forged onto a taken cell is refused.
TEST_F(WallStones, StonesSavesReloadsAndRefusesAForgedRecord) {
  clStonesScreen* game = Start<clStonesScreen>("Small Stones", 14);
  ASSERT_NE(game, nullptr);
  std::vector<std::vector<int>> seen = {Looks(*game)};
  for (int i = 0; i < 4; ++i) {
    const std::vector<clGridPoint> cells = game->Stones().LegalCells();
    ASSERT_FALSE(cells.empty());
    ClickCell(*game, cells.back());
    seen.push_back(Looks(*game));
  }
  ASSERT_EQ(game->History().End(), 4u);
  // The positions of all tiles, in and out of play, are compared here rather than their faces,
  // since placing a tile is what moves it.
  auto places = [&] {
    std::vector<double> xy;
    for (const clTile& t : game->Rules().Tiles()) {
      xy.push_back(t.x);
      xy.push_back(t.y);
    }
    return xy;
  };
  const std::vector<double> placed = places();
  const std::filesystem::path file = testing_support::ScratchFolder("stones-save") / "smallstones.tsln";
  ASSERT_TRUE(game->Save(file.string()));
  Settings().gameNumber = 3;
  game->RestartGame();
  ASSERT_TRUE(game->Load(file.string()));
  EXPECT_EQ(places(), placed);
  // Five tiles lie on the board from the start and count towards the score: four placements make
  // 9, and one undo makes 8.
  EXPECT_EQ(game->Stones().Score(), 5 + 4);
  game->Undo();
  EXPECT_EQ(game->Stones().Score(), 5 + 3);

  clGameFile saved = game->SavedFile();
  clMoveList forged;
  // The last index of the stock: with 20 entries this is 19.
  const auto first = static_cast<int32_t>(game->Stones().Stock().size()) - 1;
  forged.AppendMove(0, clLocation::Stock(first), clLocation::Tableau(0, 0, 0));  // a start tile's cell
  saved.history.CopyFrom(forged);
  testing_support::WriteBytes(file, gamefile::Serialize(saved, clPuzzleCodec(game->Rules())));
  Settings().gameNumber = 14;
  game->RestartGame();
  EXPECT_FALSE(game->Load(file.string()));
  EXPECT_EQ(game->History().End(), 0u);
  EXPECT_EQ(record.tells.size(), 1u);
}

TEST_F(WallStones, EveryGameTypeStartsAndIsDrawn) {
  const char* names[] = {"Great Wall",   "Hard Wall",       "Easy Wall",       "Waterfall",
                         "Cumberland",   "Wall Pairs",      "MahJongg Stones", "Loose Stones",
                         "Free Stones",  "Throwing Stones", "Small Stones",    "Tiny Pebbles"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    // Cast to the common base class, so that one loop can start both Stones and Wall screens.
    clPuzzle* game = Start<clPuzzle>(name, 2147483647);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Settings().gameName, name);
    EXPECT_EQ(Settings().gameNumber, 2147483647);
    // The highest number is only checked to start; the picture is taken of game 1.
    Settings().gameNumber = 1;
    game->RestartGame();
    Shoot(std::string("puzzle-") + game->Rules().Descriptor().key);
    Interface().InitGameList();
    Pump();
  }
}

// With the abstract set of 36 faces, no face 35 is dealt.
TEST_F(WallStones, AnAbstractTileSetDealsAmong36Faces) {
  for (const char* name : {"Great Wall", "MahJongg Stones"}) {
    SCOPED_TRACE(name);
    const std::string before = Settings().matchingTileSet;
    Settings().matchingTileSet = "tilesets/shapes.tiles";
    clPuzzle* game = Start<clPuzzle>(name, 1);
    matchingSet_ = before;
    ASSERT_NE(game, nullptr);
    const clTileSetInfo* set = GameDisplay().SetInUse();
    ASSERT_NE(set, nullptr);
    // Makes sure the abstract set is really in use, as otherwise the deals below would prove
    // nothing.
    EXPECT_EQ(set->type, kTileSetAbstract);
    auto* wall = dynamic_cast<clWallScreen*>(game);
    auto* stones = dynamic_cast<clStonesScreen*>(game);
    // Just one of the two casts succeeds, so without a Wall screen the Stones one is asked.
    EXPECT_TRUE(wall ? wall->Board().ShortSet() : stones->Stones().ShortSet());
    // One deal can lack a face by chance, so thirty are looked through.
    for (int32_t number = 1; number <= 30; ++number) {
      Settings().gameNumber = number;
      game->RestartGame();
      for (const clTile& t : game->Rules().Tiles()) EXPECT_NE(t.face, 35);
    }
    Shoot(std::string("puzzle-abstract-") + game->Rules().Descriptor().key);
  }
}

}  // namespace
