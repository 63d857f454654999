/*
 * Deals, plays and replays a memory game on the tile list held by the base class. Restore starts
 * every game: it seeds the generator, deals, lays out and takes the recorded pairs again. Click
 * works in two phases, first settling the two tiles turned earlier, then perhaps turning a new
 * one; first_, second_ and pending_ carry that state between clicks. removed_ runs parallel to the
 * tiles by id, and IsHidden combines it with inPlay to tell what is still to be matched.
 */
#include "puzzle/pelmanism.h"

#include <cstdio>
#include <utility>

namespace {

constexpr int16_t kMemoryMenu = 117;

clPuzzleDescriptor MemoryType(const char* name, const char* key, int32_t columns, int32_t rows, int32_t help) {
  return {name, key, columns, rows, 1, help, kMemoryMenu};
}

std::string Field(const char* format, int32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Kind 34 stands for the flowers (faces 34-37), 35 for the seasons (38-41).
TileFace FaceOfKind(int32_t kind, int32_t index) {
  if (kind == 34) return 34 + index;
  if (kind == 35) return 38 + index;
  // Other kinds ignore index, so all tiles of such a kind carry the same face.
  return kind;
}

}  // namespace

const clPuzzleDescriptor clPelmanism::kType = MemoryType("Pelmanism", "pelmanism", 12, 6, 2020);
const clPuzzleDescriptor clBigPelmanism::kType = MemoryType("Big Pelmanism", "bigpelmanism", 16, 9, 2021);
const clPuzzleDescriptor clSmallPelmanism::kType = MemoryType("Small Pelmanism", "smallpelmanism", 9, 4, 2022);
const clPuzzleDescriptor clPelmanismPairs::kType = MemoryType("Pelmanism Pairs", "pelmanismpairs", 12, 6, 2023);

clPelmanism::clPelmanism(clRandom& random) : clPelmanism(kType, random) {}
// kType is the derived class's own here and hides the base's, so each variant gets its own board
// size.
clBigPelmanism::clBigPelmanism(clRandom& random) : clPelmanism(kType, random) {}
clSmallPelmanism::clSmallPelmanism(clRandom& random) : clPelmanism(kType, random) {}
clPelmanismPairs::clPelmanismPairs(clRandom& random) : clPelmanism(kType, random) {}

clPelmanism::clPelmanism(const clPuzzleDescriptor& descriptor, clRandom& random)
    : clPuzzleRules(descriptor, descriptor.boardWidth * descriptor.boardHeight, random),
      removed_(static_cast<std::size_t>(descriptor.boardWidth * descriptor.boardHeight), 0) {}

// --- The deal ---

void clPelmanism::ShuffleKinds(int32_t kinds[36]) {
  for (int32_t k = 0; k < 36; ++k) kinds[k] = k;
  // The step n = 1 moves nothing but still calls the generator. The sequence of calls decides
  // which deal a game number gives, so keep it.
  for (int32_t n = 36; n >= 1; --n) std::swap(kinds[n - 1], kinds[Random().Next(0, n)]);
}

void clPelmanism::ShuffleFaces() {
  // Only faces are swapped; ids must stay equal to the tile index.
  for (int32_t n = TileCount(); n >= 1; --n) std::swap(TileRef(n - 1).face, TileRef(Random().Next(0, n)).face);
}

void clPelmanism::DealFaces() {
  int32_t kinds[36];
  ShuffleKinds(kinds);
  for (int32_t i = 0; i < TileCount(); ++i) {
    clTile& t = TileRef(i);
    t = clTile{};
    t.id = i;
    // Four tiles in a row share a kind: tile 5 gets kinds[1] with index 1, so face 35 if that kind
    // is 34. 72 tiles use the first 18 shuffled kinds, 144 use all 36; a larger board would run
    // past the array.
    t.face = FaceOfKind(kinds[i / 4], i % 4);
  }
  ShuffleFaces();
}

void clPelmanismPairs::DealFaces() {
  int32_t kinds[36];
  ShuffleKinds(kinds);
  for (int32_t i = 0; i < TileCount(); ++i) {
    clTile& t = TileRef(i);
    t = clTile{};
    t.id = i;
    const int32_t kind = kinds[i / 2];
    // Each tile of a flower or season pair draws its face separately, so both may also come out
    // the same. These draws come before the face shuffle and affect it.
    t.face = kind >= 34 ? FaceOfKind(kind, Random().Next(0, 4)) : kind;
  }
  ShuffleFaces();
}

void clPelmanism::LayOut() {
  for (int32_t i = 0; i < TileCount(); ++i) {
    clTile& t = TileRef(i);
    // Tiles fill column by column: with 6 rows, tile 8 lies at column 1, row 2.
    t.x = i / Rows();
    t.y = i % Rows();
    t.z = 0;
    t.inPlay = true;
    t.faceDown = true;
    t.selected = false;
    removed_[static_cast<std::size_t>(i)] = 0;
  }
}

bool clPelmanism::Restore(int32_t number, const clMoveList& history, bool check) {
  SetGameNumber(number);
  Random().Seed(number);
  DealFaces();
  LayOut();
  matched_ = 0;
  first_ = second_ = -1;
  pending_ = false;
  for (std::size_t i = 0; i < history.Position(); ++i) {
    const clMove& m = history.At(i);
    // Each record is judged on the board left by the earlier ones, so a tile used twice fails the
    // second time. On false the board keeps the pairs taken so far.
    if (check && (!m.isPair || !CanMatch(m.tileA, m.tileB))) return false;
    if (m.isPair) TakePair(m.tileA, m.tileB);
  }
  return true;
}

void clPelmanism::Rebuild(int32_t number, const clMoveList& history) { Restore(number, history, false); }

// A loaded pair must name two different tiles of one kind that are both
// still to be matched at that point.
bool clPelmanism::CheckLoaded(int32_t number, const clMoveList& history) { return Restore(number, history, true); }

// --- Moves ---

bool clPelmanism::IsHidden(int32_t id) const {
  // A tile turned face up but not yet taken still counts as hidden here. The id is checked first
  // because it indexes both vectors.
  return ValidId(id) && Tiles()[static_cast<std::size_t>(id)].inPlay && removed_[static_cast<std::size_t>(id)] == 0;
}

bool clPelmanism::CanMatch(int32_t a, int32_t b) const {
  return a != b && IsHidden(a) && IsHidden(b) &&
         tileface::Matches(Tiles()[static_cast<std::size_t>(a)].face, Tiles()[static_cast<std::size_t>(b)].face);
}

void clPelmanism::TakePair(int32_t a, int32_t b) {
  // Taking a pair a second time does nothing, which keeps matched_ from counting it twice.
  if (a == b || !IsHidden(a) || !IsHidden(b)) return;
  for (const int32_t id : {a, b}) {
    clTile& t = TileRef(id);
    t.selected = false;
    if (showRemoved_) {
      t.faceDown = false;
      removed_[static_cast<std::size_t>(id)] = 1;
    } else {
      t.inPlay = false;
    }
  }
  matched_ += 2;
}

void clPelmanism::ApplyMove(const clMove& move) {
  if (move.isPair) TakePair(move.tileA, move.tileB);
}

// Leaves the tiles themselves alone; the caller must already have taken them or turned them back.
void clPelmanism::Forget() {
  first_ = second_ = -1;
  pending_ = false;
}

clMemoryClick clPelmanism::Click(int32_t tile, clMoveList& history) {
  clMemoryClick result;
  if (first_ >= 0 && second_ >= 0) {
    if (pending_) {
      TakePair(first_, second_);
      result.resolved = clMemoryClick::kPairTaken;
    } else {
      for (const int32_t id : {first_, second_}) {
        TileRef(id).faceDown = true;
        TileRef(id).selected = false;
      }
      result.resolved = clMemoryClick::kTurnedBack;
    }
    // Must come before a new tile is turned, or that tile would be treated as the second of a
    // pair.
    Forget();
    // Without Quick Play this click only settles the two tiles; a won game
    // ends here whatever the option says.
    if (!quickPlay_ || CheckState().state == clPuzzleCheck::kWon) return result;
  }
  // With Quick Play, a click on a tile of the pair just taken ends here, while one just turned
  // back can be turned again.
  if (!IsHidden(tile)) {
    result.turn = clMemoryClick::kMissed;
    return result;
  }
  if (tile == first_) {
    result.turn = clMemoryClick::kSameTile;
    return result;
  }
  TileRef(tile).faceDown = false;
  TileRef(tile).selected = true;
  if (first_ < 0) {
    first_ = tile;
    result.turn = clMemoryClick::kFirstTurned;
    return result;
  }
  second_ = tile;
  if (CanMatch(first_, second_)) {
    // The history runs one pair ahead of the board here; matched_ rises only when the next click
    // calls TakePair.
    history.AppendPair(first_, second_);
    pending_ = true;
    result.turn = clMemoryClick::kMatched;
  } else {
    result.turn = clMemoryClick::kSecondTurned;
  }
  return result;
}

void clPelmanism::RefreshRemoved() {
  for (int32_t id = 0; id < TileCount(); ++id) {
    clTile& t = TileRef(id);
    // Skips the turned tiles, which are face up but unmatched, and those still face down. What
    // remains is matched, and matched_ needs no change.
    if (id == first_ || id == second_ || (t.inPlay && t.faceDown)) continue;
    t.inPlay = showRemoved_;
    t.faceDown = false;
    t.selected = false;
    removed_[static_cast<std::size_t>(id)] = showRemoved_ ? 1 : 0;
  }
}

clPuzzleCheck clPelmanism::CheckState() const {
  clPuzzleCheck check;
  bool anyHidden = false;
  for (int32_t id = 0; id < TileCount() && !anyHidden; ++id) anyHidden = IsHidden(id);
  // A last pair that is matched but not yet taken still counts as hidden, so the win comes with
  // the click that settles it.
  if (!anyHidden) check.state = clPuzzleCheck::kWon;
  return check;
}

int32_t clPelmanism::GetScore(int32_t& count) const {
  count = 0;
  // Counts tiles, not pairs: a finished 12 by 6 board scores 72.
  return matched_;
}

std::vector<std::string> clPelmanism::StatusFields() const {
  return {Field(" tiles: %d", TileCount() - matched_), Field(" score: %d", matched_)};
}

int32_t clPelmanism::TileAt(double x, double y, const clHitGeometry& geometry) const {
  for (int32_t id = TileCount() - 1; id >= 0; --id) {
    const clTile& t = Tiles()[static_cast<std::size_t>(id)];
    // Matched tiles are passed over even when still shown, so a click on one finds no tile.
    if (IsHidden(id) && Inside(x, y, t.x, t.y, geometry.margin)) return id;
  }
  return -1;
}

// --- Saved records ---

bool clPelmanism::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  if (!move.isPair) return false;
  gamefile::PutInt(out, move.tileA);
  gamefile::PutInt(out, move.tileB);
  return true;
}

bool clPelmanism::ReadMove(clByteReader& in, clMoveList& history) const {
  // Both values need 8 bytes; checking first keeps a cut-off record out of the history.
  if (in.Left() < 8) return false;
  int32_t a = 0, b = 0;
  in.Int(a);
  in.Int(b);
  history.AppendPair(a, b);
  return true;
}
