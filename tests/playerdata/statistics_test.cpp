/*
 * Runs clStatistics against real files and registry keys, then checks that its sets in memory
 * agree with what is on disk and in the registry. SetUp wipes the data of a player named after the
 * running test, so Load starts from nothing and its effects can be told apart from leftovers. A
 * typical test calls Load, passes results to Record, and reads the outcome back through the
 * fixture's raw file and registry helpers. Other tests write a log by hand before Load, because
 * Load is the step that reads it, and check what is kept, dropped or renamed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "kestlib/file.h"
#include "kestlib/notice.h"
#include "kestlib/registry.h"
#include "playerdata/datetime.h"
#include "playerdata/statistics.h"
#include "test_results.h"

namespace {

// Strips the break that FormatResultLine puts at the end, so a test can add another kind of break.
// "\r\n" takes two turns of the loop; the empty() test comes first because back() on an empty
// string is undefined.
std::string WithoutBreak(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

using testing_results::Date;
using testing_results::Loss;
using testing_results::Make;
using testing_results::Win;

// Each test plays as its own player, so files and keys never meet.
class StatisticsTest : public ::testing::Test {
 protected:
  // Forget removes the whole data folder, so the folders can only be made after it. The other
  // order would leave Record and WriteFile with no folder to write into.
  void SetUp() override {
    player_ = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Forget(player_);
    kest::MakeDataFolders(player_);
  }

  // Leaves of an earlier run: the player's files and keys.
  static void Forget(const std::string& player) {
    std::filesystem::remove_all(std::filesystem::path(kest::DataFilePath("x", player)).parent_path());
    const std::string players = "software\\Vantrel\\TSLN\\2.0\\players";
    clRegistryKey key;
    if (!key.Create(players + "\\" + clRegistryKey::KeyName(player))) return;
    std::string game;
    // Index 0 is asked for every time, because deleting a subkey moves the rest down; a rising
    // index would skip some. A failed delete ends the loop, which would otherwise meet the same
    // subkey for ever.
    while (key.EnumerateSubKey(0, game) && key.DeleteSubKey(game)) {
    }
    // The game keys are emptied out and this key is closed before its parent is opened to delete
    // it.
    key.Close();
    if (key.Create(players)) key.DeleteSubKey(player);
  }

  std::string PathOf(const std::string& file) const { return kest::DataFilePath(file, player_); }

  // Binary mode keeps "\r\n" as two bytes, so tests can compare whole files exactly. A missing
  // file reads as an empty string, so use Exists to tell it from an empty one.
  std::string ReadFile(const std::string& file) const {
    std::ifstream in(PathOf(file), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Replaces the file's contents and writes line breaks just as given. The stream closes on
  // return, so a Load that follows sees the complete text.
  void WriteFile(const std::string& file, const std::string& text) const {
    std::ofstream out(PathOf(file), std::ios::binary);
    out << text;
  }

  bool Exists(const std::string& file) const { return std::filesystem::exists(PathOf(file)); }

  // A registry value of the game's key; -1 when missing.
  int64_t Value(const std::string& game, const std::string& name) const {
    clRegistryKey key;
    if (!key.Open("software\\Vantrel\\TSLN\\2.0\\players\\" + clRegistryKey::KeyName(player_) + "\\" +
                  clRegistryKey::KeyName(game)))
      return -1;
    // The unsigned value is widened to 64 bits, so even 4294967295 stays apart from the -1 that
    // stands for a missing key or value.
    uint32_t v = 0;
    return key.ReadDword(name, v) ? static_cast<int64_t>(v) : -1;
  }

  // Joins the two halves: high 1 and low 2 give 4294967298. The sign test must precede the casts,
  // or a missing half, -1, would turn into all ones; instead the result is 0.
  uint64_t LastTime(const std::string& game) const {
    const int64_t low = Value(game, "LastTimeLow");
    const int64_t high = Value(game, "LastTimeHigh");
    if (low < 0 || high < 0) return 0;
    return (static_cast<uint64_t>(high) << 32) | static_cast<uint64_t>(low);
  }

  // A failed conversion marks the test as failed but does not stop it.
  static uint64_t FileTimeOf(const clSystemTime& t) {
    clFileTime ft;
    EXPECT_TRUE(ToFileTime(t, ft));
    return ft.Value();
  }

  static uint64_t Now() { return FileTimeOf(LocalTimeNow()); }

  std::string player_;
};

// Uses EXPECT throughout, so one call reports every field that differs; the caller's SCOPED_TRACE
// says which set it was.
void ExpectSameSet(const clResultSet& a, const clResultSet& b) {
  EXPECT_EQ(a.games, b.games);
  EXPECT_EQ(a.next, b.next);
  EXPECT_EQ(a.wins, b.wins);
  EXPECT_EQ(a.losses, b.losses);
  EXPECT_EQ(a.streak, b.streak);
  EXPECT_EQ(a.streakWinning, b.streakWinning);
  EXPECT_EQ(a.totalScore, b.totalScore);
  EXPECT_EQ(a.averageScore, b.averageScore);
  EXPECT_EQ(a.highestNonWinningScore, b.highestNonWinningScore);
  EXPECT_EQ(a.bestWinningTime, b.bestWinningTime);
  EXPECT_EQ(a.averageWinningTime, b.averageWinningTime);
  EXPECT_EQ(a.winningTimeSum, b.winningTimeSum);
  EXPECT_EQ(a.best.gameNumber, b.best.gameNumber);
  EXPECT_EQ(a.last.gameNumber, b.last.gameNumber);
  for (int i = 0; i < a.RecordCount(); ++i) {
    EXPECT_EQ(a.Recent(i).gameNumber, b.Recent(i).gameNumber);
    EXPECT_EQ(a.Recent(i).score, b.Recent(i).score);
    EXPECT_EQ(a.Recent(i).climb, b.Recent(i).climb);
  }
}

// The file names come from the first argument and the shown name from the second. An empty second
// argument falls back to the first, and the shown name is also the registry key that Value looks
// under.
TEST_F(StatisticsTest, LoadNamesFilesAndKeys) {
  clStatistics s;
  EXPECT_TRUE(s.Name().empty());
  EXPECT_TRUE(s.LogPath().empty());
  s.Load("freecell", "FreeCell", false, player_);
  EXPECT_EQ(s.Name(), "FreeCell");
  EXPECT_EQ(s.LogPath(), "freecell.log");
  EXPECT_EQ(s.ClimbPath(), "freecell.climb");
  s.Load("Standard", "", false, player_);
  EXPECT_EQ(s.Name(), "Standard");
  // Nothing played and not forced: the counts are there, the time is not.
  EXPECT_EQ(Value("Standard", "GamesPlayed"), 0);
  // -1 means the value was never written, which is different from a stored 0.
  EXPECT_EQ(Value("Standard", "LastTimeLow"), -1);
}

TEST_F(StatisticsTest, HostileKeysStayInThePlayerFolder) {
  clStatistics s;
  // The key contains path separators. They must not reach the log path, or Record would write
  // outside the player's folder.
  s.Load("../../escape", "Escape", false, player_);
  EXPECT_EQ(s.LogPath().find('/'), std::string::npos);
  s.Record(Win(1, 10, 100), false);
  EXPECT_TRUE(Exists(s.LogPath()));
  // Comparing with the folder of a plain name, "x", shows where the file really landed, whatever
  // the key was turned into.
  EXPECT_EQ(std::filesystem::path(PathOf(s.LogPath())).parent_path(),
            std::filesystem::path(kest::DataFilePath("x", player_)).parent_path());
}

TEST_F(StatisticsTest, RecordedResultsComeBackFromTheFiles) {
  // Without a player there is no registry key to rewrite after every result.
  const std::string nobody;
  // SetUp clears only the named player's data. These files belong to no player, so they go here,
  // before Load could read the results of an earlier run.
  clDataFile::Delete("roundtrip.log", nobody);
  clDataFile::Delete("roundtrip.climb", nobody);
  clStatistics played;
  played.Load("roundtrip", "Round Trip", true, nobody);
  // A few hundred results of every kind, some in climb mode.
  int level = 0;
  // Every seventh result is a climb: 57 of the 400, which leaves 343 normal ones.
  for (int i = 1; i <= 400; ++i) {
    const bool climb = i % 7 == 0;
    const int32_t kind = 1 + i % 4;
    // Climb levels must run 1, 2, 3 without a gap, or loading would discard the whole climb. The
    // other numbers differ from one result to the next, so none repeats its predecessor.
    const int32_t number = climb ? ++level : 1000 + i * 37;
    // The remainders keep every field in range: scores from -50 to 849, times from 600 to 5599,
    // days no higher than 28 so that each month has them. Result 7 is climb level 1, scores 91 -
    // 50 = 41, takes 803 and is dated 8 August, 07:07:49.
    const clResult r = Make(number, kind, i * 13 % 900 - 50, 600 + i * 29 % 5000, kind == kResultWin ? 0 : i % 9,
                            !climb && i % 3 == 0, Date(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60));
    ASSERT_TRUE(played.Record(r, climb)) << i;
  }
  clStatistics loaded;
  loaded.Load("roundtrip", "Round Trip", false, nobody);
  EXPECT_EQ(loaded.LinesDropped(), 0);
  // The all set is left out here because its streak and last result depend on the order of
  // reading.
  for (int set : {kSetNormal, kSetClimb, kSetGuaranteed, kSetRandom}) {
    SCOPED_TRACE(set);
    ExpectSameSet(loaded.Set(set), played.Set(set));
  }
  // The all set is read back log first, then climb: same totals, other order.
  EXPECT_EQ(loaded.Set(kSetAll).games, 400);
  EXPECT_EQ(loaded.Set(kSetAll).totalScore, played.Set(kSetAll).totalScore);
  EXPECT_EQ(loaded.Set(kSetAll).wins, played.Set(kSetAll).wins);
  EXPECT_EQ(loaded.ClimbLevel(), level);
  // Normal and climb split all results, 343 + 57. Guaranteed and random split only the normal
  // ones, 114 + 229.
  EXPECT_EQ(loaded.Set(kSetNormal).games + loaded.Set(kSetClimb).games, 400);
  EXPECT_EQ(loaded.Set(kSetGuaranteed).games + loaded.Set(kSetRandom).games, loaded.Set(kSetNormal).games);
}

TEST_F(StatisticsTest, RepeatedResultIsWrittenOnce) {
  clStatistics s;
  s.Load("klondike", "Klondike", false, player_);
  const clResult r = Win(55, 700, 2222);
  EXPECT_TRUE(s.Record(r, false));
  // The repeat is refused in both places: neither the counts nor the file grow, so the log holds
  // the header and a single line.
  EXPECT_FALSE(s.Record(r, false));
  EXPECT_EQ(s.Set(kSetAll).games, 1);
  EXPECT_EQ(s.Set(kSetNormal).games, 1);
  EXPECT_EQ(ReadFile("klondike.log"), "#TSLN V1\r\n" + FormatResultLine(r));
}

TEST_F(StatisticsTest, ResultsGoToTheirSets) {
  clStatistics s;
  s.Load("Standard", "", false, player_);
  // Game 10 counts as guaranteed and game 11 as random. The climb result is flagged guaranteed
  // too, yet it enters only the all and climb sets, so guaranteed stays at 1.
  s.Record(Make(10, kResultWin, 100, 900, 0, true), false);
  s.Record(Make(11, kResultLoss, 50, 900, 0, false), false);
  s.Record(Make(1, kResultWin, 70, 900, 0, true), true);
  EXPECT_EQ(s.Set(kSetAll).games, 3);
  EXPECT_EQ(s.Set(kSetNormal).games, 2);
  EXPECT_EQ(s.Set(kSetGuaranteed).games, 1);
  EXPECT_EQ(s.Set(kSetRandom).games, 1);
  EXPECT_EQ(s.Set(kSetClimb).games, 1);
  // Make never sets climb; the mark comes from Record's second argument.
  EXPECT_EQ(s.Set(kSetClimb).last.climb, 1);
  EXPECT_EQ(s.Set(kSetNormal).last.climb, 0);
  EXPECT_TRUE(Exists("Standard.log"));
  EXPECT_TRUE(Exists("Standard.climb"));
}

TEST_F(StatisticsTest, ClimbWithAGapIsDiscardedWithItsSavedGame) {
  std::string text = "#TSLN V1\r\n";
  // Level 3 is missing. Each line is valid by itself, so it is the sequence that makes the file
  // unusable.
  for (int level : {1, 2, 4}) text += FormatResultLine(Win(level, 100, 900));
  WriteFile("gaps.climb", text);
  WriteFile("gaps.tslnc", "saved climb game");
  WriteFile("gaps.log", "#TSLN V1\r\n" + FormatResultLine(Loss(9, 5, 100)));
  clStatistics s;
  s.Load("gaps", "Gaps", false, player_);
  EXPECT_EQ(s.Set(kSetClimb).games, 0);
  EXPECT_EQ(s.Set(kSetNormal).games, 1);
  EXPECT_EQ(s.Set(kSetAll).games, 1);
  // The climb file is kept under another name; its saved game goes.
  EXPECT_FALSE(Exists("gaps.climb"));
  EXPECT_EQ(ReadFile("gaps.climb.unreadable"), text);
  EXPECT_EQ(s.FilesSetAside(), std::vector<std::string>{PathOf("gaps.climb.unreadable")});
  EXPECT_FALSE(Exists("gaps.tslnc"));
  EXPECT_TRUE(Exists("gaps.log"));
  // The whole climb file counts as dropped, levels 1 and 2 included; the line in the log does not.
  EXPECT_EQ(s.LinesDropped(), 3);
}

// A log the program cannot read is never deleted: it is renamed beside
// itself, the player is told, and the normal statistics start afresh.
TEST_F(StatisticsTest, LogWithABadHeaderIsSetAsideAndTold) {
  std::vector<std::string> told;
  // The sink holds a reference to told, so the former one is put back right after Load, before an
  // ASSERT could leave the function with it still installed.
  const kest::clNoticeSink before = kest::SetNoticeSink([&told](const std::string& text) { told.push_back(text); });
  // Only the header differs from a good log; the result line under it is well formed.
  const std::string log = "#TSLN V2\r\n" + FormatResultLine(Win(1, 10, 100));
  WriteFile("pyramid.log", log);
  std::string climb = "#TSLN V1\r\n" + FormatResultLine(Win(1, 10, 100));
  WriteFile("pyramid.climb", climb);
  clStatistics s;
  s.Load("pyramid", "Pyramid", false, player_);
  kest::SetNoticeSink(before);
  EXPECT_FALSE(Exists("pyramid.log"));
  EXPECT_EQ(ReadFile("pyramid.log.unreadable"), log);
  EXPECT_EQ(s.Set(kSetNormal).games, 0);
  EXPECT_EQ(s.Set(kSetClimb).games, 1);
  EXPECT_EQ(s.Set(kSetAll).games, 1);
  EXPECT_EQ(ReadFile("pyramid.climb"), climb);
  // One notice for one renamed file: the readable climb file causes none. ASSERT, because told[0]
  // is read next.
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(PathOf("pyramid.log.unreadable")), std::string::npos) << told[0];
  // The next result starts a new log; the one set aside stays.
  s.Record(Win(2, 10, 100), false);
  EXPECT_EQ(ReadFile("pyramid.log"), "#TSLN V1\r\n" + FormatResultLine(Win(2, 10, 100)));
  EXPECT_EQ(ReadFile("pyramid.log.unreadable"), log);
}

// 999 results in a log saved by an editor with a byte-order mark and
// carriage returns: all of them count, and the next result joins them.
TEST_F(StatisticsTest, EditedLogsKeepTheirResults) {
  for (const std::string& mark : {std::string("\xEF\xBB\xBF"), std::string()}) {
    // Each round starts from nothing, and the folders must be made again because Forget removes
    // them.
    Forget(player_);
    kest::MakeDataFolders(player_);
    std::string text = mark + "#TSLN V1\r";
    // A lone "\r" ends each line, so a reader that splits only at "\n" would see a single line.
    for (int i = 1; i <= 999; ++i) text += WithoutBreak(FormatResultLine(Win(i, 10, 100))) + "\r";
    WriteFile("freecell.log", text);
    clStatistics s;
    s.Load("freecell", "FreeCell", false, player_);
    EXPECT_EQ(s.Set(kSetNormal).games, 999);
    EXPECT_TRUE(s.FilesSetAside().empty());
    s.Record(Win(1000, 10, 100), false);
    clStatistics again;
    again.Load("freecell", "FreeCell", false, player_);
    // The new line was added to a file that ends in a lone "\r". Reading 1000 results with none
    // dropped proves it did not run into the line before it.
    EXPECT_EQ(again.Set(kSetNormal).games, 1000);
    EXPECT_EQ(again.LinesDropped(), 0);
  }
}

TEST_F(StatisticsTest, FilesWithoutAnyLineAreLeftAlone) {
  // An empty file has no header, but it must not be treated like one with a wrong header: it is
  // neither renamed nor removed.
  WriteFile("wall.log", "");
  WriteFile("wall.climb", "");
  clStatistics s;
  s.Load("wall", "Great Wall", false, player_);
  EXPECT_TRUE(Exists("wall.log"));
  EXPECT_TRUE(Exists("wall.climb"));
  // The first result then starts the file properly.
  s.Record(Win(3, 1, 100), false);
  EXPECT_EQ(ReadFile("wall.log"), "#TSLN V1\r\n" + FormatResultLine(Win(3, 1, 100)));
}

TEST_F(StatisticsTest, BadLogLinesAreDroppedAndTheRestKept) {
  // The middle line is rejected by itself; the good lines before and after it both count.
  std::string text = "#TSLN V1\r\n" + FormatResultLine(Win(1, 10, 100)) + "1,W,10,0,100,2024-05-01 20:15:42,00000000\r\n" +
                     FormatResultLine(Loss(2, 20, 100));
  WriteFile("edited.log", text);
  clStatistics s;
  s.Load("edited", "Edited", false, player_);
  EXPECT_EQ(s.Set(kSetNormal).games, 2);
  EXPECT_EQ(s.LinesDropped(), 1);
  EXPECT_EQ(ReadFile("edited.log"), text);  // reading never rewrites
}

TEST_F(StatisticsTest, ClearNormalKeepsTheClimb) {
  clStatistics s;
  s.Load("seatowers", "Sea Towers", false, player_);
  s.Record(Win(500, 10, 100), false);
  s.Record(Win(1, 20, 100), true);
  s.Record(Loss(501, 30, 100), false);
  WriteFile("seatowers.tslnc", "x");
  s.ClearNormal();
  EXPECT_EQ(s.Set(kSetNormal).games, 0);
  EXPECT_EQ(s.Set(kSetGuaranteed).games + s.Set(kSetRandom).games, 0);
  EXPECT_EQ(s.Set(kSetAll).games, 1);
  // The all set is rebuilt from the climb alone, so its last result is level 1 although game 501
  // was recorded later.
  EXPECT_EQ(s.Set(kSetAll).last.gameNumber, 1);
  EXPECT_FALSE(Exists("seatowers.log"));
  EXPECT_TRUE(Exists("seatowers.climb"));
  EXPECT_TRUE(Exists("seatowers.tslnc"));
  // Clearing rewrites the registry summary itself, without waiting for another Record.
  EXPECT_EQ(Value("Sea Towers", "GamesPlayed"), 0);
  EXPECT_EQ(Value("Sea Towers", "ClimbGames"), 1);
  // The cleared result counts again when played again.
  EXPECT_TRUE(s.Record(Loss(501, 30, 100), false));
  EXPECT_EQ(s.Set(kSetNormal).games, 1);
}

TEST_F(StatisticsTest, ClearClimbKeepsTheNormalGames) {
  clStatistics s;
  s.Load("fourrivers", "Four Rivers", false, player_);
  s.Record(Win(1, 20, 100), true);
  s.Record(Win(500, 10, 100), false);
  s.Record(Win(2, 20, 100), true);
  WriteFile("fourrivers.tslnc", "x");
  s.ClearClimb();
  EXPECT_EQ(s.ClimbLevel(), 0);
  EXPECT_EQ(s.Set(kSetAll).games, 1);
  EXPECT_EQ(s.Set(kSetAll).last.gameNumber, 500);
  EXPECT_FALSE(Exists("fourrivers.climb"));
  // The saved climb game goes with the climb it belongs to, whereas ClearNormal leaves it in
  // place.
  EXPECT_FALSE(Exists("fourrivers.tslnc"));
  EXPECT_TRUE(Exists("fourrivers.log"));
  EXPECT_EQ(Value("Four Rivers", "ClimbGames"), 0);
  // The climb starts again at level 1.
  EXPECT_TRUE(s.Record(Win(1, 20, 100), true));
  // A second object reads the level from the files, which shows that the old levels 1 and 2 are
  // gone there too.
  clStatistics again;
  again.Load("fourrivers", "Four Rivers", false, player_);
  EXPECT_EQ(again.ClimbLevel(), 1);
}

TEST_F(StatisticsTest, RegistrySummaryCopiesTheSets) {
  clStatistics s;
  s.Load("crazyquilt", "Crazy Quilt", false, player_);
  s.Record(Win(1, 300, 1200), false);
  s.Record(Loss(2, 100, 900), false);
  s.Record(Win(3, 200, 1800), false);
  s.Record(Win(1, 50, 600), true);
  s.Record(Loss(2, -20, 600), true);
  s.Record(Win(3, 80, 1000), true);
  // Normal games: scores 300, 100 and 200 average 200. Only the wins are timed, so 1200 is the
  // best and (1200 + 1800) / 2 = 1500 the average.
  EXPECT_EQ(Value("Crazy Quilt", "GamesPlayed"), 3);
  EXPECT_EQ(Value("Crazy Quilt", "GamesWon"), 2);
  EXPECT_EQ(Value("Crazy Quilt", "AverageScore"), 200);
  EXPECT_EQ(Value("Crazy Quilt", "BestTime"), 1200);
  EXPECT_EQ(Value("Crazy Quilt", "AverageTime"), 1500);
  EXPECT_EQ(Value("Crazy Quilt", "ClimbGames"), 3);
  // The climb score is a sum, 50 - 20 + 80 = 110. The climb time averages the wins, (600 + 1000) /
  // 2 = 800; with the loss it would be 733.
  EXPECT_EQ(Value("Crazy Quilt", "ClimbScore"), 110);
  EXPECT_EQ(Value("Crazy Quilt", "ClimbTime"), 800);
}

TEST_F(StatisticsTest, LastTimeIsTheNewestResultOrNow) {
  const clSystemTime when = Date(2023, 11, 5, 18, 30, 12);
  clStatistics s;
  s.Load("golf", "Golf", false, player_);
  EXPECT_EQ(LastTime("Golf"), 0u);
  s.Record(Make(77, kResultWin, 1, 100, 0, false, when), false);
  EXPECT_EQ(LastTime("Golf"), FileTimeOf(when));

  // Loading for a look (the game list) leaves the time alone ...
  clStatistics look;
  look.Load("golf", "Golf", false, player_);
  EXPECT_EQ(LastTime("Golf"), FileTimeOf(when));
  // ... entering the game marks it played now.
  const uint64_t before = Now();
  clStatistics enter;
  enter.Load("golf", "Golf", true, player_);
  EXPECT_GE(LastTime("Golf"), before);
  EXPECT_LE(LastTime("Golf"), Now());
}

TEST_F(StatisticsTest, RebuildMarksEveryGame) {
  const clSystemTime when = Date(2022, 7, 14, 9, 8, 7);
  {
    // The object lives only in this block, so the rebuild has nothing but the stored files and
    // keys to work from.
    clStatistics s;
    s.Load("freecell", "FreeCell", false, player_);
    s.Record(Make(5, kResultLoss, 1, 100, 0, false, when), false);
  }
  // A stale value that the rebuild must replace.
  {
    clRegistryKey key;
    ASSERT_TRUE(key.Create("software\\Vantrel\\TSLN\\2.0\\players\\" + clRegistryKey::KeyName(player_) +
                           "\\Spider"));
    key.WriteDword("GamesPlayed", 99);
  }
  const uint64_t before = Now();
  // Each entry is a file key and a shown name. A game with results keeps the date of its newest
  // one; a game without any is marked as played now, unlike a plain Load, which stores no time for
  // it.
  RebuildAllSummaries({{"freecell", "FreeCell"}, {"spider", "Spider"}, {"Standard", "Standard"}}, player_);
  EXPECT_EQ(LastTime("FreeCell"), FileTimeOf(when));
  EXPECT_EQ(Value("FreeCell", "GamesPlayed"), 1);
  for (const char* game : {"Spider", "Standard"}) {
    EXPECT_GE(LastTime(game), before) << game;
    EXPECT_EQ(Value(game, "GamesPlayed"), 0) << game;
  }
}

TEST_F(StatisticsTest, NoPlayerWritesNoKey) {
  clStatistics s;
  // The third argument asks for the time to be stored even without results, so a key would appear
  // here if the empty player did not prevent it.
  s.Load("nobody", "Nobody", true, "");
  s.Record(Win(1, 1, 1), false);
  EXPECT_EQ(s.Set(kSetNormal).games, 1);
  clRegistryKey key;
  // The doubled separator is where the empty player name would stand in the path.
  EXPECT_FALSE(key.Open("software\\Vantrel\\TSLN\\2.0\\players\\\\Nobody"));
}

}  // namespace
