#pragma once
// The service's reading of a submission: the scrambled body back to text,
// then the header line and one line per entry, every field checked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scored {

constexpr std::size_t kMaxBody = 256 * 1024;
constexpr std::size_t kMaxEntries = 2000;
constexpr std::size_t kMaxText = 254;  // name, location, e-mail, player (as sent, escaped)

struct clSubmittedEntry {
  std::string game;  // letters and digits, lower case
  int32_t category = 0;
  int32_t wins = 0, losses = 0, score = 0, time = 0;
  int32_t bestGame = 0, bestScore = 0, bestTime = 0;
  uint32_t hash = 0;
  // Well formed but with values no game can have (a category above 3, a
  // negative count, no games at all): answered with an empty line and not
  // stored.
  bool valid = true;
};

struct clSubmission {
  std::string name, location, email, player;
  std::vector<clSubmittedEntry> entries;
};

// Empty when the body is a whole, well-formed submission; otherwise the
// reason, for the refusal's answer. Nothing of a refused body may be kept.
std::string ParseSubmission(std::string_view body, clSubmission& out);

}  // namespace scored
