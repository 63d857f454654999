// Saved games of the tile solitaire games, read through the whole file
// frame: the first byte picks a game type, the rest is the file. Whatever
// parses writes back to the same records; a history the rules accept
// replays the same unchecked, and one they refuse leaves the fresh deal.
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "game/gamefile.h"
#include "kestlib/file.h"
#include "solitaire/solitairecodec.h"
#include "solitaire/solitairefactory.h"

namespace {

struct Kept {
  clRandom random;
  std::unique_ptr<clSolitaireRules> rules;
};

clSolitaireRules& RulesOf(const clGameDescriptor* game) {
  static std::map<const clGameDescriptor*, Kept> kept;
  Kept& slot = kept[game];
  if (!slot.rules) slot.rules = CreateSolitaireRules(game->key, slot.random);
  return *slot.rules;
}

void Check(clSolitaireRules& rules, const uint8_t* data, size_t size) {
  const clSolitaireCodec codec(rules);
  clGameFile game;
  if (!gamefile::Parse(data, size, codec, game)) return;
  const std::vector<uint8_t> bytes = gamefile::Serialize(game, codec);
  clGameFile again;
  if (!gamefile::Parse(bytes.data(), bytes.size(), codec, again)) std::abort();
  if (again.history.End() != game.history.End() || again.history.Position() != game.history.Position()) std::abort();

  const int32_t number = game.gameNumber;
  if (!rules.Replay(game.history, game.history.End(), true)) {
    std::vector<clTile> fresh = rules.Tiles();
    rules.Deal(number);
    if (fresh.size() != rules.Tiles().size()) std::abort();
    return;
  }
  const int32_t score = rules.Score();
  if (score < 0 || score > rules.Descriptor().tileCount) std::abort();
  const std::vector<clTile> checked = rules.Tiles();
  if (!rules.Replay(game.history, game.history.End(), false)) std::abort();
  const std::vector<clTile>& unchecked = rules.Tiles();
  for (std::size_t i = 0; i < checked.size(); ++i) {
    if (checked[i].inPlay != unchecked[i].inPlay || checked[i].x != unchecked[i].x || checked[i].y != unchecked[i].y)
      std::abort();
  }
}

}  // namespace

// A saved game by its path, read as the game reads one.
int FuzzPath(const std::string& path) {
  clFile file;
  if (!file.Open(path)) return 0;
  const std::unique_ptr<clMemory> block = file.ReadAll(static_cast<int64_t>(gamefile::kMaxFileSize));
  if (!block) return 0;
  Check(RulesOf(SolitaireGames().front()), block->Data(), static_cast<std::size_t>(block->Size()) - 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::vector<const clGameDescriptor*> games = SolitaireGames();
  Check(RulesOf(games[data[0] % games.size()]), data + 1, size - 1);
  return 0;
}
