#pragma once
// The layout editor's board: 576 tile records, each either a place of the
// layout or unused. Places are put on a grid of half, quarter or eighth
// tiles and stacked where another already lies. A change is an add or a
// remove move, so the history replays and takes back every tile.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/move.h"
#include "game/tile.h"
#include "matching/layoutfile.h"
#include "matching/placelist.h"

namespace editorgrid {
constexpr int32_t kLarge = 0;  // steps of 1/2 tile
constexpr int32_t kSmall = 1;  // 1/4
constexpr int32_t kTiny = 2;   // 1/8
// The step of a grid; anything unknown is the Large one.
double Step(int32_t grid);
// floor(v / step + 0.5) * step
double Round(double value, double step);
}  // namespace editorgrid

struct clEditorPoint {
  double x = 0.0, y = 0.0, z = 0.0;
};

class clEditorBoard {
 public:
  static constexpr int kRecords = layoutfile::kMaxPlaces;
  // Where places may lie, in tiles.
  static constexpr double kMaxX = 20.0;
  static constexpr double kMaxY = 11.0;
  static constexpr double kMaxZ = 16.0;
  // The extent handed to the display: columns, rows, levels.
  static constexpr int32_t kColumns = 21;
  static constexpr int32_t kRows = 12;
  static constexpr int32_t kLevels = 12;

  clEditorBoard();

  // A board position (tile units at level 0) snapped to the grid, moved
  // from the tile's centre to its corner, and raised above every place
  // it would overlap.
  clEditorPoint Snap(double px, double py, int32_t grid) const;
  // The lowest free level at (x, y).
  double StackLevel(double x, double y) const;
  static bool InBounds(const clEditorPoint& p);

  // The first record not in play; -1 when all are used.
  int FirstUnused() const;
  int Count() const;
  const clTile& Record(int i) const { return records_[static_cast<std::size_t>(i)]; }

  // ---- moves
  static void AppendAdd(clMoveList& history, int record, const clEditorPoint& p);
  static void AppendRemove(clMoveList& history, int record, const clEditorPoint& p);
  // Carries a move out; false (and nothing changed) for a move that does
  // not fit the board as it stands. Only the player's drops are held to
  // the bounds: a loaded layout may reach further.
  bool Apply(const clMove& move);
  bool TakeBack(const clMove& move);
  // Every record out of play.
  void Clear();

  // ---- the place list
  // Every place in play, in drawing order, with its lists; `record` of an
  // entry is its board record.
  const std::vector<clPlaceEntry>& BuildPlaces();
  const std::vector<clPlaceEntry>& Places() const { return places_; }
  // Whether list entry `index` is drawn with its back.
  bool Blocked(int index) const { return placelist::StartsBlocked(places_, index); }
  // The layout as it is written: the place list with its lists.
  clLayoutData ToLayout(const std::string& name);

  // ---- loading
  // Empties the history, pushes an add move of record i for every place i
  // and applies them all; false (board and history empty) when there are
  // more places than records.
  bool Load(const std::vector<clPlacePosition>& places, clMoveList& history);

 private:
  bool Overlaps(double x, double y, double z) const;

  std::array<clTile, kRecords> records_;
  std::vector<clPlaceEntry> places_;
};

// Positions of a layout file's records, in file order.
std::vector<clPlacePosition> PositionsOf(const clLayoutData& data);
