#pragma once
// The rows of the high scores list: every game type's sets with results,
// their texts, their order, and their score entries.
#include <cstdint>
#include <string>
#include <vector>

#include "online/scoreentry.h"

class clStatistics;

struct clHighScoreRow {
  std::string name;  // display name
  std::string key;
  int32_t type = kCategorySolitaire;  // the score category
  uint32_t hash = 0;
  int32_t wins = 0, losses = 0, score = 0, time = 0;
  int32_t bestGame = 0, bestScore = 0, bestTime = 0;
  clScoreEntry entry;
  bool submitted = false;  // ranks known from a submission
};

// A table game adds its normal ("Solitaire") and climb rows, a layout its
// guaranteed, random ("Matching") and climb rows; only sets with wins +
// losses above 0 give a row.
void AddHighScoreRows(std::vector<clHighScoreRow>& rows, const std::string& name, const std::string& key,
                      bool layout, uint32_t hash, const clStatistics& statistics);

// Game, Type, Wins, Losses, Rank, Time, Rank.
std::vector<std::string> HighScoreTexts(const clHighScoreRow& row);

// Sort codes (negative reverses): 1 name without case; 2 type; 3 wins,
// most first; 4 losses, most first; 5 overall rank, ranked rows first,
// lower rank first, equal ranks by larger total; 6 time, shortest first,
// rows without wins as 60000; 7 best rank as 5.
void SortHighScoreRows(std::vector<clHighScoreRow>& rows, int code);

// The rows' entries, filled from the rows, in row order.
std::vector<clScoreEntry> HighScoreEntries(std::vector<clHighScoreRow>& rows);
// Takes the ranks of submitted entries back into the rows.
void TakeHighScoreRanks(std::vector<clHighScoreRow>& rows, const std::vector<clScoreEntry>& entries);
