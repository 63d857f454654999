#include "matching/solver.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <memory>
#include <numeric>
#include <new>
#include <system_error>
#include <thread>

#include "graphics/tileface.h"

namespace {

constexpr int kClasses = tileface::kMatchClasses;
static_assert(kClasses <= 64, "a class set is one 64-bit word");
// Time and the cancel flag are read once per this many nodes.
constexpr int64_t kCheckEvery = 256;
// The weights of a pair in ordering (Score), and how much the order of
// pairs is shaken in later runs and more in playouts.
constexpr int kFreedWeight = 1024, kUnderWeight = 128, kRowWeight = 64;
constexpr int kNoise = 2 * 4096;
constexpr int kPlayoutNoise = 4 * 4096;
// The table of lost positions starts small (a quick search stays quick)
// and doubles up to this many slots (8 bytes each); once full, new entries
// overwrite old ones within a short probe.
constexpr std::size_t kFirstLostSlots = std::size_t{1} << 12;
constexpr std::size_t kMaxLostSlots = std::size_t{1} << 22;
constexpr std::size_t kProbe = 8;
// Pairs of tiles of one class numbered for the waiting rows at most: the
// rows take pairs squared bits (8 MB here). A board with more (a class of
// hundreds of tiles) goes without the check for waiting cycles.
constexpr std::size_t kMaxPairs = std::size_t{1} << 13;
// Ways of pairing up are tried only with this many classes of four or fewer
// left open: late in a game, where trying them is cheap and cuts most.
constexpr int kProbeClasses = 4;
// Nodes two searches get through in a millisecond at most (about 1,000
// here): the shared table is sized for what the budget allows.
constexpr int64_t kNodesPerMs = 2000;
// WideClears() looks at this many sets of tiles for one node.
constexpr int64_t kWideWork = 16;

// Bits set in a set of words (a builtin would be a library call without
// the processor's own instruction switched on).
int PopCount(const uint64_t* words, std::size_t n) {
  int count = 0;
  for (std::size_t w = 0; w < n; ++w) {
    uint64_t x = words[w];
    x = x - ((x >> 1) & 0x5555555555555555ULL);
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    count += static_cast<int>((x * 0x0101010101010101ULL) >> 56);
  }
  return count;
}

uint64_t SplitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// The ways of pairing up the last two or four tiles of a class, t[0..n),
// into a class check: `apart(x, y)` when the two can be taken together,
// `first(a, b, c, d)` when a tile of pair (a, b) must leave before one of
// (c, d) (two pairs each first can never both go), `id` a pair's number.
template <class Check, class Apart, class First, class Id>
void PairUp(const int* t, int n, const Apart& apart, const First& first, const Id& id, Check& out) {
  if (n == 2) {
    out.dead = !apart(t[0], t[1]);
    out.must[out.count++] = id(t[0], t[1]);
    return;
  }
  static constexpr int kWays[3][4] = {{0, 1, 2, 3}, {0, 2, 1, 3}, {0, 3, 1, 2}};
  int ways = 0, way = 0;
  for (int w = 0; w < 3; ++w) {
    const int* q = kWays[w];
    const int a = t[q[0]], b = t[q[1]], x = t[q[2]], y = t[q[3]];
    if (!apart(a, b) || !apart(x, y)) continue;
    if (first(a, b, x, y) && first(x, y, a, b)) continue;
    out.way[ways][0] = id(a, b);
    out.way[ways][1] = id(x, y);
    ++ways, way = w;
  }
  out.ways = static_cast<int8_t>(ways);
  out.dead = ways == 0;
  if (ways == 1) {
    const int* q = kWays[way];
    out.must[out.count++] = id(t[q[0]], t[q[1]]);
    out.must[out.count++] = id(t[q[2]], t[q[3]]);
  }
}

// The number of the pair of members x < y within its class's pairs
// (PairId adds the class's first number).
constexpr int MemberPair(int x, int y) { return y * (y - 1) / 2 + x; }

int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Lost positions seen by both searches: written and read without locks (a
// slot holds a whole hash or nothing; one overwritten by the other thread
// is only a position searched again).
struct clSolver::SharedLost {
  explicit SharedLost(std::size_t n) : slots(n, 0), mask(n - 1) {}
  std::atomic_ref<uint64_t> Slot(std::size_t i) { return std::atomic_ref<uint64_t>(slots[i]); }
  std::vector<uint64_t, clHugePageAllocator<uint64_t>> slots;
  std::size_t mask;
};

struct clSolver::Helper {
  Helper() = default;
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;
  // A search left by an exception still stops its helper before the
  // helper's solver goes.
  ~Helper() {
    if (thread.joinable()) {
      stop.store(true, std::memory_order_relaxed);
      thread.join();
    }
  }
  std::unique_ptr<clSolver> solver;
  std::atomic<bool> stop{false};      // the first search has its answer
  std::atomic<bool> mainStop{false};  // the helper has its answer
  std::atomic<int64_t> pool{0};       // nodes neither has drawn yet
  // Made by the helper (its first work, off the first search's thread) and
  // taken up by the first search once ready.
  std::shared_ptr<SharedLost> table;
  std::atomic<bool> tableReady{false};
  SolveAnswer answer = SolveAnswer::kUndecided;  // read after the join
  std::thread thread;
};

clSolver::clSolver(const clLayout& board, clSolveOptions options) : options_(options) {
  count_ = board.Count();
  const auto n = static_cast<std::size_t>(count_);
  places_.resize(n);
  links_.resize(n);
  keys_.resize(n);
  remaining_.assign(kClasses, 0);
  freeCount_.assign(kClasses, 0);
  forbidCount_.assign(kClasses, 0);
  checks_.assign(kClasses, ClassCheck{});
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
      classesLeft_ |= uint64_t{1} << p.cls;
      ++left_;
      hash_ ^= keys_[static_cast<std::size_t>(i)] = SplitMix(seed) | 1;
    } else {
      keys_[static_cast<std::size_t>(i)] = SplitMix(seed) | 1;
    }
  }
  // The board's own free rule, kept up to date by counting: a place is free
  // with nothing in play higher in its coverList and not both a left and a
  // right neighbour in play.
  std::vector<std::vector<int>> up(n);
  for (int i = 0; i < count_; ++i) {
    Place& p = places_[static_cast<std::size_t>(i)];
    const int32_t* list = board.CoverList(i);
    for (int k = 0; k < clLayout::kListSize && list[k] >= 0 && list[k] < count_; ++k) {
      const Place& other = places_[static_cast<std::size_t>(list[k])];
      const Side side = other.z > p.z ? kUp : (other.x < p.x ? kLeft : kRight);
      links_[static_cast<std::size_t>(list[k])].push_back({i, side});
      if (side == kUp) up[static_cast<std::size_t>(i)].push_back(list[k]);
      if (!other.inPlay) continue;
      ++(side == kUp ? p.up : side == kLeft ? p.left : p.right);
    }
  }
  // On top of a place: the higher places in play in its coverList, and what
  // lies on those in turn. Taking places from the highest level down,
  // everything above a place is complete before the place is reached. Only
  // chains of tiles in play count: a tile over a place out of play holds
  // nothing below that place. During a search such a chain stays whole as
  // long as its top is in play, since each tile of it is held by the one
  // above.
  words_ = (n + 63) / 64;
  above_.assign(n * words_, 0);
  onTop_.resize(n);
  std::vector<int> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return places_[static_cast<std::size_t>(a)].z > places_[static_cast<std::size_t>(b)].z;
  });
  for (int i : order) {
    if (!places_[static_cast<std::size_t>(i)].inPlay) continue;
    uint64_t* mine = &above_[static_cast<std::size_t>(i) * words_];
    for (int k : up[static_cast<std::size_t>(i)]) {
      if (!places_[static_cast<std::size_t>(k)].inPlay) continue;
      const uint64_t* theirs = &above_[static_cast<std::size_t>(k) * words_];
      for (std::size_t w = 0; w < words_; ++w) mine[w] |= theirs[w];
      mine[static_cast<std::size_t>(k) / 64] |= uint64_t{1} << (k % 64);
    }
  }
  MeasureRows();
  MeasureSides();
  NumberPairs();
  for (int i = 0; i < count_; ++i) SetFree(i, FreeNow(places_[static_cast<std::size_t>(i)]));
  FindGroups();
  for (int i = 0; i < count_; ++i) {
    for (int j = 0; j < count_; ++j) {
      if (!Above(j, i)) continue;
      onTop_[static_cast<std::size_t>(i)].push_back(j);
      ++places_[static_cast<std::size_t>(j)].under;
    }
  }
}

// A tile with neighbours in play on both sides leaves only once one side is
// gone, and a neighbour that has this tile on its other side can itself
// only leave from the far side: so a whole side of the row goes before the
// tile, with whatever lies on that side. What lies on both sides must go
// first either way. Only neighbours that name each other count, on one
// level. As with the stacks, these sets stay true during a search: a tile
// of them still in play means the chain to it is still whole.
void clSolver::MeasureSides() {
  const auto n = static_cast<std::size_t>(count_);
  sideSets_.assign(2 * n * words_, 0);
  before_ = above_;
  if (!options_.rows) return;
  // Whether `from` has `to` in its coverList on the given side.
  const auto names = [this](int from, int to, Side side) {
    for (const Link& l : links_[static_cast<std::size_t>(to)]) {
      if (l.place == from && l.side == side) return true;
    }
    return false;
  };
  std::vector<int> order;
  for (int i = 0; i < count_; ++i) {
    if (places_[static_cast<std::size_t>(i)].inPlay) order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
    return places_[static_cast<std::size_t>(a)].x < places_[static_cast<std::size_t>(b)].x;
  });
  // Left sides from the left end, right sides from the right end: a
  // neighbour's side is complete before the tile needs it.
  for (int pass = 0; pass < 2; ++pass) {
    const Side near = pass == 0 ? kLeft : kRight, far = pass == 0 ? kRight : kLeft;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const int i = order[pass == 0 ? k : order.size() - 1 - k];
      const Place& p = places_[static_cast<std::size_t>(i)];
      uint64_t* mine = SideSet(i, pass);
      // links_[i] holds who names i: m names i on its far side, and i
      // names m on its near side.
      for (const Link& l : links_[static_cast<std::size_t>(i)]) {
        const int m = l.place;
        const Place& q = places_[static_cast<std::size_t>(m)];
        if (l.side != far || !q.inPlay || q.z != p.z || !names(i, m, near)) continue;
        const uint64_t* theirs = SideSet(m, pass);
        const uint64_t* above = &above_[static_cast<std::size_t>(m) * words_];
        for (std::size_t w = 0; w < words_; ++w) mine[w] |= theirs[w] | above[w];
        mine[static_cast<std::size_t>(m) / 64] |= uint64_t{1} << (m % 64);
      }
    }
  }
  for (int i = 0; i < count_; ++i) {
    uint64_t* mine = &before_[static_cast<std::size_t>(i) * words_];
    const uint64_t* left = SideSet(i, 0);
    const uint64_t* right = SideSet(i, 1);
    for (std::size_t w = 0; w < words_; ++w) mine[w] |= left[w] & right[w];
  }
}

// Every two tiles of a class in play get a number, for sets of pairs.
void clSolver::NumberPairs() {
  memberIndex_.assign(places_.size(), -1);
  inPlayMask_.assign(kClasses, 0);
  freeMask_.assign(kClasses, 0);
  classBase_.assign(kClasses, 0);
  pairTiles_.clear();
  for (int c = 0; c < kClasses; ++c) {
    const std::vector<int>& m = members_[static_cast<std::size_t>(c)];
    classBase_[static_cast<std::size_t>(c)] = static_cast<int>(pairTiles_.size());
    for (std::size_t j = 0; j < m.size(); ++j) {
      memberIndex_[static_cast<std::size_t>(m[j])] = static_cast<int>(j);
      if (j < 32) inPlayMask_[static_cast<std::size_t>(c)] |= 1U << j;
      for (std::size_t i = 0; i < j; ++i) pairTiles_.push_back({m[i], m[j]});
    }
  }
  forbidden_.assign(pairTiles_.size(), 0);
  stuck_.assign(kClasses, 0);
  first_.assign(kClasses, 0);
  for (int c = 0; c < kClasses; ++c) {
    const std::vector<int>& m = members_[static_cast<std::size_t>(c)];
    if (m.size() > 8) continue;
    for (std::size_t x = 0; x < m.size(); ++x) {
      for (std::size_t y = 0; y < m.size(); ++y) {
        if (Before(m[x], m[y])) first_[static_cast<std::size_t>(c)] |= uint64_t{1} << (8 * x + y);
        if (Before(m[x], m[y]) || Before(m[y], m[x])) stuck_[static_cast<std::size_t>(c)] |= uint64_t{1} << (8 * x + y);
      }
    }
  }
  if (pairTiles_.size() > kMaxPairs) pairTiles_.clear();
  pairWords_ = (pairTiles_.size() + 63) / 64;
  waitRows_.assign(pairTiles_.size() * pairWords_, 0);
  waitRowReady_.assign(pairTiles_.size(), 0);
  pending_.assign(pairWords_, 0);
  mustSet_.assign(pairWords_, 0);
  savedMarks_.assign(static_cast<std::size_t>(left_ / 2 + 1), SavedMark{});
  mustCount_ = 0;
  mustClasses_ = deadClasses_ = choiceClasses_ = 0;
  stale_ = ~uint64_t{0};
  for (ClassCheck& check : checks_) check = ClassCheck{};
  seen_.assign(pairWords_, 0);
  mark_.assign(pairTiles_.size(), 0);
  trail_.resize(pairTiles_.size());
  roots_.assign(2 * pairWords_, 0);
  markBase_ = 0;
  acyclicDepths_ = static_cast<std::size_t>(left_ / 2 + 1);
  acyclic_.assign(acyclicDepths_ * pairWords_, 0);
}

// The size of the row a place is in: the places in play joined to it by
// left and right neighbours.
void clSolver::MeasureRows() {
  std::vector<int> row(places_.size(), -1), size;
  for (int i = 0; i < count_; ++i) {
    if (row[static_cast<std::size_t>(i)] >= 0 || !places_[static_cast<std::size_t>(i)].inPlay) continue;
    const int id = static_cast<int>(size.size());
    size.push_back(0);
    row[static_cast<std::size_t>(i)] = id;
    ids_.assign(1, i);
    while (!ids_.empty()) {
      const int k = ids_.back();
      ids_.pop_back();
      ++size.back();
      for (const Link& l : links_[static_cast<std::size_t>(k)]) {
        const auto at = static_cast<std::size_t>(l.place);
        if (l.side == kUp || row[at] >= 0 || !places_[at].inPlay) continue;
        row[at] = id;
        ids_.push_back(l.place);
      }
    }
  }
  for (int i = 0; i < count_; ++i) {
    const int id = row[static_cast<std::size_t>(i)];
    if (id >= 0) places_[static_cast<std::size_t>(i)].row = size[static_cast<std::size_t>(id)];
  }
}

[[gnu::always_inline]] inline void clSolver::SetFree(int id, bool free) {
  Place& p = places_[static_cast<std::size_t>(id)];
  if (p.free == free) return;
  p.free = free;
  const int step = free ? 1 : -1;
  totalFree_ += step;
  if (p.cls >= 0) {
    const int member = memberIndex_[static_cast<std::size_t>(id)];
    if (member < 32) freeMask_[static_cast<std::size_t>(p.cls)] ^= 1U << member;
    const int f = freeCount_[static_cast<std::size_t>(p.cls)] += step;
    const uint64_t bit = uint64_t{1} << p.cls;
    pairable_ = f >= 2 ? pairable_ | bit : pairable_ & ~bit;
  }
}

void clSolver::Remove(int id) {
  SetFree(id, false);
  Place& p = places_[static_cast<std::size_t>(id)];
  p.inPlay = false;
  if (memberIndex_[static_cast<std::size_t>(id)] < 32) {
    inPlayMask_[static_cast<std::size_t>(p.cls)] &= ~(1U << memberIndex_[static_cast<std::size_t>(id)]);
  }
  if (--remaining_[static_cast<std::size_t>(p.cls)] == 0) classesLeft_ &= ~(uint64_t{1} << p.cls);
  Touch(p.cls);
  groupDirty_ |= uint64_t{1} << p.cls;
  hash_ ^= keys_[static_cast<std::size_t>(id)];
  for (const Link& l : links_[static_cast<std::size_t>(id)]) {
    Place& q = places_[static_cast<std::size_t>(l.place)];
    --(l.side == kUp ? q.up : l.side == kLeft ? q.left : q.right);
    SetFree(l.place, FreeNow(q));
  }
}

void clSolver::Restore(int id) {
  Place& p = places_[static_cast<std::size_t>(id)];
  p.inPlay = true;
  if (memberIndex_[static_cast<std::size_t>(id)] < 32) {
    inPlayMask_[static_cast<std::size_t>(p.cls)] |= 1U << memberIndex_[static_cast<std::size_t>(id)];
  }
  ++remaining_[static_cast<std::size_t>(p.cls)];
  classesLeft_ |= uint64_t{1} << p.cls;
  Touch(p.cls);
  groupDirty_ |= uint64_t{1} << p.cls;
  hash_ ^= keys_[static_cast<std::size_t>(id)];
  for (const Link& l : links_[static_cast<std::size_t>(id)]) {
    Place& q = places_[static_cast<std::size_t>(l.place)];
    ++(l.side == kUp ? q.up : l.side == kLeft ? q.left : q.right);
    SetFree(l.place, FreeNow(q));
  }
  SetFree(id, FreeNow(p));
}

// A class's tiles or ruled-out pairs changed: its check is out of date.
void clSolver::Touch(int cls) { stale_ |= uint64_t{1} << cls; }

void clSolver::Forbid(const clTilePair& pair) {
  forbid_.push_back(pair);
  ++forbidden_[static_cast<std::size_t>(PairId(pair.a, pair.b))];
  ++forbidCount_[static_cast<std::size_t>(places_[static_cast<std::size_t>(pair.a)].cls)];
  Touch(places_[static_cast<std::size_t>(pair.a)].cls);
}

void clSolver::Allow() {
  const clTilePair pair = forbid_.back();
  forbid_.pop_back();
  --forbidden_[static_cast<std::size_t>(PairId(pair.a, pair.b))];
  --forbidCount_[static_cast<std::size_t>(places_[static_cast<std::size_t>(pair.a)].cls)];
  Touch(places_[static_cast<std::size_t>(pair.a)].cls);
}

bool clSolver::Forbidden(int a, int b) const {
  if (forbidCount_[static_cast<std::size_t>(places_[static_cast<std::size_t>(a)].cls)] == 0) return false;
  return forbidden_[static_cast<std::size_t>(PairId(a, b))] != 0;
}

void clSolver::Take(int a, int b) {
  Remove(a);
  Remove(b);
  left_ -= 2;
}

void clSolver::PutBack(int a, int b) {
  Restore(b);
  Restore(a);
  left_ += 2;
}

bool clSolver::OverBudget() {
  if (stopped_ || givenUp_) return true;
  if (!NodesLeft()) return stopped_ = true;
  if (nodes_ >= runEnd_) return givenUp_ = true;
  if (nodes_ % kCheckEvery == 0) {
    if (budget_.progress) {
      budget_.progress->fetch_add(nodes_ - published_, std::memory_order_relaxed);
      published_ = nodes_;
    }
    if (budget_.cancel && budget_.cancel->load(std::memory_order_relaxed)) return stopped_ = true;
    if (stop_ && stop_->load(std::memory_order_relaxed)) return stopped_ = true;
    if (deadline_ > 0 && NowMs() >= deadline_) return stopped_ = true;
    if (helper_ && !shared_ && helper_->tableReady.load(std::memory_order_acquire)) ShareLost(helper_->table);
  }
  return false;
}

// From now on the lost positions go to the table both searches see, with
// those found so far.
void clSolver::ShareLost(std::shared_ptr<SharedLost> table) {
  decltype(lost_) mine;
  mine.swap(lost_);
  lostCount_ = 0;
  shared_ = std::move(table);
  for (uint64_t h : mine) {
    if (h != 0) MarkLost(h);
  }
}

// Whether another node may be searched; with a helper, more are drawn from
// the shared pool when this search's share runs out.
bool clSolver::NodesLeft() {
  if (nodes_ < nodeLimit_) return true;
  if (pool_ == nullptr) return false;
  int64_t have = pool_->load(std::memory_order_relaxed);
  int64_t take = 0;
  do {
    take = std::min(have, kCheckEvery);
    if (take <= 0) return false;
  } while (!pool_->compare_exchange_weak(have, have - take, std::memory_order_relaxed));
  nodeLimit_ += take;
  return true;
}

// Every tile of a class in play and free at once: taking them all now is
// never worse. Removing tiles only ever frees others, so any clearing order
// stays legal with these pairs moved to its front, and any two tiles of one
// class match. The count of a class in play is even whenever the board can
// still be cleared, so the tiles pair up. The pairs go on path_.
void clSolver::TakeForced() {
  for (bool again = true; again;) {
    again = false;
    for (uint64_t classes = pairable_; classes != 0; classes &= classes - 1) {
      const int c = __builtin_ctzll(classes);
      const int n = remaining_[static_cast<std::size_t>(c)];
      if (n % 2 != 0 || freeCount_[static_cast<std::size_t>(c)] != n) continue;
      ids_.clear();
      for (int i : members_[static_cast<std::size_t>(c)]) {
        if (places_[static_cast<std::size_t>(i)].inPlay) ids_.push_back(i);
      }
      for (std::size_t k = 0; k + 1 < ids_.size(); k += 2) {
        Take(ids_[k], ids_[k + 1]);
        path_.push_back({ids_[k], ids_[k + 1]});
      }
      again = true;
    }
  }
}

// One class on its own: whether it can still pair up, and the pairs it must
// take when only one way is left.
void clSolver::CheckClass(int c, ClassCheck& out) const {
  out = ClassCheck{};
  const int n = remaining_[static_cast<std::size_t>(c)];
  if (n <= 4 && members_[static_cast<std::size_t>(c)].size() <= 8) return SmallCheck(c, out);
  int t[4], k = 0;
  for (int i : members_[static_cast<std::size_t>(c)]) {
    if (!places_[static_cast<std::size_t>(i)].inPlay) continue;
    if (k < 4) t[k] = i;
    ++k;
  }
  if (n > 4) {
    // A tile that can go with none of the others.
    for (int i : members_[static_cast<std::size_t>(c)]) {
      if (!places_[static_cast<std::size_t>(i)].inPlay) continue;
      bool partner = false;
      for (int j : members_[static_cast<std::size_t>(c)]) {
        partner = j != i && places_[static_cast<std::size_t>(j)].inPlay && !NeverTogether(i, j);
        if (partner) break;
      }
      if (!partner) {
        out.dead = true;
        return;
      }
    }
    return;
  }
  const auto apart = [this](int x, int y) { return !NeverTogether(x, y); };
  const auto first = [this](int a, int b, int c, int d) {
    return Before(a, c) || Before(a, d) || Before(b, c) || Before(b, d);
  };
  const auto id = [this](int x, int y) { return static_cast<int16_t>(PairId(x, y)); };
  PairUp(t, n, apart, first, id, out);
}

// CheckClass() for the last four or fewer of a class of at most eight,
// from its members' bits: stuck_ for two tiles never free at once, first_
// for one that must leave before the other, pairs ruled out by number.
void clSolver::SmallCheck(int c, ClassCheck& out) const {
  const auto at = static_cast<std::size_t>(c);
  const uint64_t stuck = stuck_[at], first = first_[at];
  const uint8_t* forbidden = forbidCount_[at] > 0 ? &forbidden_[static_cast<std::size_t>(classBase_[at])] : nullptr;
  int t[4], k = 0;
  for (uint32_t in = inPlayMask_[at]; in != 0 && k < 4; in &= in - 1) t[k++] = __builtin_ctz(in);
  const auto apart = [&](int x, int y) {
    return !((stuck >> (8 * x + y)) & 1U) && !(forbidden && forbidden[MemberPair(x, y)] != 0);
  };
  // Whether a tile of pair (a, b) must leave before one of (c, d).
  const auto before = [first](int a, int b, int c, int d) {
    const uint64_t from = (uint64_t{0xFF} << (8 * a)) | (uint64_t{0xFF} << (8 * b));
    const uint64_t to = (uint64_t{0x0101010101010101} << c) | (uint64_t{0x0101010101010101} << d);
    return (first & from & to) != 0;
  };
  const int base = classBase_[at];
  const auto id = [base](int x, int y) { return static_cast<int16_t>(base + MemberPair(x, y)); };
  PairUp(t, k, apart, before, id, out);
}

// Positions that can never be cleared, found from the stacking and the
// rows alone. A tile lying on another (directly, or through tiles in play
// between them), or on both sides of it in its row, must leave first, so
// those two can never be taken together. So:
// - a class of two or four whose every way of pairing up joins two such
//   tiles, or makes two pairs that must each go before the other, can
//   never be cleared (nor, in a larger class, a tile that can go with no
//   other tile of its class);
// - a class of two or four with only one way left of pairing up must take
//   exactly those pairs; a pair that must wait for another such pair (see
//   Waits) in a cycle can never be met;
// - late in a game, the ways of the other classes of four are tried
//   against those pairs (Probe).
// A pair ruled out below a node counts as two tiles never taken together.
bool clSolver::Deadlocked(bool probe) {
  // A class gone has no pairs left to take.
  for (uint64_t gone = mustClasses_ & ~classesLeft_; gone != 0; gone &= gone - 1) SetCheck(__builtin_ctzll(gone), ClassCheck{});
  // A class is looked at again only when its tiles or its ruled-out pairs
  // changed.
  for (uint64_t classes = stale_ & classesLeft_; classes != 0; classes &= classes - 1) {
    const int c = __builtin_ctzll(classes);
    ClassCheck fresh;
    CheckClass(c, fresh);
    SetCheck(c, fresh);
  }
  stale_ &= ~classesLeft_;
  if ((deadClasses_ & classesLeft_) != 0) return true;
  if (options_.classPairs && GroupsDead()) return true;
  if (pairTiles_.empty()) return false;  // too many pairs to number
  if (mustCount_ >= 2 && Waiting()) return true;
  const uint64_t choices = choiceClasses_ & classesLeft_;
  if (!probe || !options_.probes || mustCount_ == 0 || PopCount(&choices, 1) > kProbeClasses) return false;
  choices_.clear();
  for (uint64_t classes = choices; classes != 0; classes &= classes - 1) choices_.push_back(__builtin_ctzll(classes));
  return Probe();
}

// A class's check replaced, and its pairs that must be taken in mustSet_
// with it; the check it had goes on the undo list.
void clSolver::SetCheck(int c, const ClassCheck& check) {
  undo_.push_back({c, checks_[static_cast<std::size_t>(c)]});
  PutCheck(c, check);
}

void clSolver::PutCheck(int c, const ClassCheck& check) {
  ClassCheck& old = checks_[static_cast<std::size_t>(c)];
  if (pairWords_ > 0) {
    for (int m = 0; m < old.count; ++m) mustSet_[static_cast<std::size_t>(old.must[m]) / 64] ^= uint64_t{1} << (old.must[m] % 64);
    for (int m = 0; m < check.count; ++m) mustSet_[static_cast<std::size_t>(check.must[m]) / 64] ^= uint64_t{1} << (check.must[m] % 64);
  }
  mustCount_ += check.count - old.count;
  const uint64_t bit = uint64_t{1} << c;
  mustClasses_ = check.count > 0 ? mustClasses_ | bit : mustClasses_ & ~bit;
  deadClasses_ = check.dead ? deadClasses_ | bit : deadClasses_ & ~bit;
  choiceClasses_ = check.count == 0 && check.ways >= 2 ? choiceClasses_ | bit : choiceClasses_ & ~bit;
  old = check;
}

// Pairs of classes of at most four tiles whose tiles wait on each other
// both ways (only then can the two together fail where each alone would
// not: with waits one way only, the waited-for class can clear first).
void clSolver::FindGroups() {
  groups_.clear();
  groupsOf_.assign(kClasses, {});
  groupDirty_ = 0;
  if (!options_.classPairs) return;
  const auto small = [this](int c) {
    const std::size_t n = members_[static_cast<std::size_t>(c)].size();
    return n >= 2 && n <= 4;
  };
  // Whether a tile of class `c` must wait for some tile of class `d`.
  const auto waitsOn = [this](int c, int d) {
    for (int t : members_[static_cast<std::size_t>(c)]) {
      for (int u : members_[static_cast<std::size_t>(d)]) {
        if (Before(u, t) || InSide(u, t, 0) || InSide(u, t, 1)) return true;
      }
    }
    return false;
  };
  for (int c = 0; c < kClasses; ++c) {
    if (!small(c)) continue;
    for (int d = c + 1; d < kClasses; ++d) {
      if (!small(d) || !waitsOn(c, d) || !waitsOn(d, c)) continue;
      Group g{};
      g.cls[0] = c, g.cls[1] = d;
      for (int k = 0; k < 8; ++k) {
        const std::vector<int>& own = members_[static_cast<std::size_t>(g.cls[k / 4])];
        if (static_cast<std::size_t>(k % 4) >= own.size()) continue;
        const int t = own[static_cast<std::size_t>(k % 4)];
        for (int j = 0; j < 8; ++j) {
          const std::vector<int>& other = members_[static_cast<std::size_t>(g.cls[j / 4])];
          if (j == k || static_cast<std::size_t>(j % 4) >= other.size()) continue;
          const int u = other[static_cast<std::size_t>(j % 4)];
          Relate(u, t, static_cast<uint8_t>(1U << j), g.above[k], g.left[k], g.right[k]);
        }
      }
      const int id = static_cast<int>(groups_.size());
      groupsOf_[static_cast<std::size_t>(c)].push_back({id, d, 0, 4});
      groupsOf_[static_cast<std::size_t>(d)].push_back({id, c, 4, 0});
      groupDirty_ |= (uint64_t{1} << c) | (uint64_t{1} << d);
      groups_.push_back(g);
    }
  }
  groupKnown_.assign(groups_.size() * 256, 0);
}

// Whether the group's tiles left (`state`) can pair up, every other tile
// leaving whenever it likes: a tile can go once none of the group's tiles
// left lies on it and one side of it holds none of them. Any clearing of
// the board does this too, so a group that cannot is a dead end.
bool clSolver::GroupClears(int id, uint8_t state) {
  if (state == 0) return true;
  const Group& g = groups_[static_cast<std::size_t>(id)];
  uint8_t& known = groupKnown_[static_cast<std::size_t>(id) * 256 + state];
  if (known != 0) return known == 1;
  unsigned free = 0;
  for (int k = 0; k < 8; ++k) {
    if (!((state >> k) & 1U)) continue;
    if ((g.above[k] & state) == 0 && ((g.left[k] & state) == 0 || (g.right[k] & state) == 0)) free |= 1U << k;
  }
  bool clears = false;
  for (int h = 0; h < 2 && !clears; ++h) {
    const unsigned mine = (free >> (4 * h)) & 15U;
    for (int a = 0; a < 4 && !clears; ++a) {
      for (int b = a + 1; b < 4 && !clears; ++b) {
        if (((mine >> a) & 1U) && ((mine >> b) & 1U)) {
          clears = GroupClears(id, static_cast<uint8_t>(state & ~((1U << (4 * h + a)) | (1U << (4 * h + b)))));
        }
      }
    }
  }
  known = clears ? 1 : 2;
  return clears;
}

// The groups of every class whose tiles changed since they last cleared
// (pairs ruled out play no part here).
bool clSolver::GroupsDead() {
  for (uint64_t dirty = groupDirty_; dirty != 0; dirty &= dirty - 1) {
    const int c = __builtin_ctzll(dirty);
    const auto at = static_cast<std::size_t>(c);
    const uint32_t mine = inPlayMask_[at] & 15U;
    for (const GroupRef& ref : groupsOf_[at]) {
      const auto state = static_cast<uint8_t>((mine << ref.mineShift) | ((inPlayMask_[static_cast<std::size_t>(ref.other)] & 15U) << ref.otherShift));
      const uint8_t known = groupKnown_[static_cast<std::size_t>(ref.id) * 256 + state];
      if (known == 2 || (known == 0 && !GroupClears(ref.id, state))) return true;
    }
    groupDirty_ &= ~(uint64_t{1} << c);
  }
  return false;
}

// Three or four classes that wait on each other all round (each reaches
// every other by waits; otherwise some of them could clear first and the
// smaller sets, checked too, tell as much), checked as GroupClears does. At
// the start of a search only, and by default only once five runs found
// nothing (some 60,000 nodes): some 30 ms on Standard is worth it then,
// and a set that cannot clear there never can. True when one cannot; false
// too when the budget ran out (stopped_ tells).
bool clSolver::WideGroupsDead() {
  std::vector<int> small;
  for (int c = 0; c < kClasses; ++c) {
    const std::size_t n = members_[static_cast<std::size_t>(c)].size();
    if (n <= 4 && remaining_[static_cast<std::size_t>(c)] >= 2) small.push_back(c);
  }
  const std::size_t k = small.size();
  // waits[i]: the classes (by index in small) some tile of class i waits on.
  std::vector<uint64_t> waits(k, 0);
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = 0; j < k; ++j) {
      for (int t : members_[static_cast<std::size_t>(small[i])]) {
        for (int u : members_[static_cast<std::size_t>(small[j])]) {
          const bool both = places_[static_cast<std::size_t>(t)].inPlay && places_[static_cast<std::size_t>(u)].inPlay;
          if (i != j && both && (Before(u, t) || InSide(u, t, 0) || InSide(u, t, 1))) waits[i] |= uint64_t{1} << j;
        }
      }
    }
  }
  wideSeen_.assign(std::size_t{1} << 16, 0);
  wideClears_.assign(std::size_t{1} << 16, 0);
  wideStamp_ = 0;
  wideWork_ = 0;
  int picked[4];
  int64_t tried = 0;
  // Whether the classes picked all reach each other by waits.
  const auto ring = [&](int size) {
    uint64_t set = 0;
    for (int h = 0; h < size; ++h) set |= uint64_t{1} << picked[h];
    for (int h = 0; h < size; ++h) {
      uint64_t reach = uint64_t{1} << picked[h];
      for (int step = 0; step < size; ++step) {
        uint64_t next = reach;
        for (int g = 0; g < size; ++g) {
          if ((reach >> picked[g]) & 1U) next |= waits[static_cast<std::size_t>(picked[g])] & set;
        }
        reach = next;
      }
      if (reach != set) return false;
    }
    return true;
  };
  // Per two classes (by index in small) and tile of the first: the tiles
  // of the second on it and on its left and right, as Relate finds them,
  // four bits each; worked out once for all the sets.
  struct Rel {
    uint8_t above, left, right;
  };
  std::vector<Rel> rel(k * k * 4, Rel{0, 0, 0});
  for (std::size_t i = 0; i < k; ++i) {
    const std::vector<int>& own = members_[static_cast<std::size_t>(small[i])];
    for (std::size_t j = 0; j < k; ++j) {
      const std::vector<int>& other = members_[static_cast<std::size_t>(small[j])];
      for (std::size_t a = 0; a < own.size(); ++a) {
        Rel& r = rel[(i * k + j) * 4 + a];
        for (std::size_t b = 0; b < other.size(); ++b) {
          if (i == j && a == b) continue;
          Relate(other[b], own[a], static_cast<uint8_t>(1U << b), r.above, r.left, r.right);
        }
      }
    }
  }
  const auto dead = [&](int size) {
    Wide w;
    w.size = size;
    unsigned state = 0;
    for (int x = 0; x < 4 * size; ++x) {
      const auto i = static_cast<std::size_t>(picked[x / 4]);
      const std::vector<int>& own = members_[static_cast<std::size_t>(small[i])];
      if (static_cast<std::size_t>(x % 4) >= own.size()) continue;
      if (!places_[static_cast<std::size_t>(own[static_cast<std::size_t>(x % 4)])].inPlay) continue;
      state |= 1U << x;
      for (int h = 0; h < size; ++h) {
        const Rel& r = rel[(i * k + static_cast<std::size_t>(picked[h])) * 4 + static_cast<std::size_t>(x % 4)];
        w.above[x] = static_cast<uint16_t>(w.above[x] | (r.above << (4 * h)));
        w.left[x] = static_cast<uint16_t>(w.left[x] | (r.left << (4 * h)));
        w.right[x] = static_cast<uint16_t>(w.right[x] | (r.right << (4 * h)));
      }
    }
    if (++wideStamp_ == 0) std::fill(wideSeen_.begin(), wideSeen_.end(), 0), wideStamp_ = 1;
    return !WideClears(w, state);
  };
  // The sets of tiles looked at count as nodes (WideClears), so the node
  // budget bounds this too.
  const auto late = [&] {
    if (!NodesLeft()) return stopped_ = true;
    if (++tried % 64 != 0) return false;
    if (budget_.cancel && budget_.cancel->load(std::memory_order_relaxed)) return stopped_ = true;
    if (stop_ && stop_->load(std::memory_order_relaxed)) return stopped_ = true;
    return deadline_ > 0 && NowMs() >= deadline_ && (stopped_ = true);
  };
  const int n = static_cast<int>(k);
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      for (int c = b + 1; c < n; ++c) {
        picked[0] = a, picked[1] = b, picked[2] = c;
        if (late()) return false;
        if (ring(3) && dead(3)) return true;
      }
    }
  }
  for (int a = 0; a < n; ++a) {
    for (int b = a + 1; b < n; ++b) {
      for (int c = b + 1; c < n; ++c) {
        for (int d = c + 1; d < n; ++d) {
          picked[0] = a, picked[1] = b, picked[2] = c, picked[3] = d;
          if (late()) return false;
          if (ring(4) && dead(4)) return true;
        }
      }
    }
  }
  return false;
}

bool clSolver::WideClears(const Wide& w, unsigned state) {
  if (state == 0) return true;
  if (wideSeen_[state] == wideStamp_) return wideClears_[state] != 0;
  // Every 16 sets looked at count as a node (about as much work); out of
  // nodes, claim nothing (the search ends undecided).
  if (++wideWork_ % kWideWork == 0) {
    if (!NodesLeft()) return stopped_ = true;
    ++nodes_;
  }
  unsigned free = 0;
  for (int x = 0; x < 4 * w.size; ++x) {
    if (!((state >> x) & 1U)) continue;
    if ((w.above[x] & state) == 0 && ((w.left[x] & state) == 0 || (w.right[x] & state) == 0)) free |= 1U << x;
  }
  // A class whose tiles left are all free pairs up at once: taking them
  // first is never worse, as taking tiles only frees others (the count of
  // a class left is even).
  unsigned forced = 0;
  for (int h = 0; h < w.size; ++h) {
    const unsigned mine = (state >> (4 * h)) & 15U;
    if (mine != 0 && ((free >> (4 * h)) & 15U) == mine) forced |= mine << (4 * h);
  }
  bool clears = forced != 0 && WideClears(w, state & ~forced);
  for (int h = 0; h < w.size && !clears && forced == 0; ++h) {
    const unsigned mine = (free >> (4 * h)) & 15U;
    for (int a = 0; a < 4 && !clears; ++a) {
      for (int b = a + 1; b < 4 && !clears; ++b) {
        if (((mine >> a) & 1U) && ((mine >> b) & 1U)) {
          clears = WideClears(w, state & ~((1U << (4 * h + a)) | (1U << (4 * h + b))));
        }
      }
    }
  }
  wideSeen_[state] = wideStamp_;
  wideClears_[state] = clears ? 1 : 0;
  return clears;
}

// A class of four with two or three ways left of pairing up: a way whose
// pairs close a cycle with the pairs that must be taken can never be
// taken. No way left loses; one way left joins the pairs that must be
// taken, which may close off ways of other classes in turn.
bool clSolver::Probe() {
  std::copy(mustSet_.begin(), mustSet_.end(), pending_.begin());
  for (bool changed = true; changed && !choices_.empty();) {
    changed = false;
    for (std::size_t k = 0; k < choices_.size();) {
      const ClassCheck& check = checks_[static_cast<std::size_t>(choices_[k])];
      int alive = 0, last = 0;
      for (int w = 0; w < check.ways; ++w) {
        if (!Loops(check.way[w][0], check.way[w][1]) && !Loops(check.way[w][1], check.way[w][0])) ++alive, last = w;
      }
      if (alive == 0) return std::fill(pending_.begin(), pending_.end(), 0), true;
      if (alive > 1) {
        ++k;
        continue;
      }
      for (int id : check.way[last]) pending_[static_cast<std::size_t>(id) / 64] |= uint64_t{1} << (id % 64);
      choices_[k] = choices_.back();
      choices_.pop_back();
      changed = true;
    }
  }
  // A way kept closes no cycle, so the pairs that must be taken still
  // have none.
  std::fill(pending_.begin(), pending_.end(), 0);
  return false;
}

// Whether pair `id` waits, through pairs that must be taken (pending_) and
// pair `other`, for itself. The pairs that must be taken alone have no
// cycle, so any new one runs through `id` or `other`.
bool clSolver::Loops(int id, int other) {
  const auto bit = [](int x) { return uint64_t{1} << (x % 64); };
  std::fill(seen_.begin(), seen_.end(), 0);
  pending_[static_cast<std::size_t>(other) / 64] |= bit(other);
  open_.assign(1, id);
  bool loop = false;
  while (!open_.empty() && !loop) {
    const uint64_t* row = WaitRow(open_.back());
    open_.pop_back();
    loop = (row[id / 64] & bit(id)) != 0;
    for (std::size_t w = 0; w < pairWords_; ++w) {
      for (uint64_t bits = row[w] & pending_[w] & ~seen_[w]; bits != 0; bits &= bits - 1) {
        open_.push_back(static_cast<int>(w * 64) + __builtin_ctzll(bits));
      }
      seen_[w] |= row[w] & pending_[w];
    }
  }
  // `other` is of a class with no pair that must be taken: never in the set.
  pending_[static_cast<std::size_t>(other) / 64] &= ~bit(other);
  return loop;
}

// Whether pair p must wait for pair q: a tile of q must leave before a
// tile of p, q has a tile on each side of a tile of p in its row, or one
// tile of p is on a side of the other (in its row or on what lies there),
// so the other leaves from its far side and q has a tile there. Nothing
// here changes while the four tiles are in play.
bool clSolver::Waits(const clTilePair& p, const clTilePair& q) const {
  const int a = p.a, b = p.b, c = q.a, d = q.b;
  if (c == a || c == b || d == a || d == b) return false;
  if (Before(c, a) || Before(c, b) || Before(d, a) || Before(d, b)) return true;
  if (!options_.rows) return false;
  for (int x : {a, b}) {
    if ((InSide(c, x, 0) && InSide(d, x, 1)) || (InSide(d, x, 0) && InSide(c, x, 1))) return true;
    // The other tile of p on one side of x: x leaves from the other side.
    const int y = x == a ? b : a;
    for (int side : {0, 1}) {
      if (InSide(y, x, side) && (InSide(c, x, 1 - side) || InSide(d, x, 1 - side))) return true;
    }
  }
  return false;
}

// The pairs a pair waits for, over all pairs of its class's tiles and
// every other class's, worked out when first needed.
void clSolver::FillWaitRow(int id) {
  uint64_t* row = &waitRows_[static_cast<std::size_t>(id) * pairWords_];
  waitRowReady_[static_cast<std::size_t>(id)] = 1;
  const clTilePair& p = pairTiles_[static_cast<std::size_t>(id)];
  // Only pairs with a tile that must go first or on a side of p's tiles
  // can be waited for.
  near_.assign(words_, 0);
  for (int x : {p.a, p.b}) {
    const uint64_t* before = &before_[static_cast<std::size_t>(x) * words_];
    const uint64_t* left = SideSet(x, 0);
    const uint64_t* right = SideSet(x, 1);
    for (std::size_t w = 0; w < words_; ++w) near_[w] |= before[w] | left[w] | right[w];
  }
  for (std::size_t w = 0; w < words_; ++w) {
    for (uint64_t bits = near_[w]; bits != 0; bits &= bits - 1) {
      const int t = static_cast<int>(w * 64) + __builtin_ctzll(bits);
      const int cls = places_[static_cast<std::size_t>(t)].cls;
      if (cls < 0) continue;
      for (int u : members_[static_cast<std::size_t>(cls)]) {
        if (u == t) continue;
        const int q = PairId(t, u);
        if (Waits(p, pairTiles_[static_cast<std::size_t>(q)])) row[q / 64] |= uint64_t{1} << (q % 64);
      }
    }
  }
}

int clSolver::PairId(int a, int b) const {
  int i = memberIndex_[static_cast<std::size_t>(a)], j = memberIndex_[static_cast<std::size_t>(b)];
  if (i > j) std::swap(i, j);
  return classBase_[static_cast<std::size_t>(places_[static_cast<std::size_t>(a)].cls)] + MemberPair(i, j);
}

// The pairs in mustSet_: true when some of them wait for each other in a
// cycle.
bool clSolver::Waiting() {
  const uint64_t* must = mustSet_.data();
  const std::size_t words = pairWords_;
  // The waits between pairs never change, so a set of pairs found free of
  // cycles stays so, and so does every part of it. The last such set found
  // at each depth is kept: a node's set is mostly its parent's. A new
  // cycle runs through a pair outside the set kept, so the walk starts
  // only from those.
  const std::size_t depth = std::min(path_.size(), acyclicDepths_ - 1);
  const auto outside = [&](std::size_t d, uint64_t* out) {
    const uint64_t* known = &acyclic_[d * words];
    uint64_t any = 0;
    for (std::size_t w = 0; w < words; ++w) any |= out[w] = must[w] & ~known[w];
    return any != 0;
  };
  uint64_t* roots = roots_.data();
  if (!outside(depth, roots)) return false;
  if (depth > 0) {
    uint64_t* other = roots + words;
    if (!outside(depth - 1, other) || PopCount(other, words) < PopCount(roots, words)) roots = other;
  }
  // Depth first along the waits, each pair entered once: a pair reached
  // again while still on the way is a cycle.
  bool cycle = false;
  // Marks of this walk: base + 1 on the way, base + 2 done; older ones
  // count as not seen.
  if (markBase_ > UINT32_MAX - 2) std::fill(mark_.begin(), mark_.end(), 0), markBase_ = 0;
  const uint32_t onWay = markBase_ + 1, done = markBase_ + 2;
  markBase_ = done;
  // The way, one step per pair on it (a pair is on it at most once).
  Step* const trail = trail_.data();
  std::size_t top = 0;
  const auto enter = [&](int id) {
    mark_[static_cast<std::size_t>(id)] = onWay;
    const uint64_t* row = WaitRow(id);
    trail[top++] = {id, 0, row, row[0] & must[0]};
  };
  for (std::size_t rw = 0; rw < words && !cycle; ++rw) {
    for (uint64_t bits = roots[rw]; bits != 0 && !cycle; bits &= bits - 1) {
      const int root = static_cast<int>(rw * 64) + __builtin_ctzll(bits);
      if (mark_[static_cast<std::size_t>(root)] >= onWay) continue;
      enter(root);
      while (top > 0) {
        Step& step = trail[top - 1];
        if (step.bits == 0) {
          if (++step.word < words) {
            step.bits = step.row[step.word] & must[step.word];
            continue;
          }
          mark_[static_cast<std::size_t>(step.id)] = done;
          --top;
          continue;
        }
        const int next = static_cast<int>(step.word * 64) + __builtin_ctzll(step.bits);
        step.bits &= step.bits - 1;
        const uint32_t m = mark_[static_cast<std::size_t>(next)];
        if (m == onWay) {
          cycle = true;
          break;
        }
        if (m < onWay) enter(next);
      }
      top = 0;
    }
  }
  if (!cycle) std::copy(must, must + words, acyclic_.begin() + static_cast<std::ptrdiff_t>(depth * words));
  return cycle;
}

// The last four of a class, and the two not in the pair lie one on the
// other: those two can never be taken together, so each must go with one of
// this pair, and taking the pair loses.
bool clSolver::Locked(int cls, int a, int b) const {
  if (remaining_[static_cast<std::size_t>(cls)] != 4) return false;
  int other[2], k = 0;
  for (int i : members_[static_cast<std::size_t>(cls)]) {
    if (i != a && i != b && places_[static_cast<std::size_t>(i)].inPlay && k < 2) other[k++] = i;
  }
  return k == 2 && (Before(other[0], other[1]) || Before(other[1], other[0]));
}

// Two tiles that can never be free at once: one must leave before the
// other, or the pair is ruled out below this node.
bool clSolver::NeverTogether(int a, int b) const {
  return Before(a, b) || Before(b, a) || Forbidden(a, b);
}

// The classes' checks as they stand, kept per depth of path_ (a node's
// children all lie deeper) as the length of the undo list and the classes
// out of date, and put back when the board is as it was. The two go back
// together, so a check still counts as up to date only for the board it
// was made on.
void clSolver::SaveChecks(std::size_t depth) { savedMarks_[depth] = {undo_.size(), stale_}; }

void clSolver::RestoreChecks(std::size_t depth) {
  const SavedMark& mark = savedMarks_[depth];
  for (; undo_.size() > mark.undo; undo_.pop_back()) PutCheck(undo_.back().cls, undo_.back().check);
  stale_ = mark.stale;
}

// Moves() for a class of at most eight tiles, from the sets of its tiles
// free and in play: a pair of two free tiles, not ruled out, and not Locked
// (the last four, the other two stuck: stuck_ holds, per two members, one
// that must leave before the other).
void clSolver::SmallClassMoves(int c) {
  const auto at = static_cast<std::size_t>(c);
  const std::vector<int>& members = members_[at];
  const uint32_t free = freeMask_[at];
  const bool four = options_.lockedPairs && remaining_[at] == 4;
  const uint8_t* forbidden = forbidCount_[at] > 0 ? &forbidden_[static_cast<std::size_t>(classBase_[at])] : nullptr;
  for (uint32_t as = free; as != 0; as &= as - 1) {
    const int i = __builtin_ctz(as);
    for (uint32_t bs = free & ~((2U << i) - 1); bs != 0; bs &= bs - 1) {
      const int j = __builtin_ctz(bs);
      if (four) {
        const uint32_t others = inPlayMask_[at] & ~((1U << i) | (1U << j));
        const int x = __builtin_ctz(others), y = 31 - __builtin_clz(others);
        if ((stuck_[at] >> (8 * x + y)) & 1U) continue;
      }
      if (forbidden && forbidden[MemberPair(i, j)] != 0) continue;
      moves_.push_back({members[static_cast<std::size_t>(i)], members[static_cast<std::size_t>(j)]});
    }
  }
}

// Tiles that become free when the pair goes, the tiles lying under it
// (stacks are the hard part of a board), and the size of the rows it is in
// (a long row opens only from its ends).
int clSolver::Score(const clTilePair& move) {
  // Counted on the neighbours' counts alone, put back after: taking tiles
  // only frees others, so each neighbour turns free at most once.
  int freed = 0;
  for (int id : {move.a, move.b}) {
    for (const Link& l : links_[static_cast<std::size_t>(id)]) {
      Place& q = places_[static_cast<std::size_t>(l.place)];
      const bool was = FreeNow(q);
      --(l.side == kUp ? q.up : l.side == kLeft ? q.left : q.right);
      if (!was && FreeNow(q)) ++freed;
    }
  }
  for (int id : {move.a, move.b}) {
    for (const Link& l : links_[static_cast<std::size_t>(id)]) {
      Place& q = places_[static_cast<std::size_t>(l.place)];
      ++(l.side == kUp ? q.up : l.side == kLeft ? q.left : q.right);
    }
  }
  const Place& x = places_[static_cast<std::size_t>(move.a)];
  const Place& y = places_[static_cast<std::size_t>(move.b)];
  return freed * kFreedWeight + (x.under + y.under) * kUnderWeight + (x.row + y.row) * kRowWeight;
}

// The pairs that can be taken now, appended to moves_ (scores_ alongside),
// best first.
void clSolver::Moves() {
  const std::size_t begin = moves_.size();
  // Any clearing pairs up the tiles of each class. In a class with more
  // tiles free than blocked, one of those pairs joins two tiles free now,
  // and it can be taken first: so only that class's pairs need trying. The
  // class with the fewest pairs is taken.
  int only = -1, fewest = INT_MAX;
  if (options_.oneClass) {
    for (uint64_t classes = pairable_; classes != 0; classes &= classes - 1) {
      const int c = __builtin_ctzll(classes);
      const int f = freeCount_[static_cast<std::size_t>(c)];
      if (2 * f <= remaining_[static_cast<std::size_t>(c)]) continue;
      if (f * (f - 1) < fewest) fewest = f * (f - 1), only = c;
    }
  }
  for (uint64_t classes = only < 0 ? pairable_ : uint64_t{1} << only; classes != 0; classes &= classes - 1) {
    const int c = __builtin_ctzll(classes);
    const std::vector<int>& members = members_[static_cast<std::size_t>(c)];
    if (members.size() <= 8) {
      SmallClassMoves(c);
      continue;
    }
    ids_.clear();
    for (int i : members) {
      if (places_[static_cast<std::size_t>(i)].free) ids_.push_back(i);
    }
    for (std::size_t a = 0; a < ids_.size(); ++a) {
      for (std::size_t b = a + 1; b < ids_.size(); ++b) {
        if (options_.lockedPairs && Locked(c, ids_[a], ids_[b])) continue;
        if (Forbidden(ids_[a], ids_[b])) continue;
        moves_.push_back({ids_[a], ids_[b]});
      }
    }
  }
  const std::size_t end = moves_.size();
  if (!options_.ordering || end - begin < 2) return;
  scores_.resize(end);
  for (std::size_t k = begin; k < end; ++k) {
    const int noise = noise_ > 0 ? static_cast<int>(SplitMix(noiseState_) % static_cast<uint64_t>(noise_)) : 0;
    scores_[k] = Score(moves_[k]) + noise;
  }
  // Few pairs at a time: insertion sort, best first, ties in order found.
  for (std::size_t k = begin + 1; k < end; ++k) {
    const clTilePair m = moves_[k];
    const int s = scores_[k];
    std::size_t j = k;
    for (; j > begin && scores_[j - 1] < s; --j) {
      moves_[j] = moves_[j - 1];
      scores_[j] = scores_[j - 1];
    }
    moves_[j] = m;
    scores_[j] = s;
  }
}

// Brings the slot a child's hash looks at into the cache while its
// siblings are still being made.
void clSolver::PrefetchLost(uint64_t hash) const {
  if (shared_) {
    __builtin_prefetch(&shared_->slots[hash & shared_->mask]);
  } else if (!lost_.empty()) {
    __builtin_prefetch(&lost_[hash & (lost_.size() - 1)]);
  }
}

// The slots of the positions after the pairs from moves_[begin] on.
void clSolver::PrefetchChildren(std::size_t begin) const {
  if (!options_.transpositions) return;
  for (std::size_t k = begin; k < moves_.size(); ++k) {
    PrefetchLost(hash_ ^ keys_[static_cast<std::size_t>(moves_[k].a)] ^ keys_[static_cast<std::size_t>(moves_[k].b)]);
  }
}

bool clSolver::Lost(uint64_t hash) const {
  // 0 marks an empty slot; it is also the hash of the cleared board.
  if (hash == 0) return false;
  if (shared_) {
    for (std::size_t k = 0, i = hash & shared_->mask; k < kProbe; ++k, i = (i + 1) & shared_->mask) {
      const uint64_t h = shared_->Slot(i).load(std::memory_order_relaxed);
      if (h == hash) return true;
      if (h == 0) return false;
    }
    return false;
  }
  if (lost_.empty()) return false;
  const std::size_t mask = lost_.size() - 1;
  for (std::size_t k = 0, i = hash & mask; k < kProbe; ++k, i = (i + 1) & mask) {
    if (lost_[i] == hash) return true;
    if (lost_[i] == 0) return false;
  }
  return false;
}

void clSolver::MarkLost(uint64_t hash) {
  if (hash == 0) return;
  if (shared_) {
    const std::size_t home = hash & shared_->mask;
    for (std::size_t k = 0, i = home; k < kProbe; ++k, i = (i + 1) & shared_->mask) {
      const uint64_t h = shared_->Slot(i).load(std::memory_order_relaxed);
      if (h == hash) return;
      if (h == 0) {
        shared_->Slot(i).store(hash, std::memory_order_relaxed);
        return;
      }
    }
    shared_->Slot((home + (hash >> 40) % kProbe) & shared_->mask).store(hash, std::memory_order_relaxed);
    return;
  }
  if ((lostCount_ + 1) * 2 > lost_.size() && lost_.size() < kMaxLostSlots) {
    decltype(lost_) old(lost_.size() * 2, 0);
    old.swap(lost_);
    lostCount_ = 0;
    for (uint64_t h : old) {
      if (h != 0) MarkLost(h);
    }
  }
  const std::size_t mask = lost_.size() - 1;
  const std::size_t home = hash & mask;
  for (std::size_t k = 0, i = home; k < kProbe; ++k, i = (i + 1) & mask) {
    if (lost_[i] == hash) return;
    if (lost_[i] == 0) {
      lost_[i] = hash;
      ++lostCount_;
      return;
    }
  }
  lost_[(home + (hash >> 40) % kProbe) & mask] = hash;  // full around here: forget an older one
}

bool clSolver::Search() {
  if (OverBudget()) return false;
  ++nodes_;
  if (left_ == 0) return true;
  // Whether this position is known lost was asked before it was entered
  // (the start of a run never is: a run that proves it lost is the last).
  const uint64_t entry = hash_;
  const std::size_t forcedFrom = path_.size();
  if (forcedFrom == 0) undo_.clear();  // no node above to put checks back for
  if (options_.forcedTakes) TakeForced();
  if (left_ == 0) return true;
  // The position after the forced pairs is known too: reached from
  // another position before its own forced pairs, it is the same.
  const uint64_t forced = hash_;
  // The table's slots are fetched first, the pairs and the dead-end checks
  // made while they come in; a board with no pair to take needs neither
  // check.
  const bool look = forced != entry && options_.transpositions;
  if (look) PrefetchLost(forced);
  const std::size_t begin = moves_.size();
  Moves();
  const std::size_t end = moves_.size();
  PrefetchChildren(begin);
  if (end > begin && !(options_.deadlocks && Deadlocked()) && !(look && Lost(forced))) {
    const std::size_t forbidFrom = forbid_.size();
    // Each pair put back leaves the board as its classes and class pairs
    // were just checked on: they need no new look.
    const uint64_t groupsChecked = groupDirty_;
    const std::size_t depth = path_.size();
    if (options_.deadlocks) SaveChecks(depth);
    for (std::size_t k = begin; k < end; ++k) {
      const clTilePair m = moves_[k];
      // A pair into a position known lost is not even taken.
      const uint64_t child = hash_ ^ keys_[static_cast<std::size_t>(m.a)] ^ keys_[static_cast<std::size_t>(m.b)];
      if (!options_.transpositions || !Lost(child)) {
        Take(m.a, m.b);
        path_.push_back(m);
        if (Search()) return true;
        path_.pop_back();
        PutBack(m.a, m.b);
        groupDirty_ = groupsChecked;
        if (options_.deadlocks) RestoreChecks(depth);
        if (stopped_ || givenUp_) break;
      }
      // A clearing that joins these two could take them first, and that
      // was just searched: the pairs after it need not join them again.
      if (options_.exclusions && k + 1 < end) {
        Forbid(m);
        if (options_.deadlocks) {
          if (Deadlocked(false)) break;
          SaveChecks(depth);
        }
      }
    }
    while (forbid_.size() > forbidFrom) Allow();
  }
  moves_.resize(begin);
  while (path_.size() > forcedFrom) {
    PutBack(path_.back().a, path_.back().b);
    path_.pop_back();
  }
  // Hashes stand for sets of removed places: 64 bits make a false match
  // vanishingly rare, and only a position fully searched is stored. The
  // pairs ruled out need no place in the hash: each was ruled out because
  // the position that took it first is lost, so a position below that
  // could only be cleared by taking it is lost too, reached from anywhere.
  if (!stopped_ && !givenUp_ && options_.transpositions) {
    MarkLost(entry);
    if (forced != entry) MarkLost(forced);
  }
  return false;
}

// One game played without looking back: the best pair by Score, shaken,
// until the board is clear or nothing is left to take. Positions known
// lost or shown dead end it early. Each pair taken counts as a node. The
// board is put back unless it was cleared (then path_ holds the pairs).
bool clSolver::Playout() {
  const std::size_t from = path_.size();
  undo_.clear();  // between runs: no node puts checks back
  // Each position entered was asked whether it is known lost first (the
  // board a playout starts from never is).
  while (left_ > 0 && !OverBudget()) {
    ++nodes_;
    if (options_.forcedTakes) TakeForced();
    if (left_ == 0) break;
    // As in Search: the pairs and their slots first, then the checks.
    const std::size_t begin = moves_.size();
    Moves();
    PrefetchChildren(begin);
    if (moves_.size() == begin || (options_.deadlocks && Deadlocked())) {
      moves_.resize(begin);
      break;
    }
    // The best pair not known to lead into a lost position.
    std::size_t pick = begin;
    while (pick < moves_.size() && options_.transpositions &&
           Lost(hash_ ^ keys_[static_cast<std::size_t>(moves_[pick].a)] ^ keys_[static_cast<std::size_t>(moves_[pick].b)])) {
      ++pick;
    }
    if (pick == moves_.size()) {
      moves_.resize(begin);
      break;
    }
    const clTilePair m = moves_[pick];
    moves_.resize(begin);
    Take(m.a, m.b);
    path_.push_back(m);
  }
  if (left_ == 0) return true;
  while (path_.size() > from) {
    PutBack(path_.back().a, path_.back().b);
    path_.pop_back();
  }
  return false;
}

// Playouts until one clears the board or about `nodes` nodes are spent.
bool clSolver::Playouts(int64_t nodes) {
  const int64_t end = nodes_ + nodes;
  const int64_t runEnd = runEnd_;
  runEnd_ = end;  // the budget is checked first
  givenUp_ = false;
  const bool ordering = options_.ordering;
  options_.ordering = true;
  bool won = false;
  while (!won && !OverBudget()) won = Playout();
  options_.ordering = ordering;
  runEnd_ = runEnd;
  givenUp_ = false;
  return won;
}

clSolveResult clSolver::Solve(const clSolveBudget& budget) {
  budget_ = budget;
  nodes_ = 0;
  nodeLimit_ = budget.nodes;
  pool_ = nullptr;
  published_ = 0;
  stop_ = nullptr;
  shared_.reset();
  helper_.reset();
  stopped_ = false;
  path_.clear();
  path_.reserve(static_cast<std::size_t>(left_ / 2 + 1));
  moves_.clear();
  forbid_.clear();
  lost_.assign(kFirstLostSlots, 0);
  lostCount_ = 0;
  deadline_ = budget.milliseconds > 0 ? NowMs() + budget.milliseconds : 0;
  if (budget_.progress) budget_.progress->store(0, std::memory_order_relaxed);
  clSolveResult result;
  const bool won = Runs();
  result.answer = won ? SolveAnswer::kWinnable : (stopped_ ? SolveAnswer::kUndecided : SolveAnswer::kUnwinnable);
  result.nodes = nodes_;
  if (won) {
    result.pairs = path_;
    // The solver's board goes back to where it started, for another search,
    // and so do the pairs ruled out on the way to the win (a win leaves
    // every node at once).
    while (!forbid_.empty()) Allow();
    for (auto it = path_.rbegin(); it != path_.rend(); ++it) PutBack(it->a, it->b);
  }
  if (helper_) {
    if (options_.firstSearch) helper_->stop.store(true, std::memory_order_relaxed);
    helper_->thread.join();
    const clSolver& other = *helper_->solver;
    if (result.answer == SolveAnswer::kUndecided && helper_->answer != SolveAnswer::kUndecided) {
      result.answer = helper_->answer;
      if (result.answer == SolveAnswer::kWinnable) result.pairs = other.path_;
    }
    result.nodes += other.nodes_;
    helper_.reset();
  }
  if (budget_.progress) budget_.progress->store(result.nodes, std::memory_order_relaxed);
  path_.clear();
  moves_.clear();
  lost_.clear();
  lost_.shrink_to_fit();
  shared_.reset();
  return result;
}

// Runs of growing length, each after the first with its order shaken up,
// so that one bad early choice cannot hold the whole budget; lost
// positions found by any run stay known. Only a run that ends by itself
// can prove a loss, and the runs grow until one does. After each run,
// playouts as long as it look for a win the search's order misses; once
// a few runs found nothing, sets of three and four classes are checked,
// and a helper starts its one long run on the other core. True when the
// board was cleared (path_ holds the pairs); otherwise stopped_ tells
// whether the search ran out or proved a loss.
bool clSolver::Runs() {
  // A class with an odd count in play leaves a tile behind whatever is done.
  if (std::any_of(remaining_.begin(), remaining_.end(), [](int n) { return n % 2 != 0; })) return false;
  int64_t length = std::max<int64_t>(1, options_.firstRun);
  noiseState_ = 0x0DDBA11ULL;
  for (int run = 0;; ++run) {
    if (run == options_.helperRun && options_.helper && options_.restarts && !helper_) {
      StartHelper();
      if (!options_.firstSearch) return stopped_ = true, false;  // the helper's answer is the one
    }
    if (run == options_.wideRun && options_.widerGroups && options_.deadlocks &&
        (WideGroupsDead() || stopped_)) {
      return false;
    }
    givenUp_ = false;
    runEnd_ = options_.restarts ? nodes_ + length : INT64_MAX;
    noise_ = run == 0 ? 0 : kNoise;
    if (Search()) return true;
    if (stopped_ || !givenUp_) return false;
    if (options_.playouts) {
      noise_ = kPlayoutNoise;
      if (Playouts(length)) return true;
      if (stopped_) return false;
    }
    length *= 2;
  }
}

// Between two runs (the board as it started): the lost positions move to a
// table both can reach, the nodes left to a pool, and a copy of this
// solver searches on another thread.
void clSolver::StartHelper() {
  auto helper = std::make_shared<Helper>();
  helper->pool.store(std::max<int64_t>(0, nodeLimit_ - nodes_), std::memory_order_relaxed);
  nodeLimit_ = nodes_;
  pool_ = &helper->pool;
  stop_ = &helper->mainStop;
  helper->solver = std::make_unique<clSolver>(*this);
  clSolver& other = *helper->solver;
  other.options_.restarts = false;
  other.options_.playouts = false;
  other.options_.helper = false;
  // The sets of three and four classes are this search's to check: the
  // helper's run is the one that proves long losses.
  other.options_.widerGroups = false;
  other.nodes_ = 0;
  other.nodeLimit_ = 0;
  other.published_ = 0;
  other.stop_ = &helper->stop;
  other.stopped_ = false;
  other.givenUp_ = false;
  // Room for about as many lost positions as nodes the budget leaves (no
  // more than a small board has positions), half filled.
  int64_t room = helper->pool.load(std::memory_order_relaxed);
  if (deadline_ > 0) room = std::min(room, std::max<int64_t>(0, deadline_ - NowMs()) * kNodesPerMs);
  if (left_ < 40) room = std::min(room, int64_t{1} << left_);
  std::size_t slots = kFirstLostSlots;
  while (slots < kMaxLostSlots && static_cast<int64_t>(slots) < 2 * room) slots *= 2;
  helper_ = helper;
  try {
    helper->thread = std::thread([h = helper.get(), slots] {
      // Out of memory here, the helper keeps a table of its own, or gives
      // no answer; the first search goes on either way.
      try {
        if (h->solver->options_.transpositions) {
          h->solver->ShareLost(std::make_shared<SharedLost>(slots));
          h->table = h->solver->shared_;
          h->tableReady.store(true, std::memory_order_release);
        }
      } catch (const std::bad_alloc&) {
      }
      try {
        h->solver->HelperSearch(h->answer);
      } catch (const std::bad_alloc&) {
        h->answer = SolveAnswer::kUndecided;
      }
      if (h->answer != SolveAnswer::kUndecided) h->mainStop.store(true, std::memory_order_relaxed);
    });
  } catch (const std::system_error&) {
    // No thread to be had: this search goes on alone with every node.
    nodeLimit_ += helper->pool.load(std::memory_order_relaxed);
    pool_ = nullptr;
    stop_ = nullptr;
    helper_.reset();
  }
}

// The helper's search: one run without end, in the search's own order. A
// cleared board leaves its pairs in path_.
void clSolver::HelperSearch(SolveAnswer& answer) {
  givenUp_ = false;
  runEnd_ = INT64_MAX;
  noise_ = 0;
  const bool won = Search();
  answer = won ? SolveAnswer::kWinnable : (stopped_ ? SolveAnswer::kUndecided : SolveAnswer::kUnwinnable);
  if (budget_.progress) budget_.progress->fetch_add(nodes_ - published_, std::memory_order_relaxed);
  published_ = nodes_;
}

std::vector<clTilePair> KeepingWinnable(const clLayout& board, const std::vector<clTilePair>& pairs,
                                        const clSolveBudget& budget, bool& decided) {
  const int64_t deadline = budget.milliseconds > 0 ? NowMs() + budget.milliseconds : 0;
  clSolveBudget each = budget;
  const auto timeLeft = [&] {
    if (deadline == 0) return true;
    each.milliseconds = deadline - NowMs();
    return each.milliseconds > 0;
  };
  std::vector<clTilePair> keep;
  decided = false;
  // A board already lost is lost after any pair.
  if (!timeLeft()) return keep;
  const SolveAnswer answer = clSolver(board, {}).Solve(each).answer;
  if (answer == SolveAnswer::kUnwinnable) decided = true;
  if (answer != SolveAnswer::kWinnable) return keep;
  auto after = std::make_unique<clLayout>(board);
  bool all = true;
  for (const clTilePair& pair : pairs) {
    if (!after->TakePair(pair.a, pair.b)) continue;  // not a move here: never offered
    const SolveAnswer r = timeLeft() ? clSolver(*after, {}).Solve(each).answer : SolveAnswer::kUndecided;
    after->PutBackPair(pair.a, pair.b);
    if (r == SolveAnswer::kWinnable) keep.push_back(pair);
    if (r == SolveAnswer::kUndecided) all = false;
  }
  decided = all;
  return keep;
}
