#pragma once
// Decides whether a matching position can still be cleared, and how: a
// depth-first search over the pairs that can be taken, remembering the
// positions already known to be lost. Every tile is dealt face up, so the
// answer is exact whenever the search ends within its budget.
#include <atomic>
#include <cstdint>
#include <vector>

#include "game/tile.h"
#include "matching/layout.h"

enum class SolveAnswer { kWinnable, kUnwinnable, kUndecided };

struct clSolveBudget {
  int64_t nodes = 5'000'000;
  int64_t milliseconds = 1000;  // 0 or less: no time limit
  // Set by another thread to stop the search (the answer is then undecided).
  const std::atomic<bool>* cancel = nullptr;
  // Nodes searched so far, published now and then for a progress display.
  std::atomic<int64_t>* progress = nullptr;
};

// The search's shortcuts, all on by default; tests switch them off to
// compare against a plain exhaustive search.
struct clSolveOptions {
  bool forcedTakes = true;    // a match class whose tiles are all free is taken at once
  bool deadlocks = true;      // tiles that must leave before themselves: lost
  bool transpositions = true;
  bool ordering = true;       // pairs that free blocked tiles are tried first
  bool restarts = true;       // short runs in varied orders before a long one
};

struct clSolveResult {
  SolveAnswer answer = SolveAnswer::kUndecided;
  int64_t nodes = 0;
  // For a winnable position: the pairs that clear the board, in order.
  std::vector<clTilePair> pairs;
};

class clSolver {
 public:
  // Takes a copy of the board as it is: places, lists, faces, what is in play.
  explicit clSolver(const clLayout& board, clSolveOptions options = {});

  clSolveResult Solve(const clSolveBudget& budget);

 private:
  using Bits = std::vector<uint64_t>;

  bool ComputeFree(int id) const;
  void Take(int a, int b);
  void PutBack(int a, int b);
  void Refresh(int id);
  bool Search();
  bool OverBudget();
  int TakeForced(std::vector<clTilePair>& taken);
  bool Deadlocked();
  void ReachUp(int id);
  bool Reached(int id) const;
  void Moves(std::vector<clTilePair>& moves);
  int Score(const clTilePair& move);
  bool Above(int upper, int lower) const;

  struct Place {
    double x = 0, z = 0;
    int cls = -1;
    bool inPlay = false;
    bool free = false;
    int under = 0;  // places lying below it, directly or not: its weight in ordering
  };

  clSolveOptions options_;
  int count_ = 0;
  std::vector<Place> places_;
  std::vector<std::vector<int>> cover_;    // the board's coverList, kept places only
  std::vector<std::vector<int>> covered_;  // who names a place in its coverList
  std::vector<Bits> above_;                // per place: the places on top of it, directly or not
  std::vector<std::vector<int>> up_;        // per place: the places in its coverList lying higher
  std::vector<uint64_t> keys_;
  std::vector<std::vector<int>> members_;  // the places of each match class dealt in play
  std::vector<int> remaining_;             // tiles in play per match class
  int left_ = 0;
  uint64_t hash_ = 0;

  // One search.
  clSolveBudget budget_;
  int64_t nodes_ = 0;
  bool stopped_ = false;
  bool givenUp_ = false;  // this run is over, the next one starts
  int64_t runEnd_ = 0;
  int noise_ = 0;
  uint64_t noiseState_ = 0;
  int64_t deadline_ = 0;
  std::vector<clTilePair> path_;
  std::vector<uint64_t> lost_;  // open-addressed set of lost positions' hashes (0 = empty)
  std::size_t lostCount_ = 0;
  std::vector<int> reached_, stack_, ids_;
  std::vector<uint32_t> visited_;
  uint32_t visitRound_ = 0;
  bool Lost(uint64_t hash) const;
  void MarkLost(uint64_t hash);
};
