// The game registry's rules without the screen: the table, the entries a
// player's keys give, the most played and most recent marks, the filters,
// the sort orders and the lookup of a game by name.
#include "gamelist/gameinfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "gamelist_fixture.h"
#include "kestlib/random.h"

namespace {

using namespace gamelist_testing;

// Loads the layout folder, made once for the suite, into the shared layout index before each test
// and frees it afterwards. The tests rely on its three layouts and their order: Alpha at 0, Bridge
// Path at 1 and Great Hall at 2.
class GameInfoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { folder_ = MakeLayoutFolder("gameinfo-layouts"); }
  void SetUp() override { ASSERT_TRUE(LayoutIndex().LoadIndex(folder_)); }
  void TearDown() override { LayoutIndex().Free(); }

  // The result points into the vector, so it must not be used after entries is built again. A
  // missing name is recorded as a failure, but that alone does not end the test.
  static clListEntry* Find(std::vector<clListEntry>& entries, const std::string& name) {
    for (auto& e : entries)
      if (e.name == name) return &e;
    ADD_FAILURE() << name << " is not listed";
    return nullptr;
  }
  // The mark is a pointer to member, so the caller picks which flag to collect. A set makes the
  // result independent of the order of the entries.
  static std::set<std::string> Marked(const std::vector<clListEntry>& entries, bool clListEntry::*mark) {
    std::set<std::string> names;
    for (const auto& e : entries)
      if (e.*mark) names.insert(e.name);
    return names;
  }

  static std::string folder_;
};
std::string GameInfoTest::folder_;

TEST_F(GameInfoTest, TableHasEveryGameTypeWithUniqueNamesKeysAndHelp) {
  const auto& table = GameTable();
  ASSERT_EQ(table.size(), 56u);
  // Sets drop duplicates, so a final size equal to the row count proves that no name, key or help
  // number occurs twice.
  std::set<std::string> names, keys;
  std::set<int> helps;
  int standards = 0;
  for (const auto& row : table) {
    names.insert(row.name);
    keys.insert(row.key);
    helps.insert(row.help);
    standards += row.standard;
    // The two fields must agree in both directions: a standard value of 1 goes with variant 0, and
    // any other value with a nonzero variant.
    EXPECT_EQ(row.standard == 1, row.variant == 0) << row.name;
  }
  EXPECT_EQ(names.size(), 56u);
  EXPECT_EQ(keys.size(), 56u);
  EXPECT_EQ(helps.size(), 56u);
  EXPECT_EQ(standards, 11);
  EXPECT_STREQ(table.front().name, "Layout Editor");
  EXPECT_STREQ(table.back().key, "tinypebbles");
}

TEST_F(GameInfoTest, NewPlayerFavouritesAreTheFirstLayoutTheEditorAndEachBaseGame) {
  FreshPlayer("Newcomer");
  std::vector<clListEntry> entries = BuildEntries();
  // Three layouts come first, then the 56 rows of the game table.
  ASSERT_EQ(entries.size(), 3u + 56u);
  std::set<std::string> expected = {"Alpha", "Layout Editor"};
  for (const auto& row : GameTable())
    if (row.standard == 1) expected.insert(row.name);
  EXPECT_EQ(Marked(entries, &clListEntry::favorite), expected);
  // The marks now live in the player's keys, and only those keys were made.
  for (const auto& e : entries) {
    // Building the list for a new player writes keys as a side effect. A key may exist only for an
    // expected favourite, and it must hold a true "Favorite".
    clRegistryKey key;
    const bool exists = Settings().OpenGameKey(e.name, key);
    EXPECT_EQ(exists, expected.count(e.name) == 1) << e.name;
    bool favorite = false;
    if (exists) {
      EXPECT_TRUE(key.ReadBool("Favorite", favorite) && favorite) << e.name;
    }
  }
  // A favourite taken away stays away on the next build.
  clRegistryKey key;
  ASSERT_TRUE(Settings().CreateGameKey("Pelmanism", key));
  key.WriteBool("Favorite", false);
  // The second build has to read the stored false. Giving out the new player's defaults again
  // would undo the player's choice.
  entries = BuildEntries();
  EXPECT_FALSE(Find(entries, "Pelmanism")->favorite);
  // The layouts: names, kinds as images, and the first one standard.
  EXPECT_EQ(entries[0].name, "Alpha");
  EXPECT_TRUE(entries[0].standard && entries[0].matching);
  EXPECT_EQ(entries[1].file, "bridge.layout");
  EXPECT_EQ(entries[1].image, 8);
  EXPECT_EQ(entries[2].image, 9);
  EXPECT_EQ(entries[2].help, gameinfo::kMatchHelp);
  EXPECT_EQ(entries[3].name, "Layout Editor");
}

TEST_F(GameInfoTest, SummariesComeFromThePlayersKeys) {
  FreshPlayer("Summed");
  const uint64_t yesterday = DaysAgo(1);
  // The values are games, wins, best, mean, last played, climb score, level and climb time, with
  // the times in tenths of a second.
  WriteSummary("Bridge Path", {10, 4, 1234, 2345, yesterday, 77, 3, 999});
  std::vector<clListEntry> entries = BuildEntries();
  const clListEntry* e = Find(entries, "Bridge Path");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->games, 10);
  EXPECT_EQ(e->wins, 4);
  EXPECT_EQ(e->best, 1234);
  EXPECT_EQ(e->mean, 2345);
  EXPECT_EQ(e->lastPlayed, yesterday);
  EXPECT_EQ(e->climbScore, 77);
  EXPECT_EQ(e->level, 3);
  EXPECT_EQ(e->climbTime, 999);
  // A key without "Favorite" is no favourite, even for a standard game.
  EXPECT_FALSE(e->favorite);
  // The texts leave out the name, so index 0 is the category. Four wins in 10 games give 40.0%,
  // 1234 tenths are 2 minutes 3.4 seconds, and 999 tenths are 1 minute 39.9 seconds.
  const std::vector<std::string> texts = ColumnTexts(*e);
  EXPECT_EQ(texts[0], "Tile Matching");
  EXPECT_EQ(texts[1], "10");
  EXPECT_EQ(texts[3], " 40.0%");
  EXPECT_EQ(texts[4], "02:03.4");
  // The date shown depends on the day the test runs, so only its presence is checked.
  EXPECT_FALSE(texts[6].empty());
  EXPECT_EQ(texts[8], "3");
  EXPECT_EQ(texts[9], "01:39.9");
  // The flag chooses the figures: false gives the win rate and games, true the climb score and
  // level.
  EXPECT_EQ(SelectionStatus(*e, false), " Bridge Path [Tile Matching] -  40.0% (Games: 10)");
  EXPECT_EQ(SelectionStatus(*e, true), " Bridge Path [Tile Matching] - Score: 77 (Level: 3)");
  // Alpha has no summary, so every column after the category stays blank rather than showing
  // zeros.
  const std::vector<std::string> empty = ColumnTexts(*Find(entries, "Alpha"));
  for (std::size_t c = 1; c < empty.size(); ++c) EXPECT_TRUE(empty[c].empty()) << c;
}

// Entry i is called "g" plus i, so the expected sets below can name games by their place in the
// list. The fields not set here keep their defaults.
std::vector<clListEntry> Games(const std::vector<int32_t>& games) {
  std::vector<clListEntry> entries;
  for (std::size_t i = 0; i < games.size(); ++i) {
    clListEntry e;
    e.name = "g" + std::to_string(i);
    e.games = games[i];
    entries.push_back(e);
  }
  return entries;
}

// Builds new entries on every call, so no mark carries over from one case to the next.
std::set<std::string> MostPlayed(const std::vector<int32_t>& games, int32_t played) {
  std::vector<clListEntry> entries = Games(games);
  MarkMostPlayed(entries, played);
  std::set<std::string> names;
  for (const auto& e : entries)
    if (e.mostPlayed) names.insert(e.name);
  return names;
}

TEST(MostPlayed, TakesTheTopCountWithEveryTieOfTheLastAndNoUnplayedGame) {
  struct Case {
    std::vector<int32_t> games;
    int32_t played;
    std::set<std::string> marked;
  } cases[] = {
      // Four games share the third-highest count: all four are marked.
      {{9, 1, 5, 3, 3, 0, 3, 3}, 3, {"g0", "g2", "g3", "g4", "g6", "g7"}},
      {{9, 1, 5, 3, 3, 0, 3, 3}, 2, {"g0", "g2"}},
      // Fewer played games than asked for: the unplayed stay out.
      {{0, 2, 0, 1}, 3, {"g1", "g3"}},
      // Below 1 and beyond the count mean all (that were played).
      {{4, 0, 2}, 0, {"g0", "g2"}},
      {{4, 0, 2}, 99, {"g0", "g2"}},
      {{0, 0}, 5, {}},
  };
  // In the first case the counts run 9, 5, 3, so the third place sets the limit at 3 and six games
  // are marked. Asking for two sets it at 5, and only g0 and g2 remain.
  for (const Case& c : cases) EXPECT_EQ(MostPlayed(c.games, c.played), c.marked) << "played " << c.played;
}

TEST(MostRecent, TakesTheLatestThenEveryOtherGamePlayedToday) {
  const int32_t today = Today();
  // From newest to oldest the games will be g1, g0, g3, g2, g4. The sixth, g5, has a count of 0
  // and must never be marked.
  std::vector<clListEntry> entries = Games({1, 1, 1, 1, 1, 0});
  entries[0].lastPlayed = DaysAgo(0, 9);
  entries[1].lastPlayed = DaysAgo(0, 15);  // the latest
  entries[2].lastPlayed = DaysAgo(1, 23);
  entries[3].lastPlayed = DaysAgo(0, 1);
  entries[4].lastPlayed = DaysAgo(30);
  auto marked = [&](int32_t recent) {
    // Old marks are cleared first, so one left by an earlier call can't pass for a new one.
    for (auto& e : entries) e.mostRecent = false;
    MarkMostRecent(entries, recent, today);
    std::set<std::string> names;
    for (const auto& e : entries)
      if (e.mostRecent) names.insert(e.name);
    return names;
  };
  // One asked for: the latest and every other game of today.
  EXPECT_EQ(marked(1), (std::set<std::string>{"g0", "g1", "g3"}));
  // Three: the three latest, all of today, and no more.
  EXPECT_EQ(marked(3), (std::set<std::string>{"g0", "g1", "g3"}));
  // Four: yesterday's joins; a game never played never does.
  EXPECT_EQ(marked(4), (std::set<std::string>{"g0", "g1", "g2", "g3"}));
  // Zero means no limit, so even the game of 30 days ago is marked, but still not g5.
  EXPECT_EQ(marked(0), (std::set<std::string>{"g0", "g1", "g2", "g3", "g4"}));

  std::vector<clListEntry> unplayed = Games({0, 0});
  MarkMostRecent(unplayed, 0, today);
  EXPECT_FALSE(unplayed[0].mostRecent || unplayed[1].mostRecent);

  // A new player's rebuilt summaries carry the rebuild's time but no games:
  // never played, not recent, no date in the "Last Played" column.
  unplayed[0].lastPlayed = unplayed[1].lastPlayed = DaysAgo(0, 2);
  // Both entries now have a date of today and the request exceeds their number, so only the games
  // count of 0 can keep them out.
  MarkMostRecent(unplayed, 5, today);
  EXPECT_FALSE(unplayed[0].mostRecent || unplayed[1].mostRecent);
  EXPECT_EQ(ColumnTexts(unplayed[0])[6], "");
}

TEST_F(GameInfoTest, EachFilterShowsItsRows) {
  FreshPlayer("Filtered");
  WriteSummary("Great Hall", {3, 1, 100, 100, DaysAgo(0), 0, 0, 0});
  WriteSummary("Sea Towers", {7, 0, 0, 0, DaysAgo(2), 0, 0, 0});
  std::vector<clListEntry> entries = BuildEntries();
  // One of each is asked for. Sea Towers, with 7 games against 3, becomes the most played, and
  // Great Hall, played today against two days ago, the most recent.
  MarkEntries(entries, 1, 1);
  auto shown = [&](int filter) {
    std::set<std::string> names;
    for (const auto& e : entries)
      if (PassesFilter(e, filter)) names.insert(e.name);
    return names;
  };
  EXPECT_EQ(shown(0).size(), entries.size());
  std::set<std::string> standard = {"Alpha"};
  for (const auto& row : GameTable())
    if (row.standard) standard.insert(row.name);
  EXPECT_EQ(shown(1), standard);
  // Sea Towers already has a key without "Favorite", which makes it no favourite. The two sets are
  // equal only because it isn't a standard game either.
  EXPECT_EQ(shown(2), standard);  // a new player's favourites are the standard games
  EXPECT_EQ(shown(3), (std::set<std::string>{"Alpha", "Bridge Path", "Great Hall", "Layout Editor"}));
  // The 56 table rows without the editor; the layouts are left out too.
  EXPECT_EQ(shown(4).size(), 55u);
  EXPECT_EQ(shown(4).count("Layout Editor") + shown(4).count("Alpha"), 0u);
  EXPECT_EQ(shown(5), (std::set<std::string>{"Sea Towers"}));
  EXPECT_EQ(shown(6), (std::set<std::string>{"Great Hall"}));
  // An unknown filter shows everything rather than nothing.
  EXPECT_EQ(shown(7).size(), entries.size());
}

TEST(SortCodes, AClickSortsByTheColumnAndASecondClickReverses) {
  // A sort code is the column number plus one, and its sign gives the direction. The offset is
  // needed because 0 has no sign: column 0 becomes 1, and column 2 becomes 3, then -3 on the
  // second click and 3 again on the third.
  EXPECT_EQ(ClickedSortCode(0, 0), 1);
  EXPECT_EQ(ClickedSortCode(2, 0), 3);
  EXPECT_EQ(ClickedSortCode(2, 3), -3);
  EXPECT_EQ(ClickedSortCode(2, -3), 3);
  EXPECT_EQ(ClickedSortCode(4, 3), 5);
}

TEST(SortCodes, EachColumnOrdersAsItsTableSays) {
  clListEntry a, b;
  // Plain character order would put "Banana" first, as capitals come before small letters, so this
  // pair shows that case is ignored.
  a.name = "apple";
  b.name = "Banana";
  a.category = b.category = "X";
  // Text ignoring case, A first; the reverse code turns it round.
  EXPECT_LT(CompareEntries(a, b, 1), 0);
  EXPECT_GT(CompareEntries(a, b, -1), 0);
  // Equal categories compare as equal, with no fallback to the name, although the names differ
  // here.
  EXPECT_EQ(CompareEntries(a, b, 2), 0);

  struct Case {
    int code;
    clListEntry more, less;  // `more` comes first for the positive code
  };
  // Takes the values in the same order as the summaries above, so each case can set just the
  // fields its column and its tie rule look at.
  auto entry = [](int32_t games, int32_t wins, int32_t best, int32_t mean, uint64_t last, int32_t score,
                  int32_t level, int32_t time) {
    clListEntry e;
    e.games = games, e.wins = wins, e.best = best, e.mean = mean, e.lastPlayed = last;
    e.climbScore = score, e.level = level, e.climbTime = time;
    return e;
  };
  // From code 3 on the larger value comes first, for times as well: 900 goes before 300 under code
  // 6. Code 4 compares wins, so 1 win in 1 game beats none in 9. Code 5 compares the win rate, so
  // 1 of 2 at 50% goes before 1 of 4 at 25%.
  const Case cases[] = {
      {3, entry(5, 0, 0, 0, 0, 0, 0, 0), entry(2, 0, 0, 0, 0, 0, 0, 0)},
      {4, entry(1, 1, 0, 0, 0, 0, 0, 0), entry(9, 0, 0, 0, 0, 0, 0, 0)},
      {4, entry(9, 0, 0, 0, 0, 0, 0, 0), entry(1, 0, 0, 0, 0, 0, 0, 0)},  // no wins: by games
      {5, entry(2, 1, 0, 0, 0, 0, 0, 0), entry(4, 1, 0, 0, 0, 0, 0, 0)},
      {5, entry(3, 0, 0, 0, 0, 0, 0, 0), entry(0, 0, 0, 0, 0, 0, 0, 0)},  // no games counts as -1
      {6, entry(1, 1, 900, 0, 0, 0, 0, 0), entry(1, 1, 300, 0, 0, 0, 0, 0)},
      {6, entry(8, 0, 0, 0, 0, 0, 0, 0), entry(2, 0, 0, 0, 0, 0, 0, 0)},
      {7, entry(1, 1, 0, 700, 0, 0, 0, 0), entry(1, 1, 0, 100, 0, 0, 0, 0)},
      {8, entry(1, 0, 0, 0, 500, 0, 0, 0), entry(1, 0, 0, 0, 400, 0, 0, 0)},
      {9, entry(0, 0, 0, 0, 0, 50, 1, 0), entry(0, 0, 0, 0, 0, 40, 1, 0)},
      {9, entry(0, 0, 0, 0, 0, 50, 1, 100), entry(0, 0, 0, 0, 0, 50, 1, 200)},  // equal: shortest first
      {10, entry(0, 0, 0, 0, 0, 0, 4, 0), entry(0, 0, 0, 0, 0, 0, 2, 0)},
      {11, entry(0, 0, 0, 0, 0, 0, 0, 300), entry(0, 0, 0, 0, 0, 0, 0, 200)},
      {11, entry(0, 0, 0, 0, 0, 9, 0, 0), entry(0, 0, 0, 0, 0, 3, 0, 0)},  // no time: by score
  };
  for (const Case& c : cases) {
    EXPECT_LT(CompareEntries(c.more, c.less, c.code), 0) << "code " << c.code;
    // Swapping the entries or negating the code must turn the sign round. A sort needs the first
    // to get a consistent order, and the second gives the reversed list.
    EXPECT_GT(CompareEntries(c.less, c.more, c.code), 0) << "code " << c.code;
    EXPECT_GT(CompareEntries(c.more, c.less, -c.code), 0) << "code " << -c.code;
  }
}

TEST_F(GameInfoTest, NamesFindTableRowsThenLayoutsByNameOrFile) {
  // The index counts within the table or within the layouts, depending on the kind. Case is
  // ignored, and a layout is found by its name or its file name, with or without the extension:
  // "BRIDGE" finds bridge.layout, while the cut-off "hall.lay" finds nothing.
  struct Case {
    const char* name;
    clGameTarget::Kind kind;
    int index;
  } cases[] = {
      {"FREECELL", clGameTarget::kTable, 1},
      {"mahjongg freecell", clGameTarget::kTable, 1},
      {"Tiny Pebbles", clGameTarget::kTable, 55},
      {"bridge path", clGameTarget::kLayout, 1},
      {"BRIDGE", clGameTarget::kLayout, 1},
      {"hall.layout", clGameTarget::kLayout, 2},
      {"tsln", clGameTarget::kLayout, 0},
      {"hall.lay", clGameTarget::kNone, -1},
      {"", clGameTarget::kNone, -1},
  };
  for (const Case& c : cases) {
    const clGameTarget t = FindGame(c.name);
    EXPECT_EQ(t.kind, c.kind) << c.name;
    EXPECT_EQ(t.index, c.index) << c.name;
  }
}

TEST(RandomPick, DrawsOnlyRowsThatExistAndFollowsTheSeed) {
  clRandom random;
  // With no rows to choose from the answer is -1, so callers must check before using it as an
  // index.
  EXPECT_EQ(PickRandomRow(random, 5, 0), -1);
  std::set<int> seen;
  // Over 400 seeds each of the 7 rows has to turn up at least once, which would expose a range
  // that is one short at either end.
  for (int32_t seed = 1; seed <= 400; ++seed) {
    const int row = PickRandomRow(random, seed, 7);
    ASSERT_GE(row, 0);
    ASSERT_LT(row, 7);
    seen.insert(row);
  }
  EXPECT_EQ(seen.size(), 7u);
  clRandom again;
  // One generator has already made 400 draws and the other none, yet they agree, so the seed alone
  // decides the row.
  EXPECT_EQ(PickRandomRow(random, 1234, 40), PickRandomRow(again, 1234, 40));
  EXPECT_EQ(PickRandomRow(random, 99, 1), 0);
}

}  // namespace
