#pragma once
// Gaps played with tiles, and its six variants.
//
// Every tile lies face up in a grid (Cell(column, row), location
// Tableau(column, row, 0)) with a few empty cells, the gaps. A tile moves
// into a gap when it continues the tile left of the gap. A row is to read:
// a dragon, one suit from 1 to 9, then the four flowers or the four seasons
// in order, then a gap (Compulsive Gaps: 9 x 10 cells, runs 1 to 9 of one
// suit and one empty row).
//
// The gap marks (face 30) are dealt like tiles but never laid out: their
// records stay out of play and their cells empty.
//
// Moves (moveId = the tile moved):
//   cell -> gap   Tableau(c, r) to Tableau(c', r')
//   the redeal    moveId 0, Stock(redeals made) to Tableau(0, 0, 0)
// A redeal takes every tile after its row's in-place prefix (the leftmost
// tiles already in their goal order) and deals them again: shuffled with a
// gap right after each prefix, shuffled together with the gaps (Montana),
// or slid to the right so the gaps gather after the prefixes. The shuffles
// draw from the game's own copy of the generator, continued from where the
// deal left it, so the same number and moves always give the same redeals
// (undo and loading replay them).
#include <array>
#include <string>
#include <vector>

#include "solitaire/solitairerules.h"

class clGapsRules : public clSolitaireRules {
 public:
  static constexpr int kMaxColumns = 15;
  static constexpr int kMaxRows = 10;
  static constexpr TileFace kGapMark = 30;

  enum class clRedealKind { kShuffle, kShuffleWithGaps, kSlide };

  static const clGameDescriptor kDescriptor;

  explicit clGapsRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

  // Hooks of the solitaire base.
  bool FindHint(clMove& move) override;
  bool CanDeal() const override;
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
  bool DealMove(clMove& move) const override;
  bool IsRedeal(const clMove& move) const override;

  std::vector<clPlaceholder> Placeholders() const override;
  std::vector<std::string> StatusTexts() const override;
  std::vector<std::string> StatusWidths() const override;
  // No automatic play.
  std::vector<int> RemovedMenuItems() const override;
  std::vector<int32_t> MovedTiles(const clMove& move) const override;
  bool Destination(const clMove& move, double& x, double& y, double& z) const override;

  // Hooks of the family.
  // Whether `tile` may go into the gap at (column, row).
  bool CanPlaceInGap(const clTile& tile, int column, int row) const;
  // The placement rule without asking whether the cell is empty: true also
  // for a tile that already continues its neighbours where it lies.
  virtual bool Accepts(const clTile& tile, int column, int row) const;
  // Where a cell lies on the board, and the place of the redeal button.
  virtual void CellPlace(int column, int row, double& x, double& y) const;
  virtual clBoardPoint RedealPlace() const;

  // Reading the grid.
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int Redeals() const { return redeals_; }
  clRedealKind RedealKind() const { return kind_; }
  // The tile in a cell, or -1 for a gap.
  int32_t Cell(int column, int row) const { return grid_[column][row]; }
  // Length of the row's in-place prefix.
  virtual int Prefix(int row) const;
  // The redeal move for the next redeal (legal or not).
  clMove RedealMove() const;

 protected:
  clGapsRules(const clGameDescriptor& descriptor, clRandom& random, int columns, int rows, int redeals,
              clRedealKind kind);
  // Whether `tile` continues `left` (the tile left of it).
  virtual bool Follows(const clTile& left, const clTile& tile) const;
  // A row's score.
  virtual int RowScore(int row) const;
  virtual std::vector<TileFace> Faces() const;
  // Board editing, used by the deal and the moves.
  void ClearGrid();
  void PutInCell(int column, int row, int32_t id);

 private:
  bool InGrid(int column, int row) const { return column >= 0 && column < columns_ && row >= 0 && row < rows_; }
  bool IsTileMove(const clMove& move) const;
  bool IsRedealRecord(const clMove& move) const;
  void Redeal();
  void RedealShuffled();
  void RedealWithGaps();
  void RedealSlid();
  void Shuffle(std::vector<int32_t>& ids);
  bool HitCell(clBoardPoint point, const clHitMetrics& metrics, bool shrink, int& column, int& row) const;
  bool FirstGap(int32_t id, const clLocation& from, clMove& move) const;

  int columns_;
  int rows_;
  int redeals_;
  clRedealKind kind_;
  std::array<std::array<int32_t, kMaxRows>, kMaxColumns> grid_{};
  clRandom redealRandom_;  // the generator as the deal left it, for redeals
};

// Redeals shuffle the tiles and the gaps together.
class clMontanaRules : public clGapsRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clMontanaRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
};

// Five redeals.
class clSimpleGapsRules : public clGapsRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clSimpleGapsRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
};

// One redeal; a tile may also go into a gap before the tile it precedes.
class clValetParkingRules : public clGapsRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clValetParkingRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool Accepts(const clTile& tile, int column, int row) const override;

 protected:
  clValetParkingRules(const clGameDescriptor& descriptor, clRandom& random, int redeals);
  // Whether `tile` comes right before `right` in a row.
  static bool Precedes(const clTile& tile, const clTile& right);
};

// Valet Parking with three redeals.
class clFreeParkingRules : public clValetParkingRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clFreeParkingRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
};

// Redeals slide the tiles right instead of shuffling them.
class clSlideGapsRules : public clGapsRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clSlideGapsRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
};

// 81 suit tiles (three of each) in 9 x 10 cells shown as two blocks of five
// rows; rows are runs 1 to 9 of one suit; redeals slide.
class clCompulsiveGapsRules : public clGapsRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clCompulsiveGapsRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool Accepts(const clTile& tile, int column, int row) const override;
  void CellPlace(int column, int row, double& x, double& y) const override;
  clBoardPoint RedealPlace() const override;
  int Prefix(int row) const override;
  std::vector<clPlaceholder> Placeholders() const override;

 protected:
  int RowScore(int row) const override;
  std::vector<TileFace> Faces() const override;
};
