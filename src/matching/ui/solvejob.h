#pragma once
// One "can this still be won" question, answered off the window's thread:
// the board now and the boards one, two ... pairs earlier are solved in
// turn until one can be won. The answer comes back on the window's thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "matching/layout.h"
#include "matching/solver.h"

struct clSolveOutcome {
  SolveAnswer answer = SolveAnswer::kUndecided;  // of the board now
  // With the board now lost: the fewest pairs to put back for a winnable
  // board, -1 when none was found (every earlier board lost too, or a
  // search ran out of budget first).
  int undo = -1;
  clSolveResult now;  // the search of the board now (its pairs when won)
};

class clSolveJob {
 public:
  using Done = std::function<void(const clSolveOutcome&)>;

  clSolveJob() = default;
  ~clSolveJob();
  clSolveJob(const clSolveJob&) = delete;
  clSolveJob& operator=(const clSolveJob&) = delete;

  // positions[k]: the board k pairs back. Each search gets `milliseconds`.
  // `done` runs on the window's thread unless the job is cancelled or
  // destroyed first.
  void Start(std::vector<std::unique_ptr<clLayout>> positions, int64_t milliseconds, Done done);
  void Cancel();
  bool Running() const { return running_.load(); }
  int64_t Nodes() const { return nodes_.load(); }

 private:
  void Join();

  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> running_{false};
  std::atomic<int64_t> nodes_{0};
  std::shared_ptr<int> alive_;  // the answer is delivered only while this lives
};

// The work itself, without threads: what Start computes.
clSolveOutcome SolvePositions(const std::vector<std::unique_ptr<clLayout>>& positions, const clSolveBudget& budget);
