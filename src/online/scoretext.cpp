/*
 * Makes the text pieces for score submissions and rank displays: reduced keys, escaped fields and
 * rank wording. RankText and RankCell both build on Ordinal.
 */
#include "online/scoretext.h"

#include <algorithm>

#include "kestlib/text.h"

std::string ScoreKey(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (key.size() == 255) break;
    // Explicit ASCII ranges keep the result independent of the locale; bytes of accented letters
    // drop out.
    if (c >= 'A' && c <= 'Z') {
      key.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      key.push_back(c);
    }
  }
  return key;
}

std::string EscapeField(std::string_view text) {
  constexpr std::size_t kLimit = 254;
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of a UTF-8 sequence; a stray continuation byte counts as one.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    length = std::min(length, text.size() - i);
    const bool escape = length == 1 && (lead == ',' || lead == '\\');
    // The escape is counted with its character: after 253 bytes a comma needs two more, 255 in
    // all, so the text ends there.
    if (out.size() + length + (escape ? 1 : 0) > kLimit) break;
    if (escape) out.push_back('\\');
    out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

std::string Ordinal(int32_t n) {
  // Widened before negating, since the smallest 32-bit value has no positive counterpart.
  const int64_t v = n < 0 ? -static_cast<int64_t>(n) : n;
  const int64_t d = v % 10, tens = (v / 10) % 10;
  // The tens digit goes first: 111 has tens 1 and gets "th", while 21 has tens 2 and gets "st".
  const char* suffix = tens == 1 ? "th" : d == 1 ? "st" : d == 2 ? "nd" : d == 3 ? "rd" : "th";
  return std::to_string(n) + suffix;
}

std::string RankText(const char* label, int32_t rank, int32_t total, int source) {
  if (rank == 0) return kest::Format("%s: [unranked]", label);
  const char* mark = source == kSourceClimb ? " (+)" : source == kSourceGuaranteed ? " (*)" : "";
  return kest::Format("%s: %s of %d%s", label, Ordinal(rank).c_str(), total, mark);
}

std::string RankCell(bool submitted, int32_t rank, int32_t total) {
  if (!submitted) return "-";
  if (rank == 0) return "[unranked]";
  return Ordinal(rank) + " of " + std::to_string(total);
}
