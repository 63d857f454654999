/*
 * Holds what the solitaire families share: shuffling and face lists, the deal, the replay of a
 * history and the 36-byte record. Deal seeds the generator and then calls the family's DealTiles
 * and LayOutDeal, so one number gives one board; Replay starts from that board and feeds recorded
 * moves to ApplyMove. Hook defaults such as FindHint and PickUp answer that nothing is possible,
 * so a family overrides what it supports.
 */
#include "solitaire/solitairerules.h"

#include <algorithm>
#include <utility>

// Ids stay equal to the index and just the faces move, so a layout may hand out ids in order and
// still be random. Next's upper bound has to be exclusive: with 144 faces the first j is 0..143.
// The order of the Next calls decides which board a game number gives.
void ShuffleDeal(std::vector<clTile>& tiles, const std::vector<TileFace>& faces, clRandom& random) {
  const auto n = static_cast<int32_t>(faces.size());
  tiles.assign(faces.size(), clTile{});
  for (int32_t i = 0; i < n; ++i) {
    tiles[i].id = i;
    tiles[i].face = faces[i];
  }
  for (int32_t i = 0; i < n; ++i) {
    const int32_t j = random.Next(0, n - i);
    std::swap(tiles[n - 1 - i].face, tiles[j].face);
  }
}

std::vector<TileFace> StandardFaces(int32_t count, TileFace bonusBase) {
  std::vector<TileFace> faces(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    // Tiles 0..3 get face 0 and 116..119 face 29; 120..131 run through 30..33 three times; from
    // 132 on the remainder starts again at 0, so 132 gets bonusBase itself.
    if (i < 120) {
      faces[i] = i / 4;
    } else if (i < 132) {
      faces[i] = 30 + i % 4;
    } else {
      faces[i] = bonusBase + i % 4;
    }
  }
  return faces;
}

clSolitaireRules::clSolitaireRules(const clGameDescriptor& descriptor, clRandom& random)
    : descriptor_(&descriptor), random_(&random), tiles_(static_cast<std::size_t>(descriptor.tileCount)) {
  for (std::size_t i = 0; i < tiles_.size(); ++i) tiles_[i].id = static_cast<int32_t>(i);
}

bool clSolitaireRules::FindHint(clMove&) { return false; }
bool clSolitaireRules::FindAutoMove(clMove&) const { return false; }
bool clSolitaireRules::CanDeal() const { return false; }

clPickUp clSolitaireRules::PickUp(clBoardPoint, const clHitMetrics&) const { return {}; }
void clSolitaireRules::Spread(const clLocation&) {}
bool clSolitaireRules::DropMove(const clPickUp&, clBoardPoint, const clHitMetrics&, clMove&) const { return false; }
clClick clSolitaireRules::DoubleClickMove(clBoardPoint, const clHitMetrics&, clMove&) const { return clClick::kMissed; }
bool clSolitaireRules::TargetMove(clBoardPoint, const clHitMetrics&, clMove&) { return false; }
bool clSolitaireRules::DealMove(clMove&) const { return false; }
bool clSolitaireRules::IsRedeal(const clMove& move) const { return move.to.kind == clLocation::kStock; }
bool clSolitaireRules::StockClickMove(clMove& move, clRefusal&) const { return CanDeal() && DealMove(move); }

std::vector<int32_t> clSolitaireRules::DrawOrder() const {
  std::vector<int32_t> ids;
  for (const clTile& t : tiles_) {
    if (t.inPlay) ids.push_back(t.id);
  }
  return ids;
}
std::vector<clPlaceholder> clSolitaireRules::Placeholders() const { return {}; }
std::vector<std::string> clSolitaireRules::StatusTexts() const { return {}; }
std::vector<std::string> clSolitaireRules::StatusWidths() const { return {}; }

std::vector<int32_t> clSolitaireRules::MovedTiles(const clMove& move) const { return {move.moveId}; }

bool clSolitaireRules::Destination(const clMove&, double&, double&, double&) const { return false; }

void clSolitaireRules::Deal(int32_t number) {
  number_ = number;
  random_->Seed(number);
  DealTiles(*random_);
  LayOutDeal();
  passes_ = 0;
}

bool clSolitaireRules::Replay(const clMoveList& history, std::size_t upTo, bool checkLegal) {
  Deal(number_);
  const std::size_t end = std::min(upTo, history.End());
  for (std::size_t i = 0; i < end; ++i) {
    const clMove& move = history.At(i);
    // The rule check must precede ApplyMove, as it judges the position the move starts from. A
    // failure halfway deals again so that no half-played board remains.
    if ((checkLegal && !IsLegalMove(move)) || !ApplyMove(move)) {
      Deal(number_);
      return false;
    }
  }
  return true;
}

namespace {

// Shifting an unsigned copy gives the same low-byte-first order on any machine: 300 becomes 44, 1,
// 0, 0 and -1 becomes four bytes of 255.
void PutInt32(uint8_t* at, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t GetInt32(const uint8_t* at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(at[i]) << (8 * i);
  return static_cast<int32_t>(u);
}

}  // namespace

void clSolitaireRules::PutInts(clMoveBytes& bytes, const std::array<int32_t, 8>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) PutInt32(bytes.data() + 4 * i, values[i]);
}

std::array<int32_t, 8> clSolitaireRules::GetInts(const clMoveBytes& bytes) {
  std::array<int32_t, 8> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = GetInt32(bytes.data() + 4 * i);
  return values;
}

bool clSolitaireRules::EncodeRecord(clMoveRecord& record, const clMove& move) const {
  clMoveBytes bytes{};
  if (!move.isMove || !EncodeMove(bytes, move.from, move.to)) return false;
  PutInt32(record.data(), move.moveId);
  std::copy(bytes.begin(), bytes.end(), record.begin() + 4);
  return true;
}

bool clSolitaireRules::DecodeRecord(const clMoveRecord& record, clMove& move) const {
  clMoveBytes bytes{};
  std::copy(record.begin() + 4, record.end(), bytes.begin());
  // Decoding into a local leaves the caller's `move` untouched on failure. The moveId is copied as
  // it stands, so it must pass IsTileId before it indexes a tile.
  clMove decoded;
  if (!DecodeMove(bytes, decoded.from, decoded.to)) return false;
  decoded.isMove = true;
  decoded.moveId = GetInt32(record.data());
  move = decoded;
  return true;
}
