/*
 * Converts 32-bit values to and from four bytes, low byte first, whatever the machine's own order.
 */
#include "puzzle/recordbytes.h"

bool clByteReader::ReadInt32(int32_t& value) {
  if (Remaining() < 4) return false;
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(data_[offset_ + i]) << (8 * i);
  value = static_cast<int32_t>(u);
  offset_ += 4;
  return true;
}

void AppendInt32(std::vector<uint8_t>& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  // For example, 258 is appended as 2, 1, 0, 0.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}
