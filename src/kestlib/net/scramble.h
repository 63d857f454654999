#pragma once
// The body of a score request travels scrambled: every byte of the text and
// its terminating zero is combined with a byte of a fixed 64-byte table, and
// a 32-bit hash of the plain bytes (most significant byte first) follows.
// The client and the score service share this table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kest {

extern const std::array<uint8_t, 64> kScrambleTable;

// h = h * 31 + byte over unsigned bytes, from 0, in 32 bits.
uint32_t BodyHash(const uint8_t* bytes, std::size_t size);

// The n + 5 bytes sent for a text of n bytes.
std::string ScrambleBody(std::string_view text);

// The text back from what was sent. False when there are fewer than 5
// bytes, the last plain byte is not the only zero, or the hash differs.
bool UnscrambleBody(std::string_view bytes, std::string& text);

}  // namespace kest
