#include "matching/solver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <numeric>

#include "graphics/tileface.h"

namespace {

constexpr int kClasses = tileface::kMatchClasses;
// Time and the cancel flag are read once per this many nodes.
constexpr int64_t kCheckEvery = 256;
// The table of lost positions stops growing here (8 bytes an entry).
// The first run's nodes (each later run twice the one before it), and how
// much the order of pairs is shaken in later runs: up to about two tiles
// freed.
constexpr int64_t kFirstRun = 1000;
constexpr int kNoise = 2 * 4096;
constexpr std::size_t kMaxLostSlots = std::size_t{1} << 23;

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

clSolver::clSolver(const clLayout& board, clSolveOptions options) : options_(options) {
  count_ = board.Count();
  const auto n = static_cast<std::size_t>(count_);
  places_.resize(n);
  cover_.resize(n);
  covered_.resize(n);
  keys_.resize(n);
  remaining_.assign(kClasses, 0);
  members_.resize(kClasses);
  uint64_t seed = 0x5EEDF00DULL;
  for (int i = 0; i < count_; ++i) {
    const clTile& t = board.Place(i);
    Place& p = places_[static_cast<std::size_t>(i)];
    p.x = t.x;
    p.z = t.z;
    p.inPlay = t.inPlay;
    p.cls = t.inPlay ? tileface::MatchClass(t.face) : -1;
    if (p.inPlay && (p.cls < 0 || p.cls >= kClasses)) p.inPlay = false, p.cls = -1;  // a face no rule knows never moves
    if (p.inPlay) {
      members_[static_cast<std::size_t>(p.cls)].push_back(i);
      ++remaining_[static_cast<std::size_t>(p.cls)];
      ++left_;
    }
    keys_[static_cast<std::size_t>(i)] = SplitMix(seed) | 1;
    const int32_t* list = board.CoverList(i);
    for (int k = 0; k < clLayout::kListSize && list[k] >= 0; ++k) {
      cover_[static_cast<std::size_t>(i)].push_back(list[k]);
      covered_[static_cast<std::size_t>(list[k])].push_back(i);
    }
  }
  // On top of a place: what lies higher in its coverList, and what lies on
  // those in turn. Taking places from the highest level down, everything
  // above a place is complete before the place is reached.
  const std::size_t words = (n + 63) / 64;
  above_.assign(n, Bits(words, 0));
  up_.resize(n);
  visited_.assign(n, 0);
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return places_[static_cast<std::size_t>(a)].z > places_[static_cast<std::size_t>(b)].z;
  });
  for (int i : order) {
    Bits& mine = above_[static_cast<std::size_t>(i)];
    for (int k : cover_[static_cast<std::size_t>(i)]) {
      if (places_[static_cast<std::size_t>(k)].z <= places_[static_cast<std::size_t>(i)].z) continue;
      const Bits& theirs = above_[static_cast<std::size_t>(k)];
      for (std::size_t w = 0; w < words; ++w) mine[w] |= theirs[w];
      mine[static_cast<std::size_t>(k) / 64] |= uint64_t{1} << (k % 64);
      up_[static_cast<std::size_t>(i)].push_back(k);
    }
  }
  for (int i = 0; i < count_; ++i) {
    for (int j = 0; j < count_; ++j) {
      if (Above(i, j)) ++places_[static_cast<std::size_t>(i)].under;
    }
  }
  for (int i = 0; i < count_; ++i) places_[static_cast<std::size_t>(i)].free = ComputeFree(i);
  for (int i = 0; i < count_; ++i) {
    if (places_[static_cast<std::size_t>(i)].inPlay) hash_ ^= keys_[static_cast<std::size_t>(i)];
  }
}

bool clSolver::Above(int upper, int lower) const {
  return (above_[static_cast<std::size_t>(lower)][static_cast<std::size_t>(upper) / 64] >> (upper % 64)) & 1U;
}

// The board's own free rule: nothing in play higher in the coverList, and
// not both a left and a right neighbour in play.
bool clSolver::ComputeFree(int id) const {
  const Place& p = places_[static_cast<std::size_t>(id)];
  if (!p.inPlay) return false;
  bool left = false, right = false;
  for (int k : cover_[static_cast<std::size_t>(id)]) {
    const Place& other = places_[static_cast<std::size_t>(k)];
    if (!other.inPlay) continue;
    if (other.z > p.z) return false;
    if (other.x < p.x) left = true;
    else right = true;
    if (left && right) return false;
  }
  return true;
}

void clSolver::Refresh(int id) {
  for (int k : covered_[static_cast<std::size_t>(id)]) places_[static_cast<std::size_t>(k)].free = ComputeFree(k);
}

void clSolver::Take(int a, int b) {
  for (int id : {a, b}) {
    Place& p = places_[static_cast<std::size_t>(id)];
    p.inPlay = p.free = false;
    --remaining_[static_cast<std::size_t>(p.cls)];
    hash_ ^= keys_[static_cast<std::size_t>(id)];
  }
  left_ -= 2;
  Refresh(a);
  Refresh(b);
}

void clSolver::PutBack(int a, int b) {
  for (int id : {a, b}) {
    Place& p = places_[static_cast<std::size_t>(id)];
    p.inPlay = true;
    ++remaining_[static_cast<std::size_t>(p.cls)];
    hash_ ^= keys_[static_cast<std::size_t>(id)];
  }
  left_ += 2;
  for (int id : {a, b}) places_[static_cast<std::size_t>(id)].free = ComputeFree(id);
  Refresh(a);
  Refresh(b);
}

bool clSolver::OverBudget() {
  if (stopped_ || givenUp_) return true;
  if (nodes_ >= budget_.nodes) return stopped_ = true;
  if (nodes_ >= runEnd_) return givenUp_ = true;
  if (nodes_ % kCheckEvery == 0) {
    if (budget_.progress) budget_.progress->store(nodes_, std::memory_order_relaxed);
    if (budget_.cancel && budget_.cancel->load(std::memory_order_relaxed)) return stopped_ = true;
    if (deadline_ > 0 && NowMs() >= deadline_) return stopped_ = true;
  }
  return false;
}

// Every tile of a class in play and free at once: taking them all now is
// never worse. Removing tiles only ever frees others, so any clearing order
// stays legal with these pairs moved to its front, and any two tiles of one
// class match. The count of a class in play is even whenever the board can
// still be cleared, so the tiles pair up.
int clSolver::TakeForced(std::vector<clTilePair>& taken) {
  int total = 0;
  for (bool again = true; again;) {
    again = false;
    for (int c = 0; c < kClasses; ++c) {
      const int n = remaining_[static_cast<std::size_t>(c)];
      if (n == 0 || n % 2 != 0) continue;
      ids_.clear();
      for (int i : members_[static_cast<std::size_t>(c)]) {
        const Place& p = places_[static_cast<std::size_t>(i)];
        if (!p.inPlay) continue;
        if (!p.free) break;
        ids_.push_back(i);
      }
      if (static_cast<int>(ids_.size()) != n) continue;
      for (std::size_t k = 0; k + 1 < ids_.size(); k += 2) {
        Take(ids_[k], ids_[k + 1]);
        taken.push_back({ids_[k], ids_[k + 1]});
        path_.push_back({ids_[k], ids_[k + 1]});
        ++total;
      }
      again = true;
    }
  }
  return total;
}

// Positions that can never be cleared, found from the stacking alone. A tile
// lying on another (directly, or through tiles in play between them) must
// leave first. So:
// - a tile with every other tile of its class in play on top of it can
//   never go: those must leave first, and an odd number of them cannot
//   pair up among themselves (a class in play has an even count);
// - the two last tiles of a class leave together, so such classes are
//   ordered by what lies on what; a cycle in that order can never be met.
// "On top" counts only chains of tiles still in play: once a middle tile is
// gone, what lay on it no longer holds the tile below.
bool clSolver::Deadlocked() {
  uint64_t before[kClasses] = {};  // before[c]: the classes of two that must leave before c
  for (int c = 0; c < kClasses; ++c) {
    const int n = remaining_[static_cast<std::size_t>(c)];
    if (n == 0) continue;
    const std::vector<int>& members = members_[static_cast<std::size_t>(c)];
    for (int i : members) {
      const Place& p = places_[static_cast<std::size_t>(i)];
      if (!p.inPlay || p.free) continue;
      // Only what the layout stacks on this tile can be on it now.
      bool all = true, any = false;
      for (int j : members) {
        if (j == i || !places_[static_cast<std::size_t>(j)].inPlay) continue;
        if (Above(j, i)) any = true;
        else all = false;
      }
      if (!any && n != 2 && !all) continue;
      ReachUp(i);
      if (all) {
        bool buried = true;
        for (int j : members) {
          if (j != i && places_[static_cast<std::size_t>(j)].inPlay && !Reached(j)) buried = false;
        }
        if (buried) return true;
      }
      if (n != 2) continue;
      for (int k : reached_) {
        const int kc = places_[static_cast<std::size_t>(k)].cls;
        if (remaining_[static_cast<std::size_t>(kc)] == 2) before[c] |= uint64_t{1} << kc;
      }
    }
  }
  // Take away classes with nothing before them until none is left, or a
  // cycle is all that remains.
  uint64_t left = 0;
  for (int c = 0; c < kClasses; ++c) {
    if (before[c] != 0) left |= uint64_t{1} << c;
  }
  for (bool changed = true; changed && left != 0;) {
    changed = false;
    for (int c = 0; c < kClasses; ++c) {
      if (!((left >> c) & 1U) || (before[c] & left) != 0) continue;
      left &= ~(uint64_t{1} << c);
      changed = true;
    }
  }
  return left != 0;
}

// The tiles in play reached from `id` going up: into reached_, marked for
// Reached().
void clSolver::ReachUp(int id) {
  if (++visitRound_ == 0) {
    std::fill(visited_.begin(), visited_.end(), 0);
    visitRound_ = 1;
  }
  reached_.clear();
  stack_.assign(1, id);
  while (!stack_.empty()) {
    const int k = stack_.back();
    stack_.pop_back();
    for (int up : up_[static_cast<std::size_t>(k)]) {
      if (!places_[static_cast<std::size_t>(up)].inPlay || visited_[static_cast<std::size_t>(up)] == visitRound_) continue;
      visited_[static_cast<std::size_t>(up)] = visitRound_;
      reached_.push_back(up);
      stack_.push_back(up);
    }
  }
}

bool clSolver::Reached(int id) const { return visited_[static_cast<std::size_t>(id)] == visitRound_; }

// Tiles that become free when the pair goes, then the pair's weight: the
// tiles lying under it.
int clSolver::Score(const clTilePair& move) {
  int before = 0;
  for (int id : {move.a, move.b}) {
    for (int k : covered_[static_cast<std::size_t>(id)]) before += places_[static_cast<std::size_t>(k)].free ? 1 : 0;
  }
  Take(move.a, move.b);
  int after = 0;
  for (int id : {move.a, move.b}) {
    for (int k : covered_[static_cast<std::size_t>(id)]) after += places_[static_cast<std::size_t>(k)].free ? 1 : 0;
  }
  PutBack(move.a, move.b);
  return (after - before) * 4096 + places_[static_cast<std::size_t>(move.a)].under +
         places_[static_cast<std::size_t>(move.b)].under;
}

void clSolver::Moves(std::vector<clTilePair>& moves) {
  for (int c = 0; c < kClasses; ++c) {
    if (remaining_[static_cast<std::size_t>(c)] < 2) continue;
    ids_.clear();
    for (int i : members_[static_cast<std::size_t>(c)]) {
      if (places_[static_cast<std::size_t>(i)].free) ids_.push_back(i);
    }
    for (std::size_t a = 0; a < ids_.size(); ++a) {
      for (std::size_t b = a + 1; b < ids_.size(); ++b) moves.push_back({ids_[a], ids_[b]});
    }
  }
  if (!options_.ordering || moves.size() < 2) return;
  std::vector<std::pair<int, clTilePair>> scored;
  scored.reserve(moves.size());
  for (const clTilePair& m : moves) {
    const int noise = noise_ > 0 ? static_cast<int>(SplitMix(noiseState_) % static_cast<uint64_t>(noise_)) : 0;
    scored.push_back({Score(m) + noise, m});
  }
  std::stable_sort(scored.begin(), scored.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  for (std::size_t k = 0; k < moves.size(); ++k) moves[k] = scored[k].second;
}

bool clSolver::Lost(uint64_t hash) const {
  if (lost_.empty()) return false;
  const std::size_t mask = lost_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    if (lost_[i] == hash) return true;
    if (lost_[i] == 0) return false;
  }
}

void clSolver::MarkLost(uint64_t hash) {
  if ((lostCount_ + 1) * 2 > lost_.size()) {
    if (lost_.size() >= kMaxLostSlots) return;  // full: the search goes on, only slower
    std::vector<uint64_t> old(lost_.size() * 2, 0);
    old.swap(lost_);
    lostCount_ = 0;
    for (uint64_t h : old) {
      if (h != 0) MarkLost(h);
    }
  }
  const std::size_t mask = lost_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    if (lost_[i] == hash) return;
    if (lost_[i] == 0) {
      lost_[i] = hash;
      ++lostCount_;
      return;
    }
  }
}

bool clSolver::Search() {
  if (OverBudget()) return false;
  ++nodes_;
  if (left_ == 0) return true;
  const uint64_t entry = hash_;
  if (options_.transpositions && Lost(entry)) return false;
  std::vector<clTilePair> forced;
  if (options_.forcedTakes) TakeForced(forced);
  if (left_ == 0) return true;
  if (!(options_.deadlocks && Deadlocked())) {
    std::vector<clTilePair> moves;
    Moves(moves);
    for (const clTilePair& m : moves) {
      Take(m.a, m.b);
      path_.push_back(m);
      if (Search()) return true;
      path_.pop_back();
      PutBack(m.a, m.b);
      if (stopped_ || givenUp_) break;
    }
  }
  for (auto it = forced.rbegin(); it != forced.rend(); ++it) {
    PutBack(it->a, it->b);
    path_.pop_back();
  }
  // Hashes stand for sets of removed places: 64 bits make a false match
  // vanishingly rare, and only a position fully searched is stored.
  if (!stopped_ && !givenUp_ && options_.transpositions) MarkLost(entry);
  return false;
}

clSolveResult clSolver::Solve(const clSolveBudget& budget) {
  budget_ = budget;
  nodes_ = 0;
  stopped_ = false;
  path_.clear();
  lost_.assign(std::size_t{1} << 12, 0);
  lostCount_ = 0;
  deadline_ = budget.milliseconds > 0 ? NowMs() + budget.milliseconds : 0;
  clSolveResult result;
  // A class with an odd count in play leaves a tile behind whatever is done.
  const bool odd = std::any_of(remaining_.begin(), remaining_.end(), [](int n) { return n % 2 != 0; });
  bool won = false;
  // Runs of growing length, each after the first with its order shaken up,
  // so that one bad early choice cannot hold the whole budget; lost
  // positions found by any run stay known. Only a run that ends by itself
  // can prove a loss, and the runs grow until one does.
  int64_t length = kFirstRun;
  noiseState_ = 0x0DDBA11ULL;
  for (int run = 0; !odd; ++run) {
    givenUp_ = false;
    runEnd_ = options_.restarts ? nodes_ + length : INT64_MAX;
    noise_ = run == 0 ? 0 : kNoise;
    won = Search();
    if (won || stopped_ || !givenUp_) break;
    length *= 2;
  }
  result.answer = won ? SolveAnswer::kWinnable : (stopped_ ? SolveAnswer::kUndecided : SolveAnswer::kUnwinnable);
  result.nodes = nodes_;
  if (budget_.progress) budget_.progress->store(nodes_, std::memory_order_relaxed);
  if (won) {
    result.pairs = path_;
    // The solver's board goes back to where it started, for another search.
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) PutBack(it->a, it->b);
  }
  path_.clear();
  lost_.clear();
  lost_.shrink_to_fit();
  return result;
}
