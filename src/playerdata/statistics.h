#pragma once
// The statistics of one game type for one player: five result sets kept in
// memory, the log and climb files in the player's data folder, and the
// summary numbers copied into the player's per-game registry key.
#include <array>
#include <string>
#include <vector>

#include "playerdata/logfile.h"
#include "playerdata/result.h"
#include "playerdata/resultset.h"

enum clStatisticsSet {
  kSetAll = 0,         // every result, normal and climb
  kSetNormal = 1,      // results outside climb mode
  kSetClimb = 2,       // climb mode results
  kSetGuaranteed = 3,  // normal results of winnable deals
  kSetRandom = 4,      // the other normal results
  kSetCount = 5,
};

// The name of a player data file formed from a game type's file key: the
// key in the same safe form as player folders ("freecell" stays as it is,
// a separator or a leading dot is escaped), then the extension.
std::string PlayerFileName(const std::string& key, const std::string& extension);

struct clStatisticsGame;

class clStatistics {
 public:
  clStatistics() = default;

  // Reads the log and then the climb file of `key` in the player's folder
  // and writes the registry summary. `displayName` names the per-game
  // registry key (empty: the key itself). forceTime marks the game type as
  // played now; without it the stored last-played time is left alone.
  void Load(const std::string& key, const std::string& displayName, bool forceTime, const std::string& player);

  // Adds a finished or abandoned game: to the climb sets and file while
  // climb mode is on, else to the normal sets and the log. False when it
  // repeats the last result; then nothing is added or written.
  bool Record(const clResult& result, bool climbMode);

  // The player's choice: forget the normal results (and delete the log), or
  // the climb (and delete the climb file and the climb saved game).
  void ClearNormal();
  void ClearClimb();

  // Copies the summary numbers into the per-game key. The last-played time
  // is written only with writeTime, and then only when forced or when there
  // are results: the newest result's date, or now.
  void WriteRegistrySummary(bool forceTime, bool writeTime);

  // Adds a result read from a file without touching any file: a log's
  // result (climb 0) goes to all, normal and guaranteed or random, a climb
  // file's to all and climb.
  void AddLoaded(const clResult& result);

  const clResultSet& Set(int index) const { return sets_[static_cast<std::size_t>(index)]; }
  const std::string& Name() const { return name_; }
  const std::string& LogPath() const { return logPath_; }
  const std::string& ClimbPath() const { return climbPath_; }
  const std::string& Player() const { return player_; }
  // The climb level reached: the number of climb games played.
  int32_t ClimbLevel() const { return Set(kSetClimb).games; }
  // Result lines the last Load could not use.
  int LinesDropped() const { return dropped_; }
  // Files of this game type that could not be read (no header, another
  // version's, a broken climb) and were renamed beside themselves, by their
  // new paths, since Load. Each one was also told through kest::Notice.
  const std::vector<std::string>& FilesSetAside() const { return setAside_; }

 private:
  friend void RebuildAllSummaries(const std::vector<clStatisticsGame>& games, const std::string& player);

  // Load without the registry write.
  void ReadFiles(const std::string& key, const std::string& displayName, const std::string& player);
  void ResetAll();
  void AddNormal(const clResult& result);
  void ReadLog();
  void ReadClimb();
  void ForgetNormal();
  void ForgetClimb();
  void DeleteClimbGame();
  // Renames an unreadable file of the player beside itself and says so.
  void SetAside(const std::string& file);
  std::string FilePath(const std::string& name) const;

  std::string name_;
  std::string logPath_;
  std::string climbPath_;
  std::string player_;
  std::array<clResultSet, kSetCount> sets_;
  int dropped_ = 0;
  std::vector<std::string> setAside_;
};

// One game type to rebuild: its file key and display name.
struct clStatisticsGame {
  std::string key;
  std::string name;
};

// Reloads every game type in the given order and rewrites its registry
// summary, last-played time included (for a new player).
void RebuildAllSummaries(const std::vector<clStatisticsGame>& games, const std::string& player);
