// tsln-scored end to end: the real program on a free loopback port with a
// fresh database, submissions from the game's own client code, the pages
// it serves, and the scores still there after a restart.
#include <gtest/gtest.h>

#include "kestlib/net/httpclient.h"
#include "online/submission.h"
#include "scored/scored_process.h"
#include "test_support.h"

using testing_support::HttpGet;
using testing_support::ScoredProcess;
using testing_support::StatusOf;

namespace {

// The best values are derived from the results: score 500 and time 3000 give a best score of 510
// and a best time of 2900. The time should be at least 100, since a smaller one would make the
// best time negative, and the service treats such an entry as impossible.
clScoreEntry Entry(const std::string& game, int32_t category, int32_t wins, int32_t score, int32_t time) {
  clScoreEntry e;
  e.SetGame(game, category, 1234);
  e.SetResults(wins, 2, score, time);
  e.SetBest(17, score + 10, time - 100);
  return e;
}

std::string SubmitUrl(const ScoredProcess& p) { return p.Base() + "/topscores/tsln/submit.php"; }

// The entries are not const because the ranks the service answers with are written back into them.
clSubmitStatus Submit(const ScoredProcess& p, std::vector<clScoreEntry>& entries, const clScoreForm& form) {
  clHttpClient client;
  client.timeout = 10;
  return SubmitScores(entries, form, SubmitUrl(p), client);
}

TEST(Service, SubmitRanksPagesAndRestart) {
  const auto folder = testing_support::ScratchFolder("scored-service");
  // The path is kept because the second process below opens the same database.
  const std::string db = (folder / "scores.db").string();
  ScoredProcess service(db);
  ASSERT_GT(service.Port(), 0) << "tsln-scored did not start";

  // Only the guaranteed entry will share its ranking with Bob's; the other two are in categories
  // of their own.
  std::vector<clScoreEntry> ann = {Entry("Standard", kCategoryClimb, 3, 500, 3000),
                                   Entry("Standard", kCategoryGuaranteed, 4, 120, 2400),
                                   Entry("Standard", kCategoryMatching, 1, 90, 5000)};
  ASSERT_EQ(Submit(service, ann, {"Ann <b>", "Leeds, UK", "ann@example.org", "Ann"}), clSubmitStatus::kDone);
  EXPECT_EQ(ann[1].overallRank, 1);
  EXPECT_EQ(ann[1].overallTotal, 1);

  // Bob beats Ann's guaranteed entry on wins, score and time (9, 130, 2000 against 4, 120, 2400),
  // so he must come first whichever of them decides the order.
  std::vector<clScoreEntry> bob = {Entry("Standard", kCategoryGuaranteed, 9, 130, 2000),
                                   Entry("freecell", kCategorySolitaire, 2, 30, 900)};
  ASSERT_EQ(Submit(service, bob, {"Bob", "York", "bob@example.org", "Bob"}), clSubmitStatus::kDone);
  EXPECT_EQ(bob[0].overallRank, 1);
  EXPECT_EQ(bob[0].overallTotal, 2);
  EXPECT_EQ(bob[0].bestRank, 1);
  // No one else has sent freecell, so this entry is alone in its ranking.
  EXPECT_EQ(bob[1].overallTotal, 1);
  const clRankChoice shown = ChooseRanks(bob);
  EXPECT_EQ(RankText("Overall rank", shown.overallRank, shown.overallTotal, shown.overallSource),
            "Overall rank: 1st of 2 (*)");

  // An entry whose values cannot be is answered with no ranks.
  std::vector<clScoreEntry> odd = {Entry("Standard", kCategoryGuaranteed, 1, 10, 100)};
  // Replaces the score with -5 after Entry has set sensible values, so the score alone makes the
  // entry impossible.
  odd[0].SetResults(1, 0, -5, 100);
  ASSERT_EQ(Submit(service, odd, {"Cy", "Hull", "cy@example.org", "Cy"}), clSubmitStatus::kDone);
  EXPECT_EQ(odd[0].overallRank, 0);
  EXPECT_EQ(odd[0].overallTotal, 1);

  // A refused request stores nothing and the client reports the failure.
  EXPECT_NE(StatusOf(HttpGet(service.Port(), "/topscores/tsln/submit.php")), 200);  // GET is no submission
  clHttpClient raw;
  raw.timeout = 5;
  // Sent with the bare client, because SubmitScores would not write an old version. Post reports
  // failure, yet the status and the body with the reason can still be read.
  EXPECT_FALSE(raw.Post(SubmitUrl(service), "TSLN 2.7,a,b,c@d.e,p,,\r\nstandard,1,1,0,1,1,1,1,1,1\r\n", nullptr));
  EXPECT_EQ(raw.Status(), 400);
  EXPECT_NE(std::string(raw.Body()).find("unknown version"), std::string::npos);

  // The pages.
  const std::string listing = HttpGet(service.Port(), "/topscores/scores/tsln/listing.html?&promo");
  EXPECT_EQ(StatusOf(listing), 200);
  EXPECT_NE(listing.find("href=\"standard.html\""), std::string::npos);
  EXPECT_NE(listing.find("href=\"freecell_all_stats.html\""), std::string::npos);
  // GamePageName gives the bare page name, so the folder is put in front and the ending behind.
  const std::string fixed = HttpGet(service.Port(), GamePageName("Standard", 3, 2).insert(0, "/topscores/scores/tsln/") + ".html");
  EXPECT_EQ(StatusOf(fixed), 200);
  EXPECT_NE(fixed.find("Ann &lt;b&gt;"), std::string::npos);
  // Bob ranks first and must be listed first. If he were missing, find would give npos, the
  // largest value, and this check would fail as well.
  EXPECT_LT(fixed.find("Bob"), fixed.find("Ann &lt;b&gt;"));
  // Cy's only entry so far was the impossible one, so his absence shows that it was not stored.
  EXPECT_EQ(fixed.find("Cy"), std::string::npos);
  EXPECT_EQ(fixed.find("ann@example.org"), std::string::npos);  // addresses are never shown
  const std::string all = HttpGet(service.Port(), "/topscores/scores/tsln/standard.html");
  EXPECT_NE(all.find("Climb Mode"), std::string::npos);
  EXPECT_EQ(StatusOf(HttpGet(service.Port(), "/topscores/scores/tsln/nogame.html")), 200);
  // A well-formed key without scores still gets a page, as above; this one has capitals and a
  // hyphen and is not found.
  EXPECT_EQ(StatusOf(HttpGet(service.Port(), "/topscores/scores/tsln/No-Game.html")), 404);
  EXPECT_EQ(StatusOf(HttpGet(service.Port(), "/app/index.html?&promo")), 200);
  EXPECT_EQ(StatusOf(HttpGet(service.Port(), "/app/../../etc/passwd")), 404);
  EXPECT_EQ(StatusOf(HttpGet(service.Port(), "/app/nosuchpage.html")), 404);

  // Restarted on the same database: the scores are kept.
  EXPECT_EQ(service.Stop(), 0);
  // Stop has waited for the first process to exit, so the two never have the database open
  // together.
  ScoredProcess again(db);
  ASSERT_GT(again.Port(), 0);
  std::vector<clScoreEntry> cy = {Entry("Standard", kCategoryGuaranteed, 1, 10, 100)};
  ASSERT_EQ(Submit(again, cy, {"Cy", "Hull", "cy@example.org", "Cy"}), clSubmitStatus::kDone);
  // Third of three: Ann and Bob survived the restart, and Cy's earlier impossible entry was not
  // counted.
  EXPECT_EQ(cy[0].overallRank, 3);
  EXPECT_EQ(cy[0].overallTotal, 3);
  EXPECT_NE(HttpGet(again.Port(), "/topscores/scores/tsln/standard_fixed_stats.html").find("Bob"), std::string::npos);
}

TEST(Service, EveryProductPageTheProgramOpensIsServed) {
  const auto folder = testing_support::ScratchFolder("scored-product");
  ScoredProcess service((folder / "scores.db").string());
  ASSERT_GT(service.Port(), 0);
  // The checks in the loop are EXPECTs that print the page, so one run names every page that fails
  // instead of ending at the first.
  for (const char* page : {"index", "latest280", "tilesets", "layouts", "newsletter", "customer", "forum", "games",
                           "brightrush", "quarrystone", "logo", "contact", "kiteplay"}) {
    // The address ends in a bare question mark, so an empty query must not keep the page from
    // being found.
    const std::string answer = HttpGet(service.Port(), std::string("/app/") + page + ".html?");
    EXPECT_EQ(StatusOf(answer), 200) << page;
    EXPECT_NE(answer.find("<title>"), std::string::npos) << page;
  }
  EXPECT_EQ(StatusOf(HttpGet(service.Port(), "/app/style.css")), 200);
}

}  // namespace
