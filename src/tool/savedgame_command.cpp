// tsln-tool savedgame FILE: the header and history of a matching game's
// saved game file.
#include <cstdio>
#include <memory>

#include "kestlib/file.h"
#include "matching/savedgame.h"
#include "tool/commands.h"

namespace {

void PrintHistory(const clSavedHistory& history) {
  for (const clSavedRecord& r : history.records) {
    if (r.IsShuffle()) {
      std::printf("shuffle\n");
    } else {
      std::printf("pair %d %d\n", r.a, r.b);
    }
  }
}

}  // namespace

int ToolSavedGame(const ToolArgs& args) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: tsln-tool savedgame FILE\n");
    return 2;
  }
  // Only a regular file no larger than any saved game, as the game reads it.
  clFile file;
  std::unique_ptr<clMemory> block;
  if (file.Open(args[0])) block = file.ReadAll(savedgame::kMaxFileSize);
  if (!block) {
    std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
    return 1;
  }
  clSavedGame game;
  if (!savedgame::Parse(block->Data(), static_cast<std::size_t>(block->Size()) - 1, game)) {
    std::fprintf(stderr, "%s is not a saved game of the matching game\n", args[0].c_str());
    return 1;
  }
  const int32_t t = game.elapsed;
  std::printf("name: %s\n", game.name.c_str());
  std::printf("game number: %d\n", game.gameNumber);
  std::printf("guaranteed: %d\n", game.guaranteed);
  std::printf("elapsed: %d (%02d:%02d.%1d)\n", t, t / 600, t / 10 - (t / 600) * 60, t % 10);
  std::printf("N: %zu\n", game.history.records.size());
  std::printf("P: %d\n", game.history.position);
  PrintHistory(game.history);
  if (game.hasSnapshot) {
    std::printf("snapshot: M %zu, position %d\n", game.snapshot.records.size(), game.snapshot.position);
    PrintHistory(game.snapshot);
  }
  return 0;
}
