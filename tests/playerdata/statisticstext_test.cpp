/*
 * Checks, character by character, the texts that the statistics are shown with: play times,
 * summary rows and the result list. Sets are filled in memory through clResultSet::Add, so no file
 * or registry key is involved, and the order of the Add calls decides streaks and which result is
 * newest. The date test changes the process-wide default locale and puts it back at its end.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "playerdata/statistics.h"
#include "playerdata/statisticstext.h"
#include "test_results.h"

namespace {

using testing_results::Date;
using testing_results::Loss;
using testing_results::Make;
using testing_results::Win;

using Rows = std::vector<std::string>;

// Times count tenths of a second: 3125 is 312.5 seconds, or 5 minutes and 12.5. Minutes grow past
// two digits instead of turning into hours, so 60000 gives 100:00.0.
TEST(StatisticsTextTest, TimesAreMinutesSecondsAndTenths) {
  EXPECT_EQ(FormatPlayTime(0), "00:00.0");
  EXPECT_EQ(FormatPlayTime(3125), "05:12.5");
  EXPECT_EQ(FormatPlayTime(60000), "100:00.0");
  EXPECT_EQ(FormatPlayTime(599), "00:59.9");
}

TEST(StatisticsTextTest, EmptySetShowsNotAvailable) {
  // Without games there is no percentage to work out, but the two blanks before it remain in the
  // first row.
  const clResultSet set;
  EXPECT_EQ(SummaryRows(set, false, false), (Rows{
                                                 "Games: 0, Wins: 0, Losses: 0  ",
                                                 "(no games played)",
                                                 "Best Winning Time: (n/a)",
                                                 "Average Score: (n/a)",
                                                 "Average Winning Time: (n/a)",
                                                 "Highest Non-Winning Score: (n/a)",
                                                 "Last 10 Games - Wins: 0, Losses: 0",
                                                 "Last 100 Games - Wins: 0, Losses: 0",
                                             }));
}

TEST(StatisticsTextTest, LossThenWinIsAWinningStreakOfOne) {
  clResultSet set;
  set.Add(Loss(1, 120, 900));
  set.Add(Win(2, 500, 3125));
  // The loss counts in the average score, (120 + 500) / 2 = 310, but not in the streak or the
  // winning time.
  const Rows rows = SummaryRows(set, false, false);
  EXPECT_EQ(rows[0], "Games: 2, Wins: 1, Losses: 1  (50.0%)");
  EXPECT_EQ(rows[1], "Winning Streak: 1 Games");
  EXPECT_EQ(rows[2], "Best Winning Time: 05:12.5");
  EXPECT_EQ(rows[3], "Average Score: 310");
  EXPECT_EQ(rows[4], "Average Winning Time: 05:12.5");
  EXPECT_EQ(rows[5], "Highest Non-Winning Score: 120");
}

TEST(StatisticsTextTest, TwoLossesWithoutWins) {
  clResultSet set;
  set.Add(Loss(1, 80, 900));
  set.Add(Loss(2, 140, 900));
  set.Add(Loss(3, 20, 900));
  const Rows rows = SummaryRows(set, false, false);
  // The percentage is padded to four characters, hence the blank before 0.0.
  EXPECT_EQ(rows[0], "Games: 3, Wins: 0, Losses: 3  ( 0.0%)");
  EXPECT_EQ(rows[1], "Losing Streak: 3 Games");
  EXPECT_EQ(rows[2], "Best Winning Time: (n/a)");
  EXPECT_EQ(rows[4], "Average Winning Time: (n/a)");
  // The highest score belongs to the middle game, so neither the first nor the last will do.
  EXPECT_EQ(rows[5], "Highest Non-Winning Score: 140");
  // With 3 games the last 10 are those 3.
  EXPECT_EQ(rows[6], "Last 10 Games - Wins: 0, Losses: 3");
  EXPECT_EQ(rows[7], "Last 100 Games - Wins: 0, Losses: 3");
}

TEST(StatisticsTextTest, NegativeScoresShowTheirHighest) {
  clResultSet set;
  set.Add(Loss(1, -80, 900));
  // An incomplete game counts as not won. With both such scores below zero, a maximum that started
  // at 0 would wrongly show 0.
  set.Add(Make(2, kResultIncomplete, -15, 900, 3));
  set.Add(Win(3, 40, 900));
  EXPECT_EQ(SummaryRows(set, false, false)[5], "Highest Non-Winning Score: -15");
}

TEST(StatisticsTextTest, OnlyWinsHaveNoNonWinningScore) {
  clResultSet set;
  set.Add(Win(1, 80, 900));
  set.Add(Win(2, 90, 1000));
  set.Add(Win(3, 100, 1100));
  const Rows rows = SummaryRows(set, false, false);
  EXPECT_EQ(rows[0], "Games: 3, Wins: 3, Losses: 0  (100.0%)");
  // With wins only there is no such score, which must show as (n/a) and not as 0 or the lowest
  // win.
  EXPECT_EQ(rows[5], "Highest Non-Winning Score: (n/a)");
  EXPECT_EQ(rows[6], "Last 10 Games - Wins: 3, Losses: 0");
}

TEST(StatisticsTextTest, ClimbSetRows) {
  clResultSet climb;
  climb.Add(Win(1, 50, 600));
  climb.Add(Loss(2, 30, 700));
  // The average time covers the win alone, 600 or 01:00.0; with the loss it would be 01:05.0. The
  // last argument adds the rows for the last 10 and 100 games, which a climb set otherwise lacks.
  const Rows off = SummaryRows(climb, true, false);
  EXPECT_EQ(off, (Rows{
                     "Total Score: 80",
                     "Average Time: 01:00.0",
                     "",
                     "Games: 2, Wins: 1, Losses: 1  (50.0%)",
                     "Losing Streak: 1 Games",
                     "Best Winning Time: 01:00.0",
                     "Average Score: 40",
                     "Highest Non-Winning Score: 30",
                 }));
  const Rows on = SummaryRows(climb, true, true);
  ASSERT_EQ(on.size(), off.size() + 2);
  EXPECT_EQ(on.back(), "Last 100 Games - Wins: 1, Losses: 1");
  EXPECT_EQ(SummaryRows(clResultSet(), true, false)[1], "Average Time: (n/a)");
}

TEST(StatisticsTextTest, SummaryOfAStatisticsSetKnowsTheClimbSet) {
  // Load is never called: an untouched object must still give rows, and the set number alone picks
  // the layout.
  clStatistics s;
  EXPECT_EQ(SummaryRows(s, kSetClimb, false)[0], "Total Score: 0");
  EXPECT_EQ(SummaryRows(s, kSetAll, false)[0], "Games: 0, Wins: 0, Losses: 0  ");
}

TEST(StatisticsTextTest, ResultListHasNewestFirst) {
  clResultSet set;
  // The list stops at 2000 rows, so game 1 falls off. Game 2001 is odd, a win with image 1, and
  // divisible by 3, hence guaranteed and starred; game 2000 is a loss without a star.
  for (int i = 1; i <= 2001; ++i) set.Add(Make(i, i % 2 ? kResultWin : kResultLoss, i * 10, 3125, 0, i % 3 == 0));
  const std::vector<clResultRow> rows = ResultListRows(set, false);
  ASSERT_EQ(rows.size(), 2000u);
  EXPECT_EQ(rows.front().record.gameNumber, 2001);
  EXPECT_EQ(rows.back().record.gameNumber, 2);
  EXPECT_EQ(rows.front().texts, (Rows{"20010", "05:12.5", "2001*"}));
  EXPECT_EQ(rows.front().image, 1);
  EXPECT_EQ(rows[1].texts[2], "2000");
  EXPECT_EQ(rows[1].image, 0);
}

TEST(StatisticsTextTest, ClimbResultsAreMarkedWithAPlus) {
  clResultSet set;
  // The result is guaranteed as well, and the plus takes the place of the star.
  clResult r = Make(4, kResultWin, 1, 1, 0, true);
  r.climb = 1;
  set.Add(r);
  EXPECT_EQ(ResultListRows(set, false)[0].texts[2], "4+");
}

TEST(StatisticsTextTest, DatePlayedColumnFollowsTheSetting) {
  const auto without = ResultListColumns(false);
  ASSERT_EQ(without.size(), 3u);
  EXPECT_EQ(without[2].heading, "Game #");
  EXPECT_EQ(without[2].width, 90);
  const auto with = ResultListColumns(true);
  ASSERT_EQ(with.size(), 4u);
  EXPECT_EQ(with[3].heading, "Date Played");
  EXPECT_EQ(with[3].width, 120);

  // FormatDatePlayed takes no locale and follows the default one, so it is fixed here to make the
  // texts predictable.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  clResultSet set;
  set.Add(Make(9, kResultWin, 1, 1, 0, false, Date(2024, 5, 1, 20, 15, 42)));
  const auto rows = ResultListRows(set, true);
  ASSERT_EQ(rows[0].texts.size(), 4u);
  EXPECT_EQ(rows[0].texts[3].substr(0, 7), "5/1/24 ");
  // Only the digits are compared, whatever stands between the time and its AM or PM.
  EXPECT_NE(rows[0].texts[3].find("8:15"), std::string::npos);
  EXPECT_EQ(rows[0].texts[3].find("42"), std::string::npos);  // no seconds
  // An impossible month gives an empty text.
  EXPECT_EQ(FormatDatePlayed(Date(2024, 13, 1)), "");
  // Locales whose short time form carries seconds still show none.
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    // Both locales use a 24-hour clock, so 20:15 must appear; 42 occurs only in the seconds.
    QLocale::setDefault(locale);
    const std::string text = FormatDatePlayed(Date(2024, 5, 1, 20, 15, 42));
    EXPECT_NE(text.find("20:15"), std::string::npos) << text;
    EXPECT_EQ(text.find("42"), std::string::npos) << text;
  }
  QLocale::setDefault(QLocale::system());
}

}  // namespace
