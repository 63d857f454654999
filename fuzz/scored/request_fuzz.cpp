// tsln-scored's reading of a submission. The bytes go in twice: as they
// are (the unscrambling and hash check), and scrambled as text, so that the
// line and field checks see every input. An accepted submission must hold
// only what the service can store and show.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kestlib/net/scramble.h"
#include "scored/request.h"

namespace {

void Check(const scored::clSubmission& s) {
  if (s.name.empty() || s.location.empty() || s.email.empty() || s.player.empty()) std::abort();
  if (s.entries.empty() || s.entries.size() > scored::kMaxEntries) std::abort();
  for (const scored::clSubmittedEntry& e : s.entries) {
    if (e.game.empty() || e.game.size() > 255) std::abort();
    for (char c : e.game) {
      if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) std::abort();
    }
    if (e.valid && (e.category < 0 || e.category > 3 || e.wins < 0 || e.losses < 0)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  scored::clSubmission s;
  if (scored::ParseSubmission(bytes, s).empty()) Check(s);
  if (scored::ParseSubmission(kest::ScrambleBody(bytes), s).empty()) Check(s);
  return 0;
}

// This parser takes its bytes from memory (an answer, a request, a saved
// record inside a checked file), never from a path of its own.
int FuzzPath(const std::string& /*path*/) { return 0; }
