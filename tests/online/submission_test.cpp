// Score submissions: the payload, the answer, which ranks the dialogs show,
// which entries a dialog page sends, the page addresses, and whole
// submissions against a scripted server.
#include "online/submission.h"

#include <gtest/gtest.h>

#include "kestlib/net/fake_server.h"
#include "kestlib/net/httpclient.h"
#include "kestlib/net/scramble.h"
#include "playerdata/statistics.h"
#include "playerdata/test_results.h"

using testing_support::FakeHttpServer;

namespace {

// A valid entry with a different number in nearly every field, so a swapped pair shows up in the
// payload. The hash 4000000000 does not fit a signed 32-bit integer and must be kept and written
// as unsigned.
clScoreEntry Entry(const std::string& game, int32_t category) {
  clScoreEntry e;
  e.SetGame(game, category, 4000000000u);
  e.SetResults(3, 2, 120, 1234);
  e.SetBest(77, 144, 900);
  return e;
}

// The comma and the backslash are there on purpose: the payload must escape both.
const clScoreForm kForm{"Ann, the 2nd", "Here\\There", "ann@example.org", "Annie"};

// Each of the three setters can refuse its values, and each refusal must clear display. Category 4
// is just past the climb's 3; the other two calls pass a negative number.
TEST(ScoreEntry, FailedSetsAreSentButNotShown) {
  clScoreEntry e = Entry("Standard", kCategoryGuaranteed);
  EXPECT_TRUE(e.display);
  EXPECT_FALSE(e.SetGame("x", 4, 1));
  EXPECT_FALSE(e.display);
  EXPECT_EQ(e.category, 4);  // kept: it is still sent
  clScoreEntry n = Entry("Standard", kCategoryGuaranteed);
  EXPECT_FALSE(n.SetResults(1, 0, -5, 10));
  EXPECT_FALSE(n.display);
  clScoreEntry b = Entry("Standard", kCategoryGuaranteed);
  EXPECT_FALSE(b.SetBest(1, 0, -1));
  EXPECT_FALSE(b.display);
}

// The first line holds the program version and the form, then comes one line per entry: key,
// category, results, best game and hash. Each line ends with a carriage return and line feed.
TEST(Payload, LinesAndFields) {
  std::vector<clScoreEntry> entries = {Entry("Great Wall", kCategoryClimb), Entry("freecell", kCategorySolitaire)};
  EXPECT_EQ(BuildPayload(entries, kForm),
            "TSLN 2.8,Ann\\, the 2nd,Here\\\\There,ann@example.org,Annie,,\r\n"
            "greatwall,3,3,2,120,1234,77,144,900,4000000000\r\n"
            "freecell,0,3,2,120,1234,77,144,900,4000000000\r\n");
  // A key too long for a 255-byte line is cut so the line keeps its end.
  std::vector<clScoreEntry> longKey = {Entry(std::string(300, 'k'), kCategorySolitaire)};
  // Everything after the key takes 39 bytes here, line end included, so 216 of the 300 letters are
  // left. Cutting the end of the line instead would lose the hash and join two lines.
  const std::string payload = BuildPayload(longKey, kForm);
  const std::string line = payload.substr(payload.find("\r\n") + 2);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

// An empty payload is the sign that nothing can be sent. It comes back when there are no entries
// or when one of the first three form fields is blank.
TEST(Payload, CannotBeAssembledWithoutFormOrEntries) {
  std::vector<clScoreEntry> entries = {Entry("x", 0)};
  EXPECT_TRUE(BuildPayload({}, kForm).empty());
  for (clScoreForm form : {clScoreForm{"", "b", "c@d.e", "p"}, clScoreForm{"a", "", "c@d.e", "p"},
                           clScoreForm{"a", "b", "", "p"}})
    EXPECT_TRUE(BuildPayload(entries, form).empty());
}

// Each line of the answer holds overall rank, overall total, best rank and best total for the
// entry at the same position. The two pairs are judged apart: "0,0,5,10" gives no overall rank but
// still sets 5 of 10 as the best one. A pair is ignored when its rank is negative or above its
// total, and then reads as rank 0 of 1.
TEST(Answer, Lines) {
  struct Case {
    const char* name;
    std::string body;
    bool ok;
    std::vector<std::array<int32_t, 4>> ranks;  // per entry when ok
  } cases[] = {
      {"plain", "1,2,3,4\r\n5,6,7,8\r\n", true, {{1, 2, 3, 4}, {5, 6, 7, 8}}},
      {"an empty line leaves no ranks", "\r\n5,6,7,8\r\n", true, {{0, 1, 0, 1}, {5, 6, 7, 8}}},
      {"total 0 leaves the overall rank unset", "0,0,5,10\r\n1,1,1,1\r\n", true, {{0, 1, 5, 10}, {1, 1, 1, 1}}},
      {"out of bounds ignored", "-1,5,11,10\r\n7,6,0,3\r\n", true, {{0, 1, 0, 1}, {0, 1, 0, 3}}},
      {"anything after the last number", "1,2,3,4 tail,x\r\n5,6,7,8;\r\nmore lines\r\n", true,
       {{1, 2, 3, 4}, {5, 6, 7, 8}}},
      {"fewer lines than entries", "1,2,3,4\r\n", false, {}},
      {"a missing line end", "1,2,3,4\r\n5,6,7,8", false, {}},
      {"a bare line feed is no line end", "1,2,3,4\n5,6,7,8\n", false, {}},
      {"a missing comma", "1,2 3,4\r\n5,6,7,8\r\n", false, {}},
      {"three numbers", "1,2,3\r\n5,6,7,8\r\n", false, {}},
      {"not numbers", "ok\r\n5,6,7,8\r\n", false, {}},
      {"a number past 32 bits", "1,99999999999,3,4\r\n5,6,7,8\r\n", false, {}},
      {"empty", "", false, {}},
      {"a zero byte", std::string("1,2,3,4\r\n\0,6,7,8\r\n", 18), false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With two entries an answer needs two complete lines; further lines are ignored.
    std::vector<clScoreEntry> entries = {Entry("a", 0), Entry("b", 0)};
    // The mark also shows that nothing is stored before the whole answer has been checked: with
    // "fewer lines than entries" the first line is good, yet 99 must stay. On success it must go,
    // even where the line is empty.
    entries[0].overallRank = 99;  // untouched on failure
    ASSERT_EQ(ParseAnswer(c.body.data(), c.body.size(), entries), c.ok);
    if (!c.ok) {
      EXPECT_EQ(entries[0].overallRank, 99);
      continue;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].overallRank, c.ranks[i][0]);
      EXPECT_EQ(entries[i].overallTotal, c.ranks[i][1]);
      EXPECT_EQ(entries[i].bestRank, c.ranks[i][2]);
      EXPECT_EQ(entries[i].bestTotal, c.ranks[i][3]);
    }
  }
}

// An entry that differs from others only in its category and its four rank numbers, given as
// overall rank and total, then best rank and total.
clScoreEntry Ranked(int32_t category, int32_t r, int32_t t, int32_t br, int32_t bt) {
  clScoreEntry e = Entry("g", category);
  e.overallRank = r;
  e.overallTotal = t;
  e.bestRank = br;
  e.bestTotal = bt;
  return e;
}

TEST(Ranks, ChoiceAndSources) {
  // Climb first; guaranteed replaces a lower rank; random an equal rank
  // with a larger total.
  clRankChoice c = ChooseRanks({Ranked(kCategoryClimb, 5, 10, 4, 10), Ranked(kCategoryGuaranteed, 3, 50, 4, 9),
                                Ranked(kCategoryMatching, 3, 60, 6, 100)});
  // Overall rank starts as the climb's 5 of 10, becomes 3 of 50 from the guaranteed set, then 3 of
  // 60 from the random one, which ties with a larger total.
  EXPECT_EQ(c.overallRank, 3);
  EXPECT_EQ(c.overallTotal, 60);
  EXPECT_EQ(c.overallSource, kSourceNormal);
  // The best rank is chosen on its own and may come from another entry: the climb's 4 of 10 stays,
  // since guaranteed only ties with it and random is worse at 6.
  EXPECT_EQ(c.bestRank, 4);
  EXPECT_EQ(c.bestTotal, 10);
  EXPECT_EQ(c.bestSource, kSourceClimb);

  // An unranked climb is replaced; an unranked entry never replaces a rank.
  c = ChooseRanks({Ranked(kCategoryClimb, 0, 10, 0, 10), Ranked(kCategoryGuaranteed, 8, 9, 0, 9)});
  EXPECT_EQ(c.overallRank, 8);
  EXPECT_EQ(c.overallSource, kSourceGuaranteed);
  EXPECT_EQ(c.bestRank, 0);
  EXPECT_EQ(c.bestTotal, 9);  // both unranked: the guaranteed total counts
  c = ChooseRanks({Ranked(kCategoryGuaranteed, 2, 9, 2, 9), Ranked(kCategoryMatching, 0, 90, 0, 90)});
  EXPECT_EQ(c.overallRank, 2);
  EXPECT_EQ(c.overallSource, kSourceGuaranteed);

  // Entries whose values failed show no rank and take no part.
  clScoreEntry hidden = Ranked(kCategorySolitaire, 1, 5, 1, 5);
  hidden.display = false;
  c = ChooseRanks({hidden});
  EXPECT_FALSE(c.Known());
  // Order of the entries does not matter.
  c = ChooseRanks({Ranked(kCategorySolitaire, 2, 3, 2, 3), Ranked(kCategoryClimb, 1, 3, 1, 3)});
  EXPECT_EQ(c.overallRank, 1);
  EXPECT_EQ(c.overallSource, kSourceClimb);
}

// The page picks the sets and the kind tells how ordinary games are counted: kind 2 splits them
// into guaranteed and random, kind 0 puts them into one solitaire entry. The climb, where the page
// includes it, comes first.
TEST(ReportEntries, SetsByPageAndKind) {
  clStatistics statistics;
  using testing_results::Make;
  // One result of each sort, so every set has something to send and a missing category can only
  // come from the choice of page and kind.
  statistics.AddLoaded(Make(5, kResultWin, 144, 3000, 0, true));   // guaranteed
  statistics.AddLoaded(Make(6, kResultLoss, 40, 900, 10, false));  // random
  clResult climb = Make(1, kResultWin, 100, 2000);
  climb.climb = 1;
  statistics.AddLoaded(climb);
  // A page for guaranteed games gives the guaranteed entry even for kind 0, which otherwise does
  // not split.
  struct Case {
    int page, kind;
    std::vector<int32_t> categories;
  } cases[] = {
      {kSetAll, 2, {kCategoryClimb, kCategoryGuaranteed, kCategoryMatching}},
      {kSetNormal, 2, {kCategoryGuaranteed, kCategoryMatching}},
      {kSetClimb, 2, {kCategoryClimb}},
      {kSetGuaranteed, 2, {kCategoryGuaranteed}},
      {kSetRandom, 2, {kCategoryMatching}},
      {kSetAll, 0, {kCategoryClimb, kCategorySolitaire}},
      {kSetNormal, 0, {kCategorySolitaire}},
      {kSetGuaranteed, 0, {kCategoryGuaranteed}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.page << "/" << c.kind);
    const std::vector<clScoreEntry> entries = ReportEntries(statistics, c.page, c.kind, "Standard", 42);
    std::vector<int32_t> categories;
    for (const clScoreEntry& e : entries) categories.push_back(e.category);
    EXPECT_EQ(categories, c.categories);
  }
  const std::vector<clScoreEntry> all = ReportEntries(statistics, kSetAll, 2, "Standard", 42);
  EXPECT_EQ(all[0].score, 100);  // the climb's total score
  EXPECT_EQ(all[1].score, 144);
  EXPECT_EQ(all[1].bestGame, 5);
  EXPECT_EQ(all[1].time, 3000);
  // The only random game is a loss, so this also shows that the guaranteed win is not counted
  // here.
  EXPECT_EQ(all[2].wins, 0);
  EXPECT_EQ(all[2].losses, 1);
  EXPECT_EQ(all[2].hash, 42u);
  // A set without games sends nothing.
  clStatistics empty;
  EXPECT_TRUE(ReportEntries(empty, kSetAll, 2, "Standard", 42).empty());
}

// The file name starts with the score key of the game. The climb shares the plain page with the
// full set, and the normal set leads to the fixed page for kind 2 but to the page of all games for
// kind 0.
TEST(ScorePages, Addresses) {
  const std::string base = "http://127.0.0.1:8642/topscores/scores/tsln";
  EXPECT_EQ(GamePageAddress(base, "Great Wall", kSetAll, 2), base + "/greatwall.html");
  EXPECT_EQ(GamePageAddress(base, "Great Wall", kSetClimb, 2), base + "/greatwall.html");
  EXPECT_EQ(GamePageAddress(base, "Great Wall", kSetNormal, 2), base + "/greatwall_fixed_stats.html");
  EXPECT_EQ(GamePageAddress(base, "freecell", kSetNormal, 0), base + "/freecell_all_stats.html");
  EXPECT_EQ(GamePageAddress(base, "Great Wall", kSetGuaranteed, 2), base + "/greatwall_fixed_stats.html");
  EXPECT_EQ(GamePageAddress(base, "Great Wall", kSetRandom, 2), base + "/greatwall_random_stats.html");
}

// Runs the whole path over a local connection: payload built and scrambled, request sent, answer
// checked and ranks stored. The answer in the first case has a line of ranks and an empty line,
// one for each of the two entries. Without the empty line the same ranks count as a failure.
TEST(Submit, AgainstAScriptedService) {
  struct Case {
    const char* name;
    std::string answer;
    clSubmitStatus status;
  } cases[] = {
      {"ranks", "HTTP/1.0 200 OK\r\n\r\n2,7,1,7\r\n\r\n", clSubmitStatus::kDone},
      {"fewer lines than entries", "HTTP/1.0 200 OK\r\n\r\n2,7,1,7\r\n", clSubmitStatus::kFailed},
      {"refused", "HTTP/1.0 400 Bad Request\r\n\r\nbad\r\nbad\r\n", clSubmitStatus::kFailed},
      {"not HTTP", "<html>2,7,1,7\r\n\r\n", clSubmitStatus::kFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string answer = c.answer;
    FakeHttpServer server([answer](int s) { FakeHttpServer::SendAll(s, answer); });
    std::vector<clScoreEntry> entries = {Entry("Standard", kCategoryGuaranteed), Entry("Standard", kCategoryClimb)};
    // An old rank must not survive a submission, so it has to be 0 afterwards in the failing cases
    // as well.
    entries[1].overallRank = 9;  // reset before sending
    clHttpClient client;
    client.timeout = 2;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/topscores/tsln/submit.php";
    EXPECT_EQ(SubmitScores(entries, kForm, url, client), c.status);
    std::string sent;
    ASSERT_TRUE(kest::UnscrambleBody(server.RequestBody(), sent));
    // Ranks are not part of the payload, so building it again after the call gives the same text
    // that was sent.
    EXPECT_EQ(sent, BuildPayload(entries, kForm));
    EXPECT_NE(server.RequestHeader().find("User-Agent: TSLN 2.8\r\n"), std::string::npos);
    EXPECT_EQ(entries[1].overallRank, 0);
    if (c.status == clSubmitStatus::kDone) {
      EXPECT_EQ(entries[0].overallRank, 2);
      EXPECT_EQ(entries[0].bestTotal, 7);
      // The empty second line leaves the entry at rank 0 of 1.
      EXPECT_EQ(entries[1].overallTotal, 1);
    }
  }
  EXPECT_EQ(std::string(SubmitMessage(clSubmitStatus::kFailed)), "Error submitting high scores.");
  EXPECT_EQ(std::string(SubmitMessage(clSubmitStatus::kUnassembled)), "Unable to submit high scores.");
}

// The server is running and would answer with success, so the connection count of 0 shows that the
// submission stopped before it reached the network.
TEST(Submit, NothingIsSentWhenItCannotBeAssembled) {
  FakeHttpServer server([](int s) { FakeHttpServer::SendAll(s, "HTTP/1.0 200 OK\r\n\r\n"); });
  std::vector<clScoreEntry> none;
  clHttpClient client;
  EXPECT_EQ(SubmitScores(none, kForm, "http://127.0.0.1:" + std::to_string(server.Port()) + "/", client),
            clSubmitStatus::kUnassembled);
  EXPECT_EQ(server.Connections(), 0);
}

}  // namespace
