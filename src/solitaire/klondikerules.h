#pragma once
// Klondike played with tiles, and its six variants.
//
// Piles (tile ids; -1 is an empty place; every pile is filled from index 0):
//   foundations  12 piles x 13 levels, Foundation(pile, level). Pile p is
//                member p mod 4 of group p div 4; a group is a diamond
//                (member 0 left, 1 top, 2 bottom, 3 right) and rises from a
//                dragon through ranks 1-9 to a wind (Long: then a flower).
//   tableau      12 columns x 24 rows, Tableau(column, row, 0); built down
//                in alternating suits, a 9 on a wind; an empty column takes
//                a wind (Long: a flower, with a wind on it; Free: anything
//                but a dragon).
//   stock        Stock(index), face down at (0.5, 8.5); the top is last.
//   waste        Waste(index), face up at (2.0, 8.5); the top is last.
// A column is shown in a display grid of 4 levels x 9 rows: face-down tiles
// pile up four deep and face-up tiles stack only when the column would not
// fit otherwise (LayOutColumn). Tile positions are x = column + 4,
// y = display row + 0.5, z = display level.
//
// Moves (moveId = the first tile moved):
//   tableau -> tableau  a face-up tile and every tile above it
//   tableau -> foundation, waste -> foundation or tableau: one tile
//   stock -> waste      Stock(top) to Waste(count): one deal (three in Deal
//                       Three; 3, 2, 1 in the passes of Gold Rush)
//   waste -> stock      the redeal: Waste(count) to Stock(0), moveId the
//                       waste's top tile; the screen plays the block sound
// Foundation tiles never leave. Leaving a column turns its last tile face
// up when no face-up tile is left. Undoing a move from a column, or a deal
// of several tiles, replays the game from its number up to the move.
#include <array>
#include <string>
#include <vector>

#include "solitaire/columnwalk.h"
#include "solitaire/solitairerules.h"

class clKlondikeRules : public clSolitaireRules {
 public:
  static constexpr int kColumns = 12;
  static constexpr int kRows = 24;
  static constexpr int kPiles = 12;
  static constexpr int kLevels = 13;
  static constexpr int kGroups = 3;
  static constexpr int kMembers = 4;
  static constexpr int kDisplayLevels = 4;
  static constexpr int kDisplayRows = 9;
  static constexpr int kTableauTiles = 78;  // columns 0..11 get 1..12 tiles
  static constexpr int kNoFocus = kRows;
  static constexpr int kMaxTiles = 144;
  static constexpr double kStockX = 0.5, kStockY = 8.5;
  static constexpr double kWasteX = 2.0, kWasteY = 8.5;

  static const clGameDescriptor kDescriptor;

  explicit clKlondikeRules(clRandom& random);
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

  std::vector<int32_t> DrawOrder() const override;
  std::vector<clPlaceholder> Placeholders() const override;
  std::vector<std::string> StatusTexts() const override;
  std::vector<std::string> StatusWidths() const override;
  // The stock is dealt by clicking it (or Enter): no Deal menu item.
  std::vector<int> RemovedMenuItems() const override;
  std::vector<int32_t> MovedTiles(const clMove& move) const override;
  bool Destination(const clMove& move, double& x, double& y, double& z) const override;

  // Hooks of the family, in order.
  // Foundation rule for one tile at a Foundation location.
  virtual bool CanPlayToFoundation(const clTile& tile, const clLocation& at) const;
  // Tableau rule for a tile (the base of a run) at a Tableau location.
  virtual bool CanPlayToTableau(const clTile& tile, const clLocation& at) const;
  // The next deal, or with an empty stock the redeal where one is allowed.
  virtual bool FindStockMove(clMove& move) const;
  // Any legal place for `tile` lying at `from`: a foundation first, then
  // the columns from a remembered one on (non-empty ones first); the
  // remembered column moves past every column that fails.
  bool FindTarget(clMove& move, int32_t tile, const clLocation& from);
  // The redeal (waste turned over onto the empty stock), or false.
  bool RedealMove(clMove& move) const;
  // The fourth status field.
  virtual std::string RedealText() const;

  // Reading the piles.
  int ColumnCount(int column) const;
  int32_t ColumnTile(int column, int row) const { return tableau_[column][row]; }
  int FoundationHeight(int pile) const;
  int32_t FoundationTile(int pile, int level) const { return foundation_[pile][level]; }
  const std::vector<int32_t>& Stock() const { return stock_; }
  const std::vector<int32_t>& Waste() const { return waste_; }
  int32_t DisplayTile(int level, int column, int row) const { return display_[level][column][row]; }
  // Board position of a foundation pile (its level is the z).
  static void FoundationPlace(int pile, double& x, double& y);

  // Where the tiles of a column are shown: display row and level per tile,
  // for the face-down flags of its tiles in order and a focus row (kNoFocus
  // for none) that gets a display row of its own. Never leaves the grid.
  using clCell = clColumnCell;
  static std::vector<clCell> DisplayWalk(const std::vector<bool>& faceDown, int focus);

 protected:
  clKlondikeRules(const clGameDescriptor& descriptor, clRandom& random);

  // What the variants change.
  virtual int DealSize() const { return 1; }
  virtual bool RedealAllowed() const { return true; }
  virtual bool TakesEmptyColumn(const clTile& tile) const { return tile.IsWind(); }
  // Whether `tile` may lie on `below` in a column.
  virtual bool Builds(const clTile& below, const clTile& tile) const;
  // A group rises level by level; Loose lets each pile rise on its own.
  virtual bool LevelReady(int pile, int level) const;
  // Foundation rule for a tile that is no suit tile, dragon or wind.
  virtual bool CanPlayBonus(const clTile& tile, int pile, int level) const;
  // A tile hints leave at the head of a column.
  bool IsColumnBase(const clTile& tile) const;

  // Building blocks for the variants' hints.
  bool FoundationMove(clMove& move, int32_t tile, const clLocation& from) const;
  bool ColumnMove(clMove& move, int32_t tile, const clLocation& from, bool emptyToo) const;
  int RunBase(int column) const;  // row of the lowest face-up tile, or -1
  bool FirstFaceDown(int column) const;
  clLocation ColumnEnd(int column) const { return clLocation::Tableau(column, ColumnCount(column)); }
  clLocation WasteTop() const { return clLocation::Waste(static_cast<int32_t>(waste_.size()) - 1); }
  bool HintFromFaceUpTiles(clMove& move);

  // Board editing, used by the deal and the moves.
  void ClearPiles();
  void LayOutColumn(int column, int focus = kNoFocus);
  void PutInColumn(int column, int32_t id, bool faceDown);
  void PutOnFoundation(int pile, int level, int32_t id);
  void PutInStock(int32_t id);
  void PutOnWaste(int32_t id);

 private:
  using Column = std::array<int32_t, kRows>;

  // Shape of a move against the position: the tile is where the move says,
  // the place it goes to is the next free one. The rules come on top.
  bool Fits(const clMove& move) const;
  bool FitsFrom(const clMove& move) const;
  bool FitsTo(const clMove& move) const;
  int RunLength(const clLocation& from) const;
  std::vector<int32_t> TakeFrom(const clLocation& from);
  void Place(const std::vector<int32_t>& ids, const clLocation& to);
  void DealToWaste();
  void TurnWasteOver();
  void TurnStockBack();
  bool UndoOneTile(const clMove& move);
  bool OnePerDeal() const;

  // Hit tests in tile units.
  bool Hits(const clTile& tile, clBoardPoint point, const clHitMetrics& metrics, bool shrink) const;
  bool HitTile(clBoardPoint point, const clHitMetrics& metrics, int32_t& id, clLocation& at, bool& stacked) const;
  bool Movable(const clLocation& at) const;
  int ColumnAt(clBoardPoint point) const;
  int FoundationAt(clBoardPoint point, const clHitMetrics& metrics) const;
  bool FirstLegal(const std::vector<clLocation>& targets, int32_t tile, const clLocation& from, clMove& move) const;

  std::array<std::array<int32_t, kLevels>, kPiles> foundation_{};
  std::array<Column, kColumns> tableau_{};
  std::array<std::array<std::array<int32_t, kDisplayRows>, kColumns>, kDisplayLevels> display_{};
  std::vector<int32_t> stock_;
  std::vector<int32_t> waste_;
  int targetColumn_ = 0;  // where FindTarget starts looking among the columns
};

// No redeal.
class clStrictKlondikeRules : public clKlondikeRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clStrictKlondikeRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool CanDeal() const override;
  std::string RedealText() const override;

 protected:
  clStrictKlondikeRules(const clGameDescriptor& descriptor, clRandom& random);
  bool RedealAllowed() const override { return false; }
};

// No redeal; a foundation pile rises without waiting for its group.
class clLooseKlondikeRules : public clStrictKlondikeRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clLooseKlondikeRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

 protected:
  bool LevelReady(int pile, int level) const override;
};

// No redeal; an empty column takes any tile but a dragon.
class clFreeKlondikeRules : public clStrictKlondikeRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clFreeKlondikeRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool FindHint(clMove& move) override;

 protected:
  bool TakesEmptyColumn(const clTile& tile) const override { return !tile.IsDragon(); }

 private:
  bool DirectTarget(clMove& move, int column, int row, bool emptyToo) const;
  bool HintWithTarget(clMove& move, const std::vector<clLocation>& candidates);
  std::vector<clLocation> HintCandidates() const;
};

// Three tiles per deal; unlimited redeals.
class clKlondikeDealThreeRules : public clKlondikeRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clKlondikeDealThreeRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

 protected:
  int DealSize() const override { return 3; }
};

// Three, two, then one tile per deal in the three passes; two redeals.
class clKlondikeGoldRushRules : public clKlondikeRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clKlondikeGoldRushRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool CanDeal() const override;
  std::string RedealText() const override;

 protected:
  int DealSize() const override;
  bool RedealAllowed() const override { return Passes() < 2; }
};

// 144 tiles: three of each flower added. Flowers head the columns and take
// only a wind; they close the foundation groups at level 11.
class clLongKlondikeRules : public clKlondikeRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clLongKlondikeRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;

 protected:
  bool TakesEmptyColumn(const clTile& tile) const override { return tile.IsFlower(); }
  bool Builds(const clTile& below, const clTile& tile) const override;
  bool CanPlayBonus(const clTile& tile, int pile, int level) const override;
};
