// The high scores list: which sets give rows, their texts and orders.
#include "online/highscores.h"

#include <gtest/gtest.h>

#include "playerdata/statistics.h"
#include "playerdata/test_results.h"

using testing_results::Make;

namespace {

// Wins take game numbers from 10, score 144 and times 3000, 3100 and so on; random losses take
// numbers from 50. The climb adds one win at level 1 with score 90 and time 2500. The tests count
// on these values: two wins average 3050, three average 3100.
clStatistics Played(int guaranteedWins, int randomLosses, bool climb) {
  clStatistics s;
  for (int i = 0; i < guaranteedWins; ++i) s.AddLoaded(Make(10 + i, kResultWin, 144, 3000 + 100 * i, 0, true));
  for (int i = 0; i < randomLosses; ++i) s.AddLoaded(Make(50 + i, kResultLoss, 20, 600, 30, false));
  if (climb) {
    clResult r = Make(1, kResultWin, 90, 2500);
    r.climb = 1;
    s.AddLoaded(r);
  }
  return s;
}

// Name and type joined, such as "beta/2", let one comparison check both which rows exist and their
// order.
std::vector<std::string> Names(const std::vector<clHighScoreRow>& rows) {
  std::vector<std::string> out;
  for (const clHighScoreRow& r : rows) out.push_back(r.name + "/" + std::to_string(r.type));
  return out;
}

TEST(HighScores, RowsOfSetsWithResults) {
  std::vector<clHighScoreRow> rows;
  AddHighScoreRows(rows, "Standard", "Standard", true, 7, Played(2, 1, true));
  AddHighScoreRows(rows, "MahJongg FreeCell", "freecell", false, 9, Played(0, 3, false));
  // A set without results gives no row, so the list must stay at four.
  AddHighScoreRows(rows, "Unplayed", "unplayed", false, 9, clStatistics());
  EXPECT_EQ(Names(rows), (std::vector<std::string>{"Standard/1", "Standard/2", "Standard/3", "MahJongg FreeCell/0"}));
  EXPECT_EQ(rows[0].wins, 2);
  EXPECT_EQ(rows[0].time, 3050);
  EXPECT_EQ(rows[2].score, 90);  // climb rows carry the climb total
  EXPECT_EQ(rows[3].key, "freecell");
  EXPECT_EQ(rows[3].hash, 9u);

  // Times are in tenths of a second: 3050 is 305.0 seconds, shown as 05:05.0. Both rank columns
  // show "-" until ranks are taken.
  EXPECT_EQ(HighScoreTexts(rows[0]),
            (std::vector<std::string>{"Standard", "Guaranteed", "2", "0", "-", "05:05.0", "-"}));
  // No time without wins.
  EXPECT_EQ(HighScoreTexts(rows[1])[5], "");

  std::vector<clScoreEntry> entries = HighScoreEntries(rows);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[2].category, kCategoryClimb);
  EXPECT_EQ(entries[3].game, "freecell");
  entries[0].overallRank = 2;
  entries[0].overallTotal = 9;
  // Rank 0 is an answer too: it shows as [unranked], not as the "-" of a row that has no ranks
  // yet.
  entries[0].bestRank = 0;
  TakeHighScoreRanks(rows, entries);
  EXPECT_EQ(HighScoreTexts(rows[0])[4], "2nd of 9");
  EXPECT_EQ(HighScoreTexts(rows[0])[6], "[unranked]");
}

TEST(HighScores, SortOrders) {
  std::vector<clHighScoreRow> rows;
  AddHighScoreRows(rows, "beta", "beta", true, 1, Played(1, 2, false));   // beta/1 1 win, beta/2 2 losses
  AddHighScoreRows(rows, "Alpha", "alpha", false, 2, Played(3, 0, true));  // Alpha/0, Alpha/3
  std::vector<clScoreEntry> entries = HighScoreEntries(rows);
  // One {rank, total} pair per row, in the order beta/1, beta/2, Alpha/0, Alpha/3.
  const int32_t ranks[][2] = {{4, 10}, {0, 5}, {2, 8}, {4, 20}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    entries[i].overallRank = entries[i].bestRank = ranks[i][0];
    entries[i].overallTotal = entries[i].bestTotal = ranks[i][1];
  }
  TakeHighScoreRanks(rows, entries);
  // Codes 3 and 4 put the larger count first, and tied rows keep the order they came in: under
  // code 3, beta/1 and Alpha/3 have one win each and beta/1 stays ahead. Code -1 reverses the
  // names but not the types within a name.
  struct Case {
    int code;
    std::vector<std::string> order;
  } cases[] = {
      {1, {"Alpha/0", "Alpha/3", "beta/1", "beta/2"}},
      {-1, {"beta/1", "beta/2", "Alpha/0", "Alpha/3"}},
      {2, {"Alpha/0", "beta/1", "beta/2", "Alpha/3"}},
      {3, {"Alpha/0", "beta/1", "Alpha/3", "beta/2"}},
      {4, {"beta/2", "beta/1", "Alpha/0", "Alpha/3"}},
      {5, {"Alpha/0", "Alpha/3", "beta/1", "beta/2"}},  // 2nd; 4th of 20 before 4th of 10; unranked last
      {7, {"Alpha/0", "Alpha/3", "beta/1", "beta/2"}},
      {6, {"Alpha/3", "beta/1", "Alpha/0", "beta/2"}},  // 2500, 3000, 3100, no wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Each case sorts a fresh copy, because the order of ties depends on the incoming order.
    std::vector<clHighScoreRow> sorted = rows;
    SortHighScoreRows(sorted, c.code);
    EXPECT_EQ(Names(sorted), c.order);
  }
}

}  // namespace
