/*
 * Turns moves into fixed-size records and back through the rules object; a short or undecodable
 * record makes reading fail before anything is appended to the list.
 */
#include "solitaire/solitairecodec.h"

bool clSolitaireCodec::ReadMove(clByteReader& in, clMoveList& list) const {
  clMoveRecord record{};
  for (uint8_t& b : record) {
    if (!in.Byte(b)) return false;
  }
  clMove move;
  if (!rules_.DecodeRecord(record, move)) return false;
  list.AppendMove(move.moveId, move.from, move.to);
  return true;
}

void clSolitaireCodec::WriteMove(std::vector<uint8_t>& out, const clMove& move) const {
  clMoveRecord record{};
  rules_.EncodeRecord(record, move);
  out.insert(out.end(), record.begin(), record.end());
}
