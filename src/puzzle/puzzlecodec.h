#pragma once
// A puzzle's saved move records, in its family's format (the rules' ReadMove
// and WriteMove).
#include "game/gamefile.h"
#include "puzzle/puzzlerules.h"

class clPuzzleCodec : public clMoveCodec {
 public:
  explicit clPuzzleCodec(const clPuzzleRules& rules) : rules_(rules) {}
  std::size_t MinRecordSize() const override { return 4; }
  bool ReadMove(clByteReader& in, clMoveList& list) const override { return rules_.ReadMove(in, list); }
  void WriteMove(std::vector<uint8_t>& out, const clMove& move) const override { rules_.WriteMove(out, move); }

 private:
  const clPuzzleRules& rules_;
};
