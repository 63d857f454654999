/*
 * Solves a list of boards on a worker thread and passes the outcome to a callback through the Qt
 * event loop. Start ends any previous run, then its thread calls SolvePositions and queues the
 * result on the application object. The queued call checks a weak copy of alive_, so dropping that
 * token in Cancel silences an answer already in the queue.
 */
#include "matching/ui/solvejob.h"

#include <QCoreApplication>
#include <QMetaObject>

clSolveOutcome SolvePositions(const std::vector<std::unique_ptr<clLayout>>& positions, const clSolveBudget& budget) {
  clSolveOutcome outcome;
  for (std::size_t k = 0; k < positions.size(); ++k) {
    const clSolveResult r = clSolver(*positions[k]).Solve(budget);
    if (k == 0) {
      outcome.answer = r.answer;
      outcome.now = r;
    }
    if (r.answer == SolveAnswer::kWinnable) {
      outcome.undo = static_cast<int>(k);
      break;
    }
    // An undecided board hides whether k pairs would suffice, so a win further back could not be
    // called the fewest.
    if (r.answer == SolveAnswer::kUndecided) break;
  }
  return outcome;
}

clSolveJob::~clSolveJob() {
  Cancel();
  Join();
}

void clSolveJob::Join() {
  if (worker_.joinable()) worker_.join();
}

void clSolveJob::Cancel() {
  cancel_ = true;
  alive_.reset();
}

void clSolveJob::Start(std::vector<std::unique_ptr<clLayout>> positions, int64_t milliseconds, Done done) {
  Cancel();
  Join();
  // Cleared after the join, or the old search could miss its cancel.
  cancel_ = false;
  nodes_ = 0;
  running_ = true;
  alive_ = std::make_shared<int>(0);
  std::weak_ptr<int> alive = alive_;
  worker_ = std::thread([this, positions = std::move(positions), milliseconds, done = std::move(done), alive] {
    clSolveBudget budget;
    budget.nodes = int64_t{1} << 40;  // the time decides
    budget.milliseconds = milliseconds;
    budget.cancel = &cancel_;
    budget.progress = &nodes_;
    const clSolveOutcome outcome = SolvePositions(positions, budget);
    running_ = false;
    QObject* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [done, outcome, alive] {
          if (alive.lock()) done(outcome);
        },
        Qt::QueuedConnection);
  });
}
