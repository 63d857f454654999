/*
 * Turns statistics into list rows, renders and sorts them, and trades them with the score
 * submission as entries. AddHighScoreRows fills the rows, HighScoreEntries derives one entry per
 * row, and TakeHighScoreRanks puts the answered entries back. The last two match by index, so the
 * rows must keep their order and number between those calls.
 */
#include "online/highscores.h"

#include <algorithm>

#include "kestlib/text.h"
#include "online/scoretext.h"
#include "playerdata/statistics.h"
#include "playerdata/statisticstext.h"

namespace {

int CompareNoCase(const std::string& a, const std::string& b) {
  const std::string x = kest::ToLower(a), y = kest::ToLower(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : (a == b ? 0 : 1);
}

// Ranked rows first, lower rank first, equal ranks by the larger total.
int CompareRank(bool submittedA, int32_t rankA, int32_t totalA, bool submittedB, int32_t rankB, int32_t totalB) {
  // A submitted row with rank 0 counts as unranked, just like one not submitted.
  const bool rankedA = submittedA && rankA > 0, rankedB = submittedB && rankB > 0;
  if (rankedA != rankedB) return rankedA ? -1 : 1;
  // Two unranked rows tie, which leaves them in their earlier order under the stable sort.
  if (!rankedA) return 0;
  if (rankA != rankB) return Order(rankA, rankB);
  // Swapped arguments put the larger total first: with totals 40 and 90 at the same rank,
  // Order(90, 40) gives 1 and the row with 90 leads.
  return Order(totalB, totalA);
}

int Compare(const clHighScoreRow& a, const clHighScoreRow& b, int code) {
  switch (code < 0 ? -code : code) {
    case 1: return CompareNoCase(a.name, b.name);
    case 2: return Order(a.type, b.type);
    case 3: return Order(b.wins, a.wins);
    case 4: return Order(b.losses, a.losses);
    case 5:
      return CompareRank(a.submitted, a.entry.overallRank, a.entry.overallTotal, b.submitted, b.entry.overallRank,
                         b.entry.overallTotal);
    // A row without wins has no winning time to compare; using its stored number could put a 0
    // ahead of real times.
    case 6: return Order(a.wins > 0 ? a.time : 60000, b.wins > 0 ? b.time : 60000);
    case 7:
      return CompareRank(a.submitted, a.entry.bestRank, a.entry.bestTotal, b.submitted, b.entry.bestRank,
                         b.entry.bestTotal);
    default: return 0;
  }
}

}  // namespace

void AddHighScoreRows(std::vector<clHighScoreRow>& rows, const std::string& name, const std::string& key, bool layout,
                      uint32_t hash, const clStatistics& statistics) {
  std::vector<std::pair<int, int32_t>> sets;
  if (layout) {
    sets = {{kSetGuaranteed, kCategoryGuaranteed}, {kSetRandom, kCategoryMatching}, {kSetClimb, kCategoryClimb}};
  } else {
    sets = {{kSetNormal, kCategorySolitaire}, {kSetClimb, kCategoryClimb}};
  }
  for (auto [set, type] : sets) {
    const clResultSet& s = statistics.Set(set);
    if (s.wins + s.losses <= 0) continue;
    clHighScoreRow row;
    row.name = name;
    row.key = key;
    row.type = type;
    row.hash = hash;
    row.wins = s.wins;
    row.losses = s.losses;
    // The same choice as clScoreEntry::SetFromSet, so both ways of filling an entry send the same
    // kind of score.
    row.score = type == kCategoryClimb ? s.totalScore : s.averageScore;
    row.time = s.averageWinningTime;
    row.bestGame = s.best.gameNumber;
    row.bestScore = s.best.score;
    row.bestTime = s.best.time;
    rows.push_back(row);
  }
}

std::vector<std::string> HighScoreTexts(const clHighScoreRow& row) {
  // A row whose entry had a refused value shows "-" even after a submission.
  const bool shown = row.submitted && row.entry.display;
  return {row.name,
          CategoryWord(row.type),
          std::to_string(row.wins),
          std::to_string(row.losses),
          RankCell(shown, row.entry.overallRank, row.entry.overallTotal),
          row.wins > 0 ? FormatPlayTime(row.time) : "",
          RankCell(shown, row.entry.bestRank, row.entry.bestTotal)};
}

void SortHighScoreRows(std::vector<clHighScoreRow>& rows, int code) {
  if (code == 0) return;
  std::stable_sort(rows.begin(), rows.end(), [code](const clHighScoreRow& a, const clHighScoreRow& b) {
    const int c = Compare(a, b, code);
    // Reversing the test instead of the finished list keeps tied rows in their earlier order in
    // both directions. Both tests are strict, as std::stable_sort requires. A negative rank code
    // also moves unranked rows to the front.
    return code < 0 ? c > 0 : c < 0;
  });
}

std::vector<clScoreEntry> HighScoreEntries(std::vector<clHighScoreRow>& rows) {
  std::vector<clScoreEntry> entries;
  for (clHighScoreRow& row : rows) {
    clScoreEntry e;
    e.SetGame(row.key, row.type, row.hash);
    e.SetResults(row.wins, row.losses, row.score, row.time);
    e.SetBest(row.bestGame, row.bestScore, row.bestTime);
    // Overwrites the row's former entry, ranks included, so the row and the returned list start
    // out equal.
    row.entry = e;
    entries.push_back(e);
  }
  return entries;
}

void TakeHighScoreRanks(std::vector<clHighScoreRow>& rows, const std::vector<clScoreEntry>& entries) {
  for (std::size_t i = 0; i < rows.size() && i < entries.size(); ++i) {
    rows[i].entry = entries[i];
    rows[i].submitted = true;
  }
}
