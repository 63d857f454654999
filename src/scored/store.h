#pragma once
// The scores kept by the service: one SQLite database file (write-ahead
// log, schema made on first open). A player is an e-mail address (without
// case) and a player name; each player has one standing per game,
// category and game hash, replaced by every later submission.
//
// Ranking, within one game, category and hash (different layout files of
// one name are different games):
// - overall: every standing; higher score first (the average score, or the
//   climb's total score), then more wins, then the shorter average winning
//   time (standings without a win after those with one);
// - best game: standings with at least one win; higher best score first,
//   then the shorter best time; the others are unranked (rank 0).
// Equal standings share a rank; a rank is 1 + the number ranked before it.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "scored/ranking.h"
#include "scored/request.h"

struct sqlite3;
struct sqlite3_stmt;

namespace scored {

// One game key of the listing.
struct clGameSummary {
  std::string game;
  int64_t players = 0;        // standings of all categories
  int64_t latest = 0;         // newest submission, seconds since 1970
  std::vector<int32_t> categories;
};

// One line of a score table, in rank order.
struct clStanding {
  std::string name, location;
  uint32_t hash = 0;
  int32_t wins = 0, losses = 0, score = 0, time = 0;
  int32_t bestGame = 0, bestScore = 0, bestTime = 0;
  int64_t rank = 0, bestRank = 0, submitted = 0;
};

class clScoreStore {
 public:
  clScoreStore() = default;
  ~clScoreStore();
  clScoreStore(const clScoreStore&) = delete;
  clScoreStore& operator=(const clScoreStore&) = delete;

  // Opens or creates the database; the reason when it fails.
  bool Open(const std::string& path, std::string& error);
  void Close();

  // Stores the valid entries in one transaction and gives the ranks of each
  // entry (none for invalid ones), in order. All or nothing.
  bool Submit(const clSubmission& submission, int64_t now, std::vector<std::optional<clRanks>>& ranks,
              std::string& error);

  std::vector<clGameSummary> Games();
  // The standings of a game in a category, grouped by hash (the hash with
  // the most standings first), each group in rank order.
  std::vector<clStanding> Standings(const std::string& game, int32_t category);
  int64_t StandingCount();

 private:
  bool Exec(const char* sql, std::string& error);
  // Replaces the player's standing.
  bool Put(int64_t player, const clSubmittedEntry& e, int64_t now);
  bool LoadRanking(std::string& error);
  // A statement prepared once and kept while the database is open.
  sqlite3_stmt* Kept(const char* sql);

  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> kept_;
  clRanking ranking_;
  std::mutex mutex_;
};

}  // namespace scored
