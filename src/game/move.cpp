/*
 * Compares board places and keeps a linear undo and redo history in one array. The Append
 * functions each build a record and a test for "the same step", and Append uses that test to
 * decide whether the redo region survives. StepBack and StepForward only move position_, so an
 * undone record stays in place until a different step overwrites it.
 */
#include "game/move.h"

#include <cmath>
#include <new>

clLocation clLocation::Ints(int32_t kind, int32_t a, int32_t b, int32_t c) {
  clLocation l;
  l.kind = kind;
  l.n[0] = a;
  l.n[1] = b;
  l.n[2] = c;
  return l;
}

clLocation clLocation::Position(double x, double y, double z) {
  clLocation l;
  l.kind = kPosition;
  l.r[0] = x;
  l.r[1] = y;
  l.r[2] = z;
  return l;
}

bool clLocation::operator==(const clLocation& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case kEmpty:
      return true;
    case kFoundation:
      return n[0] == o.n[0] && n[1] == o.n[1];
    case kTableau:
      return n[0] == o.n[0] && n[1] == o.n[1] && n[2] == o.n[2];
    case kFreeCell:
    case kStock:
    case kWaste:
      return n[0] == o.n[0];
    case kPosition:
      for (int i = 0; i < 3; ++i) {
        // Written as a negated "less than" so that a NaN coordinate counts as different.
        if (!(std::fabs(r[i] - o.r[i]) < 0.001)) return false;
      }
      return true;
    default:
      return false;
  }
}

clMoveList::clMoveList() : records_(kGrowth) {}

// Growth comes in blocks: the 4097th record finds position_ equal to the size 4096 and extends the
// array to 8192.
void clMoveList::MakeRoom() {
  if (position_ < records_.size()) return;
  try {
    records_.resize(records_.size() + kGrowth);
  } catch (const std::bad_alloc&) {
    // The game goes on with a history that starts at this move.
    Empty();
  }
}

template <typename Same>
void clMoveList::Append(const clMove& move, Same same) {
  MakeRoom();
  // With 10 records and position 6, repeating record 6 moves to 7 and keeps the end at 10; any
  // other step overwrites it and cuts the end to 7.
  if (position_ < end_ && same(records_[position_])) {
    ++position_;
    return;
  }
  records_[position_] = move;
  ++position_;
  end_ = position_;
}

void clMoveList::AppendMove(int32_t moveId, const clLocation& from, const clLocation& to) {
  clMove m;
  m.isMove = true;
  m.moveId = moveId;
  m.from = from;
  m.to = to;
  Append(m, [&](const clMove& r) {
    return r.isMove && r.moveId == moveId && r.from == from && r.to == to;
  });
}

void clMoveList::AppendPlace(const clLocation& place) {
  clMove m;
  m.isMove = true;
  m.from = place;
  Append(m, [&](const clMove& r) {
    return r.isMove && r.to.kind == clLocation::kEmpty && r.from == place;
  });
}

void clMoveList::AppendPair(int32_t tileA, int32_t tileB) {
  clMove m;
  m.isPair = true;
  m.tileA = tileA;
  m.tileB = tileB;
  // Order does not matter: after undoing 3 and 7, taking 7 and 3 counts as a redo.
  Append(m, [&](const clMove& r) {
    return r.isPair && ((r.tileA == tileA && r.tileB == tileB) || (r.tileA == tileB && r.tileB == tileA));
  });
}

void clMoveList::AppendMark() {
  Append(clMove{}, [](const clMove& r) { return r.IsMark(); });
}

const clMove* clMoveList::StepBack() {
  if (position_ == 0) return nullptr;
  --position_;
  return &records_[position_];
}

const clMove* clMoveList::StepForward() {
  if (position_ >= end_) return nullptr;
  return &records_[position_++];
}

void clMoveList::CopyFrom(const clMoveList& other) {
  if (this == &other) return;
  records_ = other.records_;
  end_ = other.end_;
  position_ = other.position_;
}
