/*
 * Fills a board with faces, either in list order or as a deal built backwards, pair by pair, so
 * that it can be cleared. The guaranteed deal runs Prepare to turn support lists into links, Reset
 * to empty the board, then scans candidates, puts a tile, marks it and filters the candidates for
 * its partner. Scans read cached flags (placed, chain empty, placeable) that Mark updates around
 * the new tile, while Recompute rebuilds them from the board. Draws decide the result, so their
 * number and order, and the ascending order of candidates, must not change.
 */
#include "matching/deal.h"

#include <algorithm>
#include <utility>

void clDeal::MakePairList() {
  const int n = board_.Count();
  for (int b = 0; b < kMaxPlaces / kBlock; ++b) {
    TileFace* block = faceList_.data() + b * kBlock;
    for (int p = 0; p < 136; ++p) block[p] = p / 4;
    for (int p = 136; p < kBlock; ++p) block[p] = p - 102;  // flowers 34-37, seasons 38-41
    if (n <= b * kBlock) continue;
    // Each loop shuffles from the end down and relies on Draw(k) staying below k. The k = 1 round
    // swaps an entry with itself but still asks for a draw.
    for (int k = 4; k >= 1; --k) std::swap(block[135 + k], block[136 + Draw(k)]);
    for (int k = 4; k >= 1; --k) std::swap(block[139 + k], block[140 + Draw(k)]);
    // Two neighbouring entries move as one unit, so a pair stays at an even index and the one
    // after it, where DealGuaranteed reads it. With k = 72 and r = 0, entries 142 and 143 trade
    // places with 0 and 1.
    for (int k = 72; k >= 1; --k) {
      const int r = Draw(k);
      std::swap(block[2 * k - 2], block[2 * r]);
      std::swap(block[2 * k - 1], block[2 * r + 1]);
    }
  }
}

// Leaves isPlaced_ and the chain flags alone, so an incremental deal must call Mark after it.
void clDeal::Put(int id, TileFace face) {
  clTile& t = board_.Place(id);
  t.face = face;
  t.inPlay = true;
  t.overlay = 0;
  t.shade = board_.ShadeFor(t.z);
}

void clDeal::DealRandom() {
  MakePairList();
  const int n = board_.Count();
  // Clears the lowest bit: 145 places get 144 tiles and the last one stays out of play.
  const int dealt = n & ~1;
  for (int i = 0; i < n; ++i) {
    if (i < dealt) {
      Put(i, faceList_[static_cast<std::size_t>(i)]);
    } else {
      board_.Place(i).inPlay = false;
      board_.Place(i).face = 0;
    }
  }
}

void clDeal::ShuffleInPlay() {
  std::array<int32_t, kMaxPlaces> ids;
  std::array<TileFace, kMaxPlaces> faces;
  int n = 0;
  for (int i = 0; i < board_.Count(); ++i) {
    if (board_.Place(i).inPlay) {
      ids[static_cast<std::size_t>(n)] = i;
      faces[static_cast<std::size_t>(n)] = board_.Place(i).face;
      ++n;
    }
  }
  for (int k = n; k >= 1; --k) std::swap(faces[static_cast<std::size_t>(k - 1)], faces[static_cast<std::size_t>(Draw(k))]);
  for (int j = 0; j < n; ++j) board_.Place(ids[static_cast<std::size_t>(j)]).face = faces[static_cast<std::size_t>(j)];
}

bool clDeal::ShuffleUntilPair() {
  ShuffleInPlay();
  // k counts the shuffles done so far, the one before the loop included, so at most kMaxShuffles
  // take place.
  for (int k = 1; !board_.HasPair(); ++k) {
    if (k >= kMaxShuffles || board_.AtMostOneFree()) return false;
    ShuffleInPlay();
  }
  return true;
}

// Must run before Reset, Mark or any scan that relies on the links. The reverse lists are packed:
// the places naming e sit in ids from start[e] up to, but not including, start[e + 1]. Offsets are
// 16-bit, which limits the total number of links.
void clDeal::Prepare() {
  const int n = board_.Count();
  for (Reverse& r : reverse_) r.start.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int i = 0; i < n; ++i) {
    const clTile& p = board_.Place(i);
    Links& l = links_[static_cast<std::size_t>(i)];
    l = Links{};
    isPlaced_[static_cast<std::size_t>(i)] = p.inPlay ? 1 : 0;
    const int32_t* support = board_.SupportList(i);
    for (int k = 0; k < clLayout::kListSize && support[k] >= 0; ++k) {
      const clTile& q = board_.Place(support[k]);
      const auto e = static_cast<int16_t>(support[k]);
      // A neighbour on the same level with equal x counts as right, but does not become a chain
      // link below; chains need strictly growing x or ComputeChain might never end.
      const int kind = q.z < p.z ? kBelow : q.x < p.x ? kLeft : kRight;
      l.ids[kind][l.count[kind]++] = e;
      if (kind == kRight && q.x > p.x) l.ids[kChainRight][l.count[kChainRight]++] = e;
    }
    for (int kind = 0; kind < kKinds; ++kind) {
      for (int k = 0; k < l.count[kind]; ++k) ++reverse_[kind].start[static_cast<std::size_t>(l.ids[kind][k]) + 1];
    }
    for (int k = 0; k < clLayout::kListSize && support[k] >= 0; ++k) ++reverse_[kKinds].start[static_cast<std::size_t>(support[k]) + 1];
  }
  for (Reverse& r : reverse_) {
    // Counts were stored one slot late, so the running sum gives start offsets. If place 0 is
    // named twice, 1 never and 2 once, {0, 2, 0, 1} becomes {0, 2, 2, 3}.
    for (int i = 0; i < n; ++i) r.start[static_cast<std::size_t>(i) + 1] += r.start[static_cast<std::size_t>(i)];
    r.ids.resize(static_cast<std::size_t>(r.start[static_cast<std::size_t>(n)]));
  }
  std::vector<int16_t> fill[kKinds + 1];
  // A copy of the offsets serves as the next write position of each list, leaving start itself
  // intact.
  for (int kind = 0; kind <= kKinds; ++kind) fill[kind].assign(reverse_[kind].start.begin(), reverse_[kind].start.end() - 1);
  for (int i = 0; i < n; ++i) {
    const Links& l = links_[static_cast<std::size_t>(i)];
    for (int kind = 0; kind < kKinds; ++kind) {
      for (int k = 0; k < l.count[kind]; ++k) {
        const auto e = static_cast<std::size_t>(l.ids[kind][k]);
        reverse_[kind].ids[static_cast<std::size_t>(fill[kind][e]++)] = static_cast<int16_t>(i);
      }
    }
    const int32_t* support = board_.SupportList(i);
    for (int k = 0; k < clLayout::kListSize && support[k] >= 0; ++k) {
      const auto e = static_cast<std::size_t>(support[k]);
      reverse_[kKinds].ids[static_cast<std::size_t>(fill[kKinds][e]++)] = static_cast<int16_t>(i);
    }
  }
}

// The chain of a place is empty when every link of it is unplaced with an
// empty chain itself; x changes strictly along links, so this ends.
bool clDeal::ComputeChain(int kind, int id, std::vector<uint8_t>& known) {
  auto& empty = kind == kLeft ? leftEmpty_ : rightEmpty_;
  const auto s = static_cast<std::size_t>(id);
  // Remembers finished places, so one reached through several chains is walked once. Each side
  // needs its own known array.
  if (known[s]) return empty[s];
  const Links& l = links_[s];
  bool result = true;
  for (int k = 0; k < l.count[kind] && result; ++k) {
    const int b = l.ids[kind][k];
    result = !isPlaced_[static_cast<std::size_t>(b)] && ComputeChain(kind, b, known);
  }
  known[s] = 1;
  empty[s] = result ? 1 : 0;
  return result;
}

// Everything from scratch, for the board as it is.
void clDeal::Recompute() {
  const int n = board_.Count();
  std::vector<uint8_t> knownLeft(static_cast<std::size_t>(n), 0), knownRight(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) {
    ComputeChain(kLeft, i, knownLeft);
    ComputeChain(kChainRight, i, knownRight);
  }
  // Only after both chain passes, because PlaceableNow reads the chain flags of neighbours on both
  // sides.
  for (int i = 0; i < n; ++i) placeable_[static_cast<std::size_t>(i)] = PlaceableNow(i) ? 1 : 0;
}

clDeal::Side clDeal::SideOf(int id, int kind) const {
  const Links& l = links_[static_cast<std::size_t>(id)];
  const auto& chainEmpty = kind == kLeft ? leftEmpty_ : rightEmpty_;
  // Without neighbours allPlaced stays true, which is why PlaceableNow also tests any.
  Side side{l.count[kind] > 0, true, true};
  for (int k = 0; k < l.count[kind]; ++k) {
    const auto e = static_cast<std::size_t>(l.ids[kind][k]);
    if (isPlaced_[e]) {
      side.free = false;
    } else {
      side.allPlaced = false;
      // The neighbour is missing but something stands farther along, so a tile here would leave a
      // gap.
      if (!chainEmpty[e]) side.free = false;
    }
  }
  return side;
}

// A tile goes on the board only when everything under it is there, and a
// row grows without gaps: from an end of what is placed, or as a new seed
// with nothing placed anywhere to its left or right.
bool clDeal::PlaceableNow(int id) const {
  const Links& l = links_[static_cast<std::size_t>(id)];
  for (int k = 0; k < l.count[kBelow]; ++k) {
    if (!isPlaced_[static_cast<std::size_t>(l.ids[kBelow][k])]) return false;
  }
  const Side left = SideOf(id, kLeft);
  if (left.any && left.allPlaced) return true;
  const Side right = SideOf(id, kRight);
  if (right.any && right.allPlaced) return true;
  // In a row A, B, C with only A placed, B passes through its fully placed left side. C fails: B
  // is missing, its left chain holds A, and C has no right neighbour to grow from.
  return left.free && right.free;
}

// Places whose answer may have changed because `id` changed in the way
// `kind` names: placed (the last kind), or its left or right chain.
void clDeal::Touch(int kind, int id) {
  const Reverse& r = reverse_[kind];
  for (auto k = r.start[static_cast<std::size_t>(id)]; k < r.start[static_cast<std::size_t>(id) + 1]; ++k) {
    const int16_t p = r.ids[static_cast<std::size_t>(k)];
    // A place can be reached through several links; the round number keeps it in touched_ once
    // without clearing the marks for each tile.
    if (touchMark_[static_cast<std::size_t>(p)] == touchRound_) continue;
    touchMark_[static_cast<std::size_t>(p)] = touchRound_;
    touched_.push_back(p);
  }
}

// Placing a tile only ever fills chains: every chain running through it
// stops being empty, and the places that read those chains or the tile
// itself are asked again.
void clDeal::Mark(int id) {
  isPlaced_[static_cast<std::size_t>(id)] = 1;
  // Zero is the value of unused marks, so after the counter wraps, round 0 would make such places
  // look already touched.
  if (++touchRound_ == 0) {
    touchMark_.fill(0);
    touchRound_ = 1;
  }
  touched_.clear();
  Touch(kKinds, id);
  for (int kind : {kLeft, kChainRight}) {
    auto& empty = kind == kLeft ? leftEmpty_ : rightEmpty_;
    const Reverse& links = reverse_[kind];
    work_.clear();
    work_.push_back(static_cast<int16_t>(id));
    while (!work_.empty()) {
      const int a = work_.back();
      work_.pop_back();
      for (auto k = links.start[static_cast<std::size_t>(a)]; k < links.start[static_cast<std::size_t>(a) + 1]; ++k) {
        const int16_t b = links.ids[static_cast<std::size_t>(k)];
        // A chain already known to be filled has passed that on to the chains running through it,
        // so the walk can stop here.
        if (!empty[static_cast<std::size_t>(b)]) continue;
        empty[static_cast<std::size_t>(b)] = 0;
        // The right walk follows strict chain links, but the readers are found through kRight,
        // since neighbours with equal x read the same flag.
        Touch(kind == kLeft ? kLeft : kRight, b);
        work_.push_back(b);
      }
    }
  }
  // Waits until both sides are walked; asking earlier could store an answer based on outdated
  // chain flags.
  for (int16_t p : touched_) placeable_[static_cast<std::size_t>(p)] = PlaceableNow(p) ? 1 : 0;
}

bool clDeal::Placeable(int id) {
  Prepare();
  Recompute();
  return placeable_[static_cast<std::size_t>(id)] != 0;
}

int clDeal::ScanCandidates() {
  int count = 0;
  const int n = board_.Count();
  for (int i = 0; i < n; ++i) {
    if (!isPlaced_[static_cast<std::size_t>(i)] && placeable_[static_cast<std::size_t>(i)]) {
      candidates_[static_cast<std::size_t>(count++)] = i;
    }
  }
  return count;
}

// Compacts the list in place and keeps its order. Places that became placeable only through the
// first tile are not added, so both tiles of a pair were placeable before either was put down.
// From {3, 7, 9}, with 7 placed and 9 now blocked, {3} remains.
int clDeal::FilterCandidates(int count) {
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    const int id = candidates_[static_cast<std::size_t>(k)];
    if (!isPlaced_[static_cast<std::size_t>(id)] && placeable_[static_cast<std::size_t>(id)]) {
      candidates_[static_cast<std::size_t>(kept++)] = id;
    }
  }
  return kept;
}

int clDeal::FirstCandidates() {
  Prepare();
  Recompute();
  return ScanCandidates();
}

// Works on the list left by FirstCandidates, but reads placement anew from the board, so the
// caller must have put the first tile in play.
int clDeal::SecondCandidates(int count) {
  Prepare();
  Recompute();
  return FilterCandidates(std::clamp(count, 0, board_.Count()));
}

// Nothing placed: every chain is empty, and a place is placeable exactly
// when nothing lies below it.
void clDeal::Reset() {
  placed_.clear();
  for (int i = 0; i < board_.Count(); ++i) {
    board_.Place(i).inPlay = false;
    board_.Place(i).face = 0;
    const auto s = static_cast<std::size_t>(i);
    isPlaced_[s] = 0;
    leftEmpty_[s] = rightEmpty_[s] = 1;
    placeable_[s] = links_[s].count[kBelow] == 0 ? 1 : 0;
  }
}

// Does not restore the chain or placeable flags, so it suits only the end of a deal; the next
// Prepare and Reset set them again.
void clDeal::TakeBack(int id) {
  board_.Place(id).inPlay = false;
  board_.Place(id).face = 0;
  isPlaced_[static_cast<std::size_t>(id)] = 0;
}

bool clDeal::CanDealAPair(clLayout& board) {
  clRandom unused;  // the check draws nothing; the game's generator stays untouched
  clDeal deal(board, unused);
  deal.Prepare();
  deal.Reset();
  const int firstCount = deal.ScanCandidates();
  // A copy is needed because FilterCandidates overwrites candidates_ on each try.
  const std::vector<int32_t> first(deal.candidates_.begin(), deal.candidates_.begin() + firstCount);
  bool found = false;
  for (std::size_t k = 0; k < first.size() && firstCount >= 2 && !found; ++k) {
    deal.Reset();
    // Refills the full first list, which the previous try cut down.
    deal.ScanCandidates();
    deal.Mark(first[k]);
    found = deal.FilterCandidates(firstCount) > 0;
  }
  deal.Reset();
  return found;
}

bool clDeal::DealGuaranteed(bool resetRetries) {
  MakePairList();
  if (resetRetries) retries_ = 0;
  Prepare();
  const int n = board_.Count();
  placed_.reserve(static_cast<std::size_t>(kMaxPlaces));
  for (;;) {
    Reset();
    bool failed = false;
    for (int i = 0; i < n; i += 2) {
      const int firstCount = ScanCandidates();
      if (firstCount < 2) {
        ++retries_;
        // i tiles are down, so n - i places are missing. With n = 144 and a failure at i = 140,
        // the deal gives up once retries_ reaches 400. An odd n always ends here, as its last
        // round has at most one candidate.
        if (i + retries_ / kRetriesPerPlace >= n) return false;
        failed = true;
        break;
      }
      const int p1 = candidates_[static_cast<std::size_t>(Draw(firstCount))];
      Put(p1, faceList_[static_cast<std::size_t>(i)]);
      Mark(p1);
      const int secondCount = FilterCandidates(firstCount);
      if (secondCount == 0) {
        ++retries_;
        // The same tolerance bounds this kind of failure too, so a layout
        // that never offers a second place still ends. The lone first tile
        // is taken back: the partial deal keeps whole pairs only.
        if (i + retries_ / kRetriesPerPlace >= n) {
          TakeBack(p1);
          return false;
        }
        failed = true;
        break;
      }
      const int p2 = candidates_[static_cast<std::size_t>(Draw(secondCount))];
      Put(p2, faceList_[static_cast<std::size_t>(i + 1)]);
      Mark(p2);
      // Recorded only once both tiles are down, so placed_ holds whole pairs even when the deal
      // ends early.
      placed_.push_back(p1);
      placed_.push_back(p2);
    }
    if (!failed) return true;
    // A new attempt gets freshly shuffled pairs, and retries_ carries over so that repeated
    // failures widen the tolerance.
    MakePairList();
  }
}
