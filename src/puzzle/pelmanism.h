#pragma once
// The Pelmanism family, the memory game: every tile lies face down on a
// grid; the player turns two over; two of the same kind are matched, others
// turn back. Won when every tile is matched; it cannot be lost.
//
// Board: tile i lies at column i div rows, row i mod rows (board position
// (column, row, 0)), columns and rows being the board extents. A matched
// tile leaves play, or with "Show Removed Tile Pairs" stays face up with
// the removed mark (drawn shaded).
//
// Play, for the screen: Click(tile, history) is the rule of a left click
// (or double click) on a tile, -1 for a click on none; what it did tells
// which sound to play and what to redraw. The matched pair is recorded in
// the history on the click that reveals it and taken off the board on the
// next click; with Quick Play that next click also turns a new tile.
//
// History: pair records only. Saved record: int32 tileA, int32 tileB;
// ReadMove takes any two values and CheckLoaded judges them.
#include <cstdint>
#include <vector>

#include "kestlib/random.h"
#include "puzzle/puzzlerules.h"

// What one click did.
struct clMemoryClick {
  enum Resolved {
    kNothingTurned,  // no two tiles were face up
    kPairTaken,      // the matched pair left the board (remove sound)
    kTurnedBack,     // two different tiles turned face down again
  };
  enum Turn {
    kNoTurn,       // the click only resolved the two turned tiles
    kMissed,       // no tile there (error sound)
    kSameTile,     // the tile already turned (error sound; it stays turned)
    kFirstTurned,  // select sound
    kSecondTurned, // select sound; the two differ
    kMatched,      // select sound; the pair is recorded in the history
  };
  Resolved resolved = kNothingTurned;
  Turn turn = kNoTurn;
};

class clPelmanism : public clPuzzleRules {
 public:
  // The game type "Pelmanism" itself.
  static const clPuzzleDescriptor kType;
  explicit clPelmanism(clRandom& random = SharedRandom());

  // Assigns the faces from the generator (seeded by the caller).
  virtual void DealFaces();

  bool IsWinnableDeal() const override { return true; }
  bool ReadMove(clByteReader& in, clMoveList& history) const override;
  bool WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;
  void Rebuild(int32_t number, const clMoveList& history) override;
  bool CheckLoaded(int32_t number, const clMoveList& history) override;
  void ApplyMove(const clMove& move) override;
  clPuzzleCheck CheckState() const override;
  int32_t GetScore(int32_t& count) const override;
  std::vector<std::string> StatusFields() const override;
  int32_t TileAt(double x, double y, const clHitGeometry& geometry) const override;

  // "Show Removed Tile Pairs" (the per-game "Shading" value): applies to
  // pairs matched from now on; RefreshRemoved brings earlier ones in line.
  void SetShowRemoved(bool on) { showRemoved_ = on; }
  bool ShowRemoved() const { return showRemoved_; }
  // "Enable Quick Play" (the per-game "Quick" value).
  void SetQuickPlay(bool on) { quickPlay_ = on; }
  bool QuickPlay() const { return quickPlay_; }

  int32_t Columns() const { return Descriptor().boardWidth; }
  int32_t Rows() const { return Descriptor().boardHeight; }
  int32_t Matched() const { return matched_; }
  bool IsRemoved(int32_t id) const { return ValidId(id) && removed_[static_cast<std::size_t>(id)] != 0; }
  // Still to be matched: in play without the removed mark.
  bool IsHidden(int32_t id) const;
  int32_t FirstTurned() const { return first_; }
  int32_t SecondTurned() const { return second_; }
  // The two turned tiles match and their pair is already in the history.
  bool PairPending() const { return pending_; }

  clMemoryClick Click(int32_t tile, clMoveList& history);
  // After the option changed: every matched tile is shown face up with the
  // removed mark, or taken off the board, as the option now says.
  void RefreshRemoved();

 protected:
  clPelmanism(const clPuzzleDescriptor& descriptor, clRandom& random);
  // The face shuffle every deal ends with.
  void ShuffleFaces();
  // The 36 kinds (34: the flowers, 35: the seasons) in a shuffled order.
  void ShuffleKinds(int32_t kinds[36]);

 private:
  void LayOut();
  bool Restore(int32_t number, const clMoveList& history, bool check);
  bool CanMatch(int32_t a, int32_t b) const;
  void TakePair(int32_t a, int32_t b);
  void Forget();

  std::vector<uint8_t> removed_;
  int32_t matched_ = 0;
  int32_t first_ = -1;
  int32_t second_ = -1;
  bool pending_ = false;
  bool showRemoved_ = false;
  bool quickPlay_ = false;
};

class clBigPelmanism : public clPelmanism {
 public:
  static const clPuzzleDescriptor kType;
  explicit clBigPelmanism(clRandom& random = SharedRandom());
};

class clSmallPelmanism : public clPelmanism {
 public:
  static const clPuzzleDescriptor kType;
  explicit clSmallPelmanism(clRandom& random = SharedRandom());
};

// Each kind is dealt as a single pair; a flower pair may show two different
// flowers (any flower matches any flower), and so may a season pair.
class clPelmanismPairs : public clPelmanism {
 public:
  static const clPuzzleDescriptor kType;
  explicit clPelmanismPairs(clRandom& random = SharedRandom());
  void DealFaces() override;
};
