/*
 * Turns a scrambled submission body into a clSubmission, or returns a text that says why it was
 * refused; an empty text means success. ParseSubmission unscrambles the body, cuts it into lines,
 * takes the sender's details from the first and hands the others to ParseEntry. Text fields are
 * split while still escaped and unescaped afterwards, so a comma inside a name does not end the
 * field. After a refusal the output may be partly filled.
 */
#include "scored/request.h"

#include <algorithm>

#include "kestlib/net/scramble.h"

namespace scored {
namespace {

constexpr std::string_view kVersion = "TSLN 2.8";
constexpr std::size_t kMaxLine = 255;

// Splits a line at commas that have no backslash in front; the fields keep
// their escapes. False for a backslash at the very end.
bool SplitEscaped(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') {
      // The character after a backslash is skipped, so the line a\,b,c splits into a\,b and c.
      if (++i == line.size()) return false;
    } else if (line[i] == ',') {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  // What follows the last comma is a field even when empty, so "a," gives two fields and an empty
  // line gives one.
  fields.push_back(line.substr(start));
  return true;
}

std::string Unescape(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The character after the backslash is taken as it is: \n gives the letter n, not a line
    // break.
    if (field[i] == '\\' && i + 1 < field.size()) ++i;
    out.push_back(field[i]);
  }
  return out;
}

// Well-formed UTF-8 (no overlong forms or surrogates) without control
// characters.
bool CleanText(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size()) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F) return false;
      ++i;
      continue;
    }
    std::size_t n = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
      n = 1;
      cp = c & 0x1Fu;
    } else if ((c & 0xF0) == 0xE0) {
      n = 2;
      cp = c & 0x0Fu;
    } else if ((c & 0xF8) == 0xF0) {
      n = 3;
      cp = c & 0x07u;
    } else {
      return false;
    }
    // i + n is the index of the sequence's last byte, so a sequence cut off by the end of the text
    // is refused before the loop reads past it.
    if (i + n >= t.size()) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      const unsigned char b = static_cast<unsigned char>(t[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // The smallest code point for each number of following bytes; a lower one is an overlong form.
    // The bytes C1 81 decode to 0x41, below 0x80, and are refused. The test against 0xA0 drops the
    // control characters from 0x80 to 0x9F.
    static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) || cp < 0xA0) return false;
    i += n + 1;
  }
  return true;
}

bool TextField(std::string_view raw, bool required, std::string& out) {
  // The limit counts the raw bytes, with the backslashes of the escapes.
  if (raw.size() > kMaxText) return false;
  out = Unescape(raw);
  return (!required || !out.empty()) && CleanText(out);
}

bool Int32(std::string_view s, int32_t& value) {
  bool negative = false;
  if (!s.empty() && s[0] == '-') {
    negative = true;
    s.remove_prefix(1);
  }
  // Ten digits fit easily into int64_t, so the range can wait until the sign is applied:
  // -2147483648 passes, 2147483648 does not.
  if (s.empty() || s.size() > 10) return false;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  v = negative ? -v : v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool Uint32(std::string_view s, uint32_t& value) {
  if (s.empty() || s.size() > 10) return false;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  value = static_cast<uint32_t>(v);
  return true;
}

bool GameKey(std::string_view s) {
  return !s.empty() && s.size() <= 255 &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::string ParseEntry(std::string_view line, clSubmittedEntry& e) {
  if (line.size() > kMaxLine) return "an entry line is too long";
  std::vector<std::string_view> f;
  SplitEscaped(line, f);
  if (f.size() != 10) return "an entry line does not have 10 fields";
  if (!GameKey(f[0])) return "a game key is not letters and digits";
  e.game = std::string(f[0]);
  // The order must match the line: these eight take fields 1 to 8, between the game key in field 0
  // and the hash in field 9.
  int32_t* numbers[] = {&e.category, &e.wins, &e.losses, &e.score, &e.time, &e.bestGame, &e.bestScore, &e.bestTime};
  for (std::size_t i = 0; i < std::size(numbers); ++i) {
    if (!Int32(f[i + 1], *numbers[i])) return "an entry holds a field that is not a number";
  }
  if (!Uint32(f[9], e.hash)) return "an entry's hash is not a number";
  // Numbers out of range do not refuse the submission; the entry is kept with valid set to false.
  // The sum is widened because two large int32_t counts could overflow.
  e.valid = e.category >= 0 && e.category <= 3 && e.wins >= 0 && e.losses >= 0 && e.score >= 0 && e.time >= 0 &&
            e.bestGame >= 0 && e.bestScore >= 0 && e.bestTime >= 0 &&
            static_cast<int64_t>(e.wins) + e.losses > 0;
  return {};
}

}  // namespace

std::string ParseSubmission(std::string_view body, clSubmission& out) {
  out = {};
  if (body.size() > kMaxBody) return "the submission is too large";
  std::string text;
  if (!kest::UnscrambleBody(body, text)) return "the submission does not check out (scrambling or hash)";
  // The lines and their fields are views into text, so it must stay unchanged until the last entry
  // is parsed.
  std::vector<std::string_view> lines;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    // The last line needs its CR LF as well.
    if (end == std::string_view::npos) return "a line has no end";
    lines.push_back(rest.substr(0, end));
    rest.remove_prefix(end + 2);
  }
  if (lines.empty()) return "the submission is empty";
  // The first line is not an entry. The check for no lines has to come before this, or size() - 1
  // would wrap round to a huge number.
  if (lines.size() - 1 > kMaxEntries) return "the submission has too many entries";
  if (lines.size() == 1) return "the submission has no entries";

  std::vector<std::string_view> f;
  if (!SplitEscaped(lines[0], f) || f.size() != 7) return "the first line does not have 7 fields";
  if (f[0] != kVersion) return "unknown version";
  if (!TextField(f[1], true, out.name)) return "the name is missing or not clean text";
  if (!TextField(f[2], true, out.location)) return "the location is missing or not clean text";
  if (!TextField(f[3], true, out.email)) return "the e-mail is missing or not clean text";
  if (out.email.find('@') == std::string::npos || out.email.find('.') == std::string::npos)
    return "the e-mail is not an address";
  if (!TextField(f[4], true, out.player)) return "the player is missing or not clean text";
  if (!f[5].empty() || !f[6].empty()) return "the last two fields of the first line must be empty";

  for (std::size_t i = 1; i < lines.size(); ++i) {
    clSubmittedEntry e;
    const std::string why = ParseEntry(lines[i], e);
    if (!why.empty()) return why + " (line " + std::to_string(i + 1) + ")";
    out.entries.push_back(std::move(e));
  }
  return {};
}

}  // namespace scored
