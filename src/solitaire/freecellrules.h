#pragma once
// FreeCell played with tiles, and the Sea Towers games built on it.
//
// Every tile is dealt face up. Piles (tile ids; -1 is an empty place):
//   tableau      16 columns x Rows() rows x 12 layers, Tableau(column, row,
//                layer). Each layer of a column is filled from row 0 with
//                no gaps; a tile of a higher layer lies over the tile of the
//                layer below at the same row. FreeCell lays a new layer over
//                a column that has no room left; Sea Towers uses layer 0.
//   free cells   Cells() places of one tile each, FreeCell(index).
//   foundations  12 piles x Levels() levels, Foundation(pile, level): pile
//                p is member p mod 4 of group p div 4, rising from a dragon
//                through ranks 1-9 to a wind (Long FreeCell: then a season).
//
// Moves (moveId = the first tile moved):
//   tableau -> tableau  a run: the picked tile and every tile after it in
//                       its layer, each following the one before it
//   tableau, cell -> foundation or cell: one tile
//   cell -> tableau     one tile
//   foundation -> tableau or cell  (Sea Towers only) the pile's top tile
// Nothing is ever turned over, so every move is undone directly.
#include <array>
#include <string>
#include <vector>

#include "solitaire/solitairerules.h"

class clFreeCellRules : public clSolitaireRules {
 public:
  static constexpr int kColumns = 16;
  static constexpr int kMaxRows = 10;
  static constexpr int kLayers = 12;
  static constexpr int kMaxCells = 6;
  static constexpr int kPiles = 12;
  static constexpr int kGroups = 3;
  static constexpr int kMembers = 4;
  static constexpr int kMaxLevels = 12;

  static const clGameDescriptor kDescriptor;

  explicit clFreeCellRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

  // Hooks of the solitaire base.
  bool FindHint(clMove& move) override;
  bool FindAutoMove(clMove& move) const override;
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
  std::vector<int> RemovedMenuItems() const override;
  std::vector<int32_t> MovedTiles(const clMove& move) const override;
  bool Destination(const clMove& move, double& x, double& y, double& z) const override;

  // Hooks of the family, in order.
  // Whether `next` may directly follow `tile` in a run.
  virtual bool Follows(const clTile& tile, const clTile& next) const;
  // Tableau rule for a run of `count` tiles whose first is `tile`.
  virtual bool CanPlayToTableau(const clTile& tile, int count, const clLocation& at) const;
  // Foundation rule for one tile.
  virtual bool CanPlayToFoundation(const clTile& tile, const clLocation& at) const;
  // The longest run that may move to `to` in this position.
  virtual int RunLimit(const clLocation& to) const;

  // The shape of the game.
  virtual int Rows() const { return 8; }
  // Rows the deal fills: tile 16 r + c goes to column c, row r.
  virtual int DealtRows() const { return Rows(); }
  virtual int Cells() const { return 4; }
  virtual int Levels() const { return kMaxLevels; }

  // Reading the piles.
  int32_t TableauTile(int column, int row, int layer) const { return tableau_[column][row][layer]; }
  int32_t CellTile(int cell) const { return cells_[cell]; }
  int32_t FoundationTile(int pile, int level) const { return foundation_[pile][level]; }
  int FoundationHeight(int pile) const;
  // Tiles in one layer of a column (rows 0 .. count-1 are filled).
  int LayerCount(int column, int layer) const;
  // The highest layer holding a tile at that row, or -1.
  int TopLayer(int column, int row) const;
  int EmptyCells() const;
  // Columns with no tile at all.
  int EmptyColumns() const;
  // Where a tile lies, or an empty location when it is not on the board.
  clLocation Find(int32_t id) const;
  // The tiles a move from `from` carries: a run from a column, else one.
  int RunLength(const clLocation& from) const;
  // Whether the tile at `from` may be picked up with the tiles after it.
  bool CanPickUp(const clLocation& from) const;

  // Places a move of the run at `from` may go to in column `column`, best
  // first, and the first of them that is legal.
  virtual std::vector<clLocation> ColumnTargets(int column) const;
  bool ColumnMove(clMove& move, int32_t id, const clLocation& from, int column) const;
  bool FoundationMove(clMove& move, int32_t id, const clLocation& from) const;
  bool CellMove(clMove& move, int32_t id, const clLocation& from) const;

  // Board positions.
  virtual void CellPlace(int cell, double& x, double& y) const;
  virtual void FoundationPlace(int pile, double& x, double& y) const;
  virtual double TableauTop() const { return 3.0; }

 protected:
  clFreeCellRules(const clGameDescriptor& descriptor, clRandom& random);

  // What the variants change.
  virtual bool TakesEmptyColumn(const clTile& tile) const { return tile.IsWind(); }
  // A group rises level by level; Loose piles rise on their own.
  virtual bool LevelReady(int pile, int level) const { return GroupReady(pile, level); }
  bool GroupReady(int pile, int level) const;
  // Foundation rule for a tile that is no suit tile, dragon or wind.
  virtual bool CanPlayBonus(const clTile& tile, int pile, int level) const;
  // Sea Towers lets a foundation's top tile go back.
  virtual bool FoundationTilesMove() const { return false; }
  // Tiles 16 * Rows() and up: FreeCell puts them into the cells.
  virtual void PlaceRemainder(int32_t first);
  // Whether a drop beside a column may land on this neighbour.
  virtual bool NeighbourTakes(int) const { return true; }

  // A tableau tile that already lies where it belongs (FreeCell's hint).
  bool Resting(int column, int row, int layer) const;

  // Board editing, used by the deal and the moves.
  void ClearPiles();
  void PutInTableau(int column, int row, int layer, int32_t id);
  void PutInCell(int cell, int32_t id);
  void PutOnFoundation(int pile, int level, int32_t id);

  bool FirstLegal(const std::vector<clLocation>& targets, int32_t id, const clLocation& from, clMove& move) const;
  int remembered_ = 0;  // where the right-click starts among the columns

 private:
  // Shape of a move against the position (the tile is where the move says,
  // its destination is a free next place); the rules come on top.
  bool Holds(const clLocation& at, int32_t id, bool foundationTop) const;
  bool PlaceFree(const clLocation& at, int count, const clLocation& source) const;
  bool Fits(const clMove& move) const;
  bool ChainFrom(const clLocation& from) const;
  // Moves the tiles at `from` to `to` without any rule.
  void Transfer(const clLocation& from, const clLocation& to);

  bool Hits(double x, double y, double z, clBoardPoint point, const clHitMetrics& metrics, bool shrink) const;
  bool HitTile(clBoardPoint point, const clHitMetrics& metrics, clLocation& at) const;
  int ColumnAt(clBoardPoint point) const;
  int CellAt(clBoardPoint point, const clHitMetrics& metrics) const;
  int FoundationAt(clBoardPoint point, const clHitMetrics& metrics) const;
  int32_t TileAt(const clLocation& at) const;

  std::array<std::array<std::array<int32_t, kLayers>, kMaxRows>, kColumns> tableau_{};
  std::array<int32_t, kMaxCells> cells_{};
  std::array<std::array<int32_t, kMaxLevels>, kPiles> foundation_{};
};

// 144 tiles in nine rows: three of each season added, none in the cells.
// Seasons head the columns, take only a wind and close the groups.
class clLongFreeCellRules : public clFreeCellRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clLongFreeCellRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  void DealTiles(clRandom& random) override;
  bool Follows(const clTile& tile, const clTile& next) const override;
  int Rows() const override { return 9; }

 protected:
  bool TakesEmptyColumn(const clTile& tile) const override { return tile.IsSeason(); }
  bool CanPlayBonus(const clTile& tile, int pile, int level) const override;
  void PlaceRemainder(int32_t) override {}
};

// Sea Towers: one layer, ten rows, six cells (four dealt), runs built in
// suit, any tile into an empty column, piles rising on their own, a run as
// long as the free cells and empty columns allow; foundation tiles may come
// back. The other Sea games change one of these.
class clSeaTowersRules : public clFreeCellRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clSeaTowersRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

  bool FindHint(clMove& move) override;
  bool FindAutoMove(clMove& move) const override;

  bool Follows(const clTile& tile, const clTile& next) const override;
  bool CanPlayToTableau(const clTile& tile, int count, const clLocation& at) const override;
  int RunLimit(const clLocation& to) const override;
  int Rows() const override { return 10; }
  int DealtRows() const override { return 8; }
  int Cells() const override { return 6; }
  int Levels() const override { return 11; }
  std::vector<clLocation> ColumnTargets(int column) const override;
  void CellPlace(int cell, double& x, double& y) const override;
  void FoundationPlace(int pile, double& x, double& y) const override;
  double TableauTop() const override { return 2.0; }

  // The first tile, from the column's end up, that does not follow the one
  // before it: the base of the run the column ends with; -1 when empty.
  int RunStart(int column) const;

 protected:
  clSeaTowersRules(const clGameDescriptor& descriptor, clRandom& random);
  bool TakesEmptyColumn(const clTile&) const override { return true; }
  bool LevelReady(int pile, int level) const override;
  bool FoundationTilesMove() const override { return true; }
  bool NeighbourTakes(int column) const override { return LayerCount(column, 0) > 0; }
  // Suits in a run: the same (Sea Towers) or different (Sea Cell).
  virtual bool SuitsFit(const clTile& tile, const clTile& next) const { return tile.Suit() == next.Suit(); }
  // Whether the run limit counts the empty columns.
  virtual bool ColumnsCount() const { return true; }

 private:
  bool NonEmptyColumnMove(clMove& move, int32_t id, const clLocation& from) const;
};

// An empty column takes only a wind; runs as long as the free cells allow.
class clSeaBreezeRules : public clSeaTowersRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clSeaBreezeRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

 protected:
  clSeaBreezeRules(const clGameDescriptor& descriptor, clRandom& random);
  bool TakesEmptyColumn(const clTile& tile) const override { return tile.IsWind(); }
  bool ColumnsCount() const override { return false; }
};

// Sea Breeze with groups that rise level by level.
class clSeaWindsRules : public clSeaBreezeRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clSeaWindsRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

 protected:
  bool LevelReady(int pile, int level) const override;
};

// Sea Towers with groups that rise level by level.
class clSeaLevelRules : public clSeaTowersRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clSeaLevelRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

 protected:
  bool LevelReady(int pile, int level) const override;
};

// Nine rows, four empty cells, runs in alternating suits; the last four
// tiles go to row 8 of columns 0, 5, 10 and 15.
class clSeaCellRules : public clSeaTowersRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clSeaCellRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  int Rows() const override { return 9; }
  int Cells() const override { return 4; }

 protected:
  bool SuitsFit(const clTile& tile, const clTile& next) const override { return tile.Suit() != next.Suit(); }
  void PlaceRemainder(int32_t first) override;
};
