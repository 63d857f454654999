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

std::string GameKeyPath(const std::string& player, const std::string& game) {
  return std::string(kPlayersKey) + "\\" + clRegistryKey::KeyName(player) + "\\" + clRegistryKey::KeyName(game);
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
  std::string text;
  if (!ReadWholeFile(FilePath(logPath_), text)) return;
  const clLogContents contents = ParseLogText(text, false);
  if (!contents.hasFirstLine) return;
  if (!contents.headerOk) {
    ClearNormal();
    return;
  }
  Fold(contents, false);
  dropped_ += contents.dropped;
}

void clStatistics::ReadClimb() {
  std::string text;
  if (!ReadWholeFile(FilePath(climbPath_), text)) return;
  const clLogContents contents = ParseLogText(text, true);
  if (!contents.hasFirstLine) return;
  dropped_ += contents.dropped;
  if (!contents.headerOk || contents.climbBroken) {
    ClearClimb();
    return;
  }
  Fold(contents, true);
}

void clStatistics::AddNormal(const clResult& result) {
  sets_[kSetNormal].Add(result);
  sets_[result.guaranteed ? kSetGuaranteed : kSetRandom].Add(result);
}

void clStatistics::Fold(const clLogContents& contents, bool climb) {
  for (clResult r : contents.results) {
    r.climb = climb ? 1 : 0;
    sets_[kSetAll].Add(r);
    if (climb) {
      sets_[kSetClimb].Add(r);
    } else {
      AddNormal(r);
    }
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
