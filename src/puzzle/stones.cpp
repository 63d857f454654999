/*
 * Deals and plays a game in which the top tile of a stock goes to a grid cell whose neighbours
 * agree with it. A position is built by seeding the generator, dealing faces and colours, laying
 * out the start tiles and the stock, and then applying the recorded moves. The grid, the stock,
 * its top index and the current tile form the shared state, and a placement moves them on
 * together. Legality, the click target and the end of the game all rest on the virtual
 * CanPlaceStone, so a variant changes play by replacing that one rule.
 */
#include "puzzle/stones.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int16_t kStonesMenu = 118;

clPuzzleDescriptor StonesType(const char* name, const char* key, int32_t width, int32_t height, int32_t depth,
                              int32_t help) {
  return {name, key, width, height, depth, help, kStonesMenu};
}

// The format must hold exactly one %d. Text beyond 47 characters would be cut; " score: " with the
// longest int32 takes 19.
std::string Field(const char* format, int32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Tiles() gives 72, 50 and 32 tiles for these shapes. Less the start tiles, the stock is 66, 45 or
// 28, which is 11 piles of 6, 9 of 5 or 7 of 4 with none left over. The grids have 96, 70 and 48
// cells, so the tiles always fit.
constexpr clStonesShape kBig{12, 8, 6};
constexpr clStonesShape kSmall{10, 7, 5};
constexpr clStonesShape kTiny{8, 6, 4};

}  // namespace

// The board is two rows higher than the grid, because the stock lies above it, and as deep as a
// stock pile: grid 12 x 8 with 6 kinds makes 12 x 10 x 6. Change these numbers together with the
// shapes above.
const clPuzzleDescriptor clStones::kType = StonesType("MahJongg Stones", "stones", 12, 10, 6, 2040);
const clPuzzleDescriptor clLooseStones::kType = StonesType("Loose Stones", "loosestones", 12, 10, 6, 2041);
const clPuzzleDescriptor clFreeStones::kType = StonesType("Free Stones", "freestones", 12, 10, 6, 2042);
const clPuzzleDescriptor clThrowingStones::kType = StonesType("Throwing Stones", "throwingstones", 12, 10, 6, 2043);
const clPuzzleDescriptor clSmallStones::kType = StonesType("Small Stones", "smallstones", 10, 9, 5, 2044);
const clPuzzleDescriptor clTinyPebbles::kType = StonesType("Tiny Pebbles", "tinypebbles", 8, 8, 4, 2045);

clStones::clStones(clRandom& random) : clStones(kType, kBig, random) {}
clLooseStones::clLooseStones(clRandom& random) : clStones(kType, kBig, random) {}
clFreeStones::clFreeStones(clRandom& random) : clStones(kType, kBig, random) {}
clThrowingStones::clThrowingStones(clRandom& random) : clStones(kType, kBig, random) {}
clSmallStones::clSmallStones(clRandom& random) : clStones(kType, kSmall, random) {}
clTinyPebbles::clTinyPebbles(clRandom& random) : clStones(kType, kTiny, random) {}

// The grid reserves kMaxHeight entries per column whatever the shape's height, to match the stride
// in Cell: the 8 x 6 grid has 64 entries and uses 48. Until LayOut runs, current_ stays -1, which
// the queries take as no game.
clStones::clStones(const clPuzzleDescriptor& descriptor, clStonesShape shape, clRandom& random)
    : clPuzzleRules(descriptor, shape.Tiles(), random),
      shape_(shape),
      grid_(static_cast<std::size_t>(shape.width * kMaxHeight), -1),
      stock_(static_cast<std::size_t>(shape.Tiles() - shape.kinds), -1) {}

// --- Placement rules ---

bool clStones::InGrid(int32_t column, int32_t row) const {
  return column >= 0 && column < shape_.width && row >= 0 && row < shape_.height;
}

// The range test comes first because a row of -1 would otherwise index into the column before. Off
// the grid reads as empty, so rim cells simply have fewer neighbours.
int32_t clStones::GridTile(int32_t column, int32_t row) const {
  return InGrid(column, row) ? grid_[static_cast<std::size_t>(Cell(column, row))] : -1;
}

// Adds to `around`, so the caller passes a fresh one. A neighbour with both the face and the
// colour of the tile raises both counts but is still one neighbour.
bool clStones::Survey(int32_t tile, int32_t column, int32_t row, Neighbours& around) const {
  if (!ValidId(tile) || !InGrid(column, row) || GridTile(column, row) >= 0) return false;
  const clTile& t = TileOf(tile);
  const int32_t dx[] = {-1, 0, 1, 0};
  const int32_t dy[] = {0, -1, 0, 1};
  for (int k = 0; k < 4; ++k) {
    const int32_t id = GridTile(column + dx[k], row + dy[k]);
    if (id < 0) continue;
    const clTile& n = TileOf(id);
    const bool face = n.face == t.face;
    const bool colour = n.overlay == t.overlay;
    ++around.count;
    around.sameFace += face ? 1 : 0;
    around.sameColour += colour ? 1 : 0;
    if (!face && !colour) around.allAgree = false;
  }
  return true;
}

// Two or three neighbours must include a face match and a colour match, and four need two of each.
// Two neighbours that both match by face alone give sameFace 2 and sameColour 0, so the cell is
// refused here though LooseRule takes it. One neighbour equal in face and colour can meet both
// demands by itself.
bool clStones::StrictRule(int32_t tile, int32_t column, int32_t row, bool isolatedAllowed) const {
  Neighbours n;
  if (!Survey(tile, column, row, n) || !n.allAgree) return false;
  switch (n.count) {
    // With no neighbours allAgree keeps its initial true, so the flag alone decides.
    case 0: return isolatedAllowed;
    case 1: return true;
    case 2:
    case 3: return n.sameFace >= 1 && n.sameColour >= 1;
    default: return n.sameFace >= 2 && n.sameColour >= 2;
  }
}

bool clStones::LooseRule(int32_t tile, int32_t column, int32_t row, bool isolatedAllowed) const {
  Neighbours n;
  if (!Survey(tile, column, row, n) || !n.allAgree) return false;
  return n.count >= 1 || isolatedAllowed;
}

// clSmallStones and clTinyPebbles do not override this, so they play by the strict rule too.
bool clStones::CanPlaceStone(int32_t tile, int32_t column, int32_t row) const {
  return StrictRule(tile, column, row, false);
}

bool clLooseStones::CanPlaceStone(int32_t tile, int32_t column, int32_t row) const {
  return LooseRule(tile, column, row, false);
}

bool clFreeStones::CanPlaceStone(int32_t tile, int32_t column, int32_t row) const {
  return StrictRule(tile, column, row, true);
}

bool clThrowingStones::CanPlaceStone(int32_t tile, int32_t column, int32_t row) const {
  return LooseRule(tile, column, row, true);
}

void clStones::PutOnGrid(int32_t tile, int32_t column, int32_t row) {
  if (!ValidId(tile) || !InGrid(column, row)) return;
  // Clearing the tile's old cell first keeps each id on one cell at most; Score counts occupied
  // cells and would count it twice.
  std::replace(grid_.begin(), grid_.end(), tile, -1);
  grid_[static_cast<std::size_t>(Cell(column, row))] = tile;
  clTile& t = TileRef(tile);
  t.inPlay = true;
  t.faceDown = false;
  t.x = column;
  t.y = row + 2;
  t.z = 0;
}

// --- The deal ---

void clStones::ChooseFaces(std::vector<TileFace>& faces) {
  // Faces are drawn until one is new, so the number of draws depends on the repeats. That is
  // repeatable for a given seed and range, but the same game number deals differently with the
  // short set on.
  const int32_t range = shortSet_ ? 36 : 42;
  faces.clear();
  for (int32_t i = 0; i < shape_.kinds; ++i) {
    int32_t v = Random().Next(0, range);
    while (std::find(faces.begin(), faces.end(), v) != faces.end()) {
      // Game 2147483647 leaves the generator on one value for good: step to
      // the next face instead of drawing the same one forever.
      v = Random().State() == clRandom::kModulus ? (v + 1) % range : Random().Next(0, range);
    }
    faces.push_back(v);
  }
  // Swapped in only after all draws: 38 lies outside 0..35, so the faces stay distinct.
  if (shortSet_) std::replace(faces.begin(), faces.end(), TileFace{35}, TileFace{38});
}

// LayOut puts tiles 0 to kinds - 1 on the grid, so this looks for start tiles that share no face
// and no colour. Tile k is held against tiles 0 to k - 1, and on a clash trades with a tile found
// by searching down from the end. No random numbers are used.
void clStones::MakeStartDistinct() {
  auto clashes = [this](int32_t id, int32_t below) {
    const clTile& t = TileOf(id);
    for (int32_t j = 0; j < below; ++j) {
      if (TileOf(j).face == t.face || TileOf(j).overlay == t.overlay) return true;
    }
    return false;
  };
  // One past the last id, as the search steps down before it tests: with 72 tiles the first
  // candidate is 71.
  int32_t s = TileCount();
  for (int32_t k = 1; k < shape_.kinds; ++k) {
    if (!clashes(k, k)) continue;
    // The search goes on from where the last one stopped; at 0 it takes
    // tile 0 untested (and stays there).
    while (s > 0) {
      --s;
      if (s == 0 || !clashes(s, k)) break;
    }
    // A swap, not a copy, keeps two tiles of every face and colour.
    std::swap(TileRef(k).face, TileRef(s).face);
    std::swap(TileRef(k).overlay, TileRef(s).overlay);
  }
}

void clStones::Deal() {
  std::vector<TileFace> faces;
  ChooseFaces(faces);
  int32_t id = 0;
  // Numbers the tiles by colour, then face, then copy. With 6 kinds, colour 2 and the second face
  // start at id 12 + 2 = 14, and the last id is 71.
  for (int32_t colour = 1; colour <= shape_.kinds; ++colour) {
    for (int32_t j = 0; j < shape_.kinds; ++j) {
      for (int copy = 0; copy < 2; ++copy, ++id) {
        clTile& t = TileRef(id);
        // Wipes position and flags left from the game before; the id has to be set again after it.
        t = clTile{};
        t.id = id;
        t.face = faces[static_cast<std::size_t>(j)];
        t.overlay = colour;
      }
    }
  }
  // Shuffles from the end down, trading each tile with one at or below it. Only face and overlay
  // move: an id must stay equal to its index, since TileOf looks tiles up by it.
  for (int32_t i = TileCount(); i >= 1; --i) {
    const int32_t c = Random().Next(0, i);
    std::swap(TileRef(i - 1).face, TileRef(c).face);
    std::swap(TileRef(i - 1).overlay, TileRef(c).overlay);
  }
  MakeStartDistinct();
}

void clStones::LayOut() {
  std::fill(grid_.begin(), grid_.end(), -1);
  std::fill(stock_.begin(), stock_.end(), -1);
  const int32_t w = shape_.width, h = shape_.height;
  std::vector<clGridPoint> starts = {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}};
  // Four kinds use the corners alone. The list needs at least `kinds` entries, so a new shape with
  // more kinds needs more start cells here.
  if (shape_.kinds == 6) {
    starts.push_back({5, 3});
    starts.push_back({6, 4});
  } else if (shape_.kinds == 5) {
    starts.push_back({4, 3});
  }
  for (int32_t k = 0; k < shape_.kinds; ++k) {
    const clGridPoint p = starts[static_cast<std::size_t>(k)];
    clTile& t = TileRef(k);
    t.inPlay = true;
    t.faceDown = false;
    t.x = p.x;
    t.y = p.y + 2;
    t.z = 0;
    grid_[static_cast<std::size_t>(Cell(p.x, p.y))] = k;
  }
  const int32_t pile = shape_.kinds;
  for (int32_t s = 0; s < static_cast<int32_t>(stock_.size()); ++s) {
    const int32_t id = shape_.kinds + s;
    stock_[static_cast<std::size_t>(s)] = id;
    clTile& t = TileRef(id);
    t.inPlay = true;
    t.faceDown = true;
    // The integer division is wanted: it picks the pile, and 0.5 is added after. With piles of 6,
    // entry 65 lies at x 10.5, level 5, and entry 64 just below it at level 4.
    t.x = s / pile + 0.5;
    t.y = 0;
    t.z = s % pile;
  }
  // The stock is used from its last entry down, so the last pile goes first.
  top_ = static_cast<int32_t>(stock_.size()) - 1;
  current_ = top_ >= 0 ? stock_[static_cast<std::size_t>(top_)] : -1;
  if (current_ >= 0) TileRef(current_).faceDown = false;
}

// Seeding before the deal makes the number reproduce it. Only moves before the history's position
// are applied. With `check`, each move is judged in the position its predecessors left, and a
// false result leaves the board at the first bad move.
bool clStones::Restore(int32_t number, const clMoveList& history, bool check) {
  SetGameNumber(number);
  Random().Seed(number);
  Deal();
  LayOut();
  for (std::size_t i = 0; i < history.Position(); ++i) {
    const clMove& m = history.At(i);
    if (check && !IsLegal(m)) return false;
    ApplyMove(m);
  }
  return true;
}

void clStones::Rebuild(int32_t number, const clMoveList& history) { Restore(number, history, false); }

bool clStones::CheckLoaded(int32_t number, const clMoveList& history) { return Restore(number, history, true); }

// --- Moves ---

clMove clStones::MoveTo(int32_t column, int32_t row) const {
  clMove m;
  m.isMove = true;
  // Only informative: IsLegal and ApplyMove work from current_, and ReadMove stores 0 here.
  m.moveId = current_;
  m.from = clLocation::Stock(top_);
  m.to = clLocation::Tableau(column, row, 0);
  return m;
}

bool clStones::IsLegal(const clMove& move) const {
  if (current_ < 0 || top_ < 0 || !move.isMove) return false;
  // The stock index must be the present top, so a valid history counts down without gaps: 65, 64,
  // 63 for the big shape.
  if (move.from.kind != clLocation::kStock || move.from.Index() != top_) return false;
  if (move.to.kind != clLocation::kTableau || move.to.Extra() != 0) return false;
  return InGrid(move.to.Column(), move.to.Row()) && CanPlaceStone(current_, move.to.Column(), move.to.Row());
}

// Does not ask CanPlaceStone, so an unchecked rebuild takes moves that break the rule. A move to
// an occupied or outside cell changes nothing and leaves the stock where it was.
void clStones::ApplyMove(const clMove& move) {
  if (!move.isMove || current_ < 0 || top_ < 0 || move.to.kind != clLocation::kTableau) return;
  const int32_t c = move.to.Column(), r = move.to.Row();
  if (!InGrid(c, r) || GridTile(c, r) >= 0) return;
  clTile& t = TileRef(current_);
  t.x = c;
  t.y = r + 2;
  t.z = 0;
  t.faceDown = false;
  grid_[static_cast<std::size_t>(Cell(c, r))] = current_;
  --top_;
  // The last tile placed stays current, so the count that wins sees it.
  if (top_ >= 0) {
    current_ = stock_[static_cast<std::size_t>(top_)];
    TileRef(current_).faceDown = false;
  }
}

// The start tiles count as well: the big game opens at 6 and is won at 72.
int32_t clStones::Score() const {
  return static_cast<int32_t>(std::count_if(grid_.begin(), grid_.end(), [](int32_t id) { return id >= 0; }));
}

std::vector<clGridPoint> clStones::LegalCells() const {
  std::vector<clGridPoint> cells;
  if (current_ < 0 || top_ < 0) return cells;
  for (int32_t c = 0; c < shape_.width; ++c) {
    for (int32_t r = 0; r < shape_.height; ++r) {
      if (GridTile(c, r) < 0 && CanPlaceStone(current_, c, r)) cells.push_back({c, r});
    }
  }
  return cells;
}

clPuzzleCheck clStones::CheckState() const {
  clPuzzleCheck check;
  if (current_ < 0) return check;
  // The win is tested first: after the last placement top_ is -1 and LegalCells is empty, which
  // would read as a loss.
  if (Score() >= TileCount()) {
    check.state = clPuzzleCheck::kWon;
  } else if (LegalCells().empty()) {
    // Stones has no shuffle at all.
    check.state = clPuzzleCheck::kLost;
  }
  return check;
}

int32_t clStones::GetScore(int32_t& count) const {
  count = 0;
  return current_ >= 0 ? Score() : 0;
}

std::vector<std::string> clStones::StatusFields() const {
  const bool counted = current_ >= 0;
  return {Field(" score: %d", counted ? Score() : 0),
          Field(" moves: %d", counted ? static_cast<int32_t>(LegalCells().size()) : 0)};
}

int32_t clStones::TileAt(double x, double y, const clHitGeometry& geometry) const {
  // Highest level first, as drawn.
  int32_t best = -1;
  for (const clTile& t : Tiles()) {
    if (!t.inPlay) continue;
    if (!Inside(x, y, t.x - t.z * geometry.depthX, t.y - t.z * geometry.depthY, geometry.margin)) continue;
    // On equal levels the tile with the lower id is kept.
    if (best < 0 || t.z > TileOf(best).z) best = t.id;
  }
  return best;
}

// If two empty cells both contain the point, the higher column wins, then the higher row.
bool clStones::CellAt(double x, double y, const clHitGeometry& geometry, clGridPoint& cell) const {
  for (int32_t c = shape_.width - 1; c >= 0; --c) {
    for (int32_t r = shape_.height - 1; r >= 0; --r) {
      if (GridTile(c, r) >= 0) continue;
      if (Inside(x, y, c, r + 2, geometry.margin)) {
        cell = {c, r};
        return true;
      }
    }
  }
  return false;
}

bool clStones::Destination(int32_t column, int32_t row, clGridPoint& to) const {
  if (current_ < 0 || top_ < 0) return false;
  const clGridPoint order[] = {{0, 0}, {-1, 0}, {0, -1}, {1, 0}, {0, 1}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const clGridPoint& d : order) {
    // Offsets past the rim need no test here, as Survey refuses cells outside the grid.
    if (CanPlaceStone(current_, column + d.x, row + d.y)) {
      to = {column + d.x, row + d.y};
      return true;
    }
  }
  return false;
}

bool clStones::Place(const clGridPoint& to, clMoveList& history) {
  // Built before ApplyMove, which moves top_ and current_ on to the next tile.
  const clMove m = MoveTo(to.x, to.y);
  if (!IsLegal(m)) return false;
  history.AppendMove(m.moveId, m.from, m.to);
  ApplyMove(m);
  return true;
}

// --- Saved records ---

bool clStones::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  if (!move.isMove) return false;
  gamefile::PutInt(out, move.from.Index());
  gamefile::PutInt(out, move.to.Column());
  gamefile::PutInt(out, move.to.Row());
  return true;
}

bool clStones::ReadMove(clByteReader& in, clMoveList& history) const {
  // Three int32 values; testing the length first keeps half a record out of the history.
  if (in.Left() < 12) return false;
  int32_t s = 0, c = 0, r = 0;
  in.Int(s);
  in.Int(c);
  in.Int(r);
  history.AppendMove(0, clLocation::Stock(s), clLocation::Tableau(c, r, 0));
  return true;
}
