#pragma once
// The Waterfall family: Great Wall on a box of tiles two (Cumberland:
// three) layers deep. A group connects through the layers too (the layer
// under and the layer over count as neighbours). After a removal, tiles
// of upper layers first drop into empty places under them, then tiles
// fall within each layer, then empty columns close up to the left.
//
// Saved record: int32 layer, int32 column, int32 row; a shuffle is written
// as -1, -1, -1.
#include "puzzle/wall.h"

class clWaterfall : public clWall {
 public:
  static const clPuzzleDescriptor kType;
  explicit clWaterfall(clRandom& random = SharedRandom());

  bool ReadMove(clByteReader& in, clMoveList& history) const override;
  bool WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;

 protected:
  clWaterfall(const clPuzzleDescriptor& descriptor, clWallShape shape, clRandom& random);
};

class clCumberland : public clWaterfall {
 public:
  static const clPuzzleDescriptor kType;
  explicit clCumberland(clRandom& random = SharedRandom());
};
