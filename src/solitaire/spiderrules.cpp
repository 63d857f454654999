/*
 * Plays the spider games with columns, a face-down reserve and foundation places that each take a
 * finished run. tableau_ holds the true order of the tile ids in a column, while display_ is a
 * grid derived from it by LayOutColumn; drawing and hit tests read display_, so a change to a
 * column has to be followed by a new layout. Mouse actions, hints and automatic play build
 * candidate moves and pass them to IsLegalMove. ApplyMove repeats just the shape checks, because
 * Replay also uses it for undo. The variants change the faces dealt and what a column accepts.
 */
#include "solitaire/spiderrules.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr double kMemberX[4] = {0.0, 1.0, 1.0, 2.0};
constexpr double kMemberY[4] = {1.0, 0.5, 1.5, 1.0};
constexpr double kGroupStep = 2.5;
constexpr int kDropRows = 10;  // a drop lands on a column anywhere in rows 0..9

bool InRange(int value, int end) { return value >= 0 && value < end; }

}  // namespace

const clGameDescriptor clSpiderRules::kDescriptor = {"MahJongg Spider", "spider", 132, 16, 10, 15, 0, 1040, 113};
const clGameDescriptor clShortSpiderRules::kDescriptor = {"Short Spider", "shortspider", 108, 16, 10, 15, 0, 1041, 113};
const clGameDescriptor clLongSpiderRules::kDescriptor = {"Long Spider", "longspider", 144, 16, 10, 15, 0, 1042, 113};

clSpiderRules::clSpiderRules(clRandom& random) : clSpiderRules(kDescriptor, random) {}

clSpiderRules::clSpiderRules(const clGameDescriptor& descriptor, clRandom& random)
    : clSolitaireRules(descriptor, random) {
  reserve_.reserve(kMaxTiles);
  // Empty cells are -1 because 0 is a real tile id, so the piles need this before anything counts
  // them.
  ClearPiles();
}

// The copy carries the board and the remembered search columns, but the base holds the generator
// by pointer: a Deal, Replay or UndoMove on the clone reseeds the generator the original uses as
// well.
std::unique_ptr<clSolitaireRules> clSpiderRules::Clone() const { return std::make_unique<clSpiderRules>(*this); }

// ---------------------------------------------------------------- piles

int clSpiderRules::ColumnCount(int column) const {
  // Columns have no gaps, so the first -1 ends the column and its row is where the next tile goes.
  // A full column gives kRows.
  int n = 0;
  while (n < kRows && tableau_[column][n] >= 0) ++n;
  return n;
}

void clSpiderRules::FoundationPlace(int place, double& x, double& y) {
  // With four members to a group, place 5 is member 1 of group 1 and lies at x 1.0, y 2.5 + 0.5 =
  // 3.0.
  const int member = place % kMembers;
  x = kMemberX[member];
  y = kGroupStep * (place / kMembers) + kMemberY[member];
}

void clSpiderRules::ClearPiles() {
  foundation_.fill(-1);
  for (auto& column : tableau_) column.fill(-1);
  for (auto& level : display_) {
    for (auto& column : level) column.fill(-1);
  }
  reserve_.clear();
}

// The caller must leave room: with kRows tiles already there the write would fall outside the
// column. x, y and z stay old until LayOutColumn runs.
void clSpiderRules::PutInColumn(int column, int32_t id, bool faceDown) {
  tableau_[column][ColumnCount(column)] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = faceDown;
}

void clSpiderRules::PutInReserve(int32_t id) {
  reserve_.push_back(id);
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = true;
  t.x = kReserveX;
  t.y = kReserveY;
  t.z = 0.0;
}

void clSpiderRules::PutOnFoundation(int place, int32_t id) {
  foundation_[place] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  FoundationPlace(place, t.x, t.y);
  t.z = 0.0;
}

// ---------------------------------------------------------------- display

std::vector<clSpiderRules::clCell> clSpiderRules::DisplayWalk(const std::vector<bool>& faceDown, int focus) {
  const int n = static_cast<int>(faceDown.size());
  // `stack` is 5 up to 32 tiles (35 / 6 = 5) and grows by one for every six more: 33 tiles give 36
  // / 6 = 6. kDisplayLevels caps it.
  const int stack = std::min(kDisplayLevels, std::max(5, (n + 3) / 6));
  return ColumnDisplayWalk(faceDown, focus == kNoFocus ? -1 : focus, stack, kDisplayRows);
}

// Rebuilds one column's part of display_ and the positions of its tiles. The face-down flags feed
// the walk, so tiles must be turned before this call.
void clSpiderRules::LayOutColumn(int column, int focus) {
  for (auto& level : display_) level[column].fill(-1);
  const int n = ColumnCount(column);
  std::vector<bool> faceDown(static_cast<std::size_t>(n));
  for (int j = 0; j < n; ++j) faceDown[j] = Tile(tableau_[column][j]).faceDown;
  const std::vector<clCell> cells = DisplayWalk(faceDown, focus);
  for (int j = 0; j < n; ++j) {
    const int32_t id = tableau_[column][j];
    // The grid has nine rows; a column too long for it still gets places.
    const int row = std::min(cells[j].row, kDisplayRows - 1);
    if (display_[cells[j].level][column][row] < 0) display_[cells[j].level][column][row] = id;
    clTile& t = MutableTile(id);
    // The offsets 4 and 0.5 also appear in ColumnAt, Placeholders and Destination and must change
    // together with them.
    t.x = column + 4;
    t.y = cells[j].row + 0.5;
    t.z = cells[j].level;
  }
}

// ---------------------------------------------------------------- deal

void clSpiderRules::DealTiles(clRandom& random) {
  // Only a set of more than 132 tiles reaches the bonus faces, which begin at 34, right after the
  // winds 30..33.
  ShuffleDeal(MutableTiles(), StandardFaces(Descriptor().tileCount, 34), random);
}

// Ids are handed out in order, because the shuffle has already mixed the faces. What is left after
// the columns goes to the reserve, so the highest id is dealt first.
void clSpiderRules::LayOutDeal() {
  ClearPiles();
  int32_t next = 0;
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kDealtPerColumn; ++r) PutInColumn(c, next++, r + 1 < kDealtPerColumn);
    LayOutColumn(c);
  }
  for (int32_t id = next; id < Descriptor().tileCount; ++id) PutInReserve(id);
}

// ---------------------------------------------------------------- rules

bool clSpiderRules::InSequence(const clTile& below, const clTile& tile) const {
  // The order for tiles that travel together: flower, wind, 9 down to 1 of one suit, then a
  // dragon, which ends it. On a 7 only the 6 of the same suit continues; a wind accepts the 9 of
  // any suit.
  if (below.IsDragon()) return false;
  if (below.IsFlower()) return tile.IsWind();
  if (below.IsWind()) return tile.IsSuit() && tile.Rank() == 9;
  if (!below.IsSuit()) return false;
  if (below.Rank() == 1) return tile.IsDragon();
  return tile.IsSuit() && tile.Suit() == below.Suit() && tile.Rank() == below.Rank() - 1;
}

bool clSpiderRules::CanPlayToTableau(const clTile& tile, const clLocation& at) const {
  // Looser than InSequence: a 6 may be laid on a 7 of another suit, yet the two cannot be moved
  // together afterwards. An empty column takes any tile at row 0, and a row after an empty one is
  // refused, which keeps columns free of gaps.
  if (at.kind != clLocation::kTableau || !InRange(at.Column(), kColumns) || !InRange(at.Row(), kRows)) return false;
  if (tableau_[at.Column()][at.Row()] >= 0) return false;
  if (at.Row() == 0) return true;
  const int32_t below = tableau_[at.Column()][at.Row() - 1];
  if (below < 0) return false;
  const clTile& u = Tile(below);
  if (u.IsDragon()) return false;
  if (u.IsWind()) return tile.IsSuit() && tile.Rank() == 9;
  if (!u.IsSuit()) return false;
  if (u.Rank() == 1) return tile.IsDragon();
  return tile.IsSuit() && tile.Rank() == u.Rank() - 1;
}

bool clSpiderRules::MovableRun(int column, int row) const {
  // Only the first tile needs the face-down test: hidden tiles lie at the start of a column, so
  // what follows a face-up tile is face up too.
  if (!InRange(column, kColumns) || !InRange(row, kRows)) return false;
  const int32_t first = tableau_[column][row];
  if (first < 0 || Tile(first).faceDown) return false;
  const int n = ColumnCount(column);
  for (int r = row + 1; r < n; ++r) {
    if (!InSequence(Tile(tableau_[column][r - 1]), Tile(tableau_[column][r]))) return false;
  }
  return true;
}

bool clSpiderRules::CompleteSequence(int column, int row) const {
  // MovableRun goes first because it checks the range before tableau_ is read. The run must begin
  // with a base tile and reach the column's end with exactly SequenceLength() tiles.
  return MovableRun(column, row) && ColumnCount(column) - row == SequenceLength() &&
         IsSequenceBase(Tile(tableau_[column][row]));
}

bool clSpiderRules::DealAllowed() const {
  // With an empty column a deal is still allowed when no column holds more than one tile, as
  // moving a lone tile into the gap would just open another.
  bool empty = false, tall = false;
  for (int c = 0; c < kColumns; ++c) {
    const int n = ColumnCount(c);
    empty = empty || n == 0;
    tall = tall || n > 1;
  }
  return !empty || !tall;
}

// Stricter than DealAllowed: one empty column disables the command, though a click on the stock
// may still deal when no column has more than one tile.
bool clSpiderRules::CanDeal() const {
  if (reserve_.empty()) return false;
  for (int c = 0; c < kColumns; ++c) {
    if (ColumnCount(c) == 0) return false;
  }
  return true;
}

// The shape of a move out of a column: the tile is there, face up, and its
// destination is free; the rules come on top.
bool clSpiderRules::FitsFromColumn(const clMove& move) const {
  const clLocation& from = move.from;
  const clLocation& to = move.to;
  if (!InRange(from.Column(), kColumns) || !InRange(from.Row(), kRows) || from.Extra() != 0) return false;
  const int32_t id = tableau_[from.Column()][from.Row()];
  if (id < 0 || id != move.moveId || Tile(id).faceDown) return false;
  // All tiles from the picked one to the end travel, so the target needs room for `count`; this is
  // what lets ApplyMove append the run without a check of its own.
  const int count = ColumnCount(from.Column()) - from.Row();
  switch (to.kind) {
    case clLocation::kFoundation:
      return InRange(to.Pile(), kPlaces) && to.Level() == 0 && foundation_[to.Pile()] < 0;
    case clLocation::kTableau:
      return InRange(to.Column(), kColumns) && to.Column() != from.Column() && to.Extra() == 0 &&
             to.Row() == ColumnCount(to.Column()) && to.Row() + count <= kRows;
    default:
      return false;
  }
}

bool clSpiderRules::IsLegalMove(const clMove& move) const {
  if (!move.isMove || !IsTileId(move.moveId)) return false;
  if (move.from.kind == clLocation::kStock) {
    // A deal is recorded as one move: the reserve's last tile and its index, with Tableau(0, 0) as
    // a fixed target, however many columns receive a tile.
    return !reserve_.empty() && move.from.Index() == static_cast<int32_t>(reserve_.size()) - 1 &&
           reserve_.back() == move.moveId && move.to == clLocation::Tableau(0, 0) && DealAllowed();
  }
  if (move.from.kind != clLocation::kTableau || !FitsFromColumn(move)) return false;
  if (!MovableRun(move.from.Column(), move.from.Row())) return false;
  if (move.to.kind == clLocation::kFoundation) return CompleteSequence(move.from.Column(), move.from.Row());
  return CanPlayToTableau(Tile(move.moveId), move.to);
}

int32_t clSpiderRules::Score() const {
  int32_t n = 0;
  for (int32_t id : foundation_) n += id >= 0 ? SequenceLength() : 0;
  return n;
}

// ---------------------------------------------------------------- moves

void clSpiderRules::TurnUpEnd(int column) {
  const int n = ColumnCount(column);
  if (n > 0) MutableTile(tableau_[column][n - 1]).faceDown = false;
}

// Checks that the move fits the piles but not that the rules allow it, so callers that need
// legality ask IsLegalMove first.
bool clSpiderRules::ApplyMove(const clMove& move) {
  if (!move.isMove || !IsTileId(move.moveId)) return false;
  if (move.from.kind == clLocation::kStock) {
    if (reserve_.empty() || reserve_.back() != move.moveId || !(move.to == clLocation::Tableau(0, 0))) return false;
    for (int c = 0; c < kColumns && !reserve_.empty(); ++c) {
      const int32_t id = reserve_.back();
      reserve_.pop_back();
      if (ColumnCount(c) < kRows) PutInColumn(c, id, false);
    }
    for (int c = 0; c < kColumns; ++c) LayOutColumn(c);
    return true;
  }
  if (move.from.kind != clLocation::kTableau || !FitsFromColumn(move)) return false;
  const int c = move.from.Column(), n = ColumnCount(c);
  std::vector<int32_t> run;
  for (int r = move.from.Row(); r < n; ++r) {
    run.push_back(tableau_[c][r]);
    tableau_[c][r] = -1;
  }
  // Needs the run already lifted out, so that the end is the tile the run lay on, and has to
  // precede the layout, which reads the face-down flags.
  TurnUpEnd(c);
  LayOutColumn(c);
  if (move.to.kind == clLocation::kFoundation) {
    // Only the closing tile stays on the board.
    for (std::size_t k = 0; k + 1 < run.size(); ++k) MutableTile(run[k]).inPlay = false;
    PutOnFoundation(move.to.Pile(), run.back());
    return true;
  }
  for (int32_t id : run) PutInColumn(move.to.Column(), id, false);
  LayOutColumn(move.to.Column());
  return true;
}

// Tiles turned up and deals are rebuilt from the deal.
bool clSpiderRules::UndoMove(const clMove& move, const clMoveList& history) {
  // Position() already excludes `move`, so it is the number of records to play again. The rules
  // are not rechecked, and the cost grows with the length of the game.
  if (!move.isMove) return false;
  return Replay(history, history.Position(), false);
}

// ---------------------------------------------------------------- records

namespace {

bool EncodePlace(const clLocation& at, int32_t* out) {
  out[0] = at.kind;
  switch (at.kind) {
    case clLocation::kFoundation:
      // With four members, place 5 is saved as group 1, member 1, and DecodePlace restores it as 1
      // * 4 + 1.
      out[1] = at.Pile() / clSpiderRules::kMembers;
      out[2] = at.Pile() % clSpiderRules::kMembers;
      out[3] = at.Level();
      return true;
    case clLocation::kTableau:
      out[1] = at.Column();
      out[2] = at.Row();
      out[3] = at.Extra();
      return true;
    case clLocation::kStock:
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
  using S = clSpiderRules;
  switch (in[0]) {
    case clLocation::kFoundation:
      if (!InRange(in[1], S::kGroups) || !InRange(in[2], S::kMembers) || in[3] != 0) return false;
      at = clLocation::Foundation(in[1] * S::kMembers + in[2], 0);
      return true;
    case clLocation::kTableau:
      if (!InRange(in[1], S::kColumns) || !InRange(in[2], S::kRows) || in[3] != 0) return false;
      at = clLocation::Tableau(in[1], in[2], 0);
      return true;
    case clLocation::kStock:
      if (!InRange(in[1], S::kMaxTiles) || in[2] != 0 || in[3] != 0) return false;
      at = clLocation::Stock(in[1]);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool clSpiderRules::EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const {
  std::array<int32_t, 8> ints{};
  if (!EncodePlace(from, ints.data()) || !EncodePlace(to, ints.data() + 4)) return false;
  PutInts(bytes, ints);
  return true;
}

bool clSpiderRules::DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const {
  const std::array<int32_t, 8> ints = GetInts(bytes);
  // Locals keep `from` and `to` unchanged unless both halves decode.
  clLocation f, t;
  if (!DecodePlace(ints.data(), f) || !DecodePlace(ints.data() + 4, t)) return false;
  from = f;
  to = t;
  return true;
}

// ---------------------------------------------------------------- searches

bool clSpiderRules::ReserveDeal(clMove& move) const {
  // Describes the deal without judging it: DealMove adds the strict CanDeal, StockClickMove the
  // looser IsLegalMove.
  if (reserve_.empty()) return false;
  move = clMove::Of(reserve_.back(), clLocation::Stock(static_cast<int32_t>(reserve_.size()) - 1),
                  clLocation::Tableau(0, 0));
  return true;
}

bool clSpiderRules::DealMove(clMove& move) const { return CanDeal() && ReserveDeal(move); }

bool clSpiderRules::StockClickMove(clMove& move, clRefusal& refusal) const {
  clMove deal;
  if (!ReserveDeal(deal)) return false;
  if (!IsLegalMove(deal)) {
    refusal.status = " cannot deal from reserve when columns are empty";
    refusal.message = "All tableau piles must be filled prior to a deal.";
    refusal.caption = "Invalid move";
    return false;
  }
  move = deal;
  return true;
}

bool clSpiderRules::FoundationMove(clMove& move, int32_t tile, const clLocation& from) const {
  // The rules for a foundation do not depend on which free place is meant, so the lowest free one
  // is used; `move` changes only on success.
  for (int p = 0; p < kPlaces; ++p) {
    if (foundation_[p] >= 0) continue;
    const clMove m = clMove::Of(tile, from, clLocation::Foundation(p, 0));
    if (IsLegalMove(m)) {
      move = m;
      return true;
    }
  }
  return false;
}

// Foundations come first, then the columns from the remembered one round: with targetColumn_ 10 of
// twelve that is 10, 11, then 0 to 9. Empty columns are skipped, so hints and right clicks never
// use one up. Asking again for the moved tile finds another column, because a move within its own
// does not fit.
bool clSpiderRules::FindTarget(clMove& move, int32_t tile, const clLocation& from) {
  if (FoundationMove(move, tile, from)) return true;
  for (int k = 0; k < kColumns; ++k) {
    const int c = (targetColumn_ + k) % kColumns;
    const int n = ColumnCount(c);
    if (n == 0) continue;
    const clMove m = clMove::Of(tile, from, clLocation::Tableau(c, n));
    if (IsLegalMove(m)) {
      targetColumn_ = c;
      move = m;
      return true;
    }
  }
  return false;
}

// Automatic play only removes finished runs: FoundationMove ends in CompleteSequence, so a base
// tile without its full run at the column's end is passed over.
bool clSpiderRules::FindAutoMove(clMove& move) const {
  for (int c = 0; c < kColumns; ++c) {
    const int n = ColumnCount(c);
    for (int r = 0; r < n; ++r) {
      const clTile& t = Tile(tableau_[c][r]);
      if (!t.faceDown && IsSequenceBase(t) && FoundationMove(move, t.id, clLocation::Tableau(c, r))) return true;
    }
  }
  return false;
}

// True when the tile already continues the one below it; moving it would split that run, so the
// hint leaves it alone.
bool clSpiderRules::SitsOnPredecessor(int column, int row) const {
  if (row == 0) return false;
  const clTile& below = Tile(tableau_[column][row - 1]);
  return !below.faceDown && InSequence(below, Tile(tableau_[column][row]));
}

bool clSpiderRules::FindHint(clMove& move) {
  if (FindAutoMove(move)) return true;
  const int start = hintColumn_;
  // Each step visits the columns from the remembered one round all twelve.
  auto visit = [&](auto&& tryColumn) {
    for (int k = 0; k < kColumns; ++k) {
      const int c = (start + k) % kColumns;
      // The count test keeps tryColumn from reading row 0 of an empty column, where the id is -1.
      if (ColumnCount(c) > 0 && tryColumn(c)) {
        hintColumn_ = c;
        return true;
      }
    }
    return false;
  };
  auto firstUp = [&](int c) {
    int r = 0;
    while (r < ColumnCount(c) && Tile(tableau_[c][r]).faceDown) ++r;
    return r;
  };
  auto at = [](int c, int r) { return clLocation::Tableau(c, r); };
  // A face-up tile in row 0 can move only with its whole column, so this step empties one. A base
  // tile is left out, since it already starts a column.
  if (visit([&](int c) {
        const clTile& t = Tile(tableau_[c][0]);
        return !t.faceDown && !IsSequenceBase(t) && FindTarget(move, t.id, at(c, 0));
      })) {
    return true;
  }
  // The first face-up tile of columns that hide tiles, to a foundation,
  // then anywhere; then every face-up tile the same way.
  auto covering = [&](bool foundationOnly) {
    return visit([&](int c) {
      const int r = firstUp(c);
      // r > 0 means a hidden tile lies directly below, which the move would turn up.
      if (r == 0 || r >= ColumnCount(c) || SitsOnPredecessor(c, r)) return false;
      const int32_t id = tableau_[c][r];
      return foundationOnly ? FoundationMove(move, id, at(c, r)) : FindTarget(move, id, at(c, r));
    });
  };
  if (covering(true) || covering(false)) return true;
  auto every = [&](bool foundationOnly) {
    return visit([&](int c) {
      for (int r = firstUp(c); r < ColumnCount(c); ++r) {
        if (SitsOnPredecessor(c, r)) continue;
        const int32_t id = tableau_[c][r];
        if (foundationOnly ? FoundationMove(move, id, at(c, r)) : FindTarget(move, id, at(c, r))) return true;
      }
      return false;
    });
  };
  return every(true) || every(false);
}

// ---------------------------------------------------------------- mouse

bool clSpiderRules::Hits(const clTile& tile, clBoardPoint point, const clHitMetrics& m, bool shrink) const {
  // A tile at x 5, level 2, with depthX 0.1 and marginX 0.05 is hit from 5 - 0.2 + 0.05 = 4.85 up
  // to but not including 5.75. The open right and bottom edges keep touching places from both
  // claiming a point.
  const double left = tile.x - tile.z * m.depthX + (shrink ? m.marginX : 0.0);
  const double top = tile.y - tile.z * m.depthY + (shrink ? m.marginY : 0.0);
  const double right = tile.x - tile.z * m.depthX + 1.0 - (shrink ? m.marginX : 0.0);
  const double bottom = tile.y - tile.z * m.depthY + 1.0 - (shrink ? m.marginY : 0.0);
  return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

bool clSpiderRules::HitTile(clBoardPoint point, const clHitMetrics& metrics, clLocation& at, bool& stacked) const {
  // Goes through display_ in the reverse of DrawOrder, so the first hit is the tile seen on top.
  for (int z = kDisplayLevels - 1; z >= 0; --z) {
    for (int c = kColumns - 1; c >= 0; --c) {
      for (int d = kDisplayRows - 1; d >= 0; --d) {
        const int32_t t = display_[z][c][d];
        if (t < 0 || !Hits(Tile(t), point, metrics, true)) continue;
        const Column& column = tableau_[c];
        const int row = static_cast<int>(std::find(column.begin(), column.end(), t) - column.begin());
        if (row == kRows) continue;
        at = clLocation::Tableau(c, row);
        stacked = z > 0;
        return true;
      }
    }
  }
  stacked = false;
  for (int p = 0; p < kPlaces; ++p) {
    if (foundation_[p] >= 0 && Hits(Tile(foundation_[p]), point, metrics, true)) {
      at = clLocation::Foundation(p, 0);
      return true;
    }
  }
  return false;
}

clPickUp clSpiderRules::PickUp(clBoardPoint point, const clHitMetrics& metrics) const {
  clPickUp pick;
  bool stacked = false;
  if (HitTile(point, metrics, pick.origin, stacked)) {
    // A foundation tile counts as not face up here and is refused like a hidden one, so finished
    // runs stay put.
    const bool faceUp = pick.origin.kind == clLocation::kTableau &&
                        !Tile(tableau_[pick.origin.Column()][pick.origin.Row()]).faceDown;
    if (!faceUp) {
      pick.kind = clPickUp::kRefused;
    } else if (stacked) {
      pick.kind = clPickUp::kSpread;
    } else {
      pick.kind = clPickUp::kDrag;
      const int32_t id = tableau_[pick.origin.Column()][pick.origin.Row()];
      // MovedTiles needs only the origin to list the tiles to the column's end, so the target is
      // left empty. Whether they may move is settled at the drop.
      pick.tiles = MovedTiles(clMove::Of(id, pick.origin, clLocation::Empty()));
    }
    return pick;
  }
  pick.origin = clLocation::Empty();
  clTile place;
  place.x = kReserveX;
  place.y = kReserveY;
  if (Hits(place, point, metrics, false)) pick.kind = clPickUp::kDeal;
  return pick;
}

void clSpiderRules::Spread(const clLocation& at) {
  // Changes positions but not the order of the tiles, so the view lasts until the column is laid
  // out again.
  if (at.kind == clLocation::kTableau && InRange(at.Column(), kColumns)) LayOutColumn(at.Column(), at.Row());
}

int clSpiderRules::ColumnAt(clBoardPoint point) const {
  if (point.y < 0.5 || point.y >= 0.5 + kDropRows) return -1;
  for (int c = 0; c < kColumns; ++c) {
    if (point.x >= c + 4 && point.x < c + 5) return c;
  }
  return -1;
}

bool clSpiderRules::DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics,
                             clMove& move) const {
  if (drag.kind != clPickUp::kDrag || drag.tiles.empty()) return false;
  const int32_t tile = drag.tiles.front();
  const int column = ColumnAt(point);
  if (column >= 0) {
    // A drop slightly off still finds a column: the one pointed at is tried first, then its left
    // and right neighbours. At column 0 the left one is -1 and skipped.
    for (int c : {column, column - 1, column + 1}) {
      if (!InRange(c, kColumns)) continue;
      const clMove m = clMove::Of(tile, drag.origin, clLocation::Tableau(c, ColumnCount(c)));
      if (IsLegalMove(m)) {
        move = m;
        return true;
      }
    }
    return false;
  }
  for (int p = 0; p < kPlaces; ++p) {
    clTile place;
    FoundationPlace(p, place.x, place.y);
    // Any foundation place will do: FoundationMove picks the lowest free one, not necessarily the
    // one pointed at.
    if (Hits(place, point, metrics, false)) return FoundationMove(move, tile, drag.origin);
  }
  return false;
}

// A double click plays only to a foundation; hitting a tile that cannot go there, or one already
// there, is a refusal and not a miss.
clClick clSpiderRules::DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const {
  clLocation at;
  bool stacked = false;
  if (!HitTile(point, metrics, at, stacked)) return clClick::kMissed;
  if (at.kind == clLocation::kTableau && FoundationMove(move, tableau_[at.Column()][at.Row()], at)) {
    return clClick::kMove;
  }
  return clClick::kRefused;
}

bool clSpiderRules::TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) {
  clLocation at;
  bool stacked = false;
  if (!HitTile(point, metrics, at, stacked) || at.kind != clLocation::kTableau) return false;
  const int32_t id = tableau_[at.Column()][at.Row()];
  return !Tile(id).faceDown && FindTarget(move, id, at);
}

// ---------------------------------------------------------------- showing

std::vector<int32_t> clSpiderRules::DrawOrder() const {
  std::vector<int32_t> ids;
  // The reserve's tiles share one position, so drawing its last tile is enough.
  if (!reserve_.empty()) ids.push_back(reserve_.back());
  for (int32_t id : foundation_) {
    if (id >= 0) ids.push_back(id);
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

std::vector<clPlaceholder> clSpiderRules::Placeholders() const {
  std::vector<clPlaceholder> marks;
  for (int p = 0; p < kPlaces; ++p) {
    clPlaceholder mark{0, 0.0, 0.0};
    FoundationPlace(p, mark.x, mark.y);
    marks.push_back(mark);
  }
  for (int c = 0; c < kColumns; ++c) marks.push_back({0, c + 4.0, 0.5});
  marks.push_back({15, kReserveX, kReserveY});
  return marks;
}

std::vector<std::string> clSpiderRules::StatusTexts() const {
  char text[32];
  std::snprintf(text, sizeof text, " reserve: %d", static_cast<int>(reserve_.size()));
  return {text};
}

std::vector<std::string> clSpiderRules::StatusWidths() const { return {" reserve: 000"}; }

std::vector<int32_t> clSpiderRules::MovedTiles(const clMove& move) const {
  const clLocation& from = move.from;
  if (from.kind == clLocation::kTableau && InRange(from.Column(), kColumns) && InRange(from.Row(), kRows)) {
    std::vector<int32_t> ids;
    for (int r = from.Row(); r < ColumnCount(from.Column()); ++r) ids.push_back(tableau_[from.Column()][r]);
    return ids;
  }
  if (from.kind == clLocation::kStock) {
    std::vector<int32_t> ids;
    // Follows the order in which ApplyMove deals, the back of the reserve going to column 0. It
    // reads the position before the move, so it must be called before ApplyMove.
    for (std::size_t k = 0; k < reserve_.size() && k < static_cast<std::size_t>(kColumns); ++k) {
      ids.push_back(reserve_[reserve_.size() - 1 - k]);
    }
    return ids;
  }
  return {move.moveId};
}

bool clSpiderRules::Destination(const clMove& move, double& x, double& y, double& z) const {
  const clLocation& to = move.to;
  z = 0.0;
  switch (to.kind) {
    case clLocation::kFoundation:
      if (!InRange(to.Pile(), kPlaces)) return false;
      FoundationPlace(to.Pile(), x, y);
      return true;
    case clLocation::kTableau: {
      if (!InRange(to.Column(), kColumns)) return false;
      // The deal names column 0; its first tile lands there too.
      const int n = ColumnCount(to.Column());
      x = to.Column() + 4;
      // Aims one tile below the present end, 4.5 after a tile at 3.5; LayOutColumn sets the final
      // place once the move is made. The test for n keeps the index from becoming -1.
      y = n == 0 ? 0.5 : Tile(tableau_[to.Column()][n - 1]).y + 1.0;
      return true;
    }
    default:
      return false;
  }
}

// ---------------------------------------------------------------- variants

clShortSpiderRules::clShortSpiderRules(clRandom& random) : clSpiderRules(kDescriptor, random) {}
// Each variant needs its own Clone; the inherited one would build a plain clSpiderRules with this
// descriptor but without the overrides.
std::unique_ptr<clSolitaireRules> clShortSpiderRules::Clone() const {
  return std::make_unique<clShortSpiderRules>(*this);
}

void clShortSpiderRules::DealTiles(clRandom& random) {
  std::vector<TileFace> faces(static_cast<std::size_t>(Descriptor().tileCount));
  // With 108 tiles the faces run from 0 to 107 / 4 = 26, four of each, so there are no dragons or
  // winds.
  for (std::size_t i = 0; i < faces.size(); ++i) faces[i] = static_cast<TileFace>(i / 4);
  ShuffleDeal(MutableTiles(), faces, random);
}

bool clShortSpiderRules::CanPlayToTableau(const clTile& tile, const clLocation& at) const {
  if (at.kind != clLocation::kTableau || !InRange(at.Column(), kColumns) || !InRange(at.Row(), kRows)) return false;
  if (ColumnTile(at.Column(), at.Row()) >= 0) return false;
  if (at.Row() == 0) return true;
  const int32_t below = ColumnTile(at.Column(), at.Row() - 1);
  if (below < 0) return false;
  const clTile& u = Tile(below);
  return u.IsSuit() && u.Rank() > 1 && tile.IsSuit() && tile.Rank() == u.Rank() - 1;
}

clLongSpiderRules::clLongSpiderRules(clRandom& random) : clSpiderRules(kDescriptor, random) {}
std::unique_ptr<clSolitaireRules> clLongSpiderRules::Clone() const {
  return std::make_unique<clLongSpiderRules>(*this);
}

bool clLongSpiderRules::CanPlayToTableau(const clTile& tile, const clLocation& at) const {
  // Handles just a wind on a flower; other cases go to the base rule. The range tests must come
  // before ColumnTile reads the column.
  if (at.kind == clLocation::kTableau && InRange(at.Column(), kColumns) && InRange(at.Row(), kRows) && at.Row() > 0) {
    const int32_t below = ColumnTile(at.Column(), at.Row() - 1);
    if (below >= 0 && Tile(below).IsFlower()) return ColumnTile(at.Column(), at.Row()) < 0 && tile.IsWind();
  }
  return clSpiderRules::CanPlayToTableau(tile, at);
}
