// clMatch: deals, the records of its history and the end of a game.
#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <functional>

#include "game/interface.h"
#include "graphics/display.h"
#include "kestlib/random.h"
#include "matching/deal.h"
#include "matching/layoutindex.h"
#include "matching/savedgame.h"
#include "matching/ui/match.h"
#include "playerdata/hash.h"
#include "playerdata/result.h"
#include "playerdata/settings.h"
#include "playerdata/statistics.h"

namespace {

// The wait cursor and " Generating layout..." while a winnable deal is built.
// A deal replayed for undo or a snapshot shows no new number afterwards, so
// the notice puts the game's own text back when it goes.
class clGeneratingNotice {
 public:
  explicit clGeneratingNotice(std::function<void()> restore) : restore_(std::move(restore)) {
    Interface().SetFirstStatusText(" Generating layout...");
    if (QApplication::instance()) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  }
  ~clGeneratingNotice() {
    if (QApplication::instance()) QApplication::restoreOverrideCursor();
    if (restore_) restore_();
  }
  clGeneratingNotice(const clGeneratingNotice&) = delete;
  clGeneratingNotice& operator=(const clGeneratingNotice&) = delete;

 private:
  std::function<void()> restore_;
};

}  // namespace

// ---------------------------------------------------------------- deals

// The guaranteed option decides each new deal; a climb is always winnable.
void clMatch::NewDealMark() {
  clSettings& s = Settings();
  s.dealGuaranteed = s.climbMode || s.guaranteed;
}

uint8_t clMatch::DealMark() const { return Settings().dealGuaranteed ? 1 : 0; }

void clMatch::SetDealMark(uint8_t mark) { Settings().dealGuaranteed = mark != 0; }

// Seeds the shared generator with the game number and deals the faces.
void clMatch::DealPosition() {
  clSettings& s = Settings();
  removedCount_.fill(0);
  hover_ = -1;
  focus_ = -1;
  for (int i = 0; i < board_->Count(); ++i) {
    clTile& t = board_->Place(i);
    t.selected = false;
    t.hinted = false;
    t.overlay = 0;
  }
  board_->SetShading(s.shading);
  clRandom& random = SharedRandom();
  random.Seed(s.gameNumber);
  clDeal deal(*board_, random);
  if (s.dealGuaranteed) {
    clGeneratingNotice notice([this] { UpdateTitle(); });
    deal.DealGuaranteed(true);
  } else {
    deal.DealRandom();
    deal.ShuffleUntilPair();
  }
  dealState_ = random.State();
  SetUpDisplay();
}

// The shared generator continues where this game's last deal or shuffle
// left it, whatever else drew from it since, so that a replay of the
// history shuffles exactly as the game did.
void clMatch::ShuffleUntilPair() {
  clRandom& random = SharedRandom();
  if (dealState_ > 0) random.Seed(dealState_);
  clDeal deal(*board_, random);
  deal.ShuffleUntilPair();
  dealState_ = random.State();
}

bool clMatch::ApplyRecord(const clMove& m) {
  if (m.IsMark()) {
    ShuffleUntilPair();
    return true;
  }
  if (!m.isPair || !board_->TakePair(m.tileA, m.tileB)) return false;
  ++removedCount_[static_cast<std::size_t>(board_->Place(m.tileA).face)];
  ++removedCount_[static_cast<std::size_t>(board_->Place(m.tileB).face)];
  return true;
}

// Faces before a shuffle come back only from a replay of the deal.
bool clMatch::TakeBackRecord(const clMove& m) {
  if (!m.isPair) return false;
  PutBackPair(m.tileA, m.tileB);
  return true;
}

int clMatch::UndoSound(const clMove& m) const { return m.isPair ? matchsound::kReplace : -1; }

void clMatch::RedoRecord(const clMove& m) {
  if (m.isPair) {
    Play(matchsound::kRemove);
    TakePair(m.tileA, m.tileB);
    UpdateDiscards();
    ApplyShades(false);
  } else {
    ShuffleUntilPair();
    ApplyShades(true);
  }
}

void clMatch::PositionChanged() {
  if (!board_) return;
  UpdateDiscards();
  ComputeShades();
  ShowStatus();
}

void clMatch::Shuffle() {
  if (!Started() || Settings().climbMode) return;
  ClearSelections();
  Play(matchsound::kShuffle);
  ShuffleUntilPair();
  Moves().AppendMark();
  ApplyShades(true);
  ShowStatus();
  UpdateMenus();
}

// --------------------------------------------------------- end of a game

void clMatch::ResignCounts(int32_t& count, int32_t& score) const {
  count = RecordsApplied(false);
  score = 2 * RecordsApplied(true);
}

void clMatch::CheckEnd() {
  ShowStatus();
  if (demo_ && board_->IsEmpty()) {
    EndDemo();
    return;
  }
  if (board_->IsEmpty()) {
    Won();
  } else if (board_->AtMostOneFree()) {
    Lost();
  } else if (!board_->HasPair() && !inNoMoves_) {
    clNoMovesOffer offer;
    offer.climb = Settings().climbMode;
    if (NoMoves(offer, [this] { return Stuck(); })) {
      Resign();
    } else if (board_->IsEmpty() || board_->AtMostOneFree()) {
      CheckEnd();
    }
  }
}

void clMatch::Won() {
  const int32_t shuffles = RecordsApplied(false);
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
  FinishGame(kResultLoss, 0, 2 * RecordsApplied(true), true);
}

void clMatch::Resign() {
  Play(matchsound::kLoss);
  int32_t count = 0, score = 0;
  ResignCounts(count, score);
  FinishGame(kResultIncomplete, count, score, true);
}

bool clMatch::Stuck() const { return !board_->IsEmpty() && !board_->AtMostOneFree() && !board_->HasPair(); }

int clMatch::StatisticsPage() const {
  const clSettings& s = Settings();
  return s.climbMode ? kSetClimb : (s.guaranteed ? kSetGuaranteed : kSetRandom);
}

void clMatch::FillView(clResultView& view) const {
  const clLayoutIndex& index = LayoutIndex();
  const int entry = index.IndexOf(Settings().layoutName);
  view.layout = true;
  if (entry >= 0) view.hash = FileHash(index.FullPathOf(entry));
  view.customLayout = (board_->Flags() & layoutfile::kWriteProtected) == 0;
}

clSavedGame clMatch::SavedState() const { return savedgame::FromFile(SavedFile()); }
