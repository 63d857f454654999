// Whole games of the matching game through its operations, in the real
// interface offscreen: the ends of a game, hints, the history through
// shuffles, snapshots, saved games, damaged files and the automatic save.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QAbstractButton>
#include <QTabBar>

#include "dialogs/reportdialog.h"
#include "game/commands.h"
#include "game/services.h"
#include "game/timer.h"
#include "kestlib/random.h"
#include "match_fixture.h"
#include "matching/ui/discards.h"
#include "matching/savedgame.h"
#include "playerdata/statistics.h"

namespace matchtest {
namespace {

using Game = Program;

// The tiles of a game taken in the reverse order of their placement.
void ClearInReverse(clMatch& game, const std::vector<int32_t>& order, std::size_t keepPairs = 0) {
  for (std::size_t k = order.size(); k >= 2 + 2 * keepPairs; k -= 2) {
    Game::Click(game, order[k - 2]);
    Game::Click(game, order[k - 1]);
  }
}

TEST_F(Game, GuaranteedDealClearedInReversePlacementOrderIsAVictory) {
  clMatch* game = Start("Standard");
  ASSERT_NE(game, nullptr);
  record.resultAnswer.command = cmd::kNext;
  Settings().gameNumber = 4711;
  game->RestartGame();
  const std::vector<int32_t> order = PlacementOrder("Standard", 4711);
  ASSERT_EQ(order.size(), 144u);
  const int wins = game->Statistics().Set(kSetGuaranteed).wins;
  for (int32_t id : order) ASSERT_TRUE(game->Board().Place(id).inPlay);

  ClearInReverse(*game, order);

  ASSERT_EQ(record.results.size(), 1u);
  EXPECT_EQ(record.results[0].caption, "Victory");
  EXPECT_EQ(game->LastResult().kind, kResultWin);
  EXPECT_EQ(game->LastResult().score, 144);
  EXPECT_EQ(game->LastResult().gameNumber, 4711);
  EXPECT_EQ(game->LastResult().guaranteed, 1);
  EXPECT_EQ(record.results[0].statistics->Set(kSetGuaranteed).wins, wins + 1);
  EXPECT_EQ(record.sounds.back(), matchsound::kVictory);
  // "Next" from the dialog: the following number, dealt fresh.
  EXPECT_EQ(Settings().gameNumber, 4712);
  EXPECT_EQ(game->History().End(), 0u);
  EXPECT_FALSE(game->Board().IsEmpty());
}

TEST_F(Game, AShuffleThenAClearedBoardIsCompleteWithOneRemaining) {
  clMatch* game = Start("Standard");
  Settings().gameNumber = 99;
  game->RestartGame();
  const std::vector<int32_t> order = PlacementOrder("Standard", 99);
  ClearInReverse(*game, order, 1);
  ASSERT_EQ(game->Board().CountStatus().tiles, 2);
  game->Shuffle();
  game->FindMatch();
  ASSERT_GE(game->Second(), 0);
  game->Accept();
  ASSERT_EQ(record.results.size(), 1u);
  EXPECT_EQ(record.results[0].caption, "Complete");
  EXPECT_EQ(game->LastResult().kind, kResultComplete);
  EXPECT_EQ(game->LastResult().remaining, 1);
  EXPECT_EQ(game->LastResult().score, 144);
  EXPECT_EQ(record.sounds.back(), matchsound::kComplete);
}

// Two stacks of three and a pair apart; faces chosen by the test.
class SmallBoards : public Game {
 protected:
  static void SetUpTestSuite() {
    Game::SetUpTestSuite();
    // A tower of four and a pair apart: taking the pair leaves one free tile.
    AddLayout("Test Tower", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {3, 0, 0}, {5, 0, 0}});
    // A row of four and a pair apart: taking the pair leaves the row's two
    // ends free.
    AddLayout("Test Row", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {0, 2, 0}, {2, 2, 0}});
  }
  // Faces by place record; a place's record follows the layout's drawing order.
  static int PlaceAt(clMatch& game, double x, double y, double z) {
    for (int i = 0; i < game.Board().Count(); ++i) {
      const clTile& t = game.Board().Place(i);
      if (t.x == x && t.y == y && t.z == z) return i;
    }
    return -1;
  }
  static void SetFace(clMatch& game, int id, int face) { game.Board().Place(id).face = face; }
};

TEST_F(SmallBoards, OneFreeTileLeftIsALossWithoutTheNoMovesDialog) {
  clMatch* game = Start("Test Tower");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->Board().Count(), 6);
  const int a = PlaceAt(*game, 3, 0, 0), b = PlaceAt(*game, 5, 0, 0);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  for (int i = 0; i < 6; ++i) SetFace(*game, i, i);  // nothing matches ...
  SetFace(*game, a, 7);
  SetFace(*game, b, 7);  // ... but the pair apart
  Click(*game, a);
  Click(*game, b);
  EXPECT_EQ(record.noMoves, 0);
  ASSERT_EQ(record.results.size(), 1u);
  EXPECT_EQ(record.results[0].caption, "Loss");
  EXPECT_EQ(game->LastResult().kind, kResultLoss);
  EXPECT_EQ(game->LastResult().score, 2);
  EXPECT_TRUE(game->Ended());
}

TEST_F(SmallBoards, TwoFreeTilesThatDoNotMatchShowNoMoves) {
  clMatch* game = Start("Test Row");
  ASSERT_NE(game, nullptr);
  const int a = PlaceAt(*game, 0, 2, 0), b = PlaceAt(*game, 2, 2, 0);
  for (int i = 0; i < 6; ++i) SetFace(*game, i, i);
  SetFace(*game, a, 9);
  SetFace(*game, b, 9);
  record.noMovesAnswers = {clNoMovesChoice::kUndo};
  Click(*game, a);
  Click(*game, b);
  // Undo from the dialog: the pair is back and play goes on.
  EXPECT_EQ(record.noMoves, 1);
  EXPECT_EQ(record.sounds.back(), matchsound::kReplace);
  EXPECT_EQ(game->History().Position(), 0u);
  EXPECT_TRUE(game->Board().Place(a).inPlay);
  EXPECT_FALSE(game->Ended());
  EXPECT_TRUE(game->Timer().Running());
  EXPECT_TRUE(record.results.empty());

  // Resigning ends it as a resignation with the tiles taken as its score.
  record.noMovesAnswers.clear();
  Click(*game, a);
  Click(*game, b);
  EXPECT_EQ(record.noMoves, 2);
  ASSERT_EQ(record.results.size(), 1u);
  EXPECT_EQ(record.results[0].caption, "Resignation");
  EXPECT_EQ(game->LastResult().score, 2);
  EXPECT_EQ(game->LastResult().remaining, 0);
}

TEST_F(Game, ClicksSelectDeselectRefuseBlockedTilesAndTakePairs) {
  clMatch* game = Start("Standard");
  const std::vector<clTilePair> pairs = game->Board().AllMatches();
  ASSERT_FALSE(pairs.empty());
  int blocked = -1;
  for (int i = 0; i < game->Board().Count() && blocked < 0; ++i)
    if (game->Board().Place(i).inPlay && game->Board().IsBlocked(i)) blocked = i;
  ASSERT_GE(blocked, 0);

  Click(*game, pairs[0].a);
  EXPECT_EQ(game->First(), pairs[0].a);
  EXPECT_TRUE(game->Board().Place(pairs[0].a).selected);
  Click(*game, blocked);  // only the error sound
  EXPECT_EQ(record.sounds.back(), matchsound::kError);
  EXPECT_EQ(game->First(), pairs[0].a);
  Click(*game, pairs[0].a);  // deselects
  EXPECT_EQ(game->First(), -1);
  EXPECT_FALSE(game->Board().Place(pairs[0].a).selected);
  Click(*game, pairs[0].a);
  Click(*game, pairs[0].b);
  EXPECT_FALSE(game->Board().Place(pairs[0].a).inPlay);
  EXPECT_FALSE(game->Board().Place(pairs[0].b).inPlay);
  EXPECT_EQ(record.sounds.back(), matchsound::kRemove);
  EXPECT_EQ(game->History().Position(), 1u);
  int removed = 0;
  for (int32_t c : game->RemovedCount()) removed += c;
  EXPECT_EQ(removed, 2);
  EXPECT_GE(game->RemovedCount()[static_cast<std::size_t>(game->Board().Place(pairs[0].a).face)], 1);
}

TEST_F(Game, HintsCycleThroughPartnersAndThroughAllPairs) {
  clMatch* game = Start("Standard");
  const std::vector<clTilePair> all = game->Board().AllMatches();
  ASSERT_GT(all.size(), 1u);
  std::vector<clTilePair> seen;
  for (std::size_t i = 0; i < all.size() + 1; ++i) {
    game->FindMatch();
    ASSERT_GE(game->Second(), 0);
    seen.push_back({game->First(), game->Second()});
  }
  // Every pair once, then the first again.
  EXPECT_EQ(seen.front(), seen.back());
  std::vector<clTilePair> sorted(seen.begin(), seen.end() - 1);
  std::vector<clTilePair> expected = all;
  auto less = [](const clTilePair& p, const clTilePair& q) { return p.a != q.a ? p.a < q.a : p.b < q.b; };
  std::sort(sorted.begin(), sorted.end(), less);
  std::sort(expected.begin(), expected.end(), less);
  EXPECT_EQ(sorted, expected);

  // A right click on a free tile shows its partners only.
  game->LeftButtonDown(-50, -50);  // beside the tiles: nothing selected
  EXPECT_EQ(game->First(), -1);
  const int tile = all[0].a;
  const std::vector<clTilePair> partners = game->Board().MatchesFor(tile);
  int x = 0, y = 0;
  ASSERT_TRUE(game->TilePoint(tile, x, y));
  game->RightButtonDown(x, y);
  EXPECT_EQ(game->First(), tile);
  EXPECT_TRUE(std::any_of(partners.begin(), partners.end(),
                          [&](const clTilePair& p) { return p.b == game->Second(); }));
  // Beside the tiles the hints start over with all pairs.
  game->RightButtonDown(-50, -50);
  EXPECT_GE(game->Second(), 0);
  // Enter takes the pair shown.
  const int a = game->First(), b = game->Second();
  game->Accept();
  EXPECT_FALSE(game->Board().Place(a).inPlay);
  EXPECT_FALSE(game->Board().Place(b).inPlay);
}

TEST_F(Game, UndoAndRedoThroughAShuffleRestoreTheExactFaces) {
  clMatch* game = Start("Standard");
  TakePairs(*game, 3);
  const std::vector<int> beforeShuffle = Faces(*game);
  game->Shuffle();
  const std::vector<int> afterShuffle = Faces(*game);
  EXPECT_NE(afterShuffle, beforeShuffle);
  TakePairs(*game, 1);
  const std::vector<int> afterPair = Faces(*game);
  // Something else draws from the deal generator meanwhile (the Random
  // button of the select dialog does): replays must not notice.
  SharedRandom().Next(0, 0);

  game->Undo();
  EXPECT_EQ(Faces(*game), afterShuffle);
  game->Undo();
  EXPECT_EQ(Faces(*game), beforeShuffle);
  EXPECT_EQ(game->History().Position(), 3u);
  game->Redo();
  EXPECT_EQ(Faces(*game), afterShuffle);
  game->Redo();
  EXPECT_EQ(Faces(*game), afterPair);
  EXPECT_EQ(game->History().Position(), game->History().End());
}

TEST_F(Game, SnapshotsAndMultipleUndo) {
  clMatch* game = Start("Standard");
  TakePairs(*game, 2);
  game->TakeSnapshot();
  const std::vector<int> atSnapshot = Faces(*game);
  TakePairs(*game, 2);
  game->Shuffle();
  TakePairs(*game, 1);
  game->BackToSnapshot();
  EXPECT_EQ(Faces(*game), atSnapshot);
  EXPECT_EQ(game->History().Position(), 2u);

  // Multiple undo back to the first pair: every pair returns.
  const std::vector<int> start = [&] {
    game->Undo();
    game->Undo();
    return Faces(*game);
  }();
  game->Redo();
  game->Redo();
  game->Services().multipleUndo = [](const clMoveList&, const clTile*, int, std::size_t& position) {
    position = 0;
    return true;
  };
  game->MultipleUndo();
  EXPECT_EQ(Faces(*game), start);
  EXPECT_EQ(game->History().Position(), 0u);
  EXPECT_EQ(game->History().End(), 2u);
}

TEST_F(Game, PauseHidesTheBoardAndStopsHintsAndTheClock) {
  clMatch* game = Start("Standard");
  game->Pause();
  EXPECT_TRUE(game->IsPaused());
  EXPECT_FALSE(game->Timer().Running());
  game->FindMatch();
  EXPECT_EQ(record.sounds.back(), matchsound::kError);
  EXPECT_EQ(game->Second(), -1);
  game->Pause();
  EXPECT_FALSE(game->IsPaused());
  EXPECT_TRUE(game->Timer().Running());
}

TEST_F(Game, SaveReopenAndContinueGiveTheSameBoardAndHistory) {
  clMatch* game = Start("Standard");
  Settings().guaranteed = false;
  record.selectNumber = 321;
  game->SelectGame();
  TakePairs(*game, 3);
  game->Shuffle();
  TakePairs(*game, 2);
  game->TakeSnapshot();
  TakePairs(*game, 1);
  game->Undo();  // a redo region
  const std::filesystem::path file = testing_support::ScratchFolder("match-save") / "game.tsln";
  ASSERT_TRUE(game->Save(file.string()));
  const std::vector<int> faces = Faces(*game);
  const std::size_t position = game->History().Position(), end = game->History().End();

  Settings().gameNumber = 7;
  game->RestartGame();
  ASSERT_NE(Faces(*game), faces);
  ASSERT_TRUE(game->Load(file.string()));
  EXPECT_EQ(Settings().gameNumber, 321);
  EXPECT_FALSE(Settings().dealGuaranteed);
  EXPECT_EQ(Faces(*game), faces);
  EXPECT_EQ(game->History().Position(), position);
  EXPECT_EQ(game->History().End(), end);
  EXPECT_TRUE(game->HasSnapshot());
  // Continue: redo what was undone, then play on.
  game->Redo();
  EXPECT_EQ(game->History().Position(), end);
  TakePairs(*game, 1);
  game->BackToSnapshot();
  EXPECT_EQ(game->History().Position(), 6u);
}

// A game saved by an earlier version of the program (fixtures/): the same
// position, redo region, snapshot and clock.
TEST_F(Game, AGameSavedByTheEarlierVersionOpens) {
  clMatch* game = Start("Standard");
  const char* source = std::getenv("TSLN_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::filesystem::path file = std::filesystem::path(source) / "tests/matching/fixtures/standard-4242.tsln";
  ASSERT_TRUE(game->Load(file.string()));
  EXPECT_EQ(Settings().gameNumber, 4242);
  EXPECT_TRUE(Settings().dealGuaranteed);
  EXPECT_EQ(game->Timer().Elapsed(), 1234);
  EXPECT_EQ(game->History().Position(), 3u);
  EXPECT_EQ(game->History().End(), 4u);
  EXPECT_EQ(game->Board().CountStatus().tiles, 138);
  const int taken[][2] = {{57, 117}, {98, 123}, {110, 126}};
  for (const auto& pair : taken) {
    EXPECT_FALSE(game->Board().Place(pair[0]).inPlay);
    EXPECT_FALSE(game->Board().Place(pair[1]).inPlay);
  }
  // Saved again at once, the file is byte for byte what that version wrote.
  const std::filesystem::path again = testing_support::ScratchFolder("match-old-save") / "again.tsln";
  ASSERT_TRUE(game->Save(again.string()));
  std::ifstream a(file, std::ios::binary), b(again, std::ios::binary);
  const std::string before((std::istreambuf_iterator<char>(a)), {}), after((std::istreambuf_iterator<char>(b)), {});
  EXPECT_EQ(after, before);
  game->Redo();
  EXPECT_EQ(game->Board().CountStatus().tiles, 136);
  ASSERT_TRUE(game->HasSnapshot());
  game->BackToSnapshot();
  EXPECT_EQ(game->History().Position(), 2u);
  EXPECT_EQ(game->Board().CountStatus().tiles, 140);
}

// A save that cannot be written is told, and a file that cannot be read too.
TEST_F(Game, FailedSavesAndUnreadableFilesAreTold) {
  clMatch* game = Start("Standard");
  TakePairs(*game, 1);
  record.file = (testing_support::ScratchFolder("match-nosave") / "no-such-folder" / "game.tsln").string();
  game->SaveGame();
  ASSERT_EQ(record.tells.size(), 1u);
  EXPECT_NE(record.tells[0].find("could not be saved"), std::string::npos);
  EXPECT_EQ(game->History().End(), 1u) << "the game goes on";
  record.tells.clear();
  EXPECT_FALSE(game->Load(record.file));
  ASSERT_EQ(record.tells.size(), 1u);
  EXPECT_NE(record.tells[0].find("could not be read"), std::string::npos);
}

// Hostile and damaged files: refused, the history cleared, no crash.
TEST_F(Game, DamagedSavedGamesAreRefused) {
  clMatch* game = Start("Standard");
  Settings().gameNumber = 55;
  game->RestartGame();
  const std::vector<clTilePair> pairs = game->Board().AllMatches();
  ASSERT_FALSE(pairs.empty());
  int blocked = -1;
  for (int i = 0; i < 144 && blocked < 0; ++i)
    if (game->Board().IsBlocked(i)) blocked = i;
  const clSavedGame good = [&] {
    TakePairs(*game, 1);
    return game->SavedState();
  }();
  auto with = [&](auto change) {
    clSavedGame g = good;
    change(g);
    return savedgame::Serialize(g);
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> shortHeader = savedgame::Serialize(good);
  shortHeader.resize(70);
  std::vector<uint8_t> bigN = savedgame::Serialize(good);
  testing_support::PutInt32(bigN, 0);
  bigN[76] = 0xFF;
  bigN[77] = 0xFF;
  bigN[78] = 0xFF;
  bigN[79] = 0x0F;
  const Case cases[] = {
      {"short header", shortHeader},
      {"N beyond the file", bigN},
      {"P beyond N", with([](clSavedGame& g) { g.history.position = 9; })},
      {"negative P", with([](clSavedGame& g) { g.history.position = -1; })},
      {"tile id out of range", with([](clSavedGame& g) { g.history.records[0] = clSavedRecord::Pair(0, 5000); })},
      {"half a shuffle mark", with([](clSavedGame& g) { g.history.records[0] = clSavedRecord::Pair(-1, 3); })},
      {"the same tile twice", with([&](clSavedGame& g) { g.history.records[0] = clSavedRecord::Pair(pairs[0].a, pairs[0].a); })},
      {"a blocked tile", with([&](clSavedGame& g) { g.history.records[0] = clSavedRecord::Pair(pairs[0].a, blocked); })},
      {"a pair taken twice", with([&](clSavedGame& g) { g.history.records.push_back(g.history.records[0]); })},
      {"an illegal redo record",
       with([&](clSavedGame& g) { g.history.records.push_back(clSavedRecord::Pair(blocked, pairs[0].b)); })},
      {"an illegal snapshot", with([&](clSavedGame& g) {
         g.hasSnapshot = true;
         g.snapshot.records = {clSavedRecord::Pair(blocked, blocked)};
         g.snapshot.position = 1;
       })},
      {"game number 0", with([](clSavedGame& g) { g.gameNumber = 0; })},
  };
  const std::filesystem::path dir = testing_support::ScratchFolder("match-damaged");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TakePairs(*game, 1);
    ASSERT_GT(game->History().End(), 0u);
    const std::filesystem::path file = dir / "bad.tsln";
    testing_support::WriteBytes(file, c.bytes);
    record.tells.clear();
    EXPECT_FALSE(game->Load(file.string()));
    ASSERT_EQ(record.tells.size(), 1u) << "the player hears why";
    EXPECT_NE(record.tells[0].find("is damaged"), std::string::npos);
    EXPECT_EQ(game->History().End(), 0u);
    EXPECT_FALSE(game->HasSnapshot());
    EXPECT_EQ(game->Board().CountStatus().tiles, 144);
  }
  // Another layout's game asks for a switch to that layout instead.
  const std::filesystem::path other = dir / "other.tsln";
  testing_support::WriteBytes(other, with([](clSavedGame& g) { g.name = "Nowhere Layout"; }));
  EXPECT_FALSE(game->Load(other.string()));
  EXPECT_EQ(Interface().PendingName(), "Nowhere Layout");
  Pump();  // the switch runs; the fixture starts over in TearDown
}

TEST_F(Game, TheAutomaticSaveResumesAfterARestart) {
  Settings().autoSave = true;
  clMatch* game = Start("Standard");
  Settings().gameNumber = 2024;
  game->RestartGame();
  TakePairs(*game, 4);
  game->Shuffle();
  TakePairs(*game, 1);
  const std::vector<int> faces = Faces(*game);
  const std::size_t end = game->History().End();
  game->Timer().SetElapsed(1234);
  // Leaving the game writes the save; starting it again resumes it.
  Interface().InitGameList();
  Settings().SavePlayer();
  ASSERT_TRUE(Settings().LoadPlayer("Tester"));
  game = Start("Standard");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(Settings().gameNumber, 2024);
  EXPECT_EQ(Faces(*game), faces);
  EXPECT_EQ(game->History().End(), end);
  EXPECT_EQ(game->Timer().Elapsed(), 1234);
  // A finished or abandoned game removes it.
  const std::size_t asked = record.questions.size();
  game->NewGame();
  EXPECT_EQ(record.questions.size(), asked + 1);
  EXPECT_FALSE(kest::FileExists(kest::DataFilePath(game->AutoSaveName(), "Tester")));
}

TEST_F(Game, GameNumbersAndTheirPrompts) {
  clMatch* game = Start("Standard");
  Settings().gameNumber = 2147483646;
  game->NextGame();
  EXPECT_EQ(Settings().gameNumber, 2147483647);
  // After the deal of 2147483647 the generator sticks at its modulus: a new
  // number is still never 2147483647.
  game->NewGame();
  EXPECT_NE(Settings().gameNumber, 2147483647);
  EXPECT_GE(Settings().gameNumber, 1);

  Settings().gameNumber = 1;
  game->PreviousGame();
  EXPECT_EQ(Settings().gameNumber, 2147483647);
  game->NextGame();
  EXPECT_EQ(Settings().gameNumber, 1);
  EXPECT_TRUE(record.questions.empty());  // nothing played yet

  // With moves made New asks; "No" keeps the game.
  TakePairs(*game, 1);
  record.yes = false;
  game->NewGame();
  ASSERT_EQ(record.questions.size(), 1u);
  EXPECT_EQ(record.questions[0], "Do you want to resign the current game?");
  EXPECT_EQ(game->History().End(), 1u);
  // "Yes": the old game is recorded as a resignation.
  record.yes = true;
  record.selectNumber = 777;
  const int before = game->Statistics().Set(kSetAll).games;
  game->SelectGame();
  EXPECT_EQ(Settings().gameNumber, 777);
  EXPECT_EQ(game->Statistics().Set(kSetAll).games, before + 1);
  EXPECT_EQ(game->Statistics().Set(kSetAll).last.kind, kResultIncomplete);
  EXPECT_EQ(game->Statistics().Set(kSetAll).last.score, 2);
  // Restart asks whenever the prompt option is on, and records nothing.
  game->RestartGame();
  EXPECT_EQ(record.questions.back(), "Are you sure that you want to restart this game?");
  EXPECT_EQ(game->Statistics().Set(kSetAll).games, before + 1);
}

TEST_F(Game, ClimbModeDealsTheNextLevelWinnableAndRestartKeepsTheClock) {
  // A climb game left by an earlier run of the tests would be resumed
  // instead of dealt.
  std::filesystem::remove(kest::DataFilePath("Standard.tslnc", Settings().playerName));
  Settings().climbMode = true;
  clMatch* game = Start("Standard");
  const int32_t level = game->Statistics().ClimbLevel();
  EXPECT_EQ(Settings().gameNumber, level + 1);
  EXPECT_TRUE(Settings().dealGuaranteed);
  game->Timer().SetElapsed(500);
  game->RestartGame();
  EXPECT_GE(game->Timer().Elapsed(), 500);
  game->Shuffle();  // not in climb mode
  EXPECT_EQ(game->History().End(), 0u);
  game->NewGame();  // disabled
  EXPECT_EQ(Settings().gameNumber, level + 1);
  // Next abandons the climb game: recorded, and the next level follows.
  game->NextGame();
  EXPECT_EQ(game->Statistics().ClimbLevel(), level + 1);
  EXPECT_EQ(Settings().gameNumber, level + 2);
  Settings().climbMode = false;
}

// Clearing the climb page of the statistics while a climb game runs starts
// the climb again at its first level, without asking to abandon the game in
// play; the real statistics dialog and its question, answered by clicks.
TEST_F(Game, ClearingTheClimbPageDuringAClimbStartsItAgain) {
  std::filesystem::remove(kest::DataFilePath("Standard.tslnc", Settings().playerName));
  Settings().climbMode = true;
  clMatch* game = Start("Standard");
  game->NextGame();  // one level up, so that starting again shows
  ASSERT_GE(game->Statistics().ClimbLevel(), 1);
  TakePairs(*game, 2);
  ASSERT_GT(game->History().End(), 0u);
  game->Services().showStatistics = DefaultGameServices().showStatistics;
  record.questions.clear();
  bool asked = false, shown = false;
  ui_testing::WhenModal([&](QWidget* d) {
    shown = true;
    auto* tabs = qobject_cast<QTabBar*>(FindControl(d, clReportDialog::kTabs));
    int climb = -1;
    for (int k = 0; tabs && k < tabs->count(); ++k)
      if (tabs->tabText(k) == "Climb Mode") climb = k;
    if (climb < 0) {
      ADD_FAILURE() << "no Climb Mode page";
      d->close();
      return;
    }
    tabs->setCurrentIndex(climb);
    ui_testing::Pump();
    ui_testing::WhenModal([&](QWidget* question) {
      asked = true;
      qobject_cast<QAbstractButton*>(FindControl(question, kIdOk))->click();
    });
    qobject_cast<QAbstractButton*>(FindControl(d, clReportDialog::kClear))->click();
  });
  game->ShowStatistics();
  Pump();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(asked);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the statistics dialog closes";
  EXPECT_EQ(game->Statistics().ClimbLevel(), 0);
  EXPECT_EQ(Settings().gameNumber, 1);
  EXPECT_EQ(game->History().End(), 0u);
  const std::vector<int> faces = Faces(*game);
  EXPECT_EQ(std::count(faces.begin(), faces.end(), -1), 0) << "a fresh deal";
  EXPECT_TRUE(record.questions.empty()) << record.questions.front();
  EXPECT_TRUE(Settings().prompt) << "the prompt option is back";
  Settings().climbMode = false;
}

TEST_F(Game, LeavingTheResultsDialogForTheGameListAdvancesTheNumber) {
  clMatch* game = Start("Standard");
  record.resultAnswer.exit = true;
  Settings().gameNumber = 12;
  game->RestartGame();
  ClearInReverse(*game, PlacementOrder("Standard", 12));
  EXPECT_EQ(Settings().gameNumber, 13);
  Pump();
  EXPECT_TRUE(Interface().Current()->IsGameList());
}

TEST_F(Game, PlayFromTheResultsDialogDealsTheChosenNumber) {
  clMatch* game = Start("Standard");
  Settings().gameNumber = 30;
  game->RestartGame();
  for (int32_t wanted : {1, 500}) {
    record.resultAnswer = {};
    record.resultAnswer.play = true;
    record.resultAnswer.number = wanted;
    ClearInReverse(*game, PlacementOrder("Standard", Settings().gameNumber));
    EXPECT_EQ(Settings().gameNumber, wanted);
  }
}

TEST_F(Game, DiscardsFollowRemovalsAndUndo) {
  clMatch* game = Start("Standard");
  game->ShowDiscards();
  ASSERT_TRUE(game->DiscardsOpen());
  TakePairs(*game, 2);
  int removed = 0;
  for (int32_t c : game->RemovedCount()) removed += c;
  EXPECT_EQ(removed, 4);
  game->Undo();
  removed = 0;
  for (int32_t c : game->RemovedCount()) removed += c;
  EXPECT_EQ(removed, 2);
  game->ShowDiscards();
  EXPECT_FALSE(game->DiscardsOpen());
  // F9 in the window unchecks Show Discards: the command reaches the game.
  game->ShowDiscards();
  ASSERT_TRUE(game->DiscardsOpen());
  game->Discards()->Sheet().Window().Send(msg::kKeyDown, Qt::Key_F9, 0);
  Pump();
  EXPECT_FALSE(game->DiscardsOpen());
}

TEST_F(Game, ToolTipsAndTitle) {
  clMatch* game = Start("Standard");
  clNotification n;
  n.code = notify::kNeedToolTip;
  n.item = cmd::kBackToSnapshot;
  game->Notify(n);
  EXPECT_STREQ(n.text, "Undo to Snapshot");
  n.item = cmd::kRules;
  game->Notify(n);
  EXPECT_STREQ(n.text, "How to Play");
  EXPECT_EQ(Interface().MainWindow().Text(), "TSLN 2.80: Standard [Tester]");
}

}  // namespace
}  // namespace matchtest
