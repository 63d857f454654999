/*
 * Holds the board and rules of a solitaire family that plays a quilt of alternately upright and
 * sideways tiles, with a stock and a waste, onto twelve foundation piles. Each tile's place is
 * kept twice, as an id in quilt_, foundation_, stock_ or waste_ and as position and state in its
 * clTile; the Put methods write both. DealTiles sets faces and ids, then LayOutDeal places them.
 * Searches and mouse methods propose a clMove without changing the board; ApplyMove checks it with
 * IsLegalMove and carries it out. The variants at the end replace single steps.
 */
#include "solitaire/crazyquiltrules.h"

#include <cstdio>

#include "game/commands.h"

namespace {

// In tile widths and heights: piles 0 to 3 go down the left side, 4 to 7 along the top, 8 to 11
// down the right. Each group of four is one suit, as CanPlayToFoundation reckons it.
constexpr double kPileX[12] = {1.5, 1.5, 1.5, 1.5, 5.5, 7.0, 8.5, 10.0, 14.0, 14.0, 14.0, 14.0};
constexpr double kPileY[12] = {4.0, 5.5, 7.0, 8.5, 0.5, 0.5, 0.5, 0.5, 4.0, 5.5, 7.0, 8.5};
// The items that start the foundations, in pile order: two 1s and two 9s of
// each suit.
constexpr int kBaseItems[12] = {0, 1, 32, 33, 36, 37, 68, 69, 72, 73, 104, 105};
constexpr int kBases = 12;

bool Inside(double left, double top, double width, double height, clBoardPoint p) {
  return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
}

// The face rectangle of a tile, shrunk by the margin: a sideways tile is
// aspect tile widths wide and 1 / aspect tile heights high.
bool Hits(const clTile& t, clBoardPoint p, const clHitMetrics& m) {
  // An aspect of 0 or less counts as 1, which also keeps the division below from dividing by zero.
  // A sideways tile with an aspect of 4/3 measures 1.33 widths by 0.75 heights. Each step of z
  // moves the rectangle by the depth.
  const double aspect = m.aspect > 0.0 ? m.aspect : 1.0;
  const double width = t.rotated ? aspect : 1.0;
  const double height = t.rotated ? 1.0 / aspect : 1.0;
  return Inside(t.x - t.z * m.depthX + m.marginX, t.y - t.z * m.depthY + m.marginY, width - 2 * m.marginX,
                height - 2 * m.marginY, p);
}

}  // namespace

const clGameDescriptor clCrazyQuiltRules::kDescriptor = {"Crazy Quilt", "crazyquilt", 108, 16, 10, 9, 0, 1030, 113};
const clGameDescriptor clIndianCarpetRules::kDescriptor = {
    "Indian Carpet", "indiancarpet", 108, 16, 10, 9, 0, 1031, 113};
const clGameDescriptor clJapaneseRugRules::kDescriptor = {"Japanese Rug", "japaneserug", 108, 16, 10, 9, 0, 1032, 113};
const clGameDescriptor clCarParkRules::kDescriptor = {"Car Park", "carpark", 108, 16, 10, 9, 0, 1033, 113};

clCrazyQuiltRules::clCrazyQuiltRules(clRandom& random) : clCrazyQuiltRules(kDescriptor, random) {}

clCrazyQuiltRules::clCrazyQuiltRules(const clGameDescriptor& descriptor, clRandom& random)
    : clSolitaireRules(descriptor, random) {
  // -1 marks an empty place; the tests compare with 0 because id 0 is a real tile.
  for (auto& column : quilt_) column.fill(-1);
  for (auto& pile : foundation_) pile.fill(-1);
  stock_.reserve(kTiles);
  waste_.reserve(kTiles);
}

// Each variant needs a Clone of its own: this one would copy it as a plain clCrazyQuiltRules and
// lose its overrides.
std::unique_ptr<clSolitaireRules> clCrazyQuiltRules::Clone() const {
  return std::make_unique<clCrazyQuiltRules>(*this);
}

// ---------------------------------------------------------------- places

void clCrazyQuiltRules::PilePlace(int pile, double& x, double& y) {
  x = kPileX[pile];
  y = kPileY[pile];
}

// Cells are 3.5/3 tile widths and 3.5/4 tile heights apart. The offsets give both kinds of tile
// the same centre: with an aspect of 4/3, an upright one spans 0.167 to 1.167 across and a
// sideways one 0 to 1.333, both centred on 0.667; down, both are centred on 0.5. Column 1, row 0
// is sideways and lands at x 4.667, y 2.625.
void clCrazyQuiltRules::QuiltPlace(int column, int row, double& x, double& y) {
  const bool odd = (column + row) % 2 != 0;
  x = (3.5 * column + (odd ? 0.0 : 0.5)) / 3 + 3.5;
  y = (3.5 * row + (odd ? 0.5 : 0.0)) / 4 + 2.5;
}

// Stops at the first gap, so the result is both the height and the next level to fill; a full pile
// gives kLevels, which is not a valid level.
int clCrazyQuiltRules::FoundationHeight(int pile) const {
  int n = 0;
  while (n < kLevels && foundation_[pile][n] >= 0) ++n;
  return n;
}

// The four Put methods set the place and the tile's fields together, and the two must stay in
// step. They neither check that the place is empty nor remove the tile from its old one; that is
// up to the caller.
void clCrazyQuiltRules::PutInQuilt(int column, int row, int32_t id) {
  quilt_[column][row] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  t.rotated = (column + row) % 2 != 0;
  QuiltPlace(column, row, t.x, t.y);
  t.z = 0.0;
}

void clCrazyQuiltRules::PutOnFoundation(int pile, int level, int32_t id) {
  foundation_[pile][level] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  t.rotated = false;
  PilePlace(pile, t.x, t.y);
  t.z = level;
}

void clCrazyQuiltRules::PutInStock(int32_t id) {
  stock_.push_back(id);
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = true;
  t.rotated = false;
  t.x = kStockX;
  t.y = kStockY;
  t.z = 0.0;
}

void clCrazyQuiltRules::PutOnWaste(int32_t id) {
  waste_.push_back(id);
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  t.rotated = false;
  t.x = kWasteX;
  t.y = kWasteY;
  t.z = 0.0;
}

// ---------------------------------------------------------------- deal

void clCrazyQuiltRules::DealTiles(clRandom& random) {
  std::vector<clTile>& tiles = MutableTiles();
  if (!DealsBases()) {
    std::vector<TileFace> faces(kTiles);
    for (int i = 0; i < kTiles; ++i) faces[i] = i / 4;
    ShuffleDeal(tiles, faces, random);
    return;
  }
  tiles.assign(kTiles, clTile{});
  int next = kBases;
  int base = 0;
  // Splits the items in one pass, which works only while kBaseItems is ascending. Items 0 and 1 go
  // to slots 0 and 1, items 2 and 3 to slots 12 and 13, and item 32, the third base, to slot 2
  // with face 32 / 4 = 8.
  for (int j = 0; j < kTiles; ++j) {
    if (base < kBases && j == kBaseItems[base]) {
      tiles[base++].face = j / 4;
    } else {
      tiles[next++].face = j / 4;
    }
  }
  for (int i = 0; i < kTiles; ++i) tiles[i].id = i;
  // The bases are never shuffled.
  for (int i = kTiles; i >= kBases + 1; --i) {
    // Only faces are swapped, so id and slot stay equal, which LayOutDeal relies on. k must lie
    // between kBases and i - 1. Changing the number or order of draws changes the deal that a
    // given random state produces.
    const int k = random.Next(kBases, i);
    std::swap(tiles[i - 1].face, tiles[k].face);
  }
}

void clCrazyQuiltRules::ClearPlaces() {
  for (auto& column : quilt_) column.fill(-1);
  for (auto& pile : foundation_) pile.fill(-1);
  stock_.clear();
  waste_.clear();
}

// Hands out ids in order: with bases, 0 to 11 go to the piles, the next ones to the quilt column
// by column, the rest to the stock. The highest id goes in last, so tile 107 is the first one
// dealt to the waste.
void clCrazyQuiltRules::LayOutDeal() {
  ClearPlaces();
  const int first = DealsBases() ? kBases : 0;
  for (int p = 0; p < first; ++p) PutOnFoundation(p, 0, p);
  for (int c = 0; c < kQuiltSize; ++c) {
    for (int r = 0; r < kQuiltSize; ++r) PutInQuilt(c, r, first + c * kQuiltSize + r);
  }
  for (int32_t id = first + kQuiltSize * kQuiltSize; id < kTiles; ++id) PutInStock(id);
}

// ---------------------------------------------------------------- rules

bool clCrazyQuiltRules::IsFree(int column, int row) const {
  if (!InQuilt(column, row) || quilt_[column][row] < 0) return false;
  // A tile is free when one of its short sides is open: above or below for an upright tile, left
  // or right for a sideways one. The border tests come first and keep the neighbour's index in
  // range. Column 1, row 0 is sideways, so the top edge does not free it; column 0 or 2 beside it
  // has to be empty.
  if ((column + row) % 2 == 0) {
    return row == 0 || row == kQuiltSize - 1 || quilt_[column][row - 1] < 0 || quilt_[column][row + 1] < 0;
  }
  return column == 0 || column == kQuiltSize - 1 || quilt_[column - 1][row] < 0 || quilt_[column + 1][row] < 0;
}

bool clCrazyQuiltRules::CanPlayToFoundation(const clTile& tile, int pile, int level) const {
  // Only the next level of a pile can take a tile: it must be empty and the one below it filled.
  // Pile 5 takes suit 5 / 4 + 1 = 2. An ascending pile goes from 1 to 2, a descending one from 9
  // to 8, and ranks do not wrap round.
  if (pile < 0 || pile >= kPiles || level < 0 || level >= kLevels || foundation_[pile][level] >= 0) return false;
  if (!tile.IsSuit()) return false;
  if (level == 0) return tile.Suit() == pile / 4 + 1 && tile.Rank() == (Descends(pile) ? 9 : 1);
  const int32_t below = foundation_[pile][level - 1];
  if (below < 0 || Tile(below).Suit() != tile.Suit()) return false;
  return tile.Rank() == Tile(below).Rank() + (Descends(pile) ? -1 : 1);
}

bool clCrazyQuiltRules::CanPlayToWaste(const clTile& tile, int at) const {
  // `at` must be the next index and not 0, so a quilt tile never starts an empty waste. On a 5 a 4
  // or a 6 of the same suit fits, on a 9 just the 8.
  if (at <= 0 || at != static_cast<int>(waste_.size())) return false;
  const clTile& top = Tile(waste_[at - 1]);
  return tile.IsSuit() && top.IsSuit() && top.Suit() == tile.Suit() &&
         (tile.Rank() == top.Rank() + 1 || tile.Rank() == top.Rank() - 1);
}

bool clCrazyQuiltRules::RedealAllowed() const { return Passes() <= 0; }

// The whole waste turned over onto the empty stock, while a redeal is left.
bool clCrazyQuiltRules::IsRedealMove(const clMove& move) const {
  // A redeal gives the waste's count as its origin, one more than the index other waste moves use:
  // with 30 tiles there it says 30, while a move of the top tile says 29.
  return move.from.kind == clLocation::kWaste && move.to.kind == clLocation::kStock && !waste_.empty() &&
         stock_.empty() && move.from.Index() == static_cast<int32_t>(waste_.size()) && move.to.Index() == 0 &&
         move.moveId == waste_.back() && RedealAllowed();
}

// Compares the origin with the board as it is now, so a move that no longer fits is refused. A
// foundation is no origin: moves never take a tile off it, only UndoMove does.
bool clCrazyQuiltRules::FitsFrom(const clMove& move) const {
  const clLocation& from = move.from;
  switch (from.kind) {
    case clLocation::kTableau:
      return InQuilt(from.Column(), from.Row()) && from.Extra() == 0 &&
             quilt_[from.Column()][from.Row()] == move.moveId && IsFree(from.Column(), from.Row());
    case clLocation::kStock:
      return move.to.kind == clLocation::kWaste && !stock_.empty() &&
             from.Index() == static_cast<int32_t>(stock_.size()) - 1 && stock_.back() == move.moveId;
    case clLocation::kWaste:
      return !waste_.empty() && from.Index() == static_cast<int32_t>(waste_.size()) - 1 &&
             waste_.back() == move.moveId;
    default:
      return false;
  }
}

bool clCrazyQuiltRules::IsLegalMove(const clMove& move) const {
  if (!move.isMove || !IsTileId(move.moveId)) return false;
  // Tested ahead of FitsFrom, which expects the index size - 1 and would turn a redeal down.
  if (move.to.kind == clLocation::kStock) return IsRedealMove(move);
  if (!FitsFrom(move)) return false;
  const clTile& tile = Tile(move.moveId);
  switch (move.to.kind) {
    case clLocation::kFoundation:
      return CanPlayToFoundation(tile, move.to.Pile(), move.to.Level());
    case clLocation::kWaste:
      // Any tile may be dealt from the stock; only quilt tiles have to fit the waste top.
      if (move.from.kind == clLocation::kStock) return move.to.Index() == static_cast<int32_t>(waste_.size());
      return move.from.kind == clLocation::kTableau && CanPlayToWaste(tile, move.to.Index());
    default:
      return false;
  }
}

int32_t clCrazyQuiltRules::Score() const {
  int32_t n = 0;
  for (int p = 0; p < kPiles; ++p) n += FoundationHeight(p);
  return n;
}

// Can be true with stock and waste both empty; DealMove leaves it to FindStockMove whether there
// is a move.
bool clCrazyQuiltRules::CanDeal() const { return !stock_.empty() || Passes() <= 0; }

// ---------------------------------------------------------------- moves

int32_t clCrazyQuiltRules::TakeFrom(const clLocation& from) {
  // Relies on IsLegalMove having passed: ranges and empty piles are not checked, and an origin
  // that is neither quilt nor stock is taken as the waste.
  int32_t id = -1;
  if (from.kind == clLocation::kTableau) {
    id = quilt_[from.Column()][from.Row()];
    quilt_[from.Column()][from.Row()] = -1;
  } else if (from.kind == clLocation::kStock) {
    id = stock_.back();
    stock_.pop_back();
  } else {
    id = waste_.back();
    waste_.pop_back();
  }
  MutableTile(id).rotated = false;
  return id;
}

// The old waste top goes to the bottom of the stock, so the first tile ever
// dealt is on top again.
void clCrazyQuiltRules::TurnWasteOver() {
  // Waste 5, 6, 7 with 7 on top becomes stock 7, 6, 5 with 5 on top. TurnStockBack walks the same
  // way and gives 5, 6, 7 again.
  while (!waste_.empty()) {
    const int32_t id = waste_.back();
    waste_.pop_back();
    PutInStock(id);
  }
  SetPasses(Passes() + 1);
}

void clCrazyQuiltRules::TurnStockBack() {
  while (!stock_.empty()) {
    const int32_t id = stock_.back();
    stock_.pop_back();
    PutOnWaste(id);
  }
  SetPasses(Passes() - 1);
}

bool clCrazyQuiltRules::ApplyMove(const clMove& move) {
  if (!IsLegalMove(move)) return false;
  if (move.to.kind == clLocation::kStock) {
    TurnWasteOver();
    return true;
  }
  const int32_t id = TakeFrom(move.from);
  if (move.to.kind == clLocation::kFoundation) {
    PutOnFoundation(move.to.Pile(), move.to.Level(), id);
  } else {
    PutOnWaste(id);
  }
  return true;
}

// Checks that the board is as the move left it before changing anything, so a false result means
// nothing was altered.
bool clCrazyQuiltRules::UndoMove(const clMove& move, const clMoveList&) {
  const clLocation& from = move.from;
  const clLocation& to = move.to;
  if (!move.isMove || !IsTileId(move.moveId)) return false;
  if (from.kind == clLocation::kWaste && to.kind == clLocation::kStock) {
    // The redeal's moveId was the waste top and now lies at the bottom of the stock; a waste that
    // is not empty means tiles were dealt since.
    if (!waste_.empty() || stock_.empty() || stock_.front() != move.moveId || Passes() <= 0) return false;
    TurnStockBack();
    return true;
  }
  // The tile must be on top where the move put it, and its origin free.
  bool onTop = false;
  if (to.kind == clLocation::kFoundation && to.Pile() >= 0 && to.Pile() < kPiles && to.Level() >= 0 &&
      to.Level() < kLevels) {
    onTop = foundation_[to.Pile()][to.Level()] == move.moveId && FoundationHeight(to.Pile()) == to.Level() + 1;
  } else if (to.kind == clLocation::kWaste) {
    onTop = !waste_.empty() && waste_.back() == move.moveId;
  }
  bool back = false;
  if (from.kind == clLocation::kTableau) {
    back = InQuilt(from.Column(), from.Row()) && quilt_[from.Column()][from.Row()] < 0;
  } else if (from.kind == clLocation::kStock) {
    // The index was size - 1 before the tile left, so it equals the size now: the top of 20 stock
    // tiles had index 19, and 19 remain.
    back = to.kind == clLocation::kWaste && from.Index() == static_cast<int32_t>(stock_.size());
  } else if (from.kind == clLocation::kWaste) {
    back = to.kind == clLocation::kFoundation && from.Index() == static_cast<int32_t>(waste_.size());
  }
  if (!onTop || !back) return false;
  if (to.kind == clLocation::kFoundation) {
    foundation_[to.Pile()][to.Level()] = -1;
  } else {
    waste_.pop_back();
  }
  // The Put methods restore the state too: PutInQuilt turns the tile by its cell, PutInStock lays
  // it face down.
  switch (from.kind) {
    case clLocation::kTableau: PutInQuilt(from.Column(), from.Row(), move.moveId); break;
    case clLocation::kStock: PutInStock(move.moveId); break;
    default: PutOnWaste(move.moveId); break;
  }
  return true;
}

// ---------------------------------------------------------------- records

namespace {

// Writes the kind and up to three coordinates, with 0 in those the kind does not use. DecodePlace
// insists on these zeros.
bool EncodePlace(const clLocation& at, int32_t* out) {
  out[0] = at.kind;
  switch (at.kind) {
    case clLocation::kFoundation:
      out[1] = at.Pile();
      out[2] = 0;
      out[3] = at.Level();
      return true;
    case clLocation::kTableau:
      out[1] = at.Column();
      out[2] = at.Row();
      out[3] = at.Extra();
      return true;
    case clLocation::kStock:
    case clLocation::kWaste:
      out[1] = at.Index();
      out[2] = out[3] = 0;
      return true;
    default:
      return false;
  }
}

bool InRange(int32_t value, int32_t end) { return value >= 0 && value < end; }

bool DecodePlace(const int32_t* in, clLocation& at) {
  using Q = clCrazyQuiltRules;
  switch (in[0]) {
    case clLocation::kFoundation:
      if (!InRange(in[1], Q::kPiles) || in[2] != 0 || !InRange(in[3], Q::kLevels)) return false;
      at = clLocation::Foundation(in[1], in[3]);
      return true;
    case clLocation::kTableau:
      if (!InRange(in[1], Q::kQuiltSize) || !InRange(in[2], Q::kQuiltSize) || in[3] != 0) return false;
      at = clLocation::Tableau(in[1], in[2], 0);
      return true;
    case clLocation::kStock:
    case clLocation::kWaste:
      // The end is kTiles + 1 because a redeal stores a count, not an index.
      if (!InRange(in[1], Q::kTiles + 1) || in[2] != 0 || in[3] != 0) return false;
      at = in[0] == clLocation::kStock ? clLocation::Stock(in[1]) : clLocation::Waste(in[1]);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool clCrazyQuiltRules::EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const {
  std::array<int32_t, 8> ints{};
  if (!EncodePlace(from, ints.data()) || !EncodePlace(to, ints.data() + 4)) return false;
  PutInts(bytes, ints);
  return true;
}

bool clCrazyQuiltRules::DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const {
  const std::array<int32_t, 8> ints = GetInts(bytes);
  // Decoded into locals, so `from` and `to` stay untouched when either half is bad.
  clLocation f, t;
  if (!DecodePlace(ints.data(), f) || !DecodePlace(ints.data() + 4, t)) return false;
  from = f;
  to = t;
  return true;
}

// ---------------------------------------------------------------- searches

// Piles 0..11, each at its first empty level.
bool clCrazyQuiltRules::FoundationMove(int32_t id, const clLocation& from, clMove& move) const {
  // The lowest pile that accepts wins: where two piles of a suit both wait for a 5, it goes to the
  // one with the smaller number.
  for (int p = 0; p < kPiles; ++p) {
    const int height = FoundationHeight(p);
    if (height >= kLevels) continue;
    const clMove m = clMove::Of(id, from, clLocation::Foundation(p, height));
    if (IsLegalMove(m)) {
      move = m;
      return true;
    }
  }
  return false;
}

bool clCrazyQuiltRules::WasteMove(int32_t id, const clLocation& from, clMove& move) const {
  const clMove m = clMove::Of(id, from, clLocation::Waste(static_cast<int32_t>(waste_.size())));
  if (!IsLegalMove(m)) return false;
  move = m;
  return true;
}

// Deals while the stock has tiles and offers the redeal only after that, while Passes is 0.
// DealMove and FindHint both end here, so a change affects the deal and the hint together.
bool clCrazyQuiltRules::FindStockMove(clMove& move) const {
  if (!stock_.empty()) {
    move = clMove::Of(stock_.back(), clLocation::Stock(static_cast<int32_t>(stock_.size()) - 1),
                    clLocation::Waste(static_cast<int32_t>(waste_.size())));
    return true;
  }
  if (waste_.empty() || Passes() != 0) return false;
  move = clMove::Of(waste_.back(), clLocation::Waste(static_cast<int32_t>(waste_.size())), clLocation::Stock(0));
  return IsRedealMove(move);
}

bool clCrazyQuiltRules::DealMove(clMove& move) const { return CanDeal() && FindStockMove(move); }

// Quilt to foundation comes first, then waste to foundation, quilt to waste and at last the stock;
// within the quilt the first match by column, then row, wins.
bool clCrazyQuiltRules::FindHint(clMove& move) {
  for (int c = 0; c < kQuiltSize; ++c) {
    for (int r = 0; r < kQuiltSize; ++r) {
      if (quilt_[c][r] >= 0 && FoundationMove(quilt_[c][r], clLocation::Tableau(c, r), move)) return true;
    }
  }
  const clLocation top = clLocation::Waste(static_cast<int32_t>(waste_.size()) - 1);
  if (!waste_.empty() && FoundationMove(waste_.back(), top, move)) return true;
  if (!waste_.empty()) {
    for (int c = 0; c < kQuiltSize; ++c) {
      for (int r = 0; r < kQuiltSize; ++r) {
        if (quilt_[c][r] >= 0 && WasteMove(quilt_[c][r], clLocation::Tableau(c, r), move)) return true;
      }
    }
  }
  return FindStockMove(move);
}

// ---------------------------------------------------------------- mouse

bool clCrazyQuiltRules::HitTile(clBoardPoint point, const clHitMetrics& metrics, int32_t& id, clLocation& at) const {
  // Within the piles and within the quilt this is the reverse of DrawOrder, so where tiles of a
  // group overlap the one drawn last is hit. The stock is not looked at; PickUp tests its place.
  for (int p = kPiles - 1; p >= 0; --p) {
    for (int level = kLevels - 1; level >= 0; --level) {
      const int32_t t = foundation_[p][level];
      if (t >= 0 && Hits(Tile(t), point, metrics)) {
        id = t;
        at = clLocation::Foundation(p, level);
        return true;
      }
    }
  }
  for (int r = kQuiltSize - 1; r >= 0; --r) {
    for (int c = kQuiltSize - 1; c >= 0; --c) {
      const int32_t t = quilt_[c][r];
      if (t >= 0 && Hits(Tile(t), point, metrics)) {
        id = t;
        at = clLocation::Tableau(c, r);
        return true;
      }
    }
  }
  if (!waste_.empty() && Hits(Tile(waste_.back()), point, metrics)) {
    id = waste_.back();
    at = clLocation::Waste(static_cast<int32_t>(waste_.size()) - 1);
    return true;
  }
  return false;
}

bool clCrazyQuiltRules::Movable(const clLocation& at) const {
  // HitTile reports only the top of the waste, so no further test is needed.
  if (at.kind == clLocation::kWaste) return true;
  return at.kind == clLocation::kTableau && IsFree(at.Column(), at.Row());
}

clPickUp clCrazyQuiltRules::PickUp(clBoardPoint point, const clHitMetrics& metrics) const {
  clPickUp pick;
  int32_t id = -1;
  if (HitTile(point, metrics, id, pick.origin)) {
    if (Movable(pick.origin)) {
      pick.kind = clPickUp::kDrag;
      pick.tiles = {id};
    } else {
      pick.kind = clPickUp::kRefused;
    }
    return pick;
  }
  pick.origin = clLocation::Empty();
  // The stock's place answers even when the stock is empty, as a redeal may still be due. kDeal is
  // only a request; DealMove finds out whether there is a move.
  const bool onStock = Inside(kStockX, kStockY, 1.0, 1.0, point);
  const bool onEmptyWaste = waste_.empty() && Inside(kWasteX, kWasteY, 1.0, 1.0, point);
  if (onStock || onEmptyWaste) pick.kind = clPickUp::kDeal;
  return pick;
}

bool clCrazyQuiltRules::DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics,
                                 clMove& move) const {
  if (drag.kind != clPickUp::kDrag || drag.tiles.empty()) return false;
  const int32_t id = drag.tiles.front();
  for (int p = 0; p < kPiles; ++p) {
    // Starts at the first free level, as each level is shifted by the depth, and tests the whole
    // face without margins. A full pile has no level left to test.
    for (int level = FoundationHeight(p); level < kLevels; ++level) {
      clTile place;
      PilePlace(p, place.x, place.y);
      place.z = level;
      clHitMetrics whole = metrics;
      whole.marginX = whole.marginY = 0.0;
      if (!Hits(place, point, whole)) continue;
      const clMove m = clMove::Of(id, drag.origin, clLocation::Foundation(p, level));
      if (IsLegalMove(m)) {
        move = m;
        return true;
      }
      // A drop on the wrong pile still counts as one on the foundations: the first pile that takes
      // the tile gets it, and the waste is not tried.
      return FoundationMove(id, drag.origin, move);
    }
  }
  if (Inside(kWasteX, kWasteY, 1.0, 1.0, point)) return WasteMove(id, drag.origin, move);
  return false;
}

clClick clCrazyQuiltRules::DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const {
  int32_t id = -1;
  clLocation at;
  if (!HitTile(point, metrics, id, at)) return clClick::kMissed;
  return Movable(at) && FoundationMove(id, at, move) ? clClick::kMove : clClick::kRefused;
}

bool clCrazyQuiltRules::TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) {
  int32_t id = -1;
  clLocation at;
  if (!HitTile(point, metrics, id, at) || !Movable(at)) return false;
  // A foundation is preferred when the tile would fit the waste as well.
  return FoundationMove(id, at, move) || WasteMove(id, at, move);
}

// ---------------------------------------------------------------- showing

std::vector<int32_t> clCrazyQuiltRules::DrawOrder() const {
  std::vector<int32_t> ids;
  // The stock's tiles all share one spot, so the top one is enough. The waste gives its top two,
  // which leaves one to show while the top is being moved.
  if (!stock_.empty()) ids.push_back(stock_.back());
  if (waste_.size() >= 2) ids.push_back(waste_[waste_.size() - 2]);
  if (!waste_.empty()) ids.push_back(waste_.back());
  for (int level = 0; level < kLevels; ++level) {
    for (int p = 0; p < kPiles; ++p) {
      if (foundation_[p][level] >= 0) ids.push_back(foundation_[p][level]);
    }
  }
  for (int r = 0; r < kQuiltSize; ++r) {
    for (int c = 0; c < kQuiltSize; ++c) {
      if (quilt_[c][r] >= 0) ids.push_back(quilt_[c][r]);
    }
  }
  return ids;
}

std::vector<clPlaceholder> clCrazyQuiltRules::Placeholders() const {
  return {{Passes() <= 0 ? 14 : 15, kStockX, kStockY}, {0, kWasteX, kWasteY}};
}

std::string clCrazyQuiltRules::RedealText() const {
  char text[32];
  // Passes 0 shows 1 redeal, Passes 1 shows 0.
  std::snprintf(text, sizeof text, " redeals: %d ", 1 - Passes());
  return text;
}

std::vector<std::string> clCrazyQuiltRules::StatusTexts() const {
  char stock[32], waste[32];
  std::snprintf(stock, sizeof stock, " stock: %d", static_cast<int>(stock_.size()));
  std::snprintf(waste, sizeof waste, " waste: %d", static_cast<int>(waste_.size()));
  return {stock, waste, RedealText()};
}

std::vector<int> clCrazyQuiltRules::RemovedMenuItems() const { return {cmd::kAccept, cmd::kAutoMove, cmd::kAutoPlay}; }

std::vector<std::string> clCrazyQuiltRules::StatusWidths() const {
  return {" stock: 000", " waste: 000", " no redeals"};
}

std::vector<int32_t> clCrazyQuiltRules::MovedTiles(const clMove& move) const {
  // Has to be asked before ApplyMove: for a redeal the list is the waste as it stands, top first,
  // the order in which TurnWasteOver moves it.
  if (move.from.kind == clLocation::kWaste && move.to.kind == clLocation::kStock) {
    return std::vector<int32_t>(waste_.rbegin(), waste_.rend());
  }
  return {move.moveId};
}

bool clCrazyQuiltRules::Destination(const clMove& move, double& x, double& y, double& z) const {
  // Gives the same coordinates as the Put methods: the level as z on a pile, 0 elsewhere.
  z = 0.0;
  switch (move.to.kind) {
    case clLocation::kFoundation:
      if (move.to.Pile() < 0 || move.to.Pile() >= kPiles) return false;
      PilePlace(move.to.Pile(), x, y);
      z = move.to.Level();
      return true;
    case clLocation::kWaste:
      x = kWasteX;
      y = kWasteY;
      return true;
    case clLocation::kStock:
      x = kStockX;
      y = kStockY;
      return true;
    default:
      return false;
  }
}

// ---------------------------------------------------------------- variants

clIndianCarpetRules::clIndianCarpetRules(clRandom& random) : clCrazyQuiltRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clIndianCarpetRules::Clone() const {
  return std::make_unique<clIndianCarpetRules>(*this);
}
bool clIndianCarpetRules::FindStockMove(clMove& move) const {
  // An empty stock ends the search, so neither DealMove nor FindHint offers a redeal here.
  return !Stock().empty() && clCrazyQuiltRules::FindStockMove(move);
}
std::string clIndianCarpetRules::RedealText() const { return " no redeals"; }
std::vector<clPlaceholder> clIndianCarpetRules::Placeholders() const {
  return {{15, kStockX, kStockY}, {0, kWasteX, kWasteY}};
}

clJapaneseRugRules::clJapaneseRugRules(clRandom& random) : clCrazyQuiltRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clJapaneseRugRules::Clone() const {
  return std::make_unique<clJapaneseRugRules>(*this);
}
// Bars quilt tiles from the waste. Dealing still works, as IsLegalMove does not ask this for stock
// tiles.
bool clJapaneseRugRules::CanPlayToWaste(const clTile&, int) const { return false; }

clCarParkRules::clCarParkRules(clRandom& random) : clCrazyQuiltRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clCarParkRules::Clone() const { return std::make_unique<clCarParkRules>(*this); }

// Empty foundations show which end each pile starts from.
std::vector<clPlaceholder> clCarParkRules::Placeholders() const {
  std::vector<clPlaceholder> marks;
  for (int p = 0; p < kPiles; ++p) {
    clPlaceholder mark{Descends(p) ? 9 : 1, 0.0, 0.0};
    PilePlace(p, mark.x, mark.y);
    marks.push_back(mark);
  }
  // The stock and waste marks of the base class follow the pile marks.
  for (const clPlaceholder& mark : clCrazyQuiltRules::Placeholders()) marks.push_back(mark);
  return marks;
}
