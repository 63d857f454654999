#pragma once
// The rules of one tile puzzle, apart from any window.
//
// Model, for the screen that plays a puzzle:
// - A puzzle is its game number plus its history (a clMoveList). The rules
//   object never owns the history: the screen does, and hands it in.
//   Rebuild(number, history) deals the number and re-applies the records
//   before the history's position; that is how a game starts (empty
//   history), resumes, goes back to a snapshot and takes a move back.
// - Tiles() are the records to draw, in id order; a tile's id is its index.
//   Positions are board units (x, y, stacking level z).
// - The screen records a move in the history first and then calls
//   ApplyMove with it (a redo does the same with the record StepForward
//   gives). UndoMove is called after StepBack and rebuilds.
// - After every change the screen asks CheckState: playing, won (the screen
//   takes the score and the count from GetScore: a count above 0 makes the
//   win "Complete") or lost (the flags tell the "No Moves" dialog which ways
//   out apply). StatusFields() are the texts of the family's status fields.
// - Saved games: the frame reads and writes the header and the chunks and
//   hands every move record to ReadMove / WriteMove; after loading it calls
//   CheckLoaded, which deals and re-applies the loaded history checking each
//   record. A false answer means the file lied: empty the history.
// - Deals draw from the clRandom given at construction (the shared
//   generator in the game), so the number drawn after a deal is the same
//   every time.
#include <cstdint>
#include <string>
#include <vector>

#include "game/move.h"
#include "game/tile.h"
#include "game/gamefile.h"

class clRandom;

// What the game list and the screen need to know of a puzzle type.
struct clPuzzleDescriptor {
  const char* name;   // display name, registry subkey, saved-game header name
  const char* key;    // statistics log name and auto-save file stem
  int32_t boardWidth;  // extents in tile units handed to the display
  int32_t boardHeight;
  int32_t boardDepth;
  int32_t helpTopic;
  int16_t menuId;
};

// Where a board point lies against tiles that the display draws shifted per
// level: one level up moves a tile depthX tile widths left and depthY tile
// heights up. margin trims every side of a tile's rectangle (tile units).
struct clHitGeometry {
  double depthX = 0.0;
  double depthY = 0.0;
  double margin = 0.0;
};

// What CheckState decided.
struct clPuzzleCheck {
  enum State { kPlaying, kWon, kLost };
  State state = kPlaying;
  // For a loss, handed to the "No Moves" dialog: whether Shuffle is offered;
  // when it is not, whether that is for this position only (else the game
  // has no shuffle at all).
  bool shuffleAllowed = false;
  bool positionDependent = false;
};

class clPuzzleRules {
 public:
  clPuzzleRules(const clPuzzleDescriptor& descriptor, int32_t tileCount, clRandom& random);
  virtual ~clPuzzleRules() = default;
  clPuzzleRules(const clPuzzleRules&) = delete;
  clPuzzleRules& operator=(const clPuzzleRules&) = delete;

  const clPuzzleDescriptor& Descriptor() const { return descriptor_; }
  const std::vector<clTile>& Tiles() const { return tiles_; }
  int32_t TileCount() const { return static_cast<int32_t>(tiles_.size()); }
  // The number of the last Rebuild or CheckLoaded (0 before any).
  int32_t GameNumber() const { return number_; }

  // --- The hooks, in the order the puzzle base calls them. ---

  // The winnable-deal mark stored with a new deal and its results.
  virtual bool IsWinnableDeal() const { return false; }
  // Whether Accept (Enter) would take something now.
  virtual bool CanAccept() const { return false; }
  // Reads one saved record and appends it to the history; false for a record
  // this family refuses or a buffer that ends inside it.
  virtual bool ReadMove(clByteReader& in, clMoveList& history) const = 0;
  // Appends one saved record; false for a move this family never records.
  virtual bool WriteMove(std::vector<uint8_t>& out, const clMove& move) const = 0;
  // Deals `number` and re-applies the history up to its position.
  virtual void Rebuild(int32_t number, const clMoveList& history) = 0;
  // As Rebuild, checking every record; false at the first one that could
  // not have been played.
  virtual bool CheckLoaded(int32_t number, const clMoveList& history) = 0;
  // Carries out a move at once (a new move, a redo, a replay).
  virtual void ApplyMove(const clMove& move) = 0;
  // Takes back `move`; the history's position is already before it.
  virtual void UndoMove(const clMove& move, const clMoveList& history);
  virtual clPuzzleCheck CheckState() const = 0;
  // The score, and in `count` what turns a win into "Complete" (0: clean).
  virtual int32_t GetScore(int32_t& count) const = 0;

  // --- What the screen needs besides. ---

  // The family's status fields, in order (" score: 12", ...).
  virtual std::vector<std::string> StatusFields() const = 0;
  // The tile drawn at board point (x, y) seen at level 0, or -1.
  virtual int32_t TileAt(double x, double y, const clHitGeometry& geometry) const = 0;
  // Pair games: whether tiles a and b can be taken together now.
  virtual bool CanTake(int32_t a, int32_t b) const;
  // Pair games: every pair that can be taken now, in an order that stays
  // the same for the same position (the Hint steps through it).
  virtual std::vector<clMove> HintPairs() const { return {}; }
  // The Shuffle command where the game has one: mixes the faces so that a
  // pair can be taken, records a mark in the history and answers true.
  virtual bool Shuffle(clMoveList& history);

 protected:
  clTile& TileRef(int32_t id) { return tiles_[static_cast<std::size_t>(id)]; }
  bool ValidId(int32_t id) const { return id >= 0 && id < TileCount(); }
  clRandom& Random() { return random_; }
  void SetGameNumber(int32_t number) { number_ = number; }
  // Whether (x, y) falls in the unit square at (left, top) trimmed by margin.
  static bool Inside(double x, double y, double left, double top, double margin);

 private:
  clPuzzleDescriptor descriptor_;
  clRandom& random_;
  std::vector<clTile> tiles_;
  int32_t number_ = 0;
};
