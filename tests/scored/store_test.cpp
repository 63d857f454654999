// The score store's ranking rules and keeping, and the pages made from it.
#include "scored/store.h"

#include <gtest/gtest.h>

#include "scored/pages.h"
#include "test_support.h"

using scored::clRanks;
using scored::clScoreStore;
using scored::clSubmission;
using scored::clSubmittedEntry;

namespace {

// Only hash has a default; bestGame is fixed at 1. Entries share a table when game, category and
// hash all agree, so a test that wants a separate layout file passes another hash.
clSubmittedEntry Entry(const std::string& game, int32_t category, int32_t wins, int32_t losses, int32_t score,
                       int32_t time, int32_t bestScore, int32_t bestTime, uint32_t hash = 7) {
  clSubmittedEntry e;
  e.game = game;
  e.category = category;
  e.wins = wins;
  e.losses = losses;
  e.score = score;
  e.time = time;
  e.bestGame = 1;
  e.bestScore = bestScore;
  e.bestTime = bestTime;
  e.hash = hash;
  return e;
}

// Name, e-mail and player all come from who, so two calls with the same who describe the same
// player unless a test changes a field afterwards.
clSubmission From(const std::string& who, std::vector<clSubmittedEntry> entries) {
  return {who, "Somewhere", who + "@example.org", who, std::move(entries)};
}

class StoreTest : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not share a database file. A failed
  // ASSERT here makes the framework skip the test body, which would otherwise use a closed store.
  void SetUp() override {
    folder_ = testing_support::ScratchFolder(std::string("scored-store-") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::string error;
    ASSERT_TRUE(store.Open((folder_ / "scores.db").string(), error)) << error;
  }
  // Stores a submission at a fixed time and returns the ranks of one of its entries. A missing or
  // rejected entry gives -1 in all four fields, which no expectation here uses, so it shows up as
  // a failed comparison.
  clRanks Submit(const clSubmission& s, std::size_t entry = 0) {
    std::vector<std::optional<clRanks>> ranks;
    std::string error;
    EXPECT_TRUE(store.Submit(s, 1700000000, ranks, error)) << error;
    return ranks.size() > entry && ranks[entry] ? *ranks[entry] : clRanks{-1, -1, -1, -1};
  }
  std::filesystem::path folder_;
  clScoreStore store;
};

void ExpectRanks(const clRanks& r, int64_t rank, int64_t total, int64_t bestRank, int64_t bestTotal) {
  EXPECT_EQ(r.rank, rank);
  EXPECT_EQ(r.total, total);
  EXPECT_EQ(r.bestRank, bestRank);
  EXPECT_EQ(r.bestTotal, bestTotal);
}

// The ranks come back from each submission as the table stands at that moment, so the order of
// these lines matters: every total counts the players stored before it.
TEST_F(StoreTest, RankingRules) {
  ExpectRanks(Submit(From("ann", {Entry("standard", 1, 5, 5, 100, 3000, 144, 2000)})), 1, 1, 1, 1);
  // Higher average score ranks first.
  ExpectRanks(Submit(From("bob", {Entry("standard", 1, 2, 0, 130, 5000, 144, 1500)})), 1, 2, 1, 2);
  // Equal score: more wins first; the best game by time.
  ExpectRanks(Submit(From("cy", {Entry("standard", 1, 6, 0, 100, 9000, 144, 2500)})), 2, 3, 3, 3);
  // Equal score and wins: the shorter time; a tie shares the rank.
  ExpectRanks(Submit(From("di", {Entry("standard", 1, 6, 0, 100, 9000, 144, 2500)})), 2, 4, 3, 4);
  // Score and wins equal those of cy and di, but 8000 is less than 9000, so ed takes rank 2 behind
  // bob's 130 and pushes both down. The best time of 2600 is the longest of the five, hence best
  // rank 5.
  ExpectRanks(Submit(From("ed", {Entry("standard", 1, 6, 0, 100, 8000, 144, 2600)})), 2, 5, 5, 5);
  // Without a win: ranked overall after the winners of its score, unranked
  // for the best game.
  ExpectRanks(Submit(From("fay", {Entry("standard", 1, 0, 9, 100, 0, 140, 100)})), 6, 6, 0, 5);
  // Other categories, games and layout files are tables of their own.
  ExpectRanks(Submit(From("gus", {Entry("standard", 2, 1, 0, 1, 10, 1, 10)})), 1, 1, 1, 1);
  // The last argument is hash 8 instead of 7. Game and category match the first table with its six
  // players, yet this entry is first of one.
  ExpectRanks(Submit(From("gus", {Entry("standard", 1, 1, 0, 1, 10, 1, 10, 8)})), 1, 1, 1, 1);
  ExpectRanks(Submit(From("gus", {Entry("pyramid", 1, 1, 0, 1, 10, 1, 10)})), 1, 1, 1, 1);
  // Six players in the first table plus the three separate tables of gus: standings are counted
  // per table, not per player.
  EXPECT_EQ(store.StandingCount(), 9);
}

TEST_F(StoreTest, LaterSubmissionsReplaceTheStanding) {
  Submit(From("ann", {Entry("standard", 1, 5, 5, 100, 3000, 144, 2000)}));
  Submit(From("bob", {Entry("standard", 1, 2, 0, 130, 5000, 144, 1500)}));
  // The same e-mail in other case and the same player: one standing.
  clSubmission again = From("ann", {Entry("standard", 1, 9, 5, 140, 3000, 144, 1000)});
  again.email = "ANN@Example.org";
  again.name = "Ann B.";
  // The new score of 140 beats bob's 130, and the best time of 1000 beats his 1500 at the same
  // best score of 144. The total stays 2 because the old row was replaced.
  ExpectRanks(Submit(again), 1, 2, 1, 2);
  EXPECT_EQ(store.StandingCount(), 2);
  const std::vector<scored::clStanding> rows = store.Standings("standard", 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "Ann B.");
  EXPECT_EQ(rows[0].rank, 1);
  // Another player name under the same address is another player.
  clSubmission other = From("ann", {Entry("standard", 1, 1, 0, 1, 1, 1, 1)});
  // The player field is part of the identity, while name is only shown: changing name above kept
  // one standing, changing player here adds a third.
  other.player = "Ann's son";
  Submit(other);
  EXPECT_EQ(store.StandingCount(), 3);
}

TEST_F(StoreTest, InvalidEntriesAreNotStoredAndScoresSurviveReopening) {
  clSubmittedEntry bad = Entry("standard", 1, 1, 0, 1, 1, 1, 1);
  // An invalid entry does not fail the submission. Its slot in ranks stays empty, so the results
  // keep the positions of the entries.
  bad.valid = false;
  std::vector<std::optional<clRanks>> ranks;
  std::string error;
  ASSERT_TRUE(store.Submit(From("ann", {bad, Entry("standard", 1, 5, 5, 100, 3000, 144, 2000)}), 1, ranks, error));
  ASSERT_EQ(ranks.size(), 2u);
  EXPECT_FALSE(ranks[0]);
  ASSERT_TRUE(ranks[1]);
  // The first store is closed before a second one opens the same file, so what the second finds
  // can only have come from disk.
  store.Close();
  clScoreStore again;
  ASSERT_TRUE(again.Open((folder_ / "scores.db").string(), error)) << error;
  EXPECT_EQ(again.StandingCount(), 1);
  const std::vector<scored::clGameSummary> games = again.Games();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].game, "standard");
  EXPECT_EQ(games[0].categories, std::vector<int32_t>{1});
}

TEST_F(StoreTest, ADatabaseThatCannotBeOpenedSaysWhy) {
  clScoreStore other;
  std::string error;
  EXPECT_FALSE(other.Open((folder_ / "missing" / "folder" / "scores.db").string(), error));
  EXPECT_FALSE(error.empty());
  std::filesystem::create_directories(folder_ / "notadb");
  // The path can be opened as a file here, but 4096 bytes of 'x' are not a database. Open has to
  // notice this itself and not leave it to the first query.
  testing_support::WriteBytes(folder_ / "notadb" / "scores.db", std::vector<uint8_t>(4096, 'x'));
  EXPECT_FALSE(other.Open((folder_ / "notadb" / "scores.db").string(), error));
}

TEST_F(StoreTest, PagesEscapeWhatPlayersSent) {
  clSubmission s = From("x", {Entry("standard", 1, 5, 5, 100, 3000, 144, 2000)});
  s.name = "<script>alert('hi')</script>";
  s.location = "Tom & Jerry's \"place\"";
  Submit(s);
  const std::string page =
      scored::GamePage({"standard", 1}, {{1, store.Standings("standard", 1)}});
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;alert(&#39;hi&#39;)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(page.find("Tom &amp; Jerry&#39;s &quot;place&quot;"), std::string::npos);
  // Times are in tenths of a second: 3000 is 300 seconds, or five minutes.
  EXPECT_NE(page.find("05:00.0"), std::string::npos);
}

TEST(ScorePages, NamesAndFiles) {
  struct Case {
    const char* name;
    bool ok;
    const char* game;
    int32_t category;
  } cases[] = {
      {"freecell", true, "freecell", -1},         {"freecell_all_stats", true, "freecell", 0},
      {"standard_fixed_stats", true, "standard", 1}, {"standard_random_stats", true, "standard", 2},
      {"_fixed_stats", false, "", 0},             {"Standard", false, "", 0},
      {"a_b", false, "", 0},                      {"", false, "", 0},
  };
  // A bare name gives category -1, and the endings for all, fixed and random give 0, 1 and 2. An
  // ending without a game, an unknown ending, a capital letter and an empty name are refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = scored::ParsePageName(c.name);
    // This has to be an ASSERT, since the lines below dereference the result.
    ASSERT_EQ(r.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(r->game, c.game);
    EXPECT_EQ(r->category, c.category);
  }
  const auto folder = testing_support::ScratchFolder("scored-product-pages");
  testing_support::WriteBytes(folder / "index.html", {'h', 'i'});
  std::filesystem::create_directories(folder / "dir.html");
  // The link points to a file that normally exists, so the refusal below is about the link itself
  // and not about a missing target.
  std::filesystem::create_symlink("/etc/passwd", folder / "link.html");
  EXPECT_EQ(scored::ProductFile(folder.string(), "index.html"), "hi");
  for (const char* bad : {"dir.html", "link.html", "../index.html", ".hidden", "missing.html", "a/b.html"})
    EXPECT_FALSE(scored::ProductFile(folder.string(), bad)) << bad;
  // 7261 tenths are 726.1 seconds: 12 minutes take 720, which leaves 6.1.
  EXPECT_EQ(scored::PlayTime(7261), "12:06.1");
}

}  // namespace
