/*
 * Plays the klondike solitaires on one set of piles: foundations in groups, tableau columns, a
 * stock and a waste, each holding tile ids. Searches and mouse code build a clMove naming a tile
 * and two places; IsLegalMove checks it against the piles and the rules, and ApplyMove changes the
 * piles. The Put methods keep each tile's flags in step with its pile, and LayOutColumn must
 * follow a column change because drawing and hit tests read the display grid. The variants at the
 * end override a few virtual rules, such as when to deal or what builds on what.
 */
#include "solitaire/klondikerules.h"

#include <algorithm>
#include <cstdio>

#include "game/commands.h"
#include "solitaire/groupfoundations.h"

namespace {

// Offsets of a group's members, forming a diamond: member 0 at the left, 1 at the top, 2 at the
// bottom and 3 at the right. FoundationPlace indexes both tables with the same member number.
constexpr double kMemberX[4] = {0.0, 1.0, 1.0, 2.0};
constexpr double kMemberY[4] = {1.0, 0.5, 1.5, 1.0};
constexpr double kGroupStep = 2.5;
// Levels count from 0, so this is the twelfth tile of a pile.
constexpr int kFlowerLevel = 11;
constexpr int kDropRows = 10;  // a drop lands on a column anywhere in rows 0..9

// The end is exclusive, so a pile size can be passed as it stands, and negative values fail.
bool InRange(int value, int end) { return value >= 0 && value < end; }

}  // namespace

const clGameDescriptor clKlondikeRules::kDescriptor = {"MahJongg Klondike", "klondike", 132, 16, 10, 13, 0, 1020, 113};
const clGameDescriptor clStrictKlondikeRules::kDescriptor = {
    "Strict Klondike", "strictklondike", 132, 16, 10, 13, 0, 1021, 113};
const clGameDescriptor clKlondikeDealThreeRules::kDescriptor = {
    "Klondike Deal Three", "klondikedealthree", 132, 16, 10, 13, 0, 1022, 113};
const clGameDescriptor clKlondikeGoldRushRules::kDescriptor = {
    "Klondike Gold Rush", "klondikegoldrush", 132, 16, 10, 13, 0, 1023, 113};
const clGameDescriptor clLongKlondikeRules::kDescriptor = {
    "Long Klondike", "longklondike", 144, 16, 10, 13, 0, 1024, 113};
const clGameDescriptor clLooseKlondikeRules::kDescriptor = {
    "Loose Klondike", "looseklondike", 132, 16, 10, 13, 0, 1025, 113};
const clGameDescriptor clFreeKlondikeRules::kDescriptor = {
    "Free Klondike", "freeklondike", 132, 16, 10, 13, 0, 1026, 113};

clKlondikeRules::clKlondikeRules(clRandom& random) : clKlondikeRules(kDescriptor, random) {}

clKlondikeRules::clKlondikeRules(const clGameDescriptor& descriptor, clRandom& random)
    : clSolitaireRules(descriptor, random) {
  stock_.reserve(kMaxTiles);
  waste_.reserve(kMaxTiles);
  // The counting methods look for the first negative id, so the arrays need their empty mark
  // before anything reads them.
  ClearPiles();
}

// Each variant overrides this with its own type; inheriting it would copy only the base part and
// lose the variant's rules.
std::unique_ptr<clSolitaireRules> clKlondikeRules::Clone() const { return std::make_unique<clKlondikeRules>(*this); }

// ---------------------------------------------------------------- piles

int clKlondikeRules::ColumnCount(int column) const {
  // Counts up to the first empty row, so a column may have no gaps: tiles are added at the end and
  // taken from a row through to the end. A full column gives kRows.
  int n = 0;
  while (n < kRows && tableau_[column][n] >= 0) ++n;
  return n;
}

// The result is also the level the next tile must take: a pile holding levels 0 to 2 has height 3,
// and its next tile goes to level 3.
int clKlondikeRules::FoundationHeight(int pile) const {
  int n = 0;
  while (n < kLevels && foundation_[pile][n] >= 0) ++n;
  return n;
}

void clKlondikeRules::FoundationPlace(int pile, double& x, double& y) {
  const int member = pile % kMembers;
  x = kMemberX[member];
  // With four members to a group, pile 5 is member 1 of group 1, so y is 2.5 * 1 + 0.5 = 3.0.
  y = kGroupStep * (pile / kMembers) + kMemberY[member];
}

// Marks every place empty with -1. Tile flags and the pass count are left alone.
void clKlondikeRules::ClearPiles() {
  for (auto& pile : foundation_) pile.fill(-1);
  for (auto& column : tableau_) column.fill(-1);
  for (auto& level : display_) {
    for (auto& column : level) column.fill(-1);
  }
  stock_.clear();
  waste_.clear();
}

// Appends below the last tile and leaves the tile's position unset, so the caller must run
// LayOutColumn afterwards. The column needs a free row; for moves, FitsTo has made sure of it.
void clKlondikeRules::PutInColumn(int column, int32_t id, bool faceDown) {
  tableau_[column][ColumnCount(column)] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = faceDown;
}

// Writes straight to the given level. Callers pass the pile's current height, since a skipped
// level would hide the tiles above it from FoundationHeight.
void clKlondikeRules::PutOnFoundation(int pile, int level, int32_t id) {
  foundation_[pile][level] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  FoundationPlace(pile, t.x, t.y);
  // A higher z makes hit tests and FoundationAt prefer the upper tile, and shifts it by the depth
  // of the levels beneath it.
  t.z = level;
}

// The back of the vector is the top of the stock: deals take from there, and the tile added last
// is dealt first.
void clKlondikeRules::PutInStock(int32_t id) {
  stock_.push_back(id);
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = true;
  t.x = kStockX;
  t.y = kStockY;
  t.z = 0.0;
}

// The back of the vector is the top of the waste, the one waste tile that can be played.
void clKlondikeRules::PutOnWaste(int32_t id) {
  waste_.push_back(id);
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  t.x = kWasteX;
  t.y = kWasteY;
  t.z = 0.0;
}

// ---------------------------------------------------------------- display

std::vector<clKlondikeRules::clCell> clKlondikeRules::DisplayWalk(const std::vector<bool>& faceDown, int focus) {
  return ColumnDisplayWalk(faceDown, focus == kNoFocus ? -1 : focus, kDisplayLevels, kDisplayRows);
}

// Rebuilds one column's part of the display grid from the tableau and moves its tiles to match.
// The arrangement depends on which tiles are face down and on the focus row, so run this after any
// change to either.
void clKlondikeRules::LayOutColumn(int column, int focus) {
  // Old entries go first, or a tile that has left the column would still be drawn and hit.
  for (auto& level : display_) level[column].fill(-1);
  const int n = ColumnCount(column);
  std::vector<bool> faceDown(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) faceDown[j] = Tile(tableau_[column][j]).faceDown;
  const std::vector<clCell> cells = DisplayWalk(faceDown, focus);
  for (int j = 0; j < n; ++j) {
    const int32_t id = tableau_[column][j];
    // The grid has nine rows; a column too long for it still gets places.
    const int row = std::min(cells[j].row, kDisplayRows - 1);
    // The cell keeps the first tile given to it. The tile's own y, set below, uses the row before
    // the clamp.
    if (display_[cells[j].level][column][row] < 0) display_[cells[j].level][column][row] = id;
    clTile& t = MutableTile(id);
    // Columns are one unit wide starting at x = 4; ColumnAt uses the same offsets to turn a point
    // back into a column.
    t.x = column + 4;
    t.y = cells[j].row + 0.5;
    t.z = cells[j].level;
  }
}

// ---------------------------------------------------------------- deal

void clKlondikeRules::DealTiles(clRandom& random) {
  ShuffleDeal(MutableTiles(), StandardFaces(Descriptor().tileCount, 34), random);
}

// Places the tiles by id, so the shuffle must already have given the ids their faces.
void clKlondikeRules::LayOutDeal() {
  ClearPiles();
  int32_t next = 0;
  for (int c = 0; c < kColumns; ++c) {
    // Column c gets c + 1 tiles with only the last face up: column 3 has rows 0 to 2 face down and
    // row 3 face up.
    for (int r = 0; r <= c; ++r) PutInColumn(c, next++, r < c);
    LayOutColumn(c);
  }
  // The highest id ends on top of the stock and is the first one dealt.
  for (int32_t id = next; id < Descriptor().tileCount; ++id) PutInStock(id);
}

// ---------------------------------------------------------------- rules

bool clKlondikeRules::Builds(const clTile& below, const clTile& tile) const {
  // Nothing goes on a dragon, a wind takes a nine of any suit, and a suit tile takes the next
  // lower rank of another suit: a 7 takes a 6, but not one of its own suit.
  if (below.IsDragon()) return false;
  if (below.IsWind()) return tile.IsSuit() && tile.Rank() == 9;
  return below.IsSuit() && tile.IsSuit() && below.Suit() != tile.Suit() && below.Rank() == tile.Rank() + 1;
}

bool clKlondikeRules::CanPlayToTableau(const clTile& tile, const clLocation& at) const {
  if (at.kind != clLocation::kTableau || !InRange(at.Column(), kColumns) || !InRange(at.Row(), kRows)) return false;
  // Only an empty place takes a tile, and dragons stay out of the columns altogether.
  if (tableau_[at.Column()][at.Row()] >= 0 || tile.IsDragon()) return false;
  if (at.Row() == 0) return TakesEmptyColumn(tile);
  const int32_t below = tableau_[at.Column()][at.Row() - 1];
  // The row above must be filled, which keeps the column free of gaps.
  return below >= 0 && Builds(Tile(below), tile);
}

// A level opens only when all piles of the group have a tile on the level before, so a group grows
// evenly. Level must be at least 1; CanPlayToFoundation skips the call for level 0.
bool clKlondikeRules::LevelReady(int pile, int level) const {
  // Integer division rounds down to the group's first pile: with four members, pile 6 gives 6 / 4
  // * 4 = 4.
  const int first = pile / kMembers * kMembers;
  for (int p = first; p < first + kMembers; ++p) {
    if (foundation_[p][level - 1] < 0) return false;
  }
  return true;
}

bool clKlondikeRules::CanPlayBonus(const clTile&, int, int) const { return false; }

bool clKlondikeRules::CanPlayToFoundation(const clTile& tile, const clLocation& at) const {
  if (at.kind != clLocation::kFoundation || !InRange(at.Pile(), kPiles) || !InRange(at.Level(), kLevels)) return false;
  const int pile = at.Pile(), level = at.Level();
  if (foundation_[pile][level] >= 0) return false;
  if (level > 0 && !LevelReady(pile, level)) return false;
  // The bonus rule goes in as a callback, so the shared foundation code can reach a variant's
  // override of it.
  return groupfoundation::Takes(*this, tile, pile, level, [&] { return CanPlayBonus(tile, pile, level); });
}

// Counts the tiles that travel together: from the given row to the column's end. A column of 7
// taken at row 4 moves 3 tiles.
int clKlondikeRules::RunLength(const clLocation& from) const {
  if (from.kind != clLocation::kTableau) return 1;
  return ColumnCount(from.Column()) - from.Row();
}

bool clKlondikeRules::FitsFrom(const clMove& move) const {
  // Checks the source against the piles as they stand: the named place must hold the named tile,
  // face up if it is in a column. A move kept from an earlier position therefore fails instead of
  // moving another tile.
  const clLocation& from = move.from;
  switch (from.kind) {
    case clLocation::kTableau: {
      if (!InRange(from.Column(), kColumns) || !InRange(from.Row(), kRows) || from.Extra() != 0) return false;
      const int32_t id = tableau_[from.Column()][from.Row()];
      return id >= 0 && id == move.moveId && !Tile(id).faceDown;
    }
    case clLocation::kWaste:
      // The redeal names the place above the top; anything else the top.
      if (move.to.kind == clLocation::kStock) {
        return !waste_.empty() && from.Index() == static_cast<int32_t>(waste_.size()) && waste_.back() == move.moveId;
      }
      return !waste_.empty() && from.Index() == static_cast<int32_t>(waste_.size()) - 1 && waste_.back() == move.moveId;
    case clLocation::kStock:
      return !stock_.empty() && from.Index() == static_cast<int32_t>(stock_.size()) - 1 && stock_.back() == move.moveId;
    default:
      return false;
  }
}

bool clKlondikeRules::FitsTo(const clMove& move) const {
  const clLocation& to = move.to;
  switch (to.kind) {
    case clLocation::kFoundation:
      // Foundations take one tile at a time, so from a column only the last tile qualifies, and it
      // must go on the pile's next free level.
      return InRange(to.Pile(), kPiles) && InRange(to.Level(), kLevels) && to.Level() == FoundationHeight(to.Pile()) &&
             (move.from.kind == clLocation::kWaste || RunLength(move.from) == 1);
    case clLocation::kTableau:
      if (!InRange(to.Column(), kColumns) || to.Extra() != 0) return false;
      // Moving within a column is refused; TakeFrom would remove the run before Place could count
      // the rows the target row was based on.
      if (move.from.kind == clLocation::kTableau && move.from.Column() == to.Column()) return false;
      // The whole run must fit: three tiles landing at row 5 need 5 + 3 <= kRows. PutInColumn
      // relies on this.
      return to.Row() == ColumnCount(to.Column()) && to.Row() + RunLength(move.from) <= kRows;
    case clLocation::kWaste:
      return move.from.kind == clLocation::kStock && to.Index() == static_cast<int32_t>(waste_.size());
    case clLocation::kStock:
      // A redeal needs an empty stock, since TurnWasteOver pushes onto whatever is there.
      return move.from.kind == clLocation::kWaste && to.Index() == 0 && stock_.empty();
    default:
      return false;
  }
}

// Tests whether the piles can carry out the move, not whether the game's rules allow it;
// IsLegalMove adds the rules. ApplyMove relies on this test alone.
bool clKlondikeRules::Fits(const clMove& move) const {
  if (!move.isMove || !IsTileId(move.moveId)) return false;
  const int32_t from = move.from.kind, to = move.to.kind;
  const bool toPile = to == clLocation::kFoundation || to == clLocation::kTableau;
  // Lists the permitted routes. A foundation is never a source, so no move takes a tile back off
  // one.
  const bool pair = (from == clLocation::kTableau && toPile) ||
                    (from == clLocation::kWaste && (toPile || to == clLocation::kStock)) ||
                    (from == clLocation::kStock && to == clLocation::kWaste);
  return pair && FitsFrom(move) && FitsTo(move);
}

bool clKlondikeRules::IsLegalMove(const clMove& move) const {
  if (!Fits(move)) return false;
  // Fits has confirmed the id, so the lookup has a real tile.
  const clTile& tile = Tile(move.moveId);
  switch (move.to.kind) {
    case clLocation::kFoundation:
      return CanPlayToFoundation(tile, move.to);
    case clLocation::kTableau:
      return CanPlayToTableau(tile, move.to);
    case clLocation::kStock:
      return RedealAllowed();
    default:
      return true;  // a deal: Fits has checked it
  }
}

// The score is the number of tiles on the foundations, counted afresh from the piles, so undo has
// nothing to restore.
int32_t clKlondikeRules::Score() const {
  int32_t n = 0;
  for (int p = 0; p < kPiles; ++p) n += FoundationHeight(p);
  return n;
}

bool clKlondikeRules::CanDeal() const { return true; }

// ---------------------------------------------------------------- moves

std::vector<int32_t> clKlondikeRules::TakeFrom(const clLocation& from) {
  std::vector<int32_t> ids;
  if (from.kind == clLocation::kWaste) {
    ids.push_back(waste_.back());
    waste_.pop_back();
    return ids;
  }
  const int c = from.Column();
  const int n = ColumnCount(c);
  // Collects the run from its first row downwards, so Place can append the tiles in the same
  // order.
  for (int r = from.Row(); r < n; ++r) {
    ids.push_back(tableau_[c][r]);
    tableau_[c][r] = -1;
  }
  // The tile uncovered last turns up when nothing face up is left.
  if (from.Row() > 0 && MutableTile(tableau_[c][from.Row() - 1]).faceDown) {
    MutableTile(tableau_[c][from.Row() - 1]).faceDown = false;
  }
  // This comes after the turn-up because the layout depends on which tiles are face down.
  LayOutColumn(c);
  return ids;
}

void clKlondikeRules::Place(const std::vector<int32_t>& ids, const clLocation& to) {
  if (to.kind == clLocation::kFoundation) {
    // The front id is the only one here: FitsTo lets no longer run onto a foundation.
    PutOnFoundation(to.Pile(), to.Level(), ids.front());
    return;
  }
  for (int32_t id : ids) PutInColumn(to.Column(), id, false);
  LayOutColumn(to.Column());
}

// Deals one tile at a time, so the order turns over: the last tile dealt is the top of the waste.
// When the stock has fewer tiles than DealSize, it deals what is left.
void clKlondikeRules::DealToWaste() {
  const int n = DealSize();
  for (int k = 0; k < n && !stock_.empty(); ++k) {
    const int32_t id = stock_.back();
    stock_.pop_back();
    PutOnWaste(id);
  }
}

// The first tile dealt becomes the top of the stock again, so the next pass runs in the same
// order: waste 1, 2, 3 with 3 on top gives stock 3, 2, 1 with 1 on top.
void clKlondikeRules::TurnWasteOver() {
  while (!waste_.empty()) {
    const int32_t id = waste_.back();
    waste_.pop_back();
    PutInStock(id);
  }
  // Variants may read the pass count in DealSize and CanDeal, so it must change together with the
  // piles.
  SetPasses(Passes() + 1);
}

// The exact reverse of TurnWasteOver, including the pass count. It expects an empty waste, which
// UndoMove checks first.
void clKlondikeRules::TurnStockBack() {
  while (!stock_.empty()) {
    const int32_t id = stock_.back();
    stock_.pop_back();
    PutOnWaste(id);
  }
  SetPasses(Passes() - 1);
}

// Stock and redeal moves ignore the move's tile once Fits has passed, since DealSize and the waste
// decide what travels. Rules are not tested here, so callers wanting a legal move ask IsLegalMove
// first.
bool clKlondikeRules::ApplyMove(const clMove& move) {
  if (!Fits(move)) return false;
  if (move.from.kind == clLocation::kStock) {
    DealToWaste();
  } else if (move.to.kind == clLocation::kStock) {
    TurnWasteOver();
  } else {
    // TakeFrom finishes before Place starts, and the two never work on the same column.
    Place(TakeFrom(move.from), move.to);
  }
  return true;
}

bool clKlondikeRules::OnePerDeal() const { return DealSize() == 1; }

// Reverses a one-tile move out of the waste or a one-tile deal. Each case first checks that the
// tile still lies on top where the move put it, and changes nothing if it does not.
bool clKlondikeRules::UndoOneTile(const clMove& move) {
  const clLocation& to = move.to;
  const int32_t id = move.moveId;
  if (!IsTileId(id)) return false;
  switch (to.kind) {
    case clLocation::kFoundation: {
      if (move.from.kind != clLocation::kWaste || !InRange(to.Pile(), kPiles) || !InRange(to.Level(), kLevels))
        return false;
      if (foundation_[to.Pile()][to.Level()] != id || FoundationHeight(to.Pile()) != to.Level() + 1) return false;
      foundation_[to.Pile()][to.Level()] = -1;
      break;
    }
    case clLocation::kTableau: {
      if (move.from.kind != clLocation::kWaste || !InRange(to.Column(), kColumns) || !InRange(to.Row(), kRows)) {
        return false;
      }
      if (tableau_[to.Column()][to.Row()] != id || ColumnCount(to.Column()) != to.Row() + 1) return false;
      tableau_[to.Column()][to.Row()] = -1;
      LayOutColumn(to.Column());
      break;
    }
    case clLocation::kWaste:  // a deal of one tile
      if (move.from.kind != clLocation::kStock || waste_.empty() || waste_.back() != id) return false;
      waste_.pop_back();
      PutInStock(id);
      // A deal returns here because its tile goes back to the stock, while the other cases fall
      // through to the waste.
      return true;
    default:
      return false;
  }
  PutOnWaste(id);
  return true;
}

bool clKlondikeRules::UndoMove(const clMove& move, const clMoveList& history) {
  if (!move.isMove) return false;
  // Tiles turned up and deals of several tiles are rebuilt from the deal.
  const bool replay = move.from.kind == clLocation::kTableau || (move.from.kind == clLocation::kStock && !OnePerDeal());
  // A move out of a column may have turned a tile up, and a deal of several may have run short;
  // the checks in UndoOneTile can tell neither, so the position is replayed.
  if (replay) return Replay(history, history.Position(), false);
  if (move.from.kind == clLocation::kWaste && move.to.kind == clLocation::kStock) {
    // After a redeal the waste is empty and its former top, which the move names, lies at the
    // bottom of the stock.
    if (!waste_.empty() || stock_.empty() || stock_.front() != move.moveId) return false;
    TurnStockBack();
    return true;
  }
  if (move.from.kind != clLocation::kWaste && move.from.kind != clLocation::kStock) return false;
  return UndoOneTile(move);
}

// ---------------------------------------------------------------- records

namespace {

// Writes a place as four ints, the first being its kind. Foundation piles are split into group and
// member: with four members, pile 6 at level 2 becomes group 1, member 2, level 2.
bool EncodePlace(const clLocation& at, int32_t* out) {
  switch (at.kind) {
    case clLocation::kFoundation:
      out[0] = at.kind;
      out[1] = at.Pile() / clKlondikeRules::kMembers;
      out[2] = at.Pile() % clKlondikeRules::kMembers;
      out[3] = at.Level();
      return true;
    case clLocation::kTableau:
      out[0] = at.kind;
      out[1] = at.Column();
      out[2] = at.Row();
      out[3] = at.Extra();
      return true;
    case clLocation::kStock:
    case clLocation::kWaste:
      out[0] = at.kind;
      out[1] = at.Index();
      out[2] = out[3] = 0;
      return true;
    default:
      return false;
  }
}

// Fields outside the piles are refused as well as unknown kinds, so a
// damaged record never reaches the board.
bool DecodePlace(const int32_t* in, clLocation& at) {
  using K = clKlondikeRules;
  switch (in[0]) {
    case clLocation::kFoundation:
      if (!InRange(in[1], K::kGroups) || !InRange(in[2], K::kMembers) || !InRange(in[3], K::kLevels)) return false;
      at = clLocation::Foundation(in[1] * K::kMembers + in[2], in[3]);
      return true;
    case clLocation::kTableau:
      if (!InRange(in[1], K::kColumns) || !InRange(in[2], K::kRows) || in[3] != 0) return false;
      at = clLocation::Tableau(in[1], in[2], 0);
      return true;
    case clLocation::kStock:
    case clLocation::kWaste:
      // One more than the last tile index is allowed because a redeal names the place above the
      // waste top, which for a waste of n tiles is n.
      if (!InRange(in[1], K::kMaxTiles + 1)) return false;
      at = in[0] == clLocation::kStock ? clLocation::Stock(in[1]) : clLocation::Waste(in[1]);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool clKlondikeRules::EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const {
  std::array<int32_t, 8> ints{};
  // The source takes ints 0 to 3 and the destination 4 to 7. The bytes are written only after both
  // have encoded.
  if (!EncodePlace(from, ints.data()) || !EncodePlace(to, ints.data() + 4)) return false;
  PutInts(bytes, ints);
  return true;
}

bool clKlondikeRules::DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const {
  const std::array<int32_t, 8> ints = GetInts(bytes);
  clLocation f, t;
  if (!DecodePlace(ints.data(), f) || !DecodePlace(ints.data() + 4, t)) return false;
  // The outputs are set only once both places have decoded, so a failed call leaves the caller's
  // values as they were.
  from = f;
  to = t;
  return true;
}

// ---------------------------------------------------------------- searches

bool clKlondikeRules::FoundationMove(clMove& move, int32_t tile, const clLocation& from) const {
  // Offers each pile's next free level in turn; the lowest numbered legal pile wins. On failure
  // the caller's move is left untouched, which lets searches be chained.
  for (int p = 0; p < kPiles; ++p) {
    const int height = FoundationHeight(p);
    if (height >= kLevels) continue;
    const clMove m = clMove::Of(tile, from, clLocation::Foundation(p, height));
    if (IsLegalMove(m)) {
      move = m;
      return true;
    }
  }
  return false;
}

bool clKlondikeRules::ColumnMove(clMove& move, int32_t tile, const clLocation& from, bool emptyToo) const {
  // Tries columns in fixed order from the left and, unlike FindTarget, keeps no memory between
  // calls.
  for (int c = 0; c < kColumns; ++c) {
    if (!emptyToo && ColumnCount(c) == 0) continue;
    const clMove m = clMove::Of(tile, from, ColumnEnd(c));
    if (IsLegalMove(m)) {
      move = m;
      return true;
    }
  }
  return false;
}

// Prefers a foundation, then a filled column, then any column. The column search starts at
// targetColumn_ and leaves it on the column found. Asking again for the moved tile finds its own
// column refused and goes on to the next, so repeated requests walk it round the targets.
bool clKlondikeRules::FindTarget(clMove& move, int32_t tile, const clLocation& from) {
  if (FoundationMove(move, tile, from)) return true;
  for (bool emptyToo : {false, true}) {
    for (int k = 0; k < kColumns; ++k) {
      const int c = targetColumn_;
      if (emptyToo || ColumnCount(c) > 0) {
        const clMove m = clMove::Of(tile, from, ColumnEnd(c));
        if (IsLegalMove(m)) {
          move = m;
          return true;
        }
      }
      // A pass without success steps through every column and ends where it began, so the second
      // pass starts from the same column.
      targetColumn_ = (c + 1) % kColumns;
    }
  }
  return false;
}

bool clKlondikeRules::RedealMove(clMove& move) const {
  if (waste_.empty() || !stock_.empty() || !RedealAllowed()) return false;
  // The index is one above the top: a waste of 5 gives Waste(5), while playing its top tile uses
  // Waste(4). FitsFrom tells the two apart this way.
  move = clMove::Of(waste_.back(), clLocation::Waste(static_cast<int32_t>(waste_.size())), clLocation::Stock(0));
  return true;
}

bool clKlondikeRules::FindStockMove(clMove& move) const {
  if (stock_.empty()) return RedealMove(move);
  // Names only the top tile even when several are dealt; ApplyMove takes the count from DealSize.
  move = clMove::Of(stock_.back(), clLocation::Stock(static_cast<int32_t>(stock_.size()) - 1),
                  clLocation::Waste(static_cast<int32_t>(waste_.size())));
  return true;
}

// Adds the variant's CanDeal to the stock search. The hints call FindStockMove directly and do not
// ask it.
bool clKlondikeRules::DealMove(clMove& move) const { return CanDeal() && FindStockMove(move); }

bool clKlondikeRules::FindAutoMove(clMove& move) const {
  for (int c = 0; c < kColumns; ++c) {
    const int n = ColumnCount(c);
    // Only the last tile of a column is offered, as a foundation takes no longer run.
    if (n > 0 && FoundationMove(move, tableau_[c][n - 1], clLocation::Tableau(c, n - 1))) return true;
  }
  return !waste_.empty() && FoundationMove(move, waste_.back(), WasteTop());
}

// The row of the first face-up tile, or -1 for a column that is empty or wholly face down.
// Everything from that row on moves as one run.
int clKlondikeRules::RunBase(int column) const {
  const int n = ColumnCount(column);
  for (int r = 0; r < n; ++r) {
    if (!Tile(tableau_[column][r]).faceDown) return r;
  }
  return -1;
}

bool clKlondikeRules::FirstFaceDown(int column) const {
  return ColumnCount(column) > 0 && Tile(tableau_[column][0]).faceDown;
}

// Tells which tiles count as a good start for a column, so FindHint does not suggest moving a
// column that already begins with one. The answer depends on whether the game uses the full
// kMaxTiles set.
bool clKlondikeRules::IsColumnBase(const clTile& tile) const {
  if (Descriptor().tileCount == kMaxTiles) return tile.IsFlower() || tile.IsSeason();
  return tile.IsWind();
}

// The last resort of both hint searches: tries every face-up tile in columns that still hide some,
// so it can also split a run.
bool clKlondikeRules::HintFromFaceUpTiles(clMove& move) {
  for (int c = kColumns - 1; c >= 0; --c) {
    if (!FirstFaceDown(c)) continue;
    const int base = RunBase(c), n = ColumnCount(c);
    for (int r = std::max(base, 0); base >= 0 && r < n; ++r) {
      if (FindTarget(move, tableau_[c][r], clLocation::Tableau(c, r))) return true;
    }
  }
  return false;
}

bool clKlondikeRules::FindHint(clMove& move) {
  if (FindAutoMove(move)) return true;
  // Run bases that would uncover a face-down tile.
  for (int c = kColumns - 1; c >= 0; --c) {
    const int base = RunBase(c);
    if (FirstFaceDown(c) && base >= 0 && FindTarget(move, tableau_[c][base], clLocation::Tableau(c, base))) return true;
  }
  // Whole columns that do not start with a column base.
  for (int c = kColumns - 1; c >= 0; --c) {
    if (ColumnCount(c) == 0 || FirstFaceDown(c) || IsColumnBase(Tile(tableau_[c][0]))) continue;
    if (FindTarget(move, tableau_[c][0], clLocation::Tableau(c, 0))) return true;
  }
  if (!waste_.empty() && FindTarget(move, waste_.back(), WasteTop())) return true;
  // This succeeds whenever the stock has tiles or a redeal is allowed, so the search below runs
  // only when neither holds.
  if (FindStockMove(move)) return true;
  return HintFromFaceUpTiles(move);
}

// ---------------------------------------------------------------- mouse

bool clKlondikeRules::Hits(const clTile& tile, clBoardPoint point, const clHitMetrics& m, bool shrink) const {
  // A tile covers one unit square, moved left and up by its level: at x = 4, z = 1 and depthX =
  // 0.1 it spans 3.9 up to but not including 4.9. Shrinking trims the margin from each side.
  const double left = tile.x - tile.z * m.depthX + (shrink ? m.marginX : 0.0);
  const double top = tile.y - tile.z * m.depthY + (shrink ? m.marginY : 0.0);
  const double right = tile.x - tile.z * m.depthX + 1.0 - (shrink ? m.marginX : 0.0);
  const double bottom = tile.y - tile.z * m.depthY + 1.0 - (shrink ? m.marginY : 0.0);
  return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

bool clKlondikeRules::HitTile(clBoardPoint point, const clHitMetrics& metrics, int32_t& id, clLocation& at,
                              bool& stacked) const {
  // Searches the highest level first, so the tile seen on top wins where tiles overlap.
  for (int z = kDisplayLevels - 1; z >= 0; --z) {
    for (int c = kColumns - 1; c >= 0; --c) {
      for (int d = kDisplayRows - 1; d >= 0; --d) {
        const int32_t t = display_[z][c][d];
        if (t < 0 || !Hits(Tile(t), point, metrics, true)) continue;
        const Column& column = tableau_[c];
        // The display row can differ from the tableau row in a folded column, so the real row is
        // looked up by id.
        const int row = static_cast<int>(std::find(column.begin(), column.end(), t) - column.begin());
        if (row == kRows) continue;
        id = t;
        at = clLocation::Tableau(c, row);
        stacked = z > 0;
        return true;
      }
    }
  }
  stacked = false;
  // Upper levels come first so a pile's top tile is found before those it covers.
  for (int level = kLevels - 1; level >= 0; --level) {
    for (int p = 0; p < kPiles; ++p) {
      const int32_t t = foundation_[p][level];
      if (t >= 0 && Hits(Tile(t), point, metrics, true)) {
        id = t;
        at = clLocation::Foundation(p, level);
        return true;
      }
    }
  }
  if (!waste_.empty() && Hits(Tile(waste_.back()), point, metrics, true)) {
    id = waste_.back();
    at = WasteTop();
    return true;
  }
  return false;
}

// Foundation tiles and face-down tiles stay put. The location must come from a hit, since the
// column and row are used without a range check.
bool clKlondikeRules::Movable(const clLocation& at) const {
  if (at.kind == clLocation::kWaste) return true;
  return at.kind == clLocation::kTableau && !Tile(tableau_[at.Column()][at.Row()]).faceDown;
}

clPickUp clKlondikeRules::PickUp(clBoardPoint point, const clHitMetrics& metrics) const {
  clPickUp pick;
  int32_t id = -1;
  bool stacked = false;
  if (HitTile(point, metrics, id, pick.origin, stacked)) {
    if (!Movable(pick.origin)) {
      pick.kind = clPickUp::kRefused;
    } else if (stacked) {
      // A tile shown above the ground level lies in a folded column, so pressing it asks for the
      // column to be spread rather than dragged.
      pick.kind = clPickUp::kSpread;
    } else {
      pick.kind = clPickUp::kDrag;
      // The empty destination matters for the waste: MovedTiles gives the whole waste only for a
      // move to the stock, and here just the top tile.
      pick.tiles = MovedTiles(clMove::Of(id, pick.origin, clLocation::Empty()));
    }
    return pick;
  }
  pick.origin = clLocation::Empty();
  clTile place;
  place.x = kStockX;
  place.y = kStockY;
  const bool onStock = Hits(place, point, metrics, false);
  place.x = kWasteX;
  const bool onEmptyWaste = waste_.empty() && Hits(place, point, metrics, false);
  if (onStock || onEmptyWaste) pick.kind = clPickUp::kDeal;
  return pick;
}

// Lays the column out again around the chosen row. The next ordinary layout of that column drops
// the focus.
void clKlondikeRules::Spread(const clLocation& at) {
  if (at.kind == clLocation::kTableau && InRange(at.Column(), kColumns)) LayOutColumn(at.Column(), at.Row());
}

int clKlondikeRules::ColumnAt(clBoardPoint point) const {
  // The whole strip of a column counts, however few tiles it holds: y runs from 0.5 to just under
  // 10.5, and x = 6.3 gives column 2.
  if (point.y < 0.5 || point.y >= 0.5 + kDropRows) return -1;
  for (int c = 0; c < kColumns; ++c) {
    if (point.x >= c + 4 && point.x < c + 5) return c;
  }
  return -1;
}

// The pile whose top tile (or empty place) lies under the point; the
// highest one when they overlap, as drawn.
int clKlondikeRules::FoundationAt(clBoardPoint point, const clHitMetrics& metrics) const {
  int best = -1, bestLevel = -1;
  for (int p = 0; p < kPiles; ++p) {
    clTile top;
    FoundationPlace(p, top.x, top.y);
    // An empty pile and a pile of one tile both give level 0, so an empty place can still be hit.
    top.z = std::max(FoundationHeight(p) - 1, 0);
    if (Hits(top, point, metrics, false) && top.z > bestLevel) {
      best = p;
      bestLevel = static_cast<int>(top.z);
    }
  }
  return best;
}

bool clKlondikeRules::FirstLegal(const std::vector<clLocation>& targets, int32_t tile, const clLocation& from,
                                 clMove& move) const {
  for (const clLocation& to : targets) {
    const clMove m = clMove::Of(tile, from, to);
    if (IsLegalMove(m)) {
      move = m;
      return true;
    }
  }
  return false;
}

bool clKlondikeRules::DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics,
                               clMove& move) const {
  if (drag.kind != clPickUp::kDrag || drag.tiles.empty()) return false;
  const int32_t tile = drag.tiles.front();
  const int column = ColumnAt(point);
  if (column >= 0) {
    // The column pointed at comes first, then its left and right neighbours, so a slightly
    // misplaced drop still lands. Over a column the foundations are not tried.
    std::vector<clLocation> targets{ColumnEnd(column)};
    if (column > 0) targets.push_back(ColumnEnd(column - 1));
    if (column + 1 < kColumns) targets.push_back(ColumnEnd(column + 1));
    return FirstLegal(targets, tile, drag.origin, move);
  }
  const int pile = FoundationAt(point, metrics);
  if (pile < 0) return false;
  // The group's next level at the pile pointed at, then that pile's own
  // next level, then any pile.
  const int group = pile / kMembers * kMembers;
  int level = kLevels;
  // Finds the lowest height in the group. With heights 2, 1, 2, 2 and a drop on the first pile,
  // level 1 is refused because that pile already has it, and level 2 waits for the group under the
  // base rule; FoundationMove then tries the other piles.
  for (int p = group; p < group + kMembers; ++p) level = std::min(level, FoundationHeight(p));
  std::vector<clLocation> targets;
  if (level < kLevels) targets.push_back(clLocation::Foundation(pile, level));
  if (FoundationHeight(pile) < kLevels) targets.push_back(clLocation::Foundation(pile, FoundationHeight(pile)));
  return FirstLegal(targets, tile, drag.origin, move) || FoundationMove(move, tile, drag.origin);
}

clClick clKlondikeRules::DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const {
  int32_t id = -1;
  clLocation at;
  bool stacked = false;
  if (!HitTile(point, metrics, id, at, stacked)) return clClick::kMissed;
  // Only foundations are tried here; TargetMove also looks at the columns.
  if (Movable(at) && FoundationMove(move, id, at)) return clClick::kMove;
  return clClick::kRefused;
}

bool clKlondikeRules::TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) {
  int32_t id = -1;
  clLocation at;
  bool stacked = false;
  return HitTile(point, metrics, id, at, stacked) && Movable(at) && FindTarget(move, id, at);
}

// ---------------------------------------------------------------- showing

std::vector<int32_t> clKlondikeRules::DrawOrder() const {
  // Returns ids from back to front, as later tiles are drawn over earlier ones. The second waste
  // tile is included because it comes into view when the top one is lifted.
  std::vector<int32_t> ids;
  if (!stock_.empty()) ids.push_back(stock_.back());
  if (waste_.size() >= 2) ids.push_back(waste_[waste_.size() - 2]);
  if (!waste_.empty()) ids.push_back(waste_.back());
  for (int level = 0; level < kLevels; ++level) {
    for (int p = 0; p < kPiles; ++p) {
      if (foundation_[p][level] >= 0) ids.push_back(foundation_[p][level]);
    }
  }
  for (const auto& level : display_) {
    for (const auto& column : level) {
      for (int32_t id : column) {
        if (id >= 0) ids.push_back(id);
      }
    }
  }
  return ids;
}

std::vector<clPlaceholder> clKlondikeRules::Placeholders() const {
  std::vector<clPlaceholder> marks;
  for (int g = 0; g < kGroups; ++g) {
    // The group's dragon, once it has one, picks its picture.
    int image = 16;
    for (int k = 0; k < kMembers; ++k) {
      // Looks at level 0 of the group's piles; the first one filled decides the picture for all
      // the group's marks.
      const int32_t id = foundation_[g * kMembers + k][0];
      if (id < 0) continue;
      const TileFace face = Tile(id).face;
      image = face == 27 ? 17 : face == 29 ? 18 : face == 28 ? 19 : 16;
      break;
    }
    for (int k = 0; k < kMembers; ++k) {
      clPlaceholder mark{image, 0.0, 0.0};
      FoundationPlace(g * kMembers + k, mark.x, mark.y);
      marks.push_back(mark);
    }
  }
  for (int c = 0; c < kColumns; ++c) marks.push_back({0, c + 4.0, 0.5});
  const bool redealLeft = RedealAllowed();
  marks.push_back({redealLeft ? 14 : 15, kStockX, kStockY});
  marks.push_back({0, kWasteX, kWasteY});
  return marks;
}

std::string clKlondikeRules::RedealText() const { return " unlimited"; }

std::vector<std::string> clKlondikeRules::StatusTexts() const {
  char stock[32], waste[32];
  std::snprintf(stock, sizeof stock, " stock: %d", static_cast<int>(stock_.size()));
  std::snprintf(waste, sizeof waste, " waste: %d", static_cast<int>(waste_.size()));
  // Stock, waste, redeals: StatusWidths lists its samples in the same order.
  return {stock, waste, RedealText()};
}

std::vector<int> clKlondikeRules::RemovedMenuItems() const { return {cmd::kAccept}; }

std::vector<std::string> clKlondikeRules::StatusWidths() const { return {" stock: 000", " waste: 000", " no redeals"}; }

std::vector<int32_t> clKlondikeRules::MovedTiles(const clMove& move) const {
  const clLocation& from = move.from;
  if (from.kind == clLocation::kTableau && InRange(from.Column(), kColumns) && InRange(from.Row(), kRows)) {
    const int n = ColumnCount(from.Column());
    std::vector<int32_t> ids;
    // Returns the ids in the order TakeFrom collects them, so the first is the tile the move
    // names.
    for (int r = from.Row(); r < n; ++r) ids.push_back(tableau_[from.Column()][r]);
    return ids;
  }
  if (from.kind == clLocation::kStock) {
    std::vector<int32_t> ids;
    // The top of the stock comes first, matching the order in which DealToWaste takes them.
    for (int k = 0; k < DealSize() && k < static_cast<int>(stock_.size()); ++k)
      ids.push_back(stock_[stock_.size() - 1 - k]);
    return ids;
  }
  if (from.kind == clLocation::kWaste && move.to.kind == clLocation::kStock) {
    return std::vector<int32_t>(waste_.rbegin(), waste_.rend());
  }
  return {move.moveId};
}

bool clKlondikeRules::Destination(const clMove& move, double& x, double& y, double& z) const {
  const clLocation& to = move.to;
  z = 0.0;
  switch (to.kind) {
    case clLocation::kFoundation:
      if (!InRange(to.Pile(), kPiles)) return false;
      FoundationPlace(to.Pile(), x, y);
      z = to.Level();
      return true;
    case clLocation::kTableau: {
      if (!InRange(to.Column(), kColumns)) return false;
      const int n = ColumnCount(to.Column());
      x = to.Column() + 4;
      // Reads the column as it is before the move, one unit below its last tile: a tile at y = 3.5
      // gives 4.5.
      y = n == 0 ? 0.5 : Tile(tableau_[to.Column()][n - 1]).y + 1.0;
      return true;
    }
    case clLocation::kStock:
      x = kStockX;
      y = kStockY;
      return true;
    case clLocation::kWaste:
      x = kWasteX;
      y = kWasteY;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- variants

clStrictKlondikeRules::clStrictKlondikeRules(clRandom& random) : clStrictKlondikeRules(kDescriptor, random) {}
clStrictKlondikeRules::clStrictKlondikeRules(const clGameDescriptor& descriptor, clRandom& random)
    : clKlondikeRules(descriptor, random) {}
std::unique_ptr<clSolitaireRules> clStrictKlondikeRules::Clone() const {
  return std::make_unique<clStrictKlondikeRules>(*this);
}
// With an empty stock nothing can be dealt, so DealMove never gets as far as a redeal.
bool clStrictKlondikeRules::CanDeal() const { return !Stock().empty(); }
std::string clStrictKlondikeRules::RedealText() const { return " no redeals"; }

// kDescriptor here is this class's own, which hides the one inherited from the strict game.
clLooseKlondikeRules::clLooseKlondikeRules(clRandom& random) : clStrictKlondikeRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clLooseKlondikeRules::Clone() const {
  return std::make_unique<clLooseKlondikeRules>(*this);
}
// Looks only at the pile itself, so piles of one group may grow to different heights.
bool clLooseKlondikeRules::LevelReady(int pile, int level) const { return FoundationTile(pile, level - 1) >= 0; }

clFreeKlondikeRules::clFreeKlondikeRules(clRandom& random) : clStrictKlondikeRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clFreeKlondikeRules::Clone() const {
  return std::make_unique<clFreeKlondikeRules>(*this);
}

// A foundation, else the columns in order. A whole column is never offered
// an empty one: the next hint would only move it back.
bool clFreeKlondikeRules::DirectTarget(clMove& move, int column, int row, bool emptyToo) const {
  const int32_t id = ColumnTile(column, row);
  const clLocation from = clLocation::Tableau(column, row);
  // A foundation comes first, and neither search touches targetColumn_, so asking for a hint this
  // way does not shift the rotation.
  return FoundationMove(move, id, from) || ColumnMove(move, id, from, emptyToo && row > 0);
}

// Fully face-up columns come first, from the left, since moving one whole empties a column; then
// the runs whose move would uncover a tile, from the right.
std::vector<clLocation> clFreeKlondikeRules::HintCandidates() const {
  std::vector<clLocation> candidates;
  for (int c = 0; c < kColumns; ++c) {
    if (ColumnCount(c) > 0 && !FirstFaceDown(c)) candidates.push_back(clLocation::Tableau(c, 0));
  }
  for (int c = kColumns - 1; c >= 0; --c) {
    if (FirstFaceDown(c) && RunBase(c) >= 0) candidates.push_back(clLocation::Tableau(c, RunBase(c)));
  }
  return candidates;
}

bool clFreeKlondikeRules::HintWithTarget(clMove& move, const std::vector<clLocation>& candidates) {
  for (const clLocation& at : candidates) {
    // Works on a local move, so a rejected candidate leaves the caller's move unchanged.
    clMove m;
    if (!FindTarget(m, ColumnTile(at.Column(), at.Row()), at)) continue;
    // A target at row 0 is an empty column, so moving a whole column there would only swap places.
    const bool wholeToEmpty = at.Row() == 0 && m.to.kind == clLocation::kTableau && m.to.Row() == 0;
    if (!wholeToEmpty) {
      move = m;
      return true;
    }
  }
  return false;
}

bool clFreeKlondikeRules::FindHint(clMove& move) {
  if (FindAutoMove(move)) return true;
  const std::vector<clLocation> candidates = HintCandidates();
  for (const clLocation& at : candidates) {
    if (DirectTarget(move, at.Column(), at.Row(), true)) return true;
  }
  if (HintWithTarget(move, candidates)) return true;
  if (!Waste().empty() && FindTarget(move, Waste().back(), WasteTop())) return true;
  if (FindStockMove(move)) return true;
  return HintFromFaceUpTiles(move);
}

clKlondikeDealThreeRules::clKlondikeDealThreeRules(clRandom& random) : clKlondikeRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clKlondikeDealThreeRules::Clone() const {
  return std::make_unique<clKlondikeDealThreeRules>(*this);
}

clKlondikeGoldRushRules::clKlondikeGoldRushRules(clRandom& random) : clKlondikeRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clKlondikeGoldRushRules::Clone() const {
  return std::make_unique<clKlondikeGoldRushRules>(*this);
}
// Two redeals are allowed: after passes 0 and 1 an empty stock can still be refilled, after pass 2
// it cannot.
bool clKlondikeGoldRushRules::CanDeal() const { return !Stock().empty() || Passes() < 2; }
// Passes 0, 1 and 2 deal 3, 2 and 1 tiles. UndoMove therefore replays deals on the first two
// passes and takes back single tiles on the third.
int clKlondikeGoldRushRules::DealSize() const { return std::max(3 - Passes(), 1); }
std::string clKlondikeGoldRushRules::RedealText() const {
  char text[32];
  std::snprintf(text, sizeof text, " redeals: %d ", 2 - Passes());
  return text;
}

clLongKlondikeRules::clLongKlondikeRules(clRandom& random) : clKlondikeRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clLongKlondikeRules::Clone() const {
  return std::make_unique<clLongKlondikeRules>(*this);
}
bool clLongKlondikeRules::Builds(const clTile& below, const clTile& tile) const {
  // A flower takes any wind, and the base rule goes on from there, so a column can run flower,
  // wind, nine, eight and down.
  if (below.IsFlower()) return tile.IsWind();
  return clKlondikeRules::Builds(below, tile);
}
bool clLongKlondikeRules::CanPlayBonus(const clTile& tile, int pile, int level) const {
  // Each flower has one fixed place in a group: flower number 3 goes on member 2, and only at the
  // twelfth level.
  return tile.IsFlower() && level == kFlowerLevel && pile % kMembers == tileface::FlowerNumber(tile.face) - 1;
}
