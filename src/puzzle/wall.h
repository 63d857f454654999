#pragma once
// The Wall family: a full box of tiles of a few kinds (one face each, and
// with colour highlighting one colour each), cleared by taking tiles off;
// the tiles above a gap fall, empty columns close up to the left.
// - Great Wall (and Hard Wall, Easy Wall): a group of two or more tiles of
//   one kind connected orthogonally goes as a whole.
// - Wall Pairs: two touching tiles of one kind go together.
// When no move is left the faces still on the board may be shuffled (not
// in Great Wall while a kind is down to one tile); a game won after a
// shuffle is "Complete".
//
// Board: cell (c, r) of layer l lies at board position (c, r, l), row 0 at
// the top and layer 0 at the bottom (the Waterfall family has layers, the
// Wall family one). A tile's kind colour is its overlay (kind + 1).
//
// History: a Great Wall removal is a move record from the clicked cell
// (kind 2: column, row, layer) with an empty destination; a Wall Pairs
// removal is a pair record; a shuffle is a mark. Shuffles draw from the
// generator after the deal and the shuffles before them, so the rules
// replay the whole history to make one (Shuffle).
#include <cstdint>
#include <vector>

#include "kestlib/random.h"
#include "puzzle/puzzlerules.h"

struct clWallShape {
  int32_t width;
  int32_t height;
  int32_t layers;
  int32_t kinds;
  int32_t Cells() const { return width * height * layers; }
};

// Where a tile stands: column, row, layer.
struct clWallCell {
  int32_t column = -1;
  int32_t row = -1;
  int32_t layer = -1;
  bool operator==(const clWallCell&) const = default;
};

// One stage of tiles coming down or closing up after a removal: the tiles
// that moved together and by how much (columns, rows, layers). The screen
// shows the stages one after the other.
struct clWallShift {
  std::vector<int32_t> tiles;
  std::vector<clWallCell> to;  // where each of them went
};

// What the grid of the Wall and Waterfall families shares: the deal, the
// falling and closing up, the shuffle, the colours and the replay.
class clWallBoard : public clPuzzleRules {
 public:
  // Shuffles of the board's faces tried before a move is made by hand. A
  // real shuffle finds one long before; only a generator stuck on one value
  // (game 2147483647) could cycle without any.
  static constexpr int kShuffleRounds = 1000;

  // A tile set of 36 faces: deals choose among faces 0..35 and show 38 for
  // 35. Takes effect at the next deal.
  void SetShortSet(bool on) { shortSet_ = on; }
  bool ShortSet() const { return shortSet_; }
  // Colour highlighting (the per-game "Shading" value): deals colour their
  // tiles by kind while it is on; changing it recolours the board at once.
  void SetShading(bool on);
  bool Shading() const { return shading_; }

  void Rebuild(int32_t number, const clMoveList& history) override;
  bool CheckLoaded(int32_t number, const clMoveList& history) override;
  void ApplyMove(const clMove& move) override;
  int32_t GetScore(int32_t& count) const override;
  int32_t TileAt(double x, double y, const clHitGeometry& geometry) const override;
  // The Shuffle command: refused (false, nothing recorded) where the game
  // allows none; else a mark is recorded and the faces mixed until a move
  // exists.
  bool Shuffle(clMoveList& history) override;

  const clWallShape& Shape() const { return shape_; }
  const std::vector<TileFace>& KindFaces() const { return kindFaces_; }
  int32_t Removed() const { return removed_; }
  int32_t Shuffles() const { return shuffles_; }
  int32_t TilesLeft() const { return TileCount() - removed_; }
  // The tile on a cell now, or -1 (also outside the box).
  int32_t TileOn(int32_t column, int32_t row, int32_t layer = 0) const;
  int32_t TileOn(const clWallCell& cell) const { return TileOn(cell.column, cell.row, cell.layer); }
  bool InBox(const clWallCell& cell) const;
  clWallCell CellOf(int32_t id) const;
  // The stages of the last removal, for the screen.
  const std::vector<clWallShift>& LastShifts() const { return shifts_; }
  // Some kind has exactly one tile left on the board.
  bool KindLost() const;
  // Whether a move can be made now.
  virtual bool HasMove() const = 0;
  // Whether the Shuffle command may run now.
  virtual bool MayShuffle() const { return TilesLeft() > 0; }

 protected:
  clWallBoard(const clPuzzleDescriptor& descriptor, clWallShape shape, clRandom& random);

  // Gives tiles 0..T-1 their kinds from the generator.
  virtual void AssignKinds(std::vector<int32_t>& kinds) = 0;
  // Carries out one history record; with `check`, false for one that could
  // not have been played here.
  virtual bool Replay(const clMove& move, bool check) = 0;
  // Clears what the player has picked (before any change of position).
  virtual void DropSelection() {}
  // After any change of position (a move, a shuffle, a rebuild).
  virtual void Changed() {}
  // Two tiles of one face touch (left, above, or the layer under).
  bool AnyTouchingPair() const;
  // Takes the tiles off, lets the rest come down and close up.
  void TakeOff(const std::vector<int32_t>& ids);
  // Mixes the faces until a move exists; counts the shuffle.
  void ShuffleUntilMove();
  int32_t Index(int32_t column, int32_t row, int32_t layer) const {
    return (layer * shape_.width + column) * shape_.height + row;
  }
  const clTile& TileOf(int32_t id) const { return Tiles()[static_cast<std::size_t>(id)]; }

 private:
  void Deal();
  void LayOut();
  bool Restore(int32_t number, const clMoveList& history, bool check);
  void Put(int32_t id, int32_t column, int32_t row, int32_t layer);
  void DropLayers();
  void FallColumns();
  void CloseColumns();
  void ShuffleOnce();
  bool MakeMove();
  void SwapLooks(int32_t a, int32_t b);
  int32_t KindOf(TileFace face) const;

  clWallShape shape_;
  std::vector<int32_t> grid_;  // tile id per cell, -1 empty
  std::vector<TileFace> kindFaces_;
  std::vector<clWallShift> shifts_;
  int32_t removed_ = 0;
  int32_t shuffles_ = 0;
  bool shortSet_ = false;
  bool shading_ = true;
};

// What a left click did in Great Wall.
enum class clWallClick {
  kCleared,   // no tile: nothing is selected
  kSingle,    // a tile with no neighbour of its kind (error sound)
  kSelected,  // its group is selected (select sound)
  kRemoved,   // a click on the selected group took it off (remove sound)
};

class clWall : public clWallBoard {
 public:
  static const clPuzzleDescriptor kType;
  explicit clWall(clRandom& random = SharedRandom());

  bool CanAccept() const override { return selection_.column >= 0; }
  bool ReadMove(clByteReader& in, clMoveList& history) const override;
  bool WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;
  clPuzzleCheck CheckState() const override;
  std::vector<std::string> StatusFields() const override;
  bool HasMove() const override { return AnyTouchingPair(); }
  bool MayShuffle() const override { return TilesLeft() > 0 && !KindLost(); }

  // The tiles of the group on a cell: its face, connected through the
  // neighbours of the board (empty for an empty cell).
  std::vector<int32_t> Group(const clWallCell& cell) const;
  // The selected group's cell (column -1: none) and its marks.
  const clWallCell& Selection() const { return selection_; }
  bool Marked(int32_t id) const { return ValidId(id) && TileOf(id).selected; }
  void ClearSelection();
  // Marks the group on a cell; a group of two or more becomes the
  // selection. Answers the group's size.
  int32_t SelectGroup(const clWallCell& cell);
  // Records and carries out the removal of the group on a cell; false (and
  // nothing recorded) for a group of fewer than two.
  bool Remove(const clWallCell& cell, clMoveList& history);
  // A left click on a tile (-1: none).
  clWallClick Click(int32_t tile, clMoveList& history);
  // Takes the selected group (Enter).
  bool Accept(clMoveList& history);
  // Selects the largest group (the first found on a tie); false when no
  // group has two tiles.
  bool Hint();

 protected:
  clWall(const clPuzzleDescriptor& descriptor, clWallShape shape, clRandom& random);
  void AssignKinds(std::vector<int32_t>& kinds) override;
  bool Replay(const clMove& move, bool check) override;
  void DropSelection() override { ClearSelection(); }
  // The order the board's neighbours are searched in.
  static const clWallCell kNeighbours[6];

 private:
  clWallCell selection_;
};

class clHardWall : public clWall {
 public:
  static const clPuzzleDescriptor kType;
  explicit clHardWall(clRandom& random = SharedRandom());
};

class clEasyWall : public clWall {
 public:
  static const clPuzzleDescriptor kType;
  explicit clEasyWall(clRandom& random = SharedRandom());
};

// What a click did in Wall Pairs.
enum class clPairsClick {
  kNothing,   // no tile and nothing was selected
  kCleared,   // the selection was dropped (select sound)
  kNoPartner, // the tile touches no tile of its kind (error sound)
  kSelected,  // the tile (or with a right click, its pair) is selected
  kRemoved,   // a pair was taken (remove sound)
};

class clWallPairs : public clWallBoard {
 public:
  static const clPuzzleDescriptor kType;
  explicit clWallPairs(clRandom& random = SharedRandom());

  bool CanAccept() const override { return first_ >= 0 && second_ >= 0; }
  bool ReadMove(clByteReader& in, clMoveList& history) const override;
  bool WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;
  clPuzzleCheck CheckState() const override;
  std::vector<std::string> StatusFields() const override;
  bool HasMove() const override { return AnyTouchingPair(); }
  bool CanTake(int32_t a, int32_t b) const override;
  std::vector<clMove> HintPairs() const override { return pairs_; }

  // Every pair that can be taken: rows from the top, columns from the left,
  // each tile with its right neighbour, then with the one below.
  const std::vector<clMove>& LegalPairs() const { return pairs_; }
  int32_t First() const { return first_; }
  int32_t Second() const { return second_; }
  int32_t HintPosition() const { return hint_; }
  void ClearSelection();
  // A left click (or double click) on a tile (-1: none).
  clPairsClick Click(int32_t tile, clMoveList& history);
  // A right click on a tile: it and its partner are selected.
  clPairsClick SelectWithPartner(int32_t tile);
  // Takes the two selected tiles (Enter).
  bool Accept(clMoveList& history);
  // Selects the pair at the hint position and moves it on, so repeated
  // hints walk through every pair; false when there is none.
  bool Hint();

 protected:
  void AssignKinds(std::vector<int32_t>& kinds) override;
  bool Replay(const clMove& move, bool check) override;
  void DropSelection() override { ClearSelection(); }
  void Changed() override { ListPairs(); }

 private:
  void ListPairs();
  // The legal pair holding `tile`, looking from the hint position on (and
  // moving it past what was found); -1 when there is none.
  int32_t PartnerOf(int32_t tile);
  void TakePair(int32_t a, int32_t b, clMoveList& history);

  std::vector<clMove> pairs_;
  int32_t first_ = -1;
  int32_t second_ = -1;
  int32_t hint_ = 0;
};
