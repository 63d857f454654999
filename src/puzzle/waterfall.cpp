/*
 * Sets up the two layered boxes, each with four kinds of tile, and turns a history record into
 * three saved integers and back; play itself is inherited from clWall.
 */
#include "puzzle/waterfall.h"

const clPuzzleDescriptor clWaterfall::kType = {"Waterfall", "waterfall", 12, 8, 2, 2013, 114};
const clPuzzleDescriptor clCumberland::kType = {"Cumberland", "cumberland", 12, 8, 3, 2014, 114};

clWaterfall::clWaterfall(clRandom& random) : clWaterfall(kType, {12, 8, 2, 4}, random) {}
clCumberland::clCumberland(clRandom& random) : clWaterfall(kType, {12, 8, 3, 4}, random) {}
clWaterfall::clWaterfall(const clPuzzleDescriptor& descriptor, clWallShape shape, clRandom& random)
    : clWall(descriptor, shape, random) {}

bool clWaterfall::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  // A pair record has no form in this format, so it is refused before anything is written.
  if (move.isPair) return false;
  gamefile::PutInt(out, move.isMove ? move.from.Extra() : -1);
  gamefile::PutInt(out, move.isMove ? move.from.Column() : -1);
  gamefile::PutInt(out, move.isMove ? move.from.Row() : -1);
  return true;
}

bool clWaterfall::ReadMove(clByteReader& in, clMoveList& history) const {
  if (in.Left() < 12) return false;
  int32_t l = 0, c = 0, r = 0;
  in.Int(l);
  in.Int(c);
  in.Int(r);
  // One negative value is enough to read the record as a shuffle; otherwise the layer, saved
  // first, goes last into the location.
  if (l < 0 || c < 0 || r < 0) {
    history.AppendMark();
  } else {
    history.AppendMove(0, clLocation::Tableau(c, r, l), clLocation::Empty());
  }
  return true;
}
