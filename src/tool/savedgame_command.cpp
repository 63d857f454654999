// tsln-tool savedgame FILE: the header and history of a matching game's
// saved game file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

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
  std::ifstream in(args[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", args[0].c_str());
    return 1;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  clSavedGame game;
  if (!savedgame::Parse(bytes.data(), bytes.size(), game)) {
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
