// clMatch: saved games, the automatic save and the per-player file names.
#include <memory>

#include "game/commands.h"
#include "game/interface.h"
#include "game/timer.h"
#include "kestlib/file.h"
#include "kestlib/text.h"
#include "matching/match.h"
#include "matching/savedgame.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

namespace {

// Saves the whole list up to End, with the undone records too, so that Redo still works after
// loading. The position tells how many of them are applied: three pairs with the last one undone
// give three records and position 2.
clSavedHistory ToSaved(const clMoveList& list) {
  clSavedHistory saved;
  saved.position = static_cast<int32_t>(list.Position());
  saved.records.reserve(list.End());
  for (std::size_t i = 0; i < list.End(); ++i) {
    const clMove& m = list.At(i);
    saved.records.push_back(m.isPair ? clSavedRecord::Pair(m.tileA, m.tileB) : clSavedRecord::Shuffle());
  }
  return saved;
}

void FromSaved(const clSavedHistory& saved, clMoveList& list) {
  list.Empty();
  for (const clSavedRecord& r : saved.records) {
    if (r.IsShuffle()) {
      list.AppendMark();
    } else {
      list.AppendPair(r.a, r.b);
    }
  }
  // Set last, since the position counts into the records appended above.
  list.SetPosition(static_cast<std::size_t>(saved.position));
}

}  // namespace

std::string clMatch::AutoSaveName() const {
  const clSettings& s = Settings();
  // Climb and ordinary games of one layout get different names, so neither overwrites the other.
  // The name follows the current settings: a caller that means the old game's file must ask before
  // the layout name or the mode changes.
  return PlayerFileName(s.layoutName, s.climbMode ? ".tslnc" : ".tsln");
}

clSavedGame clMatch::SavedState() const {
  const clSettings& s = Settings();
  clSavedGame game;
  game.name = kest::Truncate(s.layoutName, savedgame::kNameSize);
  game.gameNumber = s.gameNumber;
  game.guaranteed = s.dealGuaranteed ? 1 : 0;
  game.elapsed = timer_ ? timer_->Elapsed() : 0;
  if (history_) game.history = ToSaved(*history_);
  if (snapshot_) {
    game.hasSnapshot = true;
    game.snapshot = ToSaved(*snapshot_);
  }
  return game;
}

bool clMatch::Save(const std::string& path) {
  if (!initialized_) return false;
  return savedgame::Write(path, Settings().playerName, SavedState());
}

// A file that cannot be a game of this deal leaves a fresh deal with an
// empty history.
void clMatch::Refuse(int32_t number, bool guaranteed) {
  clSettings& s = Settings();
  // A number below 1 keeps the current game number and its winnable flag, so the present game is
  // dealt again from its start.
  if (number >= 1) {
    s.gameNumber = number;
    s.dealGuaranteed = guaranteed;
  }
  history_->Empty();
  snapshot_.reset();
  Resume();
  timer_->Reset();
}

clMatch::clLoad clMatch::LoadFrom(const std::string& path, bool maySwitch) {
  clSettings& s = Settings();
  clDataFile file;
  if (!file.Open(path, s.playerName)) return clLoad::kUnreadable;
  const std::unique_ptr<clMemory> block = file.ReadAll();
  file.Close();
  if (!block) return clLoad::kUnreadable;
  clSavedGame game;
  const bool parsed = savedgame::Parse(block->Data(), static_cast<std::size_t>(block->Size()) - 1, game);
  // The name is tested before the parse result, so once a name was read, the file goes to its own
  // layout even if the rest of it is damaged.
  if (!game.name.empty() && !kest::EqualsNoCase(game.name, s.layoutName)) {
    // The automatic save is loaded with maySwitch false, so resuming never sends the player to
    // another layout.
    if (!maySwitch) return clLoad::kRefused;
    // Another layout's game: that game type opens it.
    Interface().RequestGame(game.name, path);
    Interface().MainWindow().Post(MSG_SWITCH_GAME);
    return clLoad::kSwitched;
  }
  if (!parsed || game.name.empty()) {
    Refuse(0, s.dealGuaranteed);
    return clLoad::kRefused;
  }
  // The number and flag must be set before Deal, which reads both from the settings.
  s.gameNumber = game.gameNumber;
  s.dealGuaranteed = game.guaranteed != 0;
  // Every record must be a legal move where it stands, the redo region and
  // the snapshot included: Redo and Back to Snapshot trust them.
  clMoveList history;
  // The records go into a local list first; the game's own history and snapshot change only when
  // both lists have passed.
  FromSaved(game.history, history);
  Deal();
  bool legal = Replay(history, history.End());
  std::unique_ptr<clMoveList> snapshot;
  if (legal && game.hasSnapshot) {
    snapshot = std::make_unique<clMoveList>();
    FromSaved(game.snapshot, *snapshot);
    // The first replay took tiles off the board and may have moved the deal state through
    // shuffles, so the snapshot needs a new deal to be tested on.
    Deal();
    legal = Replay(*snapshot, snapshot->End());
  }
  if (!legal) {
    Refuse(game.gameNumber, game.guaranteed != 0);
    return clLoad::kRefused;
  }
  history_->CopyFrom(history);
  snapshot_ = std::move(snapshot);
  // The tests played each list to its end. Resume deals once more and replays only up to the saved
  // position, leaving the later records for Redo.
  Resume();
  timer_->SetElapsed(game.elapsed);
  return clLoad::kLoaded;
}

bool clMatch::Load(const std::string& path) {
  if (!initialized_ || path.empty()) return false;
  return LoadFrom(path, true) == clLoad::kLoaded;
}

bool clMatch::ResumeAutoSave() {
  const std::string name = AutoSaveName();
  // False does not mean that nothing changed: a damaged file has already put a fresh deal on the
  // board through Refuse, while a missing file or one of another layout leaves the board alone.
  if (!kest::FileExists(kest::DataFilePath(name, Settings().playerName))) return false;
  return LoadFrom(name, false) == clLoad::kLoaded;
}

void clMatch::AutoSave() {
  if (!initialized_ || !history_) return;
  const clSettings& s = Settings();
  // A finished game has nothing left to resume.
  if (ended_ && history_->End() == 0) return;
  // A climb is saved even before its first move. An ordinary game needs the option and at least
  // one record, and undone records count, because End is tested rather than Position.
  if (!s.climbMode && !(s.autoSave && history_->End() > 0)) return;
  savedgame::Write(AutoSaveName(), s.playerName, SavedState());
}

void clMatch::DeleteAutoSave() { clDataFile::Delete(AutoSaveName(), Settings().playerName); }

void clMatch::OpenGame() {
  if (!initialized_ || Settings().climbMode || !services_.chooseFile) return;
  const std::string path = services_.chooseFile(false);
  if (!path.empty()) Load(path);
}

void clMatch::SaveGame() {
  if (!initialized_ || !services_.chooseFile) return;
  const std::string path = services_.chooseFile(true);
  if (path.empty()) return;
  // If the question cannot be asked, an existing file is kept.
  if (kest::FileExists(kest::DataFilePath(path, Settings().playerName)) &&
      !(services_.askYesNo && services_.askYesNo("Do you want to overwrite the existing file?", "Save Game")))
    return;
  Save(path);
}

void clMatch::OpenFile(const std::string& path) {
  if (!path.empty()) Load(path);
}
