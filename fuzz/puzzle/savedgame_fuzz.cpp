// Saved games of the puzzles, read through the whole file frame: the first
// byte picks a game type, the rest is the file. Whatever parses writes back
// to the same records, and loading never goes wrong: the score stays in
// range whether the rules accept the history or not.
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "game/gamefile.h"
#include "kestlib/file.h"
#include "kestlib/random.h"
#include "puzzle/puzzlecodec.h"
#include "puzzle/puzzletypes.h"

namespace {

struct Kept {
  clRandom random;
  std::unique_ptr<clPuzzleRules> rules;
};

clPuzzleRules& RulesOf(const clPuzzleDescriptor* type) {
  static std::map<const clPuzzleDescriptor*, Kept> kept;
  Kept& slot = kept[type];
  if (!slot.rules) slot.rules = CreatePuzzleRules(type->key, slot.random);
  return *slot.rules;
}

void Check(clPuzzleRules& rules, const uint8_t* data, size_t size) {
  const clPuzzleCodec codec(rules);
  clGameFile game;
  if (!gamefile::Parse(data, size, codec, game)) return;
  const std::vector<uint8_t> bytes = gamefile::Serialize(game, codec);
  clGameFile again;
  if (!gamefile::Parse(bytes.data(), bytes.size(), codec, again)) std::abort();
  if (again.history.End() != game.history.End() || again.history.Position() != game.history.Position()) std::abort();

  // A few numbers keep the deals cheap; the last one sticks the generator.
  const int32_t numbers[] = {1, 2, 99, 2147483647};
  const int32_t number = numbers[static_cast<uint32_t>(game.gameNumber) % 4];
  rules.CheckLoaded(number, game.history);
  int32_t count = 0;
  const int32_t score = rules.GetScore(count);
  if (score < 0 || score > rules.TileCount() || count < 0) std::abort();
}

}  // namespace

// A saved game by its path, read as the game reads one.
int FuzzPath(const std::string& path) {
  clFile file;
  if (!file.Open(path)) return 0;
  const std::unique_ptr<clMemory> block = file.ReadAll(static_cast<int64_t>(gamefile::kMaxFileSize));
  if (!block) return 0;
  Check(RulesOf(PuzzleTypes().front()), block->Data(), static_cast<std::size_t>(block->Size()) - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& types = PuzzleTypes();
  Check(RulesOf(types[data[0] % types.size()]), data + 1, size - 1);
  return 0;
}
