#pragma once
// The saved records of a tile solitaire game: 36 bytes each, the moveId and
// then the family's bytes (clSolitaireRules::EncodeRecord).
#include "game/gamefile.h"
#include "solitaire/solitairerules.h"

class clSolitaireCodec : public clMoveCodec {
 public:
  explicit clSolitaireCodec(const clSolitaireRules& rules) : rules_(rules) {}
  std::size_t MinRecordSize() const override { return 36; }
  bool ReadMove(clByteReader& in, clMoveList& list) const override;
  void WriteMove(std::vector<uint8_t>& out, const clMove& move) const override;

 private:
  const clSolitaireRules& rules_;
};
