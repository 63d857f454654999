/*
 * Keeps a grid of tile ids, with -1 for a gap, and decides which tile may fill which gap.
 * DealTiles sets the faces and saves the generator; LayOutDeal needs those faces to build the
 * grid. The mouse and hint searches propose tile moves that passed IsLegalMove, ApplyMove carries
 * them out, and UndoMove steps back or, for a redeal, replays the game. Redeals and scoring both
 * rest on Prefix, the finished left end of a row. Variants differ by constructor arguments and by
 * overriding hooks such as Accepts, Prefix and CellPlace, which the shared code calls virtually.
 */
#include "solitaire/gapsrules.h"

#include <algorithm>
#include <cstdio>

#include "game/commands.h"

namespace {

// Grid sizes must stay within kMaxColumns and kMaxRows, the fixed bounds of grid_. Columns times
// rows must also equal the tiles dealt (15 * 6 = 9 * 10 = 90), because LayOutDeal turns a tile's
// index straight into a cell.
constexpr int kGapsColumns = 15;
constexpr int kGapsRows = 6;
constexpr int kCompulsiveColumns = 9;
constexpr int kCompulsiveRows = 10;
constexpr int kBlockRows = 5;  // Compulsive Gaps shows its rows in two blocks
constexpr int kRedealImage = 14;
constexpr int kNoRedealImage = 15;

// The right and bottom edges are excluded, so a point on the border between two adjoining cells
// belongs to just one of them.
bool Inside(double left, double top, double width, double height, clBoardPoint p) {
  return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
}

// Faces 34 and 38 open the two runs of four that can end a row, 34 to 37 and 38 to 41.
bool IsFirstBonus(TileFace face) { return face == 34 || face == 38; }

}  // namespace

// The tile count of 90 includes the gap marks. Score can still reach it, since a finished row also
// earns a point for its gap.
const clGameDescriptor clGapsRules::kDescriptor = {"MahJongg Gaps", "gaps", 90, 17, 10, 1, 0, 1050, 113};
const clGameDescriptor clMontanaRules::kDescriptor = {"MahJongg Montana", "montana", 90, 17, 10, 1, 0, 1051, 113};
const clGameDescriptor clSimpleGapsRules::kDescriptor = {"Simple Gaps", "simplegaps", 90, 17, 10, 1, 0, 1052, 113};
const clGameDescriptor clValetParkingRules::kDescriptor = {
    "Valet Parking", "valetparking", 90, 17, 10, 1, 0, 1053, 113};
const clGameDescriptor clFreeParkingRules::kDescriptor = {"Free Parking", "freeparking", 90, 17, 10, 1, 0, 1054, 113};
const clGameDescriptor clSlideGapsRules::kDescriptor = {"Slide Gaps", "slidegaps", 90, 17, 10, 1, 0, 1055, 113};
const clGameDescriptor clCompulsiveGapsRules::kDescriptor = {
    "Compulsive Gaps", "compulsivegaps", 90, 19, 9, 1, 0, 1056, 113};

clGapsRules::clGapsRules(clRandom& random)
    : clGapsRules(kDescriptor, random, kGapsColumns, kGapsRows, 2, clRedealKind::kShuffle) {}

clGapsRules::clGapsRules(const clGameDescriptor& descriptor, clRandom& random, int columns, int rows, int redeals,
                         clRedealKind kind)
    : clSolitaireRules(descriptor, random), columns_(columns), rows_(rows), redeals_(redeals), kind_(kind) {
  // The member initializer leaves zeros in the grid, and 0 is a valid tile id, so each cell has to
  // be set to -1 before it reads as a gap.
  for (auto& column : grid_) column.fill(-1);
}

// The copy takes the grid and the saved generator along, so a clone redeals the same way as its
// source. Each variant overrides this with its own type; otherwise the copy would fall back to the
// base class rules.
std::unique_ptr<clSolitaireRules> clGapsRules::Clone() const { return std::make_unique<clGapsRules>(*this); }

// ---------------------------------------------------------------- deal

std::vector<TileFace> clGapsRules::Faces() const {
  // 60 + 12 + 12 tiles and 6 gap marks make 90: two each of faces 0 to 29, three each of 34 to 41.
  // That is enough for six rows of 14 tiles and one gap.
  std::vector<TileFace> faces(90);
  for (int i = 0; i < 90; ++i) {
    if (i < 60) {
      faces[i] = i / 2;  // two of each suit tile and dragon
    } else if (i < 72) {
      faces[i] = 34 + i % 4;
    } else if (i < 84) {
      faces[i] = 38 + i % 4;
    } else {
      faces[i] = kGapMark;
    }
  }
  return faces;
}

void clGapsRules::DealTiles(clRandom& random) {
  ShuffleDeal(MutableTiles(), Faces(), random);
  // Copied after the deal has drawn its numbers, so that redeals carry on from there. A copy taken
  // earlier would start from the state the deal itself began with.
  redealRandom_ = random;
}

// Columns start at x = 2, which leaves the left edge free for the redeal button. The last cell
// (14, 5) lies at x = 16, y = 8 and so ends at 17 by 9, inside the 17 by 10 board.
void clGapsRules::CellPlace(int column, int row, double& x, double& y) const {
  x = column + 2;
  y = 1.5 * row + 0.5;
}

clBoardPoint clGapsRules::RedealPlace() const { return {0.0, 4.25}; }

// Updates the grid and the tile's record together, so the two agree on where the tile lies. The
// cell the tile came from is not cleared here; callers do that first.
void clGapsRules::PutInCell(int column, int row, int32_t id) {
  grid_[column][row] = id;
  clTile& t = MutableTile(id);
  t.inPlay = true;
  t.faceDown = false;
  CellPlace(column, row, t.x, t.y);
  t.z = 0.0;
}

void clGapsRules::ClearGrid() {
  for (auto& column : grid_) column.fill(-1);
}

// Record i belongs to column i % columns_ and row i / columns_: with 15 columns, record 17 goes to
// column 2 of row 1. A gap mark still uses up its index, and that is what leaves its cell empty.
void clGapsRules::LayOutDeal() {
  ClearGrid();
  const int32_t n = Descriptor().tileCount;
  for (int32_t i = 0; i < n; ++i) {
    clTile& t = MutableTile(i);
    if (t.face == kGapMark) {
      t.inPlay = false;
      continue;
    }
    PutInCell(i % columns_, i / columns_, i);
  }
}

// ---------------------------------------------------------------- rules

bool clGapsRules::Follows(const clTile& left, const clTile& tile) const {
  if (tile.IsSuit()) {
    if (tile.Rank() == 1) return left.IsDragon();
    return left.IsSuit() && left.Suit() == tile.Suit() && left.Rank() == tile.Rank() - 1;
  }
  if (tile.IsFlower() || tile.IsSeason()) {
    // The first bonus tiles need their own test: by face number alone, 38 would continue 37, the
    // end of the other run. Either run may follow a 9 of any suit.
    if (IsFirstBonus(tile.face)) return left.IsSuit() && left.Rank() == 9;
    return left.inPlay && left.face == tile.face - 1;
  }
  return false;
}

// Does not look at whether the cell is taken; CanPlaceInGap adds that. A gap whose left neighbour
// is also a gap takes nothing, and neither does one behind a dragon unless the tile is a 1.
bool clGapsRules::Accepts(const clTile& tile, int column, int row) const {
  if (!InGrid(column, row)) return false;
  if (column == 0) return tile.IsDragon();
  if (tile.IsDragon()) return false;
  const int32_t left = grid_[column - 1][row];
  return left >= 0 && Follows(Tile(left), tile);
}

bool clGapsRules::CanPlaceInGap(const clTile& tile, int column, int row) const {
  return InGrid(column, row) && grid_[column][row] < 0 && Accepts(tile, column, row);
}

// Walks the row from column 0 and stops at the first tile out of order. A row of dragon, 1, 2, 3
// of one suit and then a 7 gives 4. The result is at most 14, so a 15-column row has a cell left
// for its gap.
int clGapsRules::Prefix(int row) const {
  int n = 0;
  auto at = [&](int c) -> const clTile* { return grid_[c][row] >= 0 ? &Tile(grid_[c][row]) : nullptr; };
  if (!at(0) || !at(0)->IsDragon()) return 0;
  n = 1;
  const clTile* one = at(1);
  if (!one || !one->IsSuit() || one->Rank() != 1) return n;
  // A suit tile's rank equals its column, so one counter serves both. Rank 1 is tested again here
  // because this loop is what counts it.
  for (int rank = 1; rank <= 9; ++rank) {
    const clTile* t = at(rank);
    if (!t || !t->IsSuit() || t->Suit() != one->Suit() || t->Rank() != rank) return n;
    ++n;
  }
  const clTile* first = at(10);
  if (!first || !IsFirstBonus(first->face)) return n;
  for (int k = 0; k < 4; ++k) {
    const clTile* t = at(10 + k);
    if (!t || t->face != first->face + k) return n;
    ++n;
  }
  return n;
}

// The source cell must really hold moveId, so a record that no longer matches the grid is turned
// down. The grid bounds are tested before that lookup.
bool clGapsRules::IsTileMove(const clMove& move) const {
  const clLocation& from = move.from;
  const clLocation& to = move.to;
  return move.isMove && IsTileId(move.moveId) && from.kind == clLocation::kTableau &&
         to.kind == clLocation::kTableau && from.Extra() == 0 && to.Extra() == 0 && InGrid(from.Column(), from.Row()) &&
         InGrid(to.Column(), to.Row()) && grid_[from.Column()][from.Row()] == move.moveId;
}

// moveId 0 is also the id of a real tile; the stock as source is what sets a redeal apart.
bool clGapsRules::IsRedealRecord(const clMove& move) const {
  return move.isMove && move.moveId == 0 && move.from.kind == clLocation::kStock &&
         move.to == clLocation::Tableau(0, 0, 0);
}

bool clGapsRules::IsLegalMove(const clMove& move) const {
  // The stock index holds the number of redeals already made, so a redeal record fits just one
  // point in the sequence of redeals.
  if (IsRedealRecord(move)) return move.from.Index() == Passes() && Passes() < redeals_;
  return IsTileMove(move) && CanPlaceInGap(Tile(move.moveId), move.to.Column(), move.to.Row());
}

bool clGapsRules::CanDeal() const { return Passes() < redeals_; }

// A gap right after the prefix earns one point: dragon, 1, 2, gap scores 3 + 1 = 4, and a row that
// starts with a gap scores 1. Six finished rows give 6 * 15 = 90, the winning score.
int clGapsRules::RowScore(int row) const {
  const int prefix = Prefix(row);
  return prefix + (prefix < columns_ && grid_[prefix][row] < 0 ? 1 : 0);
}

int32_t clGapsRules::Score() const {
  int32_t score = 0;
  for (int r = 0; r < rows_; ++r) score += RowScore(r);
  return score;
}

// ---------------------------------------------------------------- moves

bool clGapsRules::ApplyMove(const clMove& move) {
  if (IsRedealRecord(move)) {
    if (move.from.Index() != Passes()) return false;
    Redeal();
    SetPasses(Passes() + 1);
    return true;
  }
  if (!IsTileMove(move) || grid_[move.to.Column()][move.to.Row()] >= 0) return false;
  grid_[move.from.Column()][move.from.Row()] = -1;
  PutInCell(move.to.Column(), move.to.Row(), move.moveId);
  return true;
}

bool clGapsRules::UndoMove(const clMove& move, const clMoveList& history) {
  // A redeal is rebuilt from the deal: the shuffles replay with it.
  if (IsRedealRecord(move)) return Replay(history, history.Position(), false);
  const clLocation& from = move.from;
  const clLocation& to = move.to;
  // The reverse of ApplyMove's checks: the tile must still lie at its target and its old cell must
  // be empty. The grid stays untouched when either fails.
  if (!move.isMove || from.kind != clLocation::kTableau || to.kind != clLocation::kTableau ||
      !InGrid(from.Column(), from.Row()) || !InGrid(to.Column(), to.Row()) ||
      grid_[to.Column()][to.Row()] != move.moveId || grid_[from.Column()][from.Row()] >= 0) {
    return false;
  }
  grid_[to.Column()][to.Row()] = -1;
  PutInCell(from.Column(), from.Row(), move.moveId);
  return true;
}

// Fisher-Yates over the faces of the listed records.
void clGapsRules::Shuffle(std::vector<int32_t>& ids) {
  // Faces change places while ids keep their order, so after a redeal an id may stand for another
  // tile. The loop goes down to k = 1 to make one draw per record; dropping the last draw could
  // alter later redeals.
  for (int k = static_cast<int>(ids.size()); k >= 1; --k) {
    const int i = redealRandom_.Next(0, k);
    std::swap(MutableTile(ids[k - 1]).face, MutableTile(ids[i]).face);
  }
}

void clGapsRules::Redeal() {
  switch (kind_) {
    case clRedealKind::kShuffle: RedealShuffled(); break;
    case clRedealKind::kShuffleWithGaps: RedealWithGaps(); break;
    case clRedealKind::kSlide: RedealSlid(); break;
  }
}

// The tiles after the prefixes, row by row, are shuffled and dealt again
// from the second cell after each prefix: one gap per row.
void clGapsRules::RedealShuffled() {
  // If the prefixes add up to P, 84 - P tiles are lifted, and leaving one gap in each of six rows
  // frees exactly 84 - P cells. A row with a prefix of 3 has its gap in column 3 and new tiles
  // from column 4.
  std::vector<int> prefix(static_cast<std::size_t>(rows_));
  std::vector<int32_t> ids;
  for (int r = 0; r < rows_; ++r) {
    prefix[r] = Prefix(r);
    for (int c = prefix[r]; c < columns_; ++c) {
      if (grid_[c][r] >= 0) ids.push_back(grid_[c][r]);
      grid_[c][r] = -1;
    }
  }
  Shuffle(ids);
  std::size_t m = 0;
  for (int r = 0; r < rows_; ++r) {
    for (int c = prefix[r] + 1; c < columns_ && m < ids.size(); ++c) PutInCell(c, r, ids[m++]);
  }
}

// Every cell after the prefixes, tile or gap, takes part. A gap is carried
// by an off-board gap-mark record (in ascending id order), so the gaps are
// shuffled with the tiles; a record that draws the gap mark leaves the
// board and leaves its cell empty.
void clGapsRules::RedealWithGaps() {
  std::vector<int32_t> marks;
  // Records out of play are the ones holding gap marks. A prefix contains no gaps, so all gaps lie
  // in the cells scanned below and the two counts match.
  for (const clTile& t : Tiles()) {
    if (!t.inPlay) marks.push_back(t.id);
  }
  std::size_t nextMark = 0;
  struct Place {
    int column, row;
  };
  std::vector<Place> places;
  std::vector<int32_t> ids;
  for (int r = 0; r < rows_; ++r) {
    const int prefix = Prefix(r);
    for (int c = prefix; c < columns_; ++c) {
      int32_t id = grid_[c][r];
      if (id < 0) {
        if (nextMark >= marks.size()) continue;  // never: a gap per mark
        id = marks[nextMark++];
      }
      ids.push_back(id);
      places.push_back({c, r});
    }
  }
  // Emptied before the deal because a record that draws a gap mark writes nothing to its cell.
  // Without this the old id would stay in the grid.
  for (const Place& p : places) grid_[p.column][p.row] = -1;
  Shuffle(ids);
  for (std::size_t m = 0; m < ids.size(); ++m) {
    clTile& t = MutableTile(ids[m]);
    // A former mark that draws a real face comes into play through PutInCell, while a tile that
    // draws the mark leaves. Out-of-play records thus still match the gaps at the next redeal.
    if (t.face == kGapMark) {
      t.inPlay = false;
    } else {
      PutInCell(places[m].column, places[m].row, ids[m]);
    }
  }
}

// Tiles slide right into the gaps after the prefix until none can move:
// the gaps gather right after the prefix, the tiles keep their order.
void clGapsRules::RedealSlid() {
  for (int r = 0; r < rows_; ++r) {
    const int prefix = Prefix(r);
    std::vector<int32_t> ids;
    for (int c = prefix; c < columns_; ++c) {
      if (grid_[c][r] >= 0) ids.push_back(grid_[c][r]);
      grid_[c][r] = -1;
    }
    // With 15 columns, a prefix of 3 and 10 tiles behind it, the tiles start at column 5 and
    // columns 3 and 4 become the gaps. No random number is drawn.
    const int start = columns_ - static_cast<int>(ids.size());
    for (std::size_t k = 0; k < ids.size(); ++k) PutInCell(start + static_cast<int>(k), r, ids[k]);
  }
}

clMove clGapsRules::RedealMove() const {
  return clMove::Of(0, clLocation::Stock(Passes()), clLocation::Tableau(0, 0, 0));
}

bool clGapsRules::DealMove(clMove& move) const {
  if (!CanDeal()) return false;
  move = RedealMove();
  return true;
}

bool clGapsRules::IsRedeal(const clMove& move) const { return IsRedealRecord(move); }

// ---------------------------------------------------------------- records

bool clGapsRules::EncodeMove(clMoveBytes& bytes, const clLocation& from, const clLocation& to) const {
  if (to.kind != clLocation::kTableau) return false;
  std::array<int32_t, 8> ints{};
  if (from.kind == clLocation::kTableau) {
    ints[0] = from.kind;
    ints[1] = from.Column();
    ints[2] = from.Row();
  } else if (from.kind == clLocation::kStock) {
    ints[0] = from.kind;
    ints[1] = from.Index();
  } else {
    return false;
  }
  ints[4] = to.kind;
  ints[5] = to.Column();
  ints[6] = to.Row();
  PutInts(bytes, ints);
  return true;
}

// Tests only the form and ranges of a record, not whether the move is legal now. The outputs are
// written once both halves have passed, so a refused record leaves them unchanged.
bool clGapsRules::DecodeMove(const clMoveBytes& bytes, clLocation& from, clLocation& to) const {
  const std::array<int32_t, 8> in = GetInts(bytes);
  clLocation f;
  if (in[0] == clLocation::kTableau && InGrid(in[1], in[2]) && in[3] == 0) {
    f = clLocation::Tableau(in[1], in[2], 0);
  } else if (in[0] == clLocation::kStock && in[1] >= 0 && in[1] <= redeals_ && in[2] == 0 && in[3] == 0) {
    f = clLocation::Stock(in[1]);
  } else {
    return false;
  }
  if (in[4] != clLocation::kTableau || !InGrid(in[5], in[6]) || in[7] != 0) return false;
  from = f;
  to = clLocation::Tableau(in[5], in[6], 0);
  return true;
}

// ---------------------------------------------------------------- searches

// The first gap, columns from 0 and rows from 0 within each, that takes
// the tile.
bool clGapsRules::FirstGap(int32_t id, const clLocation& from, clMove& move) const {
  for (int c = 0; c < columns_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      if (grid_[c][r] >= 0) continue;
      const clMove m = clMove::Of(id, from, clLocation::Tableau(c, r));
      if (IsLegalMove(m)) {
        move = m;
        return true;
      }
    }
  }
  return false;
}

bool clGapsRules::FindHint(clMove& move) {
  for (int c = 0; c < columns_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      const int32_t id = grid_[c][r];
      // Accepts ignores that the cell is taken, so it can be asked about a tile where it lies.
      // Skipping such tiles keeps the hint from moving a tile out of a fitting place into an
      // equally fitting gap.
      if (id < 0 || Accepts(Tile(id), c, r)) continue;  // already where it belongs
      if (FirstGap(id, clLocation::Tableau(c, r), move)) return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- mouse

bool clGapsRules::HitCell(clBoardPoint point, const clHitMetrics& metrics, bool shrink, int& column,
                          int& row) const {
  const double mx = shrink ? metrics.marginX : 0.0, my = shrink ? metrics.marginY : 0.0;
  for (int c = columns_ - 1; c >= 0; --c) {
    for (int r = rows_ - 1; r >= 0; --r) {
      if (shrink && grid_[c][r] < 0) continue;
      double x = 0, y = 0;
      CellPlace(c, r, x, y);
      if (Inside(x + mx, y + my, 1.0 - 2 * mx, 1.0 - 2 * my, point)) {
        column = c;
        row = r;
        return true;
      }
    }
  }
  return false;
}

clPickUp clGapsRules::PickUp(clBoardPoint point, const clHitMetrics& metrics) const {
  clPickUp pick;
  int c = 0, r = 0;
  if (HitCell(point, metrics, true, c, r)) {
    pick.kind = clPickUp::kDrag;
    pick.origin = clLocation::Tableau(c, r);
    pick.tiles = {grid_[c][r]};
    return pick;
  }
  const clBoardPoint place = RedealPlace();
  // The button reports a deal even when no redeals are left; DealMove is where that is refused.
  if (Inside(place.x, place.y, 1.0, 1.0, point)) pick.kind = clPickUp::kDeal;
  return pick;
}

bool clGapsRules::DropMove(const clPickUp& drag, clBoardPoint point, const clHitMetrics& metrics,
                           clMove& move) const {
  if (drag.kind != clPickUp::kDrag || drag.tiles.empty()) return false;
  int c = 0, r = 0;
  if (!HitCell(point, metrics, false, c, r)) return false;
  const int32_t id = drag.tiles.front();
  clMove m = clMove::Of(id, drag.origin, clLocation::Tableau(c, r));
  // The dragged tile still occupies its cell in the grid, so dropping it back there is not legal
  // and falls through to the row search, which may then move it to another gap of that row.
  if (IsLegalMove(m)) {
    move = m;
    return true;
  }
  // Dropped in the right row but the wrong place: the first gap of the row
  // that takes it.
  for (int k = 0; k < columns_; ++k) {
    m = clMove::Of(id, drag.origin, clLocation::Tableau(k, r));
    if (IsLegalMove(m)) {
      move = m;
      return true;
    }
  }
  return false;
}

// Unlike FindHint, this also moves a tile that already fits where it lies, if some gap takes it. A
// click on a gap or a trimmed margin counts as missed, not refused.
clClick clGapsRules::DoubleClickMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) const {
  int c = 0, r = 0;
  if (!HitCell(point, metrics, true, c, r)) return clClick::kMissed;
  return FirstGap(grid_[c][r], clLocation::Tableau(c, r), move) ? clClick::kMove : clClick::kRefused;
}

bool clGapsRules::TargetMove(clBoardPoint point, const clHitMetrics& metrics, clMove& move) {
  return DoubleClickMove(point, metrics, move) == clClick::kMove;
}

// ---------------------------------------------------------------- showing

std::vector<clPlaceholder> clGapsRules::Placeholders() const {
  std::vector<clPlaceholder> marks;
  for (int r = 0; r < rows_; ++r) {
    clPlaceholder mark{16, 0.0, 0.0};
    CellPlace(0, r, mark.x, mark.y);
    marks.push_back(mark);
  }
  const clBoardPoint place = RedealPlace();
  marks.push_back({CanDeal() ? kRedealImage : kNoRedealImage, place.x, place.y});
  return marks;
}

std::vector<std::string> clGapsRules::StatusTexts() const {
  char text[32];
  std::snprintf(text, sizeof text, " redeals: %d", redeals_ - Passes());
  return {text};
}

std::vector<int> clGapsRules::RemovedMenuItems() const { return {cmd::kAutoMove, cmd::kAutoPlay}; }

// One digit is enough room, as no variant allows more than five redeals.
std::vector<std::string> clGapsRules::StatusWidths() const { return {" redeals: 0"}; }

std::vector<int32_t> clGapsRules::MovedTiles(const clMove& move) const {
  if (IsRedealRecord(move)) return {};  // shown at once
  return {move.moveId};
}

bool clGapsRules::Destination(const clMove& move, double& x, double& y, double& z) const {
  if (IsRedealRecord(move) || move.to.kind != clLocation::kTableau || !InGrid(move.to.Column(), move.to.Row())) {
    return false;
  }
  CellPlace(move.to.Column(), move.to.Row(), x, y);
  z = 0.0;
  return true;
}

// ---------------------------------------------------------------- variants

clMontanaRules::clMontanaRules(clRandom& random)
    : clGapsRules(kDescriptor, random, kGapsColumns, kGapsRows, 2, clRedealKind::kShuffleWithGaps) {}
std::unique_ptr<clSolitaireRules> clMontanaRules::Clone() const { return std::make_unique<clMontanaRules>(*this); }

clSimpleGapsRules::clSimpleGapsRules(clRandom& random)
    : clGapsRules(kDescriptor, random, kGapsColumns, kGapsRows, 5, clRedealKind::kShuffle) {}
std::unique_ptr<clSolitaireRules> clSimpleGapsRules::Clone() const {
  return std::make_unique<clSimpleGapsRules>(*this);
}

clValetParkingRules::clValetParkingRules(clRandom& random) : clValetParkingRules(kDescriptor, random, 1) {}
clValetParkingRules::clValetParkingRules(const clGameDescriptor& descriptor, clRandom& random, int redeals)
    : clGapsRules(descriptor, random, kGapsColumns, kGapsRows, redeals, clRedealKind::kShuffle) {}
std::unique_ptr<clSolitaireRules> clValetParkingRules::Clone() const {
  return std::make_unique<clValetParkingRules>(*this);
}

// Looks at the same row order as Follows, but from the left tile. Faces 37 and 41 end their runs
// and precede nothing; without that test 37 would be taken to precede 38.
bool clValetParkingRules::Precedes(const clTile& tile, const clTile& right) {
  if (tile.IsDragon()) return right.IsSuit() && right.Rank() == 1;
  if (tile.IsSuit()) {
    if (tile.Rank() == 9) return right.inPlay && IsFirstBonus(right.face);
    return right.IsSuit() && right.Suit() == tile.Suit() && right.Rank() == tile.Rank() + 1;
  }
  if ((tile.IsFlower() || tile.IsSeason()) && tile.face != 37 && tile.face != 41) {
    return right.inPlay && right.face == tile.face + 1;
  }
  return false;
}

// Column 0 stays for the dragons; elsewhere a tile may also be parked
// before the tile it precedes.
bool clValetParkingRules::Accepts(const clTile& tile, int column, int row) const {
  if (clGapsRules::Accepts(tile, column, row)) return true;
  // The last column has no right neighbour to park before. A dragon can be parked outside column 0
  // too, directly left of a 1, though it does not count towards the prefix there.
  if (column <= 0 || column + 1 >= Columns() || row < 0 || row >= Rows()) return false;
  const int32_t right = Cell(column + 1, row);
  return right >= 0 && Precedes(tile, Tile(right));
}

// Inherits the parking rule and changes just the descriptor and the number of redeals.
clFreeParkingRules::clFreeParkingRules(clRandom& random) : clValetParkingRules(kDescriptor, random, 3) {}
std::unique_ptr<clSolitaireRules> clFreeParkingRules::Clone() const {
  return std::make_unique<clFreeParkingRules>(*this);
}

clSlideGapsRules::clSlideGapsRules(clRandom& random)
    : clGapsRules(kDescriptor, random, kGapsColumns, kGapsRows, 2, clRedealKind::kSlide) {}
std::unique_ptr<clSolitaireRules> clSlideGapsRules::Clone() const {
  return std::make_unique<clSlideGapsRules>(*this);
}

clCompulsiveGapsRules::clCompulsiveGapsRules(clRandom& random)
    : clGapsRules(kDescriptor, random, kCompulsiveColumns, kCompulsiveRows, 2, clRedealKind::kSlide) {}
std::unique_ptr<clSolitaireRules> clCompulsiveGapsRules::Clone() const {
  return std::make_unique<clCompulsiveGapsRules>(*this);
}

std::vector<TileFace> clCompulsiveGapsRules::Faces() const {
  std::vector<TileFace> faces(90);
  // Three each of the 27 suit faces and 9 gap marks, as many gaps as one row has cells, so that
  // nine full runs leave one row empty.
  for (int i = 0; i < 90; ++i) faces[i] = i < 81 ? i / 3 : kGapMark;
  return faces;
}

// Any 1 may start a row, but a 1 fits nowhere else. An empty row therefore takes a tile in its
// first cell alone.
bool clCompulsiveGapsRules::Accepts(const clTile& tile, int column, int row) const {
  if (column < 0 || column >= Columns() || row < 0 || row >= Rows() || !tile.IsSuit()) return false;
  if (column == 0) return tile.Rank() == 1;
  if (tile.Rank() == 1) return false;
  const int32_t left = Cell(column - 1, row);
  return left >= 0 && Tile(left).IsSuit() && Tile(left).Suit() == tile.Suit() &&
         Tile(left).Rank() + 1 == tile.Rank();
}

void clCompulsiveGapsRules::CellPlace(int column, int row, double& x, double& y) const {
  // The integer division picks the block and the remainder the row within it: column 3 of row 7
  // lies at x = 10 + 3 = 13, y = 1.5 * 2 = 3. Blocks are 9 wide and 10 apart, so x = 9 stays free
  // between them.
  x = 10 * (row / kBlockRows) + column;
  y = 1.5 * (row % kBlockRows);
}

clBoardPoint clCompulsiveGapsRules::RedealPlace() const { return {9.0, 8.0}; }

int clCompulsiveGapsRules::Prefix(int row) const {
  int n = 0;
  const int32_t first = Cell(0, row);
  if (first < 0 || Tile(first).Rank() != 1) return 0;
  // Column n must hold rank n + 1 in the suit of the first tile. Ranks 1, 2, 3 and then a gap give
  // 3.
  while (n < Columns()) {
    const int32_t id = Cell(n, row);
    if (id < 0 || !Tile(id).IsSuit() || Tile(id).Suit() != Tile(first).Suit() || Tile(id).Rank() != n + 1) break;
    ++n;
  }
  return n;
}

// A row that begins with a gap counts its empty cells up to its first tile.
int clCompulsiveGapsRules::RowScore(int row) const {
  // Nine finished runs score 81 and the empty row adds 9, which makes the winning 90. A gap right
  // after a run earns nothing here, unlike in the base game.
  if (Cell(0, row) >= 0) return Prefix(row);
  int n = 0;
  while (n < Columns() && Cell(n, row) < 0) ++n;
  return n;
}

std::vector<clPlaceholder> clCompulsiveGapsRules::Placeholders() const {
  std::vector<clPlaceholder> marks;
  for (int r = 0; r < Rows(); ++r) {
    for (int c = 0; c < Columns(); ++c) {
      // Every cell gets a mark, not just the first column, and column 0 has a different image. The
      // redeal button comes last, as in the base list.
      clPlaceholder mark{c == 0 ? 1 : 0, 0.0, 0.0};
      CellPlace(c, r, mark.x, mark.y);
      marks.push_back(mark);
    }
  }
  const clBoardPoint place = RedealPlace();
  marks.push_back({CanDeal() ? kRedealImage : kNoRedealImage, place.x, place.y});
  return marks;
}
