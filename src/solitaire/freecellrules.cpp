/*
 * Rules for a FreeCell family of tile solitaires: the deal, legality, moves and undo, hints, mouse
 * handling, drawing data and move records. Tile ids sit in three tables, with -1 for an empty
 * place: layered tableau columns, free cells and foundation piles. The searches and the mouse code
 * propose moves, which FirstLegal passes to IsLegalMove; that asks Fits whether the board allows
 * the move and then applies the rules of play. ApplyMove repeats Fits alone, and Transfer rewrites
 * the tables and the tile positions. The variants at the end override hooks for layout, building,
 * run limits and targets.
 */
#include "solitaire/freecellrules.h"

#include <algorithm>

#include "game/commands.h"
#include "solitaire/groupfoundations.h"

namespace {

// Places of a group's four piles relative to the group, indexed by pile % kMembers. They form a
// diamond: left, top, bottom, right.
constexpr double kFreeCellMemberX[4] = {3.5, 4.5, 4.5, 5.5};
constexpr double kFreeCellMemberY[4] = {0.5, 0.0, 1.0, 0.5};
constexpr double kSeaMemberY[4] = {0.25, 0.0, 0.5, 0.25};
constexpr double kGroupStep = 5.0;
// Levels count from 0, so this is the twelfth place of a pile. CanPlayBonus of Long FreeCell tests
// against it.
constexpr int kSeasonLevel = 11;

// The end is exclusive, so a count can be passed as it is: InRange(3, 4) holds and InRange(4, 4)
// does not.
bool InRange(int value, int end) { return value >= 0 && value < end; }

}  // namespace

const clGameDescriptor clFreeCellRules::kDescriptor = {"MahJongg FreeCell", "freecell", 132, 18, 11, 12, 0, 1010, 113};
const clGameDescriptor clLongFreeCellRules::kDescriptor = {
    "Long FreeCell", "longfreecell", 144, 18, 12, 12, 0, 1011, 113};
const clGameDescriptor clSeaTowersRules::kDescriptor = {"Sea Towers", "seatowers", 132, 18, 12, 11, 0, 1012, 113};
const clGameDescriptor clSeaBreezeRules::kDescriptor = {"Sea Breeze", "seabreeze", 132, 18, 12, 11, 0, 1013, 113};
const clGameDescriptor clSeaWindsRules::kDescriptor = {"Sea Winds", "seawinds", 132, 18, 12, 11, 0, 1014, 113};
const clGameDescriptor clSeaLevelRules::kDescriptor = {"Sea Level", "sealevel", 132, 18, 12, 11, 0, 1015, 113};
const clGameDescriptor clSeaCellRules::kDescriptor = {"Sea Cell", "seacell", 132, 18, 11, 11, 0, 1016, 113};

clFreeCellRules::clFreeCellRules(clRandom& random) : clFreeCellRules(kDescriptor, random) {}

clFreeCellRules::clFreeCellRules(const clGameDescriptor& descriptor, clRandom& random)
    : clSolitaireRules(descriptor, random) {
  // Tile ids start at 0, so a zeroed table would read as full of tile 0. The places must hold -1
  // before anything reads them.
  ClearPiles();
}

// Each variant needs its own Clone: an inherited one would copy just the base part and the copy
// would play by the base rules.
std::unique_ptr<clSolitaireRules> clFreeCellRules::Clone() const { return std::make_unique<clFreeCellRules>(*this); }

// ---------------------------------------------------------------- piles

int clFreeCellRules::FoundationHeight(int pile) const {
  // The height is counted up to the first empty level rather than stored, so it is also the index
  // of the next level to fill.
  int n = 0;
  while (n < kMaxLevels && foundation_[pile][n] >= 0) ++n;
  return n;
}

// Counts from row 0 to the first gap. This relies on the tiles of a layer being contiguous, which
// PlaceFree keeps by asking for a tile in the row above, and Transfer by taking everything from a
// row to the end of the layer.
int clFreeCellRules::LayerCount(int column, int layer) const {
  int n = 0;
  while (n < kMaxRows && tableau_[column][n][layer] >= 0) ++n;
  return n;
}

// The highest filled layer at this spot, hence the tile that nothing lies on, or -1 where the spot
// is empty.
int clFreeCellRules::TopLayer(int column, int row) const {
  for (int layer = kLayers - 1; layer >= 0; --layer) {
    if (tableau_[column][row][layer] >= 0) return layer;
  }
  return -1;
}

int clFreeCellRules::EmptyCells() const {
  int n = 0;
  // Counts the cells this game uses, not the whole array, which is sized for kMaxCells. Counting
  // unused entries would raise RunLimit.
  for (int i = 0; i < Cells(); ++i) n += cells_[i] < 0 ? 1 : 0;
  return n;
}

int clFreeCellRules::EmptyColumns() const {
  int n = 0;
  // Looking at row 0 of layer 0 is enough: a column without that tile has no others, since rows
  // and layers build on it.
  for (int c = 0; c < kColumns; ++c) n += tableau_[c][0][0] < 0 ? 1 : 0;
  return n;
}

// A linear search through every place. The id must be that of a real tile: -1 marks empty places
// and would match the first of them.
clLocation clFreeCellRules::Find(int32_t id) const {
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kMaxRows; ++r) {
      for (int layer = 0; layer < kLayers; ++layer) {
        if (tableau_[c][r][layer] == id) return clLocation::Tableau(c, r, layer);
      }
    }
  }
  for (int i = 0; i < kMaxCells; ++i) {
    if (cells_[i] == id) return clLocation::FreeCell(i);
  }
  for (int p = 0; p < kPiles; ++p) {
    for (int level = 0; level < kMaxLevels; ++level) {
      if (foundation_[p][level] == id) return clLocation::Foundation(p, level);
    }
  }
  return clLocation::Empty();
}

void clFreeCellRules::CellPlace(int cell, double& x, double& y) const {
  x = 0.0;
  y = 3.5 + 2.0 * cell;
}

// Piles are numbered group by group. With four members to a group, pile 6 is member 2 of group 1,
// so x = 5.0 + 4.5 = 9.5 and y = 1.0.
void clFreeCellRules::FoundationPlace(int pile, double& x, double& y) const {
  const int member = pile % kMembers;
  x = kGroupStep * (pile / kMembers) + kFreeCellMemberX[member];
  y = kFreeCellMemberY[member];
}

void clFreeCellRules::ClearPiles() {
  for (auto& column : tableau_) {
    for (auto& row : column) row.fill(-1);
  }
  cells_.fill(-1);
  for (auto& pile : foundation_) pile.fill(-1);
}

// Writes the table and the tile's board position together; the two must agree because hit testing
// reads the position from the tile. The place the tile came from is not cleared here, so Transfer
// empties it first.
void clFreeCellRules::PutInTableau(int column, int row, int layer, int32_t id) {
  tableau_[column][row][layer] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  t.x = column + 2.0;
  t.y = row + TableauTop();
  t.z = layer;
}

void clFreeCellRules::PutInCell(int cell, int32_t id) {
  cells_[cell] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  CellPlace(cell, t.x, t.y);
  t.z = 0.0;
}

void clFreeCellRules::PutOnFoundation(int pile, int level, int32_t id) {
  foundation_[pile][level] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  FoundationPlace(pile, t.x, t.y);
  t.z = level;
}

// ---------------------------------------------------------------- deal

void clFreeCellRules::DealTiles(clRandom& random) {
  // LayOutDeal puts the ids down in a fixed order, so the shuffle done here is what makes one deal
  // differ from another.
  ShuffleDeal(MutableTiles(), StandardFaces(Descriptor().tileCount, 34), random);
}

void clFreeCellRules::LayOutDeal() {
  ClearPiles();
  for (int r = 0; r < DealtRows(); ++r) {
    // Row by row, the id is the running number of the place: column 2 of row 1 gets tile kColumns
    // + 2. All dealt tiles start in layer 0.
    for (int c = 0; c < kColumns; ++c) PutInTableau(c, r, 0, kColumns * r + c);
  }
  PlaceRemainder(kColumns * DealtRows());
}

// `first` is the number of tiles already laid out, which is also the id of the first one left. The
// loop ends at whichever runs out first, the tiles or the cells. Sea Cell overrides this to put
// the rest on the columns.
void clFreeCellRules::PlaceRemainder(int32_t first) {
  for (int32_t id = first, cell = 0; id < Descriptor().tileCount && cell < Cells(); ++id, ++cell) PutInCell(cell, id);
}

// ---------------------------------------------------------------- rules

bool clFreeCellRules::Follows(const clTile& tile, const clTile& next) const {
  // The building order runs downwards: a wind, then a 9 of any suit, then ranks falling by one
  // with a change of suit at each step, and after a 1 a dragon. Nothing follows a dragon. A 7 thus
  // takes a 6 of another suit, not of its own.
  if (tile.IsDragon()) return false;
  if (tile.IsWind()) return next.IsSuit() && next.Rank() == 9;
  if (!tile.IsSuit()) return false;
  if (tile.Rank() == 1) return next.IsDragon();
  return next.IsSuit() && next.Rank() == tile.Rank() - 1 && next.Suit() != tile.Suit();
}

// Tests the place and the first tile of the run; `count` matters for the room and for what lies
// below. That the rest of the run is in order is ChainFrom's business, which IsLegalMove asks
// before this.
bool clFreeCellRules::CanPlayToTableau(const clTile& tile, int count, const clLocation& at) const {
  if (at.kind != clLocation::kTableau || !InRange(at.Column(), kColumns) || !InRange(at.Row(), Rows()) ||
      !InRange(at.Extra(), kLayers)) {
    return false;
  }
  const int c = at.Column(), r = at.Row(), layer = at.Extra();
  if (count < 1 || r + count > Rows() || tableau_[c][r][layer] >= 0) return false;
  // A higher layer lies over tiles of the layer below, never over the run
  // that is moving.
  if (layer > 0) {
    // Each tile of the run needs one beneath it, so an upper layer is never longer than the one
    // below. Comparing with the first tile of the run is enough to keep it off itself: a target
    // starting further down the run would need a tile already covering that first one, and Holds
    // has refused such a run.
    for (int k = 0; k < count; ++k) {
      const int32_t under = tableau_[c][r + k][layer - 1];
      if (under < 0 || under == tile.id) return false;
    }
  }
  // A dragon cannot lead a move to a column. It can still travel at the end of a run, because
  // Follows lets it come after a 1.
  if (tile.IsDragon()) return false;
  if (r > 0) {
    const int32_t above = tableau_[c][r - 1][layer];
    // The tile above in the same layer must exist and be uncovered; a tile on the next layer there
    // would hide the one being built on.
    if (above < 0 || (layer + 1 < kLayers && tableau_[c][r - 1][layer + 1] >= 0)) return false;
    return Follows(Tile(above), tile);
  }
  if (layer == 0) return TakesEmptyColumn(tile);
  // Row 0 of an upper layer has no tile above it, so the tile directly beneath takes that part.
  // This is how a new layer is started over a column.
  const int32_t under = tableau_[c][0][layer - 1];
  return under >= 0 && Follows(Tile(under), tile);
}

// Reads level - 1, so `level` must be at least 1. For level 4 all piles of the group must hold
// their level 3; `first` rounds the pile down to the start of its group, for example 6 to 4 with
// four members.
bool clFreeCellRules::GroupReady(int pile, int level) const {
  const int first = pile / kMembers * kMembers;
  for (int p = first; p < first + kMembers; ++p) {
    if (foundation_[p][level - 1] < 0) return false;
  }
  return true;
}

bool clFreeCellRules::CanPlayBonus(const clTile&, int, int) const { return false; }

bool clFreeCellRules::CanPlayToFoundation(const clTile& tile, const clLocation& at) const {
  if (at.kind != clLocation::kFoundation || !InRange(at.Pile(), kPiles) || !InRange(at.Level(), Levels())) return false;
  const int pile = at.Pile(), level = at.Level();
  if (foundation_[pile][level] >= 0) return false;
  // Level 0 has nothing below it to wait for, and the test is skipped there because LevelReady
  // implementations look at level - 1.
  if (level > 0 && !LevelReady(pile, level)) return false;
  // The bonus test is passed as a callback so that the shared foundation rule can reach the
  // variant's CanPlayBonus, which refuses everything unless overridden.
  return groupfoundation::Takes(*this, tile, pile, level, [&] { return CanPlayBonus(tile, pile, level); });
}

// Moving a run stands for moving its tiles singly through the empty cells: three empty cells hold
// three tiles while the fourth moves, so the limit is 4. With no empty cell it is 1, and a single
// tile can still move.
int clFreeCellRules::RunLimit(const clLocation&) const { return EmptyCells() + 1; }

int32_t clFreeCellRules::TileAt(const clLocation& at) const {
  switch (at.kind) {
    case clLocation::kTableau:
      // A location out of range reads as -1, just like an empty place, so callers can pass
      // locations they have not checked.
      if (!InRange(at.Column(), kColumns) || !InRange(at.Row(), kMaxRows) || !InRange(at.Extra(), kLayers)) return -1;
      return tableau_[at.Column()][at.Row()][at.Extra()];
    case clLocation::kFreeCell:
      return InRange(at.Index(), Cells()) ? cells_[at.Index()] : -1;
    case clLocation::kFoundation:
      if (!InRange(at.Pile(), kPiles) || !InRange(at.Level(), kMaxLevels)) return -1;
      return foundation_[at.Pile()][at.Level()];
    default:
      return -1;
  }
}

// A tile is moved together with everything after it in its layer: taken from row 3 of a layer of 8
// tiles, the run has 5. Cells and foundations give 1, and so does an empty tableau place.
int clFreeCellRules::RunLength(const clLocation& from) const {
  if (from.kind != clLocation::kTableau || TileAt(from) < 0) return 1;
  return LayerCount(from.Column(), from.Extra()) - from.Row();
}

// The tile lies at `at` and nothing lies on it: no tile of the next layer,
// or for a foundation (where one may leave) no next level.
bool clFreeCellRules::Holds(const clLocation& at, int32_t id, bool foundationTop) const {
  // The test for a negative id is needed because TileAt answers -1 for an empty place, which would
  // otherwise match an id of -1.
  if (id < 0 || TileAt(at) != id) return false;
  switch (at.kind) {
    case clLocation::kTableau:
      // Checking the first tile covers the whole run: the layer above is contiguous from row 0, so
      // if it does not reach this row it reaches no later one.
      return at.Extra() == kLayers - 1 || tableau_[at.Column()][at.Row()][at.Extra() + 1] < 0;
    case clLocation::kFreeCell:
      return true;
    case clLocation::kFoundation:
      return foundationTop && FoundationHeight(at.Pile()) == at.Level() + 1;
    default:
      return false;
  }
}

// `at` is empty and is the next place of its pile, with room for `count`
// tiles; a run never lands in the layer it leaves.
bool clFreeCellRules::PlaceFree(const clLocation& at, int count, const clLocation& source) const {
  switch (at.kind) {
    case clLocation::kTableau: {
      const int c = at.Column(), r = at.Row(), layer = at.Extra();
      if (!InRange(c, kColumns) || !InRange(r, Rows()) || !InRange(layer, kLayers) || r + count > Rows()) return false;
      if (tableau_[c][r][layer] >= 0) return false;
      // Seen from the source, the next free row of its own layer looks valid, but it stops being
      // so once the run is lifted out. Another layer of the same column may still be a target.
      if (source.kind == clLocation::kTableau && source.Column() == c && source.Extra() == layer) return false;
      if (r > 0) return tableau_[c][r - 1][layer] >= 0;
      return layer == 0 || tableau_[c][0][layer - 1] >= 0;
    }
    case clLocation::kFreeCell:
      return count == 1 && InRange(at.Index(), Cells()) && cells_[at.Index()] < 0;
    case clLocation::kFoundation:
      return count == 1 && InRange(at.Pile(), kPiles) && InRange(at.Level(), Levels()) &&
             FoundationHeight(at.Pile()) == at.Level();
    default:
      return false;
  }
}

// Checks that the move can be carried out on the present board without asking whether the game
// allows it. Foundation to foundation is refused; cell to cell is accepted. A tile leaves a
// foundation only in games where FoundationTilesMove says so.
bool clFreeCellRules::Fits(const clMove& move) const {
  if (!move.isMove || !IsTileId(move.moveId)) return false;
  const int32_t from = move.from.kind, to = move.to.kind;
  const bool toBoard = to == clLocation::kTableau || to == clLocation::kFreeCell;
  const bool pair = ((from == clLocation::kTableau || from == clLocation::kFreeCell) &&
                     (toBoard || to == clLocation::kFoundation)) ||
                    (from == clLocation::kFoundation && toBoard);
  return pair && Holds(move.from, move.moveId, FoundationTilesMove()) &&
         PlaceFree(move.to, RunLength(move.from), move.from);
}

// Checks each neighbouring pair from the tile down to the end of its layer. Dealt tiles may lie in
// any order, so a tile with a broken sequence after it cannot be taken along with it.
bool clFreeCellRules::ChainFrom(const clLocation& from) const {
  if (from.kind != clLocation::kTableau) return true;
  const int c = from.Column(), layer = from.Extra(), n = LayerCount(c, layer);
  for (int r = from.Row(); r + 1 < n; ++r) {
    if (!Follows(Tile(tableau_[c][r][layer]), Tile(tableau_[c][r + 1][layer]))) return false;
  }
  return true;
}

bool clFreeCellRules::CanPickUp(const clLocation& from) const {
  // An empty place gives TileAt -1, which Holds refuses, so no separate test is needed.
  return Holds(from, TileAt(from), FoundationTilesMove()) && ChainFrom(from);
}

bool clFreeCellRules::IsLegalMove(const clMove& move) const {
  // Fits must come first: it establishes that the id is valid and the source is filled, on which
  // the Tile and RunLength calls below depend.
  if (!Fits(move)) return false;
  if (!ChainFrom(move.from) || RunLength(move.from) > RunLimit(move.to)) return false;
  const clTile& tile = Tile(move.moveId);
  switch (move.to.kind) {
    case clLocation::kFoundation:
      return CanPlayToFoundation(tile, move.to);
    case clLocation::kTableau:
      return CanPlayToTableau(tile, RunLength(move.from), move.to);
    default:
      return true;  // an empty cell: Fits has checked it
  }
}

// One point for each tile on the foundations, counted afresh, so undo needs no score of its own.
int32_t clFreeCellRules::Score() const {
  int32_t n = 0;
  for (int p = 0; p < kPiles; ++p) n += FoundationHeight(p);
  return n;
}

// ---------------------------------------------------------------- moves

void clFreeCellRules::Transfer(const clLocation& from, const clLocation& to) {
  // The run is lifted completely, first tile at the front, before anything is put down. There are
  // no checks here: ApplyMove and UndoMove have both made sure that the source is filled and the
  // target is free.
  std::vector<int32_t> ids;
  switch (from.kind) {
    case clLocation::kTableau: {
      const int c = from.Column(), layer = from.Extra(), n = LayerCount(c, layer);
      for (int r = from.Row(); r < n; ++r) {
        ids.push_back(tableau_[c][r][layer]);
        tableau_[c][r][layer] = -1;
      }
      break;
    }
    case clLocation::kFreeCell:
      ids.push_back(cells_[from.Index()]);
      cells_[from.Index()] = -1;
      break;
    default:
      ids.push_back(foundation_[from.Pile()][from.Level()]);
      foundation_[from.Pile()][from.Level()] = -1;
      break;
  }
  switch (to.kind) {
    case clLocation::kTableau:
      for (std::size_t k = 0; k < ids.size(); ++k) {
        PutInTableau(to.Column(), to.Row() + static_cast<int>(k), to.Extra(), ids[k]);
      }
      break;
    case clLocation::kFreeCell:
      // One tile is enough here and for a foundation, since PlaceFree accepts these targets for a
      // count of 1 only.
      PutInCell(to.Index(), ids.front());
      break;
    default:
      PutOnFoundation(to.Pile(), to.Level(), ids.front());
      break;
  }
}

bool clFreeCellRules::ApplyMove(const clMove& move) {
  // The building rules are not asked here. A caller that wants them enforced has to use
  // IsLegalMove before this.
  if (!Fits(move)) return false;
  Transfer(move.from, move.to);
  return true;
}

// The tiles go straight back: nothing was turned over on the way.
bool clFreeCellRules::UndoMove(const clMove& move, const clMoveList&) {
  if (!move.isMove || !IsTileId(move.moveId)) return false;
  // The same checks as for a move, with the ends exchanged. Holds gets true so that a tile can
  // come back from a foundation even where the game does not let it leave in play. Follows is not
  // asked, because a dealt tile need not have fitted the one above it.
  if (!Holds(move.to, move.moveId, true) || !PlaceFree(move.from, RunLength(move.to), move.to)) return false;
  Transfer(move.to, move.from);
  return true;
}

// ---------------------------------------------------------------- records

namespace {

// The limits of the game being played, passed to DecodePlace because they come from hooks and
// differ between variants.
struct clShape {
  int rows;
  int cells;
  int levels;
};

bool EncodePlace(const clLocation& at, int32_t* out) {
  out[0] = at.kind;
  switch (at.kind) {
    case clLocation::kFoundation:
      // The pile is stored as group and member, so pile 6 with four members to a group becomes 1
      // and 2; DecodePlace joins them again as 1 * 4 + 2.
      out[1] = at.Pile() / clFreeCellRules::kMembers;
      out[2] = at.Pile() % clFreeCellRules::kMembers;
      out[3] = at.Level();
      return true;
    case clLocation::kTableau:
      out[1] = at.Column();
      out[2] = at.Row();
      out[3] = at.Extra();
      return true;
    case clLocation::kFreeCell:
      out[1] = at.Index();
      out[2] = out[3] = 0;
      return true;
    default:
      return false;
  }
}

// Fields outside the piles are refused as well as unknown kinds, so a
// damaged record never reaches the board.
bool DecodePlace(const int32_t* in, const clShape& shape, clLocation& at) {
  using F = clFreeCellRules;
  switch (in[0]) {
    case clLocation::kFoundation:
      if (!InRange(in[1], F::kGroups) || !InRange(in[2], F::kMembers) || !InRange(in[3], shape.levels)) return false;
      at = clLocation::Foundation(in[1] * F::kMembers + in[2], in[3]);
      return true;
    case clLocation::kTableau:
      if (!InRange(in[1], F::kColumns) || !InRange(in[2], shape.rows) || !InRange(in[3], F::kLayers)) return false;
      at = clLocation::Tableau(in[1], in[2], in[3]);
      return true;
    case clLocation::kFreeCell:
      // The two fields a cell does not use must be the zeros EncodePlace wrote.
      if (!InRange(in[1], shape.cells) || in[2] != 0 || in[3] != 0) return false;
      at = clLocation::FreeCell(in[1]);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool clFreeCellRules::EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const {
  // A record is eight integers: kind and three fields for the source, then the same four for the
  // target.
  std::array<int32_t, 8> ints{};
  if (!EncodePlace(from, ints.data()) || !EncodePlace(to, ints.data() + 4)) return false;
  PutInts(bytes, ints);
  return true;
}

bool clFreeCellRules::DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const {
  const std::array<int32_t, 8> ints = GetInts(bytes);
  const clShape shape{Rows(), Cells(), Levels()};
  // Decoded into locals so that the caller's locations stay unchanged when the second half turns
  // out to be bad.
  clLocation f, t;
  if (!DecodePlace(ints.data(), shape, f) || !DecodePlace(ints.data() + 4, shape, t)) return false;
  from = f;
  to = t;
  return true;
}

// ---------------------------------------------------------------- searches

bool clFreeCellRules::FirstLegal(const std::vector<clLocation>& targets, int32_t id, const clLocation& from,
                                 clMove& move) const {
  // The order of the targets is the order of preference. `move` is written only on success, so
  // callers can try one list after another with the same variable.
  for (const clLocation& to : targets) {
    const clMove m = clMove::Of(id, from, to);
    if (IsLegalMove(m)) {
      move = m;
      return true;
    }
  }
  return false;
}

// Collects the places where a run could start, from the bottom row up, so lengthening the column
// comes before laying tiles over it. With rows 0 to 2 filled in layer 0 and row 0 also in layer 1,
// the result is row 3 of layer 0, row 1 of layer 1 and, if there is a third layer, row 0 of layer
// 2.
std::vector<clLocation> clFreeCellRules::ColumnTargets(int column) const {
  std::vector<clLocation> targets;
  for (int r = Rows() - 1; r >= 0; --r) {
    int layer = 0;
    while (layer < kLayers && tableau_[column][r][layer] >= 0) ++layer;
    if (layer == kLayers) continue;
    if (r == 0 || tableau_[column][r - 1][layer] >= 0) targets.push_back(clLocation::Tableau(column, r, layer));
  }
  return targets;
}

bool clFreeCellRules::ColumnMove(clMove& move, int32_t id, const clLocation& from, int column) const {
  return FirstLegal(ColumnTargets(column), id, from, move);
}

// Offers the next level of each pile that is not full, lowest pile first. A run of two or more
// tiles finds no target, since PlaceFree takes single tiles there.
bool clFreeCellRules::FoundationMove(clMove& move, int32_t id, const clLocation& from) const {
  std::vector<clLocation> targets;
  for (int p = 0; p < kPiles; ++p) {
    if (FoundationHeight(p) < Levels()) targets.push_back(clLocation::Foundation(p, FoundationHeight(p)));
  }
  return FirstLegal(targets, id, from, move);
}

bool clFreeCellRules::CellMove(clMove& move, int32_t id, const clLocation& from) const {
  std::vector<clLocation> targets;
  for (int i = 0; i < Cells(); ++i) targets.push_back(clLocation::FreeCell(i));
  return FirstLegal(targets, id, from, move);
}

bool clFreeCellRules::FindAutoMove(clMove& move) const {
  for (int i = 0; i < Cells(); ++i) {
    if (cells_[i] >= 0 && FoundationMove(move, cells_[i], clLocation::FreeCell(i))) return true;
  }
  // Covered tiles cannot move, so the topmost layer at each spot is tried. Tiles with others after
  // them in their layer drop out inside FoundationMove.
  for (int r = Rows() - 1; r >= 0; --r) {
    for (int c = 0; c < kColumns; ++c) {
      const int layer = TopLayer(c, r);
      if (layer >= 0 && FoundationMove(move, tableau_[c][r][layer], clLocation::Tableau(c, r, layer))) return true;
    }
  }
  return false;
}

// Tells whether the tile already lies where the rules could have put it, so that FindHint moves
// misplaced tiles first. In row 0 a tile on an upper layer counts as placed, because only a legal
// move can start such a layer.
bool clFreeCellRules::Resting(int column, int row, int layer) const {
  const clTile& tile = Tile(tableau_[column][row][layer]);
  if (row == 0) return layer > 0 || TakesEmptyColumn(tile);
  const int32_t above = tableau_[column][row - 1][layer];
  return above >= 0 && Follows(Tile(above), tile);
}

bool clFreeCellRules::FindHint(clMove& move) {
  if (FindAutoMove(move)) return true;
  auto anyColumn = [&](int32_t id, const clLocation& from) {
    for (int c = 0; c < kColumns; ++c) {
      if (ColumnMove(move, id, from, c)) return true;
    }
    return false;
  };
  for (int i = 0; i < Cells(); ++i) {
    if (cells_[i] >= 0 && anyColumn(cells_[i], clLocation::FreeCell(i))) return true;
  }
  // The topmost tile of each row: those out of place to a column, then into
  // a cell, then any of them to a column.
  auto topmost = [&](bool down, bool restingToo, auto&& tryTile) {
    for (int k = 0; k < Rows(); ++k) {
      const int r = down ? k : Rows() - 1 - k;
      for (int c = 0; c < kColumns; ++c) {
        const int layer = TopLayer(c, r);
        if (layer < 0 || (!restingToo && Resting(c, r, layer))) continue;
        if (tryTile(tableau_[c][r][layer], clLocation::Tableau(c, r, layer))) return true;
      }
    }
    return false;
  };
  if (topmost(true, false, anyColumn)) return true;
  if (topmost(false, false, [&](int32_t id, const clLocation& from) { return CellMove(move, id, from); })) return true;
  return topmost(true, true, anyColumn);
}

// ---------------------------------------------------------------- mouse

bool clFreeCellRules::Hits(double x, double y, double z, clBoardPoint point, const clHitMetrics& m,
                           bool shrink) const {
  // Higher tiles are drawn shifted left and up by their depth, and the hit area shifts with them.
  // A tile at x = 2.0 and z = 1 with depthX 0.1 spans 1.9 to 2.9; shrinking by a margin of 0.05
  // leaves 1.95 to 2.85.
  const double left = x - z * m.depthX + (shrink ? m.marginX : 0.0);
  const double top = y - z * m.depthY + (shrink ? m.marginY : 0.0);
  const double right = x - z * m.depthX + 1.0 - (shrink ? m.marginX : 0.0);
  const double bottom = y - z * m.depthY + 1.0 - (shrink ? m.marginY : 0.0);
  return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

bool clFreeCellRules::HitTile(clBoardPoint point, const clHitMetrics& metrics, clLocation& at) const {
  // Higher layers are asked first, so a covering tile is found before the one beneath it. The
  // foundations below go from the top level down for the same reason.
  for (int layer = kLayers - 1; layer >= 0; --layer) {
    for (int c = kColumns - 1; c >= 0; --c) {
      for (int r = Rows() - 1; r >= 0; --r) {
        const int32_t id = tableau_[c][r][layer];
        if (id < 0 || !Hits(Tile(id).x, Tile(id).y, Tile(id).z, point, metrics, true)) continue;
        at = clLocation::Tableau(c, r, layer);
        return true;
      }
    }
  }
  for (int i = 0; i < Cells(); ++i) {
    const int32_t id = cells_[i];
    if (id >= 0 && Hits(Tile(id).x, Tile(id).y, 0.0, point, metrics, true)) {
      at = clLocation::FreeCell(i);
      return true;
    }
  }
  for (int level = Levels() - 1; level >= 0; --level) {
    for (int p = 0; p < kPiles; ++p) {
      const int32_t id = foundation_[p][level];
      if (id >= 0 && Hits(Tile(id).x, Tile(id).y, level, point, metrics, true)) {
        at = clLocation::Foundation(p, level);
        return true;
      }
    }
  }
  return false;
}

clPickUp clFreeCellRules::PickUp(clBoardPoint point, const clHitMetrics& metrics) const {
  clPickUp pick;
  if (!HitTile(point, metrics, pick.origin)) {
    pick.origin = clLocation::Empty();
    return pick;
  }
  if (!CanPickUp(pick.origin)) {
    pick.kind = clPickUp::kRefused;
    return pick;
  }
  pick.kind = clPickUp::kDrag;
  // The target is still open, hence the empty location: MovedTiles reads only the source and the
  // id.
  pick.tiles = MovedTiles(clMove::Of(TileAt(pick.origin), pick.origin, clLocation::Empty()));
  return pick;
}

int clFreeCellRules::ColumnAt(clBoardPoint point) const {
  // The strip begins half a tile above the first row, which makes a drop slightly too high still
  // count. The row under the point does not matter, as ColumnTargets finds the place within the
  // column.
  if (point.y < TableauTop() - 0.5 || point.y >= TableauTop() + Rows()) return -1;
  for (int c = 0; c < kColumns; ++c) {
    if (point.x >= c + 2.0 && point.x < c + 3.0) return c;
  }
  return -1;
}

int clFreeCellRules::CellAt(clBoardPoint point, const clHitMetrics& metrics) const {
  for (int i = 0; i < Cells(); ++i) {
    double x = 0, y = 0;
    CellPlace(i, x, y);
    if (Hits(x, y, 0.0, point, metrics, false)) return i;
  }
  return -1;
}

// The pile whose top tile (or empty place) lies under the point; the
// highest one when they overlap, as drawn.
int clFreeCellRules::FoundationAt(clBoardPoint point, const clHitMetrics& metrics) const {
  int best = -1, bestLevel = -1;
  for (int p = 0; p < kPiles; ++p) {
    double x = 0, y = 0;
    FoundationPlace(p, x, y);
    // An empty pile is tested at level 0, the same as a pile of one tile, so its bare place can be
    // hit.
    const int level = std::max(FoundationHeight(p) - 1, 0);
    if (Hits(x, y, level, point, metrics, false) && level > bestLevel) {
      best = p;
      bestLevel = level;
    }
  }
  return best;
}

bool clFreeCellRules::DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics,
                               clMove& move) const {
  if (drag.kind != clPickUp::kDrag || drag.tiles.empty()) return false;
  const int32_t id = drag.tiles.front();
  const clLocation& from = drag.origin;
  const int column = ColumnAt(point);
  if (column >= 0) {
    // A drop on a column tries that column, then its left and right neighbours where
    // NeighbourTakes allows them. It does not go on to cells or foundations, so a refused drop
    // stays refused.
    if (ColumnMove(move, id, from, column)) return true;
    if (column > 0 && NeighbourTakes(column - 1) && ColumnMove(move, id, from, column - 1)) return true;
    return column + 1 < kColumns && NeighbourTakes(column + 1) && ColumnMove(move, id, from, column + 1);
  }
  const int cell = CellAt(point, metrics);
  // The cell aimed at is preferred, but any empty cell will do when it is taken. Foundations below
  // work likewise, with the pile under the point tried first.
  if (cell >= 0) return FirstLegal({clLocation::FreeCell(cell)}, id, from, move) || CellMove(move, id, from);
  const int pile = FoundationAt(point, metrics);
  if (pile < 0) return false;
  const int height = FoundationHeight(pile);
  return (height < Levels() && FirstLegal({clLocation::Foundation(pile, height)}, id, from, move)) ||
         FoundationMove(move, id, from);
}

clClick clFreeCellRules::DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const {
  clLocation at;
  if (!HitTile(point, metrics, at)) return clClick::kMissed;
  if (CanPickUp(at) && FoundationMove(move, TileAt(at), at)) return clClick::kMove;
  return clClick::kRefused;
}

bool clFreeCellRules::TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) {
  clLocation at;
  if (!HitTile(point, metrics, at) || !CanPickUp(at)) return false;
  const int32_t id = TileAt(at);
  if (FoundationMove(move, id, at)) return true;
  // Starts at the column that accepted last time and goes round once. If remembered_ is 3 and
  // column 5 is the first to accept, it is left at 5. When no column accepts, kColumns steps bring
  // it back to 3, and a free cell is the last resort.
  for (int k = 0; k < kColumns; ++k) {
    const int c = remembered_;
    if (ColumnMove(move, id, at, c)) return true;
    remembered_ = (c + 1) % kColumns;
  }
  return CellMove(move, id, at);
}

// ---------------------------------------------------------------- showing

std::vector<int32_t> clFreeCellRules::DrawOrder() const {
  // Back to front: lower foundation levels and tableau layers come first, so the tiles lying on
  // them are painted over them.
  std::vector<int32_t> ids;
  for (int level = 0; level < kMaxLevels; ++level) {
    for (int p = 0; p < kPiles; ++p) {
      if (foundation_[p][level] >= 0) ids.push_back(foundation_[p][level]);
    }
  }
  for (int32_t id : cells_) {
    if (id >= 0) ids.push_back(id);
  }
  for (int layer = 0; layer < kLayers; ++layer) {
    for (int r = 0; r < kMaxRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        if (tableau_[c][r][layer] >= 0) ids.push_back(tableau_[c][r][layer]);
      }
    }
  }
  return ids;
}

// No stock: the Deal item goes (the Sea Towers family inherits this).
std::vector<int> clFreeCellRules::RemovedMenuItems() const { return {cmd::kAccept}; }

std::vector<clPlaceholder> clFreeCellRules::Placeholders() const {
  std::vector<clPlaceholder> marks;
  for (int g = 0; g < kGroups; ++g) {
    // The group's dragon, once it has one, picks its picture.
    int image = 16;
    for (int k = 0; k < kMembers; ++k) {
      const int32_t id = foundation_[g * kMembers + k][0];
      if (id < 0) continue;
      const TileFace face = Tile(id).face;
      image = face == 27 ? 17 : face == 29 ? 18 : face == 28 ? 19 : 16;
      // The first pile with a tile at level 0 decides, and the loop below gives its picture to all
      // piles of the group.
      break;
    }
    for (int k = 0; k < kMembers; ++k) {
      clPlaceholder mark{image, 0.0, 0.0};
      FoundationPlace(g * kMembers + k, mark.x, mark.y);
      marks.push_back(mark);
    }
  }
  for (int c = 0; c < kColumns; ++c) marks.push_back({0, c + 2.0, TableauTop()});
  for (int i = 0; i < Cells(); ++i) {
    clPlaceholder mark{0, 0.0, 0.0};
    CellPlace(i, mark.x, mark.y);
    marks.push_back(mark);
  }
  return marks;
}

// Needs the board as it is before the move is applied. Afterwards the source place is empty and
// the result is just the moved id, without the rest of the run.
std::vector<int32_t> clFreeCellRules::MovedTiles(const clMove& move) const {
  const clLocation& from = move.from;
  if (from.kind != clLocation::kTableau || TileAt(from) < 0) return {move.moveId};
  std::vector<int32_t> ids;
  const int n = LayerCount(from.Column(), from.Extra());
  for (int r = from.Row(); r < n; ++r) ids.push_back(tableau_[from.Column()][r][from.Extra()]);
  return ids;
}

// Gives the place of the first tile of a run, with the same coordinates that the Put methods will
// store. The range tests matter because the target may not have been through Fits.
bool clFreeCellRules::Destination(const clMove& move, double& x, double& y, double& z) const {
  const clLocation& to = move.to;
  z = 0.0;
  switch (to.kind) {
    case clLocation::kFoundation:
      if (!InRange(to.Pile(), kPiles)) return false;
      FoundationPlace(to.Pile(), x, y);
      z = to.Level();
      return true;
    case clLocation::kTableau:
      if (!InRange(to.Column(), kColumns)) return false;
      x = to.Column() + 2.0;
      y = to.Row() + TableauTop();
      z = to.Extra();
      return true;
    case clLocation::kFreeCell:
      if (!InRange(to.Index(), Cells())) return false;
      CellPlace(to.Index(), x, y);
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- Long FreeCell

clLongFreeCellRules::clLongFreeCellRules(clRandom& random) : clFreeCellRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clLongFreeCellRules::Clone() const {
  return std::make_unique<clLongFreeCellRules>(*this);
}

void clLongFreeCellRules::DealTiles(clRandom& random) {
  ShuffleDeal(MutableTiles(), StandardFaces(Descriptor().tileCount, 38), random);
}

bool clLongFreeCellRules::Follows(const clTile& tile, const clTile& next) const {
  // Puts one more step at the head of the order: season, wind, 9 down to 1, dragon. The base must
  // not be asked about a season, as it refuses every tile that is not a wind or a suit tile.
  if (tile.IsSeason()) return next.IsWind();
  return clFreeCellRules::Follows(tile, next);
}

bool clLongFreeCellRules::CanPlayBonus(const clTile& tile, int pile, int level) const {
  // Each season has its own member pile in every group: season 3 goes to member 2, as members
  // count from 0.
  return tile.IsSeason() && level == kSeasonLevel && pile % kMembers == tileface::SeasonNumber(tile.face) - 1;
}

// ---------------------------------------------------------------- Sea Towers

clSeaTowersRules::clSeaTowersRules(clRandom& random) : clSeaTowersRules(kDescriptor, random) {}
clSeaTowersRules::clSeaTowersRules(const clGameDescriptor& descriptor, clRandom& random)
    : clFreeCellRules(descriptor, random) {}
std::unique_ptr<clSolitaireRules> clSeaTowersRules::Clone() const { return std::make_unique<clSeaTowersRules>(*this); }

void clSeaTowersRules::CellPlace(int cell, double& x, double& y) const {
  x = 0.0;
  y = 2.5 + 1.5 * cell;
}

// The four piles stand side by side, one tile apart and slightly staggered. With four members to a
// group, pile 6 lies at x = 5.0 + 2 + 3.0 = 10.0, y = 0.5.
void clSeaTowersRules::FoundationPlace(int pile, double& x, double& y) const {
  const int member = pile % kMembers;
  x = kGroupStep * (pile / kMembers) + member + 3.0;
  y = kSeaMemberY[member];
}

// A pile waits only for its own level below. Sea Winds and Sea Level replace this with a test of
// the whole group.
bool clSeaTowersRules::LevelReady(int pile, int level) const { return FoundationTile(pile, level - 1) >= 0; }

bool clSeaTowersRules::Follows(const clTile& tile, const clTile& next) const {
  if (tile.IsDragon()) return false;
  if (tile.IsWind()) return next.IsSuit() && next.Rank() == 9;
  if (!tile.IsSuit()) return false;
  if (tile.Rank() == 1) return next.IsDragon();
  // Differs from FreeCell in leaving the suits to SuitsFit instead of demanding a change of suit.
  return next.IsSuit() && next.Rank() == tile.Rank() - 1 && SuitsFit(tile, next);
}

bool clSeaTowersRules::CanPlayToTableau(const clTile& tile, int count, const clLocation& at) const {
  if (at.kind != clLocation::kTableau || !InRange(at.Column(), kColumns) || !InRange(at.Row(), Rows()) ||
      at.Extra() != 0) {
    return false;
  }
  const int c = at.Column(), r = at.Row();
  if (count < 1 || r + count > Rows() || TableauTile(c, r, 0) >= 0 || tile.IsDragon()) return false;
  if (r == 0) return TakesEmptyColumn(tile);
  const int32_t above = TableauTile(c, r - 1, 0);
  if (above < 0) return false;
  // Repeats the pairs of Follows, except for a dragon on a 1, which has been refused above. A
  // change to the building order has to be made in both places.
  const clTile& u = Tile(above);
  if (u.IsDragon()) return false;
  if (u.IsWind()) return tile.IsSuit() && tile.Rank() == 9;
  return u.IsSuit() && tile.IsSuit() && u.Rank() == tile.Rank() + 1 && SuitsFit(u, tile);
}

// Free cells and empty columns multiply; an empty column that receives the
// run cannot hold part of it on the way.
int clSeaTowersRules::RunLimit(const clLocation& to) const {
  const int cells = EmptyCells() + 1;
  if (!ColumnsCount()) return cells;
  const int columns = EmptyColumns();
  const bool toEmpty = to.kind == clLocation::kTableau && to.Row() == 0;
  // With 2 empty cells and 2 empty columns, a run of 3 * 3 = 9 may go onto a filled column but
  // only 3 * 2 = 6 into an empty one, whose own column is part of the count.
  return cells * (toEmpty ? columns : columns + 1);
}

std::vector<clLocation> clSeaTowersRules::ColumnTargets(int column) const {
  // In a single layer the sole target is the place after the last tile; a full column has none.
  const int n = LayerCount(column, 0);
  if (n >= Rows()) return {};
  return {clLocation::Tableau(column, n, 0)};
}

// Goes up from the last tile while each pair fits. For ranks 5, 8, 7, 6 with suits that fit, it
// passes 7 and 8 and stops below the 5, giving row 1. An empty column gives -1.
int clSeaTowersRules::RunStart(int column) const {
  const int n = LayerCount(column, 0);
  if (n == 0) return -1;
  int r = n - 1;
  while (r > 0 && Follows(Tile(TableauTile(column, r - 1, 0)), Tile(TableauTile(column, r, 0)))) --r;
  return r;
}

bool clSeaTowersRules::FindAutoMove(clMove& move) const {
  for (int i = 0; i < Cells(); ++i) {
    if (CellTile(i) >= 0 && FoundationMove(move, CellTile(i), clLocation::FreeCell(i))) return true;
  }
  for (int c = 0; c < kColumns; ++c) {
    const int n = LayerCount(c, 0);
    // Only the last tile of a column can go to a foundation, so one try per column is enough.
    if (n > 0 && FoundationMove(move, TableauTile(c, n - 1, 0), clLocation::Tableau(c, n - 1, 0))) return true;
  }
  return false;
}

// Leaves out empty columns, so that FindHint can keep them for its last step.
bool clSeaTowersRules::NonEmptyColumnMove(clMove& move, int32_t id, const clLocation& from) const {
  for (int c = 0; c < kColumns; ++c) {
    if (LayerCount(c, 0) > 0 && ColumnMove(move, id, from, c)) return true;
  }
  return false;
}

// Goes from the most useful move to the least: a foundation, a cell tile onto a filled column, a
// whole run onto a filled column, a single tile into a cell, and last a run into an empty column.
// Runs are offered from their start, not in parts.
bool clSeaTowersRules::FindHint(clMove& move) {
  if (FindAutoMove(move)) return true;
  for (int i = 0; i < Cells(); ++i) {
    if (CellTile(i) >= 0 && NonEmptyColumnMove(move, CellTile(i), clLocation::FreeCell(i))) return true;
  }
  for (int c = 0; c < kColumns; ++c) {
    const int r = RunStart(c);
    if (r >= 0 && NonEmptyColumnMove(move, TableauTile(c, r, 0), clLocation::Tableau(c, r, 0))) return true;
  }
  for (int c = 0; c < kColumns; ++c) {
    const int n = LayerCount(c, 0);
    // Passes over a last tile that belongs to a run of two or more, since putting it in a cell
    // would break a sequence already built.
    if (n == 0 || RunStart(c) != n - 1) continue;
    if (CellMove(move, TableauTile(c, n - 1, 0), clLocation::Tableau(c, n - 1, 0))) return true;
  }
  // A whole column is never offered an empty one: the next hint would only
  // move it back.
  for (int c = 0; c < kColumns; ++c) {
    const int r = RunStart(c);
    if (r <= 0) continue;
    for (int target = 0; target < kColumns; ++target) {
      if (LayerCount(target, 0) == 0 && ColumnMove(move, TableauTile(c, r, 0), clLocation::Tableau(c, r, 0), target)) {
        return true;
      }
    }
  }
  return false;
}

clSeaBreezeRules::clSeaBreezeRules(clRandom& random) : clSeaBreezeRules(kDescriptor, random) {}
clSeaBreezeRules::clSeaBreezeRules(const clGameDescriptor& descriptor, clRandom& random)
    : clSeaTowersRules(descriptor, random) {}
std::unique_ptr<clSolitaireRules> clSeaBreezeRules::Clone() const { return std::make_unique<clSeaBreezeRules>(*this); }

clSeaWindsRules::clSeaWindsRules(clRandom& random) : clSeaBreezeRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clSeaWindsRules::Clone() const { return std::make_unique<clSeaWindsRules>(*this); }
// The piles of a group rise together: a tile for level 4 has to wait until all of them hold level
// 3. Sea Level uses the same test.
bool clSeaWindsRules::LevelReady(int pile, int level) const { return GroupReady(pile, level); }

clSeaLevelRules::clSeaLevelRules(clRandom& random) : clSeaTowersRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clSeaLevelRules::Clone() const { return std::make_unique<clSeaLevelRules>(*this); }
bool clSeaLevelRules::LevelReady(int pile, int level) const { return GroupReady(pile, level); }

clSeaCellRules::clSeaCellRules(clRandom& random) : clSeaTowersRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clSeaCellRules::Clone() const { return std::make_unique<clSeaCellRules>(*this); }

void clSeaCellRules::PlaceRemainder(int32_t first) {
  // The tiles left over after the full rows go one row further down on these columns instead of
  // into the cells, so all cells start empty. The row above is full, which keeps the columns
  // without gaps.
  static constexpr int kColumnsOfRest[4] = {0, 5, 10, 15};
  for (int k = 0; k < 4 && first + k < Descriptor().tileCount; ++k) {
    PutInTableau(kColumnsOfRest[k], DealtRows(), 0, first + k);
  }
}
