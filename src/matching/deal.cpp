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
    for (int k = 4; k >= 1; --k) std::swap(block[135 + k], block[136 + Draw(k)]);
    for (int k = 4; k >= 1; --k) std::swap(block[139 + k], block[140 + Draw(k)]);
    for (int k = 72; k >= 1; --k) {
      const int r = Draw(k);
      std::swap(block[2 * k - 2], block[2 * r]);
      std::swap(block[2 * k - 1], block[2 * r + 1]);
    }
  }
}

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
  for (int k = 1; !board_.HasPair(); ++k) {
    if (k >= kMaxShuffles || board_.AtMostOneFree()) return false;
    ShuffleInPlay();
  }
  return true;
}

bool clDeal::LeftChainEmpty(int id) {
  const auto s = static_cast<std::size_t>(id);
  if (leftScan_[s] == scan_) return leftEmpty_[s];
  const clTile& a = board_.Place(id);
  bool empty = true;
  for (const int32_t* e = board_.SupportList(id), *end = e + clLayout::kListSize; e < end && *e >= 0; ++e) {
    const clTile& b = board_.Place(*e);
    if (b.z < a.z || !(b.x < a.x)) continue;
    if (b.inPlay || !LeftChainEmpty(*e)) {
      empty = false;
      break;
    }
  }
  leftScan_[s] = scan_;
  leftEmpty_[s] = empty;
  return empty;
}

bool clDeal::RightChainEmpty(int id) {
  const auto s = static_cast<std::size_t>(id);
  if (rightScan_[s] == scan_) return rightEmpty_[s];
  const clTile& a = board_.Place(id);
  bool empty = true;
  for (const int32_t* e = board_.SupportList(id), *end = e + clLayout::kListSize; e < end && *e >= 0; ++e) {
    const clTile& b = board_.Place(*e);
    if (b.z < a.z || !(b.x > a.x)) continue;
    if (b.inPlay || !RightChainEmpty(*e)) {
      empty = false;
      break;
    }
  }
  rightScan_[s] = scan_;
  rightEmpty_[s] = empty;
  return empty;
}

void clDeal::NewScan() {
  if (++scan_ != 0) return;
  leftScan_.fill(0);
  rightScan_.fill(0);
  scan_ = 1;
}

bool clDeal::Placeable(int id) {
  NewScan();
  return PlaceableNow(id);
}

bool clDeal::PlaceableNow(int id) {
  const clTile& p = board_.Place(id);
  bool hasLeft = false, hasRight = false;
  bool allLeftPlaced = true, allRightPlaced = true, leftFree = true, rightFree = true;
  for (const int32_t* e = board_.SupportList(id), *end = e + clLayout::kListSize; e < end && *e >= 0; ++e) {
    const clTile& q = board_.Place(*e);
    if (q.z < p.z) {
      if (!q.inPlay) return false;
      continue;
    }
    if (q.x < p.x) {
      hasLeft = true;
      if (q.inPlay) {
        leftFree = false;
      } else {
        allLeftPlaced = false;
        if (!LeftChainEmpty(*e)) leftFree = false;
      }
    } else {
      hasRight = true;
      if (q.inPlay) {
        rightFree = false;
      } else {
        allRightPlaced = false;
        if (!RightChainEmpty(*e)) rightFree = false;
      }
    }
  }
  return (hasLeft && allLeftPlaced) || (hasRight && allRightPlaced) || (leftFree && rightFree);
}

int clDeal::FirstCandidates() {
  NewScan();
  int count = 0;
  for (int i = 0; i < board_.Count(); ++i) {
    if (!IsPlaced(i) && PlaceableNow(i)) candidates_[static_cast<std::size_t>(count++)] = i;
  }
  return count;
}

int clDeal::SecondCandidates(int count) {
  NewScan();
  int kept = 0;
  for (int k = 0; k < count; ++k) {
    const int id = candidates_[static_cast<std::size_t>(k)];
    if (!IsPlaced(id) && PlaceableNow(id)) candidates_[static_cast<std::size_t>(kept++)] = id;
  }
  return kept;
}

bool clDeal::DealGuaranteed(bool resetRetries) {
  MakePairList();
  if (resetRetries) retries_ = 0;
  const int n = board_.Count();
  placed_.reserve(static_cast<std::size_t>(kMaxPlaces));
  for (;;) {
    placed_.clear();
    for (int i = 0; i < n; ++i) {
      board_.Place(i).inPlay = false;
      board_.Place(i).face = 0;
    }
    bool failed = false;
    for (int i = 0; i < n && !failed; i += 2) {
      const int firstCount = FirstCandidates();
      if (firstCount < 2) {
        ++retries_;
        if (i + retries_ / kRetriesPerPlace >= n) return false;
        failed = true;
        break;
      }
      const int p1 = candidates_[static_cast<std::size_t>(Draw(firstCount))];
      Put(p1, faceList_[static_cast<std::size_t>(i)]);
      const int secondCount = SecondCandidates(firstCount);
      if (secondCount == 0) {
        ++retries_;
        // The same tolerance bounds this kind of failure too, so a layout
        // that never offers a second place still ends. The lone first tile
        // is taken back: the partial deal keeps whole pairs only.
        if (i + retries_ / kRetriesPerPlace >= n) {
          board_.Place(p1).inPlay = false;
          board_.Place(p1).face = 0;
          return false;
        }
        failed = true;
        break;
      }
      const int p2 = candidates_[static_cast<std::size_t>(Draw(secondCount))];
      Put(p2, faceList_[static_cast<std::size_t>(i + 1)]);
      placed_.push_back(p1);
      placed_.push_back(p2);
    }
    if (!failed) return true;
    MakePairList();
  }
}
