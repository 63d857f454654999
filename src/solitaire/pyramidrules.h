#pragma once
// Pyramid of Wild Dragons and its three variants: a stepped pyramid of 144
// tiles built level by level from the centre, with tiles taken from a hand
// of nine that the stock refills.
//
// Places (tile ids; -1 empty):
//   pyramid  Pyramid(x, y, z), location Tableau(x, y, z), x, y 0..8, z 0..4,
//            at board position (x + 5, y, z); only the cells of the shape
//            take tiles, and on level 0 only the available ones: the centre
//            first, then cells next to a placed tile.
//   hand     Hand(i), location FreeCell(i), i 0..8, face up at
//            x = 3.0 or 1.5 in turn, y = i.
//   stock    face down at (0, 4); the top is last.
// A tile goes into the pyramid only where it pairs with a tile it touches:
// the tile below it, or an uncovered neighbour on its own level. Dragons
// pair with anything. After a placement the stock's top refills the hand
// cell. A pyramid tile whose neighbours (and the cell above) are all filled
// is shown face down.
//
// Moves: FreeCell(i) to Tableau(x, y, z), moveId the tile placed.
#include <array>
#include <string>
#include <vector>

#include "solitaire/solitairerules.h"

class clPyramidRules : public clSolitaireRules {
 public:
  static constexpr int kSize = 9;
  static constexpr int kLevels = 5;
  static constexpr int kHand = 9;
  static constexpr int kCentre = 4;
  static constexpr double kStockX = 0.0, kStockY = 4.0;

  static const clGameDescriptor kDescriptor;

  explicit clPyramidRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

  // Hooks of the solitaire base.
  bool FindHint(clMove& move) override;
  void DealTiles(clRandom& random) override;
  void LayOutDeal() override;
  bool ApplyMove(const clMove& move) override;
  bool UndoMove(const clMove& move, const clMoveList& history) override;
  bool IsLegalMove(const clMove& move) const override;
  int32_t Score() const override;
  bool DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const override;
  bool EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const override;

  clPickUp PickUp(clBoardPoint point, const clHitMetrics& metrics) const override;
  bool DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics, clMove& move) const override;
  clClick DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const override;
  bool TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) override;

  std::vector<int32_t> DrawOrder() const override;
  std::vector<clPlaceholder> Placeholders() const override;
  std::vector<std::string> StatusTexts() const override;
  std::vector<std::string> StatusWidths() const override;
  // No automatic play, and no Deal in the menu (Enter still deals).
  std::vector<int> RemovedMenuItems() const override;
  bool Destination(const clMove& move, double& x, double& y, double& z) const override;

  // Hooks of the family.
  virtual void BuildShape();
  // Whether `tile` pairs with `touched`, a tile already in the pyramid.
  virtual bool CanPair(const clTile& tile, const clTile& touched) const;
  // Whether the cell (x, y, z), z > 0, has the support to be built on.
  virtual bool CanBuildOn(int x, int y, int z) const;

  // Reading the places.
  int32_t Pyramid(int x, int y, int z) const { return grid_[z][x][y]; }
  bool InShape(int x, int y, int z) const { return InGrid(x, y, z) && shape_[z][x][y]; }
  bool Available(int x, int y) const { return available_[x][y]; }
  int32_t Hand(int i) const { return hand_[i]; }
  const std::vector<int32_t>& Stock() const { return stock_; }
  int ShapeCells() const;
  // The first level of the column (x, y) without a tile, or kLevels.
  int LowestEmpty(int x, int y) const;

 protected:
  clPyramidRules(const clGameDescriptor& descriptor, clRandom& random);
  void SetShape(int x, int y, int z) { shape_[z][x][y] = true; }
  // Fills a square of a level, leaving out its corners when asked.
  void ShapeSquare(int z, int from, int to, bool corners);
  // Board editing, used by the deal and the moves. After placing pyramid
  // tiles by hand, UpdateMarks sets the available cells and closed tiles.
  void ClearPlaces();
  void PutInPyramid(int x, int y, int z, int32_t id);
  void PutInHand(int i, int32_t id);
  void PutInStock(int32_t id);
  void UpdateMarks();

 private:
  static bool InGrid(int x, int y, int z) {
    return x >= 0 && x < kSize && y >= 0 && y < kSize && z >= 0 && z < kLevels;
  }
  bool Fits(const clMove& move) const;
  bool PairsWithNeighbour(const clTile& tile, int x, int y, int z) const;
  bool Uncovered(int x, int y, int z) const;
  void UpdateAvailable();
  void UpdateClosed();
  static void HandPlace(int i, double& x, double& y);
  bool FirstCell(int32_t id, int hand, clMove& move) const;
  bool HitHand(clBoardPoint point, const clHitMetrics& metrics, int& hand) const;
  bool HitOther(clBoardPoint point, const clHitMetrics& metrics) const;
  bool ColumnAt(clBoardPoint point, int& x, int& y) const;

  using Level = std::array<std::array<int32_t, kSize>, kSize>;
  using Flags = std::array<std::array<bool, kSize>, kSize>;
  std::array<Level, kLevels> grid_{};
  std::array<Flags, kLevels> shape_{};
  Flags available_{};
  std::array<int32_t, kHand> hand_{};
  std::vector<int32_t> stock_;
};

// A level may be started only when the levels below it are complete.
class clPyramidCompleteRules : public clPyramidRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clPyramidCompleteRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool CanBuildOn(int x, int y, int z) const override;
};

// Pairing goes round in a circle: winds pair with flowers and seasons too.
class clContinuousPyramidRules : public clPyramidRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clContinuousPyramidRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool CanPair(const clTile& tile, const clTile& touched) const override;
};

// A larger shape of 165 cells: 21 may stay empty.
class clEasyPyramidRules : public clPyramidRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clEasyPyramidRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  void BuildShape() override;
};
