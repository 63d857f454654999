#include "playerdata/statistics.h"

#include "kestlib/file.h"
#include "kestlib/registry.h"
#include "kestlib/text.h"
#include "playerdata/datetime.h"

namespace {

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
  return kest::Truncate(kest::SafeFolderName(key) + extension, kest::kPathCapacity);
}

void clStatistics::ResetAll() {
  for (clResultSet& set : sets_) set.Reset();
}

std::string clStatistics::FilePath(const std::string& name) const { return kest::DataFilePath(name, player_); }

void clStatistics::Load(const std::string& key, const std::string& displayName, bool forceTime,
                        const std::string& player) {
  ReadFiles(key, displayName, player);
  WriteRegistrySummary(forceTime, forceTime);
}

void clStatistics::ReadFiles(const std::string& key, const std::string& displayName, const std::string& player) {
  name_ = kest::Truncate(displayName.empty() ? key : displayName, kNameCapacity);
  logPath_ = PlayerFileName(key, ".log");
  climbPath_ = PlayerFileName(key, kClimbExtension);
  player_ = player;
  dropped_ = 0;
  ResetAll();
  ReadLog();
  ReadClimb();
}

void clStatistics::ReadLog() {
  clLogSummary summary;
  if (!ReadLogFile(FilePath(logPath_), false, [this](const clResult& r) { AddLoaded(r); }, summary)) return;
  if (!summary.hasFirstLine) return;
  if (!summary.headerOk) {
    ClearNormal();
    return;
  }
  dropped_ += summary.dropped;
}

void clStatistics::ReadClimb() {
  clLogSummary summary;
  if (!ReadLogFile(FilePath(climbPath_), true, [this](const clResult& r) { AddLoaded(r); }, summary)) return;
  if (!summary.hasFirstLine) return;
  dropped_ += summary.dropped;
  // A broken climb takes back what it added: the climb set is reset and
  // the all set becomes the normal set read just before.
  if (!summary.headerOk || summary.climbBroken) ClearClimb();
}

void clStatistics::AddNormal(const clResult& result) {
  sets_[kSetNormal].Add(result);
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
  r.climb = climbMode ? 1 : 0;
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
    AppendResultLine(FilePath(file), r);
  }
  WriteRegistrySummary(false, true);
  return true;
}

void clStatistics::ClearNormal() {
  sets_[kSetNormal].Reset();
  sets_[kSetGuaranteed].Reset();
  sets_[kSetRandom].Reset();
  sets_[kSetAll] = sets_[kSetClimb];
  if (!logPath_.empty()) clDataFile::Delete(logPath_, player_);
  WriteRegistrySummary(true, true);
}

void clStatistics::ClearClimb() {
  sets_[kSetClimb].Reset();
  sets_[kSetAll] = sets_[kSetNormal];
  if (climbPath_.size() > kClimbExtension.size() && climbPath_.ends_with(kClimbExtension)) {
    clDataFile::Delete(climbPath_, player_);
    const std::string saved = climbPath_.substr(0, climbPath_.size() - kClimbExtension.size()) + kClimbGameExtension;
    clDataFile::Delete(saved, player_);
  }
  WriteRegistrySummary(true, true);
}

void clStatistics::WriteRegistrySummary(bool forceTime, bool writeTime) {
  const clResult& last = Set(kSetAll).last;
  clFileTime when;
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
  key.WriteDword("AverageScore", static_cast<uint32_t>(normal.averageScore));
  key.WriteDword("BestTime", static_cast<uint32_t>(normal.bestWinningTime));
  key.WriteDword("AverageTime", static_cast<uint32_t>(normal.averageWinningTime));
  key.WriteDword("ClimbGames", static_cast<uint32_t>(climb.games));
  key.WriteDword("ClimbScore", static_cast<uint32_t>(climb.totalScore));
  key.WriteDword("ClimbTime", static_cast<uint32_t>(climb.averageWinningTime));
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
    statistics.ReadFiles(game.key, game.name, player);
    statistics.WriteRegistrySummary(false, true);
  }
}
