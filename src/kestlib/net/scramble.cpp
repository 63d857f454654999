/*
 * Turns a text into request body bytes and back. XOR with the repeating table undoes itself, so
 * both directions walk the bytes alike and hash the plain ones, which lets the receiver compare
 * hashes.
 */
#include "kestlib/net/scramble.h"

namespace kest {

const std::array<uint8_t, 64> kScrambleTable = {
    0x7C, 0xF1, 0xEC, 0x81, 0x21, 0xCC, 0xF7, 0x7A, 0x80, 0xCB, 0x4D, 0x4B, 0x4A, 0xA1, 0x62, 0x31,
    0x08, 0x4C, 0x2E, 0x02, 0x3A, 0xC7, 0xFB, 0xBF, 0x4A, 0xAC, 0x16, 0x95, 0x49, 0x68, 0xC1, 0xCC,
    0x5F, 0x47, 0xC7, 0x4C, 0x77, 0x67, 0x33, 0x3D, 0x33, 0xE3, 0x6E, 0x19, 0x8F, 0x33, 0xCD, 0xF2,
    0xE4, 0xD0, 0x58, 0xCE, 0xCA, 0x15, 0x1E, 0x86, 0x57, 0x34, 0x16, 0x7C, 0x81, 0x17, 0xC4, 0xCB,
};

uint32_t BodyHash(const uint8_t* bytes, std::size_t size) {
  uint32_t h = 0;
  for (std::size_t i = 0; i < size; ++i) h = h * 31u + bytes[i];
  return h;
}

std::string ScrambleBody(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 5);
  uint32_t h = 0;
  // The loop runs one past the text so that the terminating zero is scrambled and hashed too: "A"
  // gives 3D F1, then 65 * 31 + 0 = 2015 as 00 00 07 DF.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const uint8_t plain = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    h = h * 31u + plain;
    out.push_back(static_cast<char>(plain ^ kScrambleTable[i % kScrambleTable.size()]));
  }
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((h >> shift) & 0xFF));
  return out;
}

bool UnscrambleBody(std::string_view bytes, std::string& text) {
  // One scrambled zero and four hash bytes are the least possible; this also keeps the subtraction
  // from wrapping.
  if (bytes.size() < 5) return false;
  const std::size_t plainSize = bytes.size() - 4;
  std::string plain(plainSize, '\0');
  uint32_t h = 0;
  for (std::size_t i = 0; i < plainSize; ++i) {
    const uint8_t b = static_cast<uint8_t>(bytes[i]) ^ kScrambleTable[i % kScrambleTable.size()];
    // Only the last plain byte may be (and must be) the zero.
    if ((b == 0) != (i + 1 == plainSize)) return false;
    plain[i] = static_cast<char>(b);
    h = h * 31u + b;
  }
  uint32_t sent = 0;
  for (std::size_t i = plainSize; i < bytes.size(); ++i) sent = (sent << 8) | static_cast<uint8_t>(bytes[i]);
  // The caller's text is assigned only after this check, so a failure leaves it unchanged.
  if (sent != h) return false;
  plain.pop_back();
  text = std::move(plain);
  return true;
}

}  // namespace kest
