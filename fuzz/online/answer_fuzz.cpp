// The score service's answer: any bytes, for any number of entries, either
// parse into ranks within their bounds or fail leaving the entries alone.
#include <cstdint>
#include <string>
#include <cstdlib>
#include <vector>

#include "online/submission.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<clScoreEntry> entries(data[0] % 8);
  for (clScoreEntry& e : entries) e.overallRank = -7;
  const char* body = reinterpret_cast<const char*>(data + 1);
  if (ParseAnswer(body, size - 1, entries)) {
    for (const clScoreEntry& e : entries) {
      if (e.overallRank < 0 || e.overallTotal <= 0 || e.overallTotal < e.overallRank) std::abort();
      if (e.bestRank < 0 || e.bestTotal <= 0 || e.bestTotal < e.bestRank) std::abort();
    }
  } else {
    for (const clScoreEntry& e : entries) {
      if (e.overallRank != -7) std::abort();
    }
  }
  return 0;
}

// This parser takes its bytes from memory (an answer, a request, a saved
// record inside a checked file), never from a path of its own.
int FuzzPath(const std::string& /*path*/) { return 0; }
