/*
 * Keeps a game's statistics in several result sets, rebuilds them from a normal log and a climb
 * log, and mirrors the main figures into the game's registry key. Each result goes into the all
 * set and then into either the climb set or the normal set, the latter split further into
 * guaranteed and random deals. ReadFiles must run first, since it sets the names and paths that
 * recording, clearing and the summary use. The normal log is read before the climb log, because
 * undoing a broken climb relies on the all set holding nothing but normal results until then.
 */
#include "playerdata/statistics.h"

#include "kestlib/file.h"
#include "kestlib/notice.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"
#include "playerdata/datetime.h"

namespace {

// Must agree with the name capacity and players key in clSettings; otherwise the summary would
// land in a different key from the one holding the game's other values.
constexpr std::size_t kNameCapacity = 64;
const char kPlayersKey[] = "software\\Vantrel\\TSLN\\2.0\\players";
const std::string kClimbExtension = ".climb";
const std::string kClimbGameExtension = ".tslnc";

// The same key the settings open for a game type: both names in their
// 63-character form, each one key name.
std::string GameKeyPath(const std::string& player, const std::string& game) {
  return std::string(kPlayersKey) + "\\" + clRegistryKey::KeyName(kest::Truncate(player, kNameCapacity)) + "\\" +
         clRegistryKey::KeyName(kest::Truncate(game, kNameCapacity));
}

}  // namespace

std::string PlayerFileName(const std::string& key, const std::string& extension) {
  // The cut comes after the extension is added, so a very long key can lose part of its extension.
  // The climb methods therefore check the ending before they delete anything.
  return kest::Truncate(kest::SafeFolderName(key) + extension, kest::kPathCapacity);
}

void clStatistics::ResetAll() {
  for (clResultSet& set : sets_) set.Reset();
}

std::string clStatistics::FilePath(const std::string& name) const { return kest::DataFilePath(name, player_); }

void clStatistics::Load(const std::string& key, const std::string& displayName, bool forceTime,
                        const std::string& player) {
  ReadFiles(key, displayName, player);
  // Passing forceTime twice means a plain load refreshes the counters but leaves the stored
  // last-played time alone.
  WriteRegistrySummary(forceTime, forceTime);
}

void clStatistics::ReadFiles(const std::string& key, const std::string& displayName, const std::string& player) {
  // The display name, or the key when there is none, selects the registry key, while the file
  // names come from `key`. The two may differ.
  name_ = kest::Truncate(displayName.empty() ? key : displayName, kNameCapacity);
  logPath_ = PlayerFileName(key, ".log");
  climbPath_ = PlayerFileName(key, kClimbExtension);
  player_ = player;
  dropped_ = 0;
  setAside_.clear();
  // Everything of the previous game has to go before reading, since the readers only add to the
  // sets.
  ResetAll();
  ReadLog();
  ReadClimb();
}

void clStatistics::ReadLog() {
  clLogSummary summary;
  // Results enter the sets while the file is being read, and the verdict in `summary` comes
  // afterwards. That is why a rejected file needs its results taken out again.
  if (!ReadLogFile(FilePath(logPath_), false, [this](const clResult& r) { AddLoaded(r); }, summary)) return;
  if (!summary.hasFirstLine) return;
  if (!summary.headerOk) {
    // Another version's log or no log at all: kept under another name, and
    // the normal statistics start afresh.
    ForgetNormal();
    SetAside(logPath_);
    WriteRegistrySummary(true, true);
    return;
  }
  // Added up, because the climb log contributes its own dropped lines to the same count.
  dropped_ += summary.dropped;
}

void clStatistics::ReadClimb() {
  clLogSummary summary;
  if (!ReadLogFile(FilePath(climbPath_), true, [this](const clResult& r) { AddLoaded(r); }, summary)) return;
  if (!summary.hasFirstLine) return;
  dropped_ += summary.dropped;
  // A broken climb takes back what it added: the climb set is reset and
  // the all set becomes the normal set read just before. The file itself
  // is kept under another name; the climb's saved game has no level left
  // to belong to and goes.
  if (!summary.headerOk || summary.climbBroken) {
    // Runs before the summary is written, so the registry shows the figures without the broken
    // climb.
    ForgetClimb();
    SetAside(climbPath_);
    DeleteClimbGame();
    WriteRegistrySummary(true, true);
  }
}

void clStatistics::SetAside(const std::string& file) {
  const std::string path = FilePath(file);
  const std::string aside = kest::SetAside(path);
  // An empty name means the rename failed. The file then stays in place and is not listed in
  // setAside_, which holds the new names of renamed files.
  if (aside.empty()) {
    kest::Notice(kest::Format("The statistics file \"%s\" could not be read, and could not be renamed either. "
                              "It has been left as it is.",
                              path.c_str()));
    return;
  }
  setAside_.push_back(aside);
  kest::Notice(kest::Format("The statistics file \"%s\" could not be read. It has been kept as \"%s\", "
                            "and new results start a new file.",
                            path.c_str(), aside.c_str()));
}

void clStatistics::AddNormal(const clResult& result) {
  sets_[kSetNormal].Add(result);
  // A normal result counts twice below the all set: once among all normal games and once by the
  // kind of deal.
  sets_[result.guaranteed ? kSetGuaranteed : kSetRandom].Add(result);
}

void clStatistics::AddLoaded(const clResult& result) {
  sets_[kSetAll].Add(result);
  if (result.climb) {
    sets_[kSetClimb].Add(result);
  } else {
    AddNormal(result);
  }
}

bool clStatistics::Record(const clResult& result, bool climbMode) {
  clResult r = result;
  // The caller's mode decides, not the flag that came with the result. It is set before the first
  // Add so that the sets and the file line agree.
  r.climb = climbMode ? 1 : 0;
  // The all set acts as the gate: a repeat of its last result is refused here, before another set,
  // the file or the registry is touched.
  if (!sets_[kSetAll].Add(r)) return false;
  if (climbMode) {
    sets_[kSetClimb].Add(r);
  } else {
    AddNormal(r);
  }
  const std::string& file = climbMode ? climbPath_ : logPath_;
  if (!file.empty()) {
    // A file that cannot be written loses the line; the sets keep the result.
    kest::MakeDataFolders(player_);
    const std::string path = FilePath(file);
    std::string aside;
    switch (AppendResultLine(path, r, &aside)) {
      case clAppendResult::kAppended:
        break;
      case clAppendResult::kSetAsideAndStarted:
        setAside_.push_back(aside);
        kest::Notice(kest::Format("The statistics file \"%s\" could not be read. It has been kept as \"%s\", "
                                  "and new results start a new file.",
                                  path.c_str(), aside.c_str()));
        break;
      case clAppendResult::kFailed:
        // Falls back to the bare file name when there is no full path to show.
        kest::Notice(kest::Format("The result could not be written to the statistics file \"%s\".",
                                  path.empty() ? file.c_str() : path.c_str()));
        break;
    }
  }
  WriteRegistrySummary(false, true);
  return true;
}

void clStatistics::ForgetNormal() {
  sets_[kSetNormal].Reset();
  sets_[kSetGuaranteed].Reset();
  sets_[kSetRandom].Reset();
  // A running summary cannot have results subtracted from it, so the all set is replaced by the
  // one part that remains.
  sets_[kSetAll] = sets_[kSetClimb];
}

void clStatistics::ForgetClimb() {
  sets_[kSetClimb].Reset();
  sets_[kSetAll] = sets_[kSetNormal];
}

void clStatistics::DeleteClimbGame() {
  if (climbPath_.size() > kClimbExtension.size() && climbPath_.ends_with(kClimbExtension)) {
    // Swaps the extension for that of the saved game: "spider.climb" loses its last 6 characters
    // and becomes "spider.tslnc".
    const std::string saved = climbPath_.substr(0, climbPath_.size() - kClimbExtension.size()) + kClimbGameExtension;
    clDataFile::Delete(saved, player_);
  }
}

void clStatistics::ClearNormal() {
  ForgetNormal();
  if (!logPath_.empty()) clDataFile::Delete(logPath_, player_);
  WriteRegistrySummary(true, true);
}

void clStatistics::ClearClimb() {
  ForgetClimb();
  // Before ReadFiles has run the path is empty, so the sets are reset but no file is deleted.
  if (climbPath_.size() > kClimbExtension.size() && climbPath_.ends_with(kClimbExtension)) {
    clDataFile::Delete(climbPath_, player_);
    DeleteClimbGame();
  }
  WriteRegistrySummary(true, true);
}

void clStatistics::WriteRegistrySummary(bool forceTime, bool writeTime) {
  const clResult& last = Set(kSetAll).last;
  clFileTime when;
  // A year of 0 or a time that does not convert is replaced by the current local time. forceTime
  // is then switched on, which also satisfies the games test further down.
  if (forceTime || last.when.year == 0 || !ToFileTime(last.when, when)) {
    ToFileTime(LocalTimeNow(), when);
    forceTime = true;
  }
  if (player_.empty() || name_.empty()) return;
  clRegistryKey key;
  if (!key.Create(GameKeyPath(player_, name_))) return;
  const clResultSet& normal = Set(kSetNormal);
  const clResultSet& climb = Set(kSetClimb);
  key.WriteDword("GamesPlayed", static_cast<uint32_t>(normal.games));
  key.WriteDword("GamesWon", static_cast<uint32_t>(normal.wins));
  // The cast keeps the bit pattern, so an average of -5 is stored as 4294967291 and reads back as
  // -5 when taken as a signed number.
  key.WriteDword("AverageScore", static_cast<uint32_t>(normal.averageScore));
  key.WriteDword("BestTime", static_cast<uint32_t>(normal.bestWinningTime));
  key.WriteDword("AverageTime", static_cast<uint32_t>(normal.averageWinningTime));
  key.WriteDword("ClimbGames", static_cast<uint32_t>(climb.games));
  key.WriteDword("ClimbScore", static_cast<uint32_t>(climb.totalScore));
  key.WriteDword("ClimbTime", static_cast<uint32_t>(climb.averageWinningTime));
  // The time is one 64-bit number split into two values, so both halves are written together or
  // not at all.
  if (writeTime && (forceTime || Set(kSetAll).games > 0)) {
    key.WriteDword("LastTimeLow", when.low);
    key.WriteDword("LastTimeHigh", when.high);
  }
}

void RebuildAllSummaries(const std::vector<clStatisticsGame>& games, const std::string& player) {
  for (const clStatisticsGame& game : games) {
    // Loading with forceTime would first write "now" as the last-played
    // time; the write below replaces every value of that write, so the key
    // is written once.
    clStatistics statistics;
    // A log that has to be set aside writes a summary of its own during this call; the write below
    // then replaces it with the final figures.
    statistics.ReadFiles(game.key, game.name, player);
    statistics.WriteRegistrySummary(false, true);
  }
}
