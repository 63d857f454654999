/*
 * Holds the rules of the wall puzzles: dealing, taking tiles, gravity, shuffling and move records.
 * grid_ maps cells to tile ids (-1 for empty) and each tile carries its own coordinates; Put keeps
 * the two in step. Positions are rebuilt, not stored: Restore seeds the generator with the game
 * number, deals, lays out and replays the history, so the order of random draws must not change.
 * Player moves are added to the history and run through the same Replay, which ends in TakeOff or
 * ShuffleUntilMove. Group walls and Wall Pairs add their own selection and hints.
 */
#include "puzzle/wall.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr int16_t kWallMenu = 114;

clPuzzleDescriptor WallType(const char* name, const char* key, int32_t width, int32_t height, int32_t help) {
  return {name, key, width, height, 1, help, kWallMenu};
}

std::string Field(const char* format, int32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

const clPuzzleDescriptor clWall::kType = WallType("Great Wall", "greatwall", 12, 8, 2010);
const clPuzzleDescriptor clHardWall::kType = WallType("Hard Wall", "hardwall", 16, 12, 2011);
const clPuzzleDescriptor clEasyWall::kType = WallType("Easy Wall", "easywall", 8, 6, 2012);
const clPuzzleDescriptor clWallPairs::kType = WallType("Wall Pairs", "wallpairs", 12, 8, 2015);

// Layer under, left, above, layer over, right, below.
const clWallCell clWall::kNeighbours[6] = {{0, 0, -1}, {-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}};

clWallBoard::clWallBoard(const clPuzzleDescriptor& descriptor, clWallShape shape, clRandom& random)
    : clPuzzleRules(descriptor, shape.Cells(), random), shape_(shape), grid_(static_cast<std::size_t>(shape.Cells()), -1) {}

clWall::clWall(clRandom& random) : clWall(kType, {12, 8, 1, 4}, random) {}
clHardWall::clHardWall(clRandom& random) : clWall(kType, {16, 12, 1, 5}, random) {}
clEasyWall::clEasyWall(clRandom& random) : clWall(kType, {8, 6, 1, 3}, random) {}
clWall::clWall(const clPuzzleDescriptor& descriptor, clWallShape shape, clRandom& random)
    : clWallBoard(descriptor, shape, random) {}
clWallPairs::clWallPairs(clRandom& random) : clWallBoard(kType, {12, 8, 1, 4}, random) {}

// --- The board ---

bool clWallBoard::InBox(const clWallCell& cell) const {
  return cell.column >= 0 && cell.column < shape_.width && cell.row >= 0 && cell.row < shape_.height &&
         cell.layer >= 0 && cell.layer < shape_.layers;
}

int32_t clWallBoard::TileOn(int32_t column, int32_t row, int32_t layer) const {
  // Cells off the wall read as empty, so callers can ask for neighbours without checking the
  // edges.
  if (!InBox({column, row, layer})) return -1;
  return grid_[static_cast<std::size_t>(Index(column, row, layer))];
}

clWallCell clWallBoard::CellOf(int32_t id) const {
  // A tile out of play has no cell and gets the default one; Hint counts on that default having a
  // negative column.
  if (!ValidId(id) || !TileOf(id).inPlay) return {};
  const clTile& t = TileOf(id);
  return {static_cast<int32_t>(t.x), static_cast<int32_t>(t.y), static_cast<int32_t>(t.z)};
}

int32_t clWallBoard::KindOf(TileFace face) const {
  const auto at = std::find(kindFaces_.begin(), kindFaces_.end(), face);
  return at == kindFaces_.end() ? -1 : static_cast<int32_t>(at - kindFaces_.begin());
}

// Exactly one tile is what counts: a kind with none left is finished, while a single tile can
// never again form a group.
bool clWallBoard::KindLost() const {
  std::vector<int32_t> count(kindFaces_.size(), 0);
  for (const int32_t id : grid_) {
    if (id < 0) continue;
    const int32_t kind = KindOf(TileOf(id).face);
    if (kind >= 0) ++count[static_cast<std::size_t>(kind)];
  }
  return std::find(count.begin(), count.end(), 1) != count.end();
}

bool clWallBoard::AnyTouchingPair() const {
  for (int32_t l = 0; l < shape_.layers; ++l) {
    for (int32_t c = 0; c < shape_.width; ++c) {
      for (int32_t r = 0; r < shape_.height; ++r) {
        const int32_t id = TileOn(c, r, l);
        if (id < 0) continue;
        const TileFace face = TileOf(id).face;
        // Looking left, up and to the layer under is enough, since each touching pair is then met
        // once, from its later cell.
        for (const clWallCell& n : {clWallCell{c - 1, r, l}, clWallCell{c, r - 1, l}, clWallCell{c, r, l - 1}}) {
          const int32_t other = TileOn(n);
          if (other >= 0 && TileOf(other).face == face) return true;
        }
      }
    }
  }
  return false;
}

void clWallBoard::SetShading(bool on) {
  if (on == shading_) return;
  shading_ = on;
  for (int32_t id = 0; id < TileCount(); ++id) {
    clTile& t = TileRef(id);
    // A face that is no kind of this deal gives -1 + 1 = 0, the same as no shading.
    t.overlay = on ? KindOf(t.face) + 1 : 0;
  }
}

// --- The deal ---

void clWallBoard::Deal() {
  const int32_t range = shortSet_ ? 36 : 42;
  kindFaces_.clear();
  auto taken = [this](int32_t v) {
    for (const TileFace f : kindFaces_) {
      // Matches is used instead of plain equality, so faces that match each other cannot become
      // two kinds.
      if (tileface::Matches(f, v)) return true;
    }
    return false;
  };
  for (int32_t k = 0; k < shape_.kinds; ++k) {
    int32_t v = Random().Next(0, range);
    while (taken(v)) {
      // Game 2147483647 leaves the generator on one value for good: step to
      // the next face instead of drawing the same one forever.
      v = Random().State() == clRandom::kModulus ? (v + 1) % range : Random().Next(0, range);
    }
    kindFaces_.push_back(v);
  }
  // Done after the draws, when no more comparisons follow. A short set draws 0 to 35 but has no
  // face 35; 38 lies outside the draw, so it cannot equal another kind's number.
  if (shortSet_) std::replace(kindFaces_.begin(), kindFaces_.end(), TileFace{35}, TileFace{38});

  std::vector<int32_t> kinds(static_cast<std::size_t>(TileCount()), 0);
  AssignKinds(kinds);
  for (int32_t id = 0; id < TileCount(); ++id) {
    const int32_t kind = kinds[static_cast<std::size_t>(id)];
    clTile& t = TileRef(id);
    t = clTile{};
    t.id = id;
    t.face = kindFaces_[static_cast<std::size_t>(kind)];
    t.overlay = shading_ ? kind + 1 : 0;
  }
  // Shuffles from the back. The last round swaps tile 0 with itself but stays, because leaving out
  // a call could change the numbers that later shuffles draw.
  for (int32_t i = TileCount(); i >= 1; --i) SwapLooks(i - 1, Random().Next(0, i));
}

void clWall::AssignKinds(std::vector<int32_t>& kinds) {
  const int32_t k = Shape().kinds;
  // The first 2 * k tiles give every kind two: with 4 kinds ids 0 to 7 get 0, 0, 1, 1, 2, 2, 3, 3,
  // and the rest are drawn. No kind therefore starts with a single tile.
  for (int32_t id = 0; id < TileCount(); ++id) kinds[static_cast<std::size_t>(id)] = id < 2 * k ? id / 2 : Random().Next(0, k);
}

void clWallPairs::AssignKinds(std::vector<int32_t>& kinds) {
  // Kinds are dealt two tiles at a time, so each has an even number of tiles; CheckState relies on
  // this.
  for (int32_t id = 0; id + 1 < TileCount(); id += 2) {
    const int32_t kind = Random().Next(0, Shape().kinds);
    kinds[static_cast<std::size_t>(id)] = kind;
    kinds[static_cast<std::size_t>(id + 1)] = kind;
  }
}

void clWallBoard::SwapLooks(int32_t a, int32_t b) {
  // Only face and colour change hands. Ids, places and the grid stay as they are, so pair records,
  // which name tile ids, keep their meaning.
  std::swap(TileRef(a).face, TileRef(b).face);
  std::swap(TileRef(a).overlay, TileRef(b).overlay);
}

void clWallBoard::Put(int32_t id, int32_t column, int32_t row, int32_t layer) {
  // The old cell is not cleared here; a caller that moves a tile must empty it first.
  grid_[static_cast<std::size_t>(Index(column, row, layer))] = id;
  clTile& t = TileRef(id);
  t.x = column;
  t.y = row;
  t.z = layer;
}

void clWallBoard::LayOut() {
  // Tile l*W*H + c*H + r goes to (c, r, l): the grid's own order.
  for (int32_t id = 0; id < TileCount(); ++id) {
    const int32_t perLayer = shape_.width * shape_.height;
    Put(id, (id % perLayer) / shape_.height, id % shape_.height, id / perLayer);
    clTile& t = TileRef(id);
    t.inPlay = true;
    t.faceDown = false;
    t.selected = false;
  }
}

bool clWallBoard::Restore(int32_t number, const clMoveList& history, bool check) {
  SetGameNumber(number);
  // Deal and the replayed shuffles share one run of the generator, so seeding comes first and
  // nothing in between may draw.
  Random().Seed(number);
  Deal();
  LayOut();
  removed_ = 0;
  shuffles_ = 0;
  shifts_.clear();
  DropSelection();
  bool ok = true;
  // Only moves up to Position are played, which leaves undone ones out. With check the first
  // record that fails ends the loop and gives false; without it such a record is passed over.
  for (std::size_t i = 0; i < history.Position() && ok; ++i) ok = Replay(history.At(i), check) || !check;
  DropSelection();
  // Otherwise LastShifts would still offer the last replayed removal for showing.
  shifts_.clear();
  Changed();
  return ok;
}

void clWallBoard::Rebuild(int32_t number, const clMoveList& history) { Restore(number, history, false); }

bool clWallBoard::CheckLoaded(int32_t number, const clMoveList& history) { return Restore(number, history, true); }

// --- Coming down and closing up ---

void clWallBoard::TakeOff(const std::vector<int32_t>& ids) {
  shifts_.clear();
  for (const int32_t id : ids) {
    if (!ValidId(id) || !TileOf(id).inPlay) continue;
    // Read before inPlay is cleared, since CellOf answers only for tiles in play. That flag also
    // makes an id listed twice count once.
    const clWallCell cell = CellOf(id);
    grid_[static_cast<std::size_t>(Index(cell.column, cell.row, cell.layer))] = -1;
    clTile& t = TileRef(id);
    t.inPlay = false;
    t.selected = false;
    ++removed_;
  }
  // The order matters: stacks settle first, then each layer falls, then columns close.
  // CloseColumns tests just the bottom cell of layer 0, and only after the first two steps is that
  // cell filled in any column with tiles.
  DropLayers();
  FallColumns();
  CloseColumns();
}

void clWallBoard::DropLayers() {
  for (int32_t c = 0; c < shape_.width; ++c) {
    for (int32_t r = 0; r < shape_.height; ++r) {
      clWallShift shift;
      for (int32_t l = 0; l < shape_.layers; ++l) {
        // With tiles on layers 1 and 3 of a stack, layer 0 takes the one from 1, and then layer 1,
        // now empty, takes the one from 3. Both go into one shift.
        if (TileOn(c, r, l) >= 0) continue;
        for (int32_t above = l + 1; above < shape_.layers; ++above) {
          const int32_t id = TileOn(c, r, above);
          if (id < 0) continue;
          grid_[static_cast<std::size_t>(Index(c, r, above))] = -1;
          Put(id, c, r, l);
          shift.tiles.push_back(id);
          shift.to.push_back({c, r, l});
          break;
        }
      }
      if (!shift.tiles.empty()) shifts_.push_back(std::move(shift));
    }
  }
}

// From the bottom up: at an empty cell with tiles above, the block from the
// topmost tile down to the cell above the gap comes down by the gap's
// height, its own gaps moving with it.
void clWallBoard::FallColumns() {
  for (int32_t l = 0; l < shape_.layers; ++l) {
    for (int32_t c = 0; c < shape_.width; ++c) {
      for (int32_t r = shape_.height - 1; r >= 0; --r) {
        if (TileOn(c, r, l) >= 0) continue;
        // Tiles in rows 2 and 4 of an 8-row column: at r = 7 lowest is 4 and d is 3, so they go to
        // rows 5 and 7. At r = 6 the tile in row 5 comes down by 1, as a second shift.
        int32_t lowest = r - 1;
        while (lowest >= 0 && TileOn(c, lowest, l) < 0) --lowest;
        if (lowest < 0) break;
        const int32_t d = r - lowest;
        clWallShift shift;
        // Going upwards from the lowest tile, each target cell is already empty, so no tile is
        // overwritten.
        for (int32_t row = lowest; row >= 0; --row) {
          const int32_t id = TileOn(c, row, l);
          if (id < 0) continue;
          grid_[static_cast<std::size_t>(Index(c, row, l))] = -1;
          Put(id, c, row + d, l);
          shift.tiles.push_back(id);
          shift.to.push_back({c, row + d, l});
        }
        shifts_.push_back(std::move(shift));
      }
    }
  }
}

// A column whose bottom cell on layer 0 is empty takes, whole, the next
// column to the right that has one.
void clWallBoard::CloseColumns() {
  const int32_t bottom = shape_.height - 1;
  for (int32_t c = 0; c < shape_.width; ++c) {
    if (TileOn(c, bottom, 0) >= 0) continue;
    // With columns 0, 3 and 5 standing, 1 takes 3 and 2 takes 5. The source is left empty and is
    // filled in its turn, and columns keep their order.
    int32_t from = c + 1;
    while (from < shape_.width && TileOn(from, bottom, 0) < 0) ++from;
    if (from >= shape_.width) break;
    clWallShift shift;
    for (int32_t l = 0; l < shape_.layers; ++l) {
      for (int32_t r = 0; r < shape_.height; ++r) {
        const int32_t id = TileOn(from, r, l);
        if (id < 0) continue;
        grid_[static_cast<std::size_t>(Index(from, r, l))] = -1;
        Put(id, c, r, l);
        shift.tiles.push_back(id);
        shift.to.push_back({c, r, l});
      }
    }
    shifts_.push_back(std::move(shift));
  }
}

// --- Shuffles ---

void clWallBoard::ShuffleOnce() {
  // Layer by layer, column by column, top to bottom: the grid's order.
  std::vector<int32_t> onBoard;
  for (const int32_t id : grid_) {
    if (id >= 0) onBoard.push_back(id);
  }
  for (auto k = static_cast<int32_t>(onBoard.size()); k >= 1; --k) {
    // Looks move only among tiles on the wall, so the number of tiles of each kind stays the same.
    const int32_t j = Random().Next(0, k);
    SwapLooks(onBoard[static_cast<std::size_t>(k - 1)], onBoard[static_cast<std::size_t>(j)]);
  }
}

// Gives the first two touching tiles that can be made alike the same face,
// by exchanging the second's looks with another tile of the first's face.
bool clWallBoard::MakeMove() {
  for (int32_t p = 0; p < static_cast<int32_t>(grid_.size()); ++p) {
    const int32_t a = grid_[static_cast<std::size_t>(p)];
    if (a < 0) continue;
    const clWallCell cell = CellOf(a);
    for (const clWallCell& n : {clWallCell{cell.column + 1, cell.row, cell.layer},
                                clWallCell{cell.column, cell.row + 1, cell.layer},
                                clWallCell{cell.column, cell.row, cell.layer + 1}}) {
      const int32_t b = TileOn(n);
      if (b < 0) continue;
      for (const int32_t t : grid_) {
        // A third tile is needed: with a red, b blue and t red elsewhere, the swap makes b red and
        // t blue.
        if (t < 0 || t == a || t == b || TileOf(t).face != TileOf(a).face) continue;
        SwapLooks(b, t);
        return true;
      }
    }
  }
  return false;
}

void clWallBoard::ShuffleUntilMove() {
  bool found = false;
  for (int round = 0; round < kShuffleRounds && !found; ++round) {
    ShuffleOnce();
    found = HasMove();
  }
  // MakeMove draws nothing from the generator and depends only on the board, so a replay gets the
  // same result. However many rounds are run, it counts as one shuffle.
  if (!found) MakeMove();
  ++shuffles_;
}

bool clWallBoard::Shuffle(clMoveList& history) {
  if (!MayShuffle()) return false;
  // The mark has to be in the history before the replay, because replaying it is what mixes the
  // tiles.
  history.AppendMark();
  // The whole history again: the shuffle draws from the generator exactly
  // as a replay of this history will.
  Restore(GameNumber(), history, false);
  return true;
}

void clWallBoard::ApplyMove(const clMove& move) {
  DropSelection();
  Replay(move, false);
  Changed();
}

int32_t clWallBoard::GetScore(int32_t& count) const {
  count = shuffles_;
  return removed_;
}

int32_t clWallBoard::TileAt(double x, double y, const clHitGeometry& geometry) const {
  for (int32_t l = shape_.layers - 1; l >= 0; --l) {
    for (int32_t c = shape_.width - 1; c >= 0; --c) {
      for (int32_t r = shape_.height - 1; r >= 0; --r) {
        const int32_t id = TileOn(c, r, l);
        // Upper layers lie up and to the left by the depth: at depthX 0.1, column 5 on layer 2
        // starts at 4.8. Top layers are tested first, so the upper of two overlapping tiles wins.
        if (id >= 0 && Inside(x, y, c - l * geometry.depthX, r - l * geometry.depthY, geometry.margin)) return id;
      }
    }
  }
  return -1;
}

// --- Great Wall: groups ---

std::vector<int32_t> clWall::Group(const clWallCell& cell) const {
  std::vector<int32_t> group;
  const int32_t start = TileOn(cell);
  if (start < 0) return group;
  const TileFace face = TileOf(start).face;
  std::vector<uint8_t> seen(static_cast<std::size_t>(TileCount()), 0);
  std::vector<clWallCell> todo = {cell};
  // Tiles are marked when they are put on the list, not when taken off it, so none enters the
  // group twice.
  seen[static_cast<std::size_t>(start)] = 1;
  while (!todo.empty()) {
    const clWallCell at = todo.back();
    todo.pop_back();
    group.push_back(TileOn(at));
    for (const clWallCell& d : kNeighbours) {
      const clWallCell n{at.column + d.column, at.row + d.row, at.layer + d.layer};
      const int32_t id = TileOn(n);
      if (id < 0 || seen[static_cast<std::size_t>(id)] || TileOf(id).face != face) continue;
      seen[static_cast<std::size_t>(id)] = 1;
      todo.push_back(n);
    }
  }
  return group;
}

void clWall::ClearSelection() {
  selection_ = {};
  for (int32_t id = 0; id < TileCount(); ++id) TileRef(id).selected = false;
}

int32_t clWall::SelectGroup(const clWallCell& cell) {
  ClearSelection();
  const std::vector<int32_t> group = Group(cell);
  // An empty cell gives 0 and a lone tile 1; neither is selected, but the old selection is gone.
  if (group.size() < 2) return static_cast<int32_t>(group.size());
  for (const int32_t id : group) TileRef(id).selected = true;
  selection_ = cell;
  return static_cast<int32_t>(group.size());
}

bool clWall::Remove(const clWallCell& where, clMoveList& history) {
  // where may refer to selection_, which ClearSelection resets.
  const clWallCell cell = where;
  ClearSelection();
  if (Group(cell).size() < 2) return false;
  // The record names one cell, not the tiles, and Replay finds the same group from it on the same
  // board.
  history.AppendMove(0, clLocation::Tableau(cell.column, cell.row, cell.layer), clLocation::Empty());
  clMove m;
  m.isMove = true;
  m.from = clLocation::Tableau(cell.column, cell.row, cell.layer);
  ApplyMove(m);
  return true;
}

clWallClick clWall::Click(int32_t tile, clMoveList& history) {
  if (!ValidId(tile) || !TileOf(tile).inPlay) {
    ClearSelection();
    return clWallClick::kCleared;
  }
  if (Marked(tile)) return Remove(CellOf(tile), history) ? clWallClick::kRemoved : clWallClick::kSingle;
  return SelectGroup(CellOf(tile)) >= 2 ? clWallClick::kSelected : clWallClick::kSingle;
}

bool clWall::Accept(clMoveList& history) {
  if (!CanAccept()) return false;
  const clWallCell cell = selection_;  // Remove clears the selection
  return Remove(cell, history);
}

bool clWall::Hint() {
  clWallCell best;
  // Starting at 1 rules out lone tiles, and the strict comparison keeps the first of equally large
  // groups.
  std::size_t bestSize = 1;
  for (int32_t l = 0; l < Shape().layers; ++l) {
    for (int32_t c = 0; c < Shape().width; ++c) {
      for (int32_t r = 0; r < Shape().height; ++r) {
        const std::size_t size = Group({c, r, l}).size();
        if (size > bestSize) {
          bestSize = size;
          best = {c, r, l};
        }
      }
    }
  }
  if (best.column < 0) {
    ClearSelection();
    return false;
  }
  return SelectGroup(best) >= 2;
}

bool clWall::Replay(const clMove& move, bool check) {
  if (move.IsMark()) {
    // When a loaded history is checked, a shuffle is refused on an empty wall or with a kind down
    // to one tile.
    if (check && (KindLost() || TilesLeft() == 0)) return false;
    ShuffleUntilMove();
    return true;
  }
  if (!move.isMove || move.from.kind != clLocation::kTableau) return false;
  const clWallCell cell{move.from.Column(), move.from.Row(), move.from.Extra()};
  if (!InBox(cell)) return false;
  std::vector<int32_t> group = Group(cell);
  if (group.size() < 2) return false;
  TakeOff(group);
  return true;
}

clPuzzleCheck clWall::CheckState() const {
  clPuzzleCheck check;
  if (TilesLeft() <= 0) {
    check.state = clPuzzleCheck::kWon;
  } else if (!HasMove()) {
    check.state = clPuzzleCheck::kLost;
    // A kind down to one tile can never be cleared: no shuffle from here.
    check.shuffleAllowed = !KindLost();
    check.positionDependent = KindLost();
  }
  return check;
}

std::vector<std::string> clWall::StatusFields() const {
  return {Field(" tiles: %d", TilesLeft()), Field(" score: %d", Removed())};
}

bool clWall::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  if (move.isPair) return false;
  // A mark is written as -1, -1. The layer is not written and ReadMove takes 0, which fits walls
  // of one layer.
  gamefile::PutInt(out, move.isMove ? move.from.Column() : -1);
  gamefile::PutInt(out, move.isMove ? move.from.Row() : -1);
  return true;
}

bool clWall::ReadMove(clByteReader& in, clMoveList& history) const {
  if (in.Left() < 8) return false;
  int32_t c = 0, r = 0;
  in.Int(c);
  in.Int(r);
  if (c < 0 || r < 0) {
    history.AppendMark();
  } else {
    history.AppendMove(0, clLocation::Tableau(c, r, 0), clLocation::Empty());
  }
  return true;
}

// --- Wall Pairs ---

void clWallPairs::ListPairs() {
  pairs_.clear();
  const clWallShape& s = Shape();
  auto add = [this](int32_t a, int32_t b) {
    if (a < 0 || b < 0 || TileOf(a).face != TileOf(b).face) return;
    clMove m;
    m.isPair = true;
    m.tileA = a;
    m.tileB = b;
    pairs_.push_back(m);
  };
  for (int32_t r = 0; r < s.height; ++r) {
    for (int32_t c = 0; c < s.width; ++c) {
      const int32_t id = TileOn(c, r);
      if (id < 0) continue;
      // Right and lower neighbours only, so each touching pair is listed once, tileA being the
      // left or upper tile.
      add(id, TileOn(c + 1, r));
      add(id, TileOn(c, r + 1));
    }
  }
}

bool clWallPairs::CanTake(int32_t a, int32_t b) const {
  if (!ValidId(a) || !ValidId(b) || a == b || !TileOf(a).inPlay || !TileOf(b).inPlay) return false;
  if (TileOf(a).face != TileOf(b).face) return false;
  const clWallCell p = CellOf(a), q = CellOf(b);
  return p.layer == q.layer && std::abs(p.column - q.column) + std::abs(p.row - q.row) == 1;
}

void clWallPairs::ClearSelection() {
  for (const int32_t id : {first_, second_}) {
    if (ValidId(id)) TileRef(id).selected = false;
  }
  first_ = second_ = -1;
}

int32_t clWallPairs::PartnerOf(int32_t tile) {
  const auto n = static_cast<int32_t>(pairs_.size());
  for (int32_t k = 0; k < n; ++k) {
    // The search starts at hint_ and goes round: with 5 pairs and hint_ 3 the order is 3, 4, 0, 1,
    // 2. Setting hint_ past the find makes the next call for the same tile give its next pair.
    const int32_t i = ((hint_ % n) + n + k) % n;
    const clMove& m = pairs_[static_cast<std::size_t>(i)];
    if (m.tileA == tile || m.tileB == tile) {
      hint_ = i + 1;
      return i;
    }
  }
  return -1;
}

void clWallPairs::TakePair(int32_t a, int32_t b, clMoveList& history) {
  // The pair goes into the history unchecked, so callers must have asked CanTake.
  history.AppendPair(a, b);
  clMove m;
  m.isPair = true;
  m.tileA = a;
  m.tileB = b;
  ApplyMove(m);
}

clPairsClick clWallPairs::Click(int32_t tile, clMoveList& history) {
  const bool live = ValidId(tile) && TileOf(tile).inPlay;
  if (live && tile != first_ && tile != second_) {
    if (PartnerOf(tile) < 0) return clPairsClick::kNoPartner;
    // With a full pair shown, a click on another tile starts over with that tile.
    if (first_ >= 0 && second_ >= 0) ClearSelection();
    if (first_ >= 0) {
      // ClearSelection resets first_, so the id is kept for the take. If the two cannot go, the
      // new tile becomes the first.
      const int32_t old = first_;
      ClearSelection();
      if (CanTake(old, tile)) {
        TakePair(old, tile, history);
        return clPairsClick::kRemoved;
      }
    }
    first_ = tile;
    TileRef(tile).selected = true;
    return clPairsClick::kSelected;
  }
  // A click on either tile of a shown pair takes it; on a lone selected tile, or beside the tiles,
  // it clears.
  if (live && first_ >= 0 && second_ >= 0) return Accept(history) ? clPairsClick::kRemoved : clPairsClick::kNothing;
  const bool had = first_ >= 0;
  ClearSelection();
  return had ? clPairsClick::kCleared : clPairsClick::kNothing;
}

clPairsClick clWallPairs::SelectWithPartner(int32_t tile) {
  if (!ValidId(tile) || !TileOf(tile).inPlay) return clPairsClick::kNothing;
  const int32_t i = PartnerOf(tile);
  if (i < 0) return clPairsClick::kNoPartner;
  ClearSelection();
  const clMove& m = pairs_[static_cast<std::size_t>(i)];
  first_ = tile;
  second_ = m.tileA == tile ? m.tileB : m.tileA;
  TileRef(first_).selected = true;
  TileRef(second_).selected = true;
  return clPairsClick::kSelected;
}

bool clWallPairs::Accept(clMoveList& history) {
  if (!CanAccept() || !CanTake(first_, second_)) return false;
  const int32_t a = first_, b = second_;
  ClearSelection();
  TakePair(a, b, history);
  return true;
}

bool clWallPairs::Hint() {
  if (pairs_.empty()) return false;
  // hint_ may be past the end after the last pair or when the list got shorter; it then starts
  // again.
  if (hint_ < 0 || hint_ >= static_cast<int32_t>(pairs_.size())) hint_ = 0;
  ClearSelection();
  const clMove& m = pairs_[static_cast<std::size_t>(hint_)];
  first_ = m.tileA;
  second_ = m.tileB;
  TileRef(first_).selected = true;
  TileRef(second_).selected = true;
  ++hint_;
  return true;
}

bool clWallPairs::Replay(const clMove& move, bool check) {
  if (move.IsMark()) {
    // No test for a lost kind: tiles are dealt and taken two of a face at a time, so none gets
    // down to one.
    if (check && TilesLeft() == 0) return false;
    ShuffleUntilMove();
    return true;
  }
  if (!move.isPair || !CanTake(move.tileA, move.tileB)) return false;
  TakeOff({move.tileA, move.tileB});
  return true;
}

clPuzzleCheck clWallPairs::CheckState() const {
  clPuzzleCheck check;
  if (TilesLeft() <= 0) {
    check.state = clPuzzleCheck::kWon;
  } else if (pairs_.empty()) {
    check.state = clPuzzleCheck::kLost;
    // Each remaining kind has at least two tiles, so a shuffle can always bring a pair together.
    check.shuffleAllowed = true;
  }
  return check;
}

std::vector<std::string> clWallPairs::StatusFields() const {
  return {Field(" score: %d", Removed()), Field(" matches: %d", static_cast<int32_t>(pairs_.size()))};
}

bool clWallPairs::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  if (move.isMove) return false;
  gamefile::PutInt(out, move.isPair ? move.tileA : -1);
  gamefile::PutInt(out, move.isPair ? move.tileB : -1);
  return true;
}

bool clWallPairs::ReadMove(clByteReader& in, clMoveList& history) const {
  if (in.Left() < 8) return false;
  int32_t a = 0, b = 0;
  in.Int(a);
  in.Int(b);
  if (a < 0 || b < 0) {
    history.AppendMark();
    return true;
  }
  // Ids index the tile list, so ones out of range are refused.
  if (a >= TileCount() || b >= TileCount()) return false;
  history.AppendPair(a, b);
  return true;
}
