// clMatch: deals, game numbers, the history and the end of a game.
#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <functional>

#include "game/boardview.h"
#include "game/commands.h"
#include "game/interface.h"
#include "game/timer.h"
#include "graphics/display.h"
#include "kestlib/random.h"
#include "matching/deal.h"
#include "matching/layoutindex.h"
#include "matching/match.h"
#include "playerdata/hash.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

namespace {

constexpr int kOverlayBlocked = 1;
constexpr int kOverlayFree = 2;
constexpr int kOverlayHighlight = 3;
constexpr int32_t kOverlayAlpha = 64;

// The wait cursor and " Generating layout..." while a winnable deal is built.
class clGeneratingNotice {
 public:
  // Qt stacks override cursors, so the one set here must be matched by the one restore in the
  // destructor. Without an application object both steps are skipped.
  clGeneratingNotice() {
    Interface().SetFirstStatusText(" Generating layout...");
    if (QApplication::instance()) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~clGeneratingNotice() {
    if (QApplication::instance()) QApplication::restoreOverrideCursor();
  }
};

}  // namespace

// ---------------------------------------------------------------- deals

// Seeds the shared generator with the game number and deals the faces.
void clMatch::Deal() {
  // Only the board and the deal state change here. History, removed counts, selection indices and
  // timer are left to the callers, which treat them differently for a new game and for a replay.
  clSettings& s = Settings();
  for (int i = 0; i < board_->Count(); ++i) {
    clTile& t = board_->Place(i);
    t.selected = false;
    t.overlay = 0;
  }
  board_->SetShading(s.shading);
  clRandom& random = SharedRandom();
  // The same number with the same winnable flag gives the same faces again, which undoing a
  // shuffle, snapshots and saved games depend on.
  random.Seed(s.gameNumber);
  clDeal deal(*board_, random);
  if (s.dealGuaranteed) {
    clGeneratingNotice notice;
    deal.DealGuaranteed(true);
  } else {
    deal.DealRandom();
    deal.ShuffleUntilPair();
  }
  // Kept for the first shuffle, which goes on from exactly this point of the number sequence.
  dealState_ = random.State();
}

void clMatch::DealCurrentNumber() {
  clSettings& s = Settings();
  history_->Empty();
  removedCount_.fill(0);
  first_ = second_ = hover_ = -1;
  hints_.reset();
  paused_ = false;
  ended_ = false;
  UpdateDiscards();
  // A climb sets its own number, whatever the caller chose, and is dealt winnable: at climb level
  // 4 the game is number 5.
  if (s.climbMode) {
    s.gameNumber = statistics_->ClimbLevel() + 1;
    s.dealGuaranteed = true;
  }
  Deal();
  snapshot_.reset();
  UpdateTitle();
  UpdateMenus();
  clDisplay& display = GameDisplay();
  display.RebuildShades();
  display.SetOverlay(kOverlayBlocked, s.blockColour, kOverlayAlpha);
  display.SetOverlay(kOverlayFree, s.freeColour, kOverlayAlpha);
  display.SetOverlay(kOverlayHighlight, s.highlightColour, kOverlayAlpha);
  ApplyShades(true);
  UpdateDiscards();
  ShowStatus();
  timer_->Reset();
}

// The shared generator continues where this game's last deal or shuffle
// left it, whatever else drew from it since, so that a replay of the
// history shuffles exactly as the game did.
void clMatch::ShuffleUntilPair() {
  clRandom& random = SharedRandom();
  // The state is 0 until a first deal has stored one; then the generator simply goes on from where
  // it is.
  if (dealState_ > 0) random.Seed(dealState_);
  clDeal deal(*board_, random);
  deal.ShuffleUntilPair();
  dealState_ = random.State();
}

bool clMatch::Replay(const clMoveList& list, std::size_t upTo) {
  // The board must come straight from Deal. Moves are made on it in place, so after a false return
  // the board and the counts hold the moves before the bad record.
  removedCount_.fill(0);
  for (std::size_t i = 0; i < upTo && i < list.End(); ++i) {
    const clMove& m = list.At(i);
    if (m.isPair) {
      const int a = m.tileA, b = m.tileB;
      // Checked before Place is called, because records can come from a file. The a == b test
      // stops a tile from being paired with itself.
      if (a < 0 || b < 0 || a >= board_->Count() || b >= board_->Count() || a == b) return false;
      clTile& ta = board_->Place(a);
      clTile& tb = board_->Place(b);
      // Both tiles must be free before either is taken: a tile that only its partner's removal
      // would free does not count.
      if (!board_->IsFree(a) || !board_->IsFree(b) || !ta.Matches(tb)) return false;
      ta.inPlay = tb.inPlay = false;
      // Each tile is counted under its own face, since two tiles can match without having the same
      // face.
      ++removedCount_[static_cast<std::size_t>(ta.face)];
      ++removedCount_[static_cast<std::size_t>(tb.face)];
    } else if (m.IsMark()) {
      // Each shuffle starts from the state the deal or the shuffle before it left, so marks give
      // the right faces only when replayed in order.
      ShuffleUntilPair();
    } else {
      return false;
    }
  }
  return true;
}

bool clMatch::RebuildPosition() {
  first_ = second_ = hover_ = -1;
  hints_.reset();
  paused_ = false;
  Deal();
  // Replays only the applied records, so a caller must move the history position first. The pause
  // is already cleared by now; a caller that wants to keep it has to save it.
  const bool replayed = Replay(*history_, history_->Position());
  RedrawAll();
  UpdateDiscards();
  return replayed;
}

void clMatch::Resume() {
  clSettings& s = Settings();
  ClearSelections();
  RebuildPosition();
  // The history stays as the caller set it up, and a finished game becomes playable again. Callers
  // set the timer's value after this call.
  ended_ = false;
  UpdateTitle();
  UpdateMenus();
  clDisplay& display = GameDisplay();
  display.RebuildShades();
  display.SetOverlay(kOverlayBlocked, s.blockColour, kOverlayAlpha);
  display.SetOverlay(kOverlayFree, s.freeColour, kOverlayAlpha);
  display.SetOverlay(kOverlayHighlight, s.highlightColour, kOverlayAlpha);
  ApplyShades(true);
  ShowStatus();
  timer_->Resume();
}

void clMatch::StartClimb() { DealCurrentNumber(); }

void clMatch::Shuffle() {
  if (!initialized_ || Settings().climbMode) return;
  ClearSelections();
  Play(matchsound::kShuffle);
  ShuffleUntilPair();
  // The mark stores no tiles, because the deal state is enough to repeat the shuffle. No end test
  // follows here; NoMoves checks the board itself when it offered the shuffle.
  history_->AppendMark();
  ApplyShades(true);
  ShowStatus();
  UpdateMenus();
}

// ----------------------------------------------------------- game numbers

bool clMatch::ConfirmResign(const char* caption, bool ask) {
  if (!ask || !Settings().prompt) return true;
  // With the prompt on and no way to ask, the answer counts as no and the current game stays.
  return services_.askYesNo && services_.askYesNo("Do you want to resign the current game?", caption);
}

void clMatch::Abandon() {
  const clSettings& s = Settings();
  // A game with any records, undone ones included, is recorded as incomplete. In a climb, an
  // untouched game counts too: at level 4, game 5 differs from the level and is recorded. A
  // finished game has an empty history, so outside a climb it is not recorded twice.
  if (history_->End() > 0 || (s.climbMode && statistics_->ClimbLevel() != s.gameNumber)) {
    timer_->Halt();
    FinishGame(kResultIncomplete, ShufflesApplied(), 2 * PairsApplied(), false);
  }
  // Also needed when nothing was recorded, and done before the game number changes.
  DeleteAutoSave();
}

// A confirmed replacement ends the old game as a resignation; the new
// number is taken only then, so a "No" leaves the generator alone.
void clMatch::ReplaceGame(const char* caption, bool ask, const std::function<int32_t(int32_t)>& next) {
  clSettings& s = Settings();
  if (!ConfirmResign(caption, ask)) return;
  Abandon();
  s.gameNumber = next(s.gameNumber);
  // A changed winnable option takes effect only here, with a new number; a restart keeps the flag
  // its deal was made with.
  s.dealGuaranteed = s.guaranteed;
  DealCurrentNumber();
}

void clMatch::NewGame() {
  if (!initialized_ || Settings().climbMode) return;
  ReplaceGame("New Game", !ended_ && history_->End() > 0, [](int32_t) { return gamenumber::Draw(SharedRandom()); });
}

void clMatch::NextGame() {
  if (!initialized_) return;
  // The one number command open to a climb. There it asks even before the first move, as leaving
  // is recorded, and the number from Next is then replaced by the climb level plus one.
  ReplaceGame("Next Game", !ended_ && (history_->End() > 0 || Settings().climbMode), &gamenumber::Next);
}

void clMatch::PreviousGame() {
  if (!initialized_ || Settings().climbMode) return;
  ReplaceGame("Previous Game", !ended_ && history_->End() > 0, &gamenumber::Previous);
}

void clMatch::SelectGame() {
  if (!initialized_ || Settings().climbMode || !services_.selectGame) return;
  int32_t number = Settings().gameNumber;
  if (!services_.selectGame(number) || number < 1) return;
  ReplaceGame("Select Game", !ended_ && history_->End() > 0, [number](int32_t) { return number; });
}

void clMatch::RestartGame() {
  if (!initialized_) return;
  clSettings& s = Settings();
  // NoMoves sets ended_ before offering a restart, so the question is not asked on top of its
  // dialog. Unlike a change of number, a restart records no result.
  if (!ended_ && s.prompt &&
      !(services_.askYesNo && services_.askYesNo("Are you sure that you want to restart this game?", "Restart Game")))
    return;
  DeleteAutoSave();
  // Read before the deal resets the timer. A climb keeps its running time, so restarting a level
  // does not win time back.
  const int32_t elapsed = timer_->Elapsed();
  DealCurrentNumber();
  if (s.climbMode) timer_->SetElapsed(elapsed);
}

void clMatch::RestartClimb() {
  clSettings& s = Settings();
  // With no history and number 0, which equals the level of a cleared climb, Abandon has nothing
  // to record for the game being dropped.
  history_->Empty();
  s.gameNumber = 0;
  const bool prompt = s.prompt;
  // NextGame would otherwise ask about resigning; the player's setting is put back right after.
  s.prompt = false;
  NextGame();
  s.prompt = prompt;
}

// -------------------------------------------------------------- history

void clMatch::Undo() {
  if (!initialized_ || paused_) return;
  const clMove* m = history_->StepBack();
  if (!m) return;
  ClearSelections();
  if (m->isPair) {
    Play(matchsound::kReplace);
    PutBackPair(m->tileA, m->tileB);
    UpdateDiscards();
    ApplyShades(true);
  } else {
    // The faces before the shuffle are not stored. StepBack has already moved the position, so the
    // replay stops just short of the mark: with pair, shuffle and position 2, only the pair is
    // replayed.
    RebuildPosition();
    ApplyShades(true);
  }
  UpdateMenus();
  CheckEnd();
}

void clMatch::Redo() {
  if (!initialized_ || paused_) return;
  const clMove* m = history_->StepForward();
  if (!m) return;
  ClearSelections();
  if (m->isPair) {
    Play(matchsound::kRemove);
    TakePair(m->tileA, m->tileB);
    UpdateDiscards();
    ApplyShades(false);
  } else {
    // Undoing this shuffle rebuilt the position and set the deal state back to where it was before
    // it, so the same faces come out again.
    ShuffleUntilPair();
    ApplyShades(true);
  }
  UpdateMenus();
  CheckEnd();
}

void clMatch::TakeSnapshot() {
  if (!initialized_) return;
  snapshot_ = std::make_unique<clMoveList>();
  // Copies the list rather than sharing it, so later moves do not alter the snapshot.
  snapshot_->CopyFrom(*history_);
  UpdateMenus();
}

void clMatch::BackToSnapshot() {
  if (!initialized_ || !snapshot_) return;
  ClearSelections();
  history_->CopyFrom(*snapshot_);
  // RebuildPosition clears the pause, so it is carried across by hand. The snapshot itself remains
  // and can be returned to again.
  const bool paused = paused_;
  RebuildPosition();
  paused_ = paused;
  ApplyShades(true);
  UpdateMenus();
  CheckEnd();
}

void clMatch::MultipleUndo() {
  if (!initialized_ || paused_ || !services_.multipleUndo || history_->Position() == 0) return;
  std::size_t target = 0;
  // The target is the number of records that stay applied: going from position 8 to target 5 takes
  // back three. A target at or beyond the present position is ignored.
  if (!services_.multipleUndo(*history_, *board_, target) || target >= history_->Position()) return;
  ClearSelections();
  bool shuffleUndone = false;
  while (history_->Position() > target) {
    const clMove* m = history_->StepBack();
    if (!m) break;
    if (m->isPair) {
      PutBackPair(m->tileA, m->tileB);
    } else {
      shuffleUndone = true;
    }
  }
  // Faces before a shuffle come back only from a replay of the deal.
  if (shuffleUndone) RebuildPosition();
  Play(matchsound::kReplace);
  UpdateDiscards();
  ApplyShades(true);
  UpdateMenus();
  CheckEnd();
}

// --------------------------------------------------------- end of a game

int32_t clMatch::PairsApplied() const {
  int32_t pairs = 0;
  // Counts up to Position, so pairs that were undone do not score.
  for (std::size_t i = 0; i < history_->Position(); ++i) pairs += history_->At(i).isPair ? 1 : 0;
  return pairs;
}

int32_t clMatch::ShufflesApplied() const {
  int32_t marks = 0;
  for (std::size_t i = 0; i < history_->Position(); ++i) marks += history_->At(i).IsMark() ? 1 : 0;
  return marks;
}

void clMatch::CheckEnd() {
  ShowStatus();
  // The order matters: an empty board also has at most one free tile and would otherwise count as
  // lost. With one free tile or none, no pair can be taken whatever the faces are, so that is a
  // loss without the dialog. The inNoMoves_ flag keeps an Undo chosen in the dialog from opening a
  // second one inside it.
  if (board_->IsEmpty()) {
    Won();
  } else if (board_->AtMostOneFree()) {
    Lost();
  } else if (!board_->HasPair() && !inNoMoves_) {
    NoMoves();
  }
}

void clMatch::Won() {
  // Only shuffles still applied count, so an undone shuffle leaves a full win possible. For a
  // completed game the remaining field carries the number of shuffles.
  const int32_t shuffles = ShufflesApplied();
  if (shuffles == 0) {
    Play(matchsound::kVictory);
    FinishGame(kResultWin, 0, board_->Count(), true);
  } else {
    Play(matchsound::kComplete);
    FinishGame(kResultComplete, shuffles, board_->Count(), true);
  }
}

void clMatch::Lost() {
  Play(matchsound::kLoss);
  // The score is the number of tiles removed: 7 pairs give 14.
  FinishGame(kResultLoss, 0, 2 * PairsApplied(), true);
}

void clMatch::Resign() {
  Play(matchsound::kLoss);
  FinishGame(kResultIncomplete, ShufflesApplied(), 2 * PairsApplied(), true);
}

bool clMatch::Stuck() const { return !board_->IsEmpty() && !board_->AtMostOneFree() && !board_->HasPair(); }

void clMatch::NoMoves() {
  timer_->Halt();
  Play(matchsound::kStuck);
  ended_ = true;
  inNoMoves_ = true;
  Interface().FlushInput();
  // Without a dialog to answer, the game is resigned at once.
  bool resign = !services_.noMoves;
  while (!resign) {
    // Taken anew on each pass, to notice below whether the choice led to another deal.
    const int32_t number = Settings().gameNumber;
    const clNoMovesChoice choice = services_.noMoves(Settings().climbMode);
    switch (choice) {
      case clNoMovesChoice::kResign: resign = true; break;
      case clNoMovesChoice::kUndo: Undo(); break;
      case clNoMovesChoice::kRestart: RestartGame(); break;
      case clNoMovesChoice::kShuffle: Shuffle(); break;
      case clNoMovesChoice::kDone: break;
    }
    // Still no pair on the same deal (an undo at the start, a shuffle that
    // found none): the choice is offered again.
    if (resign || !Stuck() || number != Settings().gameNumber) break;
  }
  inNoMoves_ = false;
  if (resign) {
    Resign();
    return;
  }
  // ended_ was set only for the time of the dialog; play goes on from here.
  ended_ = false;
  timer_->Resume();
  // Shuffle runs no end test, and CheckEnd leaves out the stuck case while the dialog loop is
  // running, so an empty or lost board is looked for once more.
  if (board_->IsEmpty() || board_->AtMostOneFree()) CheckEnd();
}

void clMatch::FinishGame(int32_t kind, int32_t remaining, int32_t score, bool dialog) {
  clSettings& s = Settings();
  // Halted before the elapsed time is read for the result.
  timer_->Halt();
  ended_ = true;
  clResult result;
  result.gameNumber = s.gameNumber;
  result.guaranteed = s.dealGuaranteed ? 1 : 0;
  result.kind = kind;
  result.remaining = remaining;
  result.score = score;
  result.time = timer_->Elapsed();
  result.climb = s.climbMode ? 1 : 0;
  result.when = LocalTimeNow();
  statistics_->Record(result, s.climbMode);
  *lastResult_ = result;
  // The arguments must have been worked out from the history before this. Empty and ended, the
  // game has nothing to undo, and AutoSave skips it.
  history_->Empty();
  DeleteAutoSave();
  ClearSelections();
  UpdateMenus();
  if (!dialog || !services_.showResult) return;
  Interface().FlushInput();
  clResultView view = MakeView();
  view.caption = ResultKindWord(kind);
  view.kind = kind;
  view.celebration = kind >= kResultComplete ? view_.get() : nullptr;
  // Kept last, because the choice may deal the next game and nothing after it could still rely on
  // this one.
  RunChoice(services_.showResult(view));
}

clResultView clMatch::MakeView() const {
  const clSettings& s = Settings();
  clResultView view;
  view.name = s.layoutName;
  const clLayoutIndex& index = LayoutIndex();
  const int entry = index.IndexOf(s.layoutName);
  // A layout missing from the index keeps hash 0.
  if (entry >= 0) view.hash = FileHash(index.FullPathOf(entry));
  view.customLayout = (board_->Flags() & layoutfile::kWriteProtected) == 0;
  view.page = s.climbMode ? kSetClimb : (s.guaranteed ? kSetGuaranteed : kSetRandom);
  view.statistics = statistics_.get();
  view.climb = s.climbMode;
  view.gameNumber = s.gameNumber;
  // Restarting changes the game although the view is built from a const method. The callback holds
  // a plain pointer, so the view must not outlive this object.
  auto* self = const_cast<clMatch*>(this);
  view.restartClimb = [self] { self->RestartClimb(); };
  return view;
}

void clMatch::RunChoice(const clResultChoice& choice) {
  clSettings& s = Settings();
  if (choice.exit) {
    // The finished number is stepped past before closing, so it does not stay the current one.
    s.gameNumber = gamenumber::Next(s.gameNumber);
    Interface().MainWindow().Post(msg::kClose);
    return;
  }
  if (choice.play) {
    const int32_t n = choice.number;
    // NextGame moves on by one, so the number before the wanted one is set: 50 is reached from 49,
    // and 1 from kLast, counting on Next to wrap round.
    s.gameNumber = n == 1 ? gamenumber::kLast : std::max(n - 1, 0);
    NextGame();
    return;
  }
  switch (choice.command) {
    case cmd::kNew: NewGame(); break;
    case cmd::kNext: NextGame(); break;
    case cmd::kPrevious: PreviousGame(); break;
    case cmd::kRestart: RestartGame(); break;
    default: break;
  }
}

void clMatch::ShowStatistics() {
  if (!initialized_ || !services_.showStatistics) return;
  // The caption stays empty, which marks the view as statistics without a result.
  services_.showStatistics(MakeView());
}
