#pragma once
// Crazy Quilt played with the 108 suit tiles, and its three variants.
//
// Places (tile ids; -1 empty):
//   quilt        Quilt(column, row), location Tableau(column, row, 0), 8 x 8
//                face up; a cell whose column + row is odd holds its tile
//                sideways (rotated), the others upright. A tile may leave
//                when one of its short ends is free: an upright tile in row
//                0 or 7 or with an empty cell above or below it, a sideways
//                tile in column 0 or 7 or with an empty cell left or right
//                of it. Emptied cells stay empty.
//   foundations  12 piles x 9 levels, Foundation(pile, level): pile p takes
//                suit p div 4 + 1, up from 1 (p & 2 == 0) or down from 9.
//   stock        Stock(index), face down at (0.5, 0.5); the top is last.
//   waste        Waste(index), face up at (2.0, 0.5); quilt tiles may be
//                built on its top up or down in suit.
//
// Moves (moveId = the tile moved): quilt to a foundation or the waste; the
// waste top to a foundation; the deal Stock(top) to Waste(count); and the
// redeal Waste(count) to Stock(0), moveId the waste top, which turns the
// waste over so the first tile dealt is on top again (once a game).
#include <array>
#include <string>
#include <vector>

#include "solitaire/solitairerules.h"

class clCrazyQuiltRules : public clSolitaireRules {
 public:
  static constexpr int kQuiltSize = 8;
  static constexpr int kPiles = 12;
  static constexpr int kLevels = 9;
  static constexpr int kTiles = 108;
  static constexpr double kStockX = 0.5, kStockY = 0.5;
  static constexpr double kWasteX = 2.0, kWasteY = 0.5;

  static const clGameDescriptor kDescriptor;

  explicit clCrazyQuiltRules(clRandom& random);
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

  std::vector<int32_t> DrawOrder() const override;
  std::vector<clPlaceholder> Placeholders() const override;
  std::vector<std::string> StatusTexts() const override;
  std::vector<std::string> StatusWidths() const override;
  // No automatic play, and no Deal in the menu (Enter still deals).
  std::vector<int> RemovedMenuItems() const override;
  std::vector<int32_t> MovedTiles(const clMove& move) const override;
  bool Destination(const clMove& move, double& x, double& y, double& z) const override;

  // Hooks of the family, in order.
  // Whether a quilt tile may go onto the waste at index `at`.
  virtual bool CanPlayToWaste(const clTile& tile, int at) const;
  // The deal, or with an empty stock the redeal where one is allowed.
  virtual bool FindStockMove(clMove& move) const;
  // Whether the waste may be turned over now.
  virtual bool RedealAllowed() const;
  // The fourth status field.
  virtual std::string RedealText() const;

  // Reading the places.
  int32_t Quilt(int column, int row) const { return quilt_[column][row]; }
  int32_t Foundation(int pile, int level) const { return foundation_[pile][level]; }
  int FoundationHeight(int pile) const;
  const std::vector<int32_t>& Stock() const { return stock_; }
  const std::vector<int32_t>& Waste() const { return waste_; }
  bool IsFree(int column, int row) const;
  static bool Descends(int pile) { return (pile & 2) != 0; }
  static void PilePlace(int pile, double& x, double& y);
  static void QuiltPlace(int column, int row, double& x, double& y);
  // Whether `tile` may go onto the foundation pile at `level`.
  bool CanPlayToFoundation(const clTile& tile, int pile, int level) const;

 protected:
  clCrazyQuiltRules(const clGameDescriptor& descriptor, clRandom& random);
  // Whether the deal starts the foundations with their 1s and 9s.
  virtual bool DealsBases() const { return true; }
  // Board editing, used by the deal and the moves.
  void ClearPlaces();
  void PutInQuilt(int column, int row, int32_t id);
  void PutOnFoundation(int pile, int level, int32_t id);
  void PutInStock(int32_t id);
  void PutOnWaste(int32_t id);

 private:
  static bool InQuilt(int column, int row) {
    return column >= 0 && column < kQuiltSize && row >= 0 && row < kQuiltSize;
  }
  bool FitsFrom(const clMove& move) const;
  bool IsRedealMove(const clMove& move) const;
  int32_t TakeFrom(const clLocation& from);
  void TurnWasteOver();
  void TurnStockBack();
  bool FoundationMove(int32_t id, const clLocation& from, clMove& move) const;
  bool WasteMove(int32_t id, const clLocation& from, clMove& move) const;
  bool HitTile(clBoardPoint point, const clHitMetrics& metrics, int32_t& id, clLocation& at) const;
  bool Movable(const clLocation& at) const;

  std::array<std::array<int32_t, kQuiltSize>, kQuiltSize> quilt_{};
  std::array<std::array<int32_t, kLevels>, kPiles> foundation_{};
  std::vector<int32_t> stock_;
  std::vector<int32_t> waste_;
};

// No redeal.
class clIndianCarpetRules : public clCrazyQuiltRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clIndianCarpetRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool FindStockMove(clMove& move) const override;
  bool RedealAllowed() const override { return false; }
  std::string RedealText() const override;
  std::vector<clPlaceholder> Placeholders() const override;
};

// Quilt tiles may not be built on the waste.
class clJapaneseRugRules : public clCrazyQuiltRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clJapaneseRugRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  bool CanPlayToWaste(const clTile& tile, int at) const override;
};

// The foundations start empty: all 108 tiles are shuffled and dealt.
class clCarParkRules : public clCrazyQuiltRules {
 public:
  static const clGameDescriptor kDescriptor;
  explicit clCarParkRules(clRandom& random);
  std::unique_ptr<clSolitaireRules> Clone() const override;
  std::vector<clPlaceholder> Placeholders() const override;

 protected:
  bool DealsBases() const override { return false; }
};
