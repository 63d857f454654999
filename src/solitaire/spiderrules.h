#pragma once
// Spider played with tiles, and its short and long variants.
//
// Piles (tile ids; -1 is an empty place):
//   tableau      12 columns x 80 rows, Tableau(column, row, 0); built down
//                regardless of suit; any tile fills an empty column.
//   foundations  12 places, Foundation(place, 0), each holding one complete
//                sequence of which only the last tile stays on the board.
//                Place p = 4g + k lies on the Klondike diamonds.
//   reserve      Stock(index), face down at (1.0, 8.5); the top is last.
// A sequence runs, from a column's base down: wind, 9 .. 1 of one suit,
// dragon (Short: 9 .. 1; Long: flower, wind, 9 .. 1, dragon).
// A column is shown in a display grid of 15 levels x 9 rows as Klondike
// shows it, stacking at most max(5, (n + 3) / 6) tiles in one display row.
//
// Moves (moveId = the first tile moved):
//   tableau -> tableau     a run in sequence order, same suit throughout
//   tableau -> foundation  a whole sequence ending the column
//   reserve -> column 0 row 0   the deal: one reserve tile onto every column
// Every move is undone by replaying the game up to it.
#include <array>
#include <string>
#include <vector>

#include "solitaire/columnwalk.h"
#include "solitaire/solitairerules.h"

class clSpiderRules : public clSolitaireRules {
 public:
  static constexpr int kColumns = 12;
  static constexpr int kRows = 80;
  static constexpr int kPlaces = 12;
  static constexpr int kGroups = 3;
  static constexpr int kMembers = 4;
  static constexpr int kDisplayLevels = 15;
  static constexpr int kDisplayRows = 9;
  static constexpr int kDealtPerColumn = 6;
  static constexpr int kMaxTiles = 144;
  static constexpr int kNoFocus = kRows;
  static constexpr double kReserveX = 1.0, kReserveY = 8.5;

  static const clGameDescriptor kDescriptor;

  explicit clSpiderRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

  // Hooks of the solitaire base.
  bool FindHint(clMove& move) override;
  bool FindAutoMove(clMove& move) const override;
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
  void Spread(const clLocation& at) override;
  bool DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics, clMove& move) const override;
  clClick DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const override;
  bool TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) override;
  bool DealMove(clMove& move) const override;
  bool StockClickMove(clMove& move, clRefusal& refusal) const override;
  bool PlaysBlock(const clMove& move) const override { return move.from.kind == clLocation::kStock; }

  std::vector<int32_t> DrawOrder() const override;
  std::vector<clPlaceholder> Placeholders() const override;
  std::vector<std::string> StatusTexts() const override;
  std::vector<std::string> StatusWidths() const override;
  std::vector<int32_t> MovedTiles(const clMove& move) const override;
  bool Destination(const clMove& move, double& x, double& y, double& z) const override;

  // Hooks of the family, in order.
  // Tableau rule for a tile (the base of a run) at a Tableau location.
  virtual bool CanPlayToTableau(const clTile& tile, const clLocation& at) const;
  // Whether `tile` sits on `below` in sequence order (a movable run).
  virtual bool InSequence(const clTile& below, const clTile& tile) const;
  // The tile a sequence starts with.
  virtual bool IsSequenceBase(const clTile& tile) const { return tile.IsWind(); }
  // Tiles in one sequence.
  virtual int SequenceLength() const { return 11; }

  // Reading the piles.
  int ColumnCount(int column) const;
  int32_t ColumnTile(int column, int row) const { return tableau_[column][row]; }
  int32_t FoundationTile(int place) const { return foundation_[place]; }
  const std::vector<int32_t>& Reserve() const { return reserve_; }
  int32_t DisplayTile(int level, int column, int row) const { return display_[level][column][row]; }
  static void FoundationPlace(int place, double& x, double& y);
  // Whether the run from (column, row) to the column's end may move.
  bool MovableRun(int column, int row) const;
  // Whether the column from `row` to its end is one complete sequence.
  bool CompleteSequence(int column, int row) const;
  // The deal, legal or not, or false with an empty reserve.
  bool ReserveDeal(clMove& move) const;
  // A foundation place first, then the non-empty columns from a remembered
  // one round all twelve; the column of the move found is remembered.
  bool FindTarget(clMove& move, int32_t tile, const clLocation& from);

  // Where the tiles of a column are shown (display row and level per tile)
  // for the face-down flags of its tiles and a focus row (kNoFocus: none).
  using clCell = clColumnCell;
  static std::vector<clCell> DisplayWalk(const std::vector<bool>& faceDown, int focus);

 protected:
  clSpiderRules(const clGameDescriptor& descriptor, clRandom& random);

  // Board editing, used by the deal and the moves.
  void ClearPiles();
  void LayOutColumn(int column, int focus = kNoFocus);
  void PutInColumn(int column, int32_t id, bool faceDown);
  void PutInReserve(int32_t id);
  void PutOnFoundation(int place, int32_t id);

 private:
  using Column = std::array<int32_t, kRows>;

  bool FitsFromColumn(const clMove& move) const;
  bool DealAllowed() const;
  bool FoundationMove(clMove& move, int32_t tile, const clLocation& from) const;
  void TurnUpEnd(int column);
  bool SitsOnPredecessor(int column, int row) const;

  bool Hits(const clTile& tile, clBoardPoint point, const clHitMetrics& metrics, bool shrink) const;
  bool HitTile(clBoardPoint point, const clHitMetrics& metrics, clLocation& at, bool& stacked) const;
  int ColumnAt(clBoardPoint point) const;

  std::array<int32_t, kPlaces> foundation_{};
  std::array<Column, kColumns> tableau_{};
  std::array<std::array<std::array<int32_t, kDisplayRows>, kColumns>, kDisplayLevels> display_{};
  std::vector<int32_t> reserve_;
  int targetColumn_ = 0;  // where FindTarget starts among the columns
  int hintColumn_ = 0;    // where FindHint starts among the columns
};

// 108 suit tiles; sequences 9 down to 1.
class clShortSpiderRules : public clSpiderRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clShortSpiderRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  void DealTiles(clRandom& random) override;
  bool CanPlayToTableau(const clTile& tile, const clLocation& at) const override;
  bool IsSequenceBase(const clTile& tile) const override { return tile.IsSuit() && tile.Rank() == 9; }
  int SequenceLength() const override { return 9; }
};

// 144 tiles: three of each flower added; sequences start with a flower.
class clLongSpiderRules : public clSpiderRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clLongSpiderRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool CanPlayToTableau(const clTile& tile, const clLocation& at) const override;
  bool IsSequenceBase(const clTile& tile) const override { return tile.IsBonus(); }
  int SequenceLength() const override { return 12; }
};
