#pragma once
// The rules of one tile solitaire game, apart from any window.
//
// A game is its number plus its moves: Deal(number) seeds the generator and
// lays the tiles out; every later position is reached by ApplyMove of the
// recorded moves, and Replay rebuilds any point of a history from the deal.
// The screen owns the history (clMoveList), the clock, the files and the
// drawing; it asks this object what a mouse action means and what to show.
//
// Hooks, in their fixed order (a family implements them, a variant
// overrides a few):
//   FindHint      a suggested legal move (the Hint makes it)
//   FindAutoMove  a move automatic play may make on its own
//   CanDeal       whether the Deal command is enabled
//   DealTiles     faces for the tile records from the seeded generator
//   LayOutDeal    the dealt tiles into their piles: positions, face-down
//   ApplyMove     carry a move out at once (play, redo, replay)
//   UndoMove      take a move back; the history position is already moved
//                 back past it, so a family may replay up to it instead
//   IsLegalMove   the full rule check against the current position
//   Score         the number the status bar shows; tileCount wins
//   DecodeMove, EncodeMove  the 32 bytes after moveId of a saved record
//
// How a player's move is built (the screen converts pixels to tile units
// with the display and passes the depth and margin in clHitMetrics):
//   button down   PickUp(point): kDrag names the origin and the tiles that
//                 travel together (the picked one first); kSpread asks the
//                 screen to call Spread(origin) and redraw; kDeal means a
//                 click on the stock: DealMove; kRefused plays the error
//                 sound; kNothing does nothing.
//   button up     DropMove(drag, point) gives the legal move the drop means
//                 (with the family's retries), or false: nothing changes.
//   double click  DoubleClickMove: kMove, kRefused (error sound) or kMissed
//                 (no tile there: treat it as a button down).
//   right click   TargetMove: a move to any legal place, else error sound.
//   Deal command  DealMove: stock to waste, or the redeal; false: error.
//   stock click   StockClickMove: the Deal command's move unless a family
//                 deals on a click where the command would not (clRefusal
//                 then says why not).
// Every move these give is legal; the screen records it, plays it and runs
// automatic play with FindAutoMove. While a drag lasts the screen leaves the
// dragged tiles out of its drawing; the board itself changes only by moves.
//
// What to show: the tiles of DrawOrder (later ones on top) at their x, y, z;
// the Placeholders under them; the family's StatusTexts after the score. A
// move animates its first tile from where it lies to Destination while the
// rest of MovedTiles stay hidden.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/move.h"
#include "game/tile.h"
#include "kestlib/random.h"
#include "solitaire/gamedescriptor.h"

// A point in tile units at level 0: what the display's ScreenToTileX and
// ScreenToTileY give for a mouse position.
struct clBoardPoint {
  double x = 0.0;
  double y = 0.0;
};

// The display's geometry in tile units: each level up shifts a tile depthX
// tile widths left and depthY tile heights up (DX / W, DY / H), and a tile is
// hit only inside its face shrunk by marginX, marginY on every side.
struct clHitMetrics {
  double depthX = 0.0;
  double depthY = 0.0;
  double marginX = 0.0;
  double marginY = 0.0;
  // Tile height over tile width in pixels: a face turned a quarter is
  // aspect tile widths wide and 1 / aspect tile heights high.
  double aspect = 1.0;
};

// What a button press at a point means.
struct clPickUp {
  enum Kind { kNothing, kRefused, kSpread, kDrag, kDeal };
  Kind kind = kNothing;
  clLocation origin;           // kDrag, kSpread: where the picked tile lies
  std::vector<int32_t> tiles;  // kDrag: the picked tile, then those above it
};

enum class clClick { kMissed, kRefused, kMove };

// Why a click on the stock made no deal: a status bar text and a message
// for the player (either may be empty).
struct clRefusal {
  std::string status;
  std::string message;
  std::string caption;  // the message box's own caption, if any
};

// An empty-place mark: interface image number at a board position.
struct clPlaceholder {
  int32_t image = 0;
  double x = 0.0;
  double y = 0.0;
};

using clMoveBytes = std::array<uint8_t, 32>;   // a record after its moveId
using clMoveRecord = std::array<uint8_t, 36>;  // a whole saved move record

// Assigns faces[i] to tile i (id i, out of play), then shuffles the faces:
// for i = 0..n-1, j = Next(0, n - i) and the faces of tiles n-1-i and j swap.
void ShuffleDeal(std::vector<clTile>& tiles, const std::vector<TileFace>& faces, clRandom& random);

// The usual solitaire set in deal order: i div 4 below 120 (suits, dragons),
// 30 + i mod 4 up to 131 (three of each wind), then bonusBase + i mod 4.
std::vector<TileFace> StandardFaces(int32_t count, TileFace bonusBase);

class clSolitaireRules {
 public:
  clSolitaireRules(const clGameDescriptor& descriptor, clRandom& random);
  virtual ~clSolitaireRules() = default;
  virtual std::unique_ptr<clSolitaireRules> Clone() const = 0;

  const clGameDescriptor& Descriptor() const { return *descriptor_; }
  const std::vector<clTile>& Tiles() const { return tiles_; }
  const clTile& Tile(int32_t id) const { return tiles_[static_cast<std::size_t>(id)]; }
  bool IsTileId(int32_t id) const { return id >= 0 && id < static_cast<int32_t>(tiles_.size()); }
  int32_t Number() const { return number_; }
  // Redeals made in this game.
  int32_t Passes() const { return passes_; }

  // Hooks, in order.
  virtual bool FindHint(clMove& move);
  virtual bool FindAutoMove(clMove& move) const;
  virtual bool CanDeal() const;
  virtual void DealTiles(clRandom& random) = 0;
  virtual void LayOutDeal() = 0;
  // False, changing nothing, when the move does not fit the position.
  virtual bool ApplyMove(const clMove& move) = 0;
  // `history` is already positioned just before `move` (StepBack gave it).
  // False when the move is not the one last made: a direct reversal then
  // changes nothing, and a family that replays leaves the fresh deal.
  virtual bool UndoMove(const clMove& move, const clMoveList& history) = 0;
  virtual bool IsLegalMove(const clMove& move) const = 0;
  virtual int32_t Score() const = 0;
  // False for a kind or a field the family never records.
  virtual bool DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const = 0;
  virtual bool EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const = 0;

  // Building a player's move (see the top of this file).
  virtual clPickUp PickUp(clBoardPoint point, const clHitMetrics& metrics) const;
  virtual void Spread(const clLocation& at);
  virtual bool DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics, clMove& move) const;
  virtual clClick DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const;
  virtual bool TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move);
  virtual bool DealMove(clMove& move) const;
  // Whether a move the Deal command gives is a redeal (the block sound).
  virtual bool IsRedeal(const clMove& move) const;
  // A click on the stock place (kDeal): the deal it makes, else false with
  // what to tell the player. By default the Deal command's move.
  virtual bool StockClickMove(clMove& move, clRefusal& refusal) const;
  // Whether a move plays the block sound before the tile sound.
  virtual bool PlaysBlock(const clMove& move) const { return IsRedeal(move); }

  // What the screen shows.
  // Tile ids in the order they are drawn (later ones on top).
  virtual std::vector<int32_t> DrawOrder() const;
  virtual std::vector<clPlaceholder> Placeholders() const;
  // The family's status fields after the score, and the texts that size them.
  virtual std::vector<std::string> StatusTexts() const;
  virtual std::vector<std::string> StatusWidths() const;
  // Commands of the solitaire menu this family does not offer there.
  virtual std::vector<int> RemovedMenuItems() const { return {}; }
  // The tiles a move carries (hidden at their origin while it animates),
  // the first one first, and where the first one ends up.
  virtual std::vector<int32_t> MovedTiles(const clMove& move) const;
  virtual bool Destination(const clMove& move, double& x, double& y, double& z) const;

  // Seeds the generator with `number` (1..2147483647), deals, lays out and
  // clears the redeals.
  void Deal(int32_t number);
  // Deals the number again and applies the first `upTo` records. A record
  // that does not fit, or with `checkLegal` one that breaks a rule, stops
  // it: the board is then the fresh deal and the caller empties the history.
  bool Replay(const clMoveList& history, std::size_t upTo, bool checkLegal);
  bool IsWon() const { return Score() >= descriptor_->tileCount; }

  // A whole 36-byte record: moveId, then EncodeMove's bytes.
  bool EncodeRecord(clMoveRecord& record, const clMove& move) const;
  bool DecodeRecord(const clMoveRecord& record, clMove& move) const;

 protected:
  clTile& MutableTile(int32_t id) { return tiles_[static_cast<std::size_t>(id)]; }
  std::vector<clTile>& MutableTiles() { return tiles_; }
  void SetPasses(int32_t passes) { passes_ = passes; }

  // The common record layout: fromKind, three from fields, toKind, three to
  // fields, little-endian int32 each.
  static void PutInts(clMoveBytes& bytes, const std::array<int32_t, 8>& values);
  static std::array<int32_t, 8> GetInts(const clMoveBytes& bytes);

 private:
  const clGameDescriptor* descriptor_;
  clRandom* random_;
  int32_t number_ = 0;
  int32_t passes_ = 0;
  std::vector<clTile> tiles_;
};
