/*
 * Checks how a single game result is described and ranked, and how a set gathers results into a
 * running summary. Tables of cases drive the letter, word and ranking functions; the set tests
 * feed results to Add and then read the public fields. Add updates the summary and stores the
 * record in a ring, so the order of the calls decides the streak, the last result and which record
 * is overwritten.
 */
#include <gtest/gtest.h>

#include "playerdata/resultset.h"
#include "test_results.h"

namespace {

using testing_results::Loss;
using testing_results::Make;
using testing_results::Win;

// Taken as the hundred minutes of the test name, 60000 puts the unit of time at a tenth of a
// second.
TEST(ResultTest, FreshRecordIsEmptyButForTheHundredMinutes) {
  const clResult r;
  EXPECT_EQ(r.gameNumber, 0);
  EXPECT_EQ(r.kind, kResultNone);
  EXPECT_EQ(r.time, 60000);
  EXPECT_EQ(r.when.year, 0);
}

TEST(ResultTest, KindLettersAndWords) {
  const struct {
    int32_t kind;
    char letter;
    const char* word;
  } cases[] = {{kResultLoss, 'L', "Loss"},
               {kResultIncomplete, 'I', "Resignation"},
               {kResultComplete, 'C', "Complete"},
               {kResultWin, 'W', "Victory"},
               {kResultNone, '-', ""}};
  // The table is read both ways, kind to letter and letter to kind, so a letter must belong to one
  // kind only.
  for (const auto& c : cases) {
    EXPECT_EQ(ResultKindLetter(c.kind), c.letter);
    EXPECT_STREQ(ResultKindWord(c.kind), c.word);
    EXPECT_EQ(ResultKindFromLetter(c.letter), c.kind);
  }
  // Letters are matched by exact case; one that is not known gives kResultNone.
  EXPECT_EQ(ResultKindFromLetter('w'), kResultNone);
}

// The kind decides first: none, loss, incomplete, complete, win, from worst to best. Within
// incomplete the smaller fifth argument of Make wins, then the larger third, then the smaller
// fourth. Complete compares the fifth and then the fourth, and a win the fourth alone: a third
// argument of 999 does not help there. A full tie is not better, so the earlier best stays.
TEST(ResultTest, BetterResultFollowsTheOrdering) {
  const struct {
    clResult candidate;
    clResult best;
    bool better;
  } cases[] = {
      {Make(1, kResultNone, 0, 1), Make(1, kResultNone, 0, 100), false},
      {Make(1, kResultLoss, 0, 900), clResult(), true},
      {Make(1, kResultLoss, 0, 90), Make(1, kResultLoss, 0, 100), true},
      {Make(1, kResultLoss, 0, 100), Make(1, kResultLoss, 0, 100), false},
      {Make(1, kResultLoss, 0, 1), Make(1, kResultIncomplete, 0, 100, 30), false},
      {Make(1, kResultIncomplete, 0, 900, 90), Make(1, kResultLoss, 0, 1), true},
      {Make(1, kResultIncomplete, 0, 900, 10), Make(1, kResultIncomplete, 500, 100, 11), true},
      {Make(1, kResultIncomplete, 6, 900, 10), Make(1, kResultIncomplete, 5, 100, 10), true},
      {Make(1, kResultIncomplete, 5, 99, 10), Make(1, kResultIncomplete, 5, 100, 10), true},
      {Make(1, kResultIncomplete, 5, 100, 10), Make(1, kResultIncomplete, 5, 100, 10), false},
      {Make(1, kResultIncomplete, 4, 1, 10), Make(1, kResultIncomplete, 5, 100, 10), false},
      {Make(1, kResultIncomplete, 0, 1, 0), Make(1, kResultComplete, 0, 900, 50), false},
      {Make(1, kResultComplete, 0, 900, 50), Make(1, kResultIncomplete, 0, 1, 0), true},
      {Make(1, kResultComplete, 0, 900, 4), Make(1, kResultComplete, 999, 100, 5), true},
      {Make(1, kResultComplete, 999, 900, 4), Make(1, kResultComplete, 0, 100, 4), false},
      {Make(1, kResultComplete, 0, 99, 4), Make(1, kResultComplete, 0, 100, 4), true},
      {Make(1, kResultComplete, 0, 1, 0), Make(1, kResultWin, 0, 6000), false},
      {Make(1, kResultWin, 0, 6000), Make(1, kResultComplete, 0, 1, 0), true},
      {Make(1, kResultWin, 0, 5999), Make(1, kResultWin, 0, 6000), true},
      {Make(1, kResultWin, 999, 6000), Make(1, kResultWin, 0, 6000), false},
  };
  // The index in the message counts from 0 and leads back to the failing row.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(IsBetterResult(cases[i].candidate, cases[i].best), cases[i].better) << "case " << i;
  }
}

// The streak counts results of the same outcome in a row and restarts at 1 when the outcome turns:
// two losses give 2, the win after them 1, the third win 3. The sums are 40+70+500+301+0+10 = 921
// for the score and 3001+2000+2500 = 7501 for the winning times.
TEST(ResultSetTest, SummaryFollowsEveryResult) {
  clResultSet set;
  ASSERT_TRUE(set.Add(Loss(1, 40, 100)));
  EXPECT_EQ(set.streak, 1);
  EXPECT_EQ(set.streakWinning, 0);
  ASSERT_TRUE(set.Add(Loss(2, 70, 100)));
  EXPECT_EQ(set.streak, 2);
  ASSERT_TRUE(set.Add(Win(3, 500, 3001)));
  EXPECT_EQ(set.streak, 1);
  EXPECT_EQ(set.streakWinning, 1);
  ASSERT_TRUE(set.Add(Win(4, 301, 2000)));
  ASSERT_TRUE(set.Add(Win(5, 0, 2500)));
  EXPECT_EQ(set.streak, 3);
  ASSERT_TRUE(set.Add(Loss(6, 10, 100)));
  EXPECT_EQ(set.streak, 1);
  EXPECT_EQ(set.streakWinning, 0);

  EXPECT_EQ(set.games, 6);
  EXPECT_EQ(set.wins, 3);
  EXPECT_EQ(set.losses, 3);
  EXPECT_EQ(set.totalScore, 921);
  EXPECT_EQ(set.averageScore, 153);  // integer division
  EXPECT_EQ(set.highestNonWinningScore, 70);
  EXPECT_EQ(set.bestWinningTime, 2000);
  EXPECT_EQ(set.winningTimeSum, 7501);
  EXPECT_EQ(set.averageWinningTime, 2500);  // truncated
  // Game 4 is the best because its time of 2000 is the shortest win, although game 3 has the
  // higher score.
  EXPECT_EQ(set.best.gameNumber, 4);
  EXPECT_EQ(set.last.gameNumber, 6);
  EXPECT_EQ(set.next, 6);
}

// A result is recognised by its game number, guaranteed flag, time and score. Neither the kind nor
// the date takes part.
TEST(ResultSetTest, RepeatedResultIsAddedOnce) {
  clResultSet set;
  const clResult r = Win(12, 850, 3125);
  EXPECT_TRUE(set.Add(r));
  clResult again = r;
  again.kind = kResultLoss;  // the kind does not make it a new result
  again.when.second = 1;
  EXPECT_FALSE(set.Add(again));
  EXPECT_EQ(set.games, 1);
  // The plus turns these lambdas into plain function pointers, which gives the braced list one
  // common type. A fresh set for each change means the changed result meets only the original.
  for (auto change : {+[](clResult& x) { x.gameNumber++; }, +[](clResult& x) { x.guaranteed = 1; },
                      +[](clResult& x) { x.time--; }, +[](clResult& x) { x.score++; }}) {
    clResult other = r;
    change(other);
    clResultSet s;
    s.Add(r);
    EXPECT_TRUE(s.Add(other));
  }
}

TEST(ResultSetTest, TheRingKeepsTheLast2000) {
  clResultSet set;
  // Loss i lands in slot i-1, so number 2001 wraps round to slot 0 and leaves next at 1. The score
  // equals the game number, which makes the highest score easy to tell.
  for (int i = 1; i <= 2001; ++i) ASSERT_TRUE(set.Add(Loss(i, i, 100)));
  EXPECT_EQ(set.games, 2001);
  EXPECT_EQ(set.next, 1);
  EXPECT_EQ(set.records[0].gameNumber, 2001);  // the oldest was overwritten
  EXPECT_EQ(set.records[1].gameNumber, 2);
  EXPECT_EQ(set.RecordCount(), 2000);
  // Recent counts back from the newest record, so index 1999 is the oldest one still kept.
  EXPECT_EQ(set.Recent(0).gameNumber, 2001);
  EXPECT_EQ(set.Recent(1999).gameNumber, 2);
  EXPECT_EQ(set.highestNonWinningScore, 2001);
}

TEST(ResultSetTest, RecentCountsStopAtTheGamesPlayed) {
  clResultSet set;
  set.Add(Win(1, 0, 100));
  set.Add(Loss(2, 0, 100));
  set.Add(Win(3, 0, 100));
  // Starting from -1 shows that both counts are really written.
  int wins = -1;
  int losses = -1;
  set.CountRecent(10, wins, losses);
  EXPECT_EQ(wins, 2);
  EXPECT_EQ(losses, 1);
  for (int i = 4; i <= 2100; ++i) set.Add(Loss(i, 0, 100));
  set.Add(Win(2101, 0, 100));
  set.CountRecent(10, wins, losses);
  // The ten newest are the win 2101 and the losses 2092 to 2100.
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(losses, 9);
  set.CountRecent(100, wins, losses);
  EXPECT_EQ(wins + losses, 100);
}

TEST(ResultSetTest, ResetForgetsEverything) {
  clResultSet set;
  const clResult r = Make(7, kResultComplete, 300, 900, 4, true);
  set.Add(r);
  set.Reset();
  EXPECT_EQ(set.games, 0);
  EXPECT_EQ(set.next, 0);
  EXPECT_EQ(set.totalScore, 0);
  EXPECT_EQ(set.RecordCount(), 0);
  // With kResultNone as the best, a first loss can take its place again.
  EXPECT_EQ(set.best.kind, kResultNone);
  // The same result after a clear counts again.
  EXPECT_TRUE(set.Add(r));
  EXPECT_EQ(set.games, 1);
}

TEST(ResultSetTest, HugeScoresWrapInsteadOfOverflowing) {
  clResultSet set;
  set.Add(Loss(1, INT32_MAX, 100));
  set.Add(Loss(2, INT32_MAX, 100));
  // Twice INT32_MAX is 4294967294, which wraps to -2 in 32 signed bits; divided by two games that
  // gives -1.
  EXPECT_EQ(set.totalScore, -2);
  EXPECT_EQ(set.averageScore, -1);
  set.Add(Win(3, 0, INT32_MAX));
  set.Add(Win(4, 0, INT32_MAX));
  // The sum of winning times must not wrap as the score does: a sum of -2 would give an average of
  // -1 here.
  EXPECT_EQ(set.averageWinningTime, INT32_MAX);
}

}  // namespace
