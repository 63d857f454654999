// tsln-tool deal for the tile puzzles: the tile records of a game number's
// deal as the puzzle makes it, then the deal's winnable mark.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "game/move.h"
#include "kestlib/random.h"
#include "puzzle/puzzletypes.h"
#include "tool/commands.h"

bool ToolPuzzleDeal(const ToolArgs& args, int& exitCode) {
  if (args.empty()) return false;
  auto rules = CreatePuzzleRules(args[0], SharedRandom());
  if (!rules) return false;
  errno = 0;
  char* end = nullptr;
  const long number = args.size() == 2 ? std::strtol(args[1].c_str(), &end, 10) : 0;
  if (args.size() != 2 || args[1].empty() || *end != '\0' || errno != 0 || number < 1 || number > gamenumber::kLast) {
    std::fprintf(stderr, "usage: tsln-tool deal GAME NUMBER   (NUMBER 1 to 2147483647)\n");
    exitCode = 2;
    return true;
  }
  rules->Rebuild(static_cast<int32_t>(number), clMoveList());
  for (const clTile& t : rules->Tiles()) {
    std::printf("%d %d %d %d %.3f %.3f %.3f\n", t.id, t.face, t.inPlay ? 1 : 0, t.faceDown ? 1 : 0, t.x, t.y, t.z);
  }
  std::printf("winnable %d\n", rules->IsWinnableDeal() ? 1 : 0);
  exitCode = 0;
  return true;
}
