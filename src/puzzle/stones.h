#pragma once
// The Stones family: tiles of n faces in n colours (two of every face and
// colour) come one at a time from a stock and are placed on a grid so that
// each agrees with the tiles it touches. Won when the stock is placed, lost
// when the current tile fits nowhere.
//
// Board: grid cell (c, r) lies at board position (c, r + 2, 0); stock entry
// s at (s div p + 0.5, 0, s mod p), p being the pile height (= n), so the
// stock is a row of piles along the top. A tile's colour (1..n) is its
// overlay. Every tile is in play: the stock is drawn too.
//
// The current tile is the stock's top tile, face up. Placing the last one
// keeps it current (now on the grid), so the count that wins sees it.
//
// History: a placement is a move record from the stock (the top index) to
// a grid cell (column, row, 0). Saved record: int32 stock index, int32
// column, int32 row; ReadMove takes any three values and CheckLoaded
// judges them.
#include <cstdint>
#include <vector>

#include "kestlib/random.h"
#include "puzzle/puzzlerules.h"
#include "puzzle/riverpath.h"

// The grid and the number of faces (and colours) of one Stones game type.
struct clStonesShape {
  int32_t width;
  int32_t height;
  int32_t kinds;  // n: faces, colours, and the height of a stock pile
  int32_t Tiles() const { return 2 * kinds * kinds; }
};

class clStones : public clPuzzleRules {
 public:
  static constexpr int32_t kMaxHeight = 8;
  // The game type "MahJongg Stones" itself.
  static const clPuzzleDescriptor kType;
  explicit clStones(clRandom& random = SharedRandom());

  // Whether tile `tile` may go to cell (column, row) now; the variants
  // replace the rule.
  virtual bool CanPlaceStone(int32_t tile, int32_t column, int32_t row) const;

  // A tile set of 36 faces: deals choose among faces 0..35 and show 38 for
  // 35. Takes effect at the next deal.
  void SetShortSet(bool on) { shortSet_ = on; }
  bool ShortSet() const { return shortSet_; }

  bool ReadMove(clByteReader& in, clMoveList& history) const override;
  bool WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;
  void Rebuild(int32_t number, const clMoveList& history) override;
  bool CheckLoaded(int32_t number, const clMoveList& history) override;
  void ApplyMove(const clMove& move) override;
  clPuzzleCheck CheckState() const override;
  int32_t GetScore(int32_t& count) const override;
  std::vector<std::string> StatusFields() const override;
  int32_t TileAt(double x, double y, const clHitGeometry& geometry) const override;

  const clStonesShape& Shape() const { return shape_; }
  // The tile to place next, -1 before a deal.
  int32_t Current() const { return current_; }
  // The stock entry of the current tile; -1 once the stock is used up.
  int32_t TopIndex() const { return top_; }
  // The stock in deal order (tile ids).
  const std::vector<int32_t>& Stock() const { return stock_; }
  // The tile on grid cell (column, row), or -1 (also outside the grid).
  int32_t GridTile(int32_t column, int32_t row) const;
  bool InGrid(int32_t column, int32_t row) const;
  // Tiles on the grid, and empty cells where the current tile may go.
  int32_t Score() const;
  std::vector<clGridPoint> LegalCells() const;
  // The move of the current tile to a cell, and whether it may be made.
  clMove MoveTo(int32_t column, int32_t row) const;
  bool IsLegal(const clMove& move) const;
  // The empty grid cell drawn at board point (x, y), tested from the last
  // column and row; false when none.
  bool CellAt(double x, double y, const clHitGeometry& geometry, clGridPoint& cell) const;
  // Where a click on empty cell (column, row) places the current tile: the
  // cell itself, else the first of its eight neighbours (left, above,
  // right, below, then the corners clockwise from above-left) that fits.
  bool Destination(int32_t column, int32_t row, clGridPoint& to) const;
  // Records and applies the move to `to`; false when it is not legal.
  bool Place(const clGridPoint& to, clMoveList& history);

 protected:
  clStones(const clPuzzleDescriptor& descriptor, clStonesShape shape, clRandom& random);

  // The occupied neighbours of a cell (left, above, right, below) against
  // a tile: how many, how many share its face, its colour, and whether
  // every one shares at least one of them.
  struct Neighbours {
    int32_t count = 0;
    int32_t sameFace = 0;
    int32_t sameColour = 0;
    bool allAgree = true;
  };
  // False when the cell lies outside the grid or holds a tile.
  bool Survey(int32_t tile, int32_t column, int32_t row, Neighbours& around) const;
  // The two rules the variants combine.
  bool StrictRule(int32_t tile, int32_t column, int32_t row, bool isolatedAllowed) const;
  bool LooseRule(int32_t tile, int32_t column, int32_t row, bool isolatedAllowed) const;
  // Sets a position up by hand: the tile leaves its grid cell (if any) for
  // cell (column, row), face up; the stock is left as it is.
  void PutOnGrid(int32_t tile, int32_t column, int32_t row);

 private:
  void Deal();
  void ChooseFaces(std::vector<TileFace>& faces);
  void MakeStartDistinct();
  void LayOut();
  bool Restore(int32_t number, const clMoveList& history, bool check);
  int32_t Cell(int32_t column, int32_t row) const { return column * kMaxHeight + row; }
  const clTile& TileOf(int32_t id) const { return Tiles()[static_cast<std::size_t>(id)]; }

  clStonesShape shape_;
  std::vector<int32_t> grid_;   // tile id per cell (column * 8 + row), -1 empty
  std::vector<int32_t> stock_;  // tile ids in deal order
  int32_t top_ = -1;
  int32_t current_ = -1;
  bool shortSet_ = false;
};

// Every neighbour agrees in face or colour; one neighbour is enough.
class clLooseStones : public clStones {
 public:
  static const clPuzzleDescriptor kType;
  explicit clLooseStones(clRandom& random = SharedRandom());
  bool CanPlaceStone(int32_t tile, int32_t column, int32_t row) const override;
};

// The strict rule, and a tile may also go where it touches nothing.
class clFreeStones : public clStones {
 public:
  static const clPuzzleDescriptor kType;
  explicit clFreeStones(clRandom& random = SharedRandom());
  bool CanPlaceStone(int32_t tile, int32_t column, int32_t row) const override;
};

// The loose rule, and a tile may also go where it touches nothing.
class clThrowingStones : public clStones {
 public:
  static const clPuzzleDescriptor kType;
  explicit clThrowingStones(clRandom& random = SharedRandom());
  bool CanPlaceStone(int32_t tile, int32_t column, int32_t row) const override;
};

class clSmallStones : public clStones {
 public:
  static const clPuzzleDescriptor kType;
  explicit clSmallStones(clRandom& random = SharedRandom());
};

class clTinyPebbles : public clStones {
 public:
  static const clPuzzleDescriptor kType;
  explicit clTinyPebbles(clRandom& random = SharedRandom());
};
