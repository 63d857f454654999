/*
 * Rules of a solitaire in which tiles go one at a time from a small hand onto a stepped pyramid of
 * cells. After the first tile at the centre, a tile needs a matching tile beside or under it, and
 * the stock refills the hand slot just used. The grid, hand and stock hold tile ids, -1 for an
 * empty place, and every change to them also updates the tile's own position. Mouse actions and
 * hints build a candidate move and test it with IsLegalMove; ApplyMove and UndoMove then change
 * the piles and recompute the marks drawn from the grid. The variants at the end replace the
 * pairing, the building condition or the shape.
 */
#include "solitaire/pyramidrules.h"

#include <cstdio>

#include "game/commands.h"

namespace {

constexpr int kDx[4] = {-1, 1, 0, 0};  // left, right, up, down
constexpr int kDy[4] = {0, 0, -1, 1};
constexpr double kOffsetX = 5.0;  // pyramid column x lies at x + 5

// A tile is shifted by its level times the depth, so the hit area moves with it, and the margin is
// cut from both sides. With x 5, z 2, depthX 0.1 and marginX 0.05 it covers 4.85 up to but not
// including 5.75.
bool Hits(const clTile& t, clBoardPoint p, const clHitMetrics& m) {
  const double left = t.x - t.z * m.depthX + m.marginX;
  const double top = t.y - t.z * m.depthY + m.marginY;
  return p.x >= left && p.x < left + 1.0 - 2 * m.marginX && p.y >= top && p.y < top + 1.0 - 2 * m.marginY;
}

}  // namespace

const clGameDescriptor clPyramidRules::kDescriptor = {"Pyramid of Wild Dragons", "pyramid", 144, 14, 9, 5, 0, 1060, 113};
const clGameDescriptor clPyramidCompleteRules::kDescriptor = {
    "Pyramid Complete", "pyramidcomplete", 144, 14, 9, 5, 0, 1061, 113};
const clGameDescriptor clContinuousPyramidRules::kDescriptor = {
    "Continuous Pyramid", "continuouspyramid", 144, 14, 9, 5, 0, 1062, 113};
const clGameDescriptor clEasyPyramidRules::kDescriptor = {"Easy Pyramid", "easypyramid", 144, 14, 9, 5, 0, 1063, 113};

// Each variant passes its own kDescriptor to the protected constructor below in the same way.
clPyramidRules::clPyramidRules(clRandom& random) : clPyramidRules(kDescriptor, random) {}

clPyramidRules::clPyramidRules(const clGameDescriptor& descriptor, clRandom& random)
    : clSolitaireRules(descriptor, random) {
  // Only the places are emptied here; the shape is filled by ClearPlaces at the deal.
  for (auto& level : grid_) {
    for (auto& column : level) column.fill(-1);
  }
  hand_.fill(-1);
  stock_.reserve(static_cast<std::size_t>(descriptor.tileCount));
}

// Every variant needs its own Clone: this one would copy just the base part and so lose the
// variant's rules.
std::unique_ptr<clSolitaireRules> clPyramidRules::Clone() const { return std::make_unique<clPyramidRules>(*this); }

// ---------------------------------------------------------------- shape

void clPyramidRules::ShapeSquare(int z, int from, int to, bool corners) {
  for (int x = from; x <= to; ++x) {
    for (int y = from; y <= to; ++y) {
      const bool corner = (x == from || x == to) && (y == from || y == to);
      // A square of a single cell is all corner, so it is kept even when corners are left out.
      // Cells are only added, never cleared, which lets a variant widen an existing shape.
      if (corners || !corner || from == to) SetShape(x, y, z);
    }
  }
}

// The levels hold 77 (9 x 9 less 4 corners), 45, 21 and 1 cells, 144 in all: one for each tile.
// The counts in clPyramidCompleteRules::CanBuildOn depend on these numbers.
void clPyramidRules::BuildShape() {
  for (auto& level : shape_) {
    for (auto& column : level) column.fill(false);
  }
  ShapeSquare(0, 0, 8, false);
  ShapeSquare(1, 1, 7, false);
  ShapeSquare(2, 2, 6, false);
  ShapeSquare(3, 4, 4, true);
}

int clPyramidRules::ShapeCells() const {
  int n = 0;
  for (int z = 0; z < kLevels; ++z) {
    for (int x = 0; x < kSize; ++x) {
      for (int y = 0; y < kSize; ++y) n += shape_[z][x][y] ? 1 : 0;
    }
  }
  return n;
}

// Looks at the tiles only, not at the shape, so the cell found may lie outside it; Fits rejects
// such a cell. A full column gives kLevels, which callers must test before using it as an index.
int clPyramidRules::LowestEmpty(int x, int y) const {
  for (int z = 0; z < kLevels; ++z) {
    if (grid_[z][x][y] < 0) return z;
  }
  return kLevels;
}

// ---------------------------------------------------------------- deal

void clPyramidRules::DealTiles(clRandom& random) { ShuffleDeal(MutableTiles(), StandardFaces(144, 38), random); }

// The hand zigzags in two columns: slot 0 at (3.0, 0), slot 1 at (1.5, 1), slot 2 at (3.0, 2).
void clPyramidRules::HandPlace(int i, double& x, double& y) {
  x = i % 2 == 0 ? 3.0 : 1.5;
  y = i;
}

// Overwrites the slot, so a tile still lying there must be put elsewhere first, as UndoMove does.
void clPyramidRules::PutInHand(int i, int32_t id) {
  hand_[i] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  HandPlace(i, t.x, t.y);
  t.z = 0.0;
}

// The back of the vector is the top of the stock. All stock tiles share one place on the board.
void clPyramidRules::PutInStock(int32_t id) {
  stock_.push_back(id);
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = true;
  t.x = kStockX;
  t.y = kStockY;
  t.z = 0.0;
}

// The available marks are not reset here, so a new deal has to call UpdateAvailable afterwards.
void clPyramidRules::ClearPlaces() {
  for (auto& level : grid_) {
    for (auto& column : level) column.fill(-1);
  }
  BuildShape();
  hand_.fill(-1);
  stock_.clear();
}

void clPyramidRules::PutInPyramid(int x, int y, int z, int32_t id) {
  grid_[z][x][y] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  t.x = x + kOffsetX;
  t.y = y;
  t.z = z;
}

// Both kinds of mark are derived from the grid and are stale after any change to it until this has
// run.
void clPyramidRules::UpdateMarks() {
  UpdateAvailable();
  UpdateClosed();
}

void clPyramidRules::LayOutDeal() {
  ClearPlaces();
  // The faces were shuffled over the ids by DealTiles, so ids can be handed out in order. The
  // highest id ends on top of the stock and is drawn first.
  for (int i = 0; i < kHand; ++i) PutInHand(i, i);
  for (int32_t id = kHand; id < Descriptor().tileCount; ++id) PutInStock(id);
  UpdateAvailable();
}

// ---------------------------------------------------------------- rules

bool clPyramidRules::CanPair(const clTile& tile, const clTile& touched) const {
  // Must come before the next test, which would otherwise keep a dragon from being placed at a
  // wind or a bonus tile.
  if (tile.IsDragon() || touched.IsDragon()) return true;
  // Pairing has a direction: `tile` is being placed, `touched` already lies there. A wind may be
  // placed at a 1, but a 1 may not be placed at a wind.
  if (touched.IsWind() || touched.IsBonus()) return false;
  if (tile.IsWind()) return touched.IsSuit() && touched.Rank() == 1;
  if (tile.IsBonus()) return touched.IsSuit() && touched.Rank() == 9;
  // Neighbouring ranks in different suits, without wrapping round: a 4 goes with a 3 or 5 of
  // another suit, a 9 with an 8 but not with a 1.
  return tile.IsSuit() && touched.IsSuit() && tile.Suit() != touched.Suit() &&
         (tile.Rank() - touched.Rank() == 1 || touched.Rank() - tile.Rank() == 1);
}

bool clPyramidRules::CanBuildOn(int x, int y, int z) const {
  // The range keeps x - 1, x + 1, y - 1 and y + 1 within 0..8 for the lookups below.
  if (z <= 0 || x < 1 || x > 7 || y < 1 || y > 7) return false;
  if (grid_[z - 1][x][y] < 0) return false;
  // The support is a cross of five tiles: a tile at (4, 4) on level 1 needs (4, 4), (3, 4), (5,
  // 4), (4, 3) and (4, 5) on level 0.
  for (int k = 0; k < 4; ++k) {
    if (grid_[z - 1][x + kDx[k]][y + kDy[k]] < 0) return false;
  }
  return true;
}

// A tile with a tile above it is covered; nothing lies above level 4.
bool clPyramidRules::Uncovered(int x, int y, int z) const { return z + 1 >= kLevels || grid_[z + 1][x][y] < 0; }

// One matching neighbour on the same level is enough; others that do not match do no harm. Covered
// neighbours do not count.
bool clPyramidRules::PairsWithNeighbour(const clTile& tile, int x, int y, int z) const {
  for (int k = 0; k < 4; ++k) {
    const int nx = x + kDx[k], ny = y + kDy[k];
    if (!InGrid(nx, ny, z)) continue;
    const int32_t id = grid_[z][nx][ny];
    if (id >= 0 && Uncovered(nx, ny, z) && CanPair(tile, Tile(id))) return true;
  }
  return false;
}

// Checks the move against the position only: the tile lies in the named hand slot and the target
// is an empty cell of the shape. Pairing and support are left to IsLegalMove.
bool clPyramidRules::Fits(const clMove& move) const {
  const clLocation& from = move.from;
  const clLocation& to = move.to;
  if (!move.isMove || !IsTileId(move.moveId) || from.kind != clLocation::kFreeCell ||
      to.kind != clLocation::kTableau) {
    return false;
  }
  if (from.Index() < 0 || from.Index() >= kHand || hand_[from.Index()] != move.moveId) return false;
  // InShape has to pass before the move's coordinates are used to index grid_.
  return InShape(to.Column(), to.Row(), to.Extra()) && grid_[to.Extra()][to.Column()][to.Row()] < 0;
}

bool clPyramidRules::IsLegalMove(const clMove& move) const {
  if (!Fits(move)) return false;
  const clTile& tile = Tile(move.moveId);
  const int x = move.to.Column(), y = move.to.Row(), z = move.to.Extra();
  if (z > 0) {
    if (!CanBuildOn(x, y, z)) return false;
    const int32_t below = grid_[z - 1][x][y];
    // A match with the tile underneath suffices; without one, a neighbour on the same level may
    // still provide it.
    if (below >= 0 && CanPair(tile, Tile(below))) return true;
  } else {
    if (!available_[x][y]) return false;
    // The centre is where play opens, with nothing to pair with, so any tile may go there.
    if (x == kCentre && y == kCentre) return true;
  }
  return PairsWithNeighbour(tile, x, y, z);
}

// One point for each tile placed. clPyramidCompleteRules also uses this count to tell which levels
// are full.
int32_t clPyramidRules::Score() const {
  int32_t n = 0;
  for (const Level& level : grid_) {
    for (const auto& column : level) {
      for (int32_t id : column) n += id >= 0 ? 1 : 0;
    }
  }
  return n;
}

// ---------------------------------------------------------------- moves

// A level-0 cell is available when it is empty and next to a placed tile;
// the centre while level 0 is empty.
void clPyramidRules::UpdateAvailable() {
  bool empty = true;
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) empty = empty && grid_[0][x][y] < 0;
  }
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) {
      bool next = false;
      for (int k = 0; k < 4; ++k) {
        const int nx = x + kDx[k], ny = y + kDy[k];
        next = next || (InGrid(nx, ny, 0) && grid_[0][nx][ny] >= 0);
      }
      available_[x][y] = shape_[0][x][y] && grid_[0][x][y] < 0 && next;
    }
  }
  // With no tile on level 0 no cell has a filled neighbour, so without this line the first move
  // would be impossible.
  if (empty) available_[kCentre][kCentre] = true;
}

// Shown face down: every neighbour in the shape filled, and the cell above.
// Marked anew everywhere, so undo and redo always agree with a replay.
void clPyramidRules::UpdateClosed() {
  for (int z = 0; z < kLevels; ++z) {
    for (int x = 0; x < kSize; ++x) {
      for (int y = 0; y < kSize; ++y) {
        const int32_t id = grid_[z][x][y];
        if (id < 0) continue;
        // Where the shape has no cell above, that side counts as filled. The tile at (0, 4) on
        // level 0 thus closes once (1, 4), (0, 3) and (0, 5) are filled. No later tile can be
        // placed beside or on a closed tile.
        bool closed = !InShape(x, y, z + 1) || grid_[z + 1][x][y] >= 0;
        for (int k = 0; k < 4 && closed; ++k) {
          const int nx = x + kDx[k], ny = y + kDy[k];
          if (InShape(nx, ny, z) && grid_[z][nx][ny] < 0) closed = false;
        }
        MutableTile(id).faceDown = closed;
      }
    }
  }
}

// Tests only Fits, so a caller that needs the pairing rules kept must ask IsLegalMove first.
bool clPyramidRules::ApplyMove(const clMove& move) {
  if (!Fits(move)) return false;
  const int x = move.to.Column(), y = move.to.Row(), z = move.to.Extra();
  const int hand = move.from.Index();
  hand_[hand] = -1;
  PutInPyramid(x, y, z, move.moveId);
  UpdateMarks();
  // The drawn tile goes into the slot just emptied, which is what lets UndoMove find it again.
  // Once the stock is empty, the slot stays at -1.
  if (!stock_.empty()) {
    const int32_t id = stock_.back();
    stock_.pop_back();
    PutInHand(hand, id);
  }
  return true;
}

// Moves must be undone last first: the tile now in the slot is taken to be the one drawn by this
// very move.
bool clPyramidRules::UndoMove(const clMove& move, const clMoveList&) {
  const clLocation& from = move.from;
  const clLocation& to = move.to;
  if (!move.isMove || from.kind != clLocation::kFreeCell || to.kind != clLocation::kTableau || from.Index() < 0 ||
      from.Index() >= kHand || !InGrid(to.Column(), to.Row(), to.Extra())) {
    return false;
  }
  const int x = to.Column(), y = to.Row(), z = to.Extra();
  if (grid_[z][x][y] != move.moveId) return false;
  const int hand = from.Index();
  // The drawn tile returns to the top of the stock before the slot is reused, so playing the move
  // again draws the same tile. An empty slot means that nothing was drawn.
  if (hand_[hand] >= 0) {
    PutInStock(hand_[hand]);
    hand_[hand] = -1;
  }
  grid_[z][x][y] = -1;
  PutInHand(hand, move.moveId);
  UpdateAvailable();
  UpdateClosed();
  return true;
}

// ---------------------------------------------------------------- records

bool clPyramidRules::EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const {
  if (from.kind != clLocation::kFreeCell || to.kind != clLocation::kTableau) return false;
  // Four numbers for each location; the hand slot needs only two of them, and DecodeMove insists
  // that the other two are 0.
  PutInts(bytes, {from.kind, from.Index(), 0, 0, to.kind, to.Column(), to.Row(), to.Extra()});
  return true;
}

bool clPyramidRules::DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const {
  const std::array<int32_t, 8> in = GetInts(bytes);
  if (in[0] != clLocation::kFreeCell || in[1] < 0 || in[1] >= kHand || in[2] != 0 || in[3] != 0) return false;
  // Only the grid bounds are checked here, as a record is read without looking at the position;
  // whether the cell is in the shape and empty is for Fits to decide.
  if (in[4] != clLocation::kTableau || !InGrid(in[5], in[6], in[7])) return false;
  from = clLocation::FreeCell(in[1]);
  to = clLocation::Tableau(in[5], in[6], in[7]);
  return true;
}

// ---------------------------------------------------------------- searches

// The first legal cell, x 0..8 and y 0..8 within each, at the lowest empty
// level of each column.
bool clPyramidRules::FirstCell(int32_t id, int hand, clMove& move) const {
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) {
      // One level per column is enough to try: lower cells are taken, and higher ones would have
      // nothing under them.
      const int z = LowestEmpty(x, y);
      if (z >= kLevels) continue;
      const clMove m = clMove::Of(id, clLocation::FreeCell(hand), clLocation::Tableau(x, y, z));
      if (IsLegalMove(m)) {
        move = m;
        return true;
      }
    }
  }
  return false;
}

// Dragons pair with anything: they are kept for last.
bool clPyramidRules::FindHint(clMove& move) {
  // The first pass skips dragons, the second tries the whole hand. Other tiles tried again in the
  // second pass have already failed, so only a dragon can succeed there.
  for (bool dragons : {false, true}) {
    for (int i = 0; i < kHand; ++i) {
      const int32_t id = hand_[i];
      if (id < 0 || (!dragons && Tile(id).IsDragon())) continue;
      if (FirstCell(id, i, move)) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- mouse

bool clPyramidRules::HitHand(clBoardPoint point, const clHitMetrics& metrics, int& hand) const {
  for (int i = kHand - 1; i >= 0; --i) {
    if (hand_[i] >= 0 && Hits(Tile(hand_[i]), point, metrics)) {
      hand = i;
      return true;
    }
  }
  return false;
}

// Tiles that cannot be picked up: those in the pyramid and the top of the stock, which is drawn
// from only by playing a hand tile.
bool clPyramidRules::HitOther(clBoardPoint point, const clHitMetrics& metrics) const {
  for (int z = kLevels - 1; z >= 0; --z) {
    for (int x = kSize - 1; x >= 0; --x) {
      for (int y = kSize - 1; y >= 0; --y) {
        if (grid_[z][x][y] >= 0 && Hits(Tile(grid_[z][x][y]), point, metrics)) return true;
      }
    }
  }
  return !stock_.empty() && Hits(Tile(stock_.back()), point, metrics);
}

clPickUp clPyramidRules::PickUp(clBoardPoint point, const clHitMetrics& metrics) const {
  clPickUp pick;
  // Asked before the hand, so a point on a pyramid or stock tile is refused and never starts a
  // drag.
  if (HitOther(point, metrics)) {
    pick.kind = clPickUp::kRefused;
    return pick;
  }
  int hand = 0;
  if (HitHand(point, metrics, hand)) {
    pick.kind = clPickUp::kDrag;
    pick.origin = clLocation::FreeCell(hand);
    pick.tiles = {hand_[hand]};
  }
  return pick;
}

// A plain cast rounds towards zero and would take x = 4.6 (-0.4 from the edge) for column 0;
// adding 10 first gives 9.6, then 9, then -1, which is outside. The depth shift of higher levels
// is not considered.
bool clPyramidRules::ColumnAt(clBoardPoint point, int& x, int& y) const {
  x = static_cast<int>(point.x - kOffsetX + 10.0) - 10;  // floor for points left of the pyramid too
  y = static_cast<int>(point.y + 10.0) - 10;
  return x >= 0 && x < kSize && y >= 0 && y < kSize;
}

bool clPyramidRules::DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics&, clMove& move) const {
  if (drag.kind != clPickUp::kDrag || drag.tiles.empty() || drag.origin.kind != clLocation::kFreeCell) return false;
  int cx = 0, cy = 0;
  if (!ColumnAt(point, cx, cy)) return false;
  const int32_t id = drag.tiles.front();
  // Checks the bounds itself, because the cells around a column at the edge can lie outside the
  // grid.
  auto tryColumn = [&](int x, int y) {
    if (x < 0 || x >= kSize || y < 0 || y >= kSize) return false;
    const int z = LowestEmpty(x, y);
    if (z >= kLevels) return false;
    const clMove m = clMove::Of(id, drag.origin, clLocation::Tableau(x, y, z));
    if (!IsLegalMove(m)) return false;
    move = m;
    return true;
  };
  if (tryColumn(cx, cy)) return true;
  // If the column under the point does not take the tile, the eight around it are tried, from the
  // left and from the top, and the first legal one wins. The middle one comes up again and simply
  // fails again.
  for (int x = cx - 1; x <= cx + 1; ++x) {
    for (int y = cy - 1; y <= cy + 1; ++y) {
      if (tryColumn(x, y)) return true;
    }
  }
  return false;
}

// Plays the tile to the first cell FirstCell finds, which need not be the only legal one. A hand
// tile with no legal cell is refused, while a point on no tile counts as missed.
clClick clPyramidRules::DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const {
  if (HitOther(point, metrics)) return clClick::kRefused;
  int hand = 0;
  if (!HitHand(point, metrics, hand)) return clClick::kMissed;
  return FirstCell(hand_[hand], hand, move) ? clClick::kMove : clClick::kRefused;
}

bool clPyramidRules::TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) {
  return DoubleClickMove(point, metrics, move) == clClick::kMove;
}

// ---------------------------------------------------------------- showing

std::vector<int32_t> clPyramidRules::DrawOrder() const {
  std::vector<int32_t> ids;
  // The stock tiles lie exactly on each other, so the top two stand for the whole pile, the top
  // one last.
  if (stock_.size() >= 2) ids.push_back(stock_[stock_.size() - 2]);
  if (!stock_.empty()) ids.push_back(stock_.back());
  // Levels go from the bottom up, so that a higher tile comes after the tiles it lies on.
  for (const Level& level : grid_) {
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        if (level[x][y] >= 0) ids.push_back(level[x][y]);
      }
    }
  }
  for (int32_t id : hand_) {
    if (id >= 0) ids.push_back(id);
  }
  return ids;
}

std::vector<clPlaceholder> clPyramidRules::Placeholders() const {
  std::vector<clPlaceholder> marks;
  for (int x = 0; x < kSize; ++x) {
    for (int y = 0; y < kSize; ++y) {
      if (available_[x][y]) marks.push_back({0, x + kOffsetX, static_cast<double>(y)});
    }
  }
  // The stock's place is marked at all times, also once the stock is empty.
  marks.push_back({15, kStockX, kStockY});
  return marks;
}

std::vector<std::string> clPyramidRules::StatusTexts() const {
  char text[32];
  std::snprintf(text, sizeof text, " stock: %d", static_cast<int>(stock_.size()));
  return {text};
}

std::vector<int> clPyramidRules::RemovedMenuItems() const { return {cmd::kAccept, cmd::kAutoMove, cmd::kAutoPlay}; }

// Three digits are enough, as the stock holds fewer than the 144 tiles of the game.
std::vector<std::string> clPyramidRules::StatusWidths() const { return {" stock: 000"}; }

// Must give the same place as PutInPyramid, where ApplyMove will set the tile.
bool clPyramidRules::Destination(const clMove& move, double& x, double& y, double& z) const {
  if (move.to.kind != clLocation::kTableau) return false;
  x = move.to.Column() + kOffsetX;
  y = move.to.Row();
  z = move.to.Extra();
  return true;
}

// ---------------------------------------------------------------- variants

clPyramidCompleteRules::clPyramidCompleteRules(clRandom& random) : clPyramidRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clPyramidCompleteRules::Clone() const {
  return std::make_unique<clPyramidCompleteRules>(*this);
}

// Replaces the test for a supporting cross: a level opens only when the ones below are complete.
// Level 0 has 77 cells, levels 0 and 1 together 122, and the single top cell takes the last of the
// 144 tiles.
bool clPyramidCompleteRules::CanBuildOn(int x, int y, int z) const {
  const int32_t placed = Score();
  switch (z) {
    case 1: return placed > 76;
    case 2: return placed > 121;
    case 3: return x == kCentre && y == kCentre && placed == 143;
    default: return false;
  }
}

clContinuousPyramidRules::clContinuousPyramidRules(clRandom& random) : clPyramidRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clContinuousPyramidRules::Clone() const {
  return std::make_unique<clContinuousPyramidRules>(*this);
}

bool clContinuousPyramidRules::CanPair(const clTile& tile, const clTile& touched) const {
  if (tile.IsDragon() || touched.IsDragon()) return true;
  // Unlike in the base rules, winds and bonus tiles also pair with each other. Testing both orders
  // makes the pairing symmetric: a 1 may be placed at a wind as well as a wind at a 1.
  auto oneWay = [](const clTile& a, const clTile& b) {
    if (a.IsWind()) return b.IsBonus() || (b.IsSuit() && b.Rank() == 1);
    if (a.IsBonus()) return b.IsWind() || (b.IsSuit() && b.Rank() == 9);
    return false;
  };
  if (oneWay(tile, touched) || oneWay(touched, tile)) return true;
  return tile.IsSuit() && touched.IsSuit() && tile.Suit() != touched.Suit() &&
         (tile.Rank() - touched.Rank() == 1 || touched.Rank() - tile.Rank() == 1);
}

clEasyPyramidRules::clEasyPyramidRules(clRandom& random) : clPyramidRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clEasyPyramidRules::Clone() const {
  return std::make_unique<clEasyPyramidRules>(*this);
}

// Adds the corners the base shape leaves out and widens level 3 from one cell to 3 x 3 (3..5).
// Levels 0 to 3 then have 81, 49, 25 and 9 cells, 164 in all, so the tiles run out before the
// shape is full.
void clEasyPyramidRules::BuildShape() {
  clPyramidRules::BuildShape();
  for (int z = 0; z < kLevels; ++z) {
    ShapeSquare(z, z, 8 - z, true);
  }
}
