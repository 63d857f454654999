// clMatch: "Can I Still Win?", answered by the solver off the window's thread
// with a progress window that can cancel the search.
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include "kestlib/text.h"
#include "matching/ui/match.h"
#include "matching/ui/solvejob.h"

namespace {

// Each board searched gets this long; a lost board is followed by the
// boards before it, each with the same time.
constexpr int64_t kSearchMs = 3000;

}  // namespace

// The board now, then the board one pair earlier, and so on back to the
// deal or to the last shuffle (whose faces before it only a replay knows).
std::vector<std::unique_ptr<clLayout>> clMatch::EarlierBoards() const {
  std::vector<std::unique_ptr<clLayout>> boards;
  auto board = std::make_unique<clLayout>(*board_);
  const clMoveList& history = History();
  for (std::size_t k = history.Position(); ; --k) {
    boards.push_back(std::make_unique<clLayout>(*board));
    if (k == 0) break;
    const clMove& m = history.At(k - 1);
    if (!m.isPair) break;
    board->PutBackPair(m.tileA, m.tileB);
  }
  return boards;
}

std::string clMatch::WinAnswerText(const clSolveOutcome& outcome) {
  switch (outcome.answer) {
    case SolveAnswer::kWinnable: return "This game can still be won.";
    case SolveAnswer::kUnwinnable:
      if (outcome.undo > 0)
        return kest::Format("This game cannot be won any more: undo %d moves to get back to a winnable position.",
                            outcome.undo);
      return "This game cannot be won any more.";
    default: return "Could not decide.";
  }
}

void clMatch::CanIStillWin() {
  if (!Started() || paused_ || !board_) return;
  if (!solveJob_) solveJob_ = std::make_unique<clSolveJob>();
  ClearSelections();
  const std::size_t at = History().Position();
  solveJob_->Start(EarlierBoards(), kSearchMs, [this, at](const clSolveOutcome& outcome) {
    CloseSolveProgress();
    // A position that moved on since the question was asked gets no answer.
    if (!board_ || History().Position() != at) return;
    // The whole answer goes in a message: the first status field keeps the
    // game's number, and is too narrow for the longer answers.
    Tell(WinAnswerText(outcome));
  });
  OpenSolveProgress();
}

// A window that blocks the board while the search runs (so the position
// cannot change under it) but keeps the program painting and answering.
// It shows itself only for a search that takes a while.
void clMatch::OpenSolveProgress(const char* title) {
  CloseSolveProgress();
  auto* dialog = new QProgressDialog("Searching...", "Cancel", 0, 0, QApplication::activeWindow());
  dialog->setWindowTitle(title);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->setMinimumDuration(500);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  auto* timer = new QTimer(dialog);
  clSolveJob* job = solveJob_.get();
  QObject::connect(timer, &QTimer::timeout, dialog, [dialog, job] {
    dialog->setLabelText(QString::fromStdString(kest::Format("Searching... %lld positions", static_cast<long long>(job->Nodes()))));
  });
  timer->start(200);
  QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] {
    if (solveJob_) solveJob_->Cancel();
    CloseSolveProgress();
  });
  progress_ = dialog;
}

void clMatch::CloseSolveProgress() {
  if (!progress_) return;
  QProgressDialog* dialog = progress_;
  progress_ = nullptr;
  dialog->hide();
  dialog->deleteLater();
}

bool clMatch::SolveRunning() const { return solveJob_ && solveJob_->Running(); }
