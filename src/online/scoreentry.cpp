/*
 * Fills score entries and checks their values as they are stored. SetGame, SetResults and SetBest
 * share the display flag, which each can clear but none can set again, so one bad value marks the
 * whole entry.
 */
#include "online/scoreentry.h"

#include "playerdata/resultset.h"

const char* CategoryWord(int32_t category) {
  switch (category) {
    case kCategorySolitaire: return "Solitaire";
    case kCategoryGuaranteed: return "Guaranteed";
    case kCategoryMatching: return "Matching";
    case kCategoryClimb: return "Climb Mode";
    default: return "";
  }
}

bool clScoreEntry::SetGame(const std::string& key, int32_t c, uint32_t h) {
  game = key;
  category = c;
  hash = h;
  const bool ok = c >= 0 && c <= kCategoryClimb;
  display = display && ok;
  return ok;
}

bool clScoreEntry::SetResults(int32_t w, int32_t l, int32_t s, int32_t t) {
  wins = w;
  losses = l;
  score = s;
  time = t;
  const bool ok = w >= 0 && l >= 0 && s >= 0 && t >= 0;
  display = display && ok;
  return ok;
}

bool clScoreEntry::SetBest(int32_t g, int32_t s, int32_t t) {
  bestGame = g;
  bestScore = s;
  bestTime = t;
  const bool ok = g >= 0 && s >= 0 && t >= 0;
  display = display && ok;
  return ok;
}

// Needs SetGame first, because the category picks the total or the average score.
bool clScoreEntry::SetFromSet(const clResultSet& set) {
  const int32_t s = category == kCategoryClimb ? set.totalScore : set.averageScore;
  // Both calls run before the results are combined; a direct && would skip storing the best game
  // after a failed SetResults.
  const bool results = SetResults(set.wins, set.losses, s, set.averageWinningTime);
  const bool best = SetBest(set.best.gameNumber, set.best.score, set.best.time);
  return results && best;
}

void clScoreEntry::ResetRanks() {
  overallRank = 0;
  overallTotal = 1;
  bestRank = 0;
  bestTotal = 1;
}
