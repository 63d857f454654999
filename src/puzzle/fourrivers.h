#pragma once
// The Four Rivers family: a flat grid of tiles (or two to four stacked
// grids), cleared in pairs of the same kind that are both free and connect
// by a path of at most two turns (riverpath.h). Shisen-Sho also lets two
// touching tiles connect directly. Every deal can be cleared.
//
// Board: a tile on cell (x, y) of layer l lies at board position
// (x + 1, y + 1, l), leaving a one-tile rim for the paths that run round the
// outside. A tile is free when no tile lies on its cell in a layer above;
// pairs connect only within one layer.
//
// History: a removed pair is a pair record (the two ids, first picked
// first); a shuffle is a mark. Saved record: int32 a, int32 b; a shuffle is
// written as -1, -1.
//
// Selection, for the screen: Click() applies the rule of a left click and
// answers whether the selected pair is ready, then Accept(history) takes
// it. Hints come from Available(), a stable list the screen steps through
// with its own cursor (FindPairWith for a right click); SelectPair shows one
// and LastPath() is the path to draw. Shuffle(history) is the Shuffle
// command: the faces on the board are mixed until a pair can be taken.
#include <array>
#include <cstdint>
#include <vector>

#include "kestlib/random.h"
#include "puzzle/puzzlerules.h"
#include "puzzle/riverpath.h"

// The grid of one Four Rivers game type.
struct clRiverShape {
  int32_t width;
  int32_t height;
  int32_t layers;
  int32_t Cells() const { return width * height * layers; }
};

// What a left click on a tile (or on nothing) did to the selection.
enum class clRiverClick {
  kDeselected,  // empty space, or a lone selected tile clicked again
  kSelected,    // the tile is now the one selection (any earlier one dropped)
  kPairReady,   // the selected pair can be taken: call Accept
};

class clFourRivers : public clPuzzleRules {
 public:
  static constexpr int32_t kMaxWidth = 16;
  static constexpr int32_t kMaxHeight = 9;
  static constexpr int32_t kMaxLayers = 4;
  static constexpr int32_t kMaxCells = kMaxWidth * kMaxHeight * kMaxLayers;
  // Shuffles of the faces tried before one pair is made by hand. A real
  // shuffle finds a pair long before; only a generator stuck on one value
  // (game 2147483647) would cycle through arrangements without any.
  static constexpr int kShuffleRounds = 1000;

  // The game type "Four Rivers" itself.
  static const clPuzzleDescriptor kType;
  explicit clFourRivers(clRandom& random = SharedRandom());

  // Shisen-Sho: touching tiles in one row or column connect directly.
  virtual bool AllowsAdjacent() const { return false; }

  bool IsWinnableDeal() const override { return true; }
  bool CanAccept() const override;
  bool ReadMove(clByteReader& in, clMoveList& history) const override;
  bool WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;
  void Rebuild(int32_t number, const clMoveList& history) override;
  bool CheckLoaded(int32_t number, const clMoveList& history) override;
  void ApplyMove(const clMove& move) override;
  clPuzzleCheck CheckState() const override;
  int32_t GetScore(int32_t& count) const override;
  std::vector<std::string> StatusFields() const override;
  int32_t TileAt(double x, double y, const clHitGeometry& geometry) const override;

  const clRiverShape& Shape() const { return shape_; }
  int32_t Removed() const { return removed_; }
  int32_t Shuffles() const { return shuffles_; }
  // Cell of a tile: layer, column, row (-1s for an id out of range).
  int32_t LayerOf(int32_t id) const;
  clGridPoint CellOf(int32_t id) const;
  // The tile on cell (x, y) of a layer now, or -1.
  int32_t TileOn(int32_t layer, int32_t x, int32_t y) const;
  bool IsFree(int32_t id) const;

  // The pair test: two different tiles in play, of one kind, both free, in
  // one layer and connected.
  bool CanTake(int32_t a, int32_t b) const override { return FindPath(a, b, nullptr); }
  // The pair test that also gives the connecting path, for drawing.
  bool FindPath(int32_t a, int32_t b, clRiverPath* path) const;
  // Every pair that can be taken now, per layer in cell order (first tile's
  // cell, then the second's). Up to date after every change.
  const std::vector<clMove>& Available() const { return available_; }
  std::vector<clMove> HintPairs() const override { return available_; }
  // Index in Available() of the first pair holding `tile`, looking from
  // `start` on and wrapping; -1 when none holds it.
  int32_t FindPairWith(int32_t tile, int32_t start) const;

  int32_t First() const { return first_; }
  int32_t Second() const { return second_; }
  void ClearSelection();
  // Selects a pair that can be taken and keeps its path; false (and nothing
  // selected) when it cannot be taken.
  bool SelectPair(int32_t a, int32_t b);
  // The path of the pair selected last, in grid cells of its layer: the
  // board position of point (x, y) is (x + 1, y + 1), the rim at 0 and at
  // width + 1 (height + 1) included.
  const clRiverPath& LastPath() const { return path_; }
  // A left click on `tile` (-1: on no tile).
  clRiverClick Click(int32_t tile);
  // Records the selected pair in the history and removes it; false when no
  // pair that can be taken is selected.
  bool Accept(clMoveList& history);
  // The Shuffle command: the faces on the board are mixed until a pair can
  // be taken; false (nothing recorded) with fewer than two tiles left.
  bool Shuffle(clMoveList& history) override;

  // Whole attempts the layout generation of the last deal needed.
  int32_t LayoutAttempts() const { return attempts_; }

 protected:
  clFourRivers(const clPuzzleDescriptor& descriptor, clRiverShape shape, clRandom& random);

 private:
  using Grid = std::array<int32_t, kMaxCells>;

  int32_t Cell(int32_t layer, int32_t x, int32_t y) const { return (layer * shape_.width + x) * shape_.height + y; }
  clRiverLayer LayerView(const Grid& grid, int32_t layer) const;
  void DealFaces();
  void GenerateLayout();
  bool TryLayout();
  void PlaceDealt();
  // Deal and replay, shared by Rebuild and CheckLoaded so both re-apply
  // shuffles with the generator in the same state.
  bool Restore(int32_t number, const clMoveList& history, bool check);
  void RemovePair(int32_t a, int32_t b);
  int32_t TilesOnBoard() const;
  void ShuffleOnce();
  bool ShuffleUntilPair();
  bool MakePair();
  void ListAvailable();
  bool ConnectCells(const Grid& grid, int32_t layer, int32_t c1, int32_t c2, clRiverPath* path) const;

  clRiverShape shape_;
  Grid grid_{};   // tile id per cell now, -1 empty
  Grid dealt_{};  // the deal's grid, kept to rebuild without generating again
  int32_t dealtNumber_ = 0;
  std::vector<int32_t> cellOf_;  // cell index per tile id
  int32_t removed_ = 0;
  int32_t shuffles_ = 0;
  int32_t attempts_ = 0;
  std::vector<clMove> available_;
  int32_t first_ = -1;
  int32_t second_ = -1;
  clRiverPath path_;
};

class clShisenSho : public clFourRivers {
 public:
  static const clPuzzleDescriptor kType;
  explicit clShisenSho(clRandom& random = SharedRandom());
  bool AllowsAdjacent() const override { return true; }
};

// The other game types differ in their descriptor and grid only.
class clTwoRivers : public clFourRivers {
 public:
  static const clPuzzleDescriptor kType;
  explicit clTwoRivers(clRandom& random = SharedRandom());
};

class clFourSquare : public clFourRivers {
 public:
  static const clPuzzleDescriptor kType;
  explicit clFourSquare(clRandom& random = SharedRandom());
};

class clRiverDeep : public clFourRivers {
 public:
  static const clPuzzleDescriptor kType;
  explicit clRiverDeep(clRandom& random = SharedRandom());
};

class clThreeDeep : public clFourRivers {
 public:
  static const clPuzzleDescriptor kType;
  explicit clThreeDeep(clRandom& random = SharedRandom());
};

class clFourDeep : public clFourRivers {
 public:
  static const clPuzzleDescriptor kType;
  explicit clFourDeep(clRandom& random = SharedRandom());
};
