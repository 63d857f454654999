/*
 * Deals, replays and plays a tile-pairing game on one or more stacked grids. A game number seeds
 * the generator, which deals faces to tile ids and then builds a layout by taking connected pairs
 * off a full grid; Restore puts that deal on the board and replays the history. Play changes the
 * grid or the faces and then rebuilds the list of takeable pairs, which hints and the lost state
 * rely on. Generator draws must keep their order, since shuffles are saved as bare marks and
 * reproduced by drawing again.
 */
#include "puzzle/fourrivers.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int16_t kRiversMenu = 114;

clPuzzleDescriptor RiverType(const char* name, const char* key, int32_t width, int32_t height, int32_t depth,
                             int32_t help) {
  return {name, key, width, height, depth, help, kRiversMenu};
}

std::string Field(const char* format, int32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// The board sizes are the grid sizes of the constructors below plus a one-tile rim on both sides:
// 16 by 9 becomes 18 by 11.
const clPuzzleDescriptor clFourRivers::kType = RiverType("Four Rivers", "fourrivers", 18, 11, 1, 2030);
const clPuzzleDescriptor clShisenSho::kType = RiverType("Shisen-Sho", "shisensho", 18, 11, 1, 2031);
const clPuzzleDescriptor clTwoRivers::kType = RiverType("Two Rivers", "tworivers", 14, 8, 1, 2032);
const clPuzzleDescriptor clFourSquare::kType = RiverType("Four Square", "foursquare", 10, 8, 1, 2033);
const clPuzzleDescriptor clRiverDeep::kType = RiverType("River Deep", "riverdeep", 14, 8, 2, 2034);
const clPuzzleDescriptor clThreeDeep::kType = RiverType("Three Deep", "threedeep", 10, 8, 3, 2035);
const clPuzzleDescriptor clFourDeep::kType = RiverType("Four Deep", "fourdeep", 8, 8, 4, 2036);

clFourRivers::clFourRivers(clRandom& random) : clFourRivers(kType, {16, 9, 1}, random) {}
clShisenSho::clShisenSho(clRandom& random) : clFourRivers(kType, {16, 9, 1}, random) {}
clTwoRivers::clTwoRivers(clRandom& random) : clFourRivers(kType, {12, 6, 1}, random) {}
clFourSquare::clFourSquare(clRandom& random) : clFourRivers(kType, {8, 6, 1}, random) {}
clRiverDeep::clRiverDeep(clRandom& random) : clFourRivers(kType, {12, 6, 2}, random) {}
clThreeDeep::clThreeDeep(clRandom& random) : clFourRivers(kType, {8, 6, 3}, random) {}
clFourDeep::clFourDeep(clRandom& random) : clFourRivers(kType, {6, 6, 4}, random) {}

// There is one tile per cell. The count must not exceed 144, since DealFaces has 36 kinds of four
// tiles. Nothing is dealt here: during construction AllowsAdjacent would resolve to this class's
// version, even for Shisen-Sho.
clFourRivers::clFourRivers(const clPuzzleDescriptor& descriptor, clRiverShape shape, clRandom& random)
    : clPuzzleRules(descriptor, shape.Cells(), random), shape_(shape), cellOf_(static_cast<std::size_t>(shape.Cells()), 0) {
  grid_.fill(-1);
  dealt_.fill(-1);
}

// --- Board queries ---

int32_t clFourRivers::LayerOf(int32_t id) const {
  return ValidId(id) ? cellOf_[static_cast<std::size_t>(id)] / (shape_.width * shape_.height) : -1;
}

// Cells run down the columns: with height 9, cell 20 of a layer is column 2, row 2. A removed tile
// still answers with its last cell.
clGridPoint clFourRivers::CellOf(int32_t id) const {
  if (!ValidId(id)) return {-1, -1};
  const int32_t n = cellOf_[static_cast<std::size_t>(id)] % (shape_.width * shape_.height);
  return {n / shape_.height, n % shape_.height};
}

int32_t clFourRivers::TileOn(int32_t layer, int32_t x, int32_t y) const {
  if (layer < 0 || layer >= shape_.layers || x < 0 || x >= shape_.width || y < 0 || y >= shape_.height) return -1;
  return grid_[static_cast<std::size_t>(Cell(layer, x, y))];
}

bool clFourRivers::IsFree(int32_t id) const {
  if (!ValidId(id) || !Tiles()[static_cast<std::size_t>(id)].inPlay) return false;
  const clGridPoint p = CellOf(id);
  for (int32_t l = LayerOf(id) + 1; l < shape_.layers; ++l) {
    if (TileOn(l, p.x, p.y) >= 0) return false;
  }
  return true;
}

int32_t clFourRivers::TilesOnBoard() const { return TileCount() - removed_; }

clRiverLayer clFourRivers::LayerView(const Grid& grid, int32_t layer) const {
  return {shape_.width, shape_.height, grid.data() + static_cast<std::size_t>(Cell(layer, 0, 0))};
}

// c1 and c2 are cell numbers within the layer, not board-wide ones. The search sees a single
// layer, so the layer number is put into the path here.
bool clFourRivers::ConnectCells(const Grid& grid, int32_t layer, int32_t c1, int32_t c2, clRiverPath* path) const {
  const int32_t h = shape_.height;
  const bool found = FindRiverPath(LayerView(grid, layer), {c1 / h, c1 % h}, {c2 / h, c2 % h}, AllowsAdjacent(), path);
  if (path) path->layer = layer;
  return found;
}

bool clFourRivers::FindPath(int32_t a, int32_t b, clRiverPath* path) const {
  if (!ValidId(a) || !ValidId(b) || a == b) return false;
  const clTile& ta = Tiles()[static_cast<std::size_t>(a)];
  if (!ta.Matches(Tiles()[static_cast<std::size_t>(b)])) return false;
  if (!IsFree(a) || !IsFree(b) || LayerOf(a) != LayerOf(b)) return false;
  const int32_t perLayer = shape_.width * shape_.height;
  return ConnectCells(grid_, LayerOf(a), cellOf_[static_cast<std::size_t>(a)] % perLayer,
                      cellOf_[static_cast<std::size_t>(b)] % perLayer, path);
}

// Has to run after a change to the grid or the faces, because CheckState, FindPairWith and the
// hints read the stored list. Starting j after i lists a pair once.
void clFourRivers::ListAvailable() {
  available_.clear();
  const int32_t perLayer = shape_.width * shape_.height;
  std::vector<int32_t> freeTiles;
  for (int32_t layer = 0; layer < shape_.layers; ++layer) {
    freeTiles.clear();
    for (int32_t n = 0; n < perLayer; ++n) {
      const int32_t id = grid_[static_cast<std::size_t>(layer * perLayer + n)];
      if (id >= 0 && IsFree(id)) freeTiles.push_back(id);
    }
    for (std::size_t i = 0; i < freeTiles.size(); ++i) {
      for (std::size_t j = i + 1; j < freeTiles.size(); ++j) {
        const clTile& a = Tiles()[static_cast<std::size_t>(freeTiles[i])];
        if (!a.Matches(Tiles()[static_cast<std::size_t>(freeTiles[j])])) continue;
        if (!ConnectCells(grid_, layer, cellOf_[static_cast<std::size_t>(freeTiles[i])] % perLayer,
                          cellOf_[static_cast<std::size_t>(freeTiles[j])] % perLayer, nullptr))
          continue;
        clMove pair;
        pair.isPair = true;
        pair.tileA = freeTiles[i];
        pair.tileB = freeTiles[j];
        available_.push_back(pair);
      }
    }
  }
}

int32_t clFourRivers::FindPairWith(int32_t tile, int32_t start) const {
  const auto n = static_cast<int32_t>(available_.size());
  if (n == 0) return -1;
  // An out-of-range start counts as 0. With 5 pairs and start 3 the search order is 3, 4, 0, 1, 2.
  if (start < 0 || start >= n) start = 0;
  for (int32_t k = 0; k < n; ++k) {
    const int32_t i = (start + k) % n;
    const clMove& m = available_[static_cast<std::size_t>(i)];
    if (m.tileA == tile || m.tileB == tile) return i;
  }
  return -1;
}

// --- The deal ---

void clFourRivers::DealFaces() {
  // Resets the tiles, position and inPlay included, so PlaceDealt has to follow. The draws belong
  // to the game number: another order of them gives other deals.
  clRandom& random = Random();
  int32_t flowers[4] = {34, 35, 36, 37};
  int32_t seasons[4] = {38, 39, 40, 41};
  for (int32_t b = 4; b >= 2; --b) {
    const int32_t c = random.Next(0, b);
    const int32_t d = random.Next(0, b);
    std::swap(flowers[c], flowers[b - 1]);
    std::swap(seasons[d], seasons[b - 1]);
  }
  int32_t kinds[36];
  for (int32_t k = 0; k < 36; ++k) kinds[k] = k;
  // Smaller boards use just the first of the mixed kinds: 72 tiles take 18 of the 36, 48 tiles
  // take 12.
  for (int32_t n = 36; n >= 2; --n) std::swap(kinds[random.Next(0, n)], kinds[n - 1]);

  for (int32_t i = 0; i < TileCount(); ++i) {
    clTile& t = TileRef(i);
    t = clTile{};
    t.id = i;
    // Four neighbouring ids share a kind. Kinds 34 and 35 stand for the mixed flowers and seasons,
    // so their four tiles get four different faces, 34 to 37 for kind 34.
    const int32_t kind = kinds[i / 4];
    t.face = kind < 34 ? kind : (kind == 34 ? flowers[i % 4] : seasons[i % 4]);
  }
  // Pairs stay together: tiles 2k and 2k+1 keep matching kinds.
  for (int32_t n = TileCount(); n >= 2; n -= 2) {
    // Whole pairs change places. If m picks the last pair itself, the two swaps exchange the same
    // faces twice and leave them as they were.
    const int32_t m = random.Next(0, n / 2);
    std::swap(TileRef(n - 1).face, TileRef(2 * m).face);
    std::swap(TileRef(n - 2).face, TileRef(2 * m + 1).face);
  }
}

// Takes pairs off a full grid one by one, each pair connected in what is
// left of its layer; played backwards the pairs clear the board.
bool clFourRivers::TryLayout() {
  const int32_t perLayer = shape_.width * shape_.height;
  const int32_t pairsPerLayer = TileCount() / shape_.layers / 2;
  std::vector<std::pair<int32_t, int32_t>> slots(static_cast<std::size_t>(TileCount() / 2));
  std::vector<std::pair<int32_t, int32_t>> candidates;
  candidates.reserve(static_cast<std::size_t>(perLayer * (perLayer - 1) / 2));
  Grid occupied;
  for (int32_t layer = 0; layer < shape_.layers; ++layer) {
    occupied.fill(-1);
    // The 0 just marks a filled cell; ids are given out once the whole layout has succeeded.
    for (int32_t n = 0; n < perLayer; ++n) occupied[static_cast<std::size_t>(n)] = 0;
    const clRiverLayer view{shape_.width, shape_.height, occupied.data()};
    const int32_t h = shape_.height;
    for (int32_t round = 0; round < pairsPerLayer; ++round) {
      candidates.clear();
      for (int32_t c1 = 0; c1 < perLayer; ++c1) {
        if (occupied[static_cast<std::size_t>(c1)] < 0) continue;
        for (int32_t c2 = c1 + 1; c2 < perLayer; ++c2) {
          if (occupied[static_cast<std::size_t>(c2)] < 0) continue;
          if (FindRiverPath(view, {c1 / h, c1 % h}, {c2 / h, c2 % h}, AllowsAdjacent(), nullptr))
            candidates.emplace_back(c1, c2);
        }
      }
      // A dead end: the tiles left in this layer have no connected pair. dealt_ has not been
      // touched yet.
      if (candidates.empty()) return false;
      const auto [c1, c2] = candidates[static_cast<std::size_t>(Random().Next(0, static_cast<int32_t>(candidates.size())))];
      // Rounds fill a layer's slots from the back, so going from the last slot to the first clears
      // the top layer first. With 2 layers of 36 pairs, round 0 of layer 1 gets slot 36 + 36 - 1 -
      // 0 = 71.
      slots[static_cast<std::size_t>(layer * pairsPerLayer + pairsPerLayer - 1 - round)] = {layer * perLayer + c1,
                                                                                            layer * perLayer + c2};
      occupied[static_cast<std::size_t>(c1)] = -1;
      occupied[static_cast<std::size_t>(c2)] = -1;
    }
  }
  dealt_.fill(-1);
  for (std::size_t k = 0; k < slots.size(); ++k) {
    // Slot k receives tiles 2k and 2k + 1, which DealFaces gave matching kinds; this is what makes
    // the layout's pairs takeable.
    dealt_[static_cast<std::size_t>(slots[k].first)] = static_cast<int32_t>(2 * k);
    dealt_[static_cast<std::size_t>(slots[k].second)] = static_cast<int32_t>(2 * k + 1);
  }
  return true;
}

void clFourRivers::GenerateLayout() {
  // A failed attempt starts again at layer 0, drawing on from where the
  // generator stands.
  attempts_ = 0;
  do {
    ++attempts_;
  } while (!TryLayout());
}

void clFourRivers::PlaceDealt() {
  grid_ = dealt_;
  const int32_t perLayer = shape_.width * shape_.height;
  for (int32_t c = 0; c < shape_.Cells(); ++c) {
    const int32_t id = grid_[static_cast<std::size_t>(c)];
    if (id < 0) continue;
    cellOf_[static_cast<std::size_t>(id)] = c;
    clTile& t = TileRef(id);
    t.inPlay = true;
    t.faceDown = false;
    t.selected = false;
    // With 12 by 6 cells per layer, c = 100 is cell 28 of layer 1: column 4, row 4, so board
    // position (5, 5) with the rim added.
    t.x = (c % perLayer) / shape_.height + 1;
    t.y = (c % perLayer) % shape_.height + 1;
    t.z = c / perLayer;
  }
}

bool clFourRivers::Restore(int32_t number, const clMoveList& history, bool check) {
  SetGameNumber(number);
  // The kept layout serves as long as the number stays the same. 0 is also the starting value of
  // dealtNumber_, before any deal, so game 0 cannot rely on the kept grid.
  if (number == 0 || number != dealtNumber_) {
    Random().Seed(number);
    DealFaces();
    GenerateLayout();
    dealtNumber_ = number;
  }
  // Dealing the faces again leaves the generator where a new game starts,
  // whether or not the layout was generated just now: every replay of the
  // same history draws its shuffles from the same state.
  Random().Seed(number);
  DealFaces();
  PlaceDealt();
  removed_ = 0;
  shuffles_ = 0;
  ClearSelection();
  path_ = {};
  bool ok = true;
  // Records from Position() on are left out. With check, the first record that does not fit ends
  // the replay and the board stays as it is at that point.
  for (std::size_t i = 0; i < history.Position() && ok; ++i) {
    const clMove& m = history.At(i);
    if (m.isPair) {
      if (check && !CanTake(m.tileA, m.tileB)) {
        ok = false;
      } else {
        RemovePair(m.tileA, m.tileB);
      }
    } else if (m.IsMark()) {
      // The mark holds no arrangement; the shuffle is drawn anew and matches the one played as
      // long as the generator goes through the same calls.
      if (ShuffleUntilPair()) {
        ++shuffles_;
      } else if (check) {
        ok = false;
      }
    } else if (check) {
      ok = false;
    }
  }
  ListAvailable();
  return ok;
}

void clFourRivers::Rebuild(int32_t number, const clMoveList& history) { Restore(number, history, false); }

bool clFourRivers::CheckLoaded(int32_t number, const clMoveList& history) { return Restore(number, history, true); }

// --- Moves ---

void clFourRivers::RemovePair(int32_t a, int32_t b) {
  // Takes both tiles or neither, so removed_ stays even. It leaves available_, first_ and second_
  // alone; the callers bring those up to date.
  if (!ValidId(a) || !ValidId(b) || a == b) return;
  if (!Tiles()[static_cast<std::size_t>(a)].inPlay || !Tiles()[static_cast<std::size_t>(b)].inPlay) return;
  for (const int32_t id : {a, b}) {
    grid_[static_cast<std::size_t>(cellOf_[static_cast<std::size_t>(id)])] = -1;
    TileRef(id).inPlay = false;
    TileRef(id).selected = false;
  }
  removed_ += 2;
}

void clFourRivers::ShuffleOnce() {
  std::vector<int32_t> onBoard;
  for (int32_t c = 0; c < shape_.Cells(); ++c) {
    if (grid_[static_cast<std::size_t>(c)] >= 0) onBoard.push_back(grid_[static_cast<std::size_t>(c)]);
  }
  // Faces move while ids and cells stay, so pair records still name the right tiles after a
  // shuffle. The step k = 1 swaps a tile with itself but still calls the generator; dropping it
  // could shift later draws.
  for (auto k = static_cast<int32_t>(onBoard.size()); k >= 1; --k) {
    const int32_t i = Random().Next(0, k);
    std::swap(TileRef(onBoard[static_cast<std::size_t>(k - 1)]).face, TileRef(onBoard[static_cast<std::size_t>(i)]).face);
  }
}

bool clFourRivers::ShuffleUntilPair() {
  if (TilesOnBoard() < 2) return false;
  for (int round = 0; round < kShuffleRounds; ++round) {
    ShuffleOnce();
    ListAvailable();
    if (!available_.empty()) return true;
  }
  return MakePair();
}

// Gives the first two free tiles of one layer that connect (topmost layer
// first) the same kind, by swapping a face with another tile of that kind.
// The topmost layer with tiles always holds such two tiles, and every kind
// is on the board an even number of times.
bool clFourRivers::MakePair() {
  const int32_t perLayer = shape_.width * shape_.height;
  for (int32_t layer = shape_.layers - 1; layer >= 0; --layer) {
    std::vector<int32_t> freeTiles;
    for (int32_t n = 0; n < perLayer; ++n) {
      const int32_t id = grid_[static_cast<std::size_t>(layer * perLayer + n)];
      if (id >= 0 && IsFree(id)) freeTiles.push_back(id);
    }
    for (std::size_t i = 0; i < freeTiles.size(); ++i) {
      for (std::size_t j = i + 1; j < freeTiles.size(); ++j) {
        const int32_t p = freeTiles[i], q = freeTiles[j];
        if (!ConnectCells(grid_, layer, cellOf_[static_cast<std::size_t>(p)] % perLayer,
                          cellOf_[static_cast<std::size_t>(q)] % perLayer, nullptr))
          continue;
        // t may lie on any layer, covered or not, since it gives just its face. q takes the kind
        // of p and t the face q had, so the board keeps the same set of faces.
        for (int32_t c = 0; c < shape_.Cells(); ++c) {
          const int32_t t = grid_[static_cast<std::size_t>(c)];
          if (t < 0 || t == p || t == q || !Tiles()[static_cast<std::size_t>(t)].Matches(Tiles()[static_cast<std::size_t>(p)]))
            continue;
          std::swap(TileRef(q).face, TileRef(t).face);
          ListAvailable();
          return !available_.empty();
        }
      }
    }
  }
  return false;
}

void clFourRivers::ApplyMove(const clMove& move) {
  if (move.isPair) {
    RemovePair(move.tileA, move.tileB);
  } else if (move.IsMark()) {
    if (ShuffleUntilPair()) ++shuffles_;
    ClearSelection();
  }
  // A selected tile that has just left the board takes the whole selection with it, so first_ and
  // second_ do not name a removed tile.
  if ((first_ >= 0 && !Tiles()[static_cast<std::size_t>(first_)].inPlay) ||
      (second_ >= 0 && !Tiles()[static_cast<std::size_t>(second_)].inPlay))
    ClearSelection();
  ListAvailable();
}

clPuzzleCheck clFourRivers::CheckState() const {
  clPuzzleCheck check;
  // Tested first, because an empty board has no available pairs either and would count as lost.
  if (TilesOnBoard() <= 0) {
    check.state = clPuzzleCheck::kWon;
  } else if (available_.empty()) {
    check.state = clPuzzleCheck::kLost;
    check.shuffleAllowed = true;
    check.positionDependent = false;
  }
  return check;
}

int32_t clFourRivers::GetScore(int32_t& count) const {
  count = shuffles_;
  return removed_;
}

std::vector<std::string> clFourRivers::StatusFields() const {
  return {Field(" score: %d", removed_), Field(" matches: %d", static_cast<int32_t>(available_.size()))};
}

int32_t clFourRivers::TileAt(double x, double y, const clHitGeometry& geometry) const {
  // Goes from the top layer down, so where tile areas overlap the upper tile wins. With depthX 0.1
  // a tile on layer 2 is tested 0.2 further left.
  for (int32_t layer = shape_.layers - 1; layer >= 0; --layer) {
    for (int32_t cx = shape_.width - 1; cx >= 0; --cx) {
      for (int32_t cy = shape_.height - 1; cy >= 0; --cy) {
        const int32_t id = TileOn(layer, cx, cy);
        if (id < 0) continue;
        const clTile& t = Tiles()[static_cast<std::size_t>(id)];
        if (Inside(x, y, t.x - t.z * geometry.depthX, t.y - t.z * geometry.depthY, geometry.margin)) return id;
      }
    }
  }
  return -1;
}

// --- Selection and commands ---

void clFourRivers::ClearSelection() {
  // path_ is kept, so LastPath() still gives the path after Accept has cleared the selection.
  for (const int32_t id : {first_, second_}) {
    if (ValidId(id)) TileRef(id).selected = false;
  }
  first_ = second_ = -1;
}

bool clFourRivers::SelectPair(int32_t a, int32_t b) {
  ClearSelection();
  clRiverPath path;
  if (!FindPath(a, b, &path)) return false;
  path_ = path;
  first_ = a;
  second_ = b;
  TileRef(a).selected = true;
  TileRef(b).selected = true;
  return true;
}

clRiverClick clFourRivers::Click(int32_t tile) {
  if (!ValidId(tile) || !Tiles()[static_cast<std::size_t>(tile)].inPlay) {
    ClearSelection();
    return clRiverClick::kDeselected;
  }
  // A click on either tile of a complete pair keeps it and reports it ready again.
  if (tile == first_ || tile == second_) {
    if (first_ >= 0 && second_ >= 0) return clRiverClick::kPairReady;
    ClearSelection();
    return clRiverClick::kDeselected;
  }
  // A third tile does not extend a complete pair but begins a new selection. A second tile that
  // makes no pair with the first replaces it.
  if (second_ >= 0) ClearSelection();
  if (first_ >= 0 && SelectPair(first_, tile)) return clRiverClick::kPairReady;
  ClearSelection();
  first_ = tile;
  TileRef(tile).selected = true;
  return clRiverClick::kSelected;
}

bool clFourRivers::CanAccept() const { return first_ >= 0 && second_ >= 0 && CanTake(first_, second_); }

bool clFourRivers::Accept(clMoveList& history) {
  if (!CanAccept()) return false;
  clMove pair;
  pair.isPair = true;
  pair.tileA = first_;
  pair.tileB = second_;
  history.AppendPair(pair.tileA, pair.tileB);
  ClearSelection();
  ApplyMove(pair);
  return true;
}

bool clFourRivers::Shuffle(clMoveList& history) {
  ClearSelection();
  // The faces are mixed directly here, so calling ApplyMove for the same mark would shuffle a
  // second time. A failed shuffle leaves no mark for a replay to repeat.
  if (!ShuffleUntilPair()) return false;
  ++shuffles_;
  history.AppendMark();
  return true;
}

// --- Saved records ---

bool clFourRivers::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  // A record with isMove set has no saved form here. Any other record that is not a pair is
  // written as a shuffle.
  if (move.isMove) return false;
  gamefile::PutInt(out, move.isPair ? move.tileA : -1);
  gamefile::PutInt(out, move.isPair ? move.tileB : -1);
  return true;
}

bool clFourRivers::ReadMove(clByteReader& in, clMoveList& history) const {
  if (in.Left() < 8) return false;
  int32_t a = 0, b = 0;
  in.Int(a);
  in.Int(b);
  // A too large id fails the read, while one negative id is enough to make the record a shuffle.
  // Whether the pair can be taken is left to CheckLoaded.
  if (a >= TileCount() || b >= TileCount()) return false;
  if (a < 0 || b < 0) {
    history.AppendMark();
  } else {
    history.AppendPair(a, b);
  }
  return true;
}
