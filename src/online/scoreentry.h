#pragma once
// One line of a score submission: a game type's statistics in one category,
// and the ranks the service answered for it.
#include <cstdint>
#include <string>

class clResultSet;

enum clScoreCategory : int32_t {
  kCategorySolitaire = 0,   // normal results of a game other than tile matching
  kCategoryGuaranteed = 1,  // guaranteed tile matching deals
  kCategoryMatching = 2,    // random tile matching deals
  kCategoryClimb = 3,       // climb mode
};

// "Solitaire", "Guaranteed", "Matching", "Climb Mode".
const char* CategoryWord(int32_t category);

struct clScoreEntry {
  std::string game;  // the game type's key; the layout name for tile matching
  int32_t category = kCategorySolitaire;
  uint32_t hash = 0;  // FileHash of the layout file, else StringHash of the name
  int32_t wins = 0, losses = 0, score = 0, time = 0;
  int32_t bestGame = 0, bestScore = 0, bestTime = 0;
  // From the answer; 0, 1, 0, 1 when sent.
  int32_t overallRank = 0, overallTotal = 1, bestRank = 0, bestTotal = 1;
  // Cleared by a Set that failed: the entry is still sent but shows no rank.
  bool display = true;

  // Each keeps the values even when it fails. SetGame fails for a category
  // above 3 (or below 0), the other two on a negative value.
  bool SetGame(const std::string& key, int32_t category, uint32_t hash);
  bool SetResults(int32_t wins, int32_t losses, int32_t score, int32_t time);
  bool SetBest(int32_t game, int32_t score, int32_t time);
  // Results and best from a statistics set: the average score, or in the
  // climb category the set's total score; the average winning time.
  bool SetFromSet(const clResultSet& set);
  void ResetRanks();
};
