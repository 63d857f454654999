/*
 * Keeps the editor's tiles in a fixed array of records and changes them through add and remove
 * moves. A drop is snapped and stacked by Snap, can be tested with InBounds, and becomes a move
 * that Apply carries out and TakeBack reverses. The place list is a separate copy that BuildPlaces
 * makes from the records in play.
 */
#include "editorboard.h"

#include <cmath>

namespace editorgrid {

double Step(int32_t grid) {
  switch (grid) {
    case kSmall: return 0.25;
    case kTiny: return 0.125;
    default: return 0.5;
  }
}

// Halves round upwards: with step 0.5, 0.75 gives 1.0 and -0.25 gives 0.
double Round(double value, double step) { return std::floor(value / step + 0.5) * step; }

}  // namespace editorgrid

namespace {

bool ValidRecord(int record) { return record >= 0 && record < clEditorBoard::kRecords; }

}  // namespace

clEditorBoard::clEditorBoard() {
  // FirstUnused and BuildPlaces hand out id as the record number, so it must equal the array
  // index.
  for (int i = 0; i < kRecords; ++i) records_[static_cast<std::size_t>(i)].id = i;
}

bool clEditorBoard::Overlaps(double x, double y, double z) const {
  for (const clTile& t : records_) {
    // Tiles are one unit wide, so neighbours exactly 1.0 apart don't overlap. The limit just under
    // 1 leaves room for rounding errors.
    if (t.inPlay && std::fabs(t.x - x) < 0.999 && std::fabs(t.y - y) < 0.999 && std::fabs(t.z - z) < 0.999)
      return true;
  }
  return false;
}

double clEditorBoard::StackLevel(double x, double y) const {
  double z = 0.0;
  // Each level found taken sends the search up one; at most one per record.
  for (int n = 0; n <= kRecords && Overlaps(x, y, z); ++n) z += 1.0;
  return z;
}

clEditorPoint clEditorBoard::Snap(double px, double py, int32_t grid) const {
  const double step = editorgrid::Step(grid);
  clEditorPoint p;
  // Adding 0.5 and taking off 1.0 moves the point half a tile back, from centre to corner. With
  // step 0.5, px 3.3 becomes 3.8, rounds to 4.0 and gives 3.0. Near the edge the result can be
  // negative: 0.2 gives -0.5, which InBounds turns down.
  p.x = editorgrid::Round(px + 0.5, step) - 1.0;
  p.y = editorgrid::Round(py + 0.5, step) - 1.0;
  p.z = StackLevel(p.x, p.y);
  return p;
}

bool clEditorBoard::InBounds(const clEditorPoint& p) {
  return p.x >= 0.0 && p.x <= kMaxX && p.y >= 0.0 && p.y <= kMaxY && p.z >= 0.0 && p.z <= kMaxZ;
}

int clEditorBoard::FirstUnused() const {
  for (const clTile& t : records_) {
    if (!t.inPlay) return t.id;
  }
  return -1;
}

int clEditorBoard::Count() const {
  int n = 0;
  for (const clTile& t : records_) n += t.inPlay ? 1 : 0;
  return n;
}

void clEditorBoard::AppendAdd(clMoveList& history, int record, const clEditorPoint& p) {
  history.AppendMove(record, clLocation::Stock(record), clLocation::Position(p.x, p.y, p.z));
}

// Keeps the position although removing doesn't need it, because TakeBack puts the tile back there.
void clEditorBoard::AppendRemove(clMoveList& history, int record, const clEditorPoint& p) {
  history.AppendMove(record, clLocation::Position(p.x, p.y, p.z), clLocation::Stock(record));
}

bool clEditorBoard::Apply(const clMove& move) {
  if (!move.isMove) return false;
  if (move.from.kind == clLocation::kStock && move.to.kind == clLocation::kPosition) {
    const int record = move.from.Index();
    const clEditorPoint p{move.to.X(), move.to.Y(), move.to.Z()};
    if (!ValidRecord(record) || records_[static_cast<std::size_t>(record)].inPlay) return false;
    clTile& t = records_[static_cast<std::size_t>(record)];
    t.inPlay = true;
    t.x = p.x;
    t.y = p.y;
    t.z = p.z;
    return true;
  }
  // The record alone decides which tile goes; the move's position isn't compared with it.
  if (move.from.kind == clLocation::kPosition && move.to.kind == clLocation::kStock) {
    const int record = move.to.Index();
    if (!ValidRecord(record) || !records_[static_cast<std::size_t>(record)].inPlay) return false;
    records_[static_cast<std::size_t>(record)].inPlay = false;
    return true;
  }
  return false;
}

bool clEditorBoard::TakeBack(const clMove& move) {
  clMove reverse = move;
  reverse.from = move.to;
  reverse.to = move.from;
  return Apply(reverse);
}

void clEditorBoard::Clear() {
  for (clTile& t : records_) t.inPlay = false;
}

// Changes to the records don't reach places_ by themselves, so call this again before relying on
// Places or Blocked.
const std::vector<clPlaceEntry>& clEditorBoard::BuildPlaces() {
  places_.clear();
  for (const clTile& t : records_) {
    if (!t.inPlay) continue;
    clPlaceEntry e;
    e.record = t.id;
    e.x = placelist::ToUnits(t.x);
    e.y = placelist::ToUnits(t.y);
    e.z = placelist::ToUnits(t.z);
    places_.push_back(e);
  }
  placelist::Build(places_);
  return places_;
}

clLayoutData clEditorBoard::ToLayout(const std::string& name) {
  BuildPlaces();
  return placelist::ToLayoutData(places_, name.substr(0, layoutfile::kNameCapacity - 1), 0);
}

// The previous board and history are emptied first, so they are gone even when loading fails.
bool clEditorBoard::Load(const std::vector<clPlacePosition>& places, clMoveList& history) {
  history.Empty();
  Clear();
  if (places.size() > static_cast<std::size_t>(kRecords)) return false;
  for (std::size_t i = 0; i < places.size(); ++i) {
    AppendAdd(history, static_cast<int>(i), {places[i].x, places[i].y, places[i].z});
  }
  for (std::size_t i = 0; i < history.End(); ++i) {
    if (!Apply(history.At(i))) {
      history.Empty();
      Clear();
      return false;
    }
  }
  return true;
}

std::vector<clPlacePosition> PositionsOf(const clLayoutData& data) {
  std::vector<clPlacePosition> positions;
  positions.reserve(data.records.size());
  for (const clLayoutRecord& r : data.records) positions.push_back({r.x, r.y, r.z});
  return positions;
}
