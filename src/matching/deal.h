#pragma once
// Deals the faces of MahJongg sets onto a board: random (then shuffled until
// a move exists) or guaranteed winnable (built backwards in pairs). Every
// draw comes from the given generator in a fixed order, so a game number
// always gives the same deal.
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/tileface.h"
#include "kestlib/random.h"
#include "matching/layout.h"

class clDeal {
 public:
  static constexpr int kMaxPlaces = clLayout::kMaxPlaces;
  static constexpr int kBlock = tileface::kFullSet;  // 144 faces, 72 pairs
  // A run of failures ends with a partial deal once the places still to
  // fill are within retries / 100.
  static constexpr int kRetriesPerPlace = 100;
  // The shuffle loop stops after this many shuffles without a free pair
  // (only a stuck generator or a board without two free places gets there).
  static constexpr int kMaxShuffles = 10000;

  clDeal(clLayout& board, clRandom& random) : board_(board), random_(random) {}

  // Four blocks of the full set; a block is shuffled (flowers, seasons,
  // then its 72 pairs) only when the board has places beyond its start.
  void MakePairList();
  // faceList in record order on the first N (rounded down to even) places.
  void DealRandom();
  // Shuffles the faces of the tiles in play among themselves.
  void ShuffleInPlay();
  // ShuffleInPlay at least once, then again while no two free tiles in play
  // match. False when it had to give up (see kMaxShuffles), or when fewer
  // than two tiles are free so no shuffle could help.
  bool ShuffleUntilPair();

  // A deal whose pairs, taken in the reverse order of placement, clear the
  // board. True when every place got a tile; false for a partial deal after
  // a long run of failures (the places left out are not in play).
  bool DealGuaranteed(bool resetRetries);

  // Whether a guaranteed deal can place even one pair on the board: two
  // places placeable together, the second still placeable after the first.
  // A layout without such places would get a deal of no tiles at all. Draws
  // nothing from any generator; the board is left with no tile in play.
  static bool CanDealAPair(clLayout& board);

  // Unplaced, placeable places in record order into the candidates.
  int FirstCandidates();
  // Keeps those of the first count candidates still unplaced and placeable.
  int SecondCandidates(int count);
  // Whether an unplaced place may receive a tile now (the board as it is).
  bool Placeable(int id);

  int Retries() const { return retries_; }
  const std::array<TileFace, kMaxPlaces>& FaceList() const { return faceList_; }
  const int32_t* Candidates() const { return candidates_.data(); }
  // Place numbers of the last guaranteed deal in the order they were
  // placed, two per pair.
  const std::vector<int32_t>& PlacementOrder() const { return placed_; }

 private:
  // Per-place lists split once per deal from the supportList: places below,
  // left neighbours (x smaller), right neighbours (x equal or larger) and
  // right chain links (x strictly larger). Left chain links are the left
  // neighbours.
  enum { kBelow, kLeft, kRight, kChainRight, kKinds };
  struct Links {
    int8_t count[kKinds] = {};
    int16_t ids[kKinds][clLayout::kListSize];
  };
  // The reverse of one kind of link, for every place: who names it.
  struct Reverse {
    std::vector<int16_t> start, ids;
  };

  void Prepare();
  void Recompute();
  void Reset();
  void Mark(int id);
  void Touch(int kind, int id);
  int ScanCandidates();
  int FilterCandidates(int count);
  bool ComputeChain(int kind, int id, std::vector<uint8_t>& known);
  // One side of a place: whether it has neighbours there, whether all of
  // them are placed, and whether nothing is placed there or along their
  // chains.
  struct Side {
    bool any, allPlaced, free;
  };
  Side SideOf(int id, int kind) const;
  bool PlaceableNow(int id) const;
  void Put(int id, TileFace face);
  void TakeBack(int id);
  int Draw(int n) { return random_.Next(0, n); }

  clLayout& board_;
  clRandom& random_;
  std::array<TileFace, kMaxPlaces> faceList_{};
  std::array<int32_t, kMaxPlaces> candidates_{};
  std::vector<int32_t> placed_;
  int retries_ = 0;

  // What the candidate scans read, kept up to date as tiles are placed:
  // each place's links, whether it is placed, whether its left and right
  // chains are empty, and whether it is placeable.
  std::array<Links, kMaxPlaces> links_{};
  Reverse reverse_[kKinds + 1];  // the last one: any kind of link
  std::array<uint8_t, kMaxPlaces> isPlaced_{}, leftEmpty_{}, rightEmpty_{}, placeable_{};
  std::vector<int16_t> touched_, work_;
  std::array<uint32_t, kMaxPlaces> touchMark_{};
  uint32_t touchRound_ = 0;
};
