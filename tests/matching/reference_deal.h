/*
 * Fills a board two places at a time, giving each two the next pair from a shuffled face list.
 * DealGuaranteed scans for candidates, draws one place, narrows the same candidates and draws its
 * partner; at a dead end it clears the board, reshuffles and starts again. The inPlay flags on the
 * board are the state every check reads, so a tile must be put down before the next scan.
 */
#pragma once
// The guaranteed deal written out plainly, step by step as the rules state
// it: every candidate scan asks every place afresh and follows the chains
// by plain recursion. The real generator keeps its answers up to date as
// tiles are placed; tests compare the two deal for deal.
#include <array>
#include <vector>

#include "kestlib/random.h"
#include "matching/layout.h"

class ReferenceDeal {
 public:
  ReferenceDeal(clLayout& board, clRandom& random) : board_(board), random_(random) {}

  void MakePairList() {
    for (int b = 0; b < 4; ++b) {
      int* block = faceList_.data() + 144 * b;
      for (int p = 0; p < 136; ++p) block[p] = p / 4;
      for (int p = 0; p < 8; ++p) block[136 + p] = 34 + p;
      // Blocks the board does not reach stay unshuffled and use no random draws: 144 places
      // shuffle one block, 145 shuffle two.
      if (board_.Count() <= 144 * b) continue;
      for (int n = 4; n >= 1; --n) {
        const int r = random_.Next(0, n);
        std::swap(block[135 + n], block[136 + r]);
      }
      for (int n = 4; n >= 1; --n) {
        const int r = random_.Next(0, n);
        std::swap(block[139 + n], block[140 + r]);
      }
      // Entries 2k and 2k+1 move together, so pairs of equal faces (p / 4) stay intact.
      for (int n = 72; n >= 1; --n) {
        const int r = random_.Next(0, n);
        std::swap(block[2 * n - 2], block[2 * r]);
        std::swap(block[2 * n - 1], block[2 * r + 1]);
      }
    }
  }

  bool Placed(int id) const { return board_.Place(id).inPlay; }

  // True if no tile lies anywhere along the leftward chains from a. Each step goes to a strictly
  // smaller x, so the recursion ends.
  bool LeftChainEmpty(int a) const {
    for (int k = 0; k < 8; ++k) {
      const int b = board_.SupportList(a)[k];
      if (b < 0) break;
      const clTile &A = board_.Place(a), &B = board_.Place(b);
      if (B.z < A.z || !(B.x < A.x)) continue;
      if (Placed(b) || !LeftChainEmpty(b)) return false;
    }
    return true;
  }

  bool RightChainEmpty(int a) const {
    for (int k = 0; k < 8; ++k) {
      const int b = board_.SupportList(a)[k];
      if (b < 0) break;
      const clTile &A = board_.Place(a), &B = board_.Place(b);
      if (B.z < A.z || !(B.x > A.x)) continue;
      if (Placed(b) || !RightChainEmpty(b)) return false;
    }
    return true;
  }

  // Every lower support must be filled. Then one side's neighbours must all be placed, or both
  // sides must be empty along their whole chains. In a row 0, 1, 2 with only 0 placed, 1 qualifies
  // but 2 does not, as it would leave a gap to be closed from both sides.
  bool Placeable(int p) const {
    bool hasLeft = false, hasRight = false, allLeftPlaced = true, allRightPlaced = true;
    bool leftFree = true, rightFree = true;
    for (int k = 0; k < 8; ++k) {
      const int e = board_.SupportList(p)[k];
      if (e < 0) break;
      const clTile &P = board_.Place(p), &E = board_.Place(e);
      if (E.z < P.z) {
        if (!Placed(e)) return false;
      } else if (E.x < P.x) {
        hasLeft = true;
        if (Placed(e)) {
          leftFree = false;
        } else {
          allLeftPlaced = false;
          if (!LeftChainEmpty(e)) leftFree = false;
        }
      } else {
        hasRight = true;
        if (Placed(e)) {
          rightFree = false;
        } else {
          allRightPlaced = false;
          if (!RightChainEmpty(e)) rightFree = false;
        }
      }
    }
    return (hasLeft && allLeftPlaced) || (hasRight && allRightPlaced) || (leftFree && rightFree);
  }

  int FirstCandidates() {
    int count = 0;
    for (int i = 0; i < board_.Count(); ++i) {
      if (!Placed(i) && Placeable(i)) candidates_[count++] = i;
    }
    return count;
  }

  // Filters in place, so a place that became possible only through the first tile, such as one
  // resting on it, cannot be its partner.
  int SecondCandidates(int count) {
    int kept = 0;
    for (int k = 0; k < count; ++k) {
      if (!Placed(candidates_[k]) && Placeable(candidates_[k])) candidates_[kept++] = candidates_[k];
    }
    return kept;
  }

  void Put(int id, int face) {
    board_.Place(id).inPlay = true;
    board_.Place(id).face = face;
  }

  // The same tolerance for both kinds of failure as the real generator.
  bool DealGuaranteed() {
    MakePairList();
    retries = 0;
    const int n = board_.Count();
    for (;;) {
      order.clear();
      for (int i = 0; i < n; ++i) {
        board_.Place(i).inPlay = false;
        board_.Place(i).face = 0;
      }
      bool failed = false;
      for (int i = 0; i < n && !failed; i += 2) {
        const int first = FirstCandidates();
        if (first < 2) {
          ++retries;
          // Later failures are tolerated for less long: with n = 144, failing at i = 140 gives up
          // once retries reaches 400. An odd n never succeeds, since one place is left without a
          // partner.
          if (i + retries / 100 >= n) return false;
          failed = true;
          break;
        }
        const int p1 = candidates_[random_.Next(0, first)];
        Put(p1, faceList_[i]);
        const int second = SecondCandidates(first);
        if (second == 0) {
          ++retries;
          if (i + retries / 100 >= n) {
            // Takes back the unpaired tile; completed pairs stay on the board and in order.
            board_.Place(p1).inPlay = false;
            board_.Place(p1).face = 0;
            return false;
          }
          failed = true;
          break;
        }
        const int p2 = candidates_[random_.Next(0, second)];
        Put(p2, faceList_[i + 1]);
        order.push_back(p1);
        order.push_back(p2);
      }
      if (!failed) return true;
      MakePairList();
    }
  }

  int retries = 0;
  // Place ids in dealing order, partners adjacent.
  std::vector<int> order;

 private:
  clLayout& board_;
  clRandom& random_;
  // Four blocks of 144, which limits the board to 576 places.
  std::array<int, 576> faceList_{};
  std::array<int, 576> candidates_{};
};
