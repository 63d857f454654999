#pragma once
// Decides whether a matching position can still be cleared, and how: a
// depth-first search over the pairs that can be taken, remembering the
// positions already known to be lost. Every tile is dealt face up, so the
// answer is exact whenever the search ends within its budget.
#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/tile.h"
#include "matching/layout.h"
#include "matching/solvertable.h"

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
  bool lockedPairs = true;    // no pair that leaves the other two of its class one on the other
  bool oneClass = true;       // a class with more tiles free than blocked: only its pairs are tried
  bool exclusions = true;     // a pair tried and lost is not taken again by the pairs tried after it
  bool rows = true;           // a tile in a row leaves after one whole side of it: more pairs wait or never meet
  bool probes = true;         // a way of pairing up a class that closes a cycle of waiting pairs is dropped
  bool playouts = true;       // quick greedy games in a shaken order between runs: a cleared board wins
  bool classPairs = true;     // two classes whose tiles wait on each other: can they pair up at all
  bool widerGroups = true;    // once a search runs long: the same for three and four classes, at the start
  int wideRun = 5;            // ...before this run (0: before the first)
  int64_t firstRun = 1000;    // nodes of the first run; each later one has twice the one before
  // A second search on another thread once this many runs found nothing
  // (0: from the start): one long run that never restarts, so it can prove
  // a loss the short runs cannot finish. Both share the lost positions and
  // the budgets; the first exact answer ends both. After three runs (some
  // 10,000 nodes) most boards are decided, and the thread and its table
  // cost the rest little.
  bool helper = true;
  int helperRun = 3;
  bool firstSearch = true;  // off: once the helper starts, its answer alone counts (tests)
};

struct clSolveResult {
  SolveAnswer answer = SolveAnswer::kUndecided;
  int64_t nodes = 0;
  // For a winnable position: the pairs that clear the board, in order.
  std::vector<clTilePair> pairs;
};

// Of the pairs given (each one legal on the board), those after which the
// board can still be cleared, in the order given. The budget's time is
// shared by all; `decided` tells whether every pair got its answer.
std::vector<clTilePair> KeepingWinnable(const clLayout& board, const std::vector<clTilePair>& pairs,
                                        const clSolveBudget& budget, bool& decided);

class clSolver {
 public:
  // Takes a copy of the board as it is: places, lists, faces, what is in play.
  explicit clSolver(const clLayout& board, clSolveOptions options = {});

  clSolveResult Solve(const clSolveBudget& budget);

 private:
  // What a place in play does to a neighbour that names it in its coverList.
  enum Side : uint8_t { kUp, kLeft, kRight };
  struct Link {
    int32_t place;
    Side side;
  };
  struct Place {
    double x = 0, z = 0;
    int cls = -1;
    bool inPlay = false;
    bool free = false;
    // Neighbours in play of the coverList: higher, left, right.
    int16_t up = 0, left = 0, right = 0;
    int under = 0;
    int row = 0;  // places held below it, directly or not: its weight in ordering
  };

  bool FreeNow(const Place& p) const { return p.inPlay && p.up == 0 && (p.left == 0 || p.right == 0); }
  void SetFree(int id, bool free);
  void Take(int a, int b);
  void PutBack(int a, int b);
  void Remove(int id);
  void Restore(int id);
  bool Search();
  bool Runs();
  void StartHelper();
  void HelperSearch(SolveAnswer& answer);
  bool NodesLeft();
  bool Playout();
  bool Playouts(int64_t nodes);
  bool OverBudget();
  void TakeForced();
  struct ClassCheck {
    bool dead = false;
    int8_t count = 0;
    int8_t ways = 0;  // for a class of four: its ways left of pairing up
    int16_t must[2];  // pairs by number (all fit: with more than kMaxPairs none are used)
    int16_t way[3][2];
  };
  void CheckClass(int cls, ClassCheck& out) const;
  void SmallCheck(int cls, ClassCheck& out) const;
  void SetCheck(int c, const ClassCheck& check);
  void PutCheck(int c, const ClassCheck& check);
  void Touch(int cls);
  void SaveChecks(std::size_t depth);
  void RestoreChecks(std::size_t depth);
  bool Deadlocked(bool probe = true);  // probe: try the ways of classes of four too
  bool Waiting();
  bool Probe();
  bool Loops(int id, int other);
  bool Waits(const clTilePair& p, const clTilePair& q) const;
  const uint64_t* WaitRow(int id) {
    if (!waitRowReady_[static_cast<std::size_t>(id)]) FillWaitRow(id);
    return &waitRows_[static_cast<std::size_t>(id) * pairWords_];
  }
  void FillWaitRow(int id);
  int PairId(int a, int b) const;
  void NumberPairs();
  bool Locked(int cls, int a, int b) const;
  // Two classes of at most four tiles each, some tiles of each waiting on
  // tiles of the other; tiles numbered 4 * class + member.
  struct Group {
    int cls[2];
    uint8_t above[8], left[8], right[8];  // per tile: the group's tiles that must go first
  };
  // A group as seen from one of its classes: the other class, and where
  // each class's tiles sit in the group's set of tiles.
  struct GroupRef {
    int id;
    int other;
    uint8_t mineShift, otherShift;
  };
  void FindGroups();
  bool GroupClears(int id, uint8_t state);
  bool GroupsDead();
  // Three or four classes, tiles numbered as in a Group.
  struct Wide {
    int size = 0;
    uint16_t above[16] = {}, left[16] = {}, right[16] = {};
  };
  bool WideGroupsDead();
  bool WideClears(const Wide& w, unsigned state);
  void Moves();
  void SmallClassMoves(int c);
  int Score(const clTilePair& move);
  bool Above(int upper, int lower) const {
    return (above_[static_cast<std::size_t>(lower) * words_ + static_cast<std::size_t>(upper) / 64] >> (upper % 64)) & 1U;
  }
  // Whether `first` must leave before `second` can: it lies on it, or on
  // both sides of it in its row (or on what lies there).
  bool Before(int first, int second) const {
    return (before_[static_cast<std::size_t>(second) * words_ + static_cast<std::size_t>(first) / 64] >> (first % 64)) & 1U;
  }
  bool InSide(int tile, int of, int side) const {
    return (SideSet(of, side)[static_cast<std::size_t>(tile) / 64] >> (tile % 64)) & 1U;
  }
  uint64_t* SideSet(int id, int side) { return &sideSets_[(2 * static_cast<std::size_t>(id) + static_cast<std::size_t>(side)) * words_]; }
  const uint64_t* SideSet(int id, int side) const {
    return &sideSets_[(2 * static_cast<std::size_t>(id) + static_cast<std::size_t>(side)) * words_];
  }
  // Notes in three masks, as `bit`, whether tile u lies on tile t or in its
  // row on its left or right side.
  template <class Mask>
  void Relate(int u, int t, Mask bit, Mask& above, Mask& left, Mask& right) const {
    if (Above(u, t)) above |= bit;
    if (InSide(u, t, 0)) left |= bit;
    if (InSide(u, t, 1)) right |= bit;
  }
  bool NeverTogether(int a, int b) const;
  void MeasureRows();
  void MeasureSides();
  void Forbid(const clTilePair& pair);
  void Allow();
  bool Forbidden(int a, int b) const;
  bool Lost(uint64_t hash) const;
  void PrefetchLost(uint64_t hash) const;
  void PrefetchChildren(std::size_t begin) const;
  void MarkLost(uint64_t hash);

  clSolveOptions options_;
  int count_ = 0;
  std::vector<Place> places_;
  std::vector<std::vector<Link>> links_;   // per place: who names it, and from which side
  std::size_t words_ = 0;
  std::vector<uint64_t> above_;            // per place, words_ words: the places in play on top of it
  std::vector<std::vector<int>> onTop_;    // the same as lists
  // Per place, two sets of words_ words: what must leave before it can
  // leave from its left (0) or right (1) side, that side of its row and
  // what lies on it; and before_: what must leave first either way.
  std::vector<uint64_t> sideSets_;
  std::vector<uint64_t> before_;
  std::vector<uint64_t> keys_;
  std::vector<std::vector<int>> members_;  // the places of each match class dealt in play
  std::vector<int> remaining_;             // tiles in play per match class
  std::vector<int> freeCount_;             // free tiles per match class
  // Pairs ruled out below the node that tried them, and their count per class.
  std::vector<clTilePair> forbid_;
  std::vector<int> forbidCount_;
  std::vector<uint8_t> forbidden_;  // per pair by number (PairId): ruled out below some node
  int left_ = 0;
  int totalFree_ = 0;
  uint64_t classesLeft_ = 0;  // classes with tiles in play, by bit
  uint64_t pairable_ = 0;     // classes with two tiles or more free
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
  // The pairs of every open node, one after the other (no allocation per node).
  std::vector<clTilePair> moves_;
  std::vector<int> scores_;
  std::vector<int> ids_;
  // The pairs the classes must take as their checks stand, as a set of
  // pairs by number, their count, and the classes that have some.
  std::vector<uint64_t> mustSet_;
  int mustCount_ = 0;
  uint64_t mustClasses_ = 0;
  // Classes by bit: whose check is dead, who have ways to try (Probe), and
  // whose check is out of date.
  uint64_t deadClasses_ = 0;
  uint64_t choiceClasses_ = 0;
  uint64_t stale_ = ~uint64_t{0};
  // The checks replaced, to be put back (SaveChecks, RestoreChecks).
  struct Undo {
    int cls;
    ClassCheck check;
  };
  std::vector<Undo> undo_;
  struct SavedMark {
    std::size_t undo = 0;
    uint64_t stale = 0;
  };
  std::vector<SavedMark> savedMarks_;  // per depth of path_
  std::vector<int> choices_;  // classes of four with more than one way left
  std::vector<uint64_t> seen_;  // Loops()'s pairs reached
  std::vector<uint64_t> near_;  // FillWaitRow()'s places that matter
  // Every two tiles of a class, numbered; per pair, the pairs it waits
  // for (pairWords_ words, filled when first needed); the pairs not yet
  // shown free to go.
  std::vector<int> memberIndex_;
  std::vector<int> classBase_;
  std::vector<clTilePair> pairTiles_;
  std::size_t pairWords_ = 0;
  std::vector<uint64_t> waitRows_;
  std::vector<char> waitRowReady_;
  std::vector<uint64_t> pending_;
  std::vector<int> open_;  // Loops()'s pairs to follow
  // Waiting()'s walk: per pair a mark (see Waiting), and the way.
  std::vector<uint32_t> mark_;
  uint32_t markBase_ = 0;
  struct Step {
    int id;
    std::size_t word;
    const uint64_t* row;  // the pair's waits (WaitRow)
    uint64_t bits;        // of row[word], those in the set not yet followed
  };
  std::vector<Step> trail_;
  std::vector<uint64_t> roots_;  // Waiting()'s pairs to start from, two sets
  // Per depth of path_, a set of pairs known free of waiting cycles.
  std::vector<uint64_t> acyclic_;
  std::size_t acyclicDepths_ = 1;
  // Per class: what CheckClass found, up to date unless in stale_.
  std::vector<ClassCheck> checks_;
  std::vector<Group> groups_;
  std::vector<uint8_t> groupKnown_;  // per group, per set of tiles left: 0 unknown, 1 clears, 2 never
  std::vector<std::vector<GroupRef>> groupsOf_;  // per class: its groups
  uint64_t groupDirty_ = 0;                 // classes whose tiles changed since their groups last cleared
  std::vector<uint32_t> inPlayMask_;        // per class: its first 32 members in play, by bit
  std::vector<uint32_t> freeMask_;          // per class: its first 32 members free, by bit
  std::vector<uint64_t> stuck_;             // per class of at most eight: members x, y (bit 8x + y) one before the other
  std::vector<uint64_t> first_;             // the same, x before y only
  // WideClears()'s answers by set of tiles left, valid where seen == stamp.
  std::vector<uint32_t> wideSeen_;
  std::vector<uint8_t> wideClears_;
  uint32_t wideStamp_ = 0;
  int64_t wideWork_ = 0;
  std::vector<uint64_t, clHugePageAllocator<uint64_t>> lost_;  // open-addressed set of lost positions' hashes (0 = empty)
  std::size_t lostCount_ = 0;
  // With a helper: the lost positions both searches see, in place of lost_.
  struct SharedLost;
  std::shared_ptr<SharedLost> shared_;
  void ShareLost(std::shared_ptr<SharedLost> table);
  // With a helper, nodes are drawn from a pool both share, a few at a
  // time, so that together they never pass the budget.
  int64_t nodeLimit_ = 0;
  std::atomic<int64_t>* pool_ = nullptr;
  int64_t published_ = 0;
  // Set when the other search has the answer.
  const std::atomic<bool>* stop_ = nullptr;
  struct Helper;
  std::shared_ptr<Helper> helper_;
};
