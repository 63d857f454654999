// Saved games of the matching game: whatever parses writes back to the same
// bytes' meaning, and nothing reads past the end.
#include <cstdlib>

#include "fuzz_support.h"
#include "matching/savedgame.h"

// A saved game by its path, as the game opens one.
int FuzzPath(const std::string& path) {
  clSavedGame game;
  savedgame::Read(path, "", game);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  clSavedGame game;
  if (!savedgame::Parse(data, size, game)) return 0;
  if (game.history.position < 0 || static_cast<std::size_t>(game.history.position) > game.history.records.size())
    std::abort();
  const std::vector<uint8_t> bytes = savedgame::Serialize(game);
  clSavedGame again;
  if (!savedgame::Parse(bytes.data(), bytes.size(), again)) std::abort();
  if (again.history != game.history || again.gameNumber != game.gameNumber || again.name != game.name) std::abort();
  return 0;
}
